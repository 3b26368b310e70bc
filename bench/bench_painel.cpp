// The vacancy and queue panel on the local server (scripts/fbserver.sh start):
//
//   build/bench/bench_painel [--rows 100000] [--vagas 480] [--dir /tmp/mirabelta-fb] [--reps 5] [--keep]
//
// Makes a database on the server at 127.0.0.1 (user SYSDBA, password from ISC_PASSWORD, else
// masterkey) with --rows referrals, --vagas vacancy rows and 5,000 annual registrations. Then,
// each the median of --reps runs:
//   - opening the panel (the menu entry: window built, counted, shown, charts and table painted);
//   - "Atualizar" on the open panel, to painted charts and table;
// against the grouped queries alone and a plain "select count(*) from ENCAMINHAMENTO".
#include "Measures.h"
#include "ReferralRows.h"
#include "admin/Esquema.h"
#include "app/TDM.h"
#include "painel/ContagemPainel.h"
#include "painel/TFormPainelVagasFila.h"
#include "seams/Clock.h"

#include <QApplication>
#include <QChartView>
#include <QDir>
#include <QPushButton>
#include <QTableView>
#include <unistd.h>

using namespace bench;

namespace {

// Command-line settings with the defaults used when a flag is absent; main checks them after every
// argument, so rows and reps are at least 1 and vagas is never negative.
struct Opts {
    int rows = 100000;
    int vagas = 480;
    int reps = 5;
    QString dir = QStringLiteral("/tmp/mirabelta-fb");
    bool keep = false; // --keep: the database stays (for looking at the queries' plans)
};

// Wall time of one call to f in milliseconds, read from Clock before and after, so everything f
// does, painting included, is counted.
double timed(const std::function<void()> &f)
{
    const auto t0 = Clock::now();
    f();
    return msSince(t0);
}

// Fills the database inside one read-committed write transaction that is committed only at the
// end. The generator has a fixed seed, so every run builds the same vacancy and registration rows.
void povoa(fb::Attachment &att, const Opts &opt)
{
    fb::Transaction tra(att, fb::TransactionOptions::readCommittedWrite(10));
    insertReferrals(tra, opt.rows);
    std::mt19937_64 rng(480);
    auto range = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const QStringList &series = rules::listaSeries();
    const QStringList &turnos = rules::listaTurnos();
    {
        fb::Statement ins(tra, QStringLiteral("insert into VAGAS (VAGA_CODIGO, ESCOLA, SERIE, TURNO, QTD_VAGAS, Q_MAT_1) "
                                              "values (?, ?, ?, ?, ?, ?)"));
        // Every school, grade and shift in turn, as many as asked.
        for (int i = 0; i < opt.vagas; ++i) {
            // Each vacancy row gets 10 to 35 places, with 0 to a third of them free; for a total
            // of 31 the free count is drawn from 0 to 10.
            const int total = range(10, 35);
            // The row index walks schools fastest, then grades, then shifts. With S schools, G
            // grades and T shifts, row i gets school i % S, grade (i / S) % G and shift (i /
            // (S·G)) % T, so combinations repeat only after S·G·T rows.
            ins.execute({fb::Value(qint64(i + 1)), fb::Value(kSchools[i % kSchools.size()]),
                         fb::Value(series[(i / kSchools.size()) % series.size()]),
                         fb::Value(turnos[(i / (kSchools.size() * series.size())) % turnos.size()]),
                         fb::Value(qint64(range(0, total / 3))), fb::Value(qint64(total))});
        }
    }
    {
        fb::Statement ins(tra, QStringLiteral("insert into CAD_ESCOLAR_ANUAL (CODIGO, ANO_BASE, NOME_ESCOLA, NOME_SERIE, NOME_TURNO) "
                                              "values (?, ?, ?, ?, ?)"));
        // 5,000 annual registrations with codes 1 to 5,000 and a random year, school, grade and
        // shift each.
        for (int i = 0; i < 5000; ++i)
            ins.execute({fb::Value(qint64(i + 1)), fb::Value(QString::number(range(2022, 2024))),
                         fb::Value(kSchools[range(0, int(kSchools.size()) - 1)]),
                         fb::Value(series[range(0, int(series.size()) - 1)]),
                         fb::Value(turnos[range(0, int(turnos.size()) - 1)])});
    }
    tra.commit();
}

// Paints what the clerk sees now, as the next frame would.
void pinta(TFormPainelVagasFila &tela)
{
    // repaint() draws at once instead of queuing an update, so the cost of both charts and the
    // table falls inside the timed call.
    tela.graficoEscolas()->viewport()->repaint();
    tela.graficoMeses()->viewport()->repaint();
    tela.tabela()->viewport()->repaint();
}

int run(const Opts &opt)
{
    // The default password is used only when ISC_PASSWORD is unset.
    const QString password = qEnvironmentVariable("ISC_PASSWORD", QStringLiteral("masterkey"));
    // The process id in the file name keeps runs that overlap from sharing one database file.
    fb::ConnectParams db{.host = QStringLiteral("127.0.0.1"),
                         .database = QDir(opt.dir).filePath(QStringLiteral("mirabelta-bench-painel-%1.fdb").arg(::getpid())),
                         .user = QStringLiteral("SYSDBA"), .password = password};
    say(QStringLiteral("bench_painel: %1 referrals, %2 vacancy rows, %3 repetitions, database %4")
            .arg(opt.rows).arg(opt.vagas).arg(opt.reps).arg(db.connectionString()));
    // This attachment is used only for filling; the panel gets its own connection through TDM
    // below.
    povoa(*admin::criarBanco(db), opt);

    seams::FixedClock relogio(QDateTime(QDate(2024, 12, 15), QTime(10, 0)));
    TDM dm(fb::Attachment::connect(db));
    // One sample per repetition for each of the four measures; each is reduced to its median at
    // the end.
    std::vector<double> abrir, atualizar, consultas, contagem;
    int linhas = 0;
    for (int r = 0; r < opt.reps; ++r) {
        {
            // The window lives only inside this block, so it is destroyed before the plain queries
            // are timed and adds nothing to them.
            std::unique_ptr<TFormPainelVagasFila> tela;
            // Opening counts construction, show and the first paint, the same steps as the menu
            // entry.
            abrir.push_back(timed([&] {
                tela = std::make_unique<TFormPainelVagasFila>(dm);
                tela->show();
                pinta(*tela);
            }));
            // Events queued while opening are handled here, between the two timings, so they are
            // not charged to "Atualizar".
            QApplication::processEvents();
            atualizar.push_back(timed([&] {
                // The button is found by its object name; if that name changed, findChild would
                // return null and this call would fail.
                tela->findChild<QPushButton *>(QStringLiteral("bntatualizar"))->click();
                pinta(*tela);
            }));
            // The line count kept for the summary comes from the last repetition.
            linhas = int(tela->contagem().linhas.size());
        }
        // Lets deferred work from the destroyed window run before the query timings start.
        QApplication::processEvents();
        // The grouped counting alone, on the same connection and without any window, is the
        // yardstick for both screen timings.
        consultas.push_back(timed([&] { painel::contar(dm.conexao(), QDate(2024, 1, 1), QDate(2024, 12, 31), QDate(2024, 12, 15)); }));
        // The plain count is the cheapest pass over the referral table; its cursor is closed in
        // the inner block before the read-only transaction commits.
        contagem.push_back(timed([&] {
            fb::Transaction tra(dm.conexao(), fb::TransactionOptions::readCommittedReadOnly());
            {
                fb::Statement st(tra, QStringLiteral("select count(*) from ENCAMINHAMENTO"));
                auto rs = st.openCursor();
                rs->next();
            }
            tra.commit();
        }));
    }
    // With --keep the database stays and its connection string is printed; otherwise it is dropped
    // through the panel's connection.
    if (opt.keep)
        say(QStringLiteral("kept: %1").arg(db.connectionString()));
    else
        dm.conexao().dropDatabase();
    say(QStringLiteral("panel lines (combinations, school totals, overall): %1").arg(linhas));
    // Each ratio is a screen time over the query time, or the query time over the count time; for
    // example a 240 ms open against 80 ms of queries gives a ratio of 3 and meets the 300 ms
    // bound.
    const double a = median(abrir), u = median(atualizar), q = median(consultas), c = median(contagem);
    printTable({
        {QStringLiteral("open the panel to painted charts (median)"), fmtMs(a), QStringLiteral("grouped queries alone: ") + fmtMs(q),
         fmtRatio(a / q), QStringLiteral("≤ 300 ms"), yesNo(a <= 300)},
        {QStringLiteral("\"Atualizar\" to painted charts (median)"), fmtMs(u), QStringLiteral("grouped queries alone: ") + fmtMs(q),
         fmtRatio(u / q), QStringLiteral("≤ 300 ms"), yesNo(u <= 300)},
        {QStringLiteral("grouped queries alone (median)"), fmtMs(q), QStringLiteral("select count(*): ") + fmtMs(c),
         fmtRatio(q / c), QStringLiteral("–"), QStringLiteral("–")},
    });
    return 0;
}

} // namespace

// Uses the offscreen platform unless QT_QPA_PLATFORM is already set, so the bench needs no
// display.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Opts opt;
    const QStringList args = app.arguments();
    // ok starts as "a value follows this flag": toInt clears it on a bad number, --keep sets it
    // because it takes no value, and any other word clears it. The first bad argument prints the
    // usage and exits with 2.
    for (qsizetype i = 1; i < args.size(); ++i) {
        bool ok = i + 1 < args.size();
        if (args[i] == QLatin1String("--rows") && ok)
            opt.rows = args[++i].toInt(&ok);
        else if (args[i] == QLatin1String("--vagas") && ok)
            opt.vagas = args[++i].toInt(&ok);
        else if (args[i] == QLatin1String("--reps") && ok)
            opt.reps = args[++i].toInt(&ok);
        else if (args[i] == QLatin1String("--dir") && ok)
            opt.dir = args[++i];
        else if (args[i] == QLatin1String("--keep"))
            opt.keep = ok = true;
        else
            ok = false;
        if (!ok || opt.rows < 1 || opt.reps < 1 || opt.vagas < 0) {
            std::fprintf(stderr, "usage: bench_painel [--rows 100000] [--vagas 480] [--dir /tmp/mirabelta-fb] [--reps 5] [--keep]\n");
            return 2;
        }
    }
    // Database and schema-creation failures print their message and exit with 1; a finished run
    // returns 0.
    try {
        return run(opt);
    } catch (const fb::Error &e) {
        std::fprintf(stderr, "bench_painel: %s\n", e.message().toUtf8().constData());
    } catch (const admin::Falha &e) {
        std::fprintf(stderr, "bench_painel: %s\n", e.texto().toUtf8().constData());
    }
    return 1;
}
