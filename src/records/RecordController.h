#pragma once
// The behaviour of a record-editing screen, with no widgets of its own: one table dataset and its
// data link, the browse and editing states, the steps as actions whose enabled state follows the
// state, the variant letters, the required control, the messages and the close guard.
//
// A screen builds its widgets from the view parts (ButtonBar, SearchBox, makeField), then calls
// start() once; the window (RecordWindow) asks podeFechar() before it closes. A member adds to
// a step through the signals below, or replaces a step's action with replaceStep().
#include "records/Steps.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QAction;
class QLineEdit;
class QWidget;
class TDM;

namespace data {
class TableDataset;
struct ApplyResult;
} // namespace data

namespace widgets {
class DataControl;
class DataLink;
class IgnoreCloseCommand;
} // namespace widgets

namespace records {

class RecordController : public QObject {
    Q_OBJECT
public:
    struct Declaration {
        data::TableDataset *dataset = nullptr; // the table dataset of the data module
        QString keyField = {};                 // filled from the generator by "Novo"
        QString keyGenerator = {};             // "SP_GEN_SERIE_ID"; empty: "Novo" draws no key
        QString requiredControl = {};          // objectName of the control "Salvar" requires
        QString search = {};                   // "SERIE like "; empty: the search filters nothing
        QString variants = {};                 // "O, R+, E, X"
        QString dataLink = {};                 // objectName of the data link ("dsserie")
        QString editFocus = {};                // what "Alterar" focuses; empty: the required control
        Buttons steps = kAllButtons;           // the steps the screen has
    };

    // `window` is the screen: messages are shown over it, the required control is found in it,
    // and the variants E and X act on it.
    RecordController(TDM &dm, const Declaration &declaration, QWidget *window);
    ~RecordController() override;

    // Once the screen is built: O opens the dataset, E and X are installed, the browse state is
    // applied. Calling it again does nothing.
    void start();
    bool started() const { return started_; }

    const Declaration &declaration() const { return decl_; }
    const Variants &variants() const { return variants_; }
    data::TableDataset *dataset() const { return ds_; }
    widgets::DataLink *dataLink() const { return link_; }
    QWidget *window() const { return window_; }
    TDM &modulo() const { return dm_; }
    // The action of a step; nullptr when the screen does not have it.
    QAction *action(Button b) const;
    // A bound control by its objectName; nullptr when there is none.
    widgets::DataControl *dataControl(const QString &objectName) const;
    // True between "Novo"/"Alterar" and a successful "Salvar" or "Cancela".
    bool isEditingState() const { return editingState_; }
    // The logged-in user's level (NIVEL of the current login; 0 when nobody is logged in).
    int nivelUsuario() const;

    // The caption the screen shows beside a bound control: messages name its field by it.
    void setCaption(QWidget *control, const QString &caption);
    // Widgets (or actions) enabled only in the editing state, or only in the browse state.
    void addEditable(QObject *widgetOrAction);
    void addBrowseOnly(QObject *widgetOrAction);
    // Replaces what a step's action does (an empty function: the step does nothing).
    void replaceStep(Button b, std::function<void()> step);
    // Decides "Apagar" by an access rule alone: from now on it is enabled when permitted, in
    // both states.
    void setApagarPermitido(bool permitido);
    // The box whose changes run the search (R+ empties it on close).
    void setSearchBox(QLineEdit *box);
    bool apagarPermitido() const { return apagarPermitido_; }

    // --- the steps, as the actions run them -------------------------------------------------
    void novo();
    void alterar();
    void cancela();
    void salvar();
    void apagar();
    void sair();
    // The search step of the declared search box: the search column, " like " and the quoted
    // text with "%". False when a row being edited could not be left.
    bool pesquisa(const QString &texto);
    // Any search of the screen: `filtro` replaces the dataset's filter. A row being edited is
    // left first; when its required field is empty it stays, the filter stays as it was, and the
    // result is false.
    bool filtra(const QString &filtro);
    // The filter a screen set on the dataset by itself (not through filtra) is its own too.
    void adotaFiltro();
    // True while the dataset shows rows filtered by another window: a filter in force that none
    // of this screen's boxes set.
    bool filtroDeFora() const;
    // The strip that says "Filtro ativo" while filtroDeFora(), with "Limpar filtro" running
    // `limpar`. A screen without it never opens on another window's filter: showing it turns
    // that filter off.
    QWidget *indicadorFiltro(QWidget *parent, std::function<void()> limpar);

    // Showing the window: opens (and, without O, refreshes) the dataset, applies the browse state.
    void mostrar();
    // The close guard: true when the window may close now. Asks the clerk what to do with a
    // change the server refused; refuses while a row is being edited.
    bool podeFechar();
    // The window closed: R closes the dataset; R+ also leaves the empty search's filter on it.
    void fechado();

    // Button states: browse (`ativabtn`) and editing (`desativabtn`); opening and closing the
    // table dataset (`ativabanco`, `desativabanco`).
    void ativabtn();
    void desativabtn();
    void ativabanco();
    void desativabanco();

    // --- what a member adds ---------------------------------------------------------------
    // "Salvar": after the required control passed, before the post; false stops the save.
    std::function<bool()> validaGravacao;

signals:
    void registroNovo();                   // "Novo": after the key was set
    void edicaoIniciada();                 // "Alterar": after the row entered edit state
    void gravado();                        // "Salvar": after the server took the row
    void cancelado();                      // "Cancela": after the browse state came back
    void excluido();                       // "Apagar": after the apply and re-read
    void estadoAplicado(bool editando);    // after either button state was applied
    void pesquisaAplicada();               // after every search
    void filtroDeForaMudou(bool ativo);    // another window's filter came or went
    void mostrada();                       // after the showing steps
    void fechando();                       // the close guard passed; before the release

private:
    void applyState(bool editing);
    void avisaFiltroDeFora();
    void focusRequired();
    void focusControl(const QString &objectName);
    bool requiredBlank(QWidget **control = nullptr) const;
    // The required field left blank: says so, naming the field, puts the focus on it, and true.
    bool avisaObrigatorio();
    // "O campo nome é obrigatório", or the same naming the required field's caption.
    QString msgObrigatorio() const;
    bool reportRefused(const data::ApplyResult &result, const QString &what);
    // "Salvar" past its checks: posts, applies and says so only when the server holds the change.
    bool grava();
    // The dataset is about to read its rows again, filter them or move its master while
    // something is unsent: the clerk decides (Sim sends, Não gives up, Cancelar stays).
    void resolvePendentes();
    bool hasCurrentRow() const;
    void checkBeforeLeavingRow(bool implicit);
    void run(Button b);
    void setEnabledOf(QObject *o, bool on);
    void setEditableOf(QObject *o, bool on);

    TDM &dm_;
    Declaration decl_;
    Variants variants_;
    data::TableDataset *ds_;
    QWidget *window_;
    widgets::DataLink *link_ = nullptr;
    QHash<int, QAction *> actions_;
    QHash<int, std::function<void()>> replaced_;
    QList<QPointer<QObject>> editable_, browseOnly_;
    widgets::IgnoreCloseCommand *closeCommand_ = nullptr;
    QPointer<QLineEdit> searchBox_;
    bool started_ = false;
    bool editingState_ = false;
    QString filtroProprio_;        // the last filter this screen set
    bool temIndicadorFiltro_ = false;
    bool filtroDeForaVisto_ = false;
    bool apagarPermitido_ = true;
    bool apagarPorAcesso_ = false;
};

// The data module a screen opens on when none is given (the running program's one).
TDM &modulo();

} // namespace records
