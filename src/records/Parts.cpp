/*
 * Provides the building blocks of a record form around a RecordController. ButtonBar step buttons
 * mirror the controller's actions, and SearchBox feeds the controller's search. There are
 * factories for data-bound fields and pick lists, navigation buttons, labels, and FormGrid, which
 * lays captions above controls. Buttons and action views take their QAction's enabled state,
 * follow it through QAction::changed, and trigger the action when clicked. Editable widgets are
 * handed to the controller with addEditable. FormGrid gives each form line two grid rows, caption
 * then control.
 */
#include "records/Parts.h"

#include "records/RecordController.h"
#include "data/TableDataset.h"
#include "widgets/Guarded.h"
#include "widgets/DBComboBox.h"
#include "widgets/DBEdit.h"
#include "widgets/DBImage.h"
#include "widgets/DBMemo.h"
#include "widgets/DBText.h"
#include "widgets/EditMask.h"
#include "widgets/UpperCaseValidator.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QValidator>

namespace records {
namespace {

QStyle::StandardPixmap iconOf(Button b)
{
    switch (b) {
    case Button::Novo:
        return QStyle::SP_FileIcon;
    case Button::Gravar:
        return QStyle::SP_DialogSaveButton;
    case Button::Excluir:
        return QStyle::SP_TrashIcon;
    case Button::Cancelar:
        return QStyle::SP_DialogCancelButton;
    case Button::Editar:
        return QStyle::SP_FileDialogDetailedView;
    case Button::Sair:
        return QStyle::SP_DialogCloseButton;
    }
    // Reached only for a value outside the enum's listed cases.
    return QStyle::SP_FileIcon;
}

} // namespace

ButtonBar::ButtonBar(RecordController &controller, QWidget *parent)
    : QWidget(parent), c_(controller), layout_(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("barra"));
    layout_->setContentsMargins(6, 6, 6, 6);
    // The stretch goes in first. Buttons are inserted before it, so they stay left in creation
    // order, and addAtRight widgets land after it.
    layout_->addStretch(1);
}

QPushButton *ButtonBar::makeButton(const QString &objectName, const QString &caption, const QString &hint,
                                   QStyle::StandardPixmap icon)
{
    auto *btn = new QPushButton(style()->standardIcon(icon), caption, this);
    btn->setObjectName(objectName);
    btn->setProperty("hint", hint);
    btn->setAutoDefault(false);
    btn->setMinimumWidth(80);
    // count_ is the number of buttons made, which is also the stretch's current index.
    layout_->insertWidget(count_++, btn);
    return btn;
}

QPushButton *ButtonBar::addStep(Button b)
{
    QAction *a = c_.action(b);
    // A step the controller has no action for gets no button: nullptr, and addSteps just skips it.
    if (!a)
        return nullptr;
    const ButtonText t = buttonText(b);
    QPushButton *btn = makeButton(t.objectName, t.caption, t.hint, iconOf(b));
    btn->setEnabled(a->isEnabled());
    // A click only triggers the action, so the action decides what happens; the button copies its
    // enabled state at creation and on every change.
    connect(btn, &QPushButton::clicked, a, &QAction::trigger);
    connect(a, &QAction::changed, btn, [btn, a] { btn->setEnabled(a->isEnabled()); });
    return btn;
}

void ButtonBar::addSteps(const QList<Button> &steps)
{
    for (Button b : steps)
        addStep(b);
}

void ButtonBar::addStandardSteps()
{
    // Steps are made in this order, left to right.
    addSteps({Button::Novo, Button::Gravar, Button::Excluir, Button::Cancelar, Button::Editar, Button::Sair});
}

QPushButton *ButtonBar::addButton(const QString &objectName, const QString &caption, const QString &hint,
                                  QStyle::StandardPixmap icon)
{
    return makeButton(objectName, caption, hint, icon);
}

void ButtonBar::addAtRight(QWidget *w)
{
    w->setParent(this);
    // Appended after the stretch, so it sits at the right and aligned to the top.
    layout_->addWidget(w, 0, Qt::AlignTop);
}

void ButtonBar::reorder(const QList<Button> &order)
{
    // Buttons named in `order` move to the front in that order, and steps without a button are
    // skipped. Other buttons keep their relative order after them, and count_ is unchanged.
    int at = 0;
    for (Button b : order)
        if (QPushButton *btn = button(b)) {
            layout_->removeWidget(btn);
            layout_->insertWidget(at++, btn);
        }
}

void ButtonBar::relabel(Button b, const QString &caption, const QString &hint)
{
    if (QPushButton *btn = button(b)) {
        // Only text and hint change; the objectName stays, so button() still finds it.
        btn->setText(caption);
        btn->setProperty("hint", hint);
    }
}

QPushButton *ButtonBar::button(Button b) const
{
    // Found by the objectName that buttonText gives for the step, among direct children only.
    return findChild<QPushButton *>(buttonText(b).objectName, Qt::FindDirectChildrenOnly);
}

// ---------------------------------------------------------------------------------------------

SearchBox::SearchBox(RecordController &controller, QWidget *parent) : QLineEdit(parent), c_(controller)
{
    setObjectName(QStringLiteral("Editbusca"));
    setValidator(new widgets::UpperCaseValidator(this));
    // Registers itself with the controller.
    c_.setSearchBox(this);
    connect(this, &QLineEdit::textChanged, this, &SearchBox::changed);
}

void SearchBox::changed(const QString &text)
{
    // Keeps the last text the controller accepted; applied_ starts empty.
    if (c_.pesquisa(text)) {
        applied_ = text;
        return;
    }
    // A rejected text is undone with signals blocked, so restoring it does not run the search
    // again.
    const QSignalBlocker block(this);
    setText(applied_);
}

// ---------------------------------------------------------------------------------------------

QAction *actionView(QAction *step, const QString &text, const QString &objectName, QObject *parent)
{
    // Gives a second QAction, for example for a menu, that triggers `step` and follows its enabled
    // state.
    auto *view = new QAction(text, parent);
    view->setObjectName(objectName);
    view->setEnabled(step->isEnabled());
    QObject::connect(view, &QAction::triggered, step, &QAction::trigger);
    QObject::connect(step, &QAction::changed, view, [view, step] { view->setEnabled(step->isEnabled()); });
    return view;
}

QWidget *makeField(RecordController &c, const QString &objectName, const QString &field, Field kind,
                   QWidget *parent)
{
    widgets::DataLink *link = c.dataLink();
    QWidget *w = nullptr;
    // Display and Key fields are not passed to addEditable; every other kind is.
    bool editable = true;
    switch (kind) {
    case Field::Display:
        w = new widgets::DBText(link, field, parent);
        editable = false;
        break;
    case Field::Memo: {
        auto *m = new widgets::DBMemo(link, field, parent);
        // Tall enough for about four lines plus 12 pixels of frame.
        m->setMaximumHeight(m->fontMetrics().height() * 4 + 12);
        w = m;
        break;
    }
    case Field::Picture:
        w = new widgets::DBImage(link, field, parent);
        break;
    // Every other kind is a DBEdit with at most one adjustment; a kind not listed stays a plain
    // DBEdit.
    default: {
        auto *e = new widgets::DBEdit(link, field, parent);
        switch (kind) {
        case Field::Key:
            editable = false;
            e->setNeverTyped();
            break;
        case Field::UpperCase:
            e->setUpperCase(true);
            break;
        case Field::Password:
            e->setUpperCase(true);
            // Typed in upper case and shown as '#'.
            e->setPasswordChar(QLatin1Char('#'));
            break;
        case Field::Integer:
            e->setIntegerOnly(true);
            break;
        case Field::Date:
            e->setEditMask(widgets::masks::date);
            break;
        case Field::Time:
            e->setEditMask(widgets::masks::hour);
            break;
        case Field::Phone:
            e->setEditMask(widgets::masks::telephone);
            break;
        case Field::Cpf:
            e->setEditMask(widgets::masks::cpf);
            break;
        case Field::Cep:
            e->setEditMask(widgets::masks::postalCode);
            break;
        default:
            break;
        }
        w = e;
        break;
    }
    }
    w->setObjectName(objectName);
    if (editable)
        c.addEditable(w);
    return w;
}

widgets::DBComboBox *makePickList(RecordController &c, const QString &objectName, const QString &field,
                                  const QStringList &items, bool typingAllowed, QWidget *parent)
{
    // Pick lists are always upper case and always passed to addEditable.
    auto *box = new widgets::DBComboBox(c.dataLink(), field, items, typingAllowed, parent);
    box->setUpperCase(true);
    box->setObjectName(objectName);
    c.addEditable(box);
    return box;
}

QPushButton *iconButton(QStyle::StandardPixmap icon, const QString &objectName, const QString &tip, QWidget *parent)
{
    auto *b = new QPushButton(parent->style()->standardIcon(icon), QString(), parent);
    b->setObjectName(objectName);
    b->setToolTip(tip);
    b->setAutoDefault(false);
    // No focus, so clicking one does not move focus away from the field being edited.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QLabel *marcaDesatualizada(const QList<data::TableDataset *> &datasets, QWidget *parent)
{
    auto *marca = new QLabel(QString::fromUtf8("Lista desatualizada: salve ou cancele para atualizar"), parent);
    marca->setObjectName(QStringLiteral("lbdesatualizada"));
    QFont f = marca->font();
    f.setBold(true);
    marca->setFont(f);
    QPalette p = marca->palette();
    p.setColor(QPalette::WindowText, QColor(0xc0, 0x00, 0x00));
    marca->setPalette(p);
    QSizePolicy sp = marca->sizePolicy();
    // The space stays reserved while hidden, so showing the mark does not shift the layout.
    sp.setRetainSizeWhenHidden(true);
    marca->setSizePolicy(sp);
    // The list is copied into the lambda; with an empty list the mark is never shown.
    auto atualiza = [marca, datasets] {
        marca->setVisible(std::any_of(datasets.begin(), datasets.end(),
                                      [](const data::TableDataset *ds) { return ds->isOutOfDate(); }));
    };
    for (data::TableDataset *ds : datasets)
        QObject::connect(ds, &data::TableDataset::outOfDateChanged, marca, atualiza);
    // Sets the initial visibility at once instead of waiting for the first change.
    atualiza();
    return marca;
}

QLabel *titleBanner(const QString &text, QWidget *parent)
{
    auto *titulo = new QLabel(text, parent);
    titulo->setObjectName(QStringLiteral("PanelTitulo"));
    titulo->setAlignment(Qt::AlignCenter);
    titulo->setAutoFillBackground(true);
    titulo->setMargin(6);
    QPalette p = titulo->palette();
    p.setColor(QPalette::Window, QColor(0xc0, 0x00, 0x00));
    p.setColor(QPalette::WindowText, Qt::white);
    titulo->setPalette(p);
    QFont f = titulo->font();
    f.setBold(true);
    // Six points larger than the parent's font, white on dark red.
    f.setPointSize(f.pointSize() + 6);
    titulo->setFont(f);
    return titulo;
}

QWidget *navigator(data::TableDataset *dataset, const QString &objectName, QWidget *parent)
{
    auto *navegacao = new QWidget(parent);
    navegacao->setObjectName(objectName);
    auto *l = new QHBoxLayout(navegacao);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(1);
    const QList<std::tuple<const char *, QStyle::StandardPixmap, const char *, void (data::TableDataset::*)()>>
        passos{{"bntprimeiro", QStyle::SP_MediaSkipBackward, "Primeiro", &data::TableDataset::first},
               {"bntanterior", QStyle::SP_MediaSeekBackward, "Anterior", &data::TableDataset::prior},
               {"bntproximo", QStyle::SP_MediaSeekForward, "Proximo", &data::TableDataset::next},
               {"bntultimo", QStyle::SP_MediaSkipForward, "Ultimo", &data::TableDataset::last}};
    for (const auto &[nome, icone, dica, mover] : passos) {
        QPushButton *b =
            iconButton(icone, QString::fromLatin1(nome), QString::fromLatin1(dica), navegacao);
        l->addWidget(b);
        // mover is copied into its own capture because a structured binding cannot be captured
        // directly before C++20.
        QObject::connect(b, &QPushButton::clicked, navegacao, [navegacao, dataset, mover = mover] {
            widgets::guarded(navegacao, [&] {
                // Moves only on an open dataset that is not being edited; otherwise the click does
                // nothing.
                if (dataset->isActive() && !dataset->isEditing())
                    (dataset->*mover)();
            });
        });
    }
    return navegacao;
}

// ---------------------------------------------------------------------------------------------

FormGrid::FormGrid(RecordController &controller, QWidget *page)
    : FormGrid(controller, new QGridLayout(page), page)
{
    // Captions sit close above their controls.
    grid_->setVerticalSpacing(1);
}

void FormGrid::put(const QString &caption, QWidget *control, int col, int span)
{
    // The caption goes in row_ and the control in row_ + 1; row_ itself is not advanced here.
    auto *l = new QLabel(caption, page_);
    l->setBuddy(control);
    c_.setCaption(control, caption);
    grid_->addWidget(l, row_, col, 1, span);
    grid_->addWidget(control, row_ + 1, col, 1, span);
}

void FormGrid::putAt(const QString &caption, QWidget *control, int line, int col, int span)
{
    const int atual = row_;
    row_ = line * 2;
    put(caption, control, col, span);
    row_ = atual;
}

void FormGrid::finish(int lines, int cols)
{
    // The stretch row right after the last line (row 8 for 4 lines) pushes the fields up, and the
    // columns share the width equally.
    grid_->setRowStretch(lines * 2, 1);
    for (int c = 0; c < cols; ++c)
        grid_->setColumnStretch(c, 1);
}

QLineEdit *FormGrid::text(const QString &objectName, const QString &column)
{
    // The cast assumes the DBEdit that makeField makes for UpperCase is a QLineEdit.
    return static_cast<QLineEdit *>(field(objectName, column, Field::UpperCase));
}

widgets::DBComboBox *FormGrid::pickList(const QString &objectName, const QString &column, const QStringList &items,
                                        bool typingAllowed)
{
    return makePickList(c_, objectName, column, items, typingAllowed, page_);
}

QWidget *FormGrid::field(const QString &objectName, const QString &column, Field kind)
{
    return makeField(c_, objectName, column, kind, page_);
}

void seguirLinha(data::TableDataset *dataset, QWidget *context, std::function<void()> atualiza)
{
    // Runs atualiza on a move or on changed rows. On a state change it runs only when not editing.
    // One move may fire more than one of these signals, so atualiza can run more than once.
    auto roda = [context, atualiza] { widgets::guarded(context, [&] { atualiza(); }); };
    QObject::connect(dataset, &data::TableDataset::currentChanged, context, roda);
    QObject::connect(dataset, &data::TableDataset::rowsChanged, context, roda);
    QObject::connect(dataset, &data::TableDataset::stateChanged, context, [dataset, roda] {
        if (!dataset->isEditing())
            roda();
    });
}

} // namespace records
