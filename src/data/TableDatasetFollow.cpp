// A table dataset following the changes other workstations make to its table: the server's
// change log names the keys, and only those rows are read again.
#include "data/ServerErrors.h"
#include "data/TableDataset.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>

#include <limits>
#include <unordered_map>

namespace data {
namespace {

// An entry missing between two read ones belongs to a transaction still open (or one rolled back,
// whose entry never comes): it is looked for again until this long has passed.
constexpr qint64 kGapLifeMs = 60'000;
// More missing entries than this at once are not tracked one by one.
constexpr qint64 kMaxGaps = 1000;
// Keys per statement when the changed rows are read.
constexpr int kKeysPerRead = 100;

qint64 keyOf(const PackedRow &row, const FieldDef &f, const std::vector<FieldDef> &defs, int i)
{
    if (row.isNull(i))
        return std::numeric_limits<qint64>::min();
    if (f.type == FieldType::Integer)
        return row.scalar<int32_t>(i);
    if (f.type == FieldType::Bigint)
        return row.scalar<qint64>(i);
    return row.value(defs, i).toInt();
}

} // namespace

void TableDataset::setOutOfDate(bool on)
{
    if (outOfDate_ == on)
        return;
    outOfDate_ = on;
    emit outOfDateChanged(on);
}

void TableDataset::markFollowPoint(fb::Transaction &tra)
{
    fb::Statement stmt(tra, QStringLiteral("select coalesce(max(ID), 0) from MUDANCAS"));
    auto rs = stmt.openCursor();
    logLast_ = rs->next() ? rs->value(0).toInt() : 0;
    rs->close();
    logGaps_.clear();
}

void TableDataset::refreshWhenSettled()
{
    if (!outOfDate_ || refreshQueued_)
        return;
    // After the step that sent or gave up the work has finished, never inside it.
    refreshQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            refreshQueued_ = false;
            if (!outOfDate_ || !isActive() || isEditing() || hasUnsent())
                return;
            try {
                refreshChanged();
            } catch (const std::exception &) {
                // The server could not be read: the mark stays and the next event tries again.
            }
        },
        Qt::QueuedConnection);
}

bool TableDataset::refreshChanged()
{
    lastFollow_ = {};
    if (!followsServer() || !isActive() || !att_ || logLast_ < 0)
        return false;
    if (isEditing() || hasUnsent()) {
        setOutOfDate(true);
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    std::erase_if(logGaps_, [now](const auto &g) { return now - g.second > kGapLifeMs; });
    const qint64 floor = logGaps_.empty() ? logLast_ : std::min(logLast_, logGaps_.begin()->first - 1);
    QList<qint64> keys;
    QSet<qint64> seenKeys;
    qint64 last = logLast_;
    std::map<qint64, qint64> gaps = logGaps_;
    std::unordered_map<qint64, PackedRow> fresh;
    try {
        fb::Transaction tra(*att_, fb::TransactionOptions::readCommittedReadOnly());
        {
            fb::Statement stmt(
                tra, QStringLiteral("select ID, TABELA, CHAVE, iif(CONEXAO = CURRENT_CONNECTION, 1, 0) "
                                    "from MUDANCAS where ID > ? order by ID"));
            auto rs = stmt.openCursor({floor});
            while (rs->next()) {
                const qint64 id = rs->value(0).toInt();
                if (id <= last) {
                    if (gaps.erase(id) == 0)
                        continue; // read before
                } else {
                    if (id - last - 1 <= kMaxGaps)
                        for (qint64 g = last + 1; g < id; ++g)
                            gaps.emplace(g, now);
                    last = id;
                }
                ++lastFollow_.entries;
                if (rs->value(1).toString() != table_ || rs->value(3).toInt() == 1)
                    continue; // another table's, or written through this connection
                const qint64 key = rs->value(2).toInt();
                if (!seenKeys.contains(key)) {
                    seenKeys.insert(key);
                    keys << key;
                }
            }
            rs->close();
        }
        // The rows, in the same transaction: one start and one commit for the whole refresh.
        if (!keys.isEmpty())
            fresh = readByKey(tra, keys);
        tra.commit();
    } catch (const fb::Error &e) {
        throw translated(e, this);
    }
    logLast_ = last;
    logGaps_ = std::move(gaps);
    lastFollow_.serverMs = double(clock.nsecsElapsed()) / 1e6;
    clock.restart();
    if (!keys.isEmpty())
        mergeServerRows(keys, fresh);
    lastFollow_.mergeMs = double(clock.nsecsElapsed()) / 1e6;
    setOutOfDate(false);
    return true;
}

std::unordered_map<qint64, PackedRow> TableDataset::readByKey(fb::Transaction &tra,
                                                              const QList<qint64> &keys) const
{
    const int keyIdx = storedIndex(keyField_);
    if (keyIdx < 0)
        throw DataError(QStringLiteral("%1: campo '%2' não encontrado").arg(name_, keyField_));
    const FieldDef &keyDef = fields_[size_t(keyIdx)];
    std::unordered_map<qint64, PackedRow> fresh;
    std::vector<char> scratch;
    for (qsizetype at = 0; at < keys.size(); at += kKeysPerRead) {
        const QList<qint64> part = keys.mid(at, kKeysPerRead);
        QStringList marks;
        QList<fb::Value> params;
        for (qint64 k : part) {
            marks << QStringLiteral("?");
            params << fb::Value(k);
        }
        fb::Statement stmt(tra, QStringLiteral("select * from (%1) ROWS_BY_KEY where ROWS_BY_KEY.%2 in (%3)")
                                    .arg(serverSql_, keyField_, marks.join(QLatin1Char(','))));
        const QList<fb::Column> &cols = stmt.outputs();
        bool same = cols.size() == qsizetype(fields_.size());
        for (qsizetype i = 0; same && i < cols.size(); ++i)
            same = cols[i].name.compare(fields_[size_t(i)].name, Qt::CaseInsensitive) == 0;
        if (!same)
            throw DataError(
                QStringLiteral("%1: as colunas do servidor mudaram; feche e abra a tela").arg(name_));
        auto rs = stmt.openCursor(params);
        while (rs->next()) {
            PackedRow row = PackedRow::fromResult(fields_, *rs, scratch);
            const qint64 k = keyOf(row, keyDef, fields_, keyIdx);
            fresh.insert_or_assign(k, std::move(row));
        }
        rs->close();
    }
    return fresh;
}

void TableDataset::mergeServerRows(const QList<qint64> &keys, std::unordered_map<qint64, PackedRow> &fresh)
{
    const int keyIdx = storedIndex(keyField_);
    const FieldDef &keyDef = fields_[size_t(keyIdx)];
    Rec *cur = currentRec();
    bool currentTouched = false;
    const QSet<qint64> wanted(keys.begin(), keys.end());
    std::vector<Rec *> placed;
    std::vector<Rec *> removed;
    for (Rec &r : store_) {
        if (r.gone || r.status != RowStatus::Unchanged || !r.current.isValid())
            continue;
        const qint64 k = keyOf(r.current, keyDef, fields_, keyIdx);
        if (!wanted.contains(k))
            continue;
        auto it = fresh.find(k);
        if (it == fresh.end()) {
            r.gone = true;
            removed.push_back(&r);
        } else {
            r.current = std::move(it->second);
            fresh.erase(it);
            placed.push_back(&r);
        }
        if (&r == cur)
            currentTouched = true;
    }
    // Rows the server has and this dataset never read: in the order of the log.
    size_t added = 0;
    for (qint64 k : keys) {
        auto it = fresh.find(k);
        if (it == fresh.end())
            continue;
        store_.push_back(Rec{std::move(it->second), {}, RowStatus::Unchanged, 0, false, {}, false});
        fresh.erase(it);
        placed.push_back(&store_.back());
        ++added;
    }
    lastFollow_.rows = int(placed.size());
    lastFollow_.removed = int(removed.size());
    if (placed.empty() && removed.empty())
        return;
    if (fetched_.rec && currentTouched)
        fetched_ = {};
    if (!removed.empty()) {
        const QSet<Rec *> out(removed.begin(), removed.end());
        std::erase_if(ordered_, [&out](Rec *r) { return out.contains(r); });
    }
    // A changed row keeps its place while its neighbours still agree with it (rows of equal sort
    // value stay in load order, as a full read leaves them); otherwise it moves where it belongs.
    const size_t replaced = placed.size() - added;
    for (size_t i = 0; i < placed.size(); ++i) {
        Rec *r = placed[i];
        if (i < replaced && sortIndex_ >= 0) {
            const auto it = std::find(ordered_.begin(), ordered_.end(), r);
            if (it != ordered_.end() && (it == ordered_.begin() || !rowLess(r, *(it - 1))) &&
                (it + 1 == ordered_.end() || !rowLess(*(it + 1), r)))
                continue;
        }
        placeInOrder(r);
    }
    const int before = cursor_;
    refilter(cur);
    emit rowsChanged();
    if (currentTouched || cursor_ != before || currentRec() != cur)
        emit currentChanged();
    if (currentTouched)
        emit currentValuesChanged();
}

} // namespace data
