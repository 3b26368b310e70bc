// Benchmark of "Exportar planilha" over many referrals: the referral listing's lines written as a
// workbook (.xlsx) and as text separated by ";" (.csv), by the preview's own path.
//
//   build/bench/bench_exportar [--rows 100000] [--dir /tmp] [--reps 3] [--keep]
//
// Fills a throw-away embedded database with referral rows shaped like the real ones, opens the
// referral dataset sorted by school (as a search leaves it), then measures, each the median of
// --reps runs:
//   - the listing's lines written to a .csv file (the reference, measured in the same run);
//   - the same lines written to an .xlsx workbook, as a ratio to the .csv;
//   - the peak memory (VmHWM) of the process over the workbook runs, above the resident memory
//     before them, and the whole process's peak with the cached rows.
// The listing is not laid out: only its definition is taken, as the preview's pages carry it.
// --keep leaves the two files written in --dir for looking at. Prints a Markdown table. A benchmark, not a test: nothing here fails on a slow machine.
#include "BenchMain.h"
#include "Measures.h"
#include "ReferralRows.h"
#include "app/Installation.h"
#include "app/TDM.h"
#include "referrals/DocumentosEncaminhamento.h"
#include "reports/ListingSheet.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

using namespace bench;

namespace {

int run(const Options &opt, const QString &path)
{
    say(QStringLiteral("bench_exportar: %1 rows, %2 repetitions, database %3").arg(opt.rows).arg(opt.reps).arg(path));
    {
        auto att = createSchemaDatabase(path);
        fb::Transaction tra(*att, fb::TransactionOptions::readCommittedWrite(10));
        insertReferrals(tra, opt.rows);
        tra.commit();
    }
    app::InstallationData inst;
    inst.load(QStringLiteral(MIRABELTA_SOURCE_DIR "/installation/installation.json"));
    app::ScopedInstallation instGuard(inst);
    TDM dm(fb::Attachment::connect({.host = "", .database = path, .user = "SYSDBA", .password = {}}));
    DM = &dm;
    data::TableDataset *ds = dm.cdsaluno;
    const auto t0 = Clock::now();
    ds->open();
    const double openMs = msSince(t0);
    ds->setIndexFieldNames(QStringLiteral("nome_escolas"));

    // What the preview of the referral listing carries.
    reports::Document rel(reports::TRelPesquisaEncaminhamento);
    rel.setInstallation(inst);
    const reports::ReportDefinition def = rel.definition();
    reports::PageModel pages;
    pages.sheetDataset = def.dataset;
    pages.sheetColumns = def.sheetColumns;
    QStringList captions;
    for (const reports::SheetColumn &c : pages.sheetColumns)
        captions << c.caption;

    const QString base = opt.file(QStringLiteral("exp"));
    const QString xlsx = base + QStringLiteral(".xlsx"), csv = base + QStringLiteral(".csv");
    const auto once = [&](const QString &file) {
        const auto t = Clock::now();
        const sheets::ResultadoExportacao r = reports::exportListing(pages, file, rel.title());
        const double ms = msSince(t);
        if (!r.ok)
            throw fb::Error(QStringLiteral("%1: %2").arg(file, r.erro));
        if (r.linhas != opt.rows)
            throw fb::Error(QStringLiteral("%1: %2 rows written, %3 expected").arg(file).arg(r.linhas).arg(opt.rows));
        return ms;
    };

    std::vector<double> csvMs, xlsxMs;
    // The text file first, so the workbook's peak is measured from a resident size that already
    // holds whatever the first export leaves behind.
    for (int r = 0; r < opt.reps; ++r)
        csvMs.push_back(once(csv));
    const bool peakOk = resetPeakRss();
    const long long rss0 = procStatusBytes("VmRSS");
    for (int r = 0; r < opt.reps; ++r)
        xlsxMs.push_back(once(xlsx));
    const long long hwm = procStatusBytes("VmHWM");
    const qint64 xlsxBytes = QFileInfo(xlsx).size(), csvBytes = QFileInfo(csv).size();
    if (opt.flags.contains(QStringLiteral("--keep")))
        say(QStringLiteral("kept %1 and %2").arg(xlsx, csv));
    else {
        QFile::remove(xlsx);
        QFile::remove(csv);
    }
    DM = nullptr;

    const double refCsv = median(csvMs), tx = median(xlsxMs);
    const double peak = peakOk ? double(hwm - rss0) : -1;
    say(QStringLiteral("columns: %1; opening the dataset %2; workbook %3, text file %4; RSS before %5, peak %6")
            .arg(captions.join(QStringLiteral(", ")), fmtMs(openMs), fmtMiB(double(xlsxBytes)), fmtMiB(double(csvBytes)),
                 fmtMiB(double(rss0)), fmtMiB(double(hwm))));
    std::vector<Line> table;
    table.push_back({QStringLiteral("the listing's %1 lines to .csv").arg(opt.rows), fmtMs(refCsv), QStringLiteral("—"),
                     QStringLiteral("—"), QStringLiteral("reference"), QStringLiteral("—")});
    table.push_back({QStringLiteral("the same lines to .xlsx"), fmtMs(tx), fmtMs(refCsv), fmtRatio(tx / refCsv),
                     QStringLiteral("≤ 3×"), yesNo(tx <= 3 * refCsv)});
    table.push_back({QStringLiteral("peak memory over the .xlsx runs, above the RSS before"),
                     peakOk ? fmtMiB(peak) : QStringLiteral("n/a"), QStringLiteral("—"), QStringLiteral("—"),
                     QStringLiteral("≤ 300 MB"), peakOk ? yesNo(peak <= 300.0 * 1000 * 1000) : QStringLiteral("n/a")});
    table.push_back({QStringLiteral("process peak (VmHWM) over the .xlsx runs, the %1 cached rows included").arg(opt.rows),
                     fmtMiB(double(hwm)), QStringLiteral("—"), QStringLiteral("—"), QStringLiteral("≤ 300 MB"),
                     yesNo(double(hwm) <= 300.0 * 1000 * 1000)});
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
    opt.rows = 100000;
    if (!readOptions(opt, "usage: bench_exportar [--rows 100000] [--dir /tmp] [--reps 3] [--keep]",
                     {QStringLiteral("--keep")}))
        return 2;
    const QString path = opt.file(QStringLiteral("exp")) + QStringLiteral(".fdb");
    return runReporting("bench_exportar", [&] { return run(opt, path); }, {path});
}
