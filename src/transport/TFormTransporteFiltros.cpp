/*
 * Builds the transport filter dialog over DM's cds_controle_transp. It offers three lists for
 * school, grade and shift, two prefix searches by pupil and guardian name, a grid of the rows left
 * visible and a count of them. Every filter change goes through filtra, which replaces the
 * dataset's filter and refreshes the count, so the grid here and the register read the same
 * narrowed rows. One window at a time is held in a guarded pointer; because it deletes itself on
 * close, the pointer empties and garantir builds a new one. Each show asked for by the program
 * clears all filters and reloads the rows.
 */
#include "transport/TFormTransporteFiltros.h"
#include "widgets/Botao.h"

#include "app/Installation.h"
#include "app/TDM.h"
#include "data/FilterExpression.h"
#include "data/TableDataset.h"
#include "records/RecordController.h"
#include "rules/PickLists.h"
#include "widgets/DBGrid.h"
#include "widgets/Guarded.h"
#include "widgets/UpperCaseValidator.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Holds the single window; a QPointer turns null by itself when its window is deleted, so
// instancia and garantir never hand out a destroyed one.
QPointer<TFormTransporteFiltros> &atual()
{
    static QPointer<TFormTransporteFiltros> janela;
    return janela;
}

// Starts with no item chosen (index -1), so its current text stays empty until the user picks one;
// it is wide enough for thirty characters.
QComboBox *lista(const QString &nome, const QStringList &itens, QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(nome);
    c->addItems(itens);
    c->setCurrentIndex(-1);
    c->setMinimumContentsLength(30);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return c;
}

// The validator brings typed text to upper case before it reaches the filter.
QLineEdit *busca(const QString &nome, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nome);
    e->setValidator(new widgets::UpperCaseValidator(e));
    return e;
}

} // namespace

TFormTransporteFiltros::TFormTransporteFiltros(QWidget *parent)
    : TFormTransporteFiltros(records::modulo(), parent)
{
}

TFormTransporteFiltros::TFormTransporteFiltros(TDM &dm, QWidget *parent)
    : QDialog(parent), dm_(dm), ds_(dm.cds_controle_transp)
{
    setObjectName(QStringLiteral("FormTransporteFiltros"));
    setWindowTitle(QStringLiteral("FILTROS TRANSPORTE"));
    // Closed is gone: the register makes a new one when asked again.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *root = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    root->addLayout(topo);
    topo->addWidget(montaEscolaSerieTurno());
    topo->addLayout(montaBuscasETotal(), 1);
    root->addWidget(montaGrade(), 1);
    // Connected only after both boxes exist; textChanged also fires on changes made by code, which
    // is why limparFiltroClick blocks it while clearing.
    connect(buscaNome_, &QLineEdit::textChanged, this, &TFormTransporteFiltros::buscaNomeChange);
    connect(buscaMae_, &QLineEdit::textChanged, this, &TFormTransporteFiltros::buscaMaeChange);
    resize(1000, 640);
}

// The box of school, grade and shift lists with its "Filtrar".
QWidget *TFormTransporteFiltros::montaEscolaSerieTurno()
{
    auto *grupo = new QGroupBox(QStringLiteral("ESCOLA E SERIE E TURNO"), this);
    grupo->setObjectName(QStringLiteral("GroupBox1"));
    auto *gl = new QVBoxLayout(grupo);
    // Puts each label directly above its list in the box's single column.
    auto rotulada = [gl, grupo](const QString &rotulo, QWidget *w) {
        gl->addWidget(new QLabel(rotulo, grupo));
        gl->addWidget(w);
    };
    // Schools come from the installation's SchoolList::Referral list; grades and shifts come from
    // the rule lists.
    rotulada(QStringLiteral("ESCOLA"),
             escola_ =
                 lista(QStringLiteral("edt_nome_escola"),
                       app::installation().schoolList(app::InstallationData::SchoolList::Referral), grupo));
    rotulada(QString::fromUtf8("SÉRIE"),
             serie_ = lista(QStringLiteral("edt_nome_serie"), rules::listaSeries(), grupo));
    rotulada(QStringLiteral("TURNO"),
             turno_ = lista(QStringLiteral("edt_nome_turno"), rules::listaTurnos(), grupo));
    QPushButton *filtrar = widgets::botao(QStringLiteral("Button4"), QStringLiteral("Filtrar"), grupo);
    gl->addWidget(filtrar);
    // Only this button applies the three lists; choosing in a list alone filters nothing.
    connect(filtrar, &QPushButton::clicked, this, &TFormTransporteFiltros::Button4Click);
    return grupo;
}

// The name and mother searches, the purple count box, "Limpar Filtro" and "Sair".
QVBoxLayout *TFormTransporteFiltros::montaBuscasETotal()
{
    auto *direita = new QVBoxLayout;
    direita->addWidget(new QLabel(QStringLiteral("Pesquisar por Nome"), this));
    buscaNome_ = busca(QStringLiteral("edtbuscanome"), this);
    direita->addWidget(buscaNome_);
    direita->addWidget(new QLabel(QStringLiteral("Nome da Mae"), this));
    buscaMae_ = busca(QStringLiteral("edtmae"), this);
    direita->addWidget(buscaMae_);

    // The purple box: the rows the filter lets through.
    auto *caixa = new QWidget(this);
    caixa->setObjectName(QStringLiteral("PanelTotal"));
    caixa->setAutoFillBackground(true);
    QPalette pc = caixa->palette();
    pc.setColor(QPalette::Window, QColor(0x80, 0x00, 0x80));
    pc.setColor(QPalette::WindowText, Qt::white);
    caixa->setPalette(pc);
    auto *cl = new QVBoxLayout(caixa);
    cl->setContentsMargins(10, 4, 10, 4);
    cl->addWidget(new QLabel(QStringLiteral("Total Geral "), caixa));
    total_ = new QLabel(caixa);
    total_->setObjectName(QStringLiteral("Label38"));
    QFont f = total_->font();
    f.setBold(true);
    // The count is bold and six points larger than the default label font.
    f.setPointSize(f.pointSize() + 6);
    total_->setFont(f);
    cl->addWidget(total_);
    auto *linhaTotal = new QHBoxLayout;
    linhaTotal->addWidget(caixa);
    // The stretch keeps the purple box only as wide as its text.
    linhaTotal->addStretch(1);
    direita->addLayout(linhaTotal);

    auto *botoes = new QHBoxLayout;
    QPushButton *limpar = widgets::botao(QStringLiteral("bntlimpar"), QStringLiteral("&Limpar Filtro"), this);
    QPushButton *sair = widgets::botao(QStringLiteral("bntsair"), QStringLiteral("&Sair"), this);
    botoes->addWidget(limpar);
    botoes->addWidget(sair);
    botoes->addStretch(1);
    direita->addLayout(botoes);
    direita->addStretch(1);
    connect(limpar, &QPushButton::clicked, this, &TFormTransporteFiltros::limparFiltroClick);
    connect(sair, &QPushButton::clicked, this, &TFormTransporteFiltros::sairClick);
    return direita;
}

// The pupils the filter lets through.
QWidget *TFormTransporteFiltros::montaGrade()
{
    // The grid shows ds_ itself, so it follows every filter and reload of the register's dataset.
    grade_ = new widgets::DBGrid(ds_, this);
    grade_->setObjectName(QStringLiteral("dbgrid_aluno"));
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Read only, so no click or key starts an edit in this grid.
    grade_->setEditable(false);
    grade_->setColumns({{QStringLiteral("NOME_ALUNO"), {}},
                        {QStringLiteral("DN"), {}},
                        {QStringLiteral("CONTATO_RESPONSAVEL_1"), {}},
                        {QStringLiteral("RESPONSAVEL_1"), {}}});
    return grade_;
}

TFormTransporteFiltros::~TFormTransporteFiltros() = default;

TFormTransporteFiltros *TFormTransporteFiltros::instancia()
{
    return atual();
}

TFormTransporteFiltros *TFormTransporteFiltros::garantir(TDM &dm)
{
    // Made without a parent, so no other window's destruction takes it along; it goes when closed
    // or through liberar.
    if (!atual())
        atual() = new TFormTransporteFiltros(dm);
    return atual();
}

void TFormTransporteFiltros::liberar()
{
    // Deleting a null pointer does nothing, so this has no effect when no window exists.
    delete atual().data();
}

void TFormTransporteFiltros::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimised window; only a
    // show asked for by the program resets the filters.
    if (!event->spontaneous())
        formShow();
}

void TFormTransporteFiltros::formShow()
{
    mostraTotal();
    limparFiltroClick();
}

void TFormTransporteFiltros::mostraTotal()
{
    // An inactive dataset shows an empty count rather than zero.
    total_->setText(ds_->isActive() ? QString::number(ds_->recordCount()) : QString());
}

void TFormTransporteFiltros::filtra(const QString &filtro)
{
    // The filter and the count change in one guarded call; if replacing the filter fails, the
    // count is left as it was.
    widgets::guarded(this, [&] {
        data::replaceFilter(*ds_, filtro);
        mostraTotal();
    });
}

QString TFormTransporteFiltros::filtroEscolaSerieTurno() const
{
    // An unchosen list passes its empty text as it is; the rule decides what an empty choice
    // means.
    return rules::filtroEscolaSerieTurno(escola_->currentText(), serie_->currentText(), turno_->currentText());
}

void TFormTransporteFiltros::Button4Click()
{
    filtra(filtroEscolaSerieTurno());
}

void TFormTransporteFiltros::buscaNomeChange(const QString &texto)
{
    // Prefix search: typing JO matches names starting with JO. The new filter replaces whatever
    // filter was in place rather than adding to it.
    filtra(QStringLiteral("NOME_ALUNO like ") + data::quoted(texto + QLatin1Char('%')));
}

void TFormTransporteFiltros::buscaMaeChange(const QString &texto)
{
    // The guardian's name is what the box searches.
    filtra(QStringLiteral("RESPONSAVEL_1 like ") + data::quoted(texto + QLatin1Char('%')));
}

void TFormTransporteFiltros::limparFiltroClick()
{
    widgets::guarded(this, [this] {
        // Each list goes back to having no choice.
        for (QComboBox *c : {escola_, serie_, turno_})
            c->setCurrentIndex(-1);
        // The dataset is reloaded with filtering switched off by the callback.
        ds_->reload([&] { ds_->setFiltered(false); });
        {
            // The blocker keeps clear() from firing textChanged, so the name search below runs
            // exactly once.
            const QSignalBlocker bloqueio(buscaNome_);
            buscaNome_->clear();
        }
        // Emptying the name box runs its search with an empty text.
        buscaNomeChange(QString());
        mostraTotal();
    });
}

void TFormTransporteFiltros::sairClick()
{
    // Closing also destroys the window (WA_DeleteOnClose), leaving instancia() null until garantir
    // makes another.
    close();
}
