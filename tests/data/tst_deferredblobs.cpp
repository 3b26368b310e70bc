// BLOB columns left on the server until a row's value is asked for: what a row reads, what an
// edit keeps or sends, and what apply, cancel and a dataset without a key do with them.
#include "TestDatabase.h"
#include "data/TableDataset.h"

#include <QtTest>

namespace {

const QByteArray kOld = QByteArray("old picture\0bytes", 17);
const QByteArray kNew = QByteArray(70000, 'n'); // past the 64 KiB of a short row

struct Db {
    TestDatabase db{false};
    std::unique_ptr<fb::Attachment> att = db.connectAgain();
    data::TableDataset ds{QStringLiteral("cds_pic"), QStringLiteral("PIC"), QStringLiteral("select * from PIC")};

    explicit Db(bool key = true)
    {
        db.attachment().executeOnce(
            QStringLiteral("create table PIC (ID integer not null primary key, NAME varchar(20), PIC blob sub_type 0)"));
        db.attachment().executeOnce(QStringLiteral("insert into PIC values (1, 'ANA', ?)"), {fb::Value(kOld)});
        db.attachment().executeOnce(QStringLiteral("insert into PIC values (2, 'BIA', null)"));
        ds.setConnection(att.get());
        if (key)
            ds.setKeyField(QStringLiteral("ID"));
        ds.setIndexFieldNames(QStringLiteral("ID"));
        ds.setDeferredBlobs(true);
        ds.open();
    }
    // What another workstation reads of row 1.
    QByteArray server(int id = 1)
    {
        fb::Transaction tra(db.attachment(), fb::TransactionOptions::readCommittedReadOnly());
        QByteArray out = "<null>";
        {
            fb::Statement st(tra, QStringLiteral("select PIC from PIC where ID = ?"));
            auto rs = st.openCursor({fb::Value(qint64(id))});
            if (rs->next())
                out = rs->isNull(0) ? QByteArray("<null>") : rs->readBlob(0);
        }
        tra.commit();
        return out;
    }
    QByteArray shown() const
    {
        const fb::Value v = ds.value(QStringLiteral("PIC"));
        return v.isNull() ? QByteArray("<null>") : v.get<QByteArray>();
    }
};

} // namespace

class TstDeferredBlobs : public QObject {
    Q_OBJECT
private slots:
    void readWhenAsked();
    void withoutKeyReadAtOpen();
    void edits_data();
    void edits();
};

void TstDeferredBlobs::readWhenAsked()
{
    Db d;
    // Another workstation changes the picture after the open: the row reads the server's bytes.
    d.db.attachment().executeOnce(QStringLiteral("update PIC set PIC = ? where ID = 1"), {fb::Value(kNew)});
    QCOMPARE(d.shown(), kNew);
    QCOMPARE(d.ds.visibleValue(0, d.ds.fieldIndex(QStringLiteral("PIC"))).get<QByteArray>(), kNew);
    d.ds.next();
    QVERIFY(d.ds.isNull(QStringLiteral("PIC")));
    QCOMPARE(d.ds.allRows({QStringLiteral("PIC")}).at(0).at(0).get<QByteArray>(), kNew);
}

void TstDeferredBlobs::withoutKeyReadAtOpen()
{
    Db d(false);
    d.db.attachment().executeOnce(QStringLiteral("update PIC set PIC = ? where ID = 1"), {fb::Value(kNew)});
    // No key to fetch by: the bytes were read whole at open.
    QCOMPARE(d.shown(), kOld);
}

void TstDeferredBlobs::edits_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QByteArray>("shownAfter"); // row 1's value once the dataset is back in browse
    QTest::addColumn<QByteArray>("serverAfter"); // row 1 on the server after the apply
    QTest::newRow("other column changed") << "name" << kOld << kOld;
    QTest::newRow("picture replaced") << "replace" << kNew << kNew;
    QTest::newRow("picture cleared") << "clear" << QByteArray("<null>") << QByteArray("<null>");
    QTest::newRow("replaced, then edit cancelled") << "cancel" << kOld << kOld;
    QTest::newRow("replaced and posted, then updates cancelled") << "undo" << kOld << kOld;
    QTest::newRow("row deleted") << "delete" << QByteArray("<null>") << QByteArray("<null>");
}

void TstDeferredBlobs::edits()
{
    QFETCH(QString, action);
    QFETCH(QByteArray, shownAfter);
    QFETCH(QByteArray, serverAfter);
    Db d;
    if (action == QLatin1String("delete")) {
        d.ds.remove();
        QVERIFY(d.ds.applyUpdates().ok());
        QCOMPARE(d.ds.recordCount(), 1);
        QCOMPARE(d.server(), serverAfter);
        return;
    }
    d.ds.edit();
    QCOMPARE(d.shown(), kOld); // the edit buffer reads the server's bytes too
    if (action == QLatin1String("name"))
        d.ds.setValue(QStringLiteral("NAME"), fb::Value(QStringLiteral("ANA MARIA")));
    else if (action == QLatin1String("clear"))
        d.ds.setValue(QStringLiteral("PIC"), fb::Value());
    else
        d.ds.setValue(QStringLiteral("PIC"), fb::Value(kNew));
    if (action == QLatin1String("cancel")) {
        d.ds.cancel();
    } else {
        d.ds.post();
        // Posted, not applied: the new value is in the row, the server still has the old one.
        QCOMPARE(d.server(), kOld);
        QCOMPARE(d.ds.oldValue(QStringLiteral("PIC")).get<QByteArray>(), kOld);
        if (action == QLatin1String("undo"))
            d.ds.cancelUpdates();
        else
            QVERIFY(d.ds.applyUpdates().ok());
    }
    QCOMPARE(d.ds.changeCount(), 0);
    QCOMPARE(d.server(), serverAfter);
    QCOMPARE(d.shown(), shownAfter);
    // Read again from the server, the same.
    d.ds.close();
    d.ds.open();
    QCOMPARE(d.shown(), serverAfter);
}

QTEST_MAIN(TstDeferredBlobs)
#include "tst_deferredblobs.moc"
