/*
 * Builds and runs a search dialog over the annual school registrations in
 * dm_.cds_cad_escolar_anual. It shows a six-column grid and a top bar with prefix searches on
 * student and school name, a total and a print button, beside a panel of six combo-box filter
 * groups and a sort choice. The search edits, each group's Filtrar button and Limpar Filtro all
 * act on that one dataset, either through aplicaFiltro or through a reload. mostraTotal then
 * writes the dataset's record count into the purple label. abreCadastro opens the dataset lazily
 * before each use, so the handlers work whether or not another screen opened it first.
 */
#include "students/TFormPesquisaCadastroEscolar.h"
#include "widgets/Botao.h"

#include "app/Installation.h"
#include "app/TDM.h"
#include "data/FilterExpression.h"
#include "records/RecordController.h"
#include "reports/TRelPesquisaCadastroEscolar.h"
#include "rules/PickLists.h"
#include "students/TFormCadastroAlunoAnual.h"
#include "widgets/DBGrid.h"
#include "widgets/Guarded.h"
#include "widgets/UpperCaseValidator.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Field holding the inscription number: the first grid column, the field sorted on for
// "Inscricao", and the field the constructor marks to sort as numeric text.
const QString kInscricao = QStringLiteral("CONTROLE_INTERNO");

// Sets one palette role on a widget, with auto-fill on so a Window colour is actually painted; a
// second call on the same widget keeps the first role, because each call starts from the widget's
// current palette.
void pinta(QWidget *w, QPalette::ColorRole papel, const QColor &cor)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(papel, cor);
    w->setPalette(p);
}

// Adds a combo box with the given items to the layout and returns it with no item selected (index
// -1), so every filter group starts blank until the user picks.
QComboBox *lista(QWidget *parent, QBoxLayout *layout, const QString &nome, const QStringList &itens)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(nome);
    c->addItems(itens);
    c->setCurrentIndex(-1);
    layout->addWidget(c);
    return c;
}

} // namespace

// Uses the TDM that records::modulo() returns; the second constructor lets a caller pass its own.
TFormPesquisaCadastroEscolar::TFormPesquisaCadastroEscolar(QWidget *parent)
    : TFormPesquisaCadastroEscolar(records::modulo(), parent)
{
}

TFormPesquisaCadastroEscolar::TFormPesquisaCadastroEscolar(TDM &dm, QWidget *parent)
    : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("FormPesquisaCadastroEscolar"));
    setWindowTitle(QStringLiteral("PESQUISA CADASTRO DAVURUR"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    // Inscription numbers are texts that hold numbers: the sort puts 2 before 10.
    dm_.cds_cad_escolar_anual->setNumericText(kInscricao);

    // No margins or spacing on the root, so the menu bar and the coloured bar reach the window
    // edges; the body below adds its own 6-pixel margin.
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    auto *menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("MainMenu1"));
    QMenu *imprimir = menu->addMenu(QStringLiteral("Imprimir"));
    imprimir->setObjectName(QStringLiteral("Imprimir1"));
    // "Tabela" leads nowhere: shown disabled.
    QAction *tabela = imprimir->addAction(QStringLiteral("Tabela"));
    tabela->setObjectName(QStringLiteral("Tabela1"));
    tabela->setEnabled(false);
    root->setMenuBar(menu);
    root->addWidget(montaBarra());

    auto *corpo = new QHBoxLayout;
    corpo->setContentsMargins(6, 6, 6, 6);
    grade_ = new widgets::DBGrid(dm_.cds_cad_escolar_anual, this);
    grade_->setObjectName(QStringLiteral("DBGrid1"));
    grade_->setColumns({{kInscricao, QStringLiteral("INSCRICAO")},
                        {QStringLiteral("NOME_ALUNO"), {}},
                        {QStringLiteral("DATA_NASC"), QStringLiteral("DN")},
                        {QStringLiteral("NOME_ESCOLA"), {}},
                        {QStringLiteral("NOME_SERIE"), {}},
                        {QStringLiteral("NOME_TURNO"), {}}});
    grade_->setColumnAlignment(kInscricao, Qt::AlignHCenter);
    // Stretch 1 gives the grid all spare width, since the filter panel beside it is fixed at 520
    // pixels.
    corpo->addWidget(grade_, 1);
    corpo->addWidget(montaFiltros());
    root->addLayout(corpo, 1);
    resize(1280, 720);
}

TFormPesquisaCadastroEscolar::~TFormPesquisaCadastroEscolar() = default;

// Returns the list from rules::listaSeriesEja with one empty string appended as its last item.
QStringList TFormPesquisaCadastroEscolar::listaSeries()
{
    return rules::listaSeriesEja() + QStringList{QString()};
}

// Creates total_, buscaNome_ and buscaEscola_ and wires every bar button and both search boxes, so
// it must run before anything reads those members.
QWidget *TFormPesquisaCadastroEscolar::montaBarra()
{
    auto *barra = new QFrame(this);
    pinta(barra, QPalette::Window, QColor(0x2f, 0x5f, 0x8f));
    auto *l = new QHBoxLayout(barra);
    l->setContentsMargins(6, 6, 6, 6);
    QPushButton *limpar = widgets::botao(QStringLiteral("bntlimpar"), QStringLiteral("&Limpar Filtro"), barra,
                                         QStringLiteral("LIMPAR FILTROS"), QStyle::SP_BrowserReload);
    QPushButton *sair = widgets::botao(QStringLiteral("bntsair"), QStringLiteral("&Sair"), barra,
                              QStringLiteral("Sair"), QStyle::SP_DialogCloseButton);
    l->addWidget(limpar);
    l->addWidget(sair);

    auto *caixaTotal = new QFrame(barra);
    // Purple box with white text holding the caption and the bold, enlarged total_.
    pinta(caixaTotal, QPalette::Window, QColor(0x80, 0x00, 0x80));
    pinta(caixaTotal, QPalette::WindowText, Qt::white);
    auto *tl = new QVBoxLayout(caixaTotal);
    tl->setContentsMargins(8, 2, 8, 2);
    tl->addWidget(new QLabel(QStringLiteral("Total Geral "), caixaTotal));
    total_ = new QLabel(caixaTotal);
    total_->setObjectName(QStringLiteral("lbtotal"));
    QFont f = total_->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    total_->setFont(f);
    tl->addWidget(total_);
    l->addWidget(caixaTotal);

    // Each call adds a label-over-edit column to the bar and returns the edit, so the caller can
    // keep it and connect it.
    auto busca = [&](const QString &titulo, const QString &nome, const QString &dica) {
        auto *coluna = new QVBoxLayout;
        auto *r = new QLabel(titulo, barra);
        pinta(r, QPalette::WindowText, Qt::white);
        coluna->addWidget(r);
        auto *e = new QLineEdit(barra);
        e->setObjectName(nome);
        e->setToolTip(dica);
        e->setValidator(new widgets::UpperCaseValidator(e)); // the register stores upper case
        e->setMinimumWidth(260);
        coluna->addWidget(e);
        l->addLayout(coluna);
        return e;
    };
    buscaNome_ = busca(QStringLiteral("Pesquisar por Nome"), QStringLiteral("EditNome"),
                       QStringLiteral("% QUALQUER PALAVRA"));
    buscaEscola_ =
        busca(QStringLiteral("Nome da Escola"), QStringLiteral("EditEscola"), QStringLiteral("% E NOME"));
    QPushButton *imprimir = widgets::botao(QStringLiteral("bntimprimir"), QStringLiteral("Imprimir"), barra,
                                  QStringLiteral("Clique aqui para Imprimir"), QStyle::SP_FileDialogInfoView);
    l->addWidget(imprimir);
    l->addStretch(1);

    connect(limpar, &QPushButton::clicked, this, &TFormPesquisaCadastroEscolar::bntlimparClick);
    connect(sair, &QPushButton::clicked, this, &TFormPesquisaCadastroEscolar::bntsairClick);
    connect(imprimir, &QPushButton::clicked, this, &TFormPesquisaCadastroEscolar::bntimprimirClick);
    // Each keystroke replaces the whole filter with a prefix match: typing "JO" gives "JO%"
    // through data::quoted, so only names starting with JO pass. A name search therefore drops any
    // school or group filter, and a school search does the same.
    connect(buscaNome_, &QLineEdit::textChanged, this, [this](const QString &t) {
        aplicaFiltro(QStringLiteral("NOME_ALUNO like ") + data::quoted(t + QLatin1Char('%')));
    });
    connect(buscaEscola_, &QLineEdit::textChanged, this, [this](const QString &t) {
        aplicaFiltro(QStringLiteral("NOME_ESCOLA like ") + data::quoted(t + QLatin1Char('%')));
    });
    return barra;
}

// Builds one filter group: the school combo always, and the grade, shift and criterion combos only
// when their flag is set. An unset combo stays nullptr, which filtroDoGrupo and bntlimparClick
// both check.
TFormPesquisaCadastroEscolar::Grupo TFormPesquisaCadastroEscolar::montaGrupo(QWidget *parent,
                                                                             const QString &titulo,
                                                                             const QString &nome, bool serie,
                                                                             bool turno, bool criterio)
{
    Grupo g;
    g.caixa = new QGroupBox(titulo, parent);
    g.caixa->setObjectName(nome);
    auto *l = new QVBoxLayout(g.caixa);
    l->setSpacing(2);
    g.escola = lista(g.caixa, l, QStringLiteral("escola"),
                     app::installation().schoolList(app::InstallationData::SchoolList::RegistrationFilter));
    if (serie)
        g.serie = lista(g.caixa, l, QStringLiteral("serie"), listaSeries());
    if (turno)
        g.turno = lista(g.caixa, l, QStringLiteral("turno"), rules::listaTurnos());
    if (criterio)
        g.criterio = lista(g.caixa, l, QStringLiteral("criterio"), TFormCadastroAlunoAnual::criterios());
    auto *filtrar = new QPushButton(QStringLiteral("Filtrar"), g.caixa);
    filtrar->setObjectName(QStringLiteral("bntfiltrar"));
    // Off, so Enter pressed elsewhere in the dialog does not fire this button.
    filtrar->setAutoDefault(false);
    l->addWidget(filtrar);
    // The button captures the group's objectName, and filtrarGrupo finds the group again by that
    // name when clicked.
    connect(filtrar, &QPushButton::clicked, this, [this, nome] { filtrarGrupo(nome); });
    return g;
}

QWidget *TFormPesquisaCadastroEscolar::montaFiltros()
{
    auto *painel = new QWidget(this);
    painel->setObjectName(QStringLiteral("PanelFiltros"));
    painel->setFixedWidth(520);
    auto *l = new QGridLayout(painel);
    l->setContentsMargins(0, 0, 0, 0);
    const QString est = QStringLiteral("ESCOLA - SERIE - TURNO");
    const QString estc = QStringLiteral("ESCOLA - SERIE - TURNO - CRITERIO");
    // Six groups in this order; their objectNames all differ, so each Filtrar button finds exactly
    // its own group.
    grupos_ << montaGrupo(painel, QStringLiteral("ESCOLA"), QStringLiteral("GroupEscola"), false, false,
                          false)
            << montaGrupo(painel, QStringLiteral("ESCOLA - SERIE"), QStringLiteral("GroupEscolaSerie"), true,
                          false, false)
            << montaGrupo(painel, est, QStringLiteral("GroupEscolaSerieTurno"), true, true, false)
            << montaGrupo(painel, est, QStringLiteral("GroupEscolaTurno"), false, true, false)
            << montaGrupo(painel, estc, QStringLiteral("GroupEscolaSerieTurnoCriterio"), true, true, true)
            << montaGrupo(painel, estc, QStringLiteral("GroupEscolaSerieCriterio"), true, false, true);
    // Two groups per row: index i goes to row i/2 and column i%2. The sixth group (i=5) therefore
    // lands at row 2, column 1, filling rows 0 to 2 before the Ordem box at row 3.
    for (int i = 0; i < grupos_.size(); ++i)
        l->addWidget(grupos_[i].caixa, i / 2, i % 2, Qt::AlignTop);

    auto *ordem = new QGroupBox(QStringLiteral("Ordem"), painel);
    ordem->setObjectName(QStringLiteral("GroupOrdem"));
    auto *ol = new QHBoxLayout(ordem);
    // Exclusive, so at most one sort option is checked; bntordenarClick compares the checked
    // button's text, so these labels must match its strings.
    ordem_ = new QButtonGroup(ordem);
    ordem_->setExclusive(true);
    for (const char *nome : {"Inscricao", "Nome", "Serie", "Criterio"}) {
        auto *r = new QRadioButton(QString::fromLatin1(nome), ordem);
        r->setObjectName(QStringLiteral("Radio") + QString::fromLatin1(nome));
        ordem_->addButton(r);
        ol->addWidget(r);
    }
    auto *ordenar = new QPushButton(QStringLiteral("Filtrar por"), ordem);
    ordenar->setObjectName(QStringLiteral("bntordenar"));
    ordenar->setAutoDefault(false);
    ol->addWidget(ordenar);
    connect(ordenar, &QPushButton::clicked, this, &TFormPesquisaCadastroEscolar::bntordenarClick);
    l->addWidget(ordem, 3, 0, 1, 2);

    // "Mais Filtros" leads nowhere: shown disabled.
    auto *mais = new QPushButton(QStringLiteral("Mais Filtros"), painel);
    mais->setObjectName(QStringLiteral("bntmaisfiltros"));
    mais->setAutoDefault(false);
    mais->setEnabled(false);
    l->addWidget(mais, 4, 0, 1, 2);
    // Row 5 takes the leftover height, so the boxes stay packed at the top.
    l->setRowStretch(5, 1);
    return painel;
}

// ---------------------------------------------------------------------------------------------
// handlers

void TFormPesquisaCadastroEscolar::showEvent(QShowEvent *event)
{
    // Base class first. Only non-spontaneous shows, those caused by the program's show() or exec()
    // rather than by the window system, open the data and refresh the total.
    QDialog::showEvent(event);
    if (!event->spontaneous())
        formShow();
}

void TFormPesquisaCadastroEscolar::abreCadastro()
{
    // Opened from a sector screen while the registration screen is closed, the search reads the
    // registrations itself, so the grid and the filters work at once.
    if (!dm_.cds_cad_escolar_anual->isActive())
        dm_.cds_cad_escolar_anual->open();
}

void TFormPesquisaCadastroEscolar::formShow()
{
    // Opens the registrations if needed, then counts them, so the total matches the rows visible
    // when the window appears.
    widgets::guarded(this, [this] {
        abreCadastro();
        mostraTotal();
    });
}

void TFormPesquisaCadastroEscolar::mostraTotal()
{
    data::TableDataset *ds = dm_.cds_cad_escolar_anual;
    // Blank while the dataset is closed, so no count is shown for rows that were never read.
    total_->setText(ds->isActive() ? QString::number(ds->recordCount()) : QString());
}

void TFormPesquisaCadastroEscolar::aplicaFiltro(const QString &filtro)
{
    // Filtering is switched off before the expression is replaced and on again after it. The new
    // expression then takes effect in one step, on a dataset abreCadastro has already opened.
    widgets::guarded(this, [this, &filtro] {
        abreCadastro();
        data::TableDataset *ds = dm_.cds_cad_escolar_anual;
        ds->setFiltered(false);
        ds->setFilter(filtro);
        ds->setFiltered(true);
    });
}

// Finds the group by objectName and builds an equality filter from its combos' current text: the
// school always, then grade, shift and criterion for the combos the group has. For
// GroupEscolaSerie, the filter is NOME_ESCOLA = the quoted school, followed by the NOME_SERIE
// clause. An unknown name returns an empty string.
QString TFormPesquisaCadastroEscolar::filtroDoGrupo(const QString &grupo) const
{
    for (const Grupo &g : grupos_) {
        if (g.caixa->objectName() != grupo)
            continue;
        QString f = QStringLiteral("NOME_ESCOLA = ") + data::quoted(g.escola->currentText());
        if (g.serie)
            f += QStringLiteral("and NOME_SERIE =") + data::quoted(g.serie->currentText());
        if (g.turno)
            f += QStringLiteral("and NOME_TURNO =") + data::quoted(g.turno->currentText());
        if (g.criterio)
            f += QStringLiteral("and CRITERIO =") + data::quoted(g.criterio->currentText());
        return f;
    }
    return QString();
}

void TFormPesquisaCadastroEscolar::filtrarGrupo(const QString &grupo)
{
    const QString filtro = filtroDoGrupo(grupo);
    // Empty means no group has that name, so nothing is filtered.
    if (filtro.isEmpty())
        return;
    aplicaFiltro(filtro);
    // Recounts, so the total covers only the rows the group filter lets through.
    mostraTotal();
}

void TFormPesquisaCadastroEscolar::bntordenarClick()
{
    // Does nothing while no sort option has been picked.
    const QAbstractButton *escolhido = ordem_->checkedButton();
    if (!escolhido)
        return;
    // Maps the radio text to the index field; kInscricao sorts as numeric text, as set in the
    // constructor.
    const QString opcao = escolhido->text();
    QString campo;
    if (opcao == QLatin1String("Serie"))
        campo = QStringLiteral("NOME_SERIE");
    else if (opcao == QLatin1String("Nome"))
        campo = QStringLiteral("NOME_ALUNO");
    else if (opcao == QLatin1String("Inscricao"))
        campo = kInscricao;
    else if (opcao == QLatin1String("Criterio"))
        campo = QStringLiteral("CRITERIO");
    widgets::guarded(this, [this, &campo] {
        abreCadastro();
        // Opens the dataset first, so sorting works even before any search or filter.
        dm_.cds_cad_escolar_anual->setIndexFieldNames(campo);
    });
}

void TFormPesquisaCadastroEscolar::bntlimparClick()
{
    // Resets every combo in every group to no selection; the optional combos are nullptr in groups
    // that lack them, hence the check.
    for (const Grupo &g : grupos_)
        for (QComboBox *c : {g.escola, g.serie, g.turno, g.criterio})
            if (c)
                c->setCurrentIndex(-1);
    widgets::guarded(this, [this] {
        data::TableDataset *ds = dm_.cds_cad_escolar_anual;
        // Rows are read again with filtering switched off inside the reload.
        ds->reload([&] { ds->setFiltered(false); });
    });
    // When the name box held text, clear() emits textChanged, and the name handler then applies a
    // NOME_ALUNO filter of just "%" after the reload.
    buscaNome_->clear();
    mostraTotal();
}

void TFormPesquisaCadastroEscolar::bntsairClick()
{
    close();
}

void TFormPesquisaCadastroEscolar::bntimprimirClick()
{
    // Opens the listing report with this dialog as its parent.
    widgets::guarded(this, [this] { reports::abrirRelPesquisaCadastroEscolar(this); });
}
