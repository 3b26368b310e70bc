// Making, upgrading, checking, backing up and restoring databases: the upgrade from every earlier
// released schema (kept in schemas/), the differences the check reports, the version check at
// start, and the admin commands' refusals, each leaving nothing half-made.
#include "../db/DbQuery.h"
#include "DemoDatabase.h"
#include "TestDatabase.h"
#include "admin/Catalogo.h"
#include "admin/Comando.h"
#include "admin/Copia.h"
#include "admin/Esquema.h"
#include "app/InstallationData.h"
#include "seams/Messages.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

namespace {

// A scripted admin::Terminal. `senhas` are handed out front to back, one per lerSenha call, and
// every said, error and progress line is recorded in its own list so the test can check what the
// command printed.
class FakeTerminal : public admin::Terminal {
public:
    QStringList senhas;
    QStringList saida, erros, progressos;
    bool lerSenha(const QString &, QString *senha) override
    {
        // An empty queue makes lerSenha report that no password was given. The "no password typed"
        // row relies on this path, and the prompt text is ignored.
        if (senhas.isEmpty())
            return false;
        *senha = senhas.takeFirst();
        return true;
    }
    void dizer(const QString &t) override { saida << t; }
    void erro(const QString &t) override { erros << t; }
    void progresso(const QString &t) override { progressos << t; }
};

// Reads a schema script from tests/admin/schemas under the source folder. A missing or unreadable
// file gives an empty string rather than a test failure.
QString fixture(const QString &name)
{
    QFile f(QStringLiteral(MIRABELTA_SOURCE_DIR "/tests/admin/schemas/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    // Records whether the variable was set at all before overwriting it, because qgetenv alone
    // cannot tell an unset variable from one set to empty.
    ScopedEnv(const char *name, const QByteArray &value) : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        // Restores the earlier value, or unsets the variable if it was unset. Without had_, a
        // variable that was absent would come back as an empty one.
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char *name_;
    QByteArray old_;
    bool had_;
};

// A tiny tmpfs, for a full disk; empty path when this machine does not let the test mount one.
class DiscoCheio {
public:
    // Mounting needs permission on this machine. When mount exits non-zero, path_ stays empty and
    // callers either skip the full-disk case or leave out the disk checks.
    DiscoCheio()
    {
        if (!dir_.isValid())
            return;
        if (QProcess::execute(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=64k,mode=1777", "tmpfs", dir_.path()}) == 0)
            path_ = dir_.path();
    }
    // Unmounts only what was mounted. dir_ is destroyed after this body, so the temporary folder
    // is removed once the tmpfs is gone.
    ~DiscoCheio()
    {
        if (!path_.isEmpty())
            QProcess::execute(QStringLiteral("umount"), {path_});
    }
    QString path() const { return path_; }
    // Lists only plain files. It is used to prove that a failed command left nothing behind on the
    // small disk.
    QStringList arquivos() const { return QDir(path_).entryList(QDir::Files | QDir::NoDotAndDotDot); }

private:
    QTemporaryDir dir_;
    QString path_;
};

// The folder the database server writes backups and restored databases into.
// MIRABELTA_FB_SERVER_DIR overrides the /tmp default.
QString serverDir()
{
    return qEnvironmentVariable("MIRABELTA_FB_SERVER_DIR", QStringLiteral("/tmp/mirabelta-fb"));
}

// A random UUID plus the extension, so repeated runs do not reuse a backup or database name on the
// server.
QString novoNome(const QString &ext)
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces) + ext;
}

// True only if a connection opens. Any fb::Error counts as "no such database", which is how tests
// prove a refused restore made none.
bool abre(const fb::ConnectParams &p)
{
    try {
        fb::Attachment::connect(p);
        return true;
    } catch (const fb::Error &) {
        return false;
    }
}

} // namespace

// esperado_ is the catalogue of a freshly made test database. It is read once in initTestCase and
// is the reference checkNamesEveryDifference diffs against.
class TstAdmin : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void upgradeFromEveryEarlierState_data();
    void upgradeFromEveryEarlierState();
    void failedMigrationLeavesTheVersionBefore();
    void newerOrForeignDatabaseRefused_data();
    void newerOrForeignDatabaseRefused();
    void checkNamesEveryDifference_data();
    void checkNamesEveryDifference();
    void startRefusesAnotherVersion_data();
    void startRefusesAnotherVersion();
    void criarMakesADatabaseTheProgramOpens();
    void criarRefusesAndLeavesNothing_data();
    void criarRefusesAndLeavesNothing();
    void backupAndRestoreTheDemoDatabase();
    void backupAndRestoreRefuseBadInput_data();
    void backupAndRestoreRefuseBadInput();

private:
    admin::Catalogo esperado_;
};

void TstAdmin::initTestCase()
{
    TestDatabase ref;
    esperado_ = admin::lerCatalogo(ref.attachment());
    // These two checks pin the reference. If the version table were missing, or FOLHA kept a
    // primary key, the rows below that expect the key as "sobra" or the table present would not
    // hold.
    QVERIFY(esperado_.contains(QStringLiteral("tabela VERSAO_BANCO")));
    QVERIFY(!esperado_.contains(QStringLiteral("chave primária de FOLHA")));
}

// versaoReconhecida is the version each starting state is expected to report; versao2.sql still
// reports 1. The empty schema means today's script with no version row recorded. folhaComChave
// tells whether FOLHA still has its primary key before upgrading.
void TstAdmin::upgradeFromEveryEarlierState_data()
{
    QTest::addColumn<QString>("schema");
    QTest::addColumn<int>("versaoReconhecida");
    QTest::addColumn<bool>("folhaComChave");
    QTest::newRow("first release") << "versao1.sql" << 1 << true;
    QTest::newRow("with the calendar row") << "versao2.sql" << 1 << true;
    QTest::newRow("payroll key dropped") << "versao3.sql" << 3 << false;
    QTest::newRow("today's schema, no version recorded") << "" << admin::versaoDoPrograma() << false;
}

void TstAdmin::upgradeFromEveryEarlierState()
{
    QFETCH(QString, schema);
    QFETCH(int, versaoReconhecida);
    QFETCH(bool, folhaComChave);
    TestDatabase db(false);
    fb::Attachment &att = db.attachment();
    // An empty schema runs the program's own script; any other row runs the earlier released
    // schema from the fixtures.
    att.executeScript(schema.isEmpty() ? admin::scriptDoEsquema() : fixture(schema));
    // The doubled quote stores X'Y. It is read back after the upgrade to show that quoting inside
    // data survives.
    att.executeOnce("insert into ACESSO (ID_SENHA, NOME, USUARIO, SENHA, NIVEL) values (7, 'ANA', 'ANA', 'X''Y', 10)");
    // ID 501 goes in again at month 12 after the upgrade. That second insert only succeeds because
    // the upgraded FOLHA has no primary key on ID.
    att.executeOnce("insert into FOLHA (ID, MES, ANO, SERVIDOR, VALOR) values (501, '11', '2026', 'JOSÉ', 1234.56)");
    // One sheet for this month. A second row with the same MES and ANO must throw after the
    // upgrade, which proves the unique key is there.
    att.executeOnce("insert into RH_FREQ_CABECA (ID, MES, ANO) values (1, 'JANEIRO', '2026')");
    const admin::Catalogo antigo = admin::lerCatalogo(att);
    QCOMPARE(antigo.contains(QStringLiteral("chave primária de FOLHA")), folhaComChave);
    QCOMPARE(admin::versaoDoBanco(att), versaoReconhecida);
    // Even today's schema gets a warning before the upgrade, because no version is recorded in it.
    QVERIFY(!admin::avisoDeVersao(att).isEmpty());

    // de is the version found and para the version reached. aplicadas is checked on the second run
    // below.
    const admin::Atualizacao r = admin::atualizar(att);
    QCOMPARE(r.de, versaoReconhecida);
    QCOMPARE(r.para, admin::versaoDoPrograma());
    // An empty verificar means the upgraded catalogue matches the program's. On failure, the
    // differences themselves are the message.
    QVERIFY2(admin::verificar(att).isEmpty(), qPrintable(admin::verificar(att).join('\n')));
    QCOMPARE(admin::avisoDeVersao(att), QString());
    // The data survives, and the payroll takes the same servant's line for a second month.
    QCOMPARE(queryTexts(att, "select SENHA from ACESSO where ID_SENHA = 7"), QStringList{"X'Y"});
    QCOMPARE(queryTexts(att, "select SERVIDOR || ' ' || VALOR from FOLHA where ID = 501"), QStringList{"JOSÉ 1234.56"});
    att.executeOnce("insert into FOLHA (ID, MES, ANO, SERVIDOR, VALOR) values (501, '12', '2026', 'JOSÉ', 1)");
    // Exactly one calendar row after the upgrade in every case, including versao2.sql, whose row
    // name says it already carried one.
    QCOMPARE(queryTexts(att, "select count(*) from CAD_ESCOLAR_CRON"), QStringList{"1"});
    QVERIFY_THROWS_EXCEPTION(fb::Error, att.executeOnce("insert into RH_FREQ_CABECA (ID, MES, ANO) values (2, 'JANEIRO', '2026')"));

    // Twice changes nothing.
    const admin::Catalogo depois = admin::lerCatalogo(att);
    // Catalogue and recorded versions are taken before a second atualizar, so the second run can
    // be shown to change neither.
    const QStringList versoes = queryTexts(att, "select VERSAO from VERSAO_BANCO order by 1");
    const admin::Atualizacao outra = admin::atualizar(att);
    // No migrations applied the second time, and the run starts from the program's version.
    QVERIFY(outra.aplicadas.isEmpty());
    QCOMPARE(outra.de, admin::versaoDoPrograma());
    QCOMPARE(admin::lerCatalogo(att), depois);
    QCOMPARE(queryTexts(att, "select VERSAO from VERSAO_BANCO order by 1"), versoes);
}

void TstAdmin::failedMigrationLeavesTheVersionBefore()
{
    // Two workstations of the old version made the same month's sheet twice: the unique key cannot go on.
    TestDatabase db(false);
    fb::Attachment &att = db.attachment();
    att.executeScript(fixture("versao3.sql"));
    att.executeOnce("insert into RH_FREQ_CABECA (ID, MES, ANO) values (1, 'MARÇO', '2026')");
    att.executeOnce("insert into RH_FREQ_CABECA (ID, MES, ANO) values (2, 'MARÇO', '2026')");
    try {
        admin::atualizar(att);
        QFAIL("the upgrade went through a repeated month");
    } catch (const admin::Falha &f) {
        // The failure must name the failing script and the version the database stays at.
        QVERIFY2(f.texto().contains("004_folha_de_frequencia_unica.sql") && f.texto().contains("versão 3"),
                 qPrintable(f.texto()));
    }
    // Version, catalogue and rows are exactly as before the attempt. The failed step left no part
    // of itself behind.
    QCOMPARE(admin::versaoDoBanco(att), 3);
    QVERIFY(!admin::lerCatalogo(att).contains("chave única de RH_FREQ_CABECA (MES, ANO)"));
    QCOMPARE(queryTexts(att, "select count(*) from RH_FREQ_CABECA"), QStringList{"2"});
    // Once the sheets are merged by hand, the same command finishes the job.
    att.executeOnce("delete from RH_FREQ_CABECA where ID = 2");
    QCOMPARE(admin::atualizar(att).para, admin::versaoDoPrograma());
}

void TstAdmin::newerOrForeignDatabaseRefused_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("newer") << "insert into VERSAO_BANCO (VERSAO, DESCRICAO) values (99, 'futuro')"
                           << "mais nova que a deste programa";
    // The foreign row drops FOLHA from an otherwise current database.
    QTest::newRow("not a database of ours") << "drop table FOLHA" << "não é do MIRABELTA";
}

void TstAdmin::newerOrForeignDatabaseRefused()
{
    QFETCH(QString, setup);
    QFETCH(QString, mensagem);
    TestDatabase db;
    // For the foreign row the version rows are cleared first, so the refusal cannot rest on a
    // recorded version number.
    if (setup.startsWith("drop"))
        db.attachment().executeOnce("delete from VERSAO_BANCO");
    db.attachment().executeOnce(setup);
    const admin::Catalogo antes = admin::lerCatalogo(db.attachment());
    try {
        admin::atualizar(db.attachment());
        QFAIL("refusal expected");
    } catch (const admin::Falha &f) {
        QVERIFY2(f.texto().contains(mensagem), qPrintable(f.texto()));
    }
    // A refusal leaves the catalogue exactly as it was before the attempt.
    QCOMPARE(admin::lerCatalogo(db.attachment()), antes);
}

void TstAdmin::checkNamesEveryDifference_data()
{
    // Each row holds the statements applied to a fresh database and every line diferencas must
    // report, in any order.
    QTest::addColumn<QStringList>("alteracao");
    QTest::addColumn<QStringList>("esperadas");
    // Putting FOLHA's key back is reported as extra, since the reference has none.
    QTest::newRow("payroll key kept") << QStringList{"ALTER TABLE FOLHA ADD CONSTRAINT PK_FOLHA PRIMARY KEY (ID)"}
                                      << QStringList{"sobra chave primária de FOLHA (ID)"};
    QTest::newRow("column type") << QStringList{"ALTER TABLE ACESSO ALTER COLUMN NOME TYPE VARCHAR(60)"}
                                 << QStringList{"difere coluna ACESSO.NOME: esperado VARCHAR(40), encontrado VARCHAR(60)"};
    // Two statements give three lines: the missing column, the extra table, and the extra table's
    // column listed on its own.
    QTest::newRow("column missing, table extra")
        << QStringList{"ALTER TABLE CARGO DROP CARGO", "CREATE TABLE RASCUNHO (N INTEGER)"}
        << QStringList{"falta coluna CARGO.CARGO VARCHAR(100)", "sobra tabela RASCUNHO", "sobra coluna RASCUNHO.N INTEGER"};
    QTest::newRow("index") << QStringList{"DROP INDEX IX_FOLHA_ANO_MES"}
                           << QStringList{"falta índice IX_FOLHA_ANO_MES FOLHA (ANO, MES, ID)"};
    QTest::newRow("unique key") << QStringList{"ALTER TABLE RH_FREQ_CABECA DROP CONSTRAINT UQ_RH_FREQ_CABECA_MES_ANO"}
                                << QStringList{"falta chave única de RH_FREQ_CABECA (MES, ANO)"};
    // Two dropped objects are reported as missing with their full expected definition; the altered
    // procedure is reported only as differing.
    QTest::newRow("procedure and generator")
        << QStringList{"DROP PROCEDURE SP_GEN_CARGO_ID", "DROP SEQUENCE GEN_CARGO_ID",
                       "ALTER PROCEDURE SP_GEN_SERIE_ID RETURNS (ID INTEGER) AS BEGIN ID = 1; END"}
        << QStringList{"difere procedimento SP_GEN_SERIE_ID: os parâmetros ou o código não são os esperados",
                       "falta gerador GEN_CARGO_ID",
                       "falta procedimento SP_GEN_CARGO_ID (saída ID INTEGER) BEGIN ID = NEXT VALUE FOR GEN_CARGO_ID; END"};
    QTest::newRow("change-log trigger missing, another one extra")
        << QStringList{"DROP TRIGGER TRG_VAGAS_MUDANCAS",
                       "CREATE TRIGGER TRG_RASCUNHO FOR CARGO AFTER INSERT AS BEGIN END"}
        << QStringList{"falta gatilho TRG_VAGAS_MUDANCAS", "sobra gatilho TRG_RASCUNHO"};
    QTest::newRow("change-log trigger changed")
        << QStringList{"ALTER TRIGGER TRG_ENCAMINHAMENTO_MUDANCAS AS BEGIN END"}
        << QStringList{"difere gatilho TRG_ENCAMINHAMENTO_MUDANCAS: a tabela, o momento ou o código não são os esperados"};
    // An untouched database must report nothing.
    QTest::newRow("nothing changed") << QStringList{} << QStringList{};
}

void TstAdmin::checkNamesEveryDifference()
{
    QFETCH(QStringList, alteracao);
    QFETCH(QStringList, esperadas);
    TestDatabase db;
    for (const QString &sql : alteracao)
        db.attachment().executeOnce(sql);
    // diferencas takes the expected catalogue first and the found one second. Both lists are
    // sorted because the report's order is not part of the rule.
    QStringList achadas = admin::diferencas(esperado_, admin::lerCatalogo(db.attachment()));
    achadas.sort();
    esperadas.sort();
    QCOMPARE(achadas, esperadas);
}

void TstAdmin::startRefusesAnotherVersion_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("mensagem");
    // An older version and a missing version row both yield the same upgrade instruction; a newer
    // one yields another message.
    QTest::newRow("older") << "update VERSAO_BANCO set VERSAO = 3"
                           << "O banco de dados é de uma versão anterior: execute mirabelta-admin atualizar";
    QTest::newRow("made before versions were recorded")
        << "delete from VERSAO_BANCO" << "O banco de dados é de uma versão anterior: execute mirabelta-admin atualizar";
    QTest::newRow("newer") << "update VERSAO_BANCO set VERSAO = 99"
                           << "O banco de dados é de uma versão mais nova que o programa: instale a versão mais nova "
                              "do MIRABELTA";
}

void TstAdmin::startRefusesAnotherVersion()
{
    QFETCH(QString, setup);
    QFETCH(QString, mensagem);
    TestDatabase db;
    // The setup statement changes the version only after the full current schema exists.
    db.attachment().executeOnce(setup);
    QTemporaryDir dir;
    QFile ini(dir.filePath(QStringLiteral("config.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // Written in the same layout criar produces (checked below), pointing at the altered test
    // database.
    ini.write("[CONFIG]\nHOSTNAME=\nDATABASE=" + db.params().database.toUtf8() + "\nUSER_NAME=SYSDBA\n");
    ini.close();
    seams::RecordingMessages messages;
    // While the guard lives, messages go to the recorder, so the test can read them without any
    // dialog opening.
    seams::ScopedMessages guard(&messages);
    // A refused start returns 1 after exactly one message, and no top-level window is left
    // visible.
    QCOMPARE(app::run(dir.path(), false), 1);
    QCOMPARE(messages.texts(), QStringList{mensagem});
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY(!w->isVisible());
}

void TstAdmin::criarMakesADatabaseTheProgramOpens()
{
    QTemporaryDir dir;
    const QString banco = dir.filePath("novo.fdb");
    FakeTerminal t;
    // Two entries: the password and its confirmation, each taken by one lerSenha call.
    t.senhas = {"segredo", "segredo"};
    QCOMPARE(admin::executar({"criar", banco, "--usuario", "maria", "--nome", "Maria da Silva", "--config", dir.path()}, t),
             int(admin::Ok));
    QVERIFY2(t.erros.isEmpty(), qPrintable(t.erros.join('\n')));
    QFile ini(dir.filePath("config.ini"));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    // The config is compared byte for byte, including the empty HOSTNAME and PASSWORD and the new
    // database's path.
    QCOMPARE(QString::fromUtf8(ini.readAll()),
             QStringLiteral("[CONFIG]\nHOSTNAME=\nDATABASE=%1\nUSER_NAME=SYSDBA\nPASSWORD=\n").arg(banco));
    {
        // The attachment lives only in this block, so it is released before verificar and app::run
        // open the same file.
        auto att = fb::Attachment::connect({.host = {}, .database = banco, .user = "SYSDBA", .password = {}});
        QCOMPARE(queryRows(*att, "select USUARIO, NOME, SENHA, NIVEL from ACESSO").value(0).value(3).toInt(), 10);
        // User, name and password are stored upper-cased, whatever case was typed.
        QCOMPARE(queryTexts(*att, "select USUARIO || '|' || NOME || '|' || SENHA from ACESSO"),
                 QStringList{"MARIA|MARIA DA SILVA|SEGREDO"});
    }
    FakeTerminal v;
    QCOMPARE(admin::executar({"verificar", banco}, v), int(admin::Ok));
    seams::RecordingMessages messages;
    seams::ScopedMessages guard(&messages);
    // The program starts from the written config with exit code 0 and shows no message at all.
    QCOMPARE(app::run(dir.path(), false), 0);
    QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join('|')));
}

void TstAdmin::criarRefusesAndLeavesNothing_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QStringList>("senhas");
    // saida is the expected exit code. A password given on the command line is a usage error
    // (admin::Uso); every other refusal is admin::Falhou.
    QTest::addColumn<int>("saida");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("passwords differ") << "" << QStringList{"um", "dois"} << int(admin::Falhou) << "não conferem";
    QTest::newRow("no password typed") << "" << QStringList{} << int(admin::Falhou) << "não foi dada";
    QTest::newRow("password on the command line") << "senha-na-linha" << QStringList{"a", "a"} << int(admin::Uso)
                                                  << "nunca vão na linha de comando";
    QTest::newRow("database exists") << "banco-existe" << QStringList{"a", "a"} << int(admin::Falhou) << "já existe";
    QTest::newRow("config.ini exists") << "config-existe" << QStringList{"a", "a"} << int(admin::Falhou) << "já existe";
    QTest::newRow("disk full") << "disco-cheio" << QStringList{"a", "a"} << int(admin::Falhou) << "espaço em disco";
}

void TstAdmin::criarRefusesAndLeavesNothing()
{
    QFETCH(QString, caso);
    QFETCH(QStringList, senhas);
    QFETCH(int, saida);
    QFETCH(QString, mensagem);
    QTemporaryDir dir;
    // Made for every row, so whenever a tmpfs was mounted the final check also proves nothing
    // landed on it; only the disk-full row puts the database there.
    DiscoCheio disco;
    QString pastaBanco = dir.path();
    if (caso == "disco-cheio") {
        if (disco.path().isEmpty())
            QSKIP("no tmpfs can be mounted here");
        pastaBanco = disco.path();
    }
    const QString banco = QDir(pastaBanco).filePath("b.fdb");
    QStringList args{"criar", banco, "--config", dir.path()};
    // Marker written into the file that already exists, then compared afterwards to prove it was
    // not touched.
    const QByteArray antes = "not touched";
    if (caso == "senha-na-linha")
        args << "--senha" << "x";
    if (caso == "banco-existe") {
        QFile f(banco);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(antes);
    }
    if (caso == "config-existe") {
        QFile f(dir.filePath("config.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(antes);
    }
    FakeTerminal t;
    t.senhas = senhas;
    QCOMPARE(admin::executar(args, t), saida);
    QVERIFY2(t.erros.join('\n').contains(mensagem), qPrintable(t.erros.join('\n')));
    // Nothing made, nothing that was there touched.
    if (caso == "banco-existe" || caso == "config-existe") {
        QFile f(caso == "banco-existe" ? banco : dir.filePath("config.ini"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), antes);
    }
    // Every other row must not have created the database or the config.
    if (caso != "banco-existe")
        QVERIFY(!QFileInfo::exists(banco));
    if (caso != "config-existe")
        QVERIFY(!QFileInfo::exists(dir.filePath("config.ini")));
    if (!disco.path().isEmpty())
        QCOMPARE(disco.arquivos(), QStringList{});
}

// Needs the server: skipped unless MIRABELTA_FB_SERVER is set and the server answers.
void TstAdmin::backupAndRestoreTheDemoDatabase()
{
    if (!qEnvironmentVariableIsSet("MIRABELTA_FB_SERVER") || !TestDatabase::serverAvailable())
        QSKIP("MIRABELTA_FB_SERVER is not set or the server does not answer");
    TestDatabase db(true, TestDatabase::Access::Server);
    app::InstallationData installation;
    QVERIFY(installation.load(QStringLiteral(MIRABELTA_SOURCE_DIR "/installation/installation.json")));
    // Demo data gives the backup real rows. Their counts per table are taken as the reference for
    // after the restore.
    demo::DemoDatabase(db.attachment(), installation).build();
    const admin::Contagem original = admin::contarLinhas(db.attachment());

    const fb::ConnectParams p = db.params();
    // Both names are in the server's folder, since the server process writes the backup and the
    // restored file.
    const QString arquivo = QDir(serverDir()).filePath(novoNome(".fbk"));
    const QString restaurado = QDir(serverDir()).filePath(novoNome(".fdb"));
    // The password reaches the commands through ISC_PASSWORD for this scope and is absent from the
    // arguments.
    ScopedEnv env("ISC_PASSWORD", p.password.toUtf8());
    FakeTerminal t;
    // Copy and restore use "host:path" on the database side and a plain file path for the backup.
    QCOMPARE(admin::executar({"copia", p.host + ":" + p.database, arquivo}, t), int(admin::Ok));
    QVERIFY(!t.progressos.isEmpty());
    QCOMPARE(admin::executar({"restaura", arquivo, p.host + ":" + restaurado}, t), int(admin::Ok));
    QVERIFY2(t.erros.isEmpty(), qPrintable(t.erros.join('\n')));
    fb::ConnectParams q = p;
    q.database = restaurado;
    auto att = fb::Attachment::connect(q);
    QCOMPARE(admin::contarLinhas(*att), original);
    // At least one table has rows, so equal counts cannot come from two empty databases.
    QVERIFY(original.value("ENCAMINHAMENTO") > 0);
    QCOMPARE(admin::verificar(*att), QStringList{});
    // The restored database and the backup file are removed here; the TestDatabase cleans up only
    // its own.
    att->dropDatabase();
    QFile::remove(arquivo);
}

void TstAdmin::backupAndRestoreRefuseBadInput_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("wrong password") << "senha-errada" << "recusou o usuário ou a senha";
    QTest::newRow("unreachable server") << "sem-servidor" << "Não foi possível falar com o servidor";
    QTest::newRow("not a backup") << "nao-e-copia" << "não é uma cópia de segurança";
    QTest::newRow("restore onto an existing database") << "banco-existe" << "já existe";
    QTest::newRow("backup onto an existing file") << "arquivo-existe" << "já existe";
    QTest::newRow("disk full") << "disco-cheio" << "espaço em disco";
}

void TstAdmin::backupAndRestoreRefuseBadInput()
{
    QFETCH(QString, caso);
    QFETCH(QString, mensagem);
    // Only the wrong-password row needs the server; the rest run on an embedded database.
    const bool servidor = caso == "senha-errada";
    if (servidor && (!qEnvironmentVariableIsSet("MIRABELTA_FB_SERVER") || !TestDatabase::serverAvailable()))
        QSKIP("MIRABELTA_FB_SERVER is not set or the server does not answer");
    DiscoCheio disco;
    if (caso == "disco-cheio" && disco.path().isEmpty())
        QSKIP("no tmpfs can be mounted here");
    TestDatabase db(true, servidor ? TestDatabase::Access::Server : TestDatabase::Access::Embedded);
    // Enough rows that the backup cannot fit the small disk.
    if (caso == "disco-cheio")
        db.attachment().executeOnce("execute block as declare i integer = 0; begin while (i < 3000) do begin "
                                    "insert into LOGS (ID, IP, USUARIO) values (:i, '192.168.100.100', "
                                    "'USUARIO DE TESTE NUMERO ' || :i); i = i + 1; end end");
    const fb::ConnectParams p = db.params();
    const QString pasta = QFileInfo(p.database).absolutePath();
    // A plain path when there is no host, "host:path" otherwise, the form copia takes.
    const QString destino = p.host.isEmpty() ? p.database : p.host + ":" + p.database;
    QTemporaryDir tmp;
    const QString arquivo = (caso == "disco-cheio" ? disco.path() : tmp.path()) + "/copia.fbk";
    // A fresh name beside the test database. No row may create it, which is checked at the end.
    const QString novo = QDir(pasta).filePath(novoNome(".fdb"));
    const QByteArray conteudo = "não é uma cópia";
    QStringList args;
    QByteArray senha = p.password.toUtf8();
    if (caso == "senha-errada") {
        senha = "errada";
        args = {"copia", destino, QDir(serverDir()).filePath(novoNome(".fbk"))};
    } else if (caso == "sem-servidor") {
        // Port 3059 is used as a server address where the test expects nothing to answer.
        args = {"copia", "127.0.0.1/3059:" + p.database, arquivo};
        senha = "masterkey";
    } else if (caso == "nao-e-copia" || caso == "banco-existe") {
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        f.close();
        // The restore target already exists in the banco-existe row; the nao-e-copia row restores
        // to a fresh name from a file that is not a backup.
        args = {"restaura", arquivo, caso == "banco-existe" ? p.database : novo};
    } else {
        if (caso == "arquivo-existe") {
            QFile f(arquivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(conteudo);
        }
        args = {"copia", destino, arquivo};
    }
    ScopedEnv env("ISC_PASSWORD", senha);
    FakeTerminal t;
    QCOMPARE(admin::executar(args, t), int(admin::Falhou));
    QVERIFY2(t.erros.join('\n').contains(mensagem), qPrintable(t.erros.join('\n')));
    // Nothing half-made: no new database, the existing one intact, no backup file but the one that was there.
    fb::ConnectParams q = p;
    q.database = novo;
    // Neither a file nor an openable database exists under the fresh name.
    QVERIFY(!QFileInfo::exists(novo) && !abre(q));
    // The test database still holds its single version row, so a restore onto it did not replace
    // it.
    QCOMPARE(queryTexts(db.attachment(), "select count(*) from VERSAO_BANCO"), QStringList{"1"});
    if (caso == "disco-cheio")
        QCOMPARE(disco.arquivos(), QStringList{});
    else if (caso == "arquivo-existe" || caso == "nao-e-copia" || caso == "banco-existe") {
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), conteudo);
    } else
        QVERIFY(!QFileInfo::exists(arquivo));
}

QTEST_MAIN(TstAdmin)
#include "tst_admin.moc"
