#pragma once
// The standard record dialog of the catalogues, assembled from the record controller and its view
// parts: the button bar, the header band, rows of labelled fields, the search band and the grid.
// A member declares only what differs (Declaration, addField, setGridColumns), adds to the steps
// through the controller's signals, and calls controller()->start() at the end of its constructor.
#include "data/DatasetModel.h"
#include "records/RecordController.h"
#include "records/RecordWindow.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class TDM;

namespace widgets {
class DataControl;
class DataLink;
class DBComboBox;
class DBGrid;
} // namespace widgets

namespace records {
class ButtonBar;
}

namespace registers {

using records::Button;
using records::Buttons;
using records::Field;
using records::kAllButtons;
using records::Variants;

class RecordScreen : public records::RecordWindow {
    Q_OBJECT
public:
    struct Declaration {
        QString title = {};                    // window caption
        QString header = {};                   // text of the header band
        data::TableDataset *dataset = nullptr; // the table dataset of the data module
        QString keyField = {};                 // filled from the generator by "Novo"
        QString keyGenerator = {};             // "SP_GEN_SERIE_ID"; empty: "Novo" draws no key
        QString requiredControl = {};          // objectName of the control "Salvar" requires
        QString search = {};                   // "SERIE like "; empty: the box filters nothing
        QString variants = {};                 // "O, R+, E, X"
        QString searchCaption = QStringLiteral("Pesquisar");
        QString dataLink = {}; // objectName of the data link ("dsserie")
        Buttons buttons = kAllButtons;
        bool searchBand = true; // the band with the search box
        bool grid = true;
        bool fixedDialog = false; // no maximise box
    };

    RecordScreen(TDM &dm, const Declaration &declaration, QWidget *parent = nullptr);
    ~RecordScreen() override;

    const Declaration &declaration() const { return decl_; }
    records::RecordController *controller() const { return c_; }
    const Variants &variants() const { return c_->variants(); }
    data::TableDataset *dataset() const { return c_->dataset(); }
    widgets::DataLink *dataLink() const { return c_->dataLink(); }
    widgets::DataControl *dataControl(const QString &objectName) const { return c_->dataControl(objectName); }
    bool isEditingState() const { return c_->isEditingState(); }
    int nivelUsuario() const { return c_->nivelUsuario(); }
    widgets::DBGrid *grid() const { return grid_; }
    QLineEdit *searchBox() const { return busca_; }
    records::ButtonBar *bar() const { return bar_; }
    QPushButton *button(Button b) const;

protected:
    // Adds a labelled control bound to `field`, after the previous one on the current row.
    QWidget *addField(const QString &caption, const QString &objectName, const QString &field, Field kind,
                      int widthChars = 0);
    widgets::DBComboBox *addPickList(const QString &caption, const QString &objectName, const QString &field,
                                     const QStringList &items, bool typingAllowed, int widthChars = 0);
    // Starts a new row of fields, with an optional caption over it.
    void newFieldRow(const QString &caption = QString());
    void setGridColumns(const QList<data::DatasetModel::ColumnSpec> &columns);
    // A place between the search band and the grid for what a member adds there.
    QWidget *aboveGrid() const { return aboveGrid_; }

private:
    void placeField(const QString &caption, QWidget *w, int widthChars);

    Declaration decl_;
    records::RecordController *c_;
    records::ButtonBar *bar_ = nullptr;
    QWidget *fieldsArea_ = nullptr;
    QGridLayout *fields_ = nullptr;
    int fieldRow_ = 0, fieldCol_ = 0;
    QWidget *aboveGrid_ = nullptr;
    QLineEdit *busca_ = nullptr;
    widgets::DBGrid *grid_ = nullptr;
};

using records::modulo;

} // namespace registers
