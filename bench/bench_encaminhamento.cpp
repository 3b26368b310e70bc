// Benchmark of the referral register on a large referral table, with the window really shown.
//
//   build/bench/bench_encaminhamento [--rows 100000] [--dir /tmp] [--reps 5] [--keys 60] [--server]
//
// Creates an embedded database in --dir (with --server, a database of the local server at
// 127.0.0.1, user SYSDBA, password from ISC_PASSWORD, else masterkey; --dir must be a folder the
// server can write), fills ENCAMINHAMENTO with generated rows shaped like the
// real ones (the same generator as bench_dataset) and a few hundred vacancy rows, then measures in
// the same run, on the offscreen platform unless QT_QPA_PLATFORM says otherwise:
//   - the referral dataset's own open (close, open) as the reference;
//   - opening the register: from creating the window to the first painted list;
//   - a keystroke in the "ALUNO" box to the repainted list (median and worst over --keys keys,
//     typing and erasing names);
//   - "Fila Espera" and "Filtro", each click to the repainted list; "Filtro" also less the
//     dataset's own reload.
// Prints a Markdown table (measure | value | reference | ratio | target | met?). A benchmark, not
// a test: it is not registered with CTest.
#include "Measures.h"
#include "admin/Esquema.h"
#include "ReferralRows.h"
#include "app/Installation.h"
#include "app/TDM.h"
#include "data/TableDataset.h"
#include "records/RecordController.h"
#include "referrals/TFormCadastroEncaminhamento.h"
#include "widgets/DBGrid.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {

using namespace bench;

// Counts the paints of a widget, so a measure ends when the list has been drawn again.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget *w) : w_(w) { w_->installEventFilter(this); }
    ~PaintWatch() override
    {
        if (w_)
            w_->removeEventFilter(this);
    }
    int paints = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    // Processes events until a paint newer than `since` happened.
    void waitPaint(int since)
    {
        const auto t0 = Clock::now();
        while (paints <= since && msSince(t0) < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

private:
    QPointer<QWidget> w_;
};

struct Options {
    int rows = 100000;
    QString dir = QStringLiteral("/tmp");
    int reps = 5;
    int keys = 60;
    bool server = false;
};

int usage()
{
    std::fprintf(stderr, "usage: bench_encaminhamento [--rows 100000] [--dir /tmp] [--reps 5] [--keys 60] [--server]\n");
    return 2;
}

void fill(fb::Attachment &att, int rows)
{
    fb::Transaction tra(att, fb::TransactionOptions::readCommittedWrite(10));
    {
        insertReferrals(tra, rows);
        // The vacancies of every school, grade and shift the referrals name.
        fb::Statement vaga(tra, QStringLiteral("INSERT INTO VAGAS (VAGA_CODIGO, ESCOLA, SERIE, TURNO, QTD_VAGAS, "
                                               "Q_MAT_1) VALUES (?, ?, ?, ?, ?, ?)"));
        int codigo = 0;
        for (const QString &escola : kSchools)
            for (const QString &serie : rules::listaSeries().mid(0, 8))
                for (const QString &turno : rules::listaTurnos().mid(0, 2))
                    vaga.execute({fb::Value(++codigo), fb::Value(escola), fb::Value(serie), fb::Value(turno),
                                  fb::Value(codigo % 7), fb::Value(20 + codigo % 11)});
    }
    tra.commit();
}

int run(const Options &opt, const fb::ConnectParams &params)
{
    std::vector<Line> table;
    say(QStringLiteral("bench_encaminhamento: %1 rows, %2 repetitions, %3 keys, database %4")
            .arg(opt.rows)
            .arg(opt.reps)
            .arg(opt.keys)
            .arg(params.connectionString()));
    {
        auto att = admin::criarBanco(params);
        const auto t0 = Clock::now();
        fill(*att, opt.rows);
        say(QStringLiteral("filled ENCAMINHAMENTO: %1 rows in %2").arg(opt.rows).arg(fmtMs(msSince(t0))));
    }
    app::InstallationData inst;
    inst.load(QStringLiteral(MIRABELTA_SOURCE_DIR "/installation/installation.json"));
    app::ScopedInstallation instGuard(inst);

    TDM dm(fb::Attachment::connect(params));
    DM = &dm;
    data::TableDataset *ds = dm.cdsaluno;

    // ---- reference: the dataset's own open
    std::vector<double> openRef;
    for (int r = 0; r < opt.reps; ++r) {
        ds->close();
        const auto t0 = Clock::now();
        ds->open();
        openRef.push_back(msSince(t0));
    }
    ds->close();
    const double refOpen = median(openRef);

    // ---- opening the register, to the first painted list
    std::vector<double> opening;
    TFormCadastroEncaminhamento *tela = nullptr; // the last one stays for the measures below
    for (int r = 0; r < opt.reps; ++r) {
        delete tela;
        QCoreApplication::processEvents();
        const auto t0 = Clock::now();
        tela = new TFormCadastroEncaminhamento(dm);
        auto *primeira = tela->findChild<widgets::DBGrid *>(QStringLiteral("DBGrid1"));
        PaintWatch watch(primeira->viewport());
        tela->show();
        watch.waitPaint(0);
        opening.push_back(msSince(t0));
        if (r + 1 < opt.reps)
            tela->controller()->sair(); // closes its datasets, as the clerk's "Sair" does
    }
    auto *lista = tela->findChild<widgets::DBGrid *>(QStringLiteral("DBGrid1"));
    PaintWatch watch(lista->viewport());
    const double openMedian = median(opening);
    table.push_back({QStringLiteral("opening the register, window created to the first painted list (%1 rows)")
                         .arg(opt.rows),
                     fmtMs(openMedian), QStringLiteral("dataset open %1").arg(fmtMs(refOpen)),
                     fmtRatio(openMedian / refOpen), QStringLiteral("≤ 1.3×"),
                     yesNo(openMedian <= 1.3 * refOpen)});

    // ---- keystrokes in "ALUNO"
    auto *aluno = tela->findChild<QLineEdit *>(QStringLiteral("EditAluno"));
    aluno->setFocus();
    const QString nomes[] = {QStringLiteral("MARIA EDUARDA"), QStringLiteral("JOSE"), QStringLiteral("ANA CLARA")};
    std::vector<double> keys;
    for (int n = 0; int(keys.size()) < opt.keys; ++n) {
        const QString &nome = nomes[n % 3];
        auto key = [&](Qt::Key k, QChar c) {
            const int before = watch.paints;
            const auto t0 = Clock::now();
            QTest::keyClick(aluno, k, Qt::NoModifier);
            Q_UNUSED(c);
            watch.waitPaint(before);
            keys.push_back(msSince(t0));
        };
        for (QChar c : nome)
            key(c == QLatin1Char(' ') ? Qt::Key_Space : Qt::Key(c.unicode()), c);
        for (qsizetype i = 0; i < nome.size(); ++i)
            key(Qt::Key_Backspace, QChar());
    }
    const double keyMedian = median(keys), keyWorst = *std::max_element(keys.begin(), keys.end());
    table.push_back({QStringLiteral("a key in \"ALUNO\" to the repainted list, median of %1").arg(keys.size()),
                     fmtMs(keyMedian), QStringLiteral("—"), QStringLiteral("—"), QStringLiteral("≤ 16 ms"),
                     yesNo(keyMedian <= 16)});
    table.push_back({QStringLiteral("a key in \"ALUNO\" to the repainted list, worst of %1").arg(keys.size()),
                     fmtMs(keyWorst), QStringLiteral("—"), QStringLiteral("—"), QStringLiteral("≤ 33 ms"),
                     yesNo(keyWorst <= 33)});

    // ---- "Fila Espera" and "Filtro"
    auto *fila = tela->findChild<QPushButton *>(QStringLiteral("bntfilaespera"));
    auto *filtro = tela->findChild<QPushButton *>(QStringLiteral("bntfiltro"));
    std::vector<double> filaMs, filtroMs, reload, filtroLessReload;
    for (int r = 0; r < opt.reps; ++r) {
        ds->moveTo((r * 7919) % std::max(1, ds->recordCount()));
        int before = watch.paints;
        auto t0 = Clock::now();
        fila->click();
        watch.waitPaint(before);
        filaMs.push_back(msSince(t0));

        before = watch.paints;
        t0 = Clock::now();
        filtro->click();
        watch.waitPaint(before);
        filtroMs.push_back(msSince(t0));

        // Right after, the dataset's own reload as "Filtro" does it (close, filter off, open),
        // so both see the same state of the machine.
        t0 = Clock::now();
        ds->close();
        ds->setFiltered(false);
        ds->open();
        reload.push_back(msSince(t0));
        filtroLessReload.push_back(filtroMs.back() - reload.back());
    }
    const double filaMedian = median(filaMs), filtroMedian = median(filtroMs), reloadMedian = median(reload),
                 extraMedian = median(filtroLessReload);
    table.push_back({QStringLiteral("\"Fila Espera\" to the repainted list"), fmtMs(filaMedian), QStringLiteral("—"),
                     QStringLiteral("—"), QStringLiteral("≤ 100 ms"), yesNo(filaMedian <= 100)});
    table.push_back({QStringLiteral("\"Filtro\" to the repainted list, less the dataset's own reload"),
                     fmtMs(extraMedian),
                     QStringLiteral("reload %1 (Filtro in all %2)").arg(fmtMs(reloadMedian), fmtMs(filtroMedian)),
                     QStringLiteral("—"), QStringLiteral("≤ 100 ms"), yesNo(extraMedian <= 100)});

    tela->controller()->sair();
    delete tela;
    DM = nullptr;

    say(QString());
    printTable(table);
    say(QString());
    say(QStringLiteral("(each value the median of %1 runs unless it says otherwise; opening samples: %2 ms)")
            .arg(opt.reps)
            .arg([&] {
                QStringList s;
                for (double v : opening)
                    s << QString::number(v, 'f', 0);
                return s.join(QLatin1Char('/'));
            }()));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Options opt;
    const QStringList args = QCoreApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        auto next = [&]() -> std::optional<QString> {
            if (i + 1 >= args.size())
                return std::nullopt;
            return args[++i];
        };
        bool ok = true;
        if (a == QLatin1String("--rows"))
            opt.rows = next().value_or(QString()).toInt(&ok);
        else if (a == QLatin1String("--reps"))
            opt.reps = next().value_or(QString()).toInt(&ok);
        else if (a == QLatin1String("--keys"))
            opt.keys = next().value_or(QString()).toInt(&ok);
        else if (a == QLatin1String("--dir"))
            opt.dir = next().value_or(QString());
        else if (a == QLatin1String("--server"))
            opt.server = true;
        else
            return usage();
        if (!ok || opt.rows < 2 || opt.reps < 1 || opt.keys < 1 || opt.dir.isEmpty())
            return usage();
    }
    const QString path = QDir(opt.dir).filePath(QStringLiteral("mirabelta-bench-enc-%1.fdb").arg(::getpid()));
    fb::ConnectParams params{.host = opt.server ? QStringLiteral("127.0.0.1") : QString(), .database = path,
                             .user = QStringLiteral("SYSDBA"),
                             .password = opt.server ? qEnvironmentVariable("ISC_PASSWORD", QStringLiteral("masterkey"))
                                                    : QString()};
    int rc = 1;
    try {
        rc = run(opt, params);
    } catch (const fb::Error &e) {
        std::fprintf(stderr, "bench_encaminhamento: %s\n", e.message().toUtf8().constData());
    } catch (const data::DataError &e) {
        std::fprintf(stderr, "bench_encaminhamento: %s\n", e.message().toUtf8().constData());
    }
    try {
        fb::Attachment::connect(params)->dropDatabase();
    } catch (const fb::Error &) {
    }
    return rc;
}
