/*
 * A quick search over dm.cdsaluno, driven by a BuscaEncaminhamento that supplies the lists, date
 * pickers, sort box, total, name boxes and grid. Each Filtrar button hands busca_ a filter built
 * from pairs of clause prefixes and lists. Consultar filters on data_atendimento between the two
 * pickers. Limpar Filtro empties all six lists and both name boxes. On each application-initiated
 * show, the pickers are reset, the total is shown and the filters are cleared. The window ignores
 * close requests except through Sair or a double click on a grid row.
 */
#include "referrals/TFormPesquisaEncaminhamento.h"

#include "app/TDM.h"
#include "data/TableDataset.h"
#include "records/RecordController.h"
#include "referrals/BuscaEncaminhamento.h"
#include "widgets/Botao.h"
#include "referrals/DocumentosEncaminhamento.h"
#include "widgets/DBGrid.h"
#include "widgets/Guarded.h"
#include "widgets/WindowBehaviours.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

using referrals::BuscaEncaminhamento;

namespace {
// The tooltip shared by the two name boxes.
const QString kDica = QStringLiteral("Pesquisar com mais detalhe digite % depois o nome");
}

TFormPesquisaEncaminhamento::TFormPesquisaEncaminhamento(QWidget *parent)
    : TFormPesquisaEncaminhamento(records::modulo(), parent)
{
}

// busca_ is built on the register's dataset before the body, so the total, sort box, name boxes
// and grid made below all come from it and act on the same rows.
TFormPesquisaEncaminhamento::TFormPesquisaEncaminhamento(TDM &dm, QWidget *parent)
    : QDialog(parent), dm_(dm), busca_(new BuscaEncaminhamento(dm.cdsaluno, this))
{
    setObjectName(QStringLiteral("FormPesquisaEncaminhamento"));
    setWindowTitle(QStringLiteral("Pesquisa"));
    auto *root = new QVBoxLayout(this);

    auto *topo = new QHBoxLayout;
    root->addLayout(topo);
    auto *caixa1 = new QGroupBox(QStringLiteral("ESCOLA E SERIE E TURNO E STATUS"), this);
    caixa1->setObjectName(QStringLiteral("GroupEscolaSerieTurnoStatus"));
    auto *l1 = new QVBoxLayout(caixa1);
    // The label is parented to the widget's own parent, so label and list land in the same group
    // box. The widget must already have its parent when it is passed in.
    auto rotulada = [](QVBoxLayout *l, const QString &rotulo, QWidget *w) {
        l->addWidget(new QLabel(rotulo, w->parentWidget()));
        l->addWidget(w);
    };
    // The member is assigned inside the call, so each list is both stored and laid out in one
    // step.
    rotulada(l1, QStringLiteral("Escola"),
             escola_ = BuscaEncaminhamento::lista(QStringLiteral("ComboEscola"), BuscaEncaminhamento::escolas(), caixa1));
    rotulada(l1, QStringLiteral("Serie"),
             serie_ = BuscaEncaminhamento::lista(QStringLiteral("ComboSerie"), BuscaEncaminhamento::series(), caixa1));
    rotulada(l1, QStringLiteral("Turno"),
             turno_ = BuscaEncaminhamento::lista(QStringLiteral("ComboTurno"), BuscaEncaminhamento::turnos(), caixa1));
    rotulada(l1, QStringLiteral("Status"),
             status_ = BuscaEncaminhamento::lista(QStringLiteral("ComboStatus"), BuscaEncaminhamento::status(), caixa1));
    QPushButton *filtrar1 = widgets::botao(QStringLiteral("BtnFiltrar"), QStringLiteral("Filtrar"), caixa1);
    l1->addWidget(filtrar1);
    topo->addWidget(caixa1);

    auto *coluna = new QVBoxLayout;
    topo->addLayout(coluna);
    auto *caixa2 = new QGroupBox(QStringLiteral("Escola e Status"), this);
    caixa2->setObjectName(QStringLiteral("GroupEscolaStatus"));
    auto *l2 = new QVBoxLayout(caixa2);
    rotulada(l2, QStringLiteral("Escola"),
             escola2_ = BuscaEncaminhamento::lista(QStringLiteral("ComboEscola2"), BuscaEncaminhamento::escolas(), caixa2));
    rotulada(l2, QStringLiteral("Status"),
             status2_ = BuscaEncaminhamento::lista(QStringLiteral("ComboStatus2"), BuscaEncaminhamento::status(), caixa2));
    QPushButton *filtrar2 = widgets::botao(QStringLiteral("BtnFiltrar2"), QStringLiteral("Filtrar"), caixa2);
    l2->addWidget(filtrar2);
    coluna->addWidget(caixa2);

    auto *datas = new QHBoxLayout;
    // These pickers are created with fixed starting dates, but formShow replaces them through
    // datasDeAbertura on every show.
    data1_ = BuscaEncaminhamento::data(QStringLiteral("DateTimePicker1"), QDate(2024, 1, 24), this);
    data2_ = BuscaEncaminhamento::data(QStringLiteral("DateTimePicker2"), QDate(2024, 12, 31), this);
    QPushButton *consultar = widgets::botao(QStringLiteral("BtnConsultar"), QStringLiteral("Consultar"), this);
    datas->addWidget(data1_);
    datas->addWidget(data2_);
    datas->addWidget(consultar);
    coluna->addLayout(datas);
    auto *contagem = new QHBoxLayout;
    contagem->addWidget(new QLabel(QStringLiteral("Total Geral "), this));
    // The count widget is made by busca_, and formShow calls busca_->mostraTotal.
    contagem->addWidget(busca_->total(this));
    contagem->addStretch(1);
    coluna->addLayout(contagem);
    coluna->addStretch(1);

    auto *direita = new QVBoxLayout;
    topo->addLayout(direita);
    direita->addWidget(busca_->ordem(this));
    direita->addWidget(new QLabel(QStringLiteral("Nome do Aluno"), this));
    // The last argument is false here, while the advanced search passes true for its name boxes.
    nomeAluno_ = busca_->busca(QStringLiteral("EditNomeAluno"), QStringLiteral("NOME_ALUNO"), this, false);
    nomeAluno_->setToolTip(kDica);
    direita->addWidget(nomeAluno_);
    direita->addWidget(new QLabel(QStringLiteral("Nome da Mae"), this));
    nomeMae_ = busca_->busca(QStringLiteral("EditNomeMae"), QStringLiteral("RESPONSAVEL_1"), this, false);
    nomeMae_->setToolTip(kDica);
    direita->addWidget(nomeMae_);
    auto *botoes = new QHBoxLayout;
    QPushButton *imprimir = widgets::botao(QStringLiteral("bntimprimir"), QStringLiteral("Imprimir"), this);
    QPushButton *limpar = widgets::botao(QStringLiteral("bntlimpar"), QStringLiteral("Limpar Filtro"), this);
    QPushButton *sair = widgets::botao(QStringLiteral("bntsair"), QStringLiteral("Sair"), this);
    botoes->addWidget(imprimir);
    botoes->addWidget(limpar);
    botoes->addWidget(sair);
    direita->addLayout(botoes);
    direita->addStretch(1);

    grade_ = busca_->grade(QStringLiteral("DBGrid1"), this);
    // Each column is a field name with an empty second member, so none of the four gets a caption
    // of its own.
    grade_->setColumns({{QStringLiteral("NOME_ALUNO"), {}},
                        {QStringLiteral("CONTATO_1"), {}},
                        {QStringLiteral("CONTATO_2"), {}},
                        {QStringLiteral("RESPONSAVEL_1"), {}}});
    root->addWidget(grade_, 1);

    connect(filtrar1, &QPushButton::clicked, this, &TFormPesquisaEncaminhamento::filtrarEscolaSerieTurnoStatus);
    connect(filtrar2, &QPushButton::clicked, this, &TFormPesquisaEncaminhamento::filtrarEscolaStatus);
    connect(consultar, &QPushButton::clicked, this, &TFormPesquisaEncaminhamento::consultarClick);
    connect(limpar, &QPushButton::clicked, this, &TFormPesquisaEncaminhamento::limparFiltroClick);
    connect(imprimir, &QPushButton::clicked, this, &TFormPesquisaEncaminhamento::imprimirClick);
    connect(sair, &QPushButton::clicked, this, &TFormPesquisaEncaminhamento::sairClick);
    // A double click goes through sairClick, so the search closes with the clicked row current.
    connect(grade_, &QAbstractItemView::doubleClicked, this, &TFormPesquisaEncaminhamento::sairClick);
    // Pressing in either name box runs limparFiltroClick, which empties every list and both name
    // boxes, so a name search starts from the unfiltered register.
    for (QLineEdit *e : {nomeAluno_, nomeMae_})
        widgets::onPress(e, [this] { limparFiltroClick(); });

    // Left through "Sair" or a double click on a row.
    fechamento_ = widgets::IgnoreCloseCommand::install(this);
    resize(1100, 700);
}

TFormPesquisaEncaminhamento::~TFormPesquisaEncaminhamento() = default;

void TFormPesquisaEncaminhamento::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        formShow();
}

void TFormPesquisaEncaminhamento::formShow()
{
    // The dates are reset first, then the total is shown, then the filters are cleared, so the
    // dialog always opens unfiltered whatever was set on the last visit.
    BuscaEncaminhamento::datasDeAbertura(data1_, data2_);
    busca_->mostraTotal();
    limparFiltroClick();
}

void TFormPesquisaEncaminhamento::filtrarEscolaSerieTurnoStatus()
{
    widgets::guarded(this, [this] {
        // Each pair is a clause prefix and the list whose current choice completes it. Only the
        // first prefix lacks "and", so the pairs are given in the order the clauses join.
        busca_->filtra(BuscaEncaminhamento::pares({{QStringLiteral("nome_escolas = "), escola_},
                                                   {QStringLiteral("and nomes_series ="), serie_},
                                                   {QStringLiteral("and nomes_turnos ="), turno_},
                                                   {QStringLiteral("and status ="), status_}}));
        // The queue of a school, grade and shift reads in the order the referrals came.
        busca_->dataset()->setIndexFieldNames(QStringLiteral("codigo"));
    });
}

// This filter builds only the school and status clauses, and unlike the four-list filter it sets
// no index here.
void TFormPesquisaEncaminhamento::filtrarEscolaStatus()
{
    widgets::guarded(this, [this] {
        busca_->filtra(BuscaEncaminhamento::pares(
            {{QStringLiteral("nome_escolas = "), escola2_}, {QStringLiteral("and status ="), status2_}}));
    });
}

void TFormPesquisaEncaminhamento::consultarClick()
{
    widgets::guarded(this, [this] {
        // Both flags are passed as true, as every date button of the advanced search does through
        // ligar; there the third argument opens the dataset first when it is closed.
        busca_->filtra(BuscaEncaminhamento::periodo(QStringLiteral("data_atendimento"), data1_, data2_), true, true);
    });
}

void TFormPesquisaEncaminhamento::limparFiltroClick()
{
    widgets::guarded(this, [this] {
        // The first list names all six lists of both boxes; the second names the two name boxes.
        busca_->limpa({escola_, serie_, turno_, status_, escola2_, status2_}, {nomeAluno_, nomeMae_});
    });
}

void TFormPesquisaEncaminhamento::imprimirClick()
{
    widgets::guarded(this, [this] { reports::abrirRelPesquisaEncaminhamento(this); });
}

// Permission is granted before close(), so the installed close behaviour lets this request
// through.
void TFormPesquisaEncaminhamento::sairClick()
{
    fechamento_->permitClose();
    close();
}
