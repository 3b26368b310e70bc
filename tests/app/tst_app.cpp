// Start-up and the data module: config.ini as the workstation reads it, every dataset under its
// names, the grid model, and a failed connection ending the program before the main window.
#include "TestDatabase.h"
#include "app/ConfigIni.h"
#include "shell/Startup.h"
#include "app/TDM.h"
#include "data/DatasetModel.h"
#include "seams/Messages.h"
#include "data/ServerErrors.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Opening with WriteOnly truncates an existing file. That is why the second writeFile in
// allFourKeysReachTheServer fully replaces the first config.ini rather than appending to it. The
// QFile closes when it goes out of scope at the end of the helper, so the text is on disk before
// the caller reads the file.
void writeFile(const QString &path, const QByteArray &text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}
} // namespace

// Every slot builds its own QTemporaryDir, TestDatabase and data module as locals. The class has
// no init or cleanup, and no fixture is carried from one slot to the next.
class TstApp : public QObject {
    Q_OBJECT
private slots:
    void configIni_data();
    void configIni();
    void missingConfigEndsBeforeTheMainWindow();
    void hostEmptyIsEmbeddedAccess();
    void secondCopyOnTheSameFileIsToldInPortuguese();
    void allFourKeysReachTheServer();
    void everyDatasetUnderItsNames();
    void loginDatasetTakesItsParameters();
    void gridModelFollowsFilterSortAndCursor();
};

// Each row gives the raw bytes of config.ini and the four fields expected back. An empty byte
// array means no file is written at all.
void TstApp::configIni_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QStringList>("expected"); // host, database, user, password
    QTest::newRow("absent") << QByteArray() << QStringList{"", "", "", ""};
    QTest::newRow("all four")
        << QByteArray("[CONFIG]\nHOSTNAME=srv\nDATABASE=C:\\QUORVEN\\MIRABELTA\\banco\\banco.fdb\n"
                      "USER_NAME=SYSDBA\nPASSWORD=masterkey\n")
        << QStringList{"srv", "C:\\QUORVEN\\MIRABELTA\\banco\\banco.fdb", "SYSDBA", "masterkey"};
    QTest::newRow("host empty") << QByteArray("[CONFIG]\nHOSTNAME=\nDATABASE=/dados/banco.fdb\n")
                                << QStringList{"", "/dados/banco.fdb", "", ""};
    QTest::newRow("letter case, blanks, comments, CRLF")
        << QByteArray("; comentario\r\n[config]\r\n hostname = 10.0.0.5 \r\nPassword=a=b\r\n")
        << QStringList{"10.0.0.5", "", "", "a=b"};
    // HOSTNAME=x sits under [OUTRA], so host stays empty. DATABASE=d under [CONFIG] is read.
    QTest::newRow("other section ignored")
        << QByteArray("[OUTRA]\nHOSTNAME=x\n[CONFIG]\nDATABASE=d\n") << QStringList{"", "d", "", ""};
}

void TstApp::configIni()
{
    QFETCH(QByteArray, ini);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    // For the "absent" row the path names no file. readConnectionSettings is then expected to
    // return four empty strings rather than throw.
    if (!ini.isEmpty())
        writeFile(path, ini);
    const fb::ConnectParams p = app::readConnectionSettings(path);
    QCOMPARE((QStringList{p.host, p.database, p.user, p.password}), expected);
    // The role never comes from the file: every row, the absent one included, expects the same
    // fixed value.
    QCOMPARE(p.role, QStringLiteral("RoleName"));
}

void TstApp::missingConfigEndsBeforeTheMainWindow()
{
    QTemporaryDir dir;
    seams::RecordingMessages messages;
    // For the lifetime of guard, messages go to the recorder, so the start-up error can be counted
    // instead of shown in a dialog.
    seams::ScopedMessages guard(&messages);
    // The directory holds no config.ini, so app::run ends with exit code 1. It records exactly one
    // message, shows no top-level widget and leaves the global DM unset.
    QCOMPARE(app::run(dir.path(), false), 1);
    QCOMPARE(messages.shown.size(), 1);
    QVERIFY(!messages.shown.first().text.isEmpty()); // the database error, as the client gave it
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY(!w->isVisible());
    QVERIFY(DM == nullptr);
}

// The config names only the test database's file, with HOSTNAME empty. The data module keeps that
// empty host, and a dataset still opens on the file through embedded access.
void TstApp::hostEmptyIsEmbeddedAccess()
{
    TestDatabase db;
    QTemporaryDir dir;
    writeFile(dir.filePath("config.ini"),
              "[CONFIG]\nHOSTNAME=\nDATABASE=" + db.params().database.toUtf8() + "\nUSER_NAME=SYSDBA\n");
    TDM dm(dir.path());
    QVERIFY(dm.conexao().params().host.isEmpty());
    dm.cds_serie->open();
    QVERIFY(dm.cds_serie->isActive());
}

// Another program on this workstation holds the embedded file (as a second copy of this one
// would): the start says so in Portuguese and ends before the main window.
void TstApp::secondCopyOnTheSameFileIsToldInPortuguese()
{
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    // The case is skipped, not failed, when isql-fb is not found on the PATH.
    if (isql.isEmpty())
        QSKIP("isql-fb is not installed (scripts/deps.sh installs it)");
    QTemporaryDir dir;
    const QString banco = dir.filePath(QStringLiteral("banco.fdb"));
    QProcess outraCopia;
    outraCopia.setProcessChannelMode(QProcess::MergedChannels);
    outraCopia.start(isql, {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA")});
    QVERIFY(outraCopia.waitForStarted());
    outraCopia.write(QStringLiteral("create database '%1' default character set UTF8;\n"
                                    "select 'ABERTO' from rdb$database;\n")
                         .arg(banco)
                         .toUtf8());
    QByteArray saida;
    // readAll is appended on each retry because isql's output may arrive in pieces. The loop waits
    // up to 20 s for the selected word, which proves isql has the new file attached before
    // app::run tries to open it.
    QTRY_VERIFY_WITH_TIMEOUT((saida += outraCopia.readAll()).contains("ABERTO"), 20000);

    writeFile(dir.filePath("config.ini"), "[CONFIG]\nHOSTNAME=\nDATABASE=" + banco.toUtf8() + "\nUSER_NAME=SYSDBA\n");
    seams::RecordingMessages mensagens;
    seams::ScopedMessages guarda(&mensagens);
    // app::run is called while isql still holds the file. Only afterwards does closing isql's
    // input let it end, and waitForFinished confirms that it did.
    QCOMPARE(app::run(dir.path(), false), 1);
    outraCopia.closeWriteChannel();
    QVERIFY(outraCopia.waitForFinished(20000));
    QCOMPARE(mensagens.shown.size(), 1);
    // The one message must begin with the InUseByAnotherCopy sentence. Whatever follows it is not
    // checked.
    QVERIFY2(mensagens.shown.first().text.startsWith(data::faultText(data::ServerFault::InUseByAnotherCopy)),
             qPrintable(mensagens.shown.first().text));
}

void TstApp::allFourKeysReachTheServer()
{
    // When MIRABELTA_FB_SERVER is set, a missing server is a failure. Without it the case is only
    // skipped.
    if (!TestDatabase::serverAvailable()) {
        if (qEnvironmentVariableIsSet("MIRABELTA_FB_SERVER"))
            QFAIL("the local Firebird server is not answering on 127.0.0.1:3050");
        QSKIP("no local Firebird server (scripts/fbserver.sh start)");
    }
    TestDatabase db(true, TestDatabase::Access::Server);
    const fb::ConnectParams p = db.params();
    QTemporaryDir dir;
    // All four keys come from the server database's own params. A positive key from drawKey proves
    // the module attached to the server with exactly those values.
    writeFile(dir.filePath("config.ini"),
              QStringLiteral("[CONFIG]\nHOSTNAME=%1\nDATABASE=%2\nUSER_NAME=%3\nPASSWORD=%4\n")
                  .arg(p.host, p.database, p.user, p.password)
                  .toUtf8());
    TDM dm(dir.path());
    QCOMPARE(dm.conexao().params().host, p.host);
    QVERIFY(dm.drawKey("SP_GEN_VAGAS_ID") > 0);
    // A wrong password is the server's refusal, carried in the error.
    writeFile(dir.filePath("config.ini"),
              QStringLiteral("[CONFIG]\nHOSTNAME=%1\nDATABASE=%2\nUSER_NAME=%3\nPASSWORD=errada\n")
                  .arg(p.host, p.database, p.user)
                  .toUtf8());
    // The braces build a temporary TDM. Its constructor must throw fb::Error because the server
    // refuses the wrong password.
    QVERIFY_THROWS_EXCEPTION(fb::Error, TDM{dir.path()});
}

void TstApp::everyDatasetUnderItsNames()
{
    TestDatabase db;
    TDM dm(db.connectAgain());
    struct Expect {
        const char *query, *provider, *cached, *table, *sort;
        bool filtered;
        const char *key;
    };
    // Each row lists the query, provider and cached names, which must all resolve to the same
    // dataset object, then its table, sort fields, filtered flag and key field. An empty sort or
    // key string means none is set.
    const Expect expected[] = {
        {"SqlUsuario", "DspUsuario", "CdsUsuario", "ACESSO", "USUARIO", false, ""},
        {"sqlpresidente", "provpresidente", "cdspresidente", "PRESIDENTE", "", true, "CODIGO_PRESIDENTE"},
        {"sqlaluno", "provaluno", "cdsaluno", "ENCAMINHAMENTO", "DATA_ATENDIMENTO", true, "CODIGO"},
        {"sqlvagas", "provvagas", "cdsvagas", "VAGAS", "", true, "VAGA_CODIGO"},
        {"sql_funcionario", "prov_funcionario", "cds_funcionario", "FUNCIONARIO", "NOME", false, "ID"},
        {"sql_controle_transp", "prov_controle_transp", "cds_controle_transp", "C_TRANSPORTE", "NOME_ALUNO",
         false, "ID"},
        {"sql_aluno_geral", "prov_aluno_geral", "cds_aluno_geral", "ALUNOS_GERAL", "NOME", false, "ID"},
        {"sql_escola", "prov_escola", "cds_escola", "ESCOLA", "ESCOLA", false, "ID_ESCOLA"},
        {"sql_equipe_tec", "prov_equipe_Tec", "cds_equipe_tec", "SPEDAGOGICO", "", false, ""},
        {"sql_rh_freq_cabeca", "dsp_rh_freq_cabeca", "cds_rh_freq_cabeca", "RH_FREQ_CABECA", "", false, "ID"},
    };
    for (const Expect &e : expected) {
        auto *ds = dm.dataset(e.cached);
        QCOMPARE(dm.dataset(e.query), ds);
        QCOMPARE(dm.dataset(e.provider), ds);
        QCOMPARE(ds->tableName(), QString(e.table));
        QCOMPARE(ds->indexFieldNames(), QString(e.sort));
        QCOMPARE(ds->filtered(), e.filtered);
        QCOMPARE(ds->keyField(), QString(e.key));
        QVERIFY(!ds->isActive()); // every cached dataset starts closed
    }
    // Every dataset opens on the schema, and the details follow their masters.
    for (auto *ds : dm.datasets())
        if (ds->paramNames().isEmpty())
            ds->open();
    // The loop opens only datasets without parameters, so CDSlogin and the like stay closed.
    // Afterwards the frequency lines are active and tied to their header, and cdscorpo is tied to
    // cdscabeca.
    QVERIFY(dm.cds_rh_freq_corpo->isActive());
    QCOMPARE(dm.cds_rh_freq_corpo->master(), dm.cds_rh_freq_cabeca);
    QCOMPARE(dm.cdscorpo->master(), dm.cdscabeca);
    // Right after opening, the aggregates qtdv and qtd hold no value.
    QVERIFY(!dm.cdsvagas->aggregate("qtdv").has_value());
    QVERIFY(!dm.cdscorpo->aggregate("qtd").has_value());
    // An unknown name throws DataError; it does not return a null pointer.
    QVERIFY_THROWS_EXCEPTION(data::DataError, dm.dataset("nao_existe"));
}

void TstApp::loginDatasetTakesItsParameters()
{
    TestDatabase db;
    // The stored password is itself quote-laden text. Only a parameter bound as a value can match
    // it exactly, while statement text would change meaning.
    db.attachment().executeOnce(
        "INSERT INTO ACESSO (ID_SENHA, USUARIO, SENHA, NIVEL) VALUES (1, 'ANA', ?, 9)",
        {QStringLiteral("a' or '1'='1")});
    TDM dm(db.connectAgain());
    QCOMPARE(dm.CDSlogin->paramNames(), (QStringList{"nome", "senha"}));
    dm.CDSlogin->setParam("nome", "ANA");
    dm.CDSlogin->setParam("senha", "errada");
    dm.CDSlogin->open();
    QCOMPARE(dm.CDSlogin->recordCount(), 0);
    // The dataset is closed before a parameter changes, and the next open runs the query with the
    // new value.
    dm.CDSlogin->close();
    // A quote in the password is a value, never statement text.
    dm.CDSlogin->setParam("senha", QStringLiteral("a' or '1'='1"));
    dm.CDSlogin->open();
    QCOMPARE(dm.CDSlogin->recordCount(), 1);
    QCOMPARE(dm.CDSlogin->asInteger("NIVEL"), 9);
}

void TstApp::gridModelFollowsFilterSortAndCursor()
{
    TestDatabase db;
    // The loop inserts i=1 as ESCOLA 3 with 0 places, i=2 as ESCOLA 2 with 1 place, and i=3 as
    // ESCOLA 1 with 2 places. The school names thus sort opposite to the codes.
    for (int i = 1; i <= 3; ++i)
        db.attachment().executeOnce("INSERT INTO VAGAS (VAGA_CODIGO, ESCOLA, QTD_VAGAS) VALUES (?, ?, ?)",
                                    {i, QStringLiteral("ESCOLA %1").arg(4 - i), i - 1});
    TDM dm(db.connectAgain());
    data::DatasetModel model(dm.cdsvagas);
    // The field name is matched in any case ("escola"). An empty title shows the field name, as
    // the header check below expects.
    model.setColumns({{"QTD_VAGAS", ""}, {"escola", "Escola"}});
    // A model over a closed dataset has no rows. Opening the dataset makes the model report all
    // three.
    QCOMPARE(model.rowCount(), 0);
    dm.cdsvagas->open();
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("QTD_VAGAS"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Escola"));
    dm.cdsvagas->setFilter("QTD_VAGAS > 0");
    // The filter QTD_VAGAS > 0 drops code 1, leaving 2 rows.
    QCOMPARE(model.rowCount(), 2);
    dm.cdsvagas->setIndexFieldNames("escola");
    // Sorted by escola, the rows are ESCOLA 1 (code 3), then ESCOLA 2 (code 2). Row 0, column 1
    // therefore reads "ESCOLA 1".
    QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("ESCOLA 1"));
    QSignalSpy moved(&model, &data::DatasetModel::currentRowChanged);
    dm.cdsvagas->last();
    QVERIFY(!moved.isEmpty());
    // last() moves to visible row 1, and the last emission of currentRowChanged carries 1.
    QCOMPARE(moved.last().first().toInt(), 1);
    // The row being edited shows its typed values.
    dm.cdsvagas->edit();
    dm.cdsvagas->setValue("ESCOLA", "NOVA");
    // The grid shows the value typed into the current row before any post. cancel then puts the
    // row back.
    QCOMPARE(model.index(1, 1).data().toString(), QStringLiteral("NOVA"));
    dm.cdsvagas->cancel();
    data::DatasetModel bad(dm.cdsvagas);
    // An unknown column name is refused when the columns are set, not later when data is read.
    QVERIFY_THROWS_EXCEPTION(data::DataError, bad.setColumns({{"NAO_EXISTE", ""}}));
}

QTEST_MAIN(TstApp)
#include "tst_app.moc"
