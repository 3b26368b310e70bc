// The vacancy register and the referral register's queue position on one workstation follow what
// another saves through the local server; a row being typed holds the refresh back behind a mark
// that moves nothing, until it is saved.
#include "ReferralFixture.h"
#include "ScreenHelpers.h"
#include "TestDatabase.h"
#include "app/Installation.h"
#include "app/InstallationData.h"
#include "app/TDM.h"
#include "referrals/TFormCadastroEncaminhamento.h"
#include "referrals/TFormCadastroVagas.h"
#include "seams/Messages.h"
#include "widgets/DBGrid.h"

#include <QLabel>
#include <QTest>

namespace {

// Returns whether the local server answers; when MIRABELTA_FB_SERVER is set, an unreachable server
// aborts the run instead of letting every test skip quietly.
bool server()
{
    if (TestDatabase::serverAvailable())
        return true;
    if (qEnvironmentVariableIsSet("MIRABELTA_FB_SERVER"))
        qFatal("the local Firebird server is not answering on 127.0.0.1:3050");
    return false;
}

// Counts the rows the register's grid model holds, which is what the user sees rather than what
// the table stores.
int gridRows(QWidget *screen)
{
    return child<widgets::DBGrid>(screen, "DBGrid1")->model()->rowCount();
}

} // namespace

class TstVagasAcompanha : public QObject {
    Q_OBJECT
private slots:
    void registerFollows_data();
    void registerFollows();
    void queuePositionFollows_data();
    void queuePositionFollows();
};

// Two rows are seeded (codes 1 and 2, with 5 and 6 places). Inserting code 9 gives 3 rows, and
// setting code 2 to 0 places or deleting it both leave 1, since only rows with places are listed.
void TstVagasAcompanha::registerFollows_data()
{
    QTest::addColumn<QString>("sql"); // what the other workstation saves
    QTest::addColumn<int>("rows");    // rows of the grid afterwards (places > 0 only)
    QTest::newRow("insert") << "INSERT INTO VAGAS (VAGA_CODIGO, ESCOLA, SERIE, TURNO, QTD_VAGAS) VALUES (9, "
                               "'E2', '1', 'MATUTINO', 4)"
                            << 3;
    QTest::newRow("update to no places") << "UPDATE VAGAS SET QTD_VAGAS = 0 WHERE VAGA_CODIGO = 2" << 1;
    QTest::newRow("delete") << "DELETE FROM VAGAS WHERE VAGA_CODIGO = 2" << 1;
}

void TstVagasAcompanha::registerFollows()
{
    QFETCH(QString, sql);
    QFETCH(int, rows);
    if (!server())
        QSKIP("no local Firebird server (scripts/fbserver.sh start)");
    TestDatabase db(true, TestDatabase::Access::Server);
    for (const char *s : {"INSERT INTO VAGAS (VAGA_CODIGO, ESCOLA, SERIE, TURNO, QTD_VAGAS) VALUES (1, 'E1', "
                          "'1', 'MATUTINO', 5)",
                          "INSERT INTO VAGAS (VAGA_CODIGO, ESCOLA, SERIE, TURNO, QTD_VAGAS) VALUES (2, 'E1', "
                          "'2', 'MATUTINO', 6)"})
        db.attachment().executeOnce(s);
    app::InstallationData data;
    QVERIFY2(data.load(QStringLiteral(MIRABELTA_SOURCE_DIR "/installation/installation.json")),
             qPrintable(data.errorString()));
    app::ScopedInstallation installation(data);
    seams::RecordingMessages messages;
    seams::ScopedMessages messagesGuard(&messages);
    // This workstation's data module; DM is the global that screens reach, and the guard clears it
    // on every exit path so no later code sees the destroyed module.
    TDM b(db.connectAgain());
    DM = &b;
    const auto noDm = qScopeGuard([] { DM = nullptr; });
    // A second connection to the same database, playing the workstation whose saves must be
    // followed.
    auto a = db.connectAgain(); // the other workstation
    TFormCadastroVagas screen(b);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    // Saves are only followed once the event listener is up; the short wait after it lets the
    // screen finish its first load before rows are counted.
    QTRY_VERIFY_WITH_TIMEOUT(b.eventos()->escutando(), 5000);
    QTest::qWait(300);
    QCOMPARE(gridRows(&screen), 2);
    auto *mark = child<QLabel>(&screen, "lbdesatualizada");
    QVERIFY(!mark->isVisible());

    // Saved there, shown here.
    a->executeOnce(sql);
    // The other workstation's save must reach the grid within a second, with no action here.
    QTRY_COMPARE_WITH_TIMEOUT(gridRows(&screen), rows, 1000);

    // A row being typed here: the next save there waits behind the mark, which moves nothing.
    data::TableDataset *ds = b.cdsvagas;
    // Putting row 1 into edit with a typed value is the case where a refresh would throw the
    // typing away.
    QVERIFY(ds->locate("VAGA_CODIGO", {1}));
    ds->edit();
    ds->setValue("USUARIO", "DIGITANDO");
    // The geometries are kept to prove that showing the mark shifts neither the grid nor the mark
    // itself.
    const QRect gridBefore = child<widgets::DBGrid>(&screen, "DBGrid1")->geometry();
    const QRect markBefore = mark->geometry();
    a->executeOnce("INSERT INTO VAGAS (VAGA_CODIGO, ESCOLA, SERIE, TURNO, QTD_VAGAS) VALUES (20, 'E3', '1', "
                   "'MATUTINO', 2)");
    QTRY_VERIFY_WITH_TIMEOUT(mark->isVisible(), 1000);
    QCOMPARE(mark->text(), QString::fromUtf8("Lista desatualizada: salve ou cancele para atualizar"));
    QCOMPARE(mark->geometry(), markBefore);
    QCOMPARE(child<widgets::DBGrid>(&screen, "DBGrid1")->geometry(), gridBefore);
    // The insert of code 20 is held back, so the grid still shows the count from before it.
    QCOMPARE(gridRows(&screen), rows);
    QCOMPARE(ds->asString("USUARIO"), QStringLiteral("DIGITANDO"));

    // Saved here: the mark goes and the other's row comes.
    ds->post();
    QVERIFY(ds->applyUpdates(0).ok());
    QTRY_VERIFY_WITH_TIMEOUT(!mark->isVisible(), 1000);
    QCOMPARE(gridRows(&screen), rows + 1);
    QCOMPARE(firstValue(*a, "select USUARIO from VAGAS where VAGA_CODIGO = 1").toString(),
             QStringLiteral("DIGITANDO"));
    ds->close();
}

// Seeds four waiting referrals, codes 10 to 40, dated the 9th down to the 6th; code 30 starts
// third of four. A new waiting row counts ahead (4 of 5), deleting 10 moves 30 up (2 of 3), and
// placing 40 drops it from the count (3 of 3), so only AGUARDANDO rows are counted.
void TstVagasAcompanha::queuePositionFollows_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("posicao");
    QTest::newRow("a referral queued ahead")
        << "INSERT INTO ENCAMINHAMENTO (CODIGO, NOME_ALUNO, NOME_ESCOLAS, NOMES_SERIES, NOMES_TURNOS, "
           "STATUS) "
           "VALUES (15, 'NOVO', 'CMEI ARCO-IRIS', 'MATERNAL I', 'MATUTINO', 'AGUARDANDO')"
        << QString::fromUtf8("Posição na fila: 4 de 5");
    QTest::newRow("one ahead deleted")
        << "DELETE FROM ENCAMINHAMENTO WHERE CODIGO = 10" << QString::fromUtf8("Posição na fila: 2 de 3");
    QTest::newRow("one behind placed") << "UPDATE ENCAMINHAMENTO SET STATUS = 'ESTUDANDO' WHERE CODIGO = 40"
                                       << QString::fromUtf8("Posição na fila: 3 de 3");
}

void TstVagasAcompanha::queuePositionFollows()
{
    QFETCH(QString, sql);
    QFETCH(QString, posicao);
    if (!server())
        QSKIP("no local Firebird server (scripts/fbserver.sh start)");
    TestDatabase db(true, TestDatabase::Access::Server);
    for (int i = 1; i <= 4; ++i)
        db.attachment().executeOnce(
            "INSERT INTO ENCAMINHAMENTO (CODIGO, DATA_ATENDIMENTO, NOME_ALUNO, NOME_ESCOLAS, NOMES_SERIES, "
            "NOMES_TURNOS, "
            "STATUS) VALUES (?, ?, ?, 'CMEI ARCO-IRIS', 'MATERNAL I', 'MATUTINO', 'AGUARDANDO')",
            {i * 10, QDate(2024, 6, 10 - i), QStringLiteral("N%1").arg(i)});
    TestInstallation installation;
    seams::RecordingMessages messages;
    seams::ScopedMessages messagesGuard(&messages);
    TDM b(db.connectAgain());
    DM = &b;
    const auto noDm = qScopeGuard([] { DM = nullptr; });
    TFormCadastroEncaminhamento screen(b);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    QTRY_VERIFY_WITH_TIMEOUT(b.eventos()->escutando(), 5000);
    QTest::qWait(300);
    // Selecting code 30 and opening the queue view fills lbposicao for that referral.
    clickRow(&screen, 30);
    click(&screen, "bntfilaespera");
    QCOMPARE(label(&screen, "lbposicao"), QString::fromUtf8("Posição na fila: 3 de 4"));
    // A separate connection makes the change, as another workstation would.
    db.connectAgain()->executeOnce(sql);
    QTRY_COMPARE_WITH_TIMEOUT(label(&screen, "lbposicao"), posicao, 1000);
    // The refresh must keep the selection on code 30, otherwise the position would describe
    // another referral.
    QCOMPARE(b.cdsaluno->asInteger("CODIGO"), 30);
    // Nothing is being edited here, so the refresh applies at once and the out-of-date mark stays
    // hidden.
    QVERIFY(!child<QLabel>(&screen, "lbdesatualizada")->isVisible());
}

QTEST_MAIN(TstVagasAcompanha)
#include "tst_VagasAcompanha.moc"
