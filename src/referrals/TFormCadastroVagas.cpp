/*
 * Vacancy register window: a frameless dialog whose RecordController edits dm.cdsvagas, keyed by
 * VAGA_CODIGO. Beside the PainelVagas grid sits a two-tab page control holding the form and the
 * panel's boxes. Only one tab is visible at a time: Busca Avancada shows Outros, while Voltar,
 * Filtro and the start of an edit bring back Cadastro. When the controller reports the window
 * shown, formShow applies the delete rule from the login level and then reloads every row before
 * applying the zero filter. A new row and the start of an edit both stamp user, date and time.
 */
#include "referrals/TFormCadastroVagas.h"

#include "app/Installation.h"
#include "app/Session.h"
#include "app/TDM.h"
#include "records/Parts.h"
#include "records/RecordController.h"
#include "referrals/PainelVagas.h"
#include "referrals/TRelPesquisaVagas.h"
#include "rules/PickLists.h"
#include "seams/Clock.h"
#include "widgets/DBComboBox.h"
#include "widgets/DBEdit.h"
#include "widgets/DBGrid.h"
#include "widgets/EditMask.h"
#include "widgets/Guarded.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using records::Button;
using records::Field;

namespace {

// Stored hours and minutes only: the field shows and keeps no seconds.
const QString kMascaraHora = QStringLiteral("!90:00;1;_");

// The window buttons show an icon only and never take focus, so clicking them leaves the keyboard
// focus in the field being typed.
QPushButton *botaoDeJanela(QStyle::StandardPixmap icone, const QString &nome, const QString &dica,
                           QWidget *parent)
{
    auto *b = new QPushButton(parent->style()->standardIcon(icone), QString(), parent);
    b->setObjectName(nome);
    b->setToolTip(dica);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

// Delegates to the main constructor with the data module from records::modulo().
TFormCadastroVagas::TFormCadastroVagas(QWidget *parent) : TFormCadastroVagas(records::modulo(), parent) {}

// db_nomeescola, the school pick list, is the control the controller treats as required.
TFormCadastroVagas::TFormCadastroVagas(TDM &dm, QWidget *parent)
    : RecordWindow(parent), dm_(dm),
      c_(new records::RecordController(dm,
                                       {.dataset = dm.cdsvagas,
                                        .keyField = QStringLiteral("VAGA_CODIGO"),
                                        .keyGenerator = QStringLiteral("SP_GEN_VAGAS_ID"),
                                        .requiredControl = QStringLiteral("db_nomeescola"),
                                        .search = QString(), // the filter boxes search instead
                                        .variants = QStringLiteral("O, R, E, X"),
                                        .dataLink = QStringLiteral("dsvagas")},
                                       this))
{
    setObjectName(QStringLiteral("FormCadastroVagas"));
    setWindowTitle(QStringLiteral("SME - CADASTRO DE VAGAS"));
    // No system frame: the bar carries its own minimise and close buttons.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    addController(c_);
    // "Apagar" follows the access rule alone; allowed until a level says otherwise.
    c_->setApagarPermitido(true);

    // painel_ must exist before montaOutros and the layout run, because both dereference it
    // (caixas, grid, barra).
    painel_ = new referrals::PainelVagas(c_->dataset(), referrals::PainelVagas::Tipo::Cadastro, this);
    paginas_ = new QTabWidget(this);
    paginas_->setObjectName(QStringLiteral("PageControl1"));
    // The fixed 360 width keeps the form narrow and leaves all spare width to the grid, which is
    // added with stretch 1.
    paginas_->setFixedWidth(360);
    paginas_->addTab(montaCadastro(), QStringLiteral("Cadastro"));
    paginas_->addTab(montaOutros(), QStringLiteral("Outros"));

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(montaBarra());
    auto *corpo = new QHBoxLayout;
    corpo->setContentsMargins(6, 6, 6, 0);
    corpo->addWidget(paginas_);
    corpo->addWidget(painel_->grid(), 1);
    root->addLayout(corpo, 1);
    // Another workstation saved while a row is being typed here: the list waits, and says so.
    auto *aviso = new QHBoxLayout;
    aviso->setContentsMargins(6, 2, 6, 0);
    aviso->addWidget(records::marcaDesatualizada({c_->dataset()}, this));
    aviso->addStretch(1);
    root->addLayout(aviso);
    root->addWidget(painel_->barra());

    // The grid's context menu: "Editar" is another view of "Alterar".
    QAction *editar = records::actionView(c_->action(Button::Editar), QStringLiteral("Editar"),
                                          QStringLiteral("Editar1"), painel_->grid());
    painel_->grid()->addAction(editar);
    painel_->grid()->setContextMenuPolicy(Qt::ActionsContextMenu);

    connect(c_, &records::RecordController::registroNovo, this, &TFormCadastroVagas::carimba);
    // Starting an edit from the Outros tab also switches back to the form, so the fields being
    // edited are visible.
    connect(c_, &records::RecordController::edicaoIniciada, this, [this] {
        carimba();
        mostraCadastro(true);
    });
    connect(c_, &records::RecordController::mostrada, this, &TFormCadastroVagas::formShow);
    // start() comes last, after every widget and connection exists, so the controller's signals
    // reach their handlers.
    mostraCadastro(true);
    resize(1180, 660);
    c_->start();
}

QWidget *TFormCadastroVagas::montaBarra()
{
    auto *faixa = new QWidget(this);
    faixa->setAutoFillBackground(true);
    QPalette p = faixa->palette();
    p.setColor(QPalette::Window, QColor(QStringLiteral("#2f5f8f")));
    faixa->setPalette(p);
    auto *l = new QHBoxLayout(faixa);
    l->setContentsMargins(0, 0, 0, 0);
    auto *bar = new records::ButtonBar(*c_, faixa);
    bar->addSteps({Button::Novo, Button::Gravar, Button::Excluir, Button::Cancelar, Button::Editar});
    QPushButton *filtro = bar->addButton(QStringLiteral("bntfiltro"), QStringLiteral("Filtro"),
                                         QStringLiteral("Limpar Filtros"), QStyle::SP_BrowserReload);
    QPushButton *imprimir = bar->addButton(QStringLiteral("bntimprimir"), QStringLiteral("Imprimir"),
                                           QStringLiteral("Imprimir"), QStyle::SP_FileDialogInfoView);
    // "Pesquisar" has no action on this screen; a button that does nothing only puzzles the clerk.
    bar->addButton(QStringLiteral("bntpesquisar"), QStringLiteral("Pesquisar"), QStringLiteral("Pesquisar"))
        ->hide();
    bar->addStep(Button::Sair);
    QPushButton *minimizar =
        botaoDeJanela(QStyle::SP_TitleBarMinButton, QStringLiteral("bntminimizar"), QStringLiteral("Minimizar"), bar);
    QPushButton *fechar =
        botaoDeJanela(QStyle::SP_TitleBarCloseButton, QStringLiteral("bntfechar"), QStringLiteral("Fechar"), bar);
    // The minimise and close buttons go at the bar's right end, standing in for the removed system
    // frame.
    bar->addAtRight(minimizar);
    bar->addAtRight(fechar);
    c_->addBrowseOnly(filtro);
    c_->addBrowseOnly(imprimir);
    connect(filtro, &QPushButton::clicked, this, &TFormCadastroVagas::bntfiltroClick);
    connect(imprimir, &QPushButton::clicked, this, &TFormCadastroVagas::bntimprimirClick);
    connect(minimizar, &QPushButton::clicked, this, &TFormCadastroVagas::bntminimizarClick);
    // Closing goes through the controller's sair slot rather than closing the widget directly.
    connect(fechar, &QPushButton::clicked, c_, &records::RecordController::sair);
    l->addWidget(bar);
    return faixa;
}

QWidget *TFormCadastroVagas::montaCadastro()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("TabCadastro"));
    auto *grade = new QGridLayout(pagina);
    grade->setVerticalSpacing(2);
    // Each rotulo call puts the caption on row linha and the field on linha + 1, so linha advances
    // by 2 per line. Two fields share a line when they take columns 0 and 1 with span 1.
    int linha = 0;
    auto rotulo = [&](const QString &texto, QWidget *w, int col = 0, int span = 2) {
        auto *l = new QLabel(texto, pagina);
        l->setBuddy(w);
        c_->setCaption(w, texto);
        grade->addWidget(l, linha, col, 1, span);
        grade->addWidget(w, linha + 1, col, 1, span);
    };
    widgets::DataLink *link = c_->dataLink();
    rotulo(QStringLiteral("CODIGO"),
           records::makeField(*c_, QStringLiteral("dbcodigo"), QStringLiteral("VAGA_CODIGO"), Field::Integer, pagina),
           0, 1);
    // The stamps are shown, never typed.
    rotulo(QStringLiteral("USUARIO ATUAL"),
           records::makeField(*c_, QStringLiteral("dbusuario"), QStringLiteral("USUARIO"), Field::Key, pagina), 1, 1);
    linha += 2;
    auto *dataEdit = new widgets::DBEdit(link, QStringLiteral("DATA"), pagina);
    dataEdit->setObjectName(QStringLiteral("dbdata"));
    dataEdit->setEditMask(widgets::masks::date);
    dataEdit->setNeverTyped();
    rotulo(QStringLiteral("DATA"), dataEdit, 0, 1);
    auto *hora = new widgets::DBEdit(link, QStringLiteral("HORA"), pagina);
    hora->setObjectName(QStringLiteral("dbhora"));
    hora->setEditMask(kMascaraHora);
    hora->setNeverTyped();
    rotulo(QStringLiteral("HORA"), hora, 1, 1);
    linha += 2;
    rotulo(QStringLiteral("ESCOLA"),
           records::makePickList(*c_, QStringLiteral("db_nomeescola"), QStringLiteral("ESCOLA"),
                                 app::installation().schoolList(app::InstallationData::SchoolList::Vacancy), false,
                                 pagina));
    linha += 2;
    rotulo(QStringLiteral("SERIE"), records::makePickList(*c_, QStringLiteral("dbserie"), QStringLiteral("SERIE"),
                                                          rules::listaSeries(), false, pagina));
    linha += 2;
    rotulo(QStringLiteral("TURNO"), records::makePickList(*c_, QStringLiteral("dbturno"), QStringLiteral("TURNO"),
                                                          rules::listaTurnos(), false, pagina));
    linha += 2;

    auto *verde = new QGroupBox(pagina);
    verde->setObjectName(QStringLiteral("GroupVagas"));
    verde->setAutoFillBackground(true);
    QPalette pv = verde->palette();
    pv.setColor(QPalette::Window, QColor(0x9c, 0xd8, 0x8c));
    verde->setPalette(pv);
    auto *vl = new QGridLayout(verde);
    vl->addWidget(new QLabel(QStringLiteral("VAGAS"), verde), 0, 0);
    vl->addWidget(new QLabel(QStringLiteral("QUANTITATIVO"), verde), 0, 1);
    // These two fields go into the green box rather than through rotulo, so their captions are set
    // by hand.
    QWidget *vagas = records::makeField(*c_, QStringLiteral("dbvagas"), QStringLiteral("QTD_VAGAS"), Field::Integer, verde);
    QWidget *quantitativo =
        records::makeField(*c_, QStringLiteral("dbquantitativo"), QStringLiteral("Q_MAT_1"), Field::Integer, verde);
    c_->setCaption(vagas, QStringLiteral("VAGAS"));
    c_->setCaption(quantitativo, QStringLiteral("QUANTITATIVO"));
    vl->addWidget(vagas, 1, 0);
    vl->addWidget(quantitativo, 1, 1);
    grade->addWidget(verde, linha, 0, 1, 2);
    ++linha;
    auto *buscaAvancada = new QPushButton(QStringLiteral("Busca Avancada"), pagina);
    buscaAvancada->setObjectName(QStringLiteral("bntbuscaavancada"));
    buscaAvancada->setAutoDefault(false);
    grade->addWidget(buscaAvancada, linha, 0, 1, 2);
    // The stretch row below the button keeps the form packed at the top.
    grade->setRowStretch(linha + 1, 1);
    // Busca Avancada is browse-only, so the Outros tab cannot be opened while a row is being
    // typed.
    c_->addBrowseOnly(buscaAvancada);
    connect(buscaAvancada, &QPushButton::clicked, this, &TFormCadastroVagas::bntbuscaavancadaClick);
    return pagina;
}

QWidget *TFormCadastroVagas::montaOutros()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("TabOutros"));
    auto *l = new QVBoxLayout(pagina);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(painel_->caixas(), 1);
    auto *voltar = new QPushButton(QStringLiteral("Voltar"), pagina);
    voltar->setObjectName(QStringLiteral("bntvoltar"));
    voltar->setAutoDefault(false);
    l->addWidget(voltar);
    connect(voltar, &QPushButton::clicked, this, &TFormCadastroVagas::bntvoltarClick);
    return pagina;
}

bool TFormCadastroVagas::cadastroVisivel() const
{
    return paginas_->isTabVisible(0);
}

bool TFormCadastroVagas::outrosVisivel() const
{
    return paginas_->isTabVisible(1);
}

void TFormCadastroVagas::mostraCadastro(bool cadastro)
{
    // Exactly one of the two pages is there at a time.
    paginas_->setTabVisible(cadastro ? 0 : 1, true);
    paginas_->setCurrentIndex(cadastro ? 0 : 1);
    paginas_->setTabVisible(cadastro ? 1 : 0, false);
}

void TFormCadastroVagas::aplicaZeroFiltro()
{
    // Sets the zeroFiltro() expression as the dataset filter and turns filtering on. The reload in
    // bntfiltroClick turns it off first.
    c_->dataset()->setFilter(zeroFiltro());
    c_->dataset()->setFiltered(true);
}

void TFormCadastroVagas::carimba()
{
    data::TableDataset *ds = c_->dataset();
    // The clock is read once. HORA keeps the hour and minute with seconds set to 0, so 14:37:52 is
    // stored as 14:37:00, matching kMascaraHora.
    const QDateTime agora = seams::now();
    ds->setValue(QStringLiteral("USUARIO"), fb::Value(app::usuarioLogado()));
    ds->setValue(QStringLiteral("DATA"), fb::Value(seams::today()));
    ds->setValue(QStringLiteral("HORA"), fb::Value(fb::Time::fromHms(agora.time().hour(), agora.time().minute(), 0)));
}

void TFormCadastroVagas::aplicaAcesso()
{
    widgets::guarded(this, [this] {
        data::TableDataset *login = dm_.CDSlogin;
        // Without a login dataset nothing changes, and Apagar keeps the value set in the
        // constructor.
        if (!login)
            return;
        // The login query again, with the name and password of the last login.
        if (!login->isActive())
            login->open();
        else if (!login->isEditing() && login->changeCount() == 0)
            login->refresh();
        if (login->isEmpty() || login->isNull(QStringLiteral("NIVEL")))
            return;
        // Levels 1 to 7 forbid Apagar and level 10 allows it. Any other level, such as 0, 8 or 9,
        // leaves the setting as it was.
        const qint64 nivel = login->asInteger(QStringLiteral("NIVEL"));
        if (nivel >= 1 && nivel <= 7)
            c_->setApagarPermitido(false);
        else if (nivel == 10)
            c_->setApagarPermitido(true);
    });
}

void TFormCadastroVagas::formShow()
{
    // The access rule is applied before the rows are read again.
    aplicaAcesso();
    bntfiltroClick();
}

void TFormCadastroVagas::bntfiltroClick()
{
    widgets::guarded(this, [this] {
        painel_->limpaListas();
        data::TableDataset *ds = c_->dataset();
        // Filtering is turned off inside the reload callback, so the reload reads every row; the
        // zero filter is applied only after it.
        ds->reload([&] { ds->setFiltered(false); });
        aplicaZeroFiltro();
        mostraCadastro(true);
    });
}

void TFormCadastroVagas::bntimprimirClick()
{
    widgets::guarded(this, [this] { reports::abrirRelPesquisaVagas(this); });
}

void TFormCadastroVagas::bntbuscaavancadaClick()
{
    mostraCadastro(false);
}

void TFormCadastroVagas::bntvoltarClick()
{
    mostraCadastro(true);
}

void TFormCadastroVagas::bntminimizarClick()
{
    // Minimises every visible top-level window of the application, not only this one.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isWindow())
            w->showMinimized();
}
