#pragma once
// A drop-down of another dataset's rows, by one of their texts, bound to the key that points at
// them: it lists `listField` of every row of `list` (its filter aside) in alphabetical order,
// shows the name of the row the key points at, and picking a name stores that row's key.
#include "widgets/DBComboBox.h"

#include <QPointer>

namespace data {
class TableDataset;
}

namespace widgets {

class DBLookupComboBox : public DBComboBox {
    Q_OBJECT
public:
    DBLookupComboBox(DataLink *link, const QString &keyField, data::TableDataset *list, const QString &listKey,
                     const QString &listField, QWidget *parent = nullptr);

    // Reads the list's rows again (done by itself when the list dataset changes).
    void reload();

protected:
    void showValue(const fb::Value &value) override;
    fb::Value typedValue() const override;

private:
    QPointer<data::TableDataset> list_;
    QString listKey_, listField_;
    fb::Value shown_;
};

} // namespace widgets
