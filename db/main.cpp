// mirabelta-demodb: creates a demo database for Vargedo and points the program's config.ini at it.
#include "DemoDatabase.h"
#include "admin/Esquema.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>

namespace {

// Each message goes to standard error as one line in the local 8-bit encoding. That includes the
// row counts and the final success line.
void say(const QString &text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

// The program reads only these four keys; the host stays empty for embedded access to a local file.
bool writeConfig(const QString &dir, const QString &database, QString *error)
{
    // mkpath also returns true when the folder already exists, so only a folder that cannot be
    // created stops here.
    if (!QDir().mkpath(dir)) {
        *error = QStringLiteral("não foi possível criar a pasta %1").arg(dir);
        return false;
    }
    QFile f(QDir(dir).filePath(QStringLiteral("config.ini")));
    // Truncate replaces any config.ini already in that folder. The program reads only the four
    // keys written below.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        *error = QStringLiteral("%1: %2").arg(f.fileName(), f.errorString());
        return false;
    }
    QTextStream out(&f);
    out << "[CONFIG]\n"
        << "HOSTNAME=\n"
        << "DATABASE=" << database << "\n"
        << "USER_NAME=SYSDBA\n"
        << "PASSWORD=masterkey\n";
    // The stream is flushed before error() is checked, so a failed write of the buffered text is
    // reported instead of a false success.
    out.flush();
    if (f.error() != QFile::NoError) {
        *error = QStringLiteral("%1: %2").arg(f.fileName(), f.errorString());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("mirabelta-demodb"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Cria um banco de demonstração do MIRABELTA e grava o config.ini que aponta para ele."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("database-file"), QStringLiteral("arquivo .fdb a criar"));
    // By default config.ini goes to the folder that holds this executable, not the current
    // directory.
    const QCommandLineOption configOption(
        QStringLiteral("config"), QStringLiteral("pasta onde gravar o config.ini (padrão: a do programa)"),
        QStringLiteral("dir"), QCoreApplication::applicationDirPath());
    const QCommandLineOption forceOption(QStringLiteral("force"),
                                         QStringLiteral("substitui um arquivo existente"));
    const QCommandLineOption installationOption(
        QStringLiteral("installation"),
        QStringLiteral("dados da instalação (padrão: installation.json do programa)"), QStringLiteral("file"),
        app::InstallationData::defaultPath());
    const QCommandLineOption seedOption(QStringLiteral("seed"), QStringLiteral("semente dos dados sorteados"),
                                        QStringLiteral("n"),
                                        QString::number(demo::DemoDatabase::defaultSeed));
    parser.addOptions({configOption, forceOption, installationOption, seedOption});
    parser.process(app);

    // The only positional argument is the database file. Any other count is a usage error and
    // exits with 2, like an invalid seed.
    if (parser.positionalArguments().size() != 1) {
        say(QStringLiteral("uso: mirabelta-demodb <database-file> [--config <dir>] [--force]"));
        return 2;
    }
    // The path is made absolute, so config.ini records a location that works from any working
    // directory.
    const QString database = QFileInfo(parser.positionalArguments().constFirst()).absoluteFilePath();
    bool seedOk = false;
    // toUInt fails on text such as "abc" or "-1" and on values too big for 32 bits. In that case
    // seedOk stays false.
    const quint32 seed = parser.value(seedOption).toUInt(&seedOk);
    if (!seedOk) {
        say(QStringLiteral("semente inválida: %1").arg(parser.value(seedOption)));
        return 2;
    }

    // An existing file is kept and the program exits with 1 unless --force is set. With --force
    // the file is removed before anything is built.
    if (QFileInfo::exists(database)) {
        if (!parser.isSet(forceOption)) {
            say(QStringLiteral("%1 já existe; nada foi feito (use --force para substituí-lo)").arg(database));
            return 1;
        }
        if (!QFile::remove(database)) {
            say(QStringLiteral("não foi possível apagar %1").arg(database));
            return 1;
        }
    }

    QString error;
    app::InstallationData installation;
    // The installation data is loaded before the database exists, so a bad or missing file leaves
    // nothing to undo.
    if (!installation.load(parser.value(installationOption))) {
        say(installation.errorString());
        return 1;
    }
    // The result of mkpath is ignored. If the folder is missing, creation fails below and goes
    // through discard.
    QDir().mkpath(QFileInfo(database).absolutePath());

    std::unique_ptr<fb::Attachment> att;
    // A half-built database would only mislead the next start of the program.
    auto discard = [&](const QString &message) {
        say(message);
        try {
            if (att)
                att->dropDatabase();
        } catch (const fb::Error &) {
            att.reset();
            QFile::remove(database);
        }
        return 1;
    };
    try {
        // The same path as mirabelta-admin criar: schema and recorded version.
        att = admin::criarBanco({.host = QString(),
                                 .database = database,
                                 .user = QStringLiteral("SYSDBA"),
                                 .password = QStringLiteral("masterkey")});
        // demoDb holds the attachment. It lives only inside the try block, so it is gone before
        // att.reset().
        demo::DemoDatabase demoDb(*att, installation, seed);
        const QMap<QString, int> counts = demoDb.build();
        // The field width of -20 left-aligns each table name in 20 columns, followed by its row
        // count.
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            say(QStringLiteral("%1 %2").arg(it.key(), -20).arg(it.value()));
        // Next month's payroll, for trying the import; the database is good without it.
        const QString folha = QFileInfo(database).dir().filePath(demo::DemoDatabase::nextPayrollFileName());
        QString erroFolha;
        // A payroll file that cannot be written is only reported. The database is kept and the
        // exit code stays 0.
        if (demoDb.writeNextPayroll(folha, &erroFolha))
            say(QStringLiteral("planilha da folha para importar: %1").arg(folha));
        else
            say(QStringLiteral("a planilha da folha não foi gravada (%1): %2").arg(folha, erroFolha));
    } catch (const fb::Error &e) {
        return discard(e.message());
    } catch (const fb::ConversionError &e) {
        return discard(e.message());
    } catch (const admin::Falha &e) {
        return discard(e.texto());
    }
    // The tool's connection is closed before config.ini names the database.
    att.reset();

    // If config.ini cannot be written, the exit code is 1 but the finished database is kept.
    if (!writeConfig(parser.value(configOption), database, &error)) {
        say(error);
        return 1;
    }
    say(QStringLiteral("banco %1 criado; config.ini em %2")
            .arg(database, QDir(parser.value(configOption)).absolutePath()));
    return 0;
}
