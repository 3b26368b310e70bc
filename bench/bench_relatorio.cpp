// Benchmark of the referral listing over many rows: the search's "Imprimir" lays every visible
// referral out on landscape pages and the clerk saves them as a PDF.
//
//   build/bench/bench_relatorio [--rows 10000] [--dir /tmp] [--reps 3]
//
// Fills a throw-away embedded database with referral rows shaped like the real ones, opens the
// referral dataset, then measures, each the median of --reps runs:
//   - laying the listing out (the pages of every row), and writing those pages to a PDF file;
//   - the peak memory (VmHWM) of the process over a layout and a PDF, above the resident memory
//     before it.
// The reference measured in the same run is the dataset's own open of the same rows.
// Prints a Markdown table. A benchmark, not a test: nothing here fails on a slow machine.
#include "BenchMain.h"
#include "Measures.h"
#include "ReferralRows.h"
#include "app/Installation.h"
#include "app/TDM.h"
#include "referrals/DocumentosEncaminhamento.h"
#include "reports/engine/ReportPainter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>
#include <unistd.h>

using namespace bench;

namespace {

void fill(fb::Attachment &att, int rows)
{
    fb::Transaction tra(att, fb::TransactionOptions::readCommittedWrite(10));
    insertReferrals(tra, rows);
    tra.commit();
}

int run(const Options &opt, const QString &path)
{
    say(QStringLiteral("bench_relatorio: %1 rows, %2 repetitions, database %3").arg(opt.rows).arg(opt.reps).arg(path));
    {
        auto att = createSchemaDatabase(path);
        fill(*att, opt.rows);
    }
    app::InstallationData inst;
    inst.load(QStringLiteral(MIRABELTA_SOURCE_DIR "/installation/installation.json"));
    app::ScopedInstallation instGuard(inst);
    TDM dm(fb::Attachment::connect({.host = "", .database = path, .user = "SYSDBA", .password = {}}));
    DM = &dm;
    data::TableDataset *ds = dm.cdsaluno;

    std::vector<double> openRef;
    for (int r = 0; r < opt.reps; ++r) {
        ds->close();
        const auto t0 = Clock::now();
        ds->open();
        openRef.push_back(msSince(t0));
    }
    ds->setIndexFieldNames(QStringLiteral("nome_escolas"));

    const QString pdf = QDir(opt.dir).filePath(QStringLiteral("mirabelta-bench-rel-%1.pdf").arg(::getpid()));
    std::vector<double> layout, write, total;
    int pages = 0;
    qint64 pdfBytes = 0;
    const bool peakOk = resetPeakRss();
    const long long rss0 = procStatusBytes("VmRSS");
    for (int r = 0; r < opt.reps; ++r) {
        reports::Document rel(reports::TRelPesquisaEncaminhamento);
        rel.setInstallation(inst);
        auto t0 = Clock::now();
        const reports::PageModel &model = rel.prepare();
        layout.push_back(msSince(t0));
        pages = model.pageCount();
        const auto t1 = Clock::now();
        QString error;
        if (!reports::ReportPainter::writePdf(model, pdf, rel.title(), &error))
            throw fb::Error(error);
        write.push_back(msSince(t1));
        total.push_back(msSince(t0));
        pdfBytes = QFileInfo(pdf).size();
    }
    const long long hwm = procStatusBytes("VmHWM");
    QFile::remove(pdf);
    DM = nullptr;

    const double ref = median(openRef), tot = median(total);
    const double peak = peakOk ? double(hwm - rss0) : -1;
    say(QStringLiteral("%1 pages, PDF %2, RSS before %3").arg(pages).arg(fmtMiB(double(pdfBytes))).arg(fmtMiB(double(rss0))));
    std::vector<Line> table;
    table.push_back({QStringLiteral("opening the referral dataset (%1 rows)").arg(opt.rows), fmtMs(ref), QStringLiteral("—"),
                     QStringLiteral("—"), QStringLiteral("reference"), QStringLiteral("—")});
    table.push_back({QStringLiteral("laying the listing out (%1 pages)").arg(pages), fmtMs(median(layout)), fmtMs(ref),
                     fmtRatio(median(layout) / ref), QStringLiteral("—"), QStringLiteral("—")});
    table.push_back({QStringLiteral("writing the PDF"), fmtMs(median(write)), fmtMs(ref), fmtRatio(median(write) / ref),
                     QStringLiteral("—"), QStringLiteral("—")});
    table.push_back({QStringLiteral("listing laid out and saved to PDF"), fmtMs(tot), fmtMs(ref), fmtRatio(tot / ref),
                     QStringLiteral("≤ 10 s"), yesNo(tot <= 10000)});
    table.push_back({QStringLiteral("peak memory over layout and PDF, above the RSS before"),
                     peakOk ? fmtMiB(peak) : QStringLiteral("n/a"), QStringLiteral("—"), QStringLiteral("—"),
                     QStringLiteral("≤ 300 MB"), peakOk ? yesNo(peak <= 300.0 * 1000 * 1000) : QStringLiteral("n/a")});
    say(QString());
    printTable(table);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    offscreenUnlessSet();
    QApplication app(argc, argv);
    Options opt;
    opt.rows = 10000;
    if (!readOptions(opt, "usage: bench_relatorio [--rows 10000] [--dir /tmp] [--reps 3]"))
        return 2;
    const QString path = opt.file(QStringLiteral("rel")) + QStringLiteral(".fdb");
    return runReporting("bench_relatorio", [&] { return run(opt, path); }, {path});
}
