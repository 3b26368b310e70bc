/*
 * Fills the drop-down with key/name pairs from the list dataset, sorted by name with a Brazilian
 * Portuguese collator, and keeps the bound key's row picked across reloads, which run whenever the
 * list's rows or state change.
 */
#include "widgets/DBLookupComboBox.h"

#include "data/TableDataset.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

namespace widgets {

DBLookupComboBox::DBLookupComboBox(DataLink *link, const QString &keyField, data::TableDataset *list,
                                   const QString &listKey, const QString &listField, QWidget *parent)
    : DBComboBox(link, keyField, {}, false, parent), list_(list), listKey_(listKey), listField_(listField)
{
    connect(list, &data::TableDataset::rowsChanged, this, &DBLookupComboBox::reload);
    connect(list, &data::TableDataset::stateChanged, this, &DBLookupComboBox::reload);
    reload();
}

void DBLookupComboBox::reload()
{
    QList<std::pair<QString, QVariant>> rows;
    // A closed or deleted list gives an empty drop-down; rows with a null key are skipped and a
    // null name shows as empty text.
    if (list_ && list_->isActive())
        for (const QList<fb::Value> &r : list_->allRows({listKey_, listField_}))
            if (!r[0].isNull())
                rows.append({r[1].isNull() ? QString() : r[1].toString(), QVariant(r[0].toInt())});
    QCollator collator(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // Stable, so equal names keep the list's own order.
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const auto &a, const auto &b) { return collator.compare(a.first, b.first) < 0; });
    // Rebuilding and re-picking must not look like a pick by the user.
    const QSignalBlocker block(this);
    clear();
    for (const auto &[name, key] : rows)
        addItem(name, key);
    // The key last shown picks its row again; a key not in the list leaves no row picked (-1).
    showValue(shown_);
}

void DBLookupComboBox::showValue(const fb::Value &value)
{
    shown_ = value;
    const QSignalBlocker block(this);
    setCurrentIndex(value.isNull() ? -1 : findData(QVariant(value.toInt())));
}

fb::Value DBLookupComboBox::typedValue() const
{
    return currentIndex() < 0 ? fb::Value() : fb::Value(qint64(currentData().toLongLong()));
}

} // namespace widgets
