// A dataset following other workstations through the change log: the rows another connection
// inserted, changed or deleted are put in place by key, with filter, order, current row and sums
// kept; a row being typed holds the refresh back until it is sent or given up.
#include "TestDatabase.h"
#include "data/TableDataset.h"

#include <QSignalSpy>
#include <QtTest>

using data::TableDataset;

namespace {

// Vacancies of two schools; the dataset shows school A only, ordered by grade.
struct Fixture {
    // Every test builds its own Fixture, so each starts from the same three vacancies and a fresh
    // dataset.
    TestDatabase db;
    // A second attachment stands in for another workstation: its commits reach the dataset only
    // through the server's change log.
    std::unique_ptr<fb::Attachment> other = db.connectAgain(); // another workstation
    // Following needs a key field. notFollowing shows that without one nothing is refreshed.
    TableDataset ds{"cdsvagas", "VAGAS", "select * from VAGAS"};
    // Vacancies 1 (A, grade 3, 10), 2 (A, grade 1, 20) and 3 (B, grade 2, 40). Filtered to school
    // A and ordered by grade, the list is 2:20 then 1:10, with a sum of 30.
    Fixture()
    {
        for (const char *sql :
             {"INSERT INTO VAGAS (VAGA_CODIGO, ESCOLA, SERIE, QTD_VAGAS) VALUES (1, 'A', '3', 10)",
              "INSERT INTO VAGAS (VAGA_CODIGO, ESCOLA, SERIE, QTD_VAGAS) VALUES (2, 'A', '1', 20)",
              "INSERT INTO VAGAS (VAGA_CODIGO, ESCOLA, SERIE, QTD_VAGAS) VALUES (3, 'B', '2', 40)"})
            db.attachment().executeOnce(sql);
        ds.setConnection(&db.attachment());
        ds.setKeyField("VAGA_CODIGO");
        ds.setFollowsServer(true);
        ds.setIndexFieldNames("SERIE");
        ds.setFilter("ESCOLA = 'A'");
        ds.setFiltered(true);
        ds.addAggregate("qtdv", "sum(qtd_vagas)");
        ds.setLockTimeout(2);
        ds.open();
    }
    // Returns "key:quantity" for each visible row in display order, unsorted, so the expected
    // lists also check where a followed row lands.
    QStringList visible() const
    {
        QStringList out;
        const int key = ds.fieldIndex("VAGA_CODIGO"), qtd = ds.fieldIndex("QTD_VAGAS");
        for (int r = 0; r < ds.recordCount(); ++r)
            out << QStringLiteral("%1:%2")
                       .arg(ds.visibleValue(r, key).toInt())
                       .arg(ds.visibleValue(r, qtd).toInt());
        return out;
    }
    // The optional is dereferenced without a check: every case here leaves at least one row
    // visible.
    qint64 sum() const { return ds.aggregate("qtdv")->toInt(); }
};

} // namespace

class TstFollow : public QObject {
    Q_OBJECT
private slots:
    void otherWorkstationsChanges_data();
    void otherWorkstationsChanges();
    void ownSavesAreNotReadAgain();
    void rowBeingTypedHoldsTheRefresh_data();
    void rowBeingTypedHoldsTheRefresh();
    void entryCommittedLateIsNotLost();
    void notFollowing_data();
    void notFollowing();
};

// Each row gives the SQL another workstation commits, the list and sum expected after one refresh,
// the key of the current row afterwards, and how many rows were read back from the server.
void TstFollow::otherWorkstationsChanges_data()
{
    QTest::addColumn<QStringList>("sql");
    QTest::addColumn<QStringList>("visible");
    QTest::addColumn<qint64>("sum");
    QTest::addColumn<int>("current"); // key of the current row afterwards
    QTest::addColumn<int>("rowsRead");
    // The cursor stands on row 1 (grade 3, second in the list) before each change.
    QTest::newRow("insert into the filter, placed by grade")
        << QStringList{"INSERT INTO VAGAS (VAGA_CODIGO, ESCOLA, SERIE, QTD_VAGAS) VALUES (4, 'A', '2', 5)"}
        << QStringList{"2:20", "4:5", "1:10"} << qint64(35) << 1 << 1;
    QTest::newRow("insert outside the filter")
        << QStringList{"INSERT INTO VAGAS (VAGA_CODIGO, ESCOLA, SERIE, QTD_VAGAS) VALUES (4, 'B', '2', 5)"}
        << QStringList{"2:20", "1:10"} << qint64(30) << 1 << 1;
    QTest::newRow("update of the current row")
        << QStringList{"UPDATE VAGAS SET QTD_VAGAS = 7 WHERE VAGA_CODIGO = 1"} << QStringList{"2:20", "1:7"}
        << qint64(27) << 1 << 1;
    QTest::newRow("update that moves a row in the order")
        << QStringList{"UPDATE VAGAS SET SERIE = '9' WHERE VAGA_CODIGO = 2"} << QStringList{"1:10", "2:20"}
        << qint64(30) << 1 << 1;
    QTest::newRow("update that brings a row into the filter")
        << QStringList{"UPDATE VAGAS SET ESCOLA = 'A' WHERE VAGA_CODIGO = 3"}
        << QStringList{"2:20", "3:40", "1:10"} << qint64(70) << 1 << 1;
    QTest::newRow("update that takes a row out of the filter")
        << QStringList{"UPDATE VAGAS SET ESCOLA = 'B' WHERE VAGA_CODIGO = 2"} << QStringList{"1:10"}
        << qint64(10) << 1 << 1;
    // A delete is applied from the log entry alone, so no row is read.
    QTest::newRow("delete of another row") << QStringList{"DELETE FROM VAGAS WHERE VAGA_CODIGO = 2"}
                                           << QStringList{"1:10"} << qint64(10) << 1 << 0;
    // Once the current row is gone, the cursor moves to the remaining row, key 2.
    QTest::newRow("delete of the current row") << QStringList{"DELETE FROM VAGAS WHERE VAGA_CODIGO = 1"}
                                               << QStringList{"2:20"} << qint64(20) << 2 << 0;
    // Three log entries, yet one row read: vacancy 2 is read once with its latest value 12, and
    // the deleted vacancy 3 needs no read. The sum is 12+10 = 22.
    QTest::newRow("a row changed twice and another deleted, one read each")
        << QStringList{"UPDATE VAGAS SET QTD_VAGAS = 11 WHERE VAGA_CODIGO = 2",
                       "UPDATE VAGAS SET QTD_VAGAS = 12 WHERE VAGA_CODIGO = 2",
                       "DELETE FROM VAGAS WHERE VAGA_CODIGO = 3"}
        << QStringList{"2:12", "1:10"} << qint64(22) << 1 << 1;
    QTest::newRow("key changed") << QStringList{"UPDATE VAGAS SET VAGA_CODIGO = 8 WHERE VAGA_CODIGO = 2"}
                                 << QStringList{"8:20", "1:10"} << qint64(30) << 1 << 1;
}

// The spy is created after the other workstation commits and before the refresh. One rowsChanged
// signal is expected however many entries the refresh handles.
void TstFollow::otherWorkstationsChanges()
{
    QFETCH(QStringList, sql);
    QFETCH(QStringList, visible);
    QFETCH(qint64, sum);
    QFETCH(int, current);
    QFETCH(int, rowsRead);
    Fixture f;
    QCOMPARE(f.visible(), (QStringList{"2:20", "1:10"}));
    // Position 1 is the second visible row, vacancy 1.
    f.ds.moveTo(1);
    for (const QString &s : sql)
        f.other->executeOnce(s);
    QSignalSpy rows(&f.ds, &TableDataset::rowsChanged);
    QVERIFY(f.ds.refreshChanged());
    QCOMPARE(rows.count(), 1);
    QCOMPARE(f.visible(), visible);
    QCOMPARE(f.sum(), sum);
    QCOMPARE(f.ds.asInteger("VAGA_CODIGO"), current);
    QCOMPARE(f.ds.lastFollow().rows, rowsRead);
    QVERIFY(!f.ds.isOutOfDate());
    // What a full read shows is what the refresh left, and nothing more is read the next time.
    const QStringList followed = f.visible();
    f.ds.refresh();
    QCOMPARE(f.visible(), followed);
    // Directly after a full read, refreshChanged still returns true but finds no new log entries.
    QVERIFY(f.ds.refreshChanged());
    QCOMPARE(f.ds.lastFollow().entries, 0);
}

// The dataset's own applied edit comes back as a log entry, but the row is not read again and no
// rowsChanged signal is sent.
void TstFollow::ownSavesAreNotReadAgain()
{
    Fixture f;
    f.ds.first();
    f.ds.edit();
    f.ds.setValue("QTD_VAGAS", 21);
    f.ds.post();
    QVERIFY(f.ds.applyUpdates(0).ok());
    QSignalSpy rows(&f.ds, &TableDataset::rowsChanged);
    QVERIFY(f.ds.refreshChanged());
    QCOMPARE(f.ds.lastFollow().entries, 1); // the entry is read, the row is not
    QCOMPARE(f.ds.lastFollow().rows, 0);
    QCOMPARE(rows.count(), 0);
    QCOMPARE(f.visible(), (QStringList{"2:21", "1:10"}));
}

void TstFollow::rowBeingTypedHoldsTheRefresh_data()
{
    QTest::addColumn<bool>("inserting");
    QTest::addColumn<bool>("save"); // else the typing is given up
    QTest::newRow("edit saved") << false << true;
    QTest::newRow("edit cancelled") << false << false;
    QTest::newRow("insert saved") << true << true;
    QTest::newRow("insert cancelled") << true << false;
}

// While a row is in edit or insert, refreshChanged returns false and only marks the dataset out of
// date, which sends outOfDateChanged once. After post, the refresh is still held until the row is
// applied. After applyUpdates or cancel, the held refresh runs by itself, and the second signal is
// the mark being cleared.
void TstFollow::rowBeingTypedHoldsTheRefresh()
{
    QFETCH(bool, inserting);
    QFETCH(bool, save);
    Fixture f;
    // Position 0 is vacancy 2, so an edit shows as "2:33".
    f.ds.moveTo(0);
    if (inserting) {
        f.ds.append();
        f.ds.setValue("VAGA_CODIGO", 9);
        f.ds.setValue("ESCOLA", "A");
        f.ds.setValue("SERIE", "5");
    } else {
        f.ds.edit();
    }
    f.ds.setValue("QTD_VAGAS", 33);
    QSignalSpy mark(&f.ds, &TableDataset::outOfDateChanged);
    f.other->executeOnce("UPDATE VAGAS SET QTD_VAGAS = 15 WHERE VAGA_CODIGO = 1");
    QVERIFY(!f.ds.refreshChanged());
    QVERIFY(f.ds.isOutOfDate());
    QCOMPARE(mark.count(), 1);
    // The row being typed is untouched, and so is the list.
    QVERIFY(f.ds.isEditing());
    QCOMPARE(f.ds.asInteger("QTD_VAGAS"), 33);
    QVERIFY(f.visible().contains("1:10"));
    if (save) {
        f.ds.post();
        QVERIFY(!f.ds.refreshChanged()); // posted, not yet sent
        QVERIFY(f.ds.applyUpdates(0).ok());
    } else {
        f.ds.cancel();
    }
    // The held refresh runs as soon as the step is over.
    QTRY_VERIFY_WITH_TIMEOUT(!f.ds.isOutOfDate(), 1000);
    QCOMPARE(mark.count(), 2);
    QVERIFY(f.visible().contains("1:15"));
    const QString typed = inserting ? "9:33" : "2:33";
    QCOMPARE(f.visible().contains(typed), save);
    // Read through the other workstation: 33 is on the server only when the typing was saved.
    fb::Transaction tra(*f.other, fb::TransactionOptions::readCommittedReadOnly());
    fb::Statement st(tra, "select count(*) from VAGAS where QTD_VAGAS = 33");
    auto rs = st.openCursor();
    QVERIFY(rs->next());
    QCOMPARE(rs->value(0).toInt(), save ? 1 : 0);
}

void TstFollow::entryCommittedLateIsNotLost()
{
    // A transaction that drew its log entry first but commits last: the later entry is read
    // first, and the earlier one must still be read when it arrives.
    Fixture f;
    auto third = f.db.connectAgain();
    // Its update stays uncommitted until slow.commit(), while the third connection's change to
    // vacancy 2 is committed at once. The first refresh sees only vacancy 2 (2:2). After the
    // commit, the second refresh still picks up the earlier entry for vacancy 1 (1:1).
    fb::Transaction slow(*f.other, fb::TransactionOptions::readCommittedWrite(2));
    slow.execute("UPDATE VAGAS SET QTD_VAGAS = 1 WHERE VAGA_CODIGO = 1");
    third->executeOnce("UPDATE VAGAS SET QTD_VAGAS = 2 WHERE VAGA_CODIGO = 2");
    QVERIFY(f.ds.refreshChanged());
    QCOMPARE(f.visible(), (QStringList{"2:2", "1:10"}));
    slow.commit();
    QVERIFY(f.ds.refreshChanged());
    QCOMPARE(f.visible(), (QStringList{"2:2", "1:1"}));
}

void TstFollow::notFollowing_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("not asked to follow") << "off";
    QTest::newRow("no key field") << "nokey";
    QTest::newRow("closed") << "closed";
}

// Each case must leave refreshChanged returning false and the out-of-date mark unset. When the
// dataset is open, the stale value 10 stays.
void TstFollow::notFollowing()
{
    QFETCH(QString, what);
    TestDatabase db;
    db.attachment().executeOnce("INSERT INTO VAGAS (VAGA_CODIGO, ESCOLA, QTD_VAGAS) VALUES (1, 'A', 10)");
    TableDataset ds("cdsvagas", "VAGAS", "select * from VAGAS");
    ds.setConnection(&db.attachment());
    // An empty name clears the key field, which is enough to stop following.
    ds.setKeyField(what == "nokey" ? "" : "VAGA_CODIGO");
    ds.setFollowsServer(what != "off");
    if (what != "closed")
        ds.open();
    db.connectAgain()->executeOnce("UPDATE VAGAS SET QTD_VAGAS = 5 WHERE VAGA_CODIGO = 1");
    QVERIFY(!ds.refreshChanged());
    QVERIFY(!ds.isOutOfDate());
    if (what != "closed")
        QCOMPARE(ds.asInteger("QTD_VAGAS"), 10);
}

QTEST_GUILESS_MAIN(TstFollow)
#include "tst_follow.moc"
