#pragma once
// A table dataset: the server query, the provider that writes changes back, and the cached rows
// with cursor, filter, sort index, aggregates and change log.
#include "data/FilterExpression.h"
#include "data/PackedRow.h"
#include "fb/Fb.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <deque>
#include <functional>
#include <map>
#include <unordered_map>
#include <optional>

namespace data {

// What one apply sent back: how many changes the server refused, and why.
struct ApplyResult {
    int applied = 0;
    int refused = 0;
    QStringList reasons;
    // Where the first refused change stands among the changes sent, in the order they were made
    // (0-based); -1 when none was refused.
    int firstRefused = -1;
    bool ok() const { return refused == 0; }
};

class TableDataset : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    enum class RowStatus : uint8_t { Unchanged, Inserted, Modified, Deleted };

    // `sql` is the server query ("select * from T" or with a "where ... = :id" for details);
    // `table` the table the provider writes to.
    TableDataset(const QString &name, const QString &table, const QString &sql, QObject *parent = nullptr);
    ~TableDataset() override;

    const QString &name() const { return name_; }
    const QString &tableName() const { return table_; }
    const QString &sql() const { return sql_; }
    void setConnection(fb::Attachment *attachment) { att_ = attachment; }
    fb::Attachment *connection() const { return att_; }
    // How long an apply waits for a row another workstation holds, in seconds.
    void setLockTimeout(int seconds) { lockTimeout_ = seconds; }

    // Parameters of the server query, written ":name" in its text; their values are sent at open.
    QStringList paramNames() const { return paramNames_; }
    void setParam(const QString &name, const fb::Value &value);
    fb::Value param(const QString &name) const;

    // Declared field properties, kept across open and close.
    void setKeyField(const QString &field) { keyField_ = field.toUpper(); }
    const QString &keyField() const { return keyField_; }
    void setDisplayLabel(const QString &field, const QString &label);
    // How messages name a field: the caption the screen shows beside it, else its display label,
    // else its name.
    QString caption(const QString &field) const;
    void setCaption(const QString &field, const QString &caption);
    void setEditMask(const QString &field, const QString &mask);
    // A text column that holds whole numbers: a sort on it orders them by value (2 before 10),
    // and texts that are no number after them. The stored texts stay as they are.
    void setNumericText(const QString &field);
    // A looked-up column: the value of `sourceField` in the row of `source` whose `sourceKey`
    // equals this row's `keyField` (empty when there is none). Read only; it always shows what
    // `source` holds now, its filter aside.
    void addLookupField(const QString &name, FieldType type, const QString &keyField, TableDataset *source,
                        const QString &sourceKey, const QString &sourceField);

    // Binary large objects (pictures, files) are not read at open: a row keeps only whether it has
    // one, and the bytes are read from the server, by the row's key, when its value is asked for
    // (the current row's last one is kept). A new or changed value stays in the row until it is
    // applied. Needs the key field; without it the objects are read whole at open. Takes effect
    // at the next open.
    void setDeferredBlobs(bool on) { deferBlobs_ = on; }
    bool deferredBlobs() const { return deferBlobs_; }

    // Nested detail: this dataset shows the rows whose `detailField` equals the master's
    // current `masterField`; the master's apply also sends this dataset's changes.
    void setMaster(TableDataset *master, const QString &masterField = QStringLiteral("ID"),
                   const QString &detailField = QStringLiteral("ID"));
    TableDataset *master() const { return master_; }

    // --- lifecycle -------------------------------------------------------------------------
    // Server errors of open, refresh and apply are thrown (or, for apply's refused changes,
    // given as reasons) with the clerk's text of data/ServerErrors.h.
    void open(); // no effect when already open
    // Drops the rows. Unsent work (see hasUnsent) is never dropped here: closing over it is a
    // fault of the caller and throws std::logic_error; a step that reads the table again goes
    // through reload() or refresh(), and a clerk's "give up" through cancelUpdates() first.
    void close();
    // Reading the table again: the unsent work is settled first (settleUnsent), then the dataset
    // is closed, `whileClosed` runs (a filter flag or text to set before the rows come back) and
    // it is opened again.
    void reload(const std::function<void()> &whileClosed = {});
    // Settles unsent work first, then finishes a pending edit here and in the details; refused
    // while changes are still pending.
    void refresh();

    // --- unsent work ---------------------------------------------------------------------------
    // A row being typed (an insert, or an edit with something changed) or changes not yet sent
    // to the server, here or in a detail.
    bool hasUnsent() const;
    // Steps that would take unsent work out of sight (reading the table again, a new filter, a
    // master moving under a detail being typed) first run these guards, in the order added,
    // while something is still unsent: a guard sends the work, gives it up, or throws data::Abort
    // to stop the step with everything kept as it was. `owner` removes its guard when it dies.
    void addUnsentGuard(QObject *owner, std::function<void()> guard);
    // Runs the guards (the details' first, then this one's) while work is unsent; throws
    // DataError when none settled it.
    void settleUnsent();
    bool isActive() const { return state_ != State::Inactive; }
    State state() const { return state_; }
    bool isEditing() const { return state_ == State::Edit || state_ == State::Insert; }

    // --- fields ----------------------------------------------------------------------------
    // The stored columns, then the looked-up ones.
    const std::vector<FieldDef> &fields() const { return allFields_; }
    int fieldIndex(const QString &name) const;        // any letter case; -1 when absent
    const FieldDef &field(const QString &name) const; // throws DataError when absent
    fb::Value value(const QString &name) const;       // current row (its edit buffer while editing)
    fb::Value value(int field) const;
    QString asString(const QString &name) const { return value(name).toString(); }
    qint64 asInteger(const QString &name) const { return value(name).toInt(); }
    QDate asDate(const QString &name) const { return value(name).toDate(); }
    bool isNull(const QString &name) const { return value(name).isNull(); }
    void setValue(const QString &name, const fb::Value &value); // requires edit or insert state
    fb::Value oldValue(const QString &name) const;              // as loaded, before pending changes

    // --- cursor ----------------------------------------------------------------------------
    int recordCount() const { return int(view_.size()); }
    int recNo() const { return cursor_; } // 0-based position in the visible rows; -1 when empty
    bool isEmpty() const { return view_.empty(); }
    bool bof() const { return bof_; }
    bool eof() const { return eof_; }
    void first();
    void last();
    void next();
    void prior();
    void moveTo(int visibleRow); // posts a pending edit first, as every move does
    bool locate(const QString &fields, const QList<fb::Value> &values, bool caseInsensitive = false,
                bool partialKey = false);

    // --- editing ---------------------------------------------------------------------------
    void insert();
    void append();
    // Appends many rows at once as inserted changes: each row's values in the order of `fields`,
    // the other fields empty. What append, setValue and post do row by row, with the visible rows
    // rebuilt and the views told once at the end; the last row becomes current. Every row is
    // checked first: a required field left empty or a value its field cannot take throws, with
    // nothing appended. Not for details. The before-post hooks do not run: they finish what is
    // being typed into a row, and no row is being typed into.
    void appendRows(const QStringList &fields, const QVector<QList<fb::Value>> &rows);
    void edit();
    void post();
    void cancel();
    void remove();          // "delete"
    void checkBrowseMode(); // posts a pending edit (cancels an untouched one)
    // Hooks run before every post, in the order added: `implicit` is true when the dataset
    // starts the post by itself (a cursor move, filter, sort, refresh or apply). A hook may throw
    // (data::Abort to stop silently): the row stays in edit state and the operation that asked
    // for the post stops with that exception. `owner` removes its hooks when it dies.
    void addBeforePost(QObject *owner, std::function<void(bool implicit)> hook);
    bool isModified() const { return modified_; }

    // --- change log and apply --------------------------------------------------------------
    int changeCount() const;
    RowStatus rowStatus(int visibleRow) const;
    ApplyResult applyUpdates(int maxErrors = 0);
    void cancelUpdates(); // a master's cancel gives up its details' changes too

    // --- filter, sort, aggregates ----------------------------------------------------------
    void setFilter(const QString &text);
    const QString &filter() const { return filterText_; }
    void setFiltered(bool on);
    bool filtered() const { return filtered_; }
    void setIndexFieldNames(const QString &field); // empty: load order
    const QString &indexFieldNames() const { return sortField_; }
    // "sum(col)" or "count(col)"; the value has no value when no row is visible.
    void addAggregate(const QString &name, const QString &expression);
    std::optional<fb::Value> aggregate(const QString &name) const;

    // --- for grids and reports -------------------------------------------------------------
    fb::Value visibleValue(int visibleRow, int field) const;
    // The stored values of `fields` in every live row, whether the filter shows it or not
    // (deleted rows and a row still being inserted left out; a row being edited as stored), in the
    // dataset's order. An unknown field reads as null.
    QList<QList<fb::Value>> allRows(const QStringList &fields) const;
    // Bytes held by the cached rows (for the benchmark).
    size_t cacheBytes() const;

    // --- following other workstations ------------------------------------------------------
    // A dataset that follows the server keeps, from every full read, the number of the last entry
    // of the change log (MUDANCAS, filled by the table's triggers); refreshChanged() then reads
    // only the entries after it and the rows they name, by key. Needs the key field and a query
    // without parameters; never for a detail. Takes effect at the next open.
    void setFollowsServer(bool on) { follows_ = on; }
    bool followsServer() const { return follows_ && !master_ && paramNames_.isEmpty() && !keyField_.isEmpty(); }
    // Puts in place the rows other connections changed since the last read: new rows added,
    // changed ones replaced, deleted ones removed, with filter, order, current row and aggregates
    // kept right and rowsChanged emitted once (not at all when nothing changed). Rows this
    // connection wrote are left alone: the dataset already holds them. While a row is being typed
    // or changes are unsent it reads nothing: the dataset is marked out of date and the refresh
    // runs by itself once the work is sent or given up. False when it was held back or the
    // dataset does not follow the server (or is closed).
    bool refreshChanged();
    bool isOutOfDate() const { return outOfDate_; }
    // What the last refreshChanged() did (for tests and the benchmark).
    struct FollowStats {
        int entries = 0; // log entries read
        int rows = 0;    // rows read again by key (changed or new)
        int removed = 0; // rows gone from the server
        double serverMs = 0; // reading the log and the rows
        double mergeMs = 0;  // putting them in place
    };
    const FollowStats &lastFollow() const { return lastFollow_; }

signals:
    void stateChanged();
    void rowsChanged();          // rows, filter or order changed: the visible list was rebuilt
    void currentChanged();       // cursor moved
    void currentValuesChanged(); // a value of the current row changed (edit buffer, post, cancel)
    // The rows may be older than the server's: a refresh waits for the row being typed.
    void outOfDateChanged(bool outOfDate);

private:
    struct Rec {
        PackedRow current;
        PackedRow original; // values as loaded, kept while modified or deleted
        RowStatus status = RowStatus::Unchanged;
        quint64 changeSeq = 0;
        bool passes = false; // the filter's answer, while the visible rows are being rebuilt
        // The bytes the server held, when the change began, of the objects left on the server:
        // what an update or delete compares them with (null entries: nothing to compare).
        std::shared_ptr<QList<fb::Value>> serverBlobs;
        bool gone = false; // deleted on the server by another workstation; dropped at the next compaction
    };
    struct Aggregate {
        QString name;
        bool sum = true;
        int field = -1;
        QString column;
        std::optional<fb::Value> value;
    };

    void requireActive() const;
    void requireEditing() const;
    void load();
    void rebuildView(Rec *keep = nullptr); // order and filter anew
    void rebuildOrder();
    void refilter(Rec *keep = nullptr); // the visible rows from the ordered ones
    void placeInOrder(Rec *rec);        // after a post: the row's place in the order
    void computeAggregates();
    Rec *pendingInsert() const { return inserting_ ? editing_ : nullptr; }
    void setCursor(int pos, bool notify = true);
    Rec *currentRec() const;
    void startEditBuffer(Rec *rec);
    void compileFilter();
    void masterMoved();
    bool rowLess(const Rec *a, const Rec *b) const;
    struct Change {
        TableDataset *ds;
        Rec *rec;
    };
    // One transaction: every change, then commit; rolled back when any is refused.
    void sendChanges(const std::vector<Change> &changes, int maxErrors, ApplyResult &result);
    void commitLog();
    // Every step that changes a row's status, or which row is being inserted, calls this.
    void changesMoved() { changeCount_ = -1; }
    mutable int changeCount_ = -1; // changeCount() as last counted; -1: to count again
    QString insertSql(QList<fb::Value> &params, const Rec &rec) const;
    QString updateSql(QList<fb::Value> &params, const Rec &rec) const;
    QString deleteSql(QList<fb::Value> &params, const Rec &rec) const;
    QString oneRowOnly() const;
    QString whereAll(QList<fb::Value> &params, const Rec &rec) const;
    // Before a row's first change: the bytes of its objects left on the server, for the check
    // that nobody changed them meanwhile.
    void keepServerBlobs(Rec &rec) const;

    QString name_, table_, sql_, keyField_;
    QString serverSql_; // sql_ with its ":name" parameters turned into markers
    QStringList paramNames_;
    QList<fb::Value> paramValues_;
    fb::Attachment *att_ = nullptr;
    int lockTimeout_ = 10;
    State state_ = State::Inactive;
    std::vector<FieldDef> fields_;
    QHash<QString, QString> labels_, masks_, captions_;
    QSet<QString> numericText_;
    std::unique_ptr<RowArena> arena_; // memory of the loaded rows
    std::deque<Rec> store_;           // stable addresses
    std::vector<Rec *> ordered_;      // live rows in sort order (deleted excluded)
    std::vector<Rec *> view_;         // visible rows
    int cursor_ = -1;
    bool bof_ = true, eof_ = true;
    quint64 nextSeq_ = 1;
    // edit buffer
    Rec *editing_ = nullptr;
    QList<fb::Value> buffer_;
    bool modified_ = false;
    bool inserting_ = false;
    // filter and sort
    QString filterText_;
    bool filtered_ = false;
    std::unique_ptr<FilterExpression> filterExpr_;
    QString sortField_;
    int sortIndex_ = -1;
    std::vector<Aggregate> aggregates_;
    // looked-up columns
    struct Lookup {
        FieldDef def;
        QString keyField;
        int keyIndex = -1;
        QPointer<TableDataset> source;
        QString sourceKey, sourceField;
        mutable QHash<QString, fb::Value> values; // source key as text -> value
        mutable bool stale = true;
    };
    std::vector<Lookup> lookups_;
    std::vector<FieldDef> allFields_; // fields_ then the looked-up columns
    int storedIndex(const QString &name) const;
    void resolveLookups();
    fb::Value lookupValue(size_t k, const fb::Value &key) const;

    // master/detail
    TableDataset *master_ = nullptr;
    QString masterField_, detailField_;
    std::vector<TableDataset *> details_;
    struct BeforePost {
        QPointer<QObject> owner;
        std::function<void(bool)> hook;
    };
    std::vector<BeforePost> beforePost_;
    std::vector<BeforePost> unsentGuards_;
    bool settling_ = false;
    bool ownUnsent() const;
    bool mayHaveUnsent() const;
    // A public cursor move: the row being typed here is posted, and details with unsent work are
    // settled while the master still shows the row they belong to.
    void beforeMove(int target);
    void runBeforePost(bool implicit);
    void postRow();
    // The value of field i in a stored row, read from the server when it was left there.
    fb::Value rowValue(const Rec &rec, int i) const;
    QByteArray fetchBlob(const Rec &rec, int field) const;
    void leaveBlobsOnServer(Rec &rec); // after an apply: the sent bytes go back to the server
    bool deferBlobs_ = false;
    std::vector<bool> bufferOnServer_; // fields of the edit buffer whose bytes are on the server
    struct FetchedBlob {
        const Rec *rec = nullptr;
        int field = -1;
        QByteArray bytes;
        bool isNull = false;
    };
    mutable FetchedBlob fetched_;

    // following other workstations (TableDatasetFollow.cpp)
    bool follows_ = false;
    bool outOfDate_ = false;
    bool refreshQueued_ = false;
    qint64 logLast_ = -1;                 // the last change-log entry read; -1: none yet
    std::map<qint64, qint64> logGaps_;    // entries not yet committed when later ones were read -> when seen missing
    FollowStats lastFollow_;
    void markFollowPoint(fb::Transaction &tra); // at a full read
    void setOutOfDate(bool on);
    void refreshWhenSettled();                  // after an apply or cancel, when one was held back
    std::unordered_map<qint64, PackedRow> readByKey(fb::Transaction &tra, const QList<qint64> &keys) const;
    void mergeServerRows(const QList<qint64> &keys, std::unordered_map<qint64, PackedRow> &fresh);
};

const char *stateName(TableDataset::State s);

// A search's filter: the new text replaces the old one and the filter is on, with the visible rows
// rebuilt once (what turning the filter off, setting the text and turning it on again leaves).
void replaceFilter(TableDataset &dataset, const QString &text);

// The date in `field` of the current row; none when the dataset is closed or empty, or the value
// is blank or no date (age labels go empty instead of failing).
std::optional<QDate> currentDate(const TableDataset &dataset, const QString &field);

} // namespace data
