// A server that restarts under a running workstation: while it is down every action says so in
// Portuguese and the program goes on; the first action after it is back attaches again, with the
// cached rows and the pending change kept. Stops the local server: runs alone (RUN_SERIAL).
#include "TestDatabase.h"
#include "app/TDM.h"
#include "data/ServerErrors.h"

#include <QProcess>
#include <QtTest>

namespace {

// scripts/fbserver.sh with `command` ("stop", "start"); its output when it failed. The server's
// tools get the environment of a shell, not this test's embedded-engine settings.
QString fbserver(const QString &command)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("FIREBIRD_LOCK"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"), {QStringLiteral(MIRABELTA_SOURCE_DIR "/scripts/fbserver.sh"), command});
    if (!p.waitForFinished(120000))
        return QStringLiteral("fbserver.sh %1 did not finish").arg(command);
    const QString out = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? QString() : out;
}

// Puts the server back however the test ends: the other test programs need it.
struct ServerBack {
    bool stopped = false;
    ~ServerBack()
    {
        if (stopped)
            fbserver(QStringLiteral("start"));
    }
};

qint64 scalar(fb::Attachment &att, const QString &sql)
{
    fb::Transaction tra(att, fb::TransactionOptions::readCommittedReadOnly());
    fb::Statement st(tra, sql);
    auto rs = st.openCursor();
    rs->next();
    return rs->value(0).toInt();
}

} // namespace

class TstReconnect : public QObject {
    Q_OBJECT
private slots:
    void serverRestartKeepsTheWork_data();
    void serverRestartKeepsTheWork();
};

void TstReconnect::serverRestartKeepsTheWork_data()
{
    QTest::addColumn<bool>("actWhileDown");
    QTest::newRow("clerk acts while the server is down") << true;
    QTest::newRow("server back before the next action") << false;
}

void TstReconnect::serverRestartKeepsTheWork()
{
    QFETCH(bool, actWhileDown);
    if (!qEnvironmentVariableIsSet("MIRABELTA_FB_SERVER"))
        QSKIP("stops and starts the local Firebird server: set MIRABELTA_FB_SERVER to run it");
    QVERIFY2(TestDatabase::serverAvailable(), "the local Firebird server is not answering on 127.0.0.1:3050");
    TestDatabase server(true, TestDatabase::Access::Server);
    ServerBack back; // destroyed before the database, which is dropped with the server up
    server.attachment().executeOnce(
        "INSERT INTO VAGAS (VAGA_CODIGO, ESCOLA, QTD_VAGAS) VALUES (1, 'E.M. VARGEDO', 10)");
    server.attachment().executeOnce(
        "INSERT INTO VAGAS (VAGA_CODIGO, ESCOLA, QTD_VAGAS) VALUES (2, 'CMEI GIRASSOL', 20)");
    TDM dm(server.connectAgain());
    data::TableDataset *ds = dm.cdsvagas;
    ds->open();
    QVERIFY(ds->locate("VAGA_CODIGO", {1}));
    ds->edit();
    ds->setValue("QTD_VAGAS", 9);
    ds->post();

    back.stopped = true;
    QString err = fbserver(QStringLiteral("stop"));
    QVERIFY2(err.isEmpty(), qPrintable(err));
    const QString unreachable = data::faultText(data::ServerFault::ConnectionLost) + "\n";
    if (actWhileDown) {
        // Each action fails with the Portuguese text; the program and its rows go on.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                ds->applyUpdates(0);
                QFAIL("applied with the server down");
            } catch (const fb::Error &e) {
                QVERIFY2(e.message().startsWith(unreachable), qPrintable(e.message()));
            }
        }
        try {
            dm.drawKey("SP_GEN_VAGAS_ID");
            QFAIL("drew a key with the server down");
        } catch (const fb::Error &e) {
            QVERIFY2(e.message().startsWith(unreachable), qPrintable(e.message()));
        }
        QCOMPARE(ds->recordCount(), 2);
        QCOMPARE(ds->changeCount(), 1);
        QCOMPARE(ds->asInteger("QTD_VAGAS"), 9);
        QCOMPARE(ds->state(), data::TableDataset::State::Browse);
    }
    err = fbserver(QStringLiteral("start"));
    QVERIFY2(err.isEmpty(), qPrintable(err));
    back.stopped = false;

    // The first action after the restart sends the pending change on a new connection.
    const auto r = ds->applyUpdates(0);
    QVERIFY2(r.ok(), qPrintable(r.reasons.join('\n')));
    QCOMPARE(ds->changeCount(), 0);
    QVERIFY(dm.conexao().reconnects() >= 1);
    auto other = server.connectAgain();
    QCOMPARE(scalar(*other, "select QTD_VAGAS from VAGAS where VAGA_CODIGO = 1"), 9);
    // The where-all rule still guards another workstation's change on the new connection.
    other->executeOnce("UPDATE VAGAS SET QTD_VAGAS = 25 WHERE VAGA_CODIGO = 2");
    QVERIFY(ds->locate("VAGA_CODIGO", {2}));
    ds->edit();
    ds->setValue("QTD_VAGAS", 19);
    ds->post();
    QCOMPARE(ds->applyUpdates(0).refused, 1);
    QCOMPARE(scalar(*other, "select QTD_VAGAS from VAGAS where VAGA_CODIGO = 2"), 25);
    // A later refresh works once the refused change is given up.
    ds->cancelUpdates();
    ds->refresh();
    QVERIFY(ds->locate("VAGA_CODIGO", {2}));
    QCOMPARE(ds->asInteger("QTD_VAGAS"), 25);
}

QTEST_GUILESS_MAIN(TstReconnect)
#include "tst_Reconnect.moc"
