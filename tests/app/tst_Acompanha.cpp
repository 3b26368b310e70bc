// Two workstations on the local server: what one saves to the referral and vacancy tables
// reaches the other's open datasets within a second, without a full read; a row being typed on
// the second survives, is saved, and the refresh follows. An embedded file follows nothing.
#include "TestDatabase.h"
#include "app/TDM.h"
#include "painel/ContagemPainel.h"
#include "painel/TFormPainelVagasFila.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

namespace {

// True when the server answers. If MIRABELTA_FB_SERVER is set but nothing answers, the run aborts
// instead of skipping, so a configured run cannot pass by skipping.
bool server()
{
    if (TestDatabase::serverAvailable())
        return true;
    if (qEnvironmentVariableIsSet("MIRABELTA_FB_SERVER"))
        qFatal("the local Firebird server is not answering on 127.0.0.1:3050");
    return false;
}

// Two workstations: one server database seeded with one vacancy and two referrals, and two TDMs on
// separate connections. Both open their referral and vacancy datasets before any test acts.
struct Two {
    TestDatabase db{true, TestDatabase::Access::Server};
    std::unique_ptr<TDM> a, b;
    Two()
    {
        for (const char *sql :
             {"INSERT INTO VAGAS (VAGA_CODIGO, ESCOLA, SERIE, TURNO, QTD_VAGAS) VALUES (1, 'E1', '1', 'M', "
              "10)",
              "INSERT INTO ENCAMINHAMENTO (CODIGO, NOME_ALUNO, NOME_ESCOLAS) VALUES (1, 'ANA', 'E1')",
              "INSERT INTO ENCAMINHAMENTO (CODIGO, NOME_ALUNO, NOME_ESCOLAS) VALUES (2, 'BIA', 'E1')"})
            db.attachment().executeOnce(sql);
        a = std::make_unique<TDM>(db.connectAgain());
        b = std::make_unique<TDM>(db.connectAgain());
        for (TDM *dm : {a.get(), b.get()}) {
            dm->cdsaluno->open();
            dm->cdsvagas->open();
        }
    }
    // The field over all rows, joined with commas in dataset order; "ANA,BIA" for the seeded
    // referrals.
    static QString names(data::TableDataset *ds, const QString &field)
    {
        QStringList out;
        for (const auto &r : ds->allRows({field}))
            out << r[0].toString();
        return out.join(',');
    }
};

} // namespace

class TstAcompanha : public QObject {
    Q_OBJECT
private slots:
    void saveSeenByTheOther_data();
    void saveSeenByTheOther();
    void rowBeingTypedSurvives();
    void panelCountsAgain_data();
    void panelCountsAgain();
    void embeddedFollowsNothing();
};

void TstAcompanha::saveSeenByTheOther_data()
{
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("field");
    // For example, an inserted vacancy gives "10,3": the seeded 10 followed by the new 3. A
    // deleted vacancy leaves "".
    QTest::addColumn<QString>("expected"); // the field over B's rows afterwards
    QTest::newRow("referral inserted") << "ENCAMINHAMENTO"
                                       << "I"
                                       << "NOME_ALUNO"
                                       << "ANA,BIA,CAIO";
    QTest::newRow("referral updated") << "ENCAMINHAMENTO"
                                      << "U"
                                      << "NOME_ALUNO"
                                      << "ANA MARIA,BIA";
    QTest::newRow("referral deleted") << "ENCAMINHAMENTO"
                                      << "D"
                                      << "NOME_ALUNO"
                                      << "BIA";
    QTest::newRow("vacancy inserted") << "VAGAS"
                                      << "I"
                                      << "QTD_VAGAS"
                                      << "10,3";
    QTest::newRow("vacancy updated") << "VAGAS"
                                     << "U"
                                     << "QTD_VAGAS"
                                     << "9";
    QTest::newRow("vacancy deleted") << "VAGAS"
                                     << "D"
                                     << "QTD_VAGAS"
                                     << "";
}

void TstAcompanha::saveSeenByTheOther()
{
    QFETCH(QString, tabela);
    QFETCH(QString, op);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    if (!server())
        QSKIP("no local Firebird server (scripts/fbserver.sh start)");
    Two w;
    QVERIFY(w.a->acompanhaOutrasEstacoes());
    // B must be listening, plus a short catch-up, before A saves; otherwise A's notice could go
    // out before B listens.
    QTRY_VERIFY_WITH_TIMEOUT(w.b->eventos()->escutando(), 5000);
    QTest::qWait(300); // the listener's first catching up
    const bool referral = tabela == "ENCAMINHAMENTO";
    data::TableDataset *da = referral ? w.a->cdsaluno : w.a->cdsvagas;
    data::TableDataset *db = referral ? w.b->cdsaluno : w.b->cdsvagas;
    const QString key = referral ? "CODIGO" : "VAGA_CODIGO";
    QSignalSpy mudou(w.b.get(), &TDM::tabelaMudou);
    // Row 1 is current, so the U and D rows change or remove it; an append ignores the position.
    QVERIFY(da->locate(key, {1}));
    if (op == "I") {
        da->append();
        da->setValue(key, 3);
        da->setValue(field, referral ? fb::Value("CAIO") : fb::Value(3));
        da->post();
    } else if (op == "U") {
        da->edit();
        da->setValue(field, referral ? fb::Value("ANA MARIA") : fb::Value(9));
        da->post();
    } else {
        da->remove();
    }
    QElapsedTimer t;
    t.start();
    // Nothing reaches B until A's changes are applied on the server; the timer measures from that
    // moment.
    QVERIFY(da->applyUpdates(0).ok());
    QTRY_COMPARE_WITH_TIMEOUT(Two::names(db, field), expected, 1000);
    qInfo("seen after %lld ms", qint64(t.elapsed()));
    QTRY_VERIFY_WITH_TIMEOUT(mudou.contains(QVariantList{tabela}), 1000);
    // B read only the changed row by its key: one row after an insert or update, none after a
    // delete.
    QCOMPARE(db->lastFollow().rows, op == "D" ? 0 : 1); // by key, not a full read
    // The writer's own dataset is not read again for its own save.
    QTRY_VERIFY_WITH_TIMEOUT(da->lastFollow().entries > 0, 1000);
    QCOMPARE(da->lastFollow().rows, 0);
}

void TstAcompanha::panelCountsAgain_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<int>("esperando"); // families waiting on B's panel afterwards (1 before)
    QTest::newRow("waiting referral inserted") << "I" << 2;
    QTest::newRow("referral updated to waiting") << "U" << 2;
    QTest::newRow("waiting referral deleted") << "D" << 0;
}

// The panel on one workstation counts again by itself after another workstation's save.
void TstAcompanha::panelCountsAgain()
{
    QFETCH(QString, op);
    QFETCH(int, esperando);
    if (!server())
        QSKIP("no local Firebird server (scripts/fbserver.sh start)");
    Two w;
    // With referral 2 urgent, one family is waiting before the change. Deleting it gives 0; adding
    // a waiting referral or updating referral 1 to AGUARDANDO gives 2.
    w.db.attachment().executeOnce("UPDATE ENCAMINHAMENTO SET STATUS = 'URGENTE' WHERE CODIGO = 2");
    QTRY_VERIFY_WITH_TIMEOUT(w.b->eventos()->escutando(), 5000);
    QTest::qWait(300);
    TFormPainelVagasFila painel(*w.b);
    painel.show();
    QVERIFY(painel.contagem().totalGeral());
    QCOMPARE(painel.contagem().totalGeral()->aguardando, 1);
    data::TableDataset *da = w.a->cdsaluno;
    if (op == "I") {
        da->append();
        da->setValue("CODIGO", 3);
        da->setValue("NOME_ESCOLAS", "E1");
        da->setValue("STATUS", "AGUARDANDO");
        da->post();
    } else {
        QVERIFY(da->locate("CODIGO", {op == "U" ? 1 : 2}));
        if (op == "U") {
            da->edit();
            da->setValue("STATUS", "AGUARDANDO");
            da->post();
        } else {
            da->remove();
        }
    }
    QVERIFY(da->applyUpdates(0).ok());
    // The panel on B recounts without any call from the test.
    QTRY_COMPARE_WITH_TIMEOUT(painel.contagem().totalGeral()->aguardando, qint64(esperando), 1000);
}

void TstAcompanha::rowBeingTypedSurvives()
{
    if (!server())
        QSKIP("no local Firebird server (scripts/fbserver.sh start)");
    Two w;
    QTRY_VERIFY_WITH_TIMEOUT(w.b->eventos()->escutando(), 5000);
    QTest::qWait(300);
    data::TableDataset *db = w.b->cdsaluno;
    QVERIFY(db->locate("CODIGO", {2}));
    // B keeps row 2 in edit, unposted, while A saves a change to row 1.
    db->edit();
    db->setValue("OBS", "TELEFONOU");
    QVERIFY(w.a->cdsaluno->locate("CODIGO", {1}));
    w.a->cdsaluno->edit();
    w.a->cdsaluno->setValue("NOME_ALUNO", "ANA MARIA");
    w.a->cdsaluno->post();
    QVERIFY(w.a->cdsaluno->applyUpdates(0).ok());
    // Instead of reading again mid-edit, B only marks itself out of date: the typed OBS and the
    // old names stay.
    QTRY_VERIFY_WITH_TIMEOUT(db->isOutOfDate(), 1000);
    QVERIFY(db->isEditing());
    QCOMPARE(db->asString("OBS"), "TELEFONOU");
    QCOMPARE(Two::names(db, "NOME_ALUNO"), "ANA,BIA");
    db->post();
    QVERIFY(db->applyUpdates(0).ok());
    // Once B's own save is applied, the deferred refresh runs and brings in A's change.
    QTRY_VERIFY_WITH_TIMEOUT(!db->isOutOfDate(), 1000);
    QCOMPARE(Two::names(db, "NOME_ALUNO"), "ANA MARIA,BIA");
    // Both saves are on the server, and the first workstation sees the second's.
    QTRY_VERIFY_WITH_TIMEOUT(
        w.a->cdsaluno->locate("CODIGO", {2}) && w.a->cdsaluno->asString("OBS") == "TELEFONOU", 1000);
}

// An embedded database has no listener, and neither dataset follows the server.
void TstAcompanha::embeddedFollowsNothing()
{
    TestDatabase db;
    TDM dm(db.connectAgain());
    QVERIFY(!dm.acompanhaOutrasEstacoes());
    QVERIFY(dm.eventos() == nullptr);
    QVERIFY(!dm.cdsaluno->followsServer());
    QVERIFY(!dm.cdsvagas->followsServer());
}

QTEST_MAIN(TstAcompanha)
#include "tst_Acompanha.moc"
