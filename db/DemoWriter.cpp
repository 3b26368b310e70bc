// Inserts the demo rows through prepared statements in one transaction.
#include "DemoWriter.h"

#include <QStringList>

namespace demo {

DemoWriter::DemoWriter(fb::Attachment &attachment)
    : tra_(attachment, fb::TransactionOptions::readCommittedWrite(10))
{
}

DemoWriter::~DemoWriter() = default;

// Each generator procedure is prepared once and cached under its name, then re-executed on every
// call; the key comes from its output column named ID.
int DemoWriter::key(const QString &generator)
{
    auto &st = statements_[generator];
    if (!st)
        st = std::make_unique<fb::Statement>(tra_, QStringLiteral("EXECUTE PROCEDURE ") + generator);
    st->execute();
    return int(st->value(st->outputIndex(QStringLiteral("ID"))).toInt());
}

void DemoWriter::insert(const QString &table, const Row &row)
{
    write(QStringLiteral("INSERT INTO"), table, row, QString());
}

void DemoWriter::updateOrInsert(const QString &table, const Row &row, const QString &key)
{
    write(QStringLiteral("UPDATE OR INSERT INTO"), table, row, QStringLiteral(" MATCHING (%1)").arg(key));
}

void DemoWriter::write(const QString &verb, const QString &table, const Row &row, const QString &tail)
{
    QStringList columns;
    QList<fb::Value> values;
    for (const auto &[column, value] : row) {
        columns << column;
        values << value;
    }
    // The SQL follows the row's column order with one placeholder per column, e.g. table T with
    // columns A, B gives "INSERT INTO T (A, B) VALUES (?, ?)".
    const QString sql =
        QStringLiteral("%1 %2 (%3) VALUES (%4)%5")
            .arg(verb, table, columns.join(QStringLiteral(", ")),
                 QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")), tail);
    // The cache is keyed by the full SQL text, so rows with different column sets get their own
    // prepared statement.
    auto &st = statements_[sql];
    if (!st)
        st = std::make_unique<fb::Statement>(tra_, sql);
    st->execute(values);
    // The per-table tally counts updated rows as well as inserted ones.
    ++counts_[table];
}

void DemoWriter::commit()
{
    // Cached statements are released before the transaction they were prepared on is committed.
    statements_.clear();
    tra_.commit();
}

} // namespace demo
