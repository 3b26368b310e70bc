/*
 * Builds the vacancy panel shared by two windows over one vacancy dataset: a grid, four filter
 * boxes and a bottom bar, each left for the caller to place. Every filter button builds a filter
 * text from its combo boxes and hands it to aplicaFiltro, which swaps the dataset's filter and
 * refreshes the two red totals. The sort button changes the dataset's index instead. The row
 * colouring depends on Tipo: the register colours rows by shift, the search marks rows with no
 * places. The constructor builds grid, boxes and bar in that order, after connecting the dataset's
 * signals to calculaTotais.
 */
#include "referrals/PainelVagas.h"
#include "widgets/Botao.h"

#include "app/Installation.h"
#include "data/FilterExpression.h"
#include "data/TableDataset.h"
#include "rules/PickLists.h"
#include "widgets/DBGrid.h"
#include "widgets/Guarded.h"
#include "widgets/WindowBehaviours.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace referrals {
namespace {

// Maps the four shift names to a text colour; "INTEGRAL" takes the palette's button text colour,
// and any other text returns an invalid QColor, which the row painter reads as "leave the row
// unstyled".
QColor corDoTurno(const QString &turno, const QPalette &palette)
{
    if (turno == QLatin1String("MATUTINO"))
        return QColor(0xFF, 0x00, 0x00);
    if (turno == QLatin1String("VESPERTINO"))
        return QColor(0x00, 0x00, 0x80);
    if (turno == QLatin1String("NOTURNO"))
        return QColor(0x00, 0x80, 0x00);
    if (turno == QLatin1String("INTEGRAL"))
        return palette.color(QPalette::ButtonText);
    return {};
}

// No sum, or a NULL sum, gives an empty label rather than "0"; a sum of 42 gives "42".
QString totalComoTexto(const std::optional<fb::Value> &soma)
{
    if (!soma || soma->isNull())
        return {};
    return QString::number(soma->toInt());
}

} // namespace

PainelVagas::PainelVagas(data::TableDataset *vagas, Tipo tipo, QWidget *owner)
    : QObject(owner), ds_(vagas), tipo_(tipo), owner_(owner)
{
    // The red totals are the sums over the rows the grid shows, whenever those rows change.
    connect(ds_, &data::TableDataset::rowsChanged, this, &PainelVagas::calculaTotais);
    // These connections come before the labels exist, so calculaTotais may run mid-construction
    // and relies on its null check.
    connect(ds_, &data::TableDataset::stateChanged, this, &PainelVagas::calculaTotais);

    // montaCaixas and montaBarra both call botao, which compares against barra_; during
    // montaCaixas barra_ is still null, so every box button is added to its group's layout.
    montaGrade();
    montaCaixas();
    montaBarra();
}

// The vacancy grid, its column widths and its row colours.
void PainelVagas::montaGrade()
{
    QWidget *owner = owner_;
    // --- grid ---------------------------------------------------------------------------------
    grid_ = new widgets::DBGrid(ds_, owner);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    // Column order here fixes the section indexes 0 to 4 that the width lambda below relies on;
    // QTD_VAGAS and Q_MAT_1 get the short headers "V" and "Q".
    grid_->setColumns({{QStringLiteral("ESCOLA"), {}},
                       {QStringLiteral("QTD_VAGAS"), QStringLiteral("V")},
                       {QStringLiteral("SERIE"), {}},
                       {QStringLiteral("TURNO"), {}},
                       {QStringLiteral("Q_MAT_1"), QStringLiteral("Q")}});
    grid_->setColumnAlignment(QStringLiteral("QTD_VAGAS"), Qt::AlignHCenter);
    grid_->setColumnAlignment(QStringLiteral("Q_MAT_1"), Qt::AlignHCenter);
    QFont negrito = grid_->font();
    negrito.setBold(true);
    grid_->setFont(negrito);
    // The school names are long: their column takes the room left by the others.
    auto larguras = [this] {
        QHeaderView *h = grid_->horizontalHeader();
        // Before the model has all five columns there are no sections to size; the lambda runs
        // again on modelReset and columnsInserted, when they appear.
        if (h->count() < 5)
            return;
        const int ch = grid_->fontMetrics().averageCharWidth();
        h->setStretchLastSection(false);
        h->setSectionResizeMode(0, QHeaderView::Stretch);
        // Widths in average characters, index 0 unused because column 0 stretches: with a 7-pixel
        // character, SERIE gets 7 * 32 + 12 = 236 pixels.
        const int widths[] = {0, 6, 32, 14, 6};
        for (int c = 1; c < 5; ++c) {
            h->setSectionResizeMode(c, QHeaderView::Interactive);
            h->resizeSection(c, ch * widths[c] + 12);
        }
    };
    // Both signals can rebuild the header sections and lose the widths set here, so the lambda
    // reapplies them each time.
    connect(grid_->model(), &QAbstractItemModel::modelReset, this, larguras);
    connect(grid_->model(), &QAbstractItemModel::columnsInserted, this, larguras);
    larguras();
    // The painters capture the background colour and palette by value, so they keep the owner's
    // colours from build time.
    const QColor fundo = owner->palette().color(QPalette::Window);
    const QPalette paleta = owner->palette();
    if (tipo_ == Tipo::Cadastro) {
        grid_->setRowPainter([fundo, paleta](data::TableDataset &ds, int row) {
            widgets::RowStyle s;
            // The field index is looked up on every row paint, so a dataset without TURNO paints
            // every row with the default style.
            const int turno = ds.fieldIndex(QStringLiteral("TURNO"));
            if (turno < 0)
                return s;
            const fb::Value v = ds.visibleValue(row, turno);
            const QColor cor = v.isNull() ? QColor() : corDoTurno(v.toString(), paleta);
            if (cor.isValid()) {
                s.background = fundo;
                s.text = cor;
                s.bold = true;
            }
            return s;
        });
    } else {
        grid_->setRowPainter([fundo](data::TableDataset &ds, int row) {
            widgets::RowStyle s;
            const int qtd = ds.fieldIndex(QStringLiteral("QTD_VAGAS"));
            if (qtd < 0)
                return s;
            const fb::Value v = ds.visibleValue(row, qtd);
            // Only a stored text of exactly "0" marks the row; a NULL vacancy count is left
            // unstyled.
            if (!v.isNull() && v.toString() == QLatin1String("0")) {
                s.background = fundo;
                s.text = QColor(0xFF, 0x00, 0x00);
                s.bold = true;
            }
            return s;
        });
    }
}

// The four filter boxes.
void PainelVagas::montaCaixas()
{
    QWidget *owner = owner_;
    // The same school list fills every school combo: the three boxes here and the bar's search
    // combo.
    const QStringList escolas = app::installation().schoolList(app::InstallationData::SchoolList::Vacancy);
    const QStringList &series = rules::listaSeries();
    const QStringList &turnos = rules::listaTurnos();
    // --- the four filter boxes ----------------------------------------------------------------
    caixas_ = new QWidget(owner);
    auto *cl = new QVBoxLayout(caixas_);
    cl->setContentsMargins(4, 4, 4, 4);
    // Each box is a titled group with its own vertical layout; lista and botao add their widgets
    // to that layout through the group's layout().
    auto caixa = [this, cl](const QString &name, const QString &title) {
        auto *g = new QGroupBox(title, caixas_);
        g->setObjectName(name);
        auto *l = new QVBoxLayout(g);
        l->setSpacing(3);
        cl->addWidget(g);
        return g;
    };
    {
        QGroupBox *g =
            caixa(QStringLiteral("GroupEscolaSerieTurno"), QStringLiteral("ESCOLA E SERIE E TURNO"));
        escola1_ = lista(QStringLiteral("ComboEscola1"), escolas, g);
        serie1_ = lista(QStringLiteral("ComboSerie1"), series, g);
        turno1_ = lista(QStringLiteral("ComboTurno1"), turnos, g);
        handler(botao(QStringLiteral("BtnFiltrar1"), QStringLiteral("Filtrar"), g),
                &PainelVagas::filtrarEscolaSerieTurno);
    }
    {
        QGroupBox *g = caixa(QStringLiteral("GroupSerie"), QStringLiteral("Serie"));
        serie2_ = lista(QStringLiteral("ComboSerie2"), series, g);
        handler(botao(QStringLiteral("BtnFiltrar2"), QStringLiteral("Filtrar"), g),
                &PainelVagas::filtrarSerie);
    }
    {
        QGroupBox *g = caixa(QStringLiteral("GroupEscolaSerie"), QStringLiteral("Escola e Serie"));
        escola3_ = lista(QStringLiteral("ComboEscola3"), escolas, g);
        serie3_ = lista(QStringLiteral("ComboSerie3"), series, g);
        handler(botao(QStringLiteral("BtnFiltrar3"), QStringLiteral("Filtrar"), g),
                &PainelVagas::filtrarEscolaSerie);
    }
    {
        QGroupBox *g = caixa(QStringLiteral("GroupEscola"), QStringLiteral("Escola"));
        escola4_ = lista(QStringLiteral("ComboEscola4"), escolas, g);
        // turno4_ stays null in the search panel, and filtrarEscola tests that pointer to decide
        // whether to add the shift condition.
        if (tipo_ == Tipo::Cadastro)
            turno4_ = lista(QStringLiteral("ComboTurno4"), turnos, g);
        handler(botao(QStringLiteral("BtnFiltrar4"), QStringLiteral("Filtrar"), g),
                &PainelVagas::filtrarEscola);
    }
    // The stretch keeps the boxes packed at the top of their column.
    cl->addStretch(1);
}

// The bottom bar: totals, the school search with its blinking caption, the sort.
void PainelVagas::montaBarra()
{
    QWidget *owner = owner_;
    const QStringList escolas = app::installation().schoolList(app::InstallationData::SchoolList::Vacancy);
    // --- bottom bar ---------------------------------------------------------------------------
    barra_ = new QWidget(owner);
    auto *bl = new QHBoxLayout(barra_);
    bl->setContentsMargins(8, 4, 8, 4);
    // The red total labels are bold, 1.3 times the default size, and at least six digits wide so a
    // growing total does not shift the bar.
    auto vermelho = [this](const QString &name) {
        auto *l = new QLabel(barra_);
        l->setObjectName(name);
        QFont f = l->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 1.3);
        l->setFont(f);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, QColor(0xFF, 0x00, 0x00));
        l->setPalette(p);
        l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("000000")));
        return l;
    };
    bl->addWidget(new QLabel(QStringLiteral("Total Vagas:"), barra_));
    totalVagas_ = vermelho(QStringLiteral("lbqtdv"));
    bl->addWidget(totalVagas_);
    bl->addWidget(new QLabel(QStringLiteral("Quantitativo:"), barra_));
    quantitativo_ = vermelho(QStringLiteral("lbqtq"));
    bl->addWidget(quantitativo_);
    bl->addSpacing(16);

    auto *busca = new QWidget(barra_);
    auto *buscal = new QVBoxLayout(busca);
    buscal->setContentsMargins(0, 0, 0, 0);
    buscal->setSpacing(1);
    piscante_ = new QLabel(QStringLiteral("Pesquisar por Escola"), busca);
    piscante_->setObjectName(QStringLiteral("lbpesquisarescola"));
    buscal->addWidget(piscante_);
    // busca has a layout, so lista puts the combo under the blinking caption.
    escolaBusca_ = lista(QStringLiteral("ComboEscolaBusca"), escolas, busca);
    escolaBusca_->setMinimumWidth(escolaBusca_->fontMetrics().averageCharWidth() * 36);
    bl->addWidget(busca);
    // botao skips adding widgets whose parent is barra_, so this button is placed here with bottom
    // alignment to sit level with the combo rather than the caption.
    QPushButton *filtrar = botao(QStringLiteral("BtnFiltrarEscola"), QStringLiteral("Filtrar"), barra_);
    bl->addWidget(filtrar, 0, Qt::AlignBottom);
    handler(filtrar, &PainelVagas::filtrarPesquisaEscola);
    bl->addSpacing(16);

    auto *ordem = new QGroupBox(barra_);
    ordem->setObjectName(QStringLiteral("GroupOrdem"));
    auto *ol = new QHBoxLayout(ordem);
    porEscola_ = new QRadioButton(QStringLiteral("Escola"), ordem);
    porEscola_->setObjectName(QStringLiteral("RadioEscola"));
    porTurno_ = new QRadioButton(QStringLiteral("Turno"), ordem);
    porTurno_->setObjectName(QStringLiteral("RadioTurno"));
    porSerie_ = new QRadioButton(QStringLiteral("Serie"), ordem);
    porSerie_->setObjectName(QStringLiteral("RadioSerie"));
    ol->addWidget(porEscola_);
    ol->addWidget(porTurno_);
    ol->addWidget(porSerie_);
    QPushButton *porBtn = botao(QStringLiteral("BtnFiltrarPor"), QStringLiteral("Filtrar por"), ordem);
    ol->addWidget(porBtn);
    handler(porBtn, &PainelVagas::filtrarPor);
    bl->addWidget(ordem);
    bl->addStretch(1);

    // The caption "Pesquisar por Escola" blinks every 600 milliseconds.
    widgets::BlinkingText::install(piscante_, 600, QStringLiteral("Timer1"));
}

QComboBox *PainelVagas::lista(const QString &name, const QStringList &items, QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(false);
    c->addItems(items);
    // Index -1 shows no pick, so the placeholder shows until the clerk chooses.
    c->setCurrentIndex(-1);
    c->setMaxVisibleItems(20);
    // The placeholder follows the object name: "ComboSerie2" gives "Serie", and a name with
    // neither "Escola" nor "Serie", such as "ComboTurno1", gives "Turno".
    c->setPlaceholderText(name.contains(QLatin1String("Escola"))  ? QStringLiteral("Escola")
                          : name.contains(QLatin1String("Serie")) ? QStringLiteral("Serie")
                                                                  : QStringLiteral("Turno"));
    if (parent->layout())
        parent->layout()->addWidget(c);
    return c;
}

QPushButton *PainelVagas::botao(const QString &name, const QString &caption, QWidget *parent)
{
    QPushButton *b = widgets::botao(name, caption, parent);
    // barra_ is excluded because its children are placed by hand in montaBarra.
    if (parent->layout() && parent != barra_)
        parent->layout()->addWidget(b);
    return b;
}

void PainelVagas::handler(QPushButton *b, void (PainelVagas::*step)())
{
    // The clicked signal's checked flag is dropped; step is called on this panel.
    connect(b, &QPushButton::clicked, this, [this, step] { (this->*step)(); });
}

void PainelVagas::calculaTotais()
{
    if (!totalVagas_ || !quantitativo_)
        return; // still being built
    // The aggregates named "qtdv" and "qtq" are read from the dataset as they stand, so they
    // follow the filter currently applied.
    totalVagas_->setText(totalComoTexto(ds_->aggregate(QStringLiteral("qtdv"))));
    quantitativo_->setText(totalComoTexto(ds_->aggregate(QStringLiteral("qtq"))));
}

void PainelVagas::limpaListas()
{
    // turno4_ is left out of this list.
    for (QComboBox *c : {escola1_, serie1_, turno1_, serie2_, escola3_, serie3_, escola4_, escolaBusca_})
        c->setCurrentIndex(-1);
    // The shift of the register's box "Escola" keeps its pick on purpose.
}

void PainelVagas::aplicaFiltro(const QString &texto)
{
    widgets::guarded(owner_, [this, &texto] {
        // Filtering is switched off before the text changes and on again after it, so the new text
        // takes effect at once; the totals are then recomputed for the rows left.
        ds_->setFiltered(false);
        ds_->setFilter(texto);
        ds_->setFiltered(true);
        calculaTotais();
    });
}

// No blank goes between a closing quote and the next word: the texts are the ones the clerks'
// saved habits and the other screens compare with.
void PainelVagas::filtrarEscolaSerieTurno()
{
    aplicaFiltro(rules::filtroEscolaSerieTurno(escola1_->currentText(), serie1_->currentText(), turno1_->currentText()));
}

void PainelVagas::filtrarSerie()
{
    // The series box alone: the filter text is "serie = " followed by the quoted pick.
    aplicaFiltro(QStringLiteral("serie = ") + data::quoted(serie2_->currentText()));
}

void PainelVagas::filtrarEscolaSerie()
{
    aplicaFiltro(QStringLiteral("escola = ") + data::quoted(escola3_->currentText()) +
                 QStringLiteral("and serie =") + data::quoted(serie3_->currentText()));
}

void PainelVagas::filtrarEscola()
{
    // In the register the shift condition is always appended, using the shift combo's current text
    // even when no shift is picked.
    QString texto = QStringLiteral("escola = ") + data::quoted(escola4_->currentText());
    if (turno4_)
        texto += QStringLiteral("and turno =") + data::quoted(turno4_->currentText());
    aplicaFiltro(texto);
}

void PainelVagas::filtrarPesquisaEscola()
{
    // Same condition as the school box in the search panel, read from the bar's combo.
    aplicaFiltro(QStringLiteral("escola = ") + data::quoted(escolaBusca_->currentText()));
}

void PainelVagas::filtrarPor()
{
    // Looked at in this order; the first choice made wins.
    QString campo;
    // The three radio buttons share the group box "ordem" as parent, so Qt keeps at most one
    // checked.
    if (porSerie_->isChecked())
        campo = QStringLiteral("SERIE");
    else if (porEscola_->isChecked())
        campo = QStringLiteral("escola");
    else if (porTurno_->isChecked())
        campo = QStringLiteral("turno");
    // With nothing checked the order is left as it is.
    if (campo.isEmpty())
        return;
    // Sorting changes the index field names, not the filter, so the shown rows stay the same.
    widgets::guarded(owner_, [this, &campo] { ds_->setIndexFieldNames(campo); });
}

} // namespace referrals
