// Cached dataset: states, change log, apply with the where-all rule, two workstations, details.
#include "TestDatabase.h"
#include "data/KeyGenerator.h"
#include "data/ServerErrors.h"
#include "data/TableDataset.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

using data::TableDataset;
using fb::Value;

// Declaring fb::Value as a metatype lets it be a QTest data column and a QFETCH target.
Q_DECLARE_METATYPE(fb::Value)

namespace {

// TIPOS holds one column of each kind the dataset must carry: text, fixed char, NUMERIC(18,2),
// date, time, timestamp, text blob, binary blob and bigint. init creates it in every fresh
// database.
const char *kAllTypes = R"(
    CREATE TABLE TIPOS (
        ID INTEGER NOT NULL PRIMARY KEY, TXT VARCHAR(60), FIXO CHAR(4), VALOR NUMERIC(18,2),
        DIA DATE, HORA TIME, MOMENTO TIMESTAMP, MEMO BLOB SUB_TYPE TEXT, FOTO BLOB, GRANDE BIGINT))";

// The dataset is named "cds_" plus the lowercase table name and selects every column. An empty key
// leaves the dataset without a key field. It is opened before it is returned, so callers start in
// Browse with the rows as stored at that moment.
std::unique_ptr<TableDataset> openTable(fb::Attachment &att, const QString &table, const QString &key = {})
{
    auto ds = std::make_unique<TableDataset>("cds_" + table.toLower(), table, "select * from " + table);
    ds->setConnection(&att);
    ds->setKeyField(key);
    ds->setLockTimeout(2);
    ds->open();
    return ds;
}

// A sheet (RH_FREQ_CABECA) with its lines nested (RH_FREQ_CORPO): sheet 1 with two lines.
struct Sheets {
    TableDataset cabeca{"cds_rh_freq_cabeca", "RH_FREQ_CABECA", "select * from RH_FREQ_CABECA"};
    TableDataset corpo{"cds_rh_freq_corpo", "RH_FREQ_CORPO", "select *  from RH_FREQ_CORPO"};
    // The rows are inserted directly on the attachment before cabeca opens, so the first load
    // already sees sheet 1 with lines for 100 and 101. corpo is never opened here; it becomes
    // active through its master.
    explicit Sheets(fb::Attachment &att)
    {
        att.executeOnce("INSERT INTO RH_FREQ_CABECA (ID, MES) VALUES (1, 'JANEIRO')");
        for (int f : {100, 101})
            att.executeOnce("INSERT INTO RH_FREQ_CORPO (ID, ID_FUNCIONARIO, FALTAS) VALUES (1, ?, 0)", {f});
        for (auto *d : {&cabeca, &corpo}) {
            d->setConnection(&att);
            d->setLockTimeout(2);
        }
        cabeca.setKeyField("ID");
        corpo.setMaster(&cabeca);
        cabeca.open();
    }
};

// Returns the first column of the first row as an integer, read in a read-only read-committed
// transaction. That transaction ends when tra is destroyed at return.
qint64 count(fb::Attachment &att, const QString &sql)
{
    fb::Transaction tra(att, fb::TransactionOptions::readCommittedReadOnly());
    fb::Statement st(tra, sql);
    auto rs = st.openCursor();
    rs->next();
    return rs->value(0).toInt();
}

} // namespace

// init and cleanup wrap every test function and every data row. Each therefore starts on a new
// database that already has TIPOS.
class TstDataset : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void changeCountAfterEveryStep_data();
    void changeCountAfterEveryStep();
    void roundTripThroughApply_data();
    void roundTripThroughApply();
    void stateTransitions();
    void movingPostsTheEdit();
    void refreshRefusedWhilePending();
    void unsentWorkIsNeverDroppedSilently();
    void filterKeepsRowsWithUnsentChanges();
    void refusalAtNthChangeLeavesServerAsItWas();
    void appendRowsAtOnce_data();
    void appendRowsAtOnce();
    void deletedRowIsGoneAfterApply();
    void rowChangedElsewhereIsRefusedAndKeptPending();
    void twoWorkstationsOnTheServer_data();
    void twoWorkstationsOnTheServer();
    void lockedRowIsRefusedAfterTheTimeout();
    void nestedDetailAppliesWithMaster();
    void masterRefreshFinishesTheDetailEdit_data();
    void masterRefreshFinishesTheDetailEdit();
    void cancellingTheMasterCancelsItsDetails();
    void failedReloadKeepsTheRows_data();
    void failedReloadKeepsTheRows();
    void serverRefusalsInPortuguese_data();
    void serverRefusalsInPortuguese();
    void typedValueTooLargeNamesTheCaption_data();
    void typedValueTooLargeNamesTheCaption();
    void unreachableServerInPortuguese();
    void keyDrawsHaveGapsAfterCancel();
    void requiredFieldRefusedAtPost();
    void fieldAccessConversions();
    void sortBeyondTheFirstBytes_data();
    void sortBeyondTheFirstBytes();

private:
    std::unique_ptr<TestDatabase> db_;
};

void TstDataset::init()
{
    // The TIPOS script runs on each new database, so no test sees rows that another test left
    // behind.
    db_ = std::make_unique<TestDatabase>();
    db_->attachment().executeScript(QString::fromLatin1(kAllTypes));
}

void TstDataset::cleanup()
{
    // Datasets built inside a test are locals and are already destroyed when this runs. The
    // database is therefore dropped with nothing still attached through them.
    db_.reset();
}

void TstDataset::changeCountAfterEveryStep_data()
{
    // Steps, one letter each, over rows 1, 2 and 3 with the cursor on row 1: i insert row 9 (being
    // typed), p post, c cancel, e edit the current row and change it, d delete the current row,
    // n next row, u give every change up, a apply. After each step the count of changes.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QList<int>>("counts");
    // "ipic": an insert counts only once posted, so the count goes 0, 1. The second insert,
    // cancelled, leaves 1.
    QTest::newRow("insert, post, cancel another") << "ipic" << QList<int>{0, 1, 1, 1};
    // "epdnd": the edit posted on row 1 gives 1. Deleting that same row still gives 1, so the edit
    // and the delete make one change. Moving next and deleting row 2 gives 2.
    QTest::newRow("edit, delete it, next, delete") << "epdnd" << QList<int>{0, 1, 1, 1, 2};
    // "ipd": deleting the posted insert of row 9 leaves nothing to send, so the count drops back
    // to 0.
    QTest::newRow("insert posted then deleted") << "ipd" << QList<int>{0, 1, 0};
    QTest::newRow("give up") << "epnepu" << QList<int>{0, 1, 1, 1, 2, 0};
    // "dipaep": the delete gives 1, the unposted insert keeps 1 and posting it gives 2. Applying
    // clears to 0, the unposted edit keeps 0 and posting it gives 1.
    QTest::newRow("apply with a delete, then edit") << "dipaep" << QList<int>{1, 1, 2, 0, 0, 1};
    QTest::newRow("apply without a delete") << "epaip" << QList<int>{0, 1, 0, 0, 1};
}

// The count is asked after every step (a search asks it before every keystroke's filter): a
// count kept from an earlier step would let a step read the table again over unsent work.
void TstDataset::changeCountAfterEveryStep()
{
    QFETCH(QString, steps);
    QFETCH(QList<int>, counts);
    for (int id : {1, 2, 3})
        db_->attachment().executeOnce("INSERT INTO TIPOS (ID, TXT) VALUES (?, 'A')", {id});
    auto ds = openTable(db_->attachment(), "TIPOS", "ID");
    QCOMPARE(ds->changeCount(), 0);
    for (qsizetype i = 0; i < steps.size(); ++i) {
        switch (steps[i].toLatin1()) {
        case 'i':
            ds->insert();
            ds->setValue("ID", Value(qint64(9)));
            break;
        case 'p': ds->post(); break;
        case 'c': ds->cancel(); break;
        case 'e':
            ds->edit();
            ds->setValue("TXT", Value(QStringLiteral("B%1").arg(i)));
            break;
        case 'd': ds->remove(); break;
        case 'n': ds->next(); break;
        case 'u': ds->cancelUpdates(); break;
        // Apply runs inside the step switch, so a refusal ends the row at once, before the count
        // check.
        case 'a': QVERIFY(ds->applyUpdates().ok()); break;
        }
        // The message names the step index, its letter and the count actually found.
        QVERIFY2(ds->changeCount() == counts[i],
                 qPrintable(QStringLiteral("after step %1 (%2): %3 changes").arg(i).arg(steps[i]).arg(ds->changeCount())));
    }
}

void TstDataset::roundTripThroughApply_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<Value>("value");
    QTest::newRow("accents and degree") << "TXT" << Value(QStringLiteral("JOSÉ CONCEIÇÃO — 1° PERIODO"));
    QTest::newRow("quote") << "TXT" << Value(QStringLiteral("D'AVILA"));
    QTest::newRow("null text") << "TXT" << Value();
    QTest::newRow("char keeps its blanks") << "FIXO" << Value(QStringLiteral("É   "));
    // INT64_MAX with scale -2 is 92233720368547758.07, the largest value NUMERIC(18,2) can carry
    // here.
    QTest::newRow("largest numeric") << "VALOR" << Value(fb::Decimal{INT64_MAX, -2});
    QTest::newRow("negative cents") << "VALOR" << Value(fb::Decimal{-5, -2});
    QTest::newRow("leap day") << "DIA" << Value(QDate(2024, 2, 29));
    QTest::newRow("time with fractions") << "HORA" << Value(fb::Time::fromHms(19, 59, 59, 9999));
    QTest::newRow("timestamp") << "MOMENTO"
                               << Value(fb::Timestamp{QDate(2026, 12, 11), fb::Time::fromHms(8, 0, 0, 5)});
    // 20000 copies of one non-ASCII character, so the memo is longer than any short buffer and is
    // not plain ASCII.
    QTest::newRow("memo") << "MEMO" << Value(QString(20000, QChar(0x00E7)));
    // The length argument 10 keeps the embedded zero bytes. Repeated 7000 times, this gives a
    // 70000-byte binary value.
    QTest::newRow("photo") << "FOTO" << Value(QByteArray("\x89PNG\r\n\x1a\n\0\0", 10).repeated(7000));
    QTest::newRow("bigint") << "GRANDE" << Value(qint64(INT64_MIN));
}

// The value goes out by INSERT and comes back on a freshly opened dataset. It then has to serve as
// an old value in the WHERE of an UPDATE and of a DELETE, so it must survive comparison on the
// server too.
void TstDataset::roundTripThroughApply()
{
    QFETCH(QString, field);
    QFETCH(Value, value);
    auto &att = db_->attachment();
    // Every other column holds an edge value too, so the where-all clause meets all of them.
    const QList<std::pair<QString, Value>> others{
        {"TXT", QStringLiteral("Ação °")},
        {"FIXO", QStringLiteral("AB")},
        {"VALOR", fb::Decimal{INT64_MAX, -2}},
        {"DIA", QDate(1900, 1, 1)},
        {"HORA", fb::Time::fromHms(0, 0, 0, 1)},
        {"MOMENTO", fb::Timestamp{QDate(2000, 2, 29), fb::Time::fromHms(23, 59, 59, 9999)}}};
    {
        auto ds = openTable(att, "TIPOS", "ID");
        ds->insert();
        ds->setValue("ID", 1);
        for (const auto &[f, v] : others)
            ds->setValue(f, v);
        // The tested field is set after the defaults from others, so its value wins when it names
        // one of those columns.
        ds->setValue(field, value);
        ds->post();
        QCOMPARE(ds->changeCount(), 1);
        const auto r = ds->applyUpdates(0);
        QVERIFY2(r.ok(), qPrintable(r.reasons.join('\n')));
        // The inner scope ends here, so the first dataset is destroyed before the table is read
        // again.
        QCOMPARE(ds->changeCount(), 0);
    }
    auto ds = openTable(att, "TIPOS", "ID");
    QCOMPARE(ds->recordCount(), 1);
    QVERIFY2(ds->value(field) == value, qPrintable(ds->value(field).toString().left(60)));
    // Change another column: the UPDATE must find exactly this row by its old values.
    ds->edit();
    // GRANDE becomes 1 when it is the tested column (its INT64_MIN replaced) and 2 otherwise.
    // Either way, exactly one stored row must then match GRANDE in (1, 2).
    ds->setValue("GRANDE", field == "GRANDE" ? 1 : 2);
    ds->post();
    auto r = ds->applyUpdates(0);
    QVERIFY2(r.ok(), qPrintable(r.reasons.join('\n')));
    QCOMPARE(count(att, "select count(*) from TIPOS where GRANDE in (1, 2)"), 1);
    ds->remove();
    r = ds->applyUpdates(0);
    QVERIFY2(r.ok(), qPrintable(r.reasons.join('\n')));
    // After the DELETE, whose WHERE also carries every old value, the table is empty.
    QCOMPARE(count(att, "select count(*) from TIPOS"), 0);
}

void TstDataset::stateTransitions()
{
    auto &att = db_->attachment();
    TableDataset ds("cds_serie", "SERIE", "select * from SERIE");
    ds.setConnection(&att);
    QCOMPARE(ds.state(), TableDataset::State::Inactive);
    // Reading a field on a closed dataset throws DataError.
    QVERIFY_THROWS_EXCEPTION(data::DataError, ds.value("SERIE"));
    ds.open();
    QCOMPARE(ds.state(), TableDataset::State::Browse);
    QVERIFY(ds.isEmpty());
    // Edit on an empty dataset starts an insert.
    ds.edit();
    QCOMPARE(ds.state(), TableDataset::State::Insert);
    ds.cancel();
    QCOMPARE(ds.state(), TableDataset::State::Browse);
    QCOMPARE(ds.recordCount(), 0);
    // setValue is refused while the dataset is only browsing.
    QVERIFY_THROWS_EXCEPTION(data::DataError, ds.setValue("SERIE", "X"));

    for (int i = 1; i <= 3; ++i) {
        ds.last();
        ds.insert();
        ds.setValue("SERIE_ID", i);
        ds.setValue("SERIE", QStringLiteral("S%1").arg(i));
        ds.post();
    }
    QCOMPARE(ds.recordCount(), 3);
    // Insert puts the new row at the cursor.
    ds.first();
    ds.insert();
    // The new row takes the cursor's position 0 and the count rises to 4 before any post. cancel
    // removes it again.
    QCOMPARE(ds.recNo(), 0);
    QCOMPARE(ds.recordCount(), 4);
    ds.cancel();
    QCOMPARE(ds.recordCount(), 3);
    QCOMPARE(ds.asString("SERIE"), QStringLiteral("S1"));
    // Edit and cancel restores the values.
    ds.edit();
    ds.setValue("SERIE", "MUDOU");
    QCOMPARE(ds.asString("SERIE"), QStringLiteral("MUDOU"));
    ds.cancel();
    QCOMPARE(ds.asString("SERIE"), QStringLiteral("S1"));
    // Delete while inserting only drops the new row.
    ds.insert();
    // Removing the row being inserted drops only that unposted row. The three posted inserts
    // remain the 3 changes.
    ds.remove();
    QCOMPARE(ds.recordCount(), 3);
    QCOMPARE(ds.changeCount(), 3);
    // Eof/bof walk.
    int seen = 0;
    for (ds.first(); !ds.eof(); ds.next())
        ++seen;
    QCOMPARE(seen, 3);
    // Open when open leaves everything as it is.
    ds.open();
    // A second open keeps the three pending inserts; it does not reload the table.
    QCOMPARE(ds.changeCount(), 3);
}

void TstDataset::movingPostsTheEdit()
{
    auto &att = db_->attachment();
    att.executeOnce("INSERT INTO SERIE (SERIE_ID, SERIE) VALUES (1, 'A')");
    att.executeOnce("INSERT INTO SERIE (SERIE_ID, SERIE) VALUES (2, 'B')");
    auto ds = openTable(att, "SERIE");
    ds->first();
    ds->edit();
    ds->setValue("SERIE", "A2");
    // Moving to another row posts the edit, and the dataset is back in Browse with one change.
    ds->moveTo(1); // a click on another grid row
    QCOMPARE(ds->state(), TableDataset::State::Browse);
    QCOMPARE(ds->changeCount(), 1);
    QVERIFY(ds->locate("SERIE_ID", {1}));
    QCOMPARE(ds->asString("SERIE"), QStringLiteral("A2"));
    // oldValue keeps the loaded "A", which is what the where-all update must match on the server.
    QCOMPARE(ds->oldValue("SERIE").toString(), QStringLiteral("A"));
}

void TstDataset::refreshRefusedWhilePending()
{
    auto &att = db_->attachment();
    auto ds = openTable(att, "SERIE");
    ds->insert();
    ds->setValue("SERIE_ID", 9);
    ds->post();
    // refresh is refused while a change is pending, and the pending insert survives the refusal.
    QVERIFY_THROWS_EXCEPTION(data::DataError, ds->refresh());
    QCOMPARE(ds->changeCount(), 1);
    QVERIFY(ds->applyUpdates(0).ok());
    att.executeOnce("INSERT INTO SERIE (SERIE_ID, SERIE) VALUES (10, 'OUTRA ESTACAO')");
    ds->refresh();
    // After the apply, refresh reads row 9 and row 10 from the other statement, giving 2.
    QCOMPARE(ds->recordCount(), 2);
}

void TstDataset::unsentWorkIsNeverDroppedSilently()
{
    auto &att = db_->attachment();
    auto ds = openTable(att, "SERIE");
    att.executeOnce("INSERT INTO SERIE (SERIE_ID, SERIE) VALUES (1, 'PRIMEIRA')");
    ds->refresh();
    ds->insert();
    ds->setValue("SERIE_ID", 2);
    ds->setValue("SERIE", "TERCEIRO ANO");
    // An insert still being typed counts as unsent even before it is posted.
    QVERIFY(ds->hasUnsent());
    // Closing over it is a fault of the caller, not a way to lose it.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, ds->close());
    QCOMPARE(ds->state(), TableDataset::State::Insert);
    // Reading the table again with nobody to ask is refused, and everything stays.
    QVERIFY_THROWS_EXCEPTION(data::DataError, ds->reload());
    QVERIFY_THROWS_EXCEPTION(data::DataError, ds->refresh());
    QCOMPARE(ds->asString("SERIE"), QStringLiteral("TERCEIRO ANO"));
    // A filter that would hide it asks too; posted, it stays in sight whatever the filter.
    QVERIFY_THROWS_EXCEPTION(data::DataError, data::replaceFilter(*ds, "SERIE like 'PRI%'"));
    ds->post();
    QCOMPARE(ds->changeCount(), 1);

    // The guard decides: stopping keeps everything, giving up lets the step go on.
    QObject dono;
    enum { Para, Desiste } resposta = Para;
    int perguntas = 0;
    // The guard is registered with dono as its owner. It counts each question, throws Abort while
    // the answer is Para, and otherwise gives up every change so that the step can go on.
    ds->addUnsentGuard(&dono, [&] {
        ++perguntas;
        if (resposta == Para)
            throw data::Abort();
        ds->cancelUpdates();
    });
    // Abort from the guard leaves reload. The pending change and both rows are still there after
    // that first question.
    QVERIFY_THROWS_EXCEPTION(data::Abort, ds->reload([&] { ds->setFiltered(false); }));
    QCOMPARE(perguntas, 1);
    QCOMPARE(ds->changeCount(), 1);
    QCOMPARE(ds->recordCount(), 2);
    resposta = Desiste;
    // This is the second question. The guard gives up, the filter applies, and only PRIMEIRA
    // stays, with no change pending.
    data::replaceFilter(*ds, "SERIE like 'PRI%'");
    QCOMPARE(perguntas, 2);
    QCOMPARE(ds->recordCount(), 1);
    QCOMPARE(ds->changeCount(), 0);
    // With nothing unsent, reload never calls the guard, so the count of questions stays at 2.
    ds->reload(); // nothing unsent: nobody is asked
    QCOMPARE(perguntas, 2);
    QCOMPARE(ds->recordCount(), 1);
}

void TstDataset::filterKeepsRowsWithUnsentChanges()
{
    auto &att = db_->attachment();
    att.executeOnce("INSERT INTO SERIE (SERIE_ID, SERIE) VALUES (1, 'PRIMEIRA')");
    att.executeOnce("INSERT INTO SERIE (SERIE_ID, SERIE) VALUES (2, 'SEGUNDA')");
    auto ds = openTable(att, "SERIE", "SERIE_ID");
    data::replaceFilter(*ds, "SERIE like 'PRI%'");
    QCOMPARE(ds->recordCount(), 1);
    // A row typed under the filter that does not match it stays where the clerk sees it.
    ds->insert();
    ds->setValue("SERIE_ID", 3);
    ds->setValue("SERIE", "TERCEIRA");
    ds->post();
    // TERCEIRA does not match 'PRI%', yet it stays visible while unsent, so the count is 2.
    QCOMPARE(ds->recordCount(), 2);
    QCOMPARE(ds->asString("SERIE"), QStringLiteral("TERCEIRA"));
    QVERIFY(ds->applyUpdates(0).ok());
    ds->refresh();
    // Once stored and read again, the row falls under the filter, leaving 1.
    QCOMPARE(ds->recordCount(), 1);
}

void TstDataset::refusalAtNthChangeLeavesServerAsItWas()
{
    auto &att = db_->attachment();
    att.executeOnce("INSERT INTO SERIE (SERIE_ID, SERIE) VALUES (3, 'EXISTE')");
    auto ds = openTable(att, "SERIE");
    ds->edit();
    ds->setValue("SERIE", "MUDADA");
    ds->post();
    // The batch is the edit of row 3 followed by appends with ids 1, 2 and 3. Only the last one
    // collides with the stored key.
    for (int id : {1, 2, 3}) { // the third collides with the stored key
        ds->append();
        ds->setValue("SERIE_ID", id);
        ds->setValue("SERIE", "NOVA");
        ds->post();
    }
    const auto r = ds->applyUpdates(0);
    QCOMPARE(r.refused, 1);
    QCOMPARE(r.reasons.size(), 1);
    // Counting from 0, the edit is change 0 and the appends are 1, 2 and 3. The collision is
    // therefore reported at 3.
    QCOMPARE(r.firstRefused, 3); // the edit, then the third row appended
    QVERIFY2(r.reasons.first().contains("PRIMARY or UNIQUE KEY"), qPrintable(r.reasons.first()));
    QCOMPARE(ds->changeCount(), 4); // everything still pending
    // None of the batch reached the server: neither rows 1 and 2 nor the edit of row 3, which is
    // still 'EXISTE'.
    QCOMPARE(count(att, "select count(*) from SERIE"), 1);
    QCOMPARE(count(att, "select count(*) from SERIE where SERIE = 'EXISTE'"), 1);
    // The clerk mends the row and applies again: all four go through together.
    QVERIFY(ds->locate("SERIE_ID;SERIE", {3, "NOVA"}));
    ds->edit();
    ds->setValue("SERIE_ID", 4);
    ds->post();
    const auto again = ds->applyUpdates(0);
    QVERIFY2(again.ok(), qPrintable(again.reasons.join('\n')));
    // The table then holds 3 (MUDADA), 1, 2 and 4.
    QCOMPARE(count(att, "select count(*) from SERIE"), 4);
    QCOMPARE(count(att, "select count(*) from SERIE where SERIE = 'MUDADA'"), 1);
}

void TstDataset::appendRowsAtOnce_data()
{
    QTest::addColumn<QString>("sort");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QList<Value>>("third"); // ID, TXT of the third row
    QTest::addColumn<QStringList>("visible"); // TXT of the visible rows after the append; empty: refused
    // With M already stored, the rows appended are C (5), A (6) and this third row.
    const QList<Value> ok = {Value(7), Value(QStringLiteral("B"))};
    // Without a sort, the appended rows follow the loaded one in the order given: M, C, A, B.
    QTest::newRow("after the loaded rows") << "" << "" << ok << QStringList{"M", "C", "A", "B"};
    QTest::newRow("in the sort order") << "TXT" << "" << ok << QStringList{"A", "B", "C", "M"};
    // Unsent rows stay in sight whatever the filter; read again once stored, the filter holds.
    QTest::newRow("through the filter") << "TXT" << "TXT <> 'C'" << ok << QStringList{"A", "B", "C", "M"};
    // The null ID and the 61-character text (TXT is VARCHAR(60)) each make the whole batch fail.
    // An empty visible list marks these rows.
    QTest::newRow("required value missing") << "" << "" << QList<Value>{Value(), Value(QStringLiteral("B"))}
                                            << QStringList{};
    QTest::newRow("text too long") << "" << "" << QList<Value>{Value(8), Value(QString(61, QLatin1Char('x')))}
                                   << QStringList{};
}

void TstDataset::appendRowsAtOnce()
{
    QFETCH(QString, sort);
    QFETCH(QString, filter);
    QFETCH(QList<Value>, third);
    QFETCH(QStringList, visible);
    auto &att = db_->attachment();
    att.executeOnce("INSERT INTO TIPOS (ID, TXT) VALUES (1, 'M')");
    auto ds = openTable(att, "TIPOS", "ID");
    ds->setIndexFieldNames(sort);
    if (!filter.isEmpty())
        data::replaceFilter(*ds, filter);
    // The spy proves that the whole batch is announced by one rowsChanged signal, not one per row.
    QSignalSpy told(ds.get(), &TableDataset::rowsChanged);
    const QVector<QList<Value>> rows = {{Value(5), Value(QStringLiteral("C"))}, {Value(6), Value(QStringLiteral("A"))},
                                        third};
    auto txts = [&] {
        QStringList out;
        for (int r = 0; r < ds->recordCount(); ++r)
            out << ds->visibleValue(r, ds->fieldIndex("TXT")).toString();
        return out;
    };
    if (visible.isEmpty()) {
        // A refused batch leaves nothing behind: no change is pending and only M is visible.
        QVERIFY_THROWS_EXCEPTION(std::exception, ds->appendRows({"ID", "TXT"}, rows));
        QCOMPARE(ds->changeCount(), 0);
        QCOMPARE(txts(), QStringList{"M"});
        return;
    }
    ds->appendRows({"ID", "TXT"}, rows);
    QCOMPARE(told.count(), 1);
    QCOMPARE(txts(), visible);
    QCOMPARE(ds->asString("TXT"), QStringLiteral("B")); // the last row appended is current
    QCOMPARE(ds->changeCount(), 3);
    QVERIFY(ds->applyUpdates(0).ok());
    // All three rows reach the server, and MEMO, never given, is null in each.
    QCOMPARE(count(att, "select count(*) from TIPOS where ID in (5, 6, 7) and MEMO is null"), 3);
    ds->refresh();
    // Read again from the server, C is shown only without the filter, since 'TXT <> C' now holds
    // for stored rows.
    QCOMPARE(txts().contains("C"), filter.isEmpty());
}

void TstDataset::deletedRowIsGoneAfterApply()
{
    auto &att = db_->attachment();
    for (int i = 1; i <= 3; ++i)
        att.executeOnce("INSERT INTO SERIE (SERIE_ID, SERIE) VALUES (?, ?)",
                        {i, QStringLiteral("S%1").arg(i)});
    auto ds = openTable(att, "SERIE");
    ds->setIndexFieldNames("SERIE_ID");
    // Sorted by SERIE_ID, position 1 is row 2. Removing it puts the cursor on row 3.
    ds->moveTo(1);
    ds->remove();
    QCOMPARE(ds->recordCount(), 2);
    QCOMPARE(ds->asInteger("SERIE_ID"), 3); // the cursor moves to the next row
    QVERIFY(ds->applyUpdates(0).ok());
    QCOMPARE(ds->changeCount(), 0);
    // The apply keeps the cursor on row 3.
    QCOMPARE(ds->asInteger("SERIE_ID"), 3);
    QCOMPARE(count(att, "select count(*) from SERIE"), 2);
}

void TstDataset::rowChangedElsewhereIsRefusedAndKeptPending()
{
    auto &att = db_->attachment();
    att.executeOnce("INSERT INTO SERIE (SERIE_ID, SERIE) VALUES (1, 'A')");
    auto mine = openTable(att, "SERIE");
    auto other = db_->connectAgain();
    // The other connection changes the row before mine applies. Mine's where-all clause still
    // carries 'A' and matches nothing, so the change is refused.
    other->executeOnce("UPDATE SERIE SET SERIE = 'OUTRA' WHERE SERIE_ID = 1");
    mine->edit();
    mine->setValue("SERIE", "MINHA");
    mine->post();
    auto r = mine->applyUpdates(0);
    QCOMPARE(r.refused, 1);
    QVERIFY(!r.reasons.first().isEmpty());
    QCOMPARE(mine->changeCount(), 1);
    // The refused change stays pending with its typed value, while the server keeps the other
    // connection's value.
    QCOMPARE(mine->asString("SERIE"), QStringLiteral("MINHA"));
    QCOMPARE(count(att, "select count(*) from SERIE where SERIE = 'OUTRA'"), 1);
    // A row deleted elsewhere is refused the same way.
    other->executeOnce("DELETE FROM SERIE");
    r = mine->applyUpdates(0);
    // A row deleted elsewhere likewise matches nothing and is refused.
    QCOMPARE(r.refused, 1);
}

void TstDataset::twoWorkstationsOnTheServer_data()
{
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<bool>("adiado"); // objects left on the server until asked for
    QTest::newRow("number") << "VALOR" << false;
    QTest::newRow("note (memo)") << "MEMO" << false;
    QTest::newRow("picture") << "FOTO" << false;
    QTest::newRow("note left on the server") << "MEMO" << true;
    QTest::newRow("picture left on the server") << "FOTO" << true;
}

// The same row changed on two workstations: the second change is refused and kept pending, and
// the server keeps the first, whatever the column (notes and pictures included).
void TstDataset::twoWorkstationsOnTheServer()
{
    QFETCH(QString, coluna);
    QFETCH(bool, adiado);
    if (!TestDatabase::serverAvailable()) {
        if (qEnvironmentVariableIsSet("MIRABELTA_FB_SERVER"))
            QFAIL("the local Firebird server is not answering on 127.0.0.1:3050");
        QSKIP("no local Firebird server (scripts/fbserver.sh start)");
    }
    TestDatabase server(true, TestDatabase::Access::Server);
    auto ws1 = server.connectAgain();
    auto ws2 = server.connectAgain();
    ws1->executeScript(QString::fromLatin1(kAllTypes));
    ws1->executeOnce("INSERT INTO TIPOS (ID, VALOR, MEMO, FOTO) VALUES (1, 10, 'QUEIXA INICIAL', ?)",
                     {Value(QByteArray("FOTO-0"))});
    auto abre = [&](fb::Attachment &att) {
        auto ds = std::make_unique<TableDataset>("cds_tipos", "TIPOS", "select * from TIPOS");
        ds->setConnection(&att);
        ds->setKeyField("ID");
        ds->setLockTimeout(2);
        ds->setDeferredBlobs(adiado);
        ds->open();
        return ds;
    };
    // Each station gets its own value: VALOR becomes 10 plus the station number, while MEMO and
    // FOTO carry the station number in their text.
    auto valor = [&](int estacao) {
        if (coluna == QLatin1String("VALOR"))
            return Value(qint64(10 + estacao));
        if (coluna == QLatin1String("MEMO"))
            return Value(QStringLiteral("QUEIXA DA ESTACAO %1").arg(estacao));
        return Value(QByteArray("FOTO-") + QByteArray::number(estacao));
    };
    auto a = abre(*ws1);
    auto b = abre(*ws2);
    a->edit();
    a->setValue(coluna, valor(1));
    a->post();
    b->edit();
    b->setValue(coluna, valor(2));
    b->post();
    // The first station applies first. Its stored value no longer matches the old value the second
    // station loaded, so the second change is refused.
    QVERIFY(a->applyUpdates(0).ok());
    const auto r = b->applyUpdates(0);
    QCOMPARE(r.refused, 1);
    QCOMPARE(b->changeCount(), 1);
    // The refused change keeps the second station's 12 (or its text or bytes) in the dataset.
    if (coluna == QLatin1String("VALOR"))
        QCOMPARE(b->asInteger(coluna), 12);
    else
        QCOMPARE(b->value(coluna), valor(2));
    // A new read-committed transaction on the second connection sees the first station's value.
    // The numeric is checked by its leading "11", since its text form may carry the scale digits.
    fb::Transaction tra(*ws2, fb::TransactionOptions::readCommittedReadOnly());
    {
        fb::Statement st(tra, QStringLiteral("select %1 from TIPOS where ID = 1").arg(coluna));
        auto rs = st.openCursor();
        QVERIFY(rs->next());
        if (coluna == QLatin1String("FOTO"))
            QCOMPARE(rs->readBlob(0), valor(1).get<QByteArray>());
        else if (coluna == QLatin1String("MEMO"))
            QCOMPARE(rs->value(0).toString(), valor(1).toString());
        else
            QVERIFY2(rs->value(0).toString().startsWith(QLatin1String("11")), qPrintable(rs->value(0).toString()));
    }
    tra.commit();
    // Given up, the second workstation reads the first one's change and may change it again.
    b->cancelUpdates();
    b->refresh();
    b->edit();
    b->setValue(coluna, valor(3));
    b->post();
    QVERIFY(b->applyUpdates(0).ok());
}

void TstDataset::lockedRowIsRefusedAfterTheTimeout()
{
    auto &att = db_->attachment();
    att.executeOnce("INSERT INTO SERIE (SERIE_ID, SERIE) VALUES (1, 'A')");
    auto ds = openTable(att, "SERIE");
    ds->setLockTimeout(1);
    auto other = db_->connectAgain();
    // The other connection's UPDATE stays uncommitted in holder, so the row stays locked until
    // holder.rollback().
    fb::Transaction holder(*other, fb::TransactionOptions::readCommittedWrite(0));
    fb::Statement lock(holder, "UPDATE SERIE SET SERIE = 'PRESA' WHERE SERIE_ID = 1");
    lock.execute();
    ds->edit();
    ds->setValue("SERIE", "B");
    ds->post();
    QElapsedTimer t;
    t.start();
    const auto r = ds->applyUpdates(0);
    // With a lock timeout of 1, the apply must return a refusal well before 15 s rather than wait
    // for the lock.
    QVERIFY(t.elapsed() < 15000);
    QCOMPARE(r.refused, 1);
    QVERIFY2(r.reasons.first().startsWith(data::faultText(data::ServerFault::RowLocked) + "\n"),
             qPrintable(r.reasons.first()));
    QVERIFY2(r.reasons.first().contains("lock"), qPrintable(r.reasons.first())); // the server's own text
    QCOMPARE(ds->changeCount(), 1);
    holder.rollback();
    // Once the lock is released by the rollback, the same pending change applies.
    QVERIFY(ds->applyUpdates(0).ok());
}

void TstDataset::nestedDetailAppliesWithMaster()
{
    auto &att = db_->attachment();
    TableDataset cabeca("cds_rh_freq_cabeca", "RH_FREQ_CABECA", "select * from RH_FREQ_CABECA");
    TableDataset corpo("cds_rh_freq_corpo", "RH_FREQ_CORPO", "select *  from RH_FREQ_CORPO");
    for (auto *d : {&cabeca, &corpo}) {
        d->setConnection(&att);
        d->setLockTimeout(2);
    }
    cabeca.setKeyField("ID");
    corpo.setMaster(&cabeca);
    cabeca.open();
    // Opening the master makes the detail active without its own open.
    QVERIFY(corpo.isActive());
    for (int id : {1, 2}) {
        cabeca.append();
        cabeca.setValue("ID", id);
        cabeca.setValue("MES", id == 1 ? "JANEIRO" : "FEVEREIRO");
        cabeca.post();
        for (int f = 0; f < id + 1; ++f) {
            corpo.append();
            // The detail's ID is filled from the current master row when the line is appended.
            QCOMPARE(corpo.asInteger("ID"), id); // the link is filled from the master
            corpo.setValue("ID_FUNCIONARIO", 100 + f);
            corpo.setValue("FALTAS", f);
            corpo.post();
        }
    }
    // Sheet 1 gets 2 lines and sheet 2 gets 3, and only sheet 2's lines are visible.
    QCOMPARE(corpo.recordCount(), 3);     // the details of the current master row only
    const auto r = corpo.applyUpdates(0); // through the master, in one call
    QVERIFY2(r.ok(), qPrintable(r.reasons.join('\n')));
    // 2 master rows plus 2 + 3 lines make 7 changes, all sent by the call made on the detail.
    QCOMPARE(r.applied, 7);
    QCOMPARE(count(att, "select count(*) from RH_FREQ_CORPO where ID = 2"), 3);

    cabeca.close();
    // Closing the master closes its detail.
    QVERIFY(!corpo.isActive());
    cabeca.open();
    QVERIFY(cabeca.locate("ID", {1}));
    QCOMPARE(corpo.recordCount(), 2);
    QVERIFY(cabeca.locate("ID", {2}));
    QCOMPARE(corpo.recordCount(), 3);
    // A detail row without a key of its own is changed by all its old values.
    QVERIFY(corpo.locate("ID_FUNCIONARIO", {101}));
    corpo.edit();
    corpo.setValue("FALTAS", 5);
    corpo.post();
    // Editing and then removing the same line leaves one delete, matched by the line's old values,
    // so FALTAS 5 never reaches the server.
    corpo.remove();
    QVERIFY(cabeca.applyUpdates(0).ok());
    QCOMPARE(count(att, "select count(*) from RH_FREQ_CORPO where ID = 2"), 2);
    QCOMPARE(count(att, "select count(*) from RH_FREQ_CORPO where FALTAS = 5"), 0);
}

void TstDataset::masterRefreshFinishesTheDetailEdit_data()
{
    // The columns are: whether a line is appended, whether a value is typed, and whether the
    // master's refresh must be refused.
    QTest::addColumn<bool>("inserting");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<bool>("refused");
    QTest::newRow("edit, nothing typed: given up, reloaded") << false << false << false;
    QTest::newRow("edit with a change: refresh refused") << false << true << true;
    QTest::newRow("insert: refresh refused") << true << true << true;
}

void TstDataset::masterRefreshFinishesTheDetailEdit()
{
    QFETCH(bool, inserting);
    QFETCH(bool, typed);
    QFETCH(bool, refused);
    auto &att = db_->attachment();
    Sheets s(att);
    QCOMPARE(s.corpo.recordCount(), 2);
    if (inserting) {
        s.corpo.append();
        s.corpo.setValue("ID_FUNCIONARIO", 102);
    } else {
        s.corpo.edit();
        if (typed)
            s.corpo.setValue("FALTAS", 3);
    }
    att.executeOnce("INSERT INTO RH_FREQ_CORPO (ID, ID_FUNCIONARIO, FALTAS) VALUES (1, 200, 0)");
    if (refused) {
        // Nobody to ask: the refresh is refused and the line stays as it was being typed.
        QVERIFY_THROWS_EXCEPTION(data::DataError, s.cabeca.refresh());
        QVERIFY(s.corpo.isEditing());
        s.corpo.post();
        QCOMPARE(s.corpo.changeCount(), 1);
    } else {
        // An edit with nothing typed is given up and the refresh reloads, so the line added
        // elsewhere appears as the third.
        s.cabeca.refresh();
        QCOMPARE(s.corpo.recordCount(), 3); // the row another workstation added
    }
    QCOMPARE(s.corpo.state(), TableDataset::State::Browse);
    if (typed)
        QVERIFY(
            s.corpo.locate("ID_FUNCIONARIO;FALTAS", {inserting ? 102 : 100, inserting ? Value() : Value(3)}));
    const auto r = s.cabeca.applyUpdates(0);
    QVERIFY2(r.ok(), qPrintable(r.reasons.join('\n')));
    s.cabeca.refresh();
    // After apply and refresh, the sheet holds 100, 101 and 200, plus 102 when a line was
    // appended.
    QCOMPARE(s.corpo.recordCount(), inserting ? 4 : 3);
}

void TstDataset::cancellingTheMasterCancelsItsDetails()
{
    auto &att = db_->attachment();
    Sheets s(att);
    s.cabeca.edit();
    s.cabeca.setValue("MES", "FEVEREIRO");
    s.cabeca.post();
    s.corpo.first();
    s.corpo.remove();
    s.corpo.edit();
    s.corpo.setValue("FALTAS", 9);
    s.corpo.post();
    s.corpo.append(); // still being inserted when the master gives up
    s.corpo.setValue("ID_FUNCIONARIO", 300);
    // The master's cancelUpdates also gives up every detail change, even the append still being
    // typed, and returns the detail to Browse.
    s.cabeca.cancelUpdates();
    QCOMPARE(s.cabeca.changeCount(), 0);
    QCOMPARE(s.corpo.changeCount(), 0);
    QCOMPARE(s.corpo.state(), TableDataset::State::Browse);
    QCOMPARE(s.cabeca.asString("MES"), QStringLiteral("JANEIRO"));
    QCOMPARE(s.corpo.recordCount(), 2);
    QVERIFY(!s.corpo.locate("FALTAS", {9}));
    // Nothing is left to send.
    const auto r = s.cabeca.applyUpdates(0);
    // After the cancel, the apply sends nothing, and the server still has both lines and JANEIRO.
    QCOMPARE(r.applied, 0);
    QCOMPARE(count(att, "select count(*) from RH_FREQ_CORPO"), 2);
    QCOMPARE(count(att, "select count(*) from RH_FREQ_CABECA where MES = 'JANEIRO'"), 1);
}

void TstDataset::failedReloadKeepsTheRows_data()
{
    QTest::addColumn<bool>("sorted");
    QTest::newRow("sort field gone") << true;
    QTest::newRow("filter field gone") << false;
}

void TstDataset::failedReloadKeepsTheRows()
{
    QFETCH(bool, sorted);
    auto &att = db_->attachment();
    att.executeOnce("INSERT INTO TIPOS (ID, TXT, DIA) VALUES (1, 'B', '2026-03-30')");
    att.executeOnce("INSERT INTO TIPOS (ID, TXT, DIA) VALUES (2, 'A', '2025-01-02')");
    auto ds = openTable(att, "TIPOS", "ID");
    if (sorted) {
        ds->setIndexFieldNames("TXT");
    } else {
        ds->setFiltered(true);
        ds->setFilter("TXT like 'A%'");
    }
    ds->first();
    // Sorted by TXT, A (id 2) comes before B (id 1). Filtered by 'A%', only id 2 is left. In both
    // cases the first row is id 2.
    QCOMPARE(ds->asInteger("ID"), 2);
    // Another workstation's change of the table leaves the sort or filter field behind.
    db_->connectAgain()->executeScript("ALTER TABLE TIPOS DROP TXT");
    // Once TXT is gone from the table, the sort or filter cannot be applied to what is read, and
    // refresh throws.
    QVERIFY_THROWS_EXCEPTION(data::DataError, ds->refresh());
    // The rows as they were loaded are still there, whole.
    QCOMPARE(ds->recordCount(), sorted ? 2 : 1);
    QCOMPARE(ds->asInteger("ID"), 2);
    QCOMPARE(ds->asString("TXT"), QStringLiteral("A"));
    QCOMPARE(ds->asDate("DIA"), QDate(2025, 1, 2));
    ds->edit();
    ds->setValue("DIA", QDate(2025, 1, 3));
    ds->post();
    QCOMPARE(ds->changeCount(), 1);
}

void TstDataset::serverRefusalsInPortuguese_data()
{
    using F = data::ServerFault;
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("labels");  // field, caption, ...
    // Fields and values alternate in pairs. An empty list deletes the first row instead of
    // inserting.
    QTest::addColumn<QList<Value>>("insert"); // field, value, ...; empty: delete the first row
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("caption"); // named in the sentence; empty: none
    QTest::addColumn<QString>("server");  // a piece of the server's own text, kept after ours

    // The single ESCOLA row that the reference tests rely on.
    const QString escola = "INSERT INTO ESCOLA (ID_ESCOLA, ESCOLA) VALUES (1, 'E.M. VARGEDO')";
    // A child table whose ESCOLA_ID refers to ESCOLA, created only by the rows that need it.
    const QString filhos = "CREATE TABLE TURMA_ESCOLA (ID INTEGER NOT NULL PRIMARY KEY, "
                           "ESCOLA_ID INTEGER REFERENCES ESCOLA (ID_ESCOLA))";
    QTest::newRow("key already used, named by the constraint")
        << QStringList{"INSERT INTO VAGAS (VAGA_CODIGO) VALUES (7)"} << "VAGAS"
        << QStringList{"VAGA_CODIGO", "CÓDIGO"} << QList<Value>{"VAGA_CODIGO", 7} << int(F::DuplicateKey)
        << "CÓDIGO"
        << "PRIMARY or UNIQUE KEY";
    // Without a display label, the sentence names the column itself.
    QTest::newRow("key already used, no label: the column")
        << QStringList{"INSERT INTO VAGAS (VAGA_CODIGO) VALUES (7)"} << "VAGAS" << QStringList{}
        << QList<Value>{"VAGA_CODIGO", 7} << int(F::DuplicateKey) << "VAGA_CODIGO"
        << "PRIMARY or UNIQUE KEY";
    // Deleting school 1 while TURMA_ESCOLA row 1 refers to it. No caption is expected in the
    // sentence.
    QTest::newRow("row still referred to")
        << QStringList{escola, filhos, "INSERT INTO TURMA_ESCOLA VALUES (1, 1)"} << "ESCOLA"
        << QStringList{"ID_ESCOLA", "CÓDIGO"} << QList<Value>{} << int(F::StillReferenced) << ""
        << "FOREIGN KEY";
    // ESCOLA_ID 99 refers to no school. The caption named is the label of the referring column.
    QTest::newRow("reference to a missing row")
        << QStringList{filhos} << "TURMA_ESCOLA" << QStringList{"ESCOLA_ID", "ESCOLA"}
        << QList<Value>{"ID", 1, "ESCOLA_ID", 99} << int(F::MissingReference) << "ESCOLA"
        << "FOREIGN KEY";
    // The server fills USUARIO itself, longer than the column: found by the length it expected.
    QTest::newRow("text too long for its column")
        << QStringList{"SET TERM ^ ;\nCREATE TRIGGER VAGAS_USUARIO FOR VAGAS BEFORE INSERT AS BEGIN "
                       "NEW.USUARIO = NEW.ESCOLA || NEW.ESCOLA; END^"}
        << "VAGAS" << QStringList{"USUARIO", "USUÁRIO"}
        << QList<Value>{"VAGA_CODIGO", 1, "ESCOLA", QString(40, 'E')} << int(F::TextTooLong) << "USUÁRIO"
        << "truncation";
    // The trigger sets Q_MAT_1 to 5000 × 1000000 = 5000000000. The sentence names no caption even
    // though a label is set.
    QTest::newRow("number too large for its column")
        << QStringList{"SET TERM ^ ;\nCREATE TRIGGER VAGAS_QTD FOR VAGAS BEFORE INSERT AS BEGIN "
                       "NEW.Q_MAT_1 = NEW.QTD_VAGAS * 1000000; END^"}
        << "VAGAS" << QStringList{"Q_MAT_1", "QUANTITATIVO"}
        << QList<Value>{"VAGA_CODIGO", 1, "QTD_VAGAS", 5000} << int(F::NumberTooLarge) << ""
        << "out of range";
}

void TstDataset::serverRefusalsInPortuguese()
{
    QFETCH(QStringList, setup);
    QFETCH(QString, table);
    QFETCH(QStringList, labels);
    QFETCH(QList<Value>, insert);
    QFETCH(int, fault);
    QFETCH(QString, caption);
    QFETCH(QString, server);
    auto &att = db_->attachment();
    // executeScript is used because two setups change the terminator with SET TERM.
    for (const QString &sql : setup)
        att.executeScript(sql);
    auto ds = openTable(att, table);
    for (int i = 0; i + 1 < labels.size(); i += 2)
        ds->setDisplayLabel(labels[i], labels[i + 1]);
    if (insert.isEmpty()) {
        ds->first();
        ds->remove();
    } else {
        ds->append();
        for (int i = 0; i + 1 < insert.size(); i += 2)
            ds->setValue(insert[i].toString(), insert[i + 1]);
        ds->post();
    }
    const auto r = ds->applyUpdates(0);
    QCOMPARE(r.refused, 1);
    const QString reason = r.reasons.value(0);
    const QString sentence = data::faultText(data::ServerFault(fault), caption);
    QVERIFY(!sentence.isEmpty());
    // The reason is our sentence, a newline, then the server's text, which must contain the given
    // fragment.
    QVERIFY2(reason.startsWith(sentence + "\n"), qPrintable(reason));
    QVERIFY2(reason.mid(sentence.size() + 1).contains(server), qPrintable(reason));
    QCOMPARE(ds->changeCount(), 1); // refused changes stay pending
}

void TstDataset::typedValueTooLargeNamesTheCaption_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("label");
    QTest::addColumn<Value>("value");
    QTest::addColumn<int>("fault");
    // 99999999999 is above 2147483647, the largest 32-bit integer.
    QTest::newRow("quantity beyond an integer")
        << "Q_MAT_1"
        << "QUANTITATIVO" << Value("99999999999") << int(data::ServerFault::NumberTooLarge);
    QTest::newRow("school name beyond its column")
        << "ESCOLA"
        << "ESCOLA" << Value(QString(101, 'X')) << int(data::ServerFault::TextTooLong);
    // 1 << 40 is 1099511627776. With no label, the sentence names QTD_VAGAS.
    QTest::newRow("no label: the column")
        << "QTD_VAGAS"
        << "" << Value(qint64(1) << 40) << int(data::ServerFault::NumberTooLarge);
}

void TstDataset::typedValueTooLargeNamesTheCaption()
{
    QFETCH(QString, field);
    QFETCH(QString, label);
    QFETCH(Value, value);
    QFETCH(int, fault);
    auto ds = openTable(db_->attachment(), "VAGAS", "VAGA_CODIGO");
    if (!label.isEmpty())
        ds->setDisplayLabel(field, label);
    ds->append();
    try {
        // The conversion fails inside setValue, before anything is stored in the row.
        ds->setValue(field, value);
        QFAIL("the value was taken");
    } catch (const fb::ConversionError &e) {
        const QString sentence = data::faultText(data::ServerFault(fault), label.isEmpty() ? field : label);
        QVERIFY2(e.message().startsWith(sentence), qPrintable(e.message()));
        QVERIFY2(e.message().contains("\n"), qPrintable(e.message())); // then the conversion's own text
    }
    // The rejected value leaves the field null.
    QVERIFY(ds->isNull(field));
}

void TstDataset::unreachableServerInPortuguese()
{
    // Nothing listens on port 1: the attach fails as a server that is down does.
    fb::ConnectParams p;
    // The host is written with the port after '/', so the attach goes to port 1 on the local
    // address.
    p.host = "127.0.0.1/1";
    p.database = "/tmp/nada.fdb";
    p.user = "SYSDBA";
    p.password = "masterkey";
    try {
        fb::Attachment::connect(p);
        QFAIL("attached to nothing");
    } catch (const fb::Error &e) {
        QVERIFY2(e.isConnectionLost(), qPrintable(e.message()));
        const QString text = data::serverErrorText(e);
        // serverErrorText puts the ConnectionLost sentence first, then a newline, then the
        // client's own message.
        QVERIFY2(text.startsWith(data::faultText(data::ServerFault::ConnectionLost) + "\n" + e.message()),
                 qPrintable(text));
    }
}

void TstDataset::keyDrawsHaveGapsAfterCancel()
{
    auto &att = db_->attachment();
    auto ds = openTable(att, "SERIE", "SERIE_ID");
    const qint64 first = data::drawKey(att, "SP_GEN_SERIE_ID");
    ds->insert();
    ds->setValue("SERIE_ID", first);
    // Cancelling the insert does not give the drawn key back, so the next draw is larger.
    ds->cancel();
    const qint64 second = data::drawKey(att, "SP_GEN_SERIE_ID");
    QVERIFY(second > first);
    // PRESIDENTE's sequence numbers three tables.
    const qint64 p1 = data::drawKey(att, "SP_GEN_PRESIDENTE_ID");
    const qint64 p2 = data::drawKey(att, "SP_GEN_PRESIDENTE_ID");
    QCOMPARE(p2, p1 + 1);
    // Drawing from an unknown generator throws fb::Error.
    QVERIFY_THROWS_EXCEPTION(fb::Error, data::drawKey(att, "SP_GEN_NAO_EXISTE_ID"));
}

void TstDataset::requiredFieldRefusedAtPost()
{
    auto &att = db_->attachment();
    auto ds = openTable(att, "SERIE", "SERIE_ID");
    ds->insert();
    ds->setValue("SERIE", "SEM CHAVE");
    // Posting without SERIE_ID throws DataError and keeps the row in Insert, so the clerk can
    // still type the key.
    QVERIFY_THROWS_EXCEPTION(data::DataError, ds->post());
    QCOMPARE(ds->state(), TableDataset::State::Insert);
    ds->cancel();
}

void TstDataset::fieldAccessConversions()
{
    auto &att = db_->attachment();
    auto ds = openTable(att, "TIPOS", "ID");
    ds->insert();
    ds->setValue("id", "7");           // text into an integer, column name in any case
    ds->setValue("DIA", "30/03/2026"); // the screens' date form
    // The comma is the decimal separator, and the value is kept with the column's scale 2, hence
    // "1234.50".
    ds->setValue("VALOR", "1234,5");
    ds->setValue("HORA", ""); // nothing typed: NULL
    // 31/02/2026 is no date and is refused. A 61-character text is also refused, since TXT is
    // VARCHAR(60).
    QVERIFY_THROWS_EXCEPTION(fb::ConversionError, ds->setValue("DIA", "31/02/2026"));
    QVERIFY_THROWS_EXCEPTION(fb::ConversionError, ds->setValue("TXT", QString(61, 'A')));
    QVERIFY_THROWS_EXCEPTION(data::DataError, ds->setValue("NAO_EXISTE", 1));
    ds->post();
    QCOMPARE(ds->asInteger("ID"), 7);
    QCOMPARE(ds->asDate("DIA"), QDate(2026, 3, 30));
    QCOMPARE(ds->asString("DIA"), QStringLiteral("30/03/2026"));
    QCOMPARE(ds->asString("VALOR"), QStringLiteral("1234.50"));
    QVERIFY(ds->isNull("HORA"));
    // TXT stays null because the rejected text was never stored.
    QVERIFY(ds->isNull("TXT"));
}

void TstDataset::sortBeyondTheFirstBytes_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QList<Value>>("values"); // stored in this order; expected sorted
    // The names share their first 13 bytes. By bytes, MARIA comes first, then the EDUARDA names
    // (DOS before SILVA, with the duplicate kept), then EDUARDO.
    QTest::newRow("long shared prefix")
        << "TXT" << QList<Value>{"MARIA EDUARDA SILVA", "MARIA EDUARDA", "MARIA EDUARDA DOS SANTOS",
                                 "MARIA EDUARDA SILVA", "MARIA EDUARDO", "MARIA"};
    // Sorted, these are -7.00, -0.01, 0.00 and 0.05.
    QTest::newRow("negative and positive numerics")
        << "VALOR"
        << QList<Value>{fb::Decimal{5, -2}, fb::Decimal{-700, -2}, fb::Decimal{0, -2}, fb::Decimal{-1, -2}};
    QTest::newRow("dates across years")
        << "DIA" << QList<Value>{QDate(2024, 1, 1), QDate(1899, 12, 31), QDate(2023, 12, 31)};
    // Sorted, these are INT64_MIN, -1, 1 and INT64_MAX.
    QTest::newRow("bigints around zero")
        << "GRANDE" << QList<Value>{qint64(1), qint64(INT64_MIN), qint64(-1), qint64(INT64_MAX)};
}

void TstDataset::sortBeyondTheFirstBytes()
{
    QFETCH(QString, field);
    QFETCH(QList<Value>, values);
    auto &att = db_->attachment();
    for (int i = 0; i < values.size(); ++i)
        att.executeOnce(QStringLiteral("INSERT INTO TIPOS (ID, %1) VALUES (?, ?)").arg(field),
                        {i + 1, values[i]});
    auto ds = openTable(att, "TIPOS", "ID");
    ds->setIndexFieldNames(field);
    QList<Value> got;
    for (ds->first(); !ds->eof(); ds->next())
        got << ds->value(field);
    const auto less = [](const Value &a, const Value &b) {
        // Text is compared as UTF-8 bytes, numerics and dates with their own operators, and
        // anything else by toInt.
        if (a.holds<QString>())
            return a.get<QString>().toUtf8() < b.get<QString>().toUtf8();
        if (a.holds<fb::Decimal>())
            return a.get<fb::Decimal>() < b.get<fb::Decimal>();
        if (a.holds<QDate>())
            return a.get<QDate>() < b.get<QDate>();
        return a.toInt() < b.toInt();
    };
    QList<Value> expected = values;
    // stable_sort keeps the two equal names in their stored order.
    std::stable_sort(expected.begin(), expected.end(), less);
    QCOMPARE(got, expected);
    // A row edited afterwards takes its sorted place without a full re-sort.
    ds->first();
    ds->edit();
    // The first row takes the largest-or-last value given. After the post, each visible row must
    // be no less than the one before it.
    ds->setValue(field, values.last());
    ds->post();
    QCOMPARE(ds->value(field), values.last());
    for (int i = 1; i < ds->recordCount(); ++i)
        QVERIFY(!less(ds->visibleValue(i, ds->fieldIndex(field)),
                      ds->visibleValue(i - 1, ds->fieldIndex(field))));
}

QTEST_GUILESS_MAIN(TstDataset)
#include "tst_dataset.moc"
