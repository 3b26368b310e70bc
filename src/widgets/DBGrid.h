#pragma once
// A grid over a table dataset: whole-row selection, titled columns, the dataset's cursor and the
// selected row kept in step both ways, and an optional painter giving each row its colours.
#include "data/DatasetModel.h"

#include <QColor>
#include <QFont>
#include <QTableView>
#include <functional>
#include <optional>

namespace widgets {

// How one row is drawn; unset parts keep the grid's look.
struct RowStyle {
    std::optional<QColor> background;
    std::optional<QColor> text;
    bool bold = false;
};

// The grid's model: the dataset model plus row colours and columns shown masked.
class GridModel : public data::DatasetModel {
    Q_OBJECT
public:
    using RowPainter = std::function<RowStyle(data::TableDataset &dataset, int visibleRow)>;
    using DatasetModel::DatasetModel;

    void setRowPainter(RowPainter painter);
    // Every character of the column's values shown as `c` (passwords).
    void setMaskedColumn(const QString &field, QChar c);
    void setColumnAlignment(const QString &field, Qt::Alignment alignment);
    // The column's title in its own type and colour.
    void setColumnTitleStyle(const QString &field, const QFont &font, const QColor &color);
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Cells typed in place: a typed value goes into the current row, which enters edit state.
    void setEditable(bool on) { editable_ = on; }
    bool editable() const { return editable_; }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    QString fieldNameOf(int column) const;
    RowPainter painter_;
    QHash<QString, QChar> masked_;
    QHash<QString, Qt::Alignment> align_;
    QHash<QString, std::pair<QFont, QColor>> titleStyle_;
    bool editable_ = false;
};

class DBGrid : public QTableView {
    Q_OBJECT
public:
    explicit DBGrid(data::TableDataset *dataset, QWidget *parent = nullptr);

    // Columns by field name, with titles (an empty title shows the field's label or name).
    void setColumns(const QList<data::DatasetModel::ColumnSpec> &columns);
    // Rows painted in their own colours keep them when selected: the current row is then shown by
    // a marker in the row indicator, the one sign of selection such a row has.
    void setRowPainter(GridModel::RowPainter painter);
    void setMaskedColumn(const QString &field, QChar c) { model_->setMaskedColumn(field, c); }
    void setColumnAlignment(const QString &field, Qt::Alignment a) { model_->setColumnAlignment(field, a); }
    // Cells typed in place (a double click, F2 or typing starts the cell's editor).
    void setEditable(bool on);
    GridModel *gridModel() const { return model_; }
    data::TableDataset *dataset() const { return ds_; }

signals:
    // The user picked a row (click or keys) and the dataset's cursor followed it.
    void rowClicked(int visibleRow);
    // The current cell moved to another column of the same row (the column `column` was left).
    void columnLeft(int column);
    // The row being typed was left (a click or a key to another row) and posted: its change
    // waits in the dataset to be sent.
    void rowPosted();

protected:
    // A cell of an editable grid puts its row in edit state before the editor opens, so the
    // grid is rebuilt before, not while, the cell is typed.
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;

private:
    void followCursor(int row);
    void fitColumns();
    void selectionMoved(const QModelIndex &current);
    data::TableDataset *ds_;
    GridModel *model_;
    bool syncing_ = false;
    bool fitted_ = false;
    int lastColumn_ = 0; // the current column, kept across the model's rebuilds
};

} // namespace widgets
