/*
 * Builds the standard record dialog from a Declaration. The RecordController that owns the data
 * behaviour is created first, then stacked bands are laid out: the button bar, the header, a grid
 * of labelled fields, an optional search band, a free area, and the grid or a stretch. Subclasses
 * fill the fields area through addField and addPickList. These place a label over each control and
 * move along the current row until newFieldRow starts a new one.
 */
#include "registers/RecordScreen.h"

#include "app/TDM.h"
#include "records/Parts.h"
#include "widgets/DBComboBox.h"
#include "widgets/DBGrid.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace registers {
namespace {

QWidget *band(QWidget *parent, const QString &colour)
{
    auto *w = new QFrame(parent);
    // Without automatic fill the frame would not paint the palette's Window colour, and the band
    // would show the parent's background.
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, QColor(colour));
    w->setPalette(p);
    return w;
}

records::RecordController::Declaration controllerDeclaration(const RecordScreen::Declaration &d)
{
    // Passes on only the members the controller uses; the dialog's buttons become the controller's
    // steps.
    return {.dataset = d.dataset,
            .keyField = d.keyField,
            .keyGenerator = d.keyGenerator,
            .requiredControl = d.requiredControl,
            .search = d.search,
            .variants = d.variants,
            .dataLink = d.dataLink,
            .steps = d.buttons};
}

} // namespace

RecordScreen::RecordScreen(TDM &dm, const Declaration &declaration, QWidget *parent)
    : RecordWindow(parent), decl_(declaration),
      c_(new records::RecordController(dm, controllerDeclaration(declaration), this))
{
    addController(c_);
    setWindowTitle(decl_.title);
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    // A fixed dialog gets no maximise box; every other screen can be maximised.
    if (!decl_.fixedDialog)
        flags |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(flags);
    setSizeGripEnabled(false);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    QWidget *barBand = band(this, QStringLiteral("#2f5f8f"));
    auto *bl = new QHBoxLayout(barBand);
    bl->setContentsMargins(0, 0, 0, 0);
    bar_ = new records::ButtonBar(*c_, barBand);
    bar_->addStandardSteps();
    bl->addWidget(bar_);
    root->addWidget(barBand);

    QWidget *headerBand = band(this, QStringLiteral("#dfe8f2"));
    auto *hl = new QHBoxLayout(headerBand);
    auto *header = new QLabel(decl_.header, headerBand);
    header->setObjectName(QStringLiteral("lbcabecalho"));
    QFont hf = header->font();
    hf.setBold(true);
    hf.setPointSizeF(hf.pointSizeF() * 1.4);
    header->setFont(hf);
    hl->addWidget(header);
    root->addWidget(headerBand);

    fieldsArea_ = new QWidget(this);
    fields_ = new QGridLayout(fieldsArea_);
    fields_->setContentsMargins(10, 8, 10, 8);
    fields_->setHorizontalSpacing(10);
    fields_->setVerticalSpacing(2);
    fields_->setColumnStretch(40, 1); // fields keep their widths; the rest of the row stays empty
    root->addWidget(fieldsArea_);

    // With no search band busca_ stays null, so searchBox() returns null.
    if (decl_.searchBand) {
        QWidget *searchBand = band(this, QStringLiteral("#87ceeb"));
        auto *sl = new QHBoxLayout(searchBand);
        sl->setContentsMargins(10, 6, 10, 6);
        auto *caption = new QLabel(decl_.searchCaption, searchBand);
        busca_ = new records::SearchBox(*c_, searchBand);
        caption->setBuddy(busca_);
        sl->addWidget(caption);
        sl->addWidget(busca_, 1);
        root->addWidget(searchBand);
    }

    aboveGrid_ = new QWidget(this);
    auto *al = new QVBoxLayout(aboveGrid_);
    al->setContentsMargins(0, 0, 0, 0);
    root->addWidget(aboveGrid_);

    // Without a grid a stretch takes up the spare height instead, grid_ stays null and
    // setGridColumns does nothing.
    if (decl_.grid) {
        grid_ = new widgets::DBGrid(decl_.dataset, this);
        grid_->setObjectName(QStringLiteral("DBGrid1"));
        root->addWidget(grid_, 1);
    } else {
        root->addStretch(1);
    }
    resize(640, decl_.grid ? 480 : 300);
}

RecordScreen::~RecordScreen() = default;

QPushButton *RecordScreen::button(Button b) const
{
    return bar_->button(b);
}

void RecordScreen::placeField(const QString &caption, QWidget *w, int widthChars)
{
    auto *label = new QLabel(caption, fieldsArea_);
    label->setBuddy(w);
    c_->setCaption(w, caption);
    // The width is the average character width times widthChars plus 16 px of padding, for example
    // 7 px × 10 + 16 = 86 px. A width of zero leaves the control's own size policy.
    if (widthChars > 0)
        w->setFixedWidth(w->fontMetrics().averageCharWidth() * widthChars + 16);
    // Each field takes two grid rows in one column, the caption above the control, so the next
    // field on the row goes in the next column.
    fields_->addWidget(label, fieldRow_, fieldCol_);
    fields_->addWidget(w, fieldRow_ + 1, fieldCol_);
    ++fieldCol_;
}

void RecordScreen::newFieldRow(const QString &caption)
{
    // Moves down two rows only if the current row already holds fields. Three fields in rows 0–1
    // move it to row 2, while an empty row is reused.
    if (fieldCol_ > 0)
        fieldRow_ += 2;
    fieldCol_ = 0;
    if (!caption.isEmpty()) {
        auto *l = new QLabel(caption, fieldsArea_);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        // A column span of -1 lets the row caption cross every column. It takes one row, so the
        // next fields use rows 3 and 4 after such a caption at row 2.
        fields_->addWidget(l, fieldRow_, 0, 1, -1);
        ++fieldRow_;
    }
}

QWidget *RecordScreen::addField(const QString &caption, const QString &objectName, const QString &field,
                                Field kind, int widthChars)
{
    // The control is bound to `field` through the controller, and placeField registers the caption
    // with it.
    QWidget *w = records::makeField(*c_, objectName, field, kind, fieldsArea_);
    placeField(caption, w, widthChars);
    return w;
}

widgets::DBComboBox *RecordScreen::addPickList(const QString &caption, const QString &objectName,
                                               const QString &field, const QStringList &items,
                                               bool typingAllowed, int widthChars)
{
    widgets::DBComboBox *box = records::makePickList(*c_, objectName, field, items, typingAllowed, fieldsArea_);
    placeField(caption, box, widthChars);
    return box;
}

void RecordScreen::setGridColumns(const QList<data::DatasetModel::ColumnSpec> &columns)
{
    if (grid_)
        grid_->setColumns(columns);
}

} // namespace registers
