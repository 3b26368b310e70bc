/*
 * Caches one query's rows and edits them locally. load reads every row into packed rows in one
 * arena, kept in store_, and orders pointers to them in ordered_, in load order or by the sort
 * field. refilter narrows ordered_ into view_ by filter and master link, and the cursor moves over
 * view_. Edits go through a buffer of values; post packs the buffer into a new current row and
 * keeps the loaded row as its original. Each changed row gets a sequence number, and applyUpdates
 * sends a master's and its details' changes in one transaction, all or nothing. Most operations
 * first finish the edit and settle unsent work, because the buffer, cursor and fetched blob cache
 * point into the rows.
 */
#include "data/TableDataset.h"

#include "data/ServerErrors.h"

#include <QHash>
#include <QRegularExpression>
#include <QScopeGuard>
#include <stdexcept>
#include <algorithm>

namespace data {
namespace {

constexpr qint64 kDateBase = 2400001;

// Quotes doubled inside, as SQL identifiers need: A"B becomes "A""B".
QString quotedName(const QString &identifier)
{
    return QLatin1Char('"') + QString(identifier).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

// The order key of a text declared to hold whole numbers: the number its digits write (blanks
// around them allowed); any other text gets the largest key, after every number.
constexpr uint64_t kNotANumber = ~uint64_t(0);
// Examples: " 42 " gives 42, "007" gives 7, the same key as "7", and "4a" or an all-blank text
// gives kNotANumber. More than 18 digits also gives kNotANumber, which keeps v below 10^18 and so
// clear of uint64 overflow.
uint64_t numberKey(QByteArrayView b)
{
    qsizetype s = 0, e = b.size();
    while (s < e && b[s] == ' ')
        ++s;
    while (e > s && b[e - 1] == ' ')
        --e;
    if (s == e || e - s > 18)
        return kNotANumber;
    uint64_t v = 0;
    for (qsizetype k = s; k < e; ++k) {
        const char c = b[k];
        if (c < '0' || c > '9')
            return kNotANumber;
        v = v * 10 + uint64_t(c - '0');
    }
    return v;
}

// Orders two stored values of one field; NULL first.
int compareField(const FieldDef &f, const PackedRow &a, const PackedRow &b, int i)
{
    const bool na = a.isNull(i), nb = b.isNull(i);
    // A NULL on either side decides alone: two NULLs are equal, and a NULL comes before any value.
    if (na || nb)
        return na == nb ? 0 : na ? -1 : 1;
    auto cmp = [](auto x, auto y) { return x < y ? -1 : y < x ? 1 : 0; };
    switch (f.type) {
    case FieldType::Integer:
        return cmp(a.scalar<int32_t>(i), b.scalar<int32_t>(i));
    case FieldType::Bigint:
    case FieldType::Decimal:
        return cmp(a.scalar<qint64>(i), b.scalar<qint64>(i));
    case FieldType::Double:
        return cmp(a.scalar<double>(i), b.scalar<double>(i));
    case FieldType::Boolean:
        return cmp(a.scalar<uint8_t>(i), b.scalar<uint8_t>(i));
    case FieldType::Date:
        return cmp(a.scalar<int32_t>(i), b.scalar<int32_t>(i));
    case FieldType::Time:
        return cmp(a.scalar<uint32_t>(i), b.scalar<uint32_t>(i));
    // A timestamp is stored as 8 bytes, a 4-byte day followed by a 4-byte time; the day decides
    // first.
    case FieldType::Timestamp: {
        const auto ba = a.bytes(i), bb = b.bytes(i);
        int32_t da, db;
        uint32_t ta, tb;
        std::memcpy(&da, ba.data(), 4);
        std::memcpy(&db, bb.data(), 4);
        std::memcpy(&ta, ba.data() + 4, 4);
        std::memcpy(&tb, bb.data() + 4, 4);
        return da != db ? cmp(da, db) : cmp(ta, tb);
    }
    case FieldType::Text:
    case FieldType::FixedText:
    case FieldType::Memo:
    case FieldType::Blob:
        // Texts with different number keys order by number, so "9" comes before "10". Equal keys
        // fall through to the bytes: all non-numbers share kNotANumber, and "07" against "7" ends
        // up there too.
        if (f.numericText) {
            const uint64_t ka = numberKey(a.bytes(i)), kb = numberKey(b.bytes(i));
            if (ka != kb)
                return ka < kb ? -1 : 1;
        }
        // Bytes of UTF-8 compared as such: byte order, not a locale's order.
        return a.bytes(i).compare(b.bytes(i)) < 0 ? -1 : a.bytes(i) == b.bytes(i) ? 0 : 1;
    }
    return 0;
}

// Equality by stored bytes, with two NULLs equal. updateSql uses it to find the columns an edit
// changed.
bool sameField(const PackedRow &a, const PackedRow &b, int i)
{
    if (a.isNull(i) || b.isNull(i))
        return a.isNull(i) == b.isNull(i);
    return a.bytes(i) == b.bytes(i);
}

} // namespace

const char *stateName(TableDataset::State s)
{
    switch (s) {
    case TableDataset::State::Inactive:
        return "inactive";
    case TableDataset::State::Browse:
        return "browse";
    case TableDataset::State::Edit:
        return "edit";
    case TableDataset::State::Insert:
        return "insert";
    }
    return "";
}

// Example: "SELECT * FROM T WHERE A = :cod AND B = ':x'" gives the server "SELECT * FROM T WHERE A
// = ? AND B = ':x'" and paramNames_ ["cod"]. A name used twice gets two placeholders, both filled
// by one setParam. The table name is kept in upper case.
TableDataset::TableDataset(const QString &name, const QString &table, const QString &sql, QObject *parent)
    : QObject(parent), name_(name), table_(table.toUpper()), sql_(sql)
{
    setObjectName(name);
    // ":name" outside quotes is a parameter; everything else goes to the server as written.
    bool inQuote = false;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'')) {
            // A doubled quote inside a literal toggles twice, so the state stays right after it.
            inQuote = !inQuote;
        } else if (!inQuote && c == QLatin1Char(':') && i + 1 < sql.size() &&
                   (sql.at(i + 1).isLetter() || sql.at(i + 1) == QLatin1Char('_'))) {
            qsizetype j = i + 1;
            while (j < sql.size() && (sql.at(j).isLetterOrNumber() || sql.at(j) == QLatin1Char('_')))
                ++j;
            paramNames_ << sql.mid(i + 1, j - i - 1);
            serverSql_ += QLatin1Char('?');
            // The loop's own increment then lands on the first character after the name.
            i = j - 1;
            continue;
        }
        serverSql_ += c;
    }
    // Every parameter starts as a null value.
    paramValues_.resize(paramNames_.size());
}

void TableDataset::setParam(const QString &name, const fb::Value &value)
{
    // Every placeholder with that name is set, the name compared case-insensitively. An unknown
    // name throws.
    bool found = false;
    for (qsizetype i = 0; i < paramNames_.size(); ++i)
        if (paramNames_[i].compare(name, Qt::CaseInsensitive) == 0) {
            paramValues_[i] = value;
            found = true;
        }
    if (!found)
        throw DataError(QStringLiteral("%1: Parâmetro '%2' não encontrado").arg(name_, name));
}

fb::Value TableDataset::param(const QString &name) const
{
    for (qsizetype i = 0; i < paramNames_.size(); ++i)
        if (paramNames_[i].compare(name, Qt::CaseInsensitive) == 0)
            return paramValues_[i];
    throw DataError(QStringLiteral("%1: Parâmetro '%2' não encontrado").arg(name_, name));
}

TableDataset::~TableDataset() = default;

void TableDataset::setDisplayLabel(const QString &field, const QString &label)
{
    // Kept by upper-case name as well, so load gives it again to the fields of every later read.
    labels_.insert(field.toUpper(), label);
    if (const int i = storedIndex(field); i >= 0)
        fields_[size_t(i)].displayLabel = label;
    // Lookup definitions and allFields_ are rebuilt, so field() sees the new label.
    resolveLookups();
}

void TableDataset::setNumericText(const QString &field)
{
    // Flagged only on text fields, here and in load. The flag changes sort order, not a sort
    // already built.
    numericText_.insert(field.toUpper());
    if (const int i = storedIndex(field); i >= 0 && fields_[size_t(i)].isText())
        fields_[size_t(i)].numericText = true;
    resolveLookups();
}

void TableDataset::setCaption(const QString &field, const QString &caption)
{
    captions_.insert(field.toUpper(), caption);
}

// An explicit caption comes first, then the display label, then the upper-case name.
QString TableDataset::caption(const QString &field) const
{
    if (const QString c = captions_.value(field.toUpper()); !c.isEmpty())
        return c;
    const QString label = labels_.value(field.toUpper());
    return label.isEmpty() ? field.toUpper() : label;
}

void TableDataset::setEditMask(const QString &field, const QString &mask)
{
    masks_.insert(field.toUpper(), mask);
    if (const int i = storedIndex(field); i >= 0)
        fields_[size_t(i)].editMask = mask;
    resolveLookups();
}

// The detail joins the master's list of details and refilters whenever the master's current row or
// its values change. Each call adds one more entry and one more pair of connections.
void TableDataset::setMaster(TableDataset *master, const QString &masterField, const QString &detailField)
{
    master_ = master;
    masterField_ = masterField.toUpper();
    detailField_ = detailField.toUpper();
    master->details_.push_back(this);
    connect(master, &TableDataset::currentChanged, this, &TableDataset::masterMoved);
    connect(master, &TableDataset::currentValuesChanged, this, &TableDataset::masterMoved);
}

// ---------------------------------------------------------------------------------------------
// lifecycle

void TableDataset::requireActive() const
{
    if (state_ == State::Inactive)
        throw DataError(
            QStringLiteral("%1: Não é possível executar esta operação em um dataset fechado").arg(name_));
}

void TableDataset::requireEditing() const
{
    if (!isEditing())
        throw DataError(QStringLiteral("%1: O dataset não está em modo de edição ou inserção").arg(name_));
}

void TableDataset::open()
{
    if (state_ != State::Inactive)
        return;
    // A detail whose master is closed opens through the master, whose open opens its details in
    // turn.
    if (master_ && !master_->isActive()) {
        master_->open(); // opens its details, this one included
        return;
    }
    load();
    state_ = State::Browse;
    emit stateChanged();
    emit rowsChanged();
    emit currentChanged();
    // Details open after the master is in browse mode, so their link filter can read the master's
    // current value.
    for (TableDataset *d : details_)
        d->open();
}

// Rows, fields and arena are built in locals; the dataset's own members change only after the read
// has succeeded, so a failed reload leaves the old rows in place.
void TableDataset::load()
{
    if (!att_)
        throw DataError(QStringLiteral("%1: sem conexão com o banco de dados").arg(name_));
    if (isEditing())
        throw DataError(QStringLiteral("%1: termine a edição do registro antes de recarregar").arg(name_));
    std::vector<FieldDef> defs;
    std::deque<Rec> rows;
    auto arena = std::make_unique<RowArena>();
    int sortIndex = -1;
    try {
        fb::Transaction tra(*att_, fb::TransactionOptions::readCommittedReadOnly());
        fb::Statement stmt(tra, serverSql_);
        for (const fb::Column &c : stmt.outputs()) {
            FieldDef d = FieldDef::fromColumn(c);
            // The key, labels, masks and numeric text flags come from settings kept by upper-case
            // name, so they survive each reload.
            d.key = d.name == keyField_;
            d.displayLabel = labels_.value(d.name);
            d.editMask = masks_.value(d.name);
            d.numericText = d.isText() && numericText_.contains(d.name);
            // Only Blob fields are deferred; Memo fields are always read whole.
            d.deferred = deferBlobs_ && d.type == FieldType::Blob;
            defs.push_back(d);
        }
        // Deferred objects are fetched by key: without one in the query they are read whole.
        if (std::none_of(defs.begin(), defs.end(), [](const FieldDef &d) { return d.key; }))
            for (FieldDef &d : defs)
                d.deferred = false;
        // Everything that can fail is settled before the old rows are given up: the cursor, the
        // order and the edit buffer point into them.
        if (!sortField_.isEmpty()) {
            for (size_t i = 0; i < defs.size() && sortIndex < 0; ++i)
                if (defs[i].name.compare(sortField_, Qt::CaseInsensitive) == 0)
                    sortIndex = int(i);
            if (sortIndex < 0)
                throw DataError(QStringLiteral("%1: campo '%2' não encontrado").arg(name_, sortField_));
        }
        // The filter text may have been set while closed: it is read now, against these fields
        // (and built again once they are the dataset's own, since it keeps them by address).
        if (filtered_)
            const FilterExpression readable(filterText_, defs);
        // The change log's last entry before the rows: a change committed while they are read is
        // read again, by key, at the next refreshChanged().
        if (followsServer())
            markFollowPoint(tra);
        {
            // The cursor is closed at the end of this block, before the commit.
            auto rs = stmt.openCursor(paramValues_);
            std::vector<char> scratch;
            while (rs->next())
                rows.push_back(
                    Rec{PackedRow::fromResult(defs, *rs, scratch, arena.get()), {}, RowStatus::Unchanged, 0, false, {}, false});
        }
        tra.commit();
    } catch (const fb::Error &e) {
        throw translated(e, this);
    }
    // Pointers into the old rows are dropped before those rows go; fetched_ also names a row by
    // address.
    view_.clear();
    ordered_.clear();
    fetched_ = {};
    fields_ = std::move(defs);
    resolveLookups();
    store_ = std::move(rows); // the old rows go before the arena that holds them
    changesMoved();
    arena_ = std::move(arena);
    sortIndex_ = sortIndex;
    // Column positions may have moved: aggregate fields are looked up again by name.
    for (auto &a : aggregates_)
        a.field = storedIndex(a.column);
    filterExpr_.reset();
    if (filtered_)
        compileFilter();
    rebuildView();
    setOutOfDate(false);
}

void TableDataset::close()
{
    if (state_ == State::Inactive)
        return;
    // Closing with unsent changes is refused; details with unsent work count too, through
    // hasUnsent.
    if (hasUnsent())
        throw std::logic_error(
            QStringLiteral("%1: fechado com alterações não enviadas ao servidor").arg(name_).toStdString());
    // Details close first, while the master's rows still exist.
    for (TableDataset *d : details_)
        d->close();
    store_.clear();
    changesMoved();
    arena_.reset();
    fetched_ = {};
    ordered_.clear();
    view_.clear();
    buffer_.clear();
    bufferOnServer_.clear();
    editing_ = nullptr;
    inserting_ = modified_ = false;
    cursor_ = -1;
    bof_ = eof_ = true;
    filterExpr_.reset();
    logLast_ = -1;
    logGaps_.clear();
    setOutOfDate(false);
    state_ = State::Inactive;
    emit stateChanged();
    emit rowsChanged();
    emit currentChanged();
}

// Unsent work is settled first, so close cannot refuse. An edit left open after that holds nothing
// changed and is cancelled, in details too. whileClosed runs between close and open.
void TableDataset::reload(const std::function<void()> &whileClosed)
{
    settleUnsent();
    if (isEditing())
        cancel(); // an edit with nothing changed
    for (TableDataset *d : details_)
        if (d->isEditing())
            d->cancel();
    close();
    if (whileClosed)
        whileClosed();
    open();
}

// An insert always counts as unsent, an edit only once a value was set, and so does any row in the
// change log.
bool TableDataset::ownUnsent() const
{
    if (!isActive())
        return false;
    if (state_ == State::Insert || (state_ == State::Edit && modified_))
        return true;
    return changeCount() > 0;
}

bool TableDataset::hasUnsent() const
{
    if (ownUnsent())
        return true;
    return std::any_of(details_.begin(), details_.end(), [](const TableDataset *d) { return d->hasUnsent(); });
}

void TableDataset::addUnsentGuard(QObject *owner, std::function<void()> guard)
{
    // Kept beside the before-post hooks; the wrapper drops the implicit flag these guards do not
    // take.
    unsentGuards_.push_back({owner, [g = std::move(guard)](bool) { g(); }});
}

bool TableDataset::mayHaveUnsent() const
{
    // A row in edit state may hold what the controls have not written into it yet: its guards
    // look first.
    return isEditing() || hasUnsent() ||
           std::any_of(details_.begin(), details_.end(), [](const TableDataset *d) { return d->mayHaveUnsent(); });
}

// settling_ keeps a guard from starting this again through the dataset. Details settle first, then
// this dataset's guards run on a copy, since a guard may add or remove guards. Guards whose owner
// is gone are dropped first. Whatever is still unsent afterwards throws.
void TableDataset::settleUnsent()
{
    if (settling_ || !isActive() || !mayHaveUnsent())
        return;
    settling_ = true;
    const auto done = qScopeGuard([this] { settling_ = false; });
    for (TableDataset *d : details_)
        d->settleUnsent();
    std::erase_if(unsentGuards_, [](const BeforePost &b) { return !b.owner; });
    const std::vector<BeforePost> guards = unsentGuards_;
    for (const BeforePost &g : guards)
        if (g.owner && (isEditing() || ownUnsent()))
            g.hook(false);
    if (hasUnsent())
        throw DataError(QStringLiteral("%1: há alterações que ainda não foram enviadas ao servidor; "
                                       "salve ou cancele antes")
                            .arg(name_));
}

void TableDataset::beforeMove(int target)
{
    requireActive();
    // Details are settled only for a move to a different, existing row. The edit of this dataset
    // is finished on every call.
    if (target != cursor_ && target >= 0 && target < int(view_.size()))
        for (TableDataset *d : details_)
            d->settleUnsent();
    checkBrowseMode();
}

void TableDataset::refresh()
{
    requireActive();
    settleUnsent();
    checkBrowseMode();
    // A detail row being edited is finished as a move would finish it: reloading the details
    // under an edit buffer would leave it pointing at rows that are gone.
    for (TableDataset *d : details_)
        if (d->isActive())
            d->checkBrowseMode();
    // Pending changes here or in any active detail refuse the refresh, since load would drop them.
    if (changeCount() > 0)
        throw DataError(
            QStringLiteral("%1: Deve aplicar ou cancelar as alterações antes de atualizar").arg(name_));
    for (TableDataset *d : details_)
        if (d->isActive() && d->changeCount() > 0)
            throw DataError(QStringLiteral("%1: Deve aplicar ou cancelar as alterações antes de atualizar")
                                .arg(d->name_));
    const int pos = cursor_;
    load();
    // The cursor keeps its position by index, clamped to the new row count.
    setCursor(std::min(pos, recordCount() - 1));
    emit rowsChanged();
    for (TableDataset *d : details_)
        if (d->isActive()) {
            d->load();
            emit d->rowsChanged();
            emit d->currentChanged();
        }
}

// ---------------------------------------------------------------------------------------------
// fields

int TableDataset::storedIndex(const QString &name) const
{
    // Finds only stored columns, compared case-insensitively, and returns the first match or -1.
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// Stored fields come first; lookup fields are numbered after them. With 5 stored fields the first
// lookup is index 5, matching its place in allFields_.
int TableDataset::fieldIndex(const QString &name) const
{
    if (const int i = storedIndex(name); i >= 0)
        return i;
    for (size_t k = 0; k < lookups_.size(); ++k)
        if (lookups_[k].def.name.compare(name, Qt::CaseInsensitive) == 0)
            return int(fields_.size() + k);
    return -1;
}

const FieldDef &TableDataset::field(const QString &name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw DataError(QStringLiteral("%1: Campo '%2' não encontrado").arg(name_, name));
    // Indexes allFields_, which resolveLookups keeps as fields_ followed by the lookup
    // definitions.
    return allFields_[size_t(i)];
}

fb::Value TableDataset::value(int i) const
{
    // A lookup index resolves through the current value of its key field.
    if (i >= int(fields_.size()) && i < int(allFields_.size()))
        return lookupValue(size_t(i) - fields_.size(), value(lookups_[size_t(i) - fields_.size()].keyIndex));
    if (i < 0 || i >= int(fields_.size()))
        throw DataError(QStringLiteral("%1: campo %2 não existe").arg(name_).arg(i));
    if (isEditing()) {
        // A buffered field still marked as on the server has no value in the buffer; it is read
        // from the row being edited.
        if (size_t(i) < bufferOnServer_.size() && bufferOnServer_[size_t(i)] && editing_)
            return rowValue(*editing_, i);
        return buffer_.at(i);
    }
    const Rec *r = currentRec();
    return r ? rowValue(*r, i) : fb::Value();
}

// A value left on the server is fetched on demand. One fetched object is cached per dataset, by
// row address and field, so repeated reads of the same cell stay local; reading another cell
// replaces the cache.
fb::Value TableDataset::rowValue(const Rec &rec, int i) const
{
    if (!rec.current.isValid())
        return {};
    if (!rec.current.onServer(fields_, i))
        return rec.current.value(fields_, i);
    if (fetched_.rec != &rec || fetched_.field != i) {
        QByteArray bytes = fetchBlob(rec, i);
        fetched_.isNull = bytes.isNull();
        fetched_.bytes = std::move(bytes);
        fetched_.rec = &rec;
        fetched_.field = i;
    }
    return fetched_.isNull ? fb::Value() : fb::Value(fetched_.bytes);
}

// Reads one object column by the key field's value, in its own read-only transaction.
QByteArray TableDataset::fetchBlob(const Rec &rec, int field) const
{
    if (!att_)
        throw DataError(QStringLiteral("%1: sem conexão com o banco de dados").arg(name_));
    const int key = fieldIndex(keyField_);
    // The key as the server knows it: the loaded one while a change is pending.
    const PackedRow &row = rec.original.isValid() ? rec.original : rec.current;
    try {
        fb::Transaction tra(*att_, fb::TransactionOptions::readCommittedReadOnly());
        fb::Statement stmt(tra, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                    .arg(quotedName(fields_[size_t(field)].name), quotedName(table_),
                                         quotedName(keyField_)));
        auto rs = stmt.openCursor({row.value(fields_, key)});
        QByteArray bytes;
        if (rs->next() && !rs->isNull(0)) {
            bytes = rs->readBlob(0);
            // A readBlob result that is a null array on a non-null column becomes an empty array.
            if (bytes.isNull())
                bytes = QByteArray(""); // an empty object is a value, not a null
        }
        rs->close();
        tra.commit();
        return bytes;
    } catch (const fb::Error &e) {
        throw translated(e, this);
    }
}

fb::Value TableDataset::value(const QString &name) const
{
    requireActive();
    const int i = fieldIndex(name);
    if (i < 0)
        throw DataError(QStringLiteral("%1: Campo '%2' não encontrado").arg(name_, name));
    return value(i);
}

// For a changed row the loaded values; otherwise the row's present ones. A deferred original value
// is fetched from the server by the original key.
fb::Value TableDataset::oldValue(const QString &name) const
{
    requireActive();
    const int i = storedIndex(name);
    if (i < 0)
        throw DataError(QStringLiteral("%1: Campo '%2' não encontrado").arg(name_, name));
    const Rec *r = editing_ ? editing_ : currentRec();
    if (!r)
        return {};
    if (r->original.isValid())
        return r->original.onServer(fields_, i) ? fetchBlob(*r, i) : r->original.value(fields_, i);
    return rowValue(*r, i);
}

void TableDataset::setValue(const QString &name, const fb::Value &v)
{
    requireEditing();
    const int i = storedIndex(name);
    // A lookup field exists but cannot be set.
    if (i < 0 && fieldIndex(name) >= 0)
        throw DataError(QStringLiteral("%1: O campo '%2' não pode ser alterado").arg(name_, name));
    if (i < 0)
        throw DataError(QStringLiteral("%1: Campo '%2' não encontrado").arg(name_, name));
    const FieldDef &f = fields_[size_t(i)];
    fb::Value stored = v;
    // An empty text clears a field that is not text, as typing nothing would.
    if (!f.isText() && f.type != FieldType::Blob && !v.isNull() && v.holds<QString>() &&
        v.get<QString>().trimmed().isEmpty())
        stored = fb::Value();
    if (!stored.isNull()) {
        // Normalise to the field's own form now, so a bad value fails here and not at post.
        std::vector<char> bytes;
        try {
            // Encoding happens only to test that the value fits. A failure is reworded with the
            // field's caption.
            encodeField(f, stored, bytes);
        } catch (const fb::ConversionError &e) {
            throw fb::ConversionError(conversionText(f, caption(f.name), stored, e.message()));
        }
        // A round trip through a one-field packed row, so the buffer holds the value in its stored
        // form, the same form reading it back after post would give.
        const PackedRow one = PackedRow::fromValues({f}, {stored});
        stored = one.value({f}, 0);
    }
    buffer_[i] = stored;
    // The typed value now replaces the one left on the server.
    if (size_t(i) < bufferOnServer_.size())
        bufferOnServer_[size_t(i)] = false;
    modified_ = true;
    emit currentValuesChanged();
}

// ---------------------------------------------------------------------------------------------
// cursor

TableDataset::Rec *TableDataset::currentRec() const
{
    if (cursor_ < 0 || cursor_ >= int(view_.size()))
        return nullptr;
    return view_[size_t(cursor_)];
}

// Example: pos 10 with 3 visible rows puts the cursor on row 2; with none it becomes -1.
// currentChanged is emitted only when asked and when the position really changed.
void TableDataset::setCursor(int pos, bool notify)
{
    const int old = cursor_;
    cursor_ = view_.empty() ? -1 : std::clamp(pos, 0, int(view_.size()) - 1);
    if (notify && old != cursor_)
        emit currentChanged();
}

void TableDataset::first()
{
    // beforeMove runs before the cursor changes, so details settle while they still show the old
    // row.
    beforeMove(0);
    setCursor(0);
    bof_ = true;
    eof_ = view_.empty();
    emit currentChanged();
}

void TableDataset::last()
{
    beforeMove(int(view_.size()) - 1);
    setCursor(int(view_.size()) - 1);
    eof_ = true;
    bof_ = view_.empty();
    emit currentChanged();
}

void TableDataset::next()
{
    // At the last row this only sets eof_; the cursor stays.
    beforeMove(cursor_ + 1);
    if (cursor_ + 1 < int(view_.size())) {
        setCursor(cursor_ + 1);
        bof_ = eof_ = false;
    } else {
        eof_ = true;
    }
}

void TableDataset::prior()
{
    beforeMove(cursor_ - 1);
    if (cursor_ > 0) {
        setCursor(cursor_ - 1);
        bof_ = eof_ = false;
    } else {
        bof_ = true;
    }
}

void TableDataset::moveTo(int visibleRow)
{
    beforeMove(visibleRow);
    setCursor(visibleRow);
    bof_ = eof_ = false;
}

bool TableDataset::locate(const QString &fieldList, const QList<fb::Value> &values, bool caseInsensitive,
                          bool partialKey)
{
    requireActive();
    checkBrowseMode();
    // Fields are separated by ';', and their count must equal the number of values.
    const QStringList names = fieldList.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (names.size() != values.size())
        throw DataError(QStringLiteral("%1: locate com %2 campo(s) e %3 valor(es)")
                            .arg(name_)
                            .arg(names.size())
                            .arg(values.size()));
    std::vector<int> idx;
    for (const QString &n : names) {
        idx.push_back(storedIndex(n.trimmed()));
        if (idx.back() < 0)
            throw DataError(QStringLiteral("%1: Campo '%2' não encontrado").arg(name_, n));
    }
    const Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (size_t r = 0; r < view_.size(); ++r) {
        bool all = true;
        for (size_t k = 0; k < idx.size() && all; ++k) {
            const fb::Value have = view_[r]->current.value(fields_, idx[k]);
            const fb::Value &want = values[qsizetype(k)];
            // NULL matches only NULL.
            if (want.isNull() || have.isNull()) {
                all = want.isNull() && have.isNull();
            } else if (fields_[size_t(idx[k])].isText()) {
                const QString h = have.toString(), w = want.toString();
                // Text compares as strings, whole or, with partialKey, by prefix, with the case
                // rule asked for.
                all = partialKey ? h.startsWith(w, cs) : h.compare(w, cs) == 0;
            } else {
                // Other types compare after the wanted value goes through the field's stored form,
                // so 5 and "5" find the same integer.
                all = have.toString() == fb::Value(PackedRow::fromValues({fields_[size_t(idx[k])]}, {want})
                                                       .value({fields_[size_t(idx[k])]}, 0))
                                             .toString();
            }
        }
        // Only rows in view_ are searched; the first match wins.
        if (all) {
            // The details' unsent work is settled while they still show the row it belongs to;
            // settling may change the rows, so the search runs again.
            if (int(r) != cursor_ && std::any_of(details_.begin(), details_.end(),
                                                 [](const TableDataset *d) { return d->mayHaveUnsent(); })) {
                for (TableDataset *d : details_)
                    d->settleUnsent();
                // Settling may change or reorder the rows, so the search starts again; the second
                // pass finds the details with nothing left to settle.
                return locate(fieldList, values, caseInsensitive, partialKey);
            }
            setCursor(int(r));
            bof_ = eof_ = false;
            emit currentChanged();
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// editing

void TableDataset::startEditBuffer(Rec *rec)
{
    // Fills one buffer value per stored field: the row's values, or nulls for a new row. modified_
    // starts false, so an edit with no value set is cancelled rather than posted.
    buffer_.clear();
    bufferOnServer_.assign(fields_.size(), false);
    for (int i = 0; i < int(fields_.size()); ++i) {
        // A value left on the server stays there unless the edit replaces it.
        if (rec && rec->current.isValid() && rec->current.onServer(fields_, i))
            bufferOnServer_[size_t(i)] = true;
        buffer_ << (rec && rec->current.isValid() ? rec->current.value(fields_, i) : fb::Value());
    }
    modified_ = false;
}

void TableDataset::insert()
{
    requireActive();
    checkBrowseMode();
    // A detail cannot insert without a master row, unless the master is itself editing a new row.
    if (master_ && (!master_->isActive() || (master_->isEmpty() && !master_->isEditing())))
        throw DataError(QStringLiteral("%1: o registro mestre não existe").arg(name_));
    // The new row sits at the end of store_ and is shown at the cursor position. It joins ordered_
    // and gets its sequence number only when posted.
    store_.push_back(Rec{});
    Rec *rec = &store_.back();
    rec->status = RowStatus::Inserted;
    const int at = cursor_ < 0 ? 0 : cursor_;
    view_.insert(view_.begin() + at, rec);
    cursor_ = at;
    editing_ = rec;
    inserting_ = true;
    changesMoved();
    startEditBuffer(nullptr);
    if (master_)
        buffer_[storedIndex(detailField_)] = master_->value(masterField_);
    state_ = State::Insert;
    emit rowsChanged();
    emit stateChanged();
    emit currentChanged();
}

void TableDataset::append()
{
    requireActive();
    checkBrowseMode();
    // setCursor clamps to the last row; the assignment after it moves one past, so insert puts the
    // new row at the end of view_.
    setCursor(int(view_.size()));
    if (!view_.empty())
        cursor_ = int(view_.size()); // insert after the last row
    insert();
}

void TableDataset::appendRows(const QStringList &fields, const QVector<QList<fb::Value>> &rows)
{
    requireActive();
    checkBrowseMode();
    if (master_)
        throw DataError(QStringLiteral("%1: linhas em lote só num conjunto sem mestre").arg(name_));
    std::vector<int> at;
    for (const QString &f : fields) {
        at.push_back(storedIndex(f));
        if (at.back() < 0)
            field(f); // throws with the field's name
    }
    // Packed first: a row that cannot be taken leaves nothing appended.
    std::vector<PackedRow> packed;
    packed.reserve(size_t(rows.size()));
    QList<fb::Value> valores(qsizetype(fields_.size()));
    for (const QList<fb::Value> &row : rows) {
        std::fill(valores.begin(), valores.end(), fb::Value());
        // Values go to fields by position in `fields`; a row shorter than that list leaves the
        // rest null.
        for (size_t i = 0; i < at.size() && qsizetype(i) < row.size(); ++i)
            valores[at[i]] = row.at(qsizetype(i));
        for (size_t i = 0; i < fields_.size(); ++i)
            if (fields_[i].required && valores.at(qsizetype(i)).isNull())
                throw DataError(QStringLiteral("O campo '%1' deve ter um valor").arg(fields_[i].name));
        packed.push_back(PackedRow::fromValues(fields_, valores));
    }
    if (packed.empty())
        return;
    Rec *last = nullptr;
    for (PackedRow &p : packed) {
        store_.push_back(Rec{});
        last = &store_.back();
        last->current = std::move(p);
        last->status = RowStatus::Inserted;
        changesMoved();
        // Each row gets a sequence number, so applyUpdates sends them in the order given.
        last->changeSeq = nextSeq_++;
        ordered_.push_back(last);
    }
    // In a sorted view the order is built again; unsorted, the rows are already at the end of
    // ordered_. The cursor goes to the last row added.
    if (sortIndex_ >= 0)
        rebuildView(last);
    else
        refilter(last);
    emit rowsChanged();
    emit currentChanged();
    emit currentValuesChanged();
}

void TableDataset::edit()
{
    requireActive();
    if (isEditing())
        return;
    // Editing an empty view becomes an insert.
    if (view_.empty()) {
        insert();
        return;
    }
    editing_ = currentRec();
    // Objects left on the server are read before anything changes, so whereAll can compare them at
    // apply.
    keepServerBlobs(*editing_);
    startEditBuffer(editing_);
    state_ = State::Edit;
    emit stateChanged();
}

void TableDataset::addBeforePost(QObject *owner, std::function<void(bool implicit)> hook)
{
    beforePost_.push_back({owner, std::move(hook)});
}

// Hooks run on a copy, since a hook may add or remove hooks. A hook that posts or cancels ends the
// edit, and the hooks after it are skipped.
void TableDataset::runBeforePost(bool implicit)
{
    std::erase_if(beforePost_, [](const BeforePost &b) { return !b.owner; });
    const std::vector<BeforePost> hooks = beforePost_; // a hook may add or remove hooks
    for (const BeforePost &b : hooks)
        if (b.owner && isEditing())
            b.hook(implicit);
}

void TableDataset::post()
{
    requireActive();
    if (!isEditing())
        return;
    // Explicit post runs the hooks with implicit set to false; checkBrowseMode runs them with
    // true.
    runBeforePost(false);
    postRow();
}

void TableDataset::postRow()
{
    if (!isEditing())
        return;
    // A required field still null refuses the post, and the edit stays open.
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].required && buffer_[qsizetype(i)].isNull())
            throw DataError(QStringLiteral("O campo '%1' deve ter um valor").arg(fields_[i].name));
    Rec *rec = editing_;
    if (state_ == State::Insert || modified_) {
        PackedRow row = PackedRow::fromValues(fields_, buffer_, &bufferOnServer_);
        // Only the first change of a loaded row keeps its original, so the original is always what
        // was loaded. An inserted row stays Inserted.
        if (rec->status == RowStatus::Unchanged) {
            rec->original = std::move(rec->current);
            rec->status = RowStatus::Modified;
        }
        rec->current = std::move(row);
        // The sequence number is given once, so the row keeps its place from its first change.
        if (!rec->changeSeq)
            rec->changeSeq = nextSeq_++;
    }
    editing_ = nullptr;
    inserting_ = modified_ = false;
    changesMoved();
    buffer_.clear();
    bufferOnServer_.clear();
    state_ = State::Browse;
    // The posted row takes its sorted place and stays current if the filter shows it.
    placeInOrder(rec);
    refilter(rec);
    emit stateChanged();
    emit rowsChanged();
    emit currentChanged();
    emit currentValuesChanged();
}

void TableDataset::cancel()
{
    requireActive();
    if (!isEditing())
        return;
    // Only an insert has a row to drop; an edit leaves the row as it was, since changes lived only
    // in the buffer.
    if (state_ == State::Insert) {
        const auto it = std::find(view_.begin(), view_.end(), editing_);
        const int pos = int(it - view_.begin());
        view_.erase(it);
        store_.pop_back(); // the row being inserted is always the last one stored
        editing_ = nullptr;
        changesMoved();
        setCursor(pos, false);
        emit rowsChanged();
    }
    editing_ = nullptr;
    inserting_ = modified_ = false;
    changesMoved();
    buffer_.clear();
    bufferOnServer_.clear();
    state_ = State::Browse;
    emit stateChanged();
    emit currentChanged();
    emit currentValuesChanged();
    refreshWhenSettled();
}

void TableDataset::checkBrowseMode()
{
    if (!isEditing())
        return;
    // A hook may finish the edit itself, so the state is checked again after the hooks.
    runBeforePost(true);
    if (!isEditing())
        return;
    // Posts what was changed or inserted; an edit with nothing set is cancelled.
    if (state_ == State::Insert || modified_)
        postRow();
    else
        cancel();
}

void TableDataset::remove()
{
    requireActive();
    // Deleting the row being inserted just drops it.
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    if (state_ == State::Edit)
        cancel();
    Rec *rec = currentRec();
    if (!rec)
        throw DataError(QStringLiteral("%1: Não é possível excluir em um dataset vazio").arg(name_));
    keepServerBlobs(*rec);
    if (rec->status == RowStatus::Unchanged)
        rec->original = rec->current.clone();
    // An inserted row keeps its number; any other row gets a new one, so its delete goes in the
    // order it was made.
    if (!rec->changeSeq || rec->status != RowStatus::Inserted)
        rec->changeSeq = nextSeq_++;
    // A row inserted and deleted before any apply leaves nothing for the server.
    if (rec->status == RowStatus::Inserted)
        rec->original = PackedRow();
    rec->status = RowStatus::Deleted;
    changesMoved();
    const int pos = cursor_;
    // The row leaves ordered_ and view_ but stays in store_ until commitLog or cancelUpdates.
    ordered_.erase(std::find(ordered_.begin(), ordered_.end(), rec));
    view_.erase(view_.begin() + pos);
    computeAggregates();
    setCursor(pos, false);
    emit rowsChanged();
    emit currentChanged();
}

// ---------------------------------------------------------------------------------------------
// view: sort, filter, master link

bool TableDataset::rowLess(const Rec *a, const Rec *b) const
{
    // Compares by the sort field with compareField: NULL first, then the field type's own order.
    return compareField(fields_[size_t(sortIndex_)], a->current, b->current, sortIndex_) < 0;
}

namespace {

// An order-preserving 64-bit prefix of a field: equal prefixes need a full comparison only for
// text longer than eight bytes.
uint64_t sortPrefix(const FieldDef &f, const PackedRow &row, int i)
{
    // Flipping the sign bit maps signed order onto unsigned order: -1 becomes 0x7FFF…FF and 0
    // becomes 0x8000…00.
    constexpr uint64_t kSign = uint64_t(1) << 63;
    switch (f.type) {
    case FieldType::Integer:
    case FieldType::Date:
        return uint64_t(int64_t(row.scalar<int32_t>(i))) ^ kSign;
    case FieldType::Bigint:
    case FieldType::Decimal:
        return uint64_t(row.scalar<qint64>(i)) ^ kSign;
    case FieldType::Time:
        return row.scalar<uint32_t>(i);
    case FieldType::Boolean:
        return row.scalar<uint8_t>(i);
    case FieldType::Double: {
        uint64_t bits;
        const double d = row.scalar<double>(i);
        std::memcpy(&bits, &d, 8);
        // Negative doubles have all bits inverted and positive ones get the sign bit set, so
        // larger values give larger keys.
        return (bits & kSign) ? ~bits : bits | kSign;
    }
    case FieldType::Timestamp: {
        const auto b = row.bytes(i);
        int32_t day;
        uint32_t t;
        std::memcpy(&day, b.data(), 4);
        std::memcpy(&t, b.data() + 4, 4);
        return (uint64_t(uint32_t(day) ^ 0x80000000u) << 32) | t;
    }
    case FieldType::Text:
    case FieldType::FixedText:
    case FieldType::Memo:
    case FieldType::Blob: {
        const auto b = row.bytes(i);
        if (f.numericText)
            return numberKey(b); // equal numbers fall back on their text, as compareField does
        // The first 8 bytes, big-endian; a shorter text is padded with zeros, so "AB" comes before
        // "ABC".
        uint64_t key = 0;
        const qsizetype n = std::min<qsizetype>(8, b.size());
        for (qsizetype k = 0; k < n; ++k)
            key |= uint64_t(uint8_t(b[k])) << (56 - 8 * k);
        return key;
    }
    }
    return 0;
}

} // namespace

void TableDataset::rebuildOrder()
{
    ordered_.clear();
    ordered_.reserve(store_.size());
    // Unsorted, the order is load order with appended rows after, leaving out deleted, gone and
    // pending inserted rows.
    if (sortIndex_ < 0) {
        for (Rec &r : store_)
            if (r.status != RowStatus::Deleted && !r.gone && &r != pendingInsert())
                ordered_.push_back(&r);
        return;
    }
    // Sort on keys copied out of the rows: the comparisons stay in contiguous memory instead of
    // visiting two rows each time. Text keys keep all their bytes in one buffer.
    struct Key {
        uint64_t prefix;
        uint32_t offset, length;
        Rec *rec;
    };
    const int fi = sortIndex_;
    const FieldDef &f = fields_[size_t(fi)];
    // Blob counts as text here: its bytes decide ties.
    const bool text = f.isText() || f.type == FieldType::Blob;
    std::vector<Key> keys;
    std::vector<char> bytes;
    keys.reserve(store_.size());
    for (Rec &r : store_) {
        if (r.status == RowStatus::Deleted || r.gone || &r == pendingInsert())
            continue;
        if (r.current.isNull(fi)) {
            // NULL rows are never put into the key list; they go first, in load order.
            ordered_.push_back(&r); // NULL first, in load order
            continue;
        }
        Key k{sortPrefix(f, r.current, fi), 0, 0, &r};
        if (text) {
            const auto b = r.current.bytes(fi);
            k.offset = uint32_t(bytes.size());
            k.length = uint32_t(b.size());
            bytes.insert(bytes.end(), b.begin(), b.end());
        }
        keys.push_back(k);
    }
    const char *base = bytes.data();
    // A stable sort keeps load order among equal values. Non-text keys with equal prefixes are
    // equal.
    std::stable_sort(keys.begin(), keys.end(), [text, base](const Key &a, const Key &b) {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        if (!text)
            return false;
        const int c = std::memcmp(base + a.offset, base + b.offset, std::min(a.length, b.length));
        // Equal leading bytes put the shorter text first, as compareField does.
        return c != 0 ? c < 0 : a.length < b.length;
    });
    for (const Key &k : keys)
        ordered_.push_back(k.rec);
}

// Unsorted, a row already in ordered_ keeps its place. Sorted, the row is taken out and put back
// after every row that compares equal.
void TableDataset::placeInOrder(Rec *rec)
{
    const auto it = std::find(ordered_.begin(), ordered_.end(), rec);
    if (sortIndex_ < 0) {
        if (it == ordered_.end())
            ordered_.push_back(rec); // a new row goes after the rows loaded before it
        return;
    }
    if (it != ordered_.end())
        ordered_.erase(it);
    ordered_.insert(std::upper_bound(ordered_.begin(), ordered_.end(), rec,
                                     [this](const Rec *a, const Rec *b) { return rowLess(a, b); }),
                    rec);
}

void TableDataset::refilter(Rec *keep)
{
    view_.clear();
    view_.reserve(ordered_.size());
    const bool useFilter = filtered_ && filterExpr_ && !filterExpr_->acceptsAll();
    // A detail shows the rows whose link field holds the master's current value: that value is
    // packed once, then compared byte for byte.
    int linkField = -1;
    QByteArray linkBytes;
    bool linkOk = true;
    if (master_) {
        linkField = storedIndex(detailField_);
        linkOk = false;
        // Until a master row with a non-null link value exists, linkOk stays false and the detail
        // shows nothing.
        if (linkField >= 0 && master_->isActive() && (!master_->isEmpty() || master_->isEditing())) {
            const fb::Value m = master_->value(masterField_);
            if (!m.isNull()) {
                const FieldDef &lf = fields_[size_t(linkField)];
                // The master value is packed with the detail's field definition, so a value held
                // in another type still matches byte for byte.
                linkBytes = PackedRow::fromValues({lf}, {m}).bytes(0).toByteArray();
                linkOk = true;
            }
        }
    }
    if (linkOk) {
        // The filter reads the rows in the order they lie in memory; the sort order jumps all over
        // the cache, which on a large table costs several times the comparisons themselves.
        if (useFilter)
            for (Rec &r : store_)
                r.passes = r.current.isValid() && filterExpr_->matches(r.current);
        for (Rec *r : ordered_) {
            if (linkField >= 0 && (r->current.isNull(linkField) || r->current.bytes(linkField) != linkBytes))
                continue;
            // A row with unsent changes stays in sight whatever the filter: what was typed is never
            // hidden before it reaches the server.
            if (useFilter && !r->passes && r->status == RowStatus::Unchanged)
                continue;
            view_.push_back(r);
        }
    }
    computeAggregates();
    // The cursor goes to `keep` if it is still in sight, else to the old position clamped to the
    // new count, else to the first row.
    int pos = view_.empty() ? -1 : 0;
    if (keep) {
        const auto it = std::find(view_.begin(), view_.end(), keep);
        if (it != view_.end())
            pos = int(it - view_.begin());
        else if (cursor_ >= 0)
            pos = std::min(cursor_, int(view_.size()) - 1);
    }
    cursor_ = pos;
    bof_ = eof_ = view_.empty();
}

void TableDataset::rebuildView(Rec *keep)
{
    rebuildOrder();
    refilter(keep);
}

void TableDataset::masterMoved()
{
    // A detail being edited ignores the master's moves; its buffer belongs to the rows now shown.
    if (!isActive() || isEditing())
        return;
    refilter();
    emit rowsChanged();
    emit currentChanged();
}

void TableDataset::compileFilter()
{
    filterExpr_ = std::make_unique<FilterExpression>(filterText_, fields_);
}

void TableDataset::setFilter(const QString &text)
{
    // While closed or unfiltered only the text is kept; it is read when the filter is switched on
    // or at load.
    if (isActive() && filtered_) {
        // Unsent work is settled only when the text really changes.
        if (text != filterText_)
            settleUnsent();
        checkBrowseMode();
        // Read the new text first: a text that cannot be read leaves the old filter in force.
        auto expr = std::make_unique<FilterExpression>(text, fields_);
        filterText_ = text;
        filterExpr_ = std::move(expr);
        refilter();
        emit rowsChanged();
        emit currentChanged();
        return;
    }
    filterText_ = text;
}

void replaceFilter(TableDataset &dataset, const QString &text)
{
    if (dataset.filtered()) {
        dataset.setFilter(text); // read first: an unreadable text leaves the old filter in force
        return;
    }
    dataset.setFilter(text);
    dataset.setFiltered(true);
}

void TableDataset::setFiltered(bool on)
{
    if (on == filtered_)
        return;
    // The filter is compiled before filtered_ changes, so a text that cannot be read leaves
    // filtering off.
    if (isActive()) {
        settleUnsent();
        checkBrowseMode();
        if (on)
            compileFilter();
        filtered_ = on;
        refilter();
        emit rowsChanged();
        emit currentChanged();
        return;
    }
    filtered_ = on;
}

void TableDataset::setIndexFieldNames(const QString &field)
{
    if (isActive()) {
        // An empty name returns to load order; an unknown name throws before anything changes.
        const int idx = field.isEmpty() ? -1 : storedIndex(field);
        if (!field.isEmpty() && idx < 0)
            throw DataError(QStringLiteral("%1: Campo '%2' não encontrado").arg(name_, field));
        checkBrowseMode();
        // The current row is kept by address and found again in the new order.
        Rec *keep = currentRec();
        sortField_ = field;
        sortIndex_ = idx;
        rebuildView(keep);
        emit rowsChanged();
        emit currentChanged();
        return;
    }
    // While closed only the name is kept; load looks it up and throws if the query lacks it.
    sortField_ = field;
}

void TableDataset::addAggregate(const QString &name, const QString &expression)
{
    // Accepts only sum or count of one column name, any case, such as "SUM(VALOR)".
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*(sum|count)\s*\(\s*([A-Za-z_][A-Za-z0-9_$]*)\s*\)\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(expression);
    if (!m.hasMatch())
        throw DataError(QStringLiteral("%1: agregado inválido: %2").arg(name_, expression));
    Aggregate a;
    a.name = name;
    a.sum = m.captured(1).compare(QLatin1String("sum"), Qt::CaseInsensitive) == 0;
    a.column = m.captured(2);
    // An unknown column gives -1; the error comes only when the value is asked for, and load looks
    // the name up again.
    a.field = storedIndex(a.column);
    aggregates_.push_back(a);
}

std::optional<fb::Value> TableDataset::aggregate(const QString &name) const
{
    const auto it = std::find_if(aggregates_.begin(), aggregates_.end(), [&](const Aggregate &a) {
        return a.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (it == aggregates_.end())
        throw DataError(QStringLiteral("%1: agregado '%2' não encontrado").arg(name_, name));
    // A closed or empty dataset has no value, not zero.
    if (!isActive() || view_.empty())
        return std::nullopt;
    if (it->field < 0)
        throw DataError(QStringLiteral("%1: Campo '%2' não encontrado").arg(name_, it->column));
    const FieldType t = fields_[size_t(it->field)].type;
    if (it->sum && t != FieldType::Integer && t != FieldType::Bigint && t != FieldType::Decimal &&
        t != FieldType::Double)
        throw DataError(QStringLiteral("%1: não é possível somar o campo %2").arg(name_, it->column));
    return it->value;
}

void TableDataset::computeAggregates()
{
    // Kept up to date whenever the visible rows change, while those rows are at hand.
    for (Aggregate &a : aggregates_) {
        a.value.reset();
        if (a.field < 0 || view_.empty())
            continue;
        const int fi = a.field;
        const FieldDef &f = fields_[size_t(fi)];
        // Count counts visible rows whose field is not NULL.
        if (!a.sum) {
            qint64 n = 0;
            for (const Rec *r : view_)
                n += r->current.isValid() && !r->current.isNull(fi) ? 1 : 0;
            a.value = fb::Value(n);
            continue;
        }
        switch (f.type) {
        case FieldType::Integer: {
            qint64 sum = 0;
            for (const Rec *r : view_)
                if (r->current.isValid() && !r->current.isNull(fi))
                    sum += r->current.scalar<int32_t>(fi);
            a.value = fb::Value(sum);
            break;
        }
        case FieldType::Bigint:
        case FieldType::Decimal: {
            qint64 sum = 0;
            for (const Rec *r : view_)
                if (r->current.isValid() && !r->current.isNull(fi))
                    sum += r->current.scalar<qint64>(fi);
            // A decimal sum keeps the field's scale: 1.50 and 2.25 at scale -2 are stored as 150
            // and 225, so the sum is Decimal{375, -2}, that is 3.75.
            a.value = f.type == FieldType::Decimal ? fb::Value(fb::Decimal{sum, f.scale}) : fb::Value(sum);
            break;
        }
        case FieldType::Double: {
            double sum = 0;
            for (const Rec *r : view_)
                if (r->current.isValid() && !r->current.isNull(fi))
                    sum += r->current.scalar<double>(fi);
            a.value = fb::Value(sum);
            break;
        }
        default:
            break; // refused when asked for
        }
    }
}

// A lookup index is resolved through the key field of the same visible row. On the row being
// edited, the buffer is read.
fb::Value TableDataset::visibleValue(int row, int fieldIdx) const
{
    if (row < 0 || row >= int(view_.size()))
        return {};
    if (fieldIdx >= int(fields_.size())) {
        const size_t k = size_t(fieldIdx) - fields_.size();
        return k < lookups_.size() ? lookupValue(k, visibleValue(row, lookups_[k].keyIndex)) : fb::Value();
    }
    if (row == cursor_ && isEditing())
        return value(fieldIdx);
    return rowValue(*view_[size_t(row)], fieldIdx);
}

// Walks ordered_, so rows hidden by filter or master link are included. An unknown field name
// gives a null column.
QList<QList<fb::Value>> TableDataset::allRows(const QStringList &fieldNames) const
{
    QList<int> idx;
    for (const QString &n : fieldNames)
        idx << storedIndex(n);
    QList<QList<fb::Value>> out;
    for (const Rec *r : ordered_) {
        if (!r->current.isValid())
            continue;
        QList<fb::Value> row;
        for (int i : idx)
            row << (i < 0 ? fb::Value() : rowValue(*r, i));
        out << row;
    }
    return out;
}

size_t TableDataset::cacheBytes() const
{
    // Rows in the arena are counted through the arena; owned rows are counted one by one.
    size_t n = store_.size() * sizeof(Rec) + (ordered_.capacity() + view_.capacity()) * sizeof(Rec *);
    if (arena_)
        n += arena_->bytes();
    for (const Rec &r : store_)
        for (const PackedRow *row : {&r.current, &r.original})
            if (row->isOwned())
                n += row->allocatedBytes();
    return n;
}

// ---------------------------------------------------------------------------------------------
// change log and apply

int TableDataset::changeCount() const
{
    // Asked before every filter, search and step, and a scan of a long table each time: counted
    // again only after something changed a row's state.
    if (changeCount_ >= 0)
        return changeCount_;
    // A row being inserted and not yet posted is left out, and so is a deleted row that never
    // reached the server.
    int n = 0;
    for (const Rec &r : store_) {
        if (&r == editing_ && inserting_)
            continue;
        if (r.status == RowStatus::Deleted ? r.original.isValid() : r.status != RowStatus::Unchanged)
            ++n;
    }
    changeCount_ = n;
    return n;
}

TableDataset::RowStatus TableDataset::rowStatus(int row) const
{
    if (row < 0 || row >= int(view_.size()))
        return RowStatus::Unchanged;
    return view_[size_t(row)]->status;
}

// Example: a row loaded as CODIGO 5 and NOME NULL gives `"CODIGO" = ? AND "NOME" IS NULL`, with 5
// appended to params. Params go after any SET values already in the list.
QString TableDataset::whereAll(QList<fb::Value> &params, const Rec &rec) const
{
    // Every column is compared, objects (notes, pictures) too: a row another workstation changed
    // since it was read is refused rather than overwritten.
    const PackedRow &old = rec.original;
    QStringList terms;
    for (int i = 0; i < int(fields_.size()); ++i) {
        const QString column = quotedName(fields_[size_t(i)].name);
        fb::Value was;
        if (old.onServer(fields_, i)) {
            if (!rec.serverBlobs || i >= rec.serverBlobs->size())
                continue; // never read, never shown: nothing to compare it with
            was = rec.serverBlobs->at(i);
        } else if (!old.isNull(i)) {
            was = old.value(fields_, i);
        }
        if (was.isNull()) {
            terms << column + QStringLiteral(" IS NULL");
        } else {
            terms << column + QStringLiteral(" = ?");
            params << was;
        }
    }
    return terms.join(QStringLiteral(" AND "));
}

void TableDataset::keepServerBlobs(Rec &rec) const
{
    // Runs only once per change, before a loaded row is first edited or deleted, and only when
    // some field is still on the server.
    if (rec.serverBlobs || rec.status != RowStatus::Unchanged || !rec.current.isValid())
        return;
    QList<fb::Value> kept(qsizetype(fields_.size()));
    bool any = false;
    for (int i = 0; i < int(fields_.size()); ++i)
        if (rec.current.onServer(fields_, i)) {
            const QByteArray bytes = fetchBlob(rec, i);
            kept[i] = bytes.isNull() ? fb::Value() : fb::Value(bytes);
            any = true;
        }
    if (any)
        rec.serverBlobs = std::make_shared<QList<fb::Value>>(std::move(kept));
}

QString TableDataset::insertSql(QList<fb::Value> &params, const Rec &rec) const
{
    QStringList cols, marks;
    for (int i = 0; i < int(fields_.size()); ++i) {
        cols << quotedName(fields_[size_t(i)].name);
        marks << QStringLiteral("?");
        // rowValue fetches any value still left on the server, so every column is sent.
        params << rowValue(rec, i);
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(quotedName(table_), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

QString TableDataset::updateSql(QList<fb::Value> &params, const Rec &rec) const
{
    QStringList sets;
    for (int i = 0; i < int(fields_.size()); ++i) {
        // Only columns whose bytes changed go into SET. With none, the empty text makes
        // sendChanges count the row as applied without a statement.
        if (sameField(rec.current, rec.original, i))
            continue;
        sets << quotedName(fields_[size_t(i)].name) + QStringLiteral(" = ?");
        params << rowValue(rec, i);
    }
    if (sets.isEmpty())
        return {};
    const QString where = whereAll(params, rec);
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3%4")
        .arg(quotedName(table_), sets.join(QStringLiteral(", ")), where, oneRowOnly());
}

QString TableDataset::deleteSql(QList<fb::Value> &params, const Rec &rec) const
{
    return QStringLiteral("DELETE FROM %1 WHERE %2%3")
        .arg(quotedName(table_), whereAll(params, rec), oneRowOnly());
}

QString TableDataset::oneRowOnly() const
{
    // Without a key two rows can hold the same values (a line typed twice): a change or a delete
    // of one of them then touches exactly one.
    return keyField_.isEmpty() ? QStringLiteral(" ROWS 1") : QString();
}

ApplyResult TableDataset::applyUpdates(int maxErrors)
{
    // A detail applies through its master, so the whole family goes in one transaction.
    if (master_)
        return master_->applyUpdates(maxErrors);
    requireActive();
    // Open edits are finished first, here and in the details, so they join the log.
    checkBrowseMode();
    for (TableDataset *d : details_)
        if (d->isActive())
            d->checkBrowseMode();
    if (!att_)
        throw DataError(QStringLiteral("%1: sem conexão com o banco de dados").arg(name_));

    std::vector<Change> changes;
    auto collect = [&](TableDataset *ds, bool deletes) {
        std::vector<Change> part;
        for (Rec &r : ds->store_) {
            const bool isDelete = r.status == RowStatus::Deleted;
            if (r.status == RowStatus::Unchanged || isDelete != deletes ||
                (isDelete && !r.original.isValid()))
                continue;
            part.push_back({ds, &r});
        }
        // Within each part, rows go in the order they were first changed.
        std::sort(part.begin(), part.end(),
                  [](const Change &a, const Change &b) { return a.rec->changeSeq < b.rec->changeSeq; });
        changes.insert(changes.end(), part.begin(), part.end());
    };
    // Parents before children on the way in, children before parents on the way out.
    collect(this, false);
    for (TableDataset *d : details_)
        if (d->isActive()) {
            collect(d, true);
            collect(d, false);
        }
    collect(this, true);

    ApplyResult result;
    if (changes.empty())
        return result;
    try {
        sendChanges(changes, maxErrors, result);
    } catch (const fb::Error &e) {
        // Nothing was applied (a lost connection, a failed commit): everything stays pending.
        throw translated(e, this);
    }
    // With any refusal nothing was committed, and the log stays as it was for another try.
    if (result.refused > 0)
        return result;
    commitLog();
    for (TableDataset *d : details_)
        if (d->isActive())
            d->commitLog();
    refreshWhenSettled();
    return result;
}

void TableDataset::sendChanges(const std::vector<Change> &changes, int maxErrors, ApplyResult &result)
{
    // One write transaction for all changes, with the dataset's lock timeout.
    fb::Transaction tra(*att_, fb::TransactionOptions::readCommittedWrite(lockTimeout_));
    QHash<QString, std::shared_ptr<fb::Statement>> prepared;
    for (size_t at = 0; at < changes.size(); ++at) {
        const Change &c = changes[at];
        QList<fb::Value> params;
        QString sql;
        switch (c.rec->status) {
        case RowStatus::Inserted:
            sql = c.ds->insertSql(params, *c.rec);
            break;
        case RowStatus::Modified:
            sql = c.ds->updateSql(params, *c.rec);
            break;
        case RowStatus::Deleted:
            sql = c.ds->deleteSql(params, *c.rec);
            break;
        case RowStatus::Unchanged:
            break;
        }
        if (sql.isEmpty()) {
            ++result.applied;
            continue;
        }
        // Rows with the same column pattern share one prepared statement.
        const QString &key = sql; // one prepared statement per distinct text
        QString reason;
        try {
            auto &stmt = prepared[key];
            if (!stmt)
                stmt = std::make_shared<fb::Statement>(tra, sql);
            const qint64 rows = stmt->execute(params);
            // Zero rows means the row changed or vanished on the server since it was read; more
            // than one means the WHERE clause matched too much.
            if (rows != 1)
                reason =
                    c.ds->table_ + QStringLiteral(": ") +
                    (rows == 0 ? QStringLiteral("Registro não encontrado: foi alterado ou excluído por "
                                                "outro usuário desde que foi lido")
                               : QStringLiteral("O comando alcançou %1 registros em vez de um").arg(rows));
        } catch (const fb::Error &e) {
            if (e.isConnectionLost())
                throw; // not a refusal of this change: the whole apply failed
            reason = faultOf(e) == ServerFault::Other
                         ? QStringLiteral("%1: %2").arg(c.ds->table_, e.message())
                         : serverErrorText(e, c.ds);
        } catch (const fb::ConversionError &e) {
            reason = QStringLiteral("%1: %2").arg(c.ds->table_, e.message());
        }
        if (reason.isEmpty()) {
            ++result.applied;
            continue;
        }
        if (result.refused == 0)
            result.firstRefused = int(at);
        ++result.refused;
        result.reasons << reason;
        // A negative maxErrors means no limit. Otherwise the loop stops after maxErrors + 1
        // refusals, after the first with 0.
        if (maxErrors >= 0 && result.refused > maxErrors)
            break;
    }
    prepared.clear();
    if (result.refused > 0) {
        // All or nothing: everything stays pending, the server is left as it was.
        tra.rollback();
        // After a rollback no change counts as applied.
        result.applied = 0;
        return;
    }
    tra.commit();
}

// Deferred values typed locally are dropped from memory once sent and marked as on the server, to
// be fetched again when read.
void TableDataset::leaveBlobsOnServer(Rec &rec)
{
    std::vector<bool> mask(fields_.size(), false);
    bool any = false;
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].deferred && !rec.current.isNull(int(i)) && !rec.current.onServer(fields_, int(i)))
            mask[i] = any = true;
    if (!any)
        return;
    QList<fb::Value> values;
    for (int i = 0; i < int(fields_.size()); ++i)
        values << (mask[size_t(i)] ? fb::Value() : rec.current.value(fields_, i));
    rec.current = PackedRow::fromValues(fields_, values, &mask);
}

void TableDataset::commitLog()
{
    // The blob cache names a row by address and may hold what was replaced.
    fetched_ = {};
    Rec *cur = currentRec();
    const bool hadDeletes = std::any_of(store_.begin(), store_.end(), [](const Rec &r) {
        return r.status == RowStatus::Deleted || r.gone;
    });
    for (Rec &r : store_) {
        // A row still being edited keeps its state.
        if (&r == editing_)
            continue;
        if (r.status != RowStatus::Deleted) {
            if (r.status != RowStatus::Unchanged)
                leaveBlobsOnServer(r);
            r.status = RowStatus::Unchanged;
            r.original = PackedRow();
            r.changeSeq = 0;
            r.serverBlobs.reset();
        }
    }
    changesMoved();
    // Without deleted or gone rows, store_ keeps its rows, so pointers and the view stay valid.
    if (!hadDeletes)
        return;
    std::deque<Rec> kept;
    Rec *newCur = nullptr;
    // Surviving rows move into a fresh deque; the current row is found again by its old address.
    for (Rec &r : store_) {
        if (r.status == RowStatus::Deleted || r.gone)
            continue;
        kept.push_back(std::move(r));
        if (&r == cur)
            newCur = &kept.back();
    }
    store_ = std::move(kept);
    changesMoved();
    rebuildView(newCur);
    emit rowsChanged();
    emit currentChanged();
}

void TableDataset::cancelUpdates()
{
    requireActive();
    fetched_ = {};
    // The details' changes travel with the master's: they are given up together.
    for (TableDataset *d : details_)
        if (d->isActive())
            d->cancelUpdates();
    if (isEditing())
        cancel();
    std::deque<Rec> kept;
    for (Rec &r : store_) {
        // Inserted rows and deletes of such rows go; every other row takes back its loaded values
        // and becomes unchanged.
        if (r.gone || r.status == RowStatus::Inserted || (r.status == RowStatus::Deleted && !r.original.isValid()))
            continue;
        if (r.original.isValid()) {
            r.current = std::move(r.original);
            r.original = PackedRow();
        }
        r.status = RowStatus::Unchanged;
        r.changeSeq = 0;
        r.serverBlobs.reset();
        kept.push_back(std::move(r));
    }
    store_ = std::move(kept);
    changesMoved();
    rebuildView();
    emit rowsChanged();
    emit currentChanged();
    refreshWhenSettled();
}

void TableDataset::addLookupField(const QString &name, FieldType type, const QString &keyField,
                                  TableDataset *source, const QString &sourceKey, const QString &sourceField)
{
    Lookup l;
    l.def.name = name.toUpper();
    l.def.type = type;
    // A lookup field reports a fixed size of 100.
    l.def.size = 100;
    l.keyField = keyField.toUpper();
    l.source = source;
    l.sourceKey = sourceKey.toUpper();
    l.sourceField = sourceField.toUpper();
    lookups_.push_back(std::move(l));
    // What the other dataset holds is read again after any change there.
    auto stale = [this] {
        for (Lookup &x : lookups_)
            x.stale = true;
        if (isActive())
            emit rowsChanged();
    };
    connect(source, &TableDataset::rowsChanged, this, stale);
    connect(source, &TableDataset::stateChanged, this, stale);
    resolveLookups();
}

void TableDataset::resolveLookups()
{
    allFields_ = fields_;
    for (Lookup &l : lookups_) {
        // The key field's index is found again, since the stored fields may have changed.
        l.keyIndex = storedIndex(l.keyField);
        l.def.editMask = masks_.value(l.def.name);
        l.def.displayLabel = labels_.value(l.def.name);
        l.stale = true;
        allFields_.push_back(l.def);
    }
}

fb::Value TableDataset::lookupValue(size_t k, const fb::Value &key) const
{
    const Lookup &l = lookups_[k];
    if (key.isNull() || !l.source || !l.source->isActive())
        return {};
    // The map is built lazily from all of the source's rows, keyed by the key's text. For a
    // duplicated key the first row wins, and a key not found gives null.
    if (l.stale) {
        l.values.clear();
        for (const QList<fb::Value> &row : l.source->allRows({l.sourceKey, l.sourceField}))
            if (!row[0].isNull() && !l.values.contains(row[0].toString()))
                l.values.insert(row[0].toString(), row[1]);
        l.stale = false;
    }
    return l.values.value(key.toString());
}

std::optional<QDate> currentDate(const TableDataset &dataset, const QString &field)
{
    // No date when the dataset is closed or empty, the cursor is on no row, or the value is null
    // or is not a valid date.
    if (!dataset.isActive() || dataset.isEmpty() || dataset.recNo() < 0)
        return std::nullopt;
    const fb::Value v = dataset.value(field);
    if (v.isNull())
        return std::nullopt;
    const QDate d = v.toDate();
    if (!d.isValid())
        return std::nullopt;
    return d;
}

} // namespace data
