/*
 * The advanced search over dm.cdsaluno: a nine-column grid, a bar with Sair, Limpar Filtro, the
 * age of the current row and the total, and below it a horizontally scrolling strip of filter
 * boxes. Each box is assembled with the local Caixa helper, and each of its buttons is wired
 * through ligar. ligar stores a lambda that builds the filter text from the box's lists and
 * pickers when the button is pressed, then hands that text to busca_->filtra. Lists from the list
 * boxes are gathered in limpas_, which Limpar Filtro empties. The change-date boxes stay out of
 * limpas_, so they keep their choices. On each application-initiated show, formShow resets the
 * attendance pickers, refreshes the age and total, and clears the filters.
 */
#include "referrals/TFormPesquisaEncaminhamentoAvancada.h"

#include "app/TDM.h"
#include "data/TableDataset.h"
#include "records/RecordController.h"
#include "referrals/BuscaEncaminhamento.h"
#include "records/Parts.h"
#include "widgets/Botao.h"
#include "widgets/WindowBehaviours.h"
#include "referrals/DocumentosEncaminhamento.h"
#include "rules/UFuncoes.h"
#include "widgets/DBGrid.h"
#include "widgets/Guarded.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>

using referrals::BuscaEncaminhamento;

namespace {

// The "from" and "to" dates the pickers other than the opening pair start with.
const QDate kDe(2024, 1, 24);
// Caixa::datas builds every pair of pickers from these two dates, including the attendance pair.
// formShow then overwrites the attendance pair through datasDeAbertura.
const QDate kAte(2024, 12, 31);

// A framed box of lists and buttons laid out top to bottom.
class Caixa {
public:
    // Caixa is a short-lived builder held on the stack: the group box and everything added to it
    // are parented to the panel, so they outlive the Caixa object once the building function
    // returns.
    Caixa(const QString &titulo, const QString &nome, QWidget *parent) : box_(new QGroupBox(titulo, parent))
    {
        box_->setObjectName(nome);
        // Constructing the layout with the box as argument installs it as the box's layout; each
        // later call appends below the previous item, with 3 pixels between items.
        l_ = new QVBoxLayout(box_);
        l_->setSpacing(3);
    }
    QComboBox *lista(const QString &nome, const QStringList &itens)
    {
        QComboBox *c = BuscaEncaminhamento::lista(nome, itens, box_);
        l_->addWidget(c);
        return c;
    }
    QPushButton *botao(const QString &nome, const QString &texto)
    {
        QPushButton *b = widgets::botao(nome, texto, box_);
        l_->addWidget(b);
        return b;
    }
    // Returns the pickers as a (from, to) pair, side by side on one row of the box; the first
    // starts on kDe and the second on kAte.
    std::pair<QDateEdit *, QDateEdit *> datas(const QString &de, const QString &ate)
    {
        auto *h = new QHBoxLayout;
        QDateEdit *a = BuscaEncaminhamento::data(de, kDe, box_);
        QDateEdit *b = BuscaEncaminhamento::data(ate, kAte, box_);
        h->addWidget(a);
        h->addWidget(b);
        l_->addLayout(h);
        return {a, b};
    }
    QGroupBox *box() const { return box_; }

private:
    QGroupBox *box_;
    QVBoxLayout *l_;
};

} // namespace

TFormPesquisaEncaminhamentoAvancada::TFormPesquisaEncaminhamentoAvancada(QWidget *parent)
    : TFormPesquisaEncaminhamentoAvancada(records::modulo(), parent)
{
}

TFormPesquisaEncaminhamentoAvancada::TFormPesquisaEncaminhamentoAvancada(TDM &dm, QWidget *parent)
    : QDialog(parent), dm_(dm), busca_(new BuscaEncaminhamento(dm.cdsaluno, this))
{
    setObjectName(QStringLiteral("FormPesquisaEncaminhamentoAvancada"));
    setWindowTitle(QStringLiteral("FORMULARIO DE PESQUISAS  E FILTROS"));
    // The maximize hint is added to the dialog's existing flags rather than replacing them.
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    auto *root = new QVBoxLayout(this);

    grade_ = busca_->grade(QStringLiteral("DBGrid1"), this);
    // Each entry is a field name and a caption; STATUS and the two contact fields are given an
    // empty caption.
    grade_->setColumns({{QStringLiteral("DATA_ATENDIMENTO"), QStringLiteral("DATA")},
                        {QStringLiteral("NOME_ALUNO"), QStringLiteral("NOME")},
                        {QStringLiteral("STATUS"), {}},
                        {QStringLiteral("CONTATO_1"), {}},
                        {QStringLiteral("CONTATO_2"), {}},
                        {QStringLiteral("RESPONSAVEL_1"), QStringLiteral("MAE")},
                        {QStringLiteral("NOME_ESCOLAS"), QStringLiteral("ESCOLA")},
                        {QStringLiteral("NOMES_SERIES"), QStringLiteral("SERIE")},
                        {QStringLiteral("NOMES_TURNOS"), QStringLiteral("TURNO")}});
    root->addWidget(grade_, 1);
    // The age describes the current row, whatever moved it.
    records::seguirLinha(grade_->dataset(), this, [this] { atualizaIdade(); });

    auto *barra = new QHBoxLayout;
    // The ampersands make Alt+S and Alt+L mnemonics for these two buttons.
    QPushButton *sair = widgets::botao(QStringLiteral("bntsair"), QStringLiteral("&Sair"), this);
    QPushButton *limpar =
        widgets::botao(QStringLiteral("bntlimpar"), QStringLiteral("&Limpar Filtro"), this);
    idade_ = new QLabel(QStringLiteral("IDADE"), this);
    idade_->setObjectName(QStringLiteral("lb_idade"));
    QFont f = idade_->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    idade_->setFont(f);
    idade_->setMinimumWidth(220);
    barra->addWidget(sair);
    barra->addWidget(limpar);
    barra->addSpacing(20);
    barra->addWidget(idade_);
    barra->addStretch(1);
    barra->addWidget(new QLabel(QStringLiteral("Total Geral "), this));
    barra->addWidget(busca_->total(this));
    root->addLayout(barra);
    connect(sair, &QPushButton::clicked, this, &TFormPesquisaEncaminhamentoAvancada::sairClick);
    connect(limpar, &QPushButton::clicked, this, &TFormPesquisaEncaminhamentoAvancada::limparFiltroClick);

    // The filter strip is added last, below the grid and the bar.
    root->addWidget(montaFiltros());
    resize(1280, 700);
}

TFormPesquisaEncaminhamentoAvancada::~TFormPesquisaEncaminhamentoAvancada() = default;

// The boxes fill grid columns 0 to 7 over rows 0 and 1. Boxes marked as spanning two rows take a
// whole column. The search row then sits on row 2 across all 8 columns. The panel starts without a
// parent; setWidget below takes it into the scroll area.
QWidget *TFormPesquisaEncaminhamentoAvancada::montaFiltros()
{
    auto *painel = new QWidget;
    painel->setObjectName(QStringLiteral("PanelFiltros"));
    auto *g = new QGridLayout(painel);
    g->setContentsMargins(0, 0, 0, 0);
    montaFiltrosDeListas(g, painel);
    montaFiltrosDeDatas(g, painel);
    g->addLayout(montaBuscas(painel), 2, 0, 1, 8);
    // The boxes stand side by side as the clerks know them; on a narrow screen the strip scrolls
    // instead of pushing the window past the screen's edge.
    auto *rolagem = new QScrollArea(this);
    rolagem->setObjectName(QStringLiteral("ScrollFiltros"));
    rolagem->setWidget(painel);
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The minimum height is the filled panel's size-hint height plus the horizontal scroll bar's
    // height plus 4 pixels. With vertical scrolling off, this keeps the boxes from being cut off
    // or covered by the bar. It must be computed after the boxes are added, or the hint would be
    // too small.
    rolagem->setMinimumHeight(painel->sizeHint().height() + rolagem->horizontalScrollBar()->sizeHint().height() + 4);
    return rolagem;
}

// The search's filter buttons: `filtro` gives the filter text when pressed; `abre` opens the
// dataset first when it is closed.
void TFormPesquisaEncaminhamentoAvancada::ligar(QPushButton *b, std::function<QString()> filtro, bool abre)
{
    // The filter function is moved into the slot and called only when the button is pressed, so it
    // reads whatever the lists and pickers hold at that moment. The second argument to filtra is
    // always true here.
    connect(b, &QPushButton::clicked, this, [this, filtro = std::move(filtro), abre] {
        widgets::guarded(this, [&] { busca_->filtra(filtro(), true, abre); });
    });
}

// The boxes of lists, which "Limpar Filtro" empties.
void TFormPesquisaEncaminhamentoAvancada::montaFiltrosDeListas(QGridLayout *g, QWidget *painel)
{
    using B = BuscaEncaminhamento;
    // Registers the list in limpas_ for Limpar Filtro and returns it, so it can wrap a list's
    // creation inline.
    auto limpavel = [this](QComboBox *c) {
        limpas_ << c;
        return c;
    };

    // First "Filtrar" box: one list and one button each.
    Caixa c1(QStringLiteral("Filtrar"), QStringLiteral("GroupFiltrar1"), painel);
    // In this box each list has its own button, and each filter is a single clause from that one
    // list.
    QComboBox *status1 = limpavel(c1.lista(QStringLiteral("ComboStatus1"), B::status()));
    ligar(c1.botao(QStringLiteral("BtnFiltrarStatus1"), QStringLiteral("Filtrar - Status")),
          [status1] { return B::pares({{QStringLiteral("status = "), status1}}); });
    QComboBox *serie1 = limpavel(c1.lista(QStringLiteral("ComboSerie1"), B::series()));
    ligar(c1.botao(QStringLiteral("BtnFiltrarSerie1"), QStringLiteral("Filtrar - Serie")),
          [serie1] { return B::pares({{QStringLiteral("nomes_series = "), serie1}}); });
    QComboBox *escola1 = limpavel(c1.lista(QStringLiteral("ComboEscola1"), B::escolas()));
    ligar(c1.botao(QStringLiteral("BtnFiltrarEscolas1"), QStringLiteral("Filtrar Escolas")),
          [escola1] { return B::pares({{QStringLiteral("nome_escolas = "), escola1}}); });
    // The register stores "NAO" without the tilde: the list offers what is stored.
    QComboBox *bolsa = limpavel(c1.lista(QStringLiteral("ComboBolsa"), {QStringLiteral("SIM"), QStringLiteral("NAO")}));
    ligar(c1.botao(QStringLiteral("BtnBolsaFamilia"), QStringLiteral("Bolsa Familia")),
          [bolsa] { return B::pares({{QStringLiteral("recebe_s_n = "), bolsa}}); });
    // Spans rows 0 and 1 of column 0.
    g->addWidget(c1.box(), 0, 0, 2, 1);

    Caixa c2(QStringLiteral("Escola e Serie"), QStringLiteral("GroupEscolaSerie"), painel);
    QComboBox *escola2 = limpavel(c2.lista(QStringLiteral("ComboEscola2"), B::escolas()));
    QComboBox *serie2 = limpavel(c2.lista(QStringLiteral("ComboSerie2"), B::series()));
    // List boxes call ligar without the third argument, leaving abre at its default, whereas the
    // date boxes pass true.
    ligar(c2.botao(QStringLiteral("BtnFiltrar2"), QStringLiteral("Filtrar")), [escola2, serie2] {
        return B::pares({{QStringLiteral("nome_escolas = "), escola2}, {QStringLiteral("and nomes_series ="), serie2}});
    });
    g->addWidget(c2.box(), 0, 1);

    Caixa c3(QStringLiteral("ESCOLA E SERIE E TURNO"), QStringLiteral("GroupEscolaSerieTurno"), painel);
    QComboBox *escola3 = limpavel(c3.lista(QStringLiteral("ComboEscola3"), B::escolas()));
    QComboBox *serie3 = limpavel(c3.lista(QStringLiteral("ComboSerie3"), B::series()));
    QComboBox *turno3 = limpavel(c3.lista(QStringLiteral("ComboTurno3"), B::turnos()));
    ligar(c3.botao(QStringLiteral("BtnFiltrar3"), QStringLiteral("Filtrar")), [escola3, serie3, turno3] {
        return B::pares({{QStringLiteral("nome_escolas = "), escola3},
                         {QStringLiteral("and nomes_series ="), serie3},
                         {QStringLiteral("and nomes_turnos ="), turno3}});
    });
    g->addWidget(c3.box(), 1, 1);

    Caixa c4(QStringLiteral("ESCOLA E SERIE"), QStringLiteral("GroupEscolaSerieStatus"), painel);
    QComboBox *escola4 = limpavel(c4.lista(QStringLiteral("ComboEscola4"), B::escolas()));
    QComboBox *serie4 = limpavel(c4.lista(QStringLiteral("ComboSerie4"), B::series()));
    QComboBox *status4 = limpavel(c4.lista(QStringLiteral("ComboStatus4"), B::status()));
    ligar(c4.botao(QStringLiteral("BtnFiltrar4"), QStringLiteral("Filtrar")), [escola4, serie4, status4] {
        return B::pares({{QStringLiteral("nome_escolas = "), escola4},
                         {QStringLiteral("and nomes_series ="), serie4},
                         {QStringLiteral("and status ="), status4}});
    });
    g->addWidget(c4.box(), 0, 2);

    Caixa c5(QStringLiteral("Escola e Status"), QStringLiteral("GroupEscolaStatus"), painel);
    QComboBox *escola5 = limpavel(c5.lista(QStringLiteral("ComboEscola5"), B::escolas()));
    QComboBox *status5 = limpavel(c5.lista(QStringLiteral("ComboStatus5"), B::status()));
    ligar(c5.botao(QStringLiteral("BtnFiltrar5"), QStringLiteral("Filtrar")), [escola5, status5] {
        return B::pares({{QStringLiteral("nome_escolas = "), escola5}, {QStringLiteral("and status ="), status5}});
    });
    g->addWidget(c5.box(), 1, 2);

    Caixa c6(QStringLiteral("ESCOLA E SERIE E TURNO E STATUS"), QStringLiteral("GroupEscolaSerieTurnoStatus"), painel);
    QComboBox *escola6 = limpavel(c6.lista(QStringLiteral("ComboEscola6"), B::escolas()));
    QComboBox *serie6 = limpavel(c6.lista(QStringLiteral("ComboSerie6"), B::series()));
    QComboBox *turno6 = limpavel(c6.lista(QStringLiteral("ComboTurno6"), B::turnos()));
    QComboBox *status6 = limpavel(c6.lista(QStringLiteral("ComboStatus6"), B::status()));
    // Here the sort stays as it is.
    ligar(c6.botao(QStringLiteral("BtnFiltrar6"), QStringLiteral("Filtrar")), [escola6, serie6, turno6, status6] {
        return B::pares({{QStringLiteral("nome_escolas = "), escola6},
                         {QStringLiteral("and nomes_series ="), serie6},
                         {QStringLiteral("and nomes_turnos ="), turno6},
                         {QStringLiteral("and status ="), status6}});
    });
    // Spans rows 0 and 1 of column 3, beside the two-box columns 1 and 2.
    g->addWidget(c6.box(), 0, 3, 2, 1);

    Caixa c7(QStringLiteral("Serie e Status"), QStringLiteral("GroupSerieStatus"), painel);
    // An empty item is appended after the series, so this list ends with a blank choice.
    QComboBox *serie7 = limpavel(c7.lista(QStringLiteral("ComboSerie7"), B::series() << QString()));
    QComboBox *status7 = limpavel(c7.lista(QStringLiteral("ComboStatus7"), B::status()));
    ligar(c7.botao(QStringLiteral("BtnFiltrar7"), QStringLiteral("Filtrar")), [serie7, status7] {
        return B::pares({{QStringLiteral("nomes_series = "), serie7}, {QStringLiteral("and status ="), status7}});
    });
    g->addWidget(c7.box(), 0, 4);
}

// The boxes of dates: the attendance dates, and the three on the date of the last change.
void TFormPesquisaEncaminhamentoAvancada::montaFiltrosDeDatas(QGridLayout *g, QWidget *painel)
{
    using B = BuscaEncaminhamento;
    // The attendance dates: the pair the search opens with.
    Caixa c8(QStringLiteral("Data de Atendimento"), QStringLiteral("GroupConsultar"), painel);
    // std::tie assigns the returned pair to the two members, which formShow resets and the
    // Consultar lambda reads.
    std::tie(data1_, data2_) = c8.datas(QStringLiteral("DateTimePicker1"), QStringLiteral("DateTimePicker2"));
    ligar(c8.botao(QStringLiteral("BtnConsultar"), QStringLiteral("Consultar")),
          [this] { return B::periodo(QStringLiteral("data_atendimento"), data1_, data2_); }, true);
    g->addWidget(c8.box(), 1, 4);

    // The three boxes below filter on the date of the last creation or change of the referral.
    Caixa c9(QStringLiteral("Filtrar por Atendimento"), QStringLiteral("GroupFiltrarAtendimento"), painel);
    // These pickers are captured by pointer value. They stay alive as children of the box after
    // the Caixa goes away.
    auto [de9, ate9] = c9.datas(QStringLiteral("DateTimePicker3"), QStringLiteral("DateTimePicker4"));
    // This list is not passed through limpavel, so Limpar Filtro leaves it as it is.
    QComboBox *status9 = c9.lista(QStringLiteral("ComboStatus8"), B::status());
    ligar(c9.botao(QStringLiteral("BtnFiltrarStatusAtendimento"), QStringLiteral("Filtrar Status")),
          [de9, ate9, status9] {
              // The period clause comes first, so every prefix appended after it starts with
              // "and".
              return B::periodo(QStringLiteral("DATA_ED"), de9, ate9) +
                     B::pares({{QStringLiteral("and status ="), status9}});
          },
          true);
    // The same two pickers with no status clause: every referral changed in the period.
    ligar(c9.botao(QStringLiteral("BtnFiltrarTudo"), QStringLiteral("Filtrar Tudo")),
          [de9, ate9] { return B::periodo(QStringLiteral("DATA_ED"), de9, ate9); }, true);
    g->addWidget(c9.box(), 0, 5, 2, 1);

    Caixa c10(QStringLiteral("Filtrar"), QStringLiteral("GroupFiltrar2"), painel);
    auto [de10, ate10] = c10.datas(QStringLiteral("DateTimePicker5"), QStringLiteral("DateTimePicker6"));
    QComboBox *escola10 = c10.lista(QStringLiteral("ComboEscola9"), B::escolas());
    QComboBox *serie10 = c10.lista(QStringLiteral("ComboSerie9"), B::series());
    QComboBox *status10 = c10.lista(QStringLiteral("ComboStatus9"), B::status());
    ligar(c10.botao(QStringLiteral("BtnFiltrarStatus2"), QStringLiteral("Filtrar Status")),
          [de10, ate10, escola10, serie10, status10] {
              return B::periodo(QStringLiteral("DATA_ED"), de10, ate10) +
                     B::pares({{QStringLiteral("and NOME_ESCOLAS ="), escola10},
                               {QStringLiteral("and NOMES_SERIES ="), serie10},
                               {QStringLiteral("and status ="), status10}});
          },
          true);
    g->addWidget(c10.box(), 0, 6, 2, 1);

    Caixa c11(QStringLiteral("Filtrar"), QStringLiteral("GroupFiltrar3"), painel);
    auto [de11, ate11] = c11.datas(QStringLiteral("DateTimePicker7"), QStringLiteral("DateTimePicker8"));
    QComboBox *serie11 = c11.lista(QStringLiteral("ComboSerie10"), B::series());
    QComboBox *status11 = c11.lista(QStringLiteral("ComboStatus10"), B::status());
    ligar(c11.botao(QStringLiteral("BtnFiltrarStatus3"), QStringLiteral("Filtrar Status")),
          [de11, ate11, serie11, status11] {
              return B::periodo(QStringLiteral("DATA_ED"), de11, ate11) +
                     B::pares({{QStringLiteral("and NOMES_SERIES ="), serie11}, {QStringLiteral("and status ="), status11}});
          },
          true);
    g->addWidget(c11.box(), 0, 7, 2, 1);
}

// The sort box, the name, mother and neighbourhood searches and the printing buttons.
QHBoxLayout *TFormPesquisaEncaminhamentoAvancada::montaBuscas(QWidget *painel)
{
    // Sort, names, neighbourhood and printing.
    auto *ultima = new QHBoxLayout;
    ultima->addWidget(busca_->ordem(painel));
    auto caixaDeBusca = [&](const QString &rotulo, const QString &nome, const QString &coluna) {
        auto *v = new QVBoxLayout;
        v->addWidget(new QLabel(rotulo, painel));
        // The last argument is true here, while the quick search passes false.
        QLineEdit *e = busca_->busca(nome, coluna, painel, true);
        v->addWidget(e);
        ultima->addLayout(v, 1);
        return e;
    };
    nome_ = caixaDeBusca(QStringLiteral("Pesquisar por Nome"), QStringLiteral("EditNome"), QStringLiteral("NOME_ALUNO"));
    mae_ = caixaDeBusca(QStringLiteral("Nome da Mae"), QStringLiteral("EditNomeMae"), QStringLiteral("RESPONSAVEL_1"));
    bairro_ = caixaDeBusca(QStringLiteral("Bairro"), QStringLiteral("EditBairro"), QStringLiteral("BAIRRO"));
    // Only the name and mother boxes get this handler. Pressing either one empties the registered
    // lists and the name box; the mother and neighbourhood texts are left as they are.
    for (QLineEdit *e : {nome_, mae_})
        widgets::onPress(e, [this] { limparFiltroClick(); });
    QPushButton *tabela = widgets::botao(QStringLiteral("bntimprimirtabela"), QStringLiteral("Imprimir TABELA"), painel);
    connect(tabela, &QPushButton::clicked, this, &TFormPesquisaEncaminhamentoAvancada::imprimirTabelaClick);
    // "Imprimir" has no action of its own.
    QPushButton *imprimir = widgets::botao(QStringLiteral("bntimprimir"), QStringLiteral("Imprimir"), painel);
    ultima->addWidget(tabela);
    ultima->addWidget(imprimir);
    return ultima;
}

// Opens cdsaluno, cdsvagas and cdspresidente, in that order, on the TDM it is given, which need
// not be dm_.
void TFormPesquisaEncaminhamentoAvancada::abreDados(TDM &dm)
{
    dm.cdsaluno->open();
    dm.cdsvagas->open();
    dm.cdspresidente->open();
}

void TFormPesquisaEncaminhamentoAvancada::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        formShow();
}

void TFormPesquisaEncaminhamentoAvancada::formShow()
{
    // The attendance pickers are reset before the filters are cleared, so Consultar starts from
    // the opening period on every show.
    BuscaEncaminhamento::datasDeAbertura(data1_, data2_);
    atualizaIdade();
    busca_->mostraTotal();
    limparFiltroClick();
}

void TFormPesquisaEncaminhamentoAvancada::atualizaIdade()
{
    // A row without a birth date (or no row) shows no age.
    const auto d = data::currentDate(*busca_->dataset(), QStringLiteral("DATA_NASC"));
    // An age replaces the "IDADE" placeholder set at construction, or the label is left empty.
    idade_->setText(d ? rules::fnc_retorna_idade(*d) : QString());
}

void TFormPesquisaEncaminhamentoAvancada::limparFiltroClick()
{
    // The change-date boxes keep their lists and dates; of the text boxes only the name empties.
    widgets::guarded(this, [this] { busca_->limpa(limpas_, {nome_}); });
}

// Opens the same report as the quick search's Imprimir.
void TFormPesquisaEncaminhamentoAvancada::imprimirTabelaClick()
{
    widgets::guarded(this, [this] { reports::abrirRelPesquisaEncaminhamento(this); });
}

// No close behaviour is installed in this dialog, so the window's own close button closes it too.
void TFormPesquisaEncaminhamentoAvancada::sairClick()
{
    close();
}

