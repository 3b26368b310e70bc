/*
 * Defines GridModel, a DatasetModel with masked and aligned columns, styled titles, row colours
 * from a painter and in-place editing. It also defines DBGrid, a table view over that model that
 * keeps its selection and the dataset cursor in step. Cursor moves reach the view through
 * followCursor, and the user's row changes reach the dataset through selectionMoved; syncing_
 * stops each from setting off the other. Edits open only after the dataset has moved to the row
 * and entered edit mode, with failing dataset calls run inside guarded. Columns are fitted to
 * their contents once, on the first rows shown.
 */
#include "widgets/DBGrid.h"

#include "widgets/Guarded.h"

#include <QFont>
#include <algorithm>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPolygon>
#include <QStyledItemDelegate>

namespace widgets {
namespace {

// A coloured row keeps its colours when selected: the selection then shows only in the row
// indicator, as the clerks are used to.
class CoresNaSelecao : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem o(option);
        // Only cells the row painter coloured lose the selected state; uncoloured rows still
        // highlight normally.
        if (index.data(Qt::BackgroundRole).isValid())
            o.state &= ~QStyle::State_Selected;
        QStyledItemDelegate::paint(painter, o, index);
    }
};

// The row indicator: once rows have their own colours, a marker beside the current row, the one
// sign of selection such a row has.
class IndicadorDeLinha : public QHeaderView {
public:
    explicit IndicadorDeLinha(QTableView *view) : QHeaderView(Qt::Vertical, view), view_(view) {}
    // Set by setRowPainter; until then no marker is drawn.
    bool marca = false;

    // The header shows row numbers, and the widest is the last row's. The base class measures the
    // first and the last hundred sections after every rebuild of the rows: on a long list that
    // was the larger part of a search's keystroke.
    QSize sizeHint() const override
    {
        // With no rows the base hint is used.
        if (count() == 0)
            return QHeaderView::sizeHint();
        // Two measurements however many rows there are: the wider of the first and last labels.
        return sectionSizeFromContents(count() - 1).expandedTo(sectionSizeFromContents(0));
    }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        // The marker is drawn only for the current row, and only once rows are coloured.
        if (!marca || !view_->selectionModel() || view_->selectionModel()->currentIndex().row() != logicalIndex)
            return;
        painter->save();
        painter->setClipping(false);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(palette().color(QPalette::Highlight));
        // The triangle points right, with a half-height a third of the row: a 24-pixel row gives 8
        // and a 9-pixel row gives the minimum of 4. Its tip sits 2 pixels in from the right edge.
        const int h = std::max(4, rect.height() / 3);
        const int x = rect.right() - h - 2;
        const int y = rect.center().y();
        painter->drawPolygon(QPolygon({QPoint(x, y - h), QPoint(x + h, y), QPoint(x, y + h)}));
        painter->restore();
    }

private:
    QTableView *view_;
};

} // namespace


void GridModel::setRowPainter(RowPainter painter)
{
    // The reset makes the view ask again for every row's style.
    beginResetModel();
    painter_ = std::move(painter);
    endResetModel();
}

void GridModel::setMaskedColumn(const QString &field, QChar c)
{
    beginResetModel();
    // Field names are kept in upper case.
    masked_.insert(field.toUpper(), c);
    endResetModel();
}

void GridModel::setColumnAlignment(const QString &field, Qt::Alignment alignment)
{
    // No reset is issued: the alignment appears when cells are next painted.
    align_.insert(field.toUpper(), alignment);
}

QString GridModel::fieldNameOf(int column) const
{
    const int f = fieldOfColumn(column);
    // Empty for a column with no dataset field.
    return f < 0 ? QString() : dataset()->fields()[size_t(f)].name;
}

void GridModel::setColumnTitleStyle(const QString &field, const QFont &font, const QColor &color)
{
    titleStyle_.insert(field.toUpper(), {font, color});
    // All column titles are refreshed; qMax keeps the range valid when there are no columns.
    emit headerDataChanged(Qt::Horizontal, 0, qMax(0, columnCount() - 1));
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only the horizontal titles' font and colour can be overridden; everything else comes from
    // the base model.
    if (orientation == Qt::Horizontal && (role == Qt::FontRole || role == Qt::ForegroundRole)) {
        const auto it = titleStyle_.constFind(fieldNameOf(section));
        if (it != titleStyle_.constEnd())
            return role == Qt::FontRole ? QVariant(it->first) : QVariant(it->second);
    }
    return DatasetModel::headerData(section, orientation, role);
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    // An inactive dataset shows nothing.
    if (!index.isValid() || !dataset() || !dataset()->isActive())
        return {};
    switch (role) {
    case Qt::EditRole:
        // A read-only grid gives editors nothing; an editable one edits the displayed text.
        if (!editable_)
            return {};
        [[fallthrough]];
    case Qt::DisplayRole: {
        QVariant v = DatasetModel::data(index, role);
        const auto it = masked_.constFind(fieldNameOf(index.column()));
        if (it != masked_.constEnd())
            return QString(v.toString().size(), *it);
        return v;
    }
    case Qt::TextAlignmentRole: {
        const auto it = align_.constFind(fieldNameOf(index.column()));
        // Every aligned column is also centred vertically.
        return it == align_.constEnd() ? QVariant() : QVariant(int(*it | Qt::AlignVCenter));
    }
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
    case Qt::FontRole: {
        if (!painter_)
            return {};
        // The painter is asked once per style role, so three times for each cell painted.
        const RowStyle s = painter_(*dataset(), index.row());
        if (role == Qt::BackgroundRole)
            return s.background ? QVariant(*s.background) : QVariant();
        if (role == Qt::ForegroundRole)
            return s.text ? QVariant(*s.text) : QVariant();
        if (!s.bold)
            return {};
        // Bold is set on a default font; the other font attributes come from the view.
        QFont f;
        f.setBold(true);
        return f;
    }
    default:
        return {};
    }
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = DatasetModel::flags(index);
    if (editable_ && index.isValid())
        f |= Qt::ItemIsEditable;
    return f;
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!editable_ || role != Qt::EditRole || !index.isValid() || !dataset() || !dataset()->isActive())
        return false;
    const QString field = fieldNameOf(index.column());
    if (field.isEmpty())
        return false;
    data::TableDataset *ds = dataset();
    // A bad value is shown in the general error box; the cell keeps what the row holds.
    const bool ok = guarded(qobject_cast<QWidget *>(QObject::parent()), [&] {
        // The cursor moves to the edited row before editing, and the value is always set as text.
        if (ds->recNo() != index.row())
            ds->moveTo(index.row());
        if (!ds->isEditing())
            ds->edit();
        ds->setValue(field, fb::Value(value.toString()));
    });
    // The whole row is marked changed, so the painter's styles for every cell of the row are asked
    // again.
    if (ok)
        emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return ok;
}

DBGrid::DBGrid(data::TableDataset *dataset, QWidget *parent)
    : QTableView(parent), ds_(dataset), model_(new GridModel(dataset, this))
{
    // The row indicator is in place before any row arrives, so fitting the columns sees the rows.
    auto *indicador = new IndicadorDeLinha(this);
    setVerticalHeader(indicador);
    setModel(model_);
    // The marker follows the current row, so the indicator repaints on each row change.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, indicador,
            [indicador] { indicador->viewport()->update(); });
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);
    // Selection always visible, also when the grid has no focus.
    QPalette p = palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText,
               p.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(p);
    // Each cursor move in the dataset selects the matching row.
    connect(model_, &data::DatasetModel::currentRowChanged, this, &DBGrid::followCursor);
    // After a reset the columns are fitted if they have not been yet, and the selection returns to
    // the cursor's row.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        fitColumns();
        followCursor(ds_->isActive() ? ds_->recNo() : -1);
    });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { selectionMoved(current); });
    // The last column visited is kept so followCursor can stay in it; columnLeft reports a move
    // between cells within one row.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                if (current.isValid())
                    lastColumn_ = current.column();
                if (previous.isValid() && current.isValid() && current.row() == previous.row() &&
                    current.column() != previous.column())
                    emit columnLeft(previous.column());
            });
    // Selects the cursor's row for rows already present at construction.
    followCursor(ds_->isActive() ? ds_->recNo() : -1);
}

void DBGrid::setEditable(bool on)
{
    model_->setEditable(on);
    // An editable grid starts editing on a double click, the edit key or any typed key.
    setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed
                       : QAbstractItemView::NoEditTriggers);
}

bool DBGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // Anything other than a new edit on an active dataset that is not already editing goes to the
    // base view unchanged.
    if (!model_->editable() || !index.isValid() || !(editTriggers() & trigger) || !ds_->isActive() ||
        ds_->isEditing())
        return QTableView::edit(index, trigger, event);
    const int row = index.row();
    const int column = index.column();
    lastColumn_ = column;
    // The dataset must be on the row and in edit mode before the editor opens; if it refuses, no
    // editor opens.
    const bool ok = guarded(this, [this, row] {
        if (ds_->recNo() != row)
            ds_->moveTo(row);
        ds_->edit();
    });
    if (!ok)
        return false;
    // The index is rebuilt from row and column after the dataset has moved.
    return QTableView::edit(model_->index(row, column), trigger, event);
}

void DBGrid::setRowPainter(GridModel::RowPainter painter)
{
    model_->setRowPainter(std::move(painter));
    // Only the first painter turns on the marker, widens the indicator to four digits plus 16
    // pixels and installs the delegate.
    if (auto *indicador = dynamic_cast<IndicadorDeLinha *>(verticalHeader()); indicador && !indicador->marca) {
        indicador->marca = true;
        indicador->setMinimumWidth(indicador->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 16);
        setItemDelegate(new CoresNaSelecao(this));
    }
}

void DBGrid::setColumns(const QList<data::DatasetModel::ColumnSpec> &columns)
{
    // New columns are fitted afresh.
    fitted_ = false;
    model_->setColumns(columns);
    fitColumns();
}

void DBGrid::fitColumns()
{
    // Once, on the first rows shown: later the user's own column widths stay.
    if (fitted_ || model_->rowCount() == 0)
        return;
    fitted_ = true;
    resizeColumnsToContents();
    for (int c = 0; c < model_->columnCount(); ++c)
        setColumnWidth(c, std::min(columnWidth(c), 320));
}

void DBGrid::followCursor(int row)
{
    // Reentry guard: selecting here fires currentRowChanged, which must not move the dataset back.
    if (syncing_)
        return;
    syncing_ = true;
    // No row, or a row past the end, clears the selection.
    if (row < 0 || row >= model_->rowCount()) {
        selectionModel()->clear();
    } else {
        // The column stays where the user was; the clamp keeps it within 0..columnCount-1, and at
        // 0 when there are no columns.
        const int column = currentIndex().isValid() ? currentIndex().column() : lastColumn_;
        const QModelIndex idx = model_->index(row, std::clamp(column, 0, std::max(0, model_->columnCount() - 1)));
        selectionModel()->setCurrentIndex(idx,
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(idx);
    }
    syncing_ = false;
}

void DBGrid::selectionMoved(const QModelIndex &current)
{
    // Ignored while followCursor is selecting, and when the row chosen is already the cursor's.
    if (syncing_ || !current.isValid() || !ds_->isActive() || current.row() == ds_->recNo())
        return;
    const int clicked = current.row();
    const bool wasEditing = ds_->isEditing();
    const bool moved = guarded(this, [this, clicked] {
        if (!ds_->isEditing()) {
            ds_->moveTo(clicked);
        } else {
            // Leaving the row posts it, and posting may reorder the rows: find the clicked row
            // again by its values.
            QList<fb::Value> wanted;
            const int n = int(ds_->fields().size());
            // The clicked row's values are taken before posting, because its index may change.
            for (int f = 0; f < n; ++f)
                wanted << ds_->visibleValue(clicked, f);
            const int editingRow = ds_->recNo();
            // Posts the edited row.
            ds_->checkBrowseMode();
            int target = -1;
            // The first row equal in every visible field is taken, so with duplicate rows the
            // earliest wins.
            for (int r = 0; r < ds_->recordCount() && target < 0; ++r) {
                bool same = true;
                for (int f = 0; f < n && same; ++f)
                    same = ds_->visibleValue(r, f) == wanted[f];
                if (same)
                    target = r;
            }
            // When no row matches and the edited row was clicked, the cursor stays where posting
            // left it. Otherwise the clicked index is kept, capped at the last row: clicking row 7
            // with 5 rows left goes to 4.
            if (target < 0)
                target = clicked == editingRow ? ds_->recNo() : std::min(clicked, ds_->recordCount() - 1);
            ds_->moveTo(target);
        }
    });
    // A row that could not be left keeps the cursor, and the selection goes back to it.
    followCursor(ds_->isActive() ? ds_->recNo() : -1);
    // rowPosted is sent only when a row was being edited and the move succeeded.
    if (moved && wasEditing)
        emit rowPosted();
    if (moved)
        emit rowClicked(ds_->recNo());
}

} // namespace widgets
