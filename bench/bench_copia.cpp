// Benchmark of mirabelta-admin's copia and restaura against gbak on the same database in the same
// run, through the local server.
//
//   build/bench/bench_copia [--rows 100000] [--dir /tmp/mirabelta-fb] [--reps 3]
//
// Makes a database on the server at 127.0.0.1 (user SYSDBA, password from ISC_PASSWORD, else
// masterkey) in --dir, a folder the server can write, with --rows referrals. Then, each the median
// of --reps runs:
//   - copia (the server's backup service) against "gbak -b" of the same database;
//   - restaura (the restore service, then the restored database opened and every table counted
//     against the backup's rows) against "gbak -c" of the backup gbak made.
// Every restored database is counted table by table against the original before it is dropped.
// Prints a Markdown table. A benchmark, not a test: nothing here fails on a slow machine.
#include "Measures.h"
#include "ReferralRows.h"
#include "admin/Copia.h"
#include "admin/Esquema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <unistd.h>

using namespace bench;

namespace {

struct Opts {
    int rows = 100000;
    int reps = 3;
    QString dir = QStringLiteral("/tmp/mirabelta-fb");
};

double timed(const std::function<void()> &f)
{
    const auto t0 = Clock::now();
    f();
    return msSince(t0);
}

void gbak(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("gbak"), args);
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw fb::Error(QStringLiteral("gbak %1: %2").arg(args.value(0), QString::fromLocal8Bit(p.readAllStandardError())));
}

void drop(const fb::ConnectParams &p)
{
    try {
        fb::Attachment::connect(p)->dropDatabase();
    } catch (const fb::Error &) {
    }
}

int run(const Opts &opt)
{
    const QString password = qEnvironmentVariable("ISC_PASSWORD", QStringLiteral("masterkey"));
    const QString base = QDir(opt.dir).filePath(QStringLiteral("mirabelta-bench-copia-%1").arg(::getpid()));
    fb::ConnectParams db{.host = QStringLiteral("127.0.0.1"), .database = base + QStringLiteral(".fdb"),
                         .user = QStringLiteral("SYSDBA"), .password = password};
    say(QStringLiteral("bench_copia: %1 referrals, %2 repetitions, database %3").arg(opt.rows).arg(opt.reps).arg(db.connectionString()));
    admin::Contagem original;
    {
        auto att = admin::criarBanco(db);
        fb::Transaction tra(*att, fb::TransactionOptions::readCommittedWrite(10));
        insertReferrals(tra, opt.rows);
        tra.commit();
        original = admin::contarLinhas(*att);
    }
    const QString login = QStringLiteral("-user"), pass = QStringLiteral("-password");
    std::vector<double> ourBackup, gbakBackup, ourRestore, gbakRestore;
    qint64 backupBytes = 0, gbakBytes = 0;
    for (int r = 0; r < opt.reps; ++r) {
        const QString ours = base + QStringLiteral("-%1.fbk").arg(r), theirs = base + QStringLiteral("-%1-gbak.fbk").arg(r);
        fb::ConnectParams ourDb = db, theirDb = db;
        ourDb.database = base + QStringLiteral("-%1-restaurado.fdb").arg(r);
        theirDb.database = base + QStringLiteral("-%1-gbak.fdb").arg(r);
        ourBackup.push_back(timed([&] { admin::copiar(db, ours); }));
        gbakBackup.push_back(timed([&] { gbak({"-b", login, db.user, pass, password, db.connectionString(), theirs}); }));
        backupBytes = QFileInfo(ours).size();
        gbakBytes = QFileInfo(theirs).size();
        ourRestore.push_back(timed([&] { admin::restaurar(ours, ourDb); }));
        gbakRestore.push_back(timed([&] { gbak({"-c", login, db.user, pass, password, theirs, theirDb.connectionString()}); }));
        for (const fb::ConnectParams &p : {ourDb, theirDb}) {
            auto att = fb::Attachment::connect(p);
            if (admin::contarLinhas(*att) != original)
                throw fb::Error(QStringLiteral("%1 does not hold every row of the original").arg(p.database));
            att->dropDatabase();
        }
        QFile::remove(ours);
        QFile::remove(theirs);
    }
    drop(db);
    say(QStringLiteral("backup files: copia %1, gbak -b %2").arg(fmtMiB(double(backupBytes)), fmtMiB(double(gbakBytes))));
    const double b = median(ourBackup), gb = median(gbakBackup), rs = median(ourRestore), gr = median(gbakRestore);
    printTable({
        {QStringLiteral("copia of %1 referrals (median)").arg(opt.rows), fmtMs(b), QStringLiteral("gbak -b: ") + fmtMs(gb),
         fmtRatio(b / gb), QStringLiteral("≤ 1.5×"), yesNo(b / gb <= 1.5)},
        {QStringLiteral("restaura, counts checked (median)"), fmtMs(rs), QStringLiteral("gbak -c: ") + fmtMs(gr),
         fmtRatio(rs / gr), QStringLiteral("≤ 1.5×"), yesNo(rs / gr <= 1.5)},
    });
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Opts opt;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        bool ok = i + 1 < args.size();
        if (args[i] == QLatin1String("--rows") && ok)
            opt.rows = args[++i].toInt(&ok);
        else if (args[i] == QLatin1String("--reps") && ok)
            opt.reps = args[++i].toInt(&ok);
        else if (args[i] == QLatin1String("--dir") && ok)
            opt.dir = args[++i];
        else
            ok = false;
        if (!ok || opt.rows < 1 || opt.reps < 1) {
            std::fprintf(stderr, "usage: bench_copia [--rows 100000] [--dir /tmp/mirabelta-fb] [--reps 3]\n");
            return 2;
        }
    }
    try {
        return run(opt);
    } catch (const fb::Error &e) {
        std::fprintf(stderr, "bench_copia: %s\n", e.message().toUtf8().constData());
    } catch (const admin::Falha &e) {
        std::fprintf(stderr, "bench_copia: %s\n", e.texto().toUtf8().constData());
    }
    return 1;
}
