// Benchmark of workstations following each other through the local server.
//
//   build/bench/bench_eventos [--rows 100000] [--dir /tmp/mirabelta-fb] [--samples 20] [--idle 5]
//
// Makes a database on the server at 127.0.0.1 (user SYSDBA, password from ISC_PASSWORD, else
// masterkey) in --dir, a folder the server can write, with --rows referrals and 480 vacancy rows.
// A workstation B (the data module, its referral and vacancy datasets open) follows; then:
//   (a) another connection saves a referral; the time from its commit to B's dataset holding the
//       new value (median and worst of --samples);
//   (b) --idle seconds with nothing saved: B's CPU time, the refreshes B ran, and the rows the
//       server read for every connection but the measuring one (its monitoring tables);
//   (c) ten connections each saving a referral, then one refresh of a following dataset (median
//       of --samples rounds), and one refresh after a single save, against the full reload of
//       the same dataset in the same run.
// Prints a Markdown table. A benchmark, not a test: nothing here fails on a slow machine.
#include "Measures.h"
#include "ReferralRows.h"
#include "admin/Esquema.h"
#include "app/TDM.h"
#include "data/TableDataset.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <sys/resource.h>
#include <unistd.h>

using namespace bench;

namespace {

struct Opts {
    int rows = 100000;
    int samples = 20;
    int idle = 5;
    QString dir = QStringLiteral("/tmp/mirabelta-fb");
};

double cpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 +
           (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

qint64 scalar(fb::Attachment &att, const QString &sql)
{
    fb::Transaction tra(att, fb::TransactionOptions::readCommittedReadOnly());
    fb::Statement st(tra, sql);
    auto rs = st.openCursor();
    const qint64 v = rs->next() && !rs->isNull(0) ? rs->value(0).toInt() : 0;
    rs->close();
    tra.commit();
    return v;
}

// Rows the server read for every other connection so far.
qint64 serverReads(fb::Attachment &monitor)
{
    return scalar(
        monitor,
        QStringLiteral("select sum(r.MON$RECORD_SEQ_READS + r.MON$RECORD_IDX_READS) "
                       "from MON$ATTACHMENTS a join MON$RECORD_STATS r on r.MON$STAT_ID = a.MON$STAT_ID "
                       "where a.MON$ATTACHMENT_ID <> CURRENT_CONNECTION and a.MON$SYSTEM_FLAG = 0"));
}

void save(fb::Attachment &att, int codigo, const QString &obs)
{
    fb::Transaction tra(att, fb::TransactionOptions::readCommittedWrite(10));
    fb::Statement st(tra, QStringLiteral("update ENCAMINHAMENTO set OBS = ? where CODIGO = ?"));
    st.execute({obs, codigo});
    tra.commit();
}

// Processes events until `done` holds or 10 s passed; the milliseconds it took.
double waitFor(const Clock::time_point t0, const std::function<bool()> &done, int limitMs = 10000)
{
    while (!done() && msSince(t0) < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    return msSince(t0);
}

int run(const Opts &opt)
{
    const QString password = qEnvironmentVariable("ISC_PASSWORD", QStringLiteral("masterkey"));
    fb::ConnectParams db{
        .host = QStringLiteral("127.0.0.1"),
        .database = QDir(opt.dir).filePath(QStringLiteral("mirabelta-bench-eventos-%1.fdb").arg(::getpid())),
        .user = QStringLiteral("SYSDBA"),
        .password = password};
    say(QStringLiteral("bench_eventos: %1 referrals, 480 vacancy rows, %2 samples, database %3")
            .arg(opt.rows)
            .arg(opt.samples)
            .arg(db.connectionString()));
    {
        auto att = admin::criarBanco(db);
        fb::Transaction tra(*att, fb::TransactionOptions::readCommittedWrite(10));
        insertReferrals(tra, opt.rows);
        fb::Statement vaga(
            tra,
            QStringLiteral(
                "insert into VAGAS (VAGA_CODIGO, ESCOLA, SERIE, TURNO, QTD_VAGAS) values (?, ?, ?, ?, ?)"));
        const QStringList turnos{"MATUTINO", "VESPERTINO", "NOTURNO", "INTEGRAL"};
        for (int i = 0; i < 480; ++i)
            vaga.execute({i + 1, kSchools[i % kSchools.size()], QStringLiteral("%1° ANO").arg(i / 40 + 1),
                          turnos[i % 4], 20});
        tra.execute(QStringLiteral("delete from MUDANCAS")); // the fill is not news to anyone
        tra.commit();
    }
    std::vector<Line> table;
    auto a = fb::Attachment::connect(db);
    auto monitor = fb::Attachment::connect(db);
    auto bOwner = std::make_unique<TDM>(fb::Attachment::connect(db));
    TDM &b = *bOwner;
    b.cdsaluno->open();
    b.cdsvagas->open();
    waitFor(Clock::now(), [&] { return b.eventos()->escutando(); });
    waitFor(
        Clock::now(), [] { return false; }, 500); // the listener's first catching up
    int refreshes = 0;
    QObject::connect(&b, &TDM::tabelaMudou, [&] { ++refreshes; });

    // (a) a save on one connection seen by the other's dataset
    std::vector<double> seen;
    for (int i = 0; i < opt.samples; ++i) {
        const int codigo = 1 + (i * 4999) % opt.rows;
        const QString obs = QStringLiteral("VISTO %1").arg(i);
        save(*a, codigo, obs);
        const auto t0 = Clock::now();
        data::TableDataset *ds = b.cdsaluno;
        const double ms = waitFor(t0, [&] {
            return ds->locate(QStringLiteral("CODIGO"), {codigo}) &&
                   ds->asString(QStringLiteral("OBS")) == obs;
        });
        seen.push_back(ms);
        waitFor(
            Clock::now(), [] { return false; }, 50);
    }
    const double seenMedian = median(seen), seenWorst = *std::max_element(seen.begin(), seen.end());
    table.push_back({QStringLiteral("a save on one connection seen in the other's dataset, median of %1")
                         .arg(opt.samples),
                     fmtMs(seenMedian), QStringLiteral("—"), QStringLiteral("—"), QStringLiteral("≤ 1000 ms"),
                     yesNo(seenMedian <= 1000)});
    table.push_back({QStringLiteral("the same, worst of %1").arg(opt.samples), fmtMs(seenWorst),
                     QStringLiteral("—"), QStringLiteral("—"), QStringLiteral("—"), QStringLiteral("—")});

    // (b) nothing saved for a while
    refreshes = 0;
    const qint64 readsBefore = serverReads(*monitor);
    const double cpu0 = cpuMs();
    {
        // The program's own event loop, asleep until something happens.
        QEventLoop idle;
        QTimer::singleShot(opt.idle * 1000, &idle, &QEventLoop::quit);
        idle.exec();
    }
    const double cpu = cpuMs() - cpu0;
    const qint64 reads = serverReads(*monitor) - readsBefore;
    table.push_back({QStringLiteral("%1 s with nothing saved: workstation CPU time").arg(opt.idle),
                     fmtMs(cpu), QStringLiteral("—"), QStringLiteral("—"), QStringLiteral("no extra load"),
                     yesNo(cpu < 50)});
    table.push_back(
        {QStringLiteral("%1 s with nothing saved: refreshes run / rows the server read for the others")
             .arg(opt.idle),
         QStringLiteral("%1 / %2").arg(refreshes).arg(reads), QStringLiteral("—"), QStringLiteral("—"),
         QStringLiteral("0 / 0"), yesNo(refreshes == 0 && reads == 0)});

    // (c) the cost of one refresh on a following dataset, next to a full reload
    data::TableDataset c(QStringLiteral("cdsaluno"), QStringLiteral("ENCAMINHAMENTO"),
                         QStringLiteral("select * from ENCAMINHAMENTO"));
    auto cAtt = fb::Attachment::connect(db);
    c.setConnection(cAtt.get());
    c.setKeyField(QStringLiteral("CODIGO"));
    c.setFollowsServer(true);
    c.setIndexFieldNames(QStringLiteral("DATA_ATENDIMENTO"));
    c.open();
    std::vector<double> reloads;
    for (int i = 0; i < 3; ++i) {
        const auto t0 = Clock::now();
        c.refresh();
        reloads.push_back(msSince(t0));
    }
    const double reload = median(reloads);
    std::vector<std::unique_ptr<fb::Attachment>> ten;
    for (int i = 0; i < 10; ++i)
        ten.push_back(fb::Attachment::connect(db));
    std::vector<double> afterTen, afterOne, tenServer, tenMerge;
    int rowsRead = 0;
    for (int round = 0; round < opt.samples; ++round) {
        for (int i = 0; i < 10; ++i)
            save(*ten[size_t(i)], 1 + (round * 10 + i) * 37 % opt.rows,
                 QStringLiteral("DEZ %1 %2").arg(round).arg(i));
        auto t0 = Clock::now();
        c.refreshChanged();
        afterTen.push_back(msSince(t0));
        rowsRead += c.lastFollow().rows;
        tenServer.push_back(c.lastFollow().serverMs);
        tenMerge.push_back(c.lastFollow().mergeMs);
        save(*ten[0], 1 + round * 101 % opt.rows, QStringLiteral("UM %1").arg(round));
        t0 = Clock::now();
        c.refreshChanged();
        afterOne.push_back(msSince(t0));
    }
    table.push_back(
        {QStringLiteral(
             "one refresh after ten connections each saved a referral, median of %1 (rows read: %2 in all)")
             .arg(opt.samples)
             .arg(rowsRead),
         fmtMs(median(afterTen)), QStringLiteral("full reload %1").arg(fmtMs(reload)),
         fmtRatio(median(afterTen) / reload), QStringLiteral("< 20 ms"), yesNo(median(afterTen) < 20)});
    table.push_back(
        {QStringLiteral("the same: reading the log and the rows from the server / putting them in place"),
         QStringLiteral("%1 / %2").arg(fmtMs(median(tenServer)), fmtMs(median(tenMerge))),
         QStringLiteral("—"), QStringLiteral("—"), QStringLiteral("—"), QStringLiteral("—")});
    table.push_back({QStringLiteral("one refresh after a single save, median of %1").arg(opt.samples),
                     fmtMs(median(afterOne)), QStringLiteral("full reload %1").arg(fmtMs(reload)),
                     fmtRatio(median(afterOne) / reload), QStringLiteral("< 20 ms"),
                     yesNo(median(afterOne) < 20)});
    printTable(table);
    c.close();
    cAtt.reset();
    bOwner.reset();
    ten.clear();
    monitor.reset();
    a->dropDatabase();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Opts opt;
    const QStringList a = app.arguments();
    for (int i = 1; i + 1 < a.size(); i += 2) {
        if (a[i] == "--rows")
            opt.rows = a[i + 1].toInt();
        else if (a[i] == "--samples")
            opt.samples = a[i + 1].toInt();
        else if (a[i] == "--idle")
            opt.idle = a[i + 1].toInt();
        else if (a[i] == "--dir")
            opt.dir = a[i + 1];
        else {
            std::fprintf(
                stderr,
                "usage: bench_eventos [--rows 100000] [--dir /tmp/mirabelta-fb] [--samples 20] [--idle 5]\n");
            return 2;
        }
    }
    try {
        return run(opt);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_eventos: %s\n", e.what());
        return 1;
    }
}
