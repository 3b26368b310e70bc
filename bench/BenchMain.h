#pragma once
// What the benchmarks' programs share around their measures: the options --rows, --reps and
// --dir (plus flags of their own), a throw-away embedded database with the schema, and a run whose
// server and data errors are reported under the program's name, its files removed afterwards.
#include "admin/Esquema.h"
#include "data/FilterExpression.h"
#include "fb/Fb.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <memory>
#include <unistd.h>

namespace bench {

struct Options {
    int rows = 0;
    int reps = 3;
    QString dir = QStringLiteral("/tmp");
    QSet<QString> flags; // the flags of `flagsKnown` given on the command line

    // A file of this run in --dir: "mirabelta-bench-<what>-<pid>".
    QString file(const QString &what) const
    {
        return QDir(dir).filePath(QStringLiteral("mirabelta-bench-%1-%2").arg(what).arg(::getpid()));
    }
};

// Reads the command line into `opt` (whose rows and reps are the defaults); false on anything not
// understood, after printing `usage`.
inline bool readOptions(Options &opt, const char *usage, const QStringList &flagsKnown = {})
{
    const QStringList args = QCoreApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        auto next = [&]() -> QString { return i + 1 < args.size() ? args[++i] : QString(); };
        bool ok = true;
        if (a == QLatin1String("--rows"))
            opt.rows = next().toInt(&ok);
        else if (a == QLatin1String("--reps"))
            opt.reps = next().toInt(&ok);
        else if (a == QLatin1String("--dir"))
            opt.dir = next();
        else if (flagsKnown.contains(a))
            opt.flags.insert(a);
        else
            ok = false;
        if (!ok || opt.rows < 1 || opt.reps < 1 || opt.dir.isEmpty()) {
            std::fprintf(stderr, "%s\n", usage);
            return false;
        }
    }
    return true;
}

// A new embedded database at `path`, made as mirabelta-admin criar makes one.
inline std::unique_ptr<fb::Attachment> createSchemaDatabase(const QString &path)
{
    return admin::criarBanco({.host = "", .database = path, .user = "SYSDBA", .password = {}});
}

// Runs `run`, reporting a server or data error under `name`; removes `files` however it ends.
inline int runReporting(const char *name, const std::function<int()> &run, const QStringList &files)
{
    int rc = 1;
    try {
        rc = run();
    } catch (const fb::Error &e) {
        std::fprintf(stderr, "%s: %s\n", name, e.message().toUtf8().constData());
    } catch (const data::DataError &e) {
        std::fprintf(stderr, "%s: %s\n", name, e.message().toUtf8().constData());
    }
    for (const QString &f : files)
        QFile::remove(f);
    return rc;
}

// The offscreen platform unless the caller chose one.
inline void offscreenUnlessSet()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace bench
