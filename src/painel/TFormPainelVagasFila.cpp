/*
 * Runs the panel dialog: a bar with the period dates and buttons, two chart views and a table over
 * a ModeloPainel. The first non-spontaneous show counts once. Every count (conta) replaces
 * contagem_ with painel::contar over the chosen period and today. preencheTabela then resets the
 * model over it and sizes the columns, and preencheGraficos redraws both charts and wires their
 * bars. A single-shot timer, restarted by each TDM::tabelaMudou, runs recontar, which keeps the
 * current line by its key and keeps the scroll. Line and bar clicks reach abrirEncaminhamentos
 * with a filter, and print and export get the count as last filled.
 */
#include "painel/TFormPainelVagasFila.h"

#include "app/TDM.h"
#include "painel/ImpressaoPainel.h"
#include "records/RecordController.h"
#include "rules/PickLists.h"
#include "seams/Clock.h"
#include "widgets/Botao.h"
#include "widgets/Guarded.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QPushButton>
#include <QLocale>
#include <QScrollBar>
#include <QShowEvent>
#include <QAbstractTableModel>
#include <QTableView>
#include <QTimer>
#include <QValueAxis>
#include <QVBoxLayout>

// Empty until set from outside; while empty, abrirLinha and abrirBarra return without doing
// anything.
std::function<void(QWidget *, const QString &)> TFormPainelVagasFila::abrirEncaminhamentos;

namespace {

// Lines where families wait while places stand free: dark text on a light amber, well above 4.5:1.
const QColor kFundoAtencao(0xFF, 0xE2, 0x9A);
// Light grey for school and overall total lines; an attention line keeps the amber even when it is
// a total.
const QColor kFundoTotal(0xE4, 0xE4, 0xE4);

} // namespace

// The table over the count: the texts of every line made once per count, the rest read on demand.
class ModeloPainel : public QAbstractTableModel {
public:
    // What a line is (kind, school, grade, shift), to find it again after a new count.
    static constexpr int kPapelChave = Qt::UserRole + 1;

    using QAbstractTableModel::QAbstractTableModel;
    // The model keeps the pointer, so each new count must be followed by preenche: data() reads
    // c->linhas by the row count of the texts built here. Waiting days are worked out against
    // c->hoje, the count's day, not the display time.
    void preenche(const painel::Contagem *c, const QFont &fonte)
    {
        beginResetModel();
        c_ = c;
        textos_.clear();
        textos_.reserve(c->linhas.size());
        for (const painel::LinhaPainel &l : c->linhas)
            textos_.append(TFormPainelVagasFila::textosDaLinha(l, c->hoje));
        negrito_ = fonte;
        negrito_.setBold(true);
        endResetModel();
    }
    // A flat table: any valid parent has no children.
    int rowCount(const QModelIndex &pai = {}) const override { return pai.isValid() ? 0 : int(textos_.size()); }
    int columnCount(const QModelIndex &pai = {}) const override
    {
        return pai.isValid() ? 0 : TFormPainelVagasFila::ColunasTabela;
    }
    // value() gives an empty title for a section past the end instead of failing.
    QVariant headerData(int secao, Qt::Orientation o, int papel) const override
    {
        if (o == Qt::Horizontal && papel == Qt::DisplayRole)
            return TFormPainelVagasFila::titulosColunas().value(secao);
        return QAbstractTableModel::headerData(secao, o, papel);
    }
    QVariant data(const QModelIndex &i, int papel) const override
    {
        if (!i.isValid() || i.row() >= textos_.size())
            return {};
        const painel::LinhaPainel &l = c_->linhas[i.row()];
        // Both TotalEscola and TotalGeral lines count as totals here.
        const bool total = l.tipo != painel::LinhaPainel::Tipo::Combinacao;
        switch (papel) {
        case Qt::DisplayRole:
            return textos_[i.row()].value(i.column());
        case Qt::TextAlignmentRole:
            // Columns from ColOferta on hold numbers and are right-aligned; school, grade and
            // shift are left-aligned.
            return i.column() >= TFormPainelVagasFila::ColOferta ? int(Qt::AlignRight | Qt::AlignVCenter)
                                                                 : int(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::BackgroundRole:
            if (l.atencao())
                return QBrush(kFundoAtencao);
            if (total)
                return QBrush(kFundoTotal);
            return {};
        case Qt::ForegroundRole:
            // Black is forced only where a background is painted, so the text stays dark on amber
            // and grey whatever the palette.
            if (l.atencao() || total)
                return QBrush(Qt::black);
            return {};
        case Qt::FontRole:
            // Total lines are bold throughout. Attention lines are bold only in the three columns
            // that show why they need attention.
            if (total || (l.atencao() && (i.column() == TFormPainelVagasFila::ColAtencao ||
                                          i.column() == TFormPainelVagasFila::ColAguardando ||
                                          i.column() == TFormPainelVagasFila::ColLivres)))
                return negrito_;
            return {};
        case kPapelChave:
            // The kind's number, school, grade and shift joined by "|". recontar compares these
            // strings to find the same line after a new count, taking the first match.
            return QStringLiteral("%1|%2|%3|%4").arg(int(l.tipo)).arg(l.escola, l.serie, l.turno);
        default:
            return {};
        }
    }
    // Widest text of a column, in pixels of `fm`.
    int largura(int coluna, const QFontMetrics &fm) const
    {
        // Counts only the cached cell texts, not the header; 0 when there are no lines.
        int w = 0;
        for (const QStringList &t : textos_)
            w = std::max(w, fm.horizontalAdvance(t.value(coluna)));
        return w;
    }

private:
    const painel::Contagem *c_ = nullptr;
    QList<QStringList> textos_;
    QFont negrito_;
};

namespace {

QString numero(qint64 n)
{
    return QString::number(n);
}

QChart *grafico(const QString &titulo)
{
    // No animation, so each refill shows its final bars at once.
    auto *chart = new QChart;
    chart->setTitle(titulo);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(2, 2, 2, 2));
    return chart;
}

} // namespace

// Uses records::modulo() as the data module.
TFormPainelVagasFila::TFormPainelVagasFila(QWidget *parent) : TFormPainelVagasFila(records::modulo(), parent) {}

TFormPainelVagasFila::TFormPainelVagasFila(TDM &dm, QWidget *parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("FormPainelVagasFila"));
    setWindowTitle(QStringLiteral("SME - PAINEL DE VAGAS E FILA"));
    montaTela();
    resize(1300, 700);
    // What any workstation saves to referrals or vacancies (this one included) changes the counts:
    // once a burst of saves has settled, the panel counts again, keeping its line and scroll.
    recontagem_ = new QTimer(this);
    recontagem_->setSingleShot(true);
    recontagem_->setInterval(kEsperaRecontagemMs);
    // Changes before the first count are ignored; that first count happens in showEvent.
    connect(recontagem_, &QTimer::timeout, this, [this] {
        if (contado_)
            recontar();
    });
    // Each change restarts the 200 ms wait. For example, changes at 0, 150 and 300 ms give one
    // recount at about 500 ms.
    connect(&dm_, &TDM::tabelaMudou, recontagem_, qOverload<>(&QTimer::start));
}

TFormPainelVagasFila::~TFormPainelVagasFila() = default;

QStringList TFormPainelVagasFila::titulosColunas()
{
    // The order here has to match enum Coluna and textosDaLinha. The status list plus the "others"
    // label must give as many titles as porStatus has entries, or headers and cells drift apart.
    QStringList t{QStringLiteral("ESCOLA"), QStringLiteral("SÉRIE"), QStringLiteral("TURNO"),
                  QStringLiteral("OFERTA"), QStringLiteral("LIVRES")};
    t += rules::listaStatusEncaminhamento();
    t += painel::rotuloOutrosStatus();
    t += {QStringLiteral("NO PERÍODO"), QStringLiteral("EM ESPERA"), QStringLiteral("MAIOR ESPERA (DIAS)"),
          QStringLiteral("MATRÍCULAS"), QStringLiteral("ATENÇÃO")};
    return t;
}

QStringList TFormPainelVagasFila::textosDaLinha(const painel::LinhaPainel &l, const QDate &hoje)
{
    using Tipo = painel::LinhaPainel::Tipo;
    QStringList t;
    switch (l.tipo) {
    case Tipo::Combinacao:
        t << l.escola << l.serie << l.turno;
        break;
    // Total lines put their label in the school column and leave grade and shift blank, so every
    // line has the same column count.
    case Tipo::TotalEscola:
        t << QStringLiteral("TOTAL ") + l.escola << QString() << QString();
        break;
    case Tipo::TotalGeral:
        t << QStringLiteral("TOTAL GERAL") << QString() << QString();
        break;
    }
    // A line without any vacancy row has no places to show, which is not the same as none free.
    t << (l.temVaga ? numero(l.oferta) : QStringLiteral("-")) << (l.temVaga ? numero(l.livres) : QStringLiteral("-"));
    // One cell per porStatus entry, in its order, under the status titles.
    for (qint64 n : l.porStatus)
        t << numero(n);
    // A negative number of days means no one is waiting: the cell is left empty rather than
    // showing a number.
    const int dias = l.esperaDias(hoje);
    t << numero(l.noPeriodo) << numero(l.aguardando) << (dias < 0 ? QString() : QString::number(dias))
      << numero(l.matriculas) << (l.atencao() ? QStringLiteral("SIM") : QString());
    return t;
}

void TFormPainelVagasFila::montaTela()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);
    root->setSpacing(4);

    auto *barra = new QHBoxLayout;
    auto *titulo = new QLabel(QStringLiteral("PAINEL DE VAGAS E FILA"), this);
    titulo->setObjectName(QStringLiteral("lbcabecalho"));
    QFont hf = titulo->font();
    hf.setBold(true);
    hf.setPointSizeF(hf.pointSizeF() * 1.3);
    titulo->setFont(hf);
    barra->addWidget(titulo);
    barra->addSpacing(16);
    // The default period is the whole current calendar year.
    const QDate hoje = seams::today();
    // Each date gets a label as its buddy, so the label's mnemonic focuses the edit.
    auto data = [this, barra](const QString &nome, const QString &rotulo, const QDate &valor) {
        auto *l = new QLabel(rotulo, this);
        auto *e = new QDateEdit(valor, this);
        e->setObjectName(nome);
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        l->setBuddy(e);
        barra->addWidget(l);
        barra->addWidget(e);
        return e;
    };
    de_ = data(QStringLiteral("dtde"), QStringLiteral("Período de"), QDate(hoje.year(), 1, 1));
    ate_ = data(QStringLiteral("dtate"), QStringLiteral("até"), QDate(hoje.year(), 12, 31));
    atualizar_ = widgets::botao(QStringLiteral("bntatualizar"), QStringLiteral("Atualizar"), this);
    imprimir_ = widgets::botao(QStringLiteral("bntimprimir"), QStringLiteral("Imprimir"), this);
    exportar_ = widgets::botao(QStringLiteral("bntexportar"), QStringLiteral("Exportar planilha"), this);
    sair_ = widgets::botao(QStringLiteral("bntsair"), QStringLiteral("Sair"), this);
    for (QPushButton *b : {atualizar_, imprimir_, exportar_, sair_}) {
        // Without this, a focused button could become the dialog's default and be pressed by Enter
        // in a date field.
        b->setAutoDefault(false);
        barra->addWidget(b);
    }
    barra->addStretch(1);
    root->addLayout(barra);
    connect(atualizar_, &QPushButton::clicked, this, [this] { bntatualizarClick(); });
    connect(imprimir_, &QPushButton::clicked, this, [this] { bntimprimirClick(); });
    connect(exportar_, &QPushButton::clicked, this, [this] { bntexportarClick(); });
    // Sair closes by rejecting the dialog; the dialog returns no result.
    connect(sair_, &QPushButton::clicked, this, &QDialog::reject);

    auto *graficos = new QHBoxLayout;
    graficoEscolas_ = new QChartView(grafico(QStringLiteral("Aguardando x vagas livres por escola")), this);
    graficoEscolas_->setObjectName(QStringLiteral("graficoescolas"));
    graficoMeses_ = new QChartView(grafico(QStringLiteral("Encaminhamentos por mês (últimos 12 meses)")), this);
    graficoMeses_->setObjectName(QStringLiteral("graficomeses"));
    for (QChartView *v : {graficoEscolas_, graficoMeses_}) {
        v->setRenderHint(QPainter::Antialiasing);
        v->setMinimumHeight(340);
    }
    // The school chart gets three parts of the width, the month chart two.
    graficos->addWidget(graficoEscolas_, 3);
    graficos->addWidget(graficoMeses_, 2);
    root->addLayout(graficos);

    resumo_ = new QLabel(this);
    resumo_->setObjectName(QStringLiteral("lbresumo"));
    // Said in words too: the amber lines are also marked "SIM" in the last column.
    auto *legenda = new QLabel(QStringLiteral("Linhas em destaque (ATENÇÃO = SIM): famílias aguardando e vagas livres"), this);
    legenda->setObjectName(QStringLiteral("lblegenda"));
    auto *linhaResumo = new QHBoxLayout;
    linhaResumo->addWidget(resumo_, 1);
    linhaResumo->addWidget(legenda);
    root->addLayout(linhaResumo);

    modelo_ = new ModeloPainel(this);
    tabela_ = new QTableView(this);
    tabela_->setObjectName(QStringLiteral("gridpainel"));
    tabela_->setModel(modelo_);
    tabela_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabela_->setSelectionMode(QAbstractItemView::SingleSelection);
    tabela_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabela_->verticalHeader()->setVisible(false);
    // Row height is the font height plus 6 pixels.
    tabela_->verticalHeader()->setDefaultSectionSize(tabela_->fontMetrics().height() + 6);
    tabela_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    tabela_->setWordWrap(false);
    root->addWidget(tabela_, 1);
    // A single click, and activation (double-click or Enter), both open the register for the line.
    connect(tabela_, &QTableView::clicked, this, [this](const QModelIndex &i) { abrirLinha(i.row()); });
    connect(tabela_, &QTableView::activated, this, [this](const QModelIndex &i) { abrirLinha(i.row()); });
}

void TFormPainelVagasFila::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Counts only for a show the program asked for, not one from the window system, and only until
    // the first count succeeds. Later counts come from Atualizar or the timer.
    if (!event->spontaneous() && !contado_)
        bntatualizarClick();
}

void TFormPainelVagasFila::conta()
{
    // contado_ is set only after contar returns, so a failed count leaves the dialog uncounted.
    contagem_ = painel::contar(dm_.conexao(), de_->date(), ate_->date(), seams::today());
    contado_ = true;
}

void TFormPainelVagasFila::bntatualizarClick()
{
    // A new period starts at the top of the table; recontar instead keeps the place.
    widgets::guarded(this, [this] {
        conta();
        preencheTabela();
        preencheGraficos();
        tabela_->scrollToTop();
    });
}

void TFormPainelVagasFila::recontar()
{
    widgets::guarded(this, [this] {
        // With no current index the row is -1: no key is taken and no line is reselected.
        const int linha = tabela_->currentIndex().row();
        QString chave;
        if (linha >= 0)
            chave = modelo_->index(linha, 0).data(ModeloPainel::kPapelChave).toString();
        // The scroll value is restored after the reset. QScrollBar clamps it if the new table is
        // shorter.
        const int rolagem = tabela_->verticalScrollBar()->value();
        conta();
        preencheTabela();
        preencheGraficos();
        for (int r = 0; r < modelo_->rowCount() && !chave.isEmpty(); ++r)
            if (modelo_->index(r, 0).data(ModeloPainel::kPapelChave).toString() == chave) {
                tabela_->setCurrentIndex(modelo_->index(r, 0));
                break;
            }
        tabela_->verticalScrollBar()->setValue(rolagem);
    });
}

void TFormPainelVagasFila::preencheTabela()
{
    // The model's bold font is made from the same view font measured below.
    modelo_->preenche(&contagem_, tabela_->font());
    // Widths from the texts themselves: measuring through the view would lay out every line.
    const QFontMetrics fm(tabela_->font());
    QFont negrito = tabela_->font();
    negrito.setBold(true);
    const QFontMetrics fmn(negrito);
    const QStringList titulos = titulosColunas();
    for (int c = 0; c < ColunasTabela; ++c) {
        // Headers get 16 pixels of padding. Text columns grow to the widest bold text plus 12,
        // since total lines are bold, capped at 300 for school and 200 otherwise. For example, a
        // 40 px header with a 350 px school gives min(max(56, 362), 300) = 300. Number columns fit
        // six bold digits.
        int w = tabela_->horizontalHeader()->fontMetrics().horizontalAdvance(titulos[c]) + 16;
        if (c <= ColTurno)
            w = std::min(std::max(w, modelo_->largura(c, fmn) + 12), c == ColEscola ? 300 : 200);
        else
            w = std::max(w, fmn.horizontalAdvance(QStringLiteral("000000")) + 12);
        tabela_->setColumnWidth(c, w);
    }

    // With no overall total line (null), the summary shows zeros.
    const painel::LinhaPainel *g = contagem_.totalGeral();
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    resumo_->setText(QStringLiteral("De %1 a %2: %3 encaminhamentos; %4 aguardando; %5 vagas livres")
                         .arg(br.toString(contagem_.de, QStringLiteral("dd/MM/yyyy")),
                              br.toString(contagem_.ate, QStringLiteral("dd/MM/yyyy")))
                         .arg(g ? g->noPeriodo : 0)
                         .arg(g ? g->aguardando : 0)
                         .arg(g ? g->livres : 0));
}

void TFormPainelVagasFila::preencheGraficos()
{
    // Both bar sets come from the fresh chart, so their clicks are wired again on every fill.
    const auto [aguardando, livres] = painel::montaGraficoEscolas(graficoEscolas_->chart(), contagem_);
    const qsizetype n = contagem_.barras.size();
    // The bars are drawn largest on top, so a set's index is reversed. With n = 5, index 0 (the
    // bottom bar) opens barras[4]; n is the bar count of this fill.
    auto clique = [this, n](int indice) { abrirBarra(int(n - 1 - indice)); };
    connect(aguardando, &QBarSet::clicked, this, clique);
    connect(livres, &QBarSet::clicked, this, clique);
    painel::montaGraficoMeses(graficoMeses_->chart(), contagem_);
}

void TFormPainelVagasFila::abrirLinha(int linha)
{
    if (linha < 0 || linha >= contagem_.linhas.size() || !abrirEncaminhamentos)
        return;
    const QString filtro = painel::filtroDaLinha(contagem_.linhas[linha]);
    // No filter for a line means nothing is opened.
    if (filtro.isEmpty())
        return;
    // Runs inside widgets::guarded like every action of the dialog; the filter is taken by
    // reference because the call finishes before the function returns.
    widgets::guarded(this, [&] { abrirEncaminhamentos(this, filtro); });
}

void TFormPainelVagasFila::abrirBarra(int indice)
{
    if (indice < 0 || indice >= contagem_.barras.size() || !abrirEncaminhamentos)
        return;
    const painel::BarraEscola &b = contagem_.barras[indice];
    // "Outras" is many schools: no single register view answers it.
    if (b.outras)
        return;
    const QString filtro = painel::filtroDaEscola(b.escola);
    widgets::guarded(this, [&] { abrirEncaminhamentos(this, filtro); });
}

void TFormPainelVagasFila::bntimprimirClick()
{
    // Prints the count as last filled; dates changed without Atualizar are not used.
    widgets::guarded(this, [this] { painel::imprimir(this, contagem_); });
}

void TFormPainelVagasFila::bntexportarClick()
{
    // Exports the same last count; exportar's result is not used here.
    widgets::guarded(this, [this] { painel::exportar(this, contagem_); });
}
