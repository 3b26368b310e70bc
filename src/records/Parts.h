#pragma once
// The view parts of a record-editing screen, each bound to a RecordController: the button bar
// (every button a view of a step's action), the search box, and the data-bound field of a kind,
// made wherever the screen places it and registered with the controller as editable.
#include "records/Steps.h"

#include <QGridLayout>
#include <functional>
#include <QLineEdit>
#include <QStyle>
#include <QWidget>

class QAction;
class QBoxLayout;
class QLabel;
class QPushButton;

namespace data {
class TableDataset;
}
namespace widgets {
class DBComboBox;
}

namespace records {

class RecordController;

class ButtonBar : public QWidget {
    Q_OBJECT
public:
    ButtonBar(RecordController &controller, QWidget *parent = nullptr);

    // A button for a step, after the buttons already there; nullptr when the screen has no such
    // step. It shows the step's caption, hint and icon and follows the action's enabled state.
    QPushButton *addStep(Button b);
    void addSteps(const QList<Button> &steps);
    // The six steps in the pattern's order.
    void addStandardSteps();
    // An extra button after the others; the screen connects what it does.
    QPushButton *addButton(const QString &objectName, const QString &caption, const QString &hint,
                           QStyle::StandardPixmap icon = QStyle::SP_FileDialogContentsView);
    // A widget at the far right of the bar (a window's own minimise and close buttons).
    void addAtRight(QWidget *w);
    // Puts these step buttons first, in this order.
    void reorder(const QList<Button> &order);
    // Another caption and hint for a step's button (edit-only screens: "Gravar", "Editar").
    void relabel(Button b, const QString &caption, const QString &hint);
    QPushButton *button(Button b) const;

private:
    QPushButton *makeButton(const QString &objectName, const QString &caption, const QString &hint,
                            QStyle::StandardPixmap icon);
    RecordController &c_;
    QBoxLayout *layout_;
    int count_ = 0; // buttons before the stretch
};

// The prefix search box: "Editbusca", typing forced to upper case; every change runs the
// controller's search. A search refused (a row being edited could not be left) puts the previous
// text back.
class SearchBox : public QLineEdit {
    Q_OBJECT
public:
    SearchBox(RecordController &controller, QWidget *parent = nullptr);

private:
    void changed(const QString &text);
    RecordController &c_;
    QString applied_;
};

// Keeps what describes the current row (name, age and grade labels, a matching list) in step with
// it, whatever moved it: a click, the arrow keys, a search, a save or a cancel, a reload.
// `atualiza` runs, inside `context`'s error guard, after every move of the cursor, every rebuild
// of the visible rows and every end of an edit.
void seguirLinha(data::TableDataset *dataset, QWidget *context, std::function<void()> atualiza);

// Another view of a step's action (a menu or context-menu entry): triggers it and follows its
// enabled state.
QAction *actionView(QAction *step, const QString &text, const QString &objectName, QObject *parent);

// A small button with a standard icon and a tip, out of the tab order: a window's own minimise
// and close buttons, a navigator's steps.
QPushButton *iconButton(QStyle::StandardPixmap icon, const QString &objectName, const QString &tip, QWidget *parent);
// The red banner across the top of a register, its title in large white bold.
QLabel *titleBanner(const QString &text, QWidget *parent);
// "Lista desatualizada: salve ou cancele para atualizar", shown while any of `datasets` holds back
// a refresh from the server because a row is being typed ("lbdesatualizada"). Its place is kept
// while it is hidden, so nothing beside it moves when it appears.
QLabel *marcaDesatualizada(const QList<data::TableDataset *> &datasets, QWidget *parent);
// First, previous, next and last over `dataset` ("bntprimeiro", "bntanterior", "bntproximo",
// "bntultimo"); they do nothing while a row is being edited.
QWidget *navigator(data::TableDataset *dataset, const QString &objectName, QWidget *parent);

// A data-bound control of `kind` for `field`, named `objectName`; editable kinds are enabled only
// in the editing state.
QWidget *makeField(RecordController &controller, const QString &objectName, const QString &field, Field kind,
                   QWidget *parent);
// A drop-down list bound to `field`, typing forced to upper case; editable.
widgets::DBComboBox *makePickList(RecordController &controller, const QString &objectName, const QString &field,
                                  const QStringList &items, bool typingAllowed, QWidget *parent);

// The lines of a register's form on a grid: each control under its caption (a caption row, then a
// control row per line). The controller names each control by its caption in its messages.
class FormGrid {
public:
    FormGrid(RecordController &controller, QGridLayout *grid, QWidget *page)
        : c_(controller), grid_(grid), page_(page)
    {
    }

    // A form of its own on `page` (a new grid of close lines).
    FormGrid(RecordController &controller, QWidget *page);

    // `control` under `caption` on the current line, from column `col` over `span` columns.
    void put(const QString &caption, QWidget *control, int col, int span);
    // The same on line `line` (0, 1, ...), whatever the current line is.
    void putAt(const QString &caption, QWidget *control, int line, int col, int span = 1);
    // Below `lines` lines the page's spare height goes; the first `cols` columns share the width.
    void finish(int lines, int cols);
    // A data-bound control of the page (makeField).
    QWidget *field(const QString &objectName, const QString &column, Field kind);
    // An upper-case text box of the page.
    QLineEdit *text(const QString &objectName, const QString &column);
    // A pick list of the page (makePickList).
    widgets::DBComboBox *pickList(const QString &objectName, const QString &column, const QStringList &items,
                                  bool typingAllowed = false);
    void nextLine() { row_ += 2; }
    void skipRow() { ++row_; }
    int row() const { return row_; } // the grid row of the current line's captions

private:
    RecordController &c_;
    QGridLayout *grid_;
    QWidget *page_;
    int row_ = 0;
};

} // namespace records
