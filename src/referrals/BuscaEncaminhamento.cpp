/*
 * Builds the controls of a referral search over one shared dataset and turns their input into
 * filter text that replaces the dataset's previous filter. Search boxes filter as the user types.
 * The sort box changes the dataset's index when "Filtrar por" is clicked. The count box, once made
 * by total(), follows each filter that asks to be counted. Both the box connections and the button
 * run their work inside widgets::guarded over the screen.
 */
#include "referrals/BuscaEncaminhamento.h"
#include "widgets/Botao.h"

#include "app/Installation.h"
#include "data/FilterExpression.h"
#include "data/TableDataset.h"
#include "rules/PickLists.h"
#include "rules/UFuncoes.h"
#include "seams/Clock.h"
#include "widgets/DBGrid.h"
#include "widgets/Guarded.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace referrals {

BuscaEncaminhamento::BuscaEncaminhamento(data::TableDataset *encaminhamentos, QWidget *tela)
    : QObject(tela), ds_(encaminhamentos), tela_(tela)
{
}

QComboBox *BuscaEncaminhamento::lista(const QString &name, const QStringList &itens, QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->addItems(itens);
    // Index -1 leaves nothing picked, so currentText() is empty until the user chooses.
    c->setCurrentIndex(-1);
    // What the list holds, shown while nothing is picked.
    for (const char *tipo : {"Escola", "Serie", "Turno", "Status"})
        if (name.startsWith(QStringLiteral("Combo") + QLatin1String(tipo)))
            c->setPlaceholderText(QLatin1String(tipo));
    // A width of fourteen characters keeps the list narrow whatever the longest item is.
    c->setMinimumContentsLength(14);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return c;
}

QStringList BuscaEncaminhamento::escolas()
{
    return app::installation().schoolList(app::InstallationData::SchoolList::Referral);
}

QStringList BuscaEncaminhamento::series()
{
    return rules::listaSeries();
}

QStringList BuscaEncaminhamento::turnos()
{
    return rules::listaTurnos();
}

QStringList BuscaEncaminhamento::status()
{
    return rules::listaStatusEncaminhamento();
}

QDateEdit *BuscaEncaminhamento::data(const QString &name, const QDate &inicial, QWidget *parent)
{
    auto *d = new QDateEdit(inicial, parent);
    d->setObjectName(name);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return d;
}

QLineEdit *BuscaEncaminhamento::total(QWidget *parent)
{
    total_ = new QLineEdit(parent);
    total_->setObjectName(QStringLiteral("EditTotal"));
    total_->setReadOnly(true);
    total_->setMaximumWidth(90);
    total_->setAlignment(Qt::AlignRight);
    return total_;
}

QGroupBox *BuscaEncaminhamento::ordem(QWidget *parent)
{
    auto *caixa = new QGroupBox(parent);
    caixa->setObjectName(QStringLiteral("GroupOrdem"));
    auto *g = new QGridLayout(caixa);
    const QList<std::pair<const char *, const char *>> rotulos{{"RadioEscola", "Escola"}, {"RadioTurno", "Turno"},
                                                               {"RadioSerie", "Serie"},   {"RadioNome", "Nome"},
                                                               {"RadioData", "Data"},     {"RadioCodigo", "Codigo"}};
    for (int i = 0; i < rotulos.size(); ++i) {
        auto *r = new QRadioButton(QString::fromLatin1(rotulos[i].second), caixa);
        r->setObjectName(QString::fromLatin1(rotulos[i].first));
        // Three choices a row: i = 4 (RadioNome) lands at row 1, column 1, and the button below
        // takes row 2 across all three columns.
        g->addWidget(r, i / 3, i % 3);
        // Radio buttons sharing the group box are auto-exclusive, so at most one is checked;
        // escolhas_ keeps them for ordena.
        escolhas_ << r;
    }
    QPushButton *por = widgets::botao(QStringLiteral("BtnFiltrarPor"), QStringLiteral("Filtrar por"), caixa);
    g->addWidget(por, 2, 0, 1, 3);
    connect(por, &QPushButton::clicked, this, [this] { widgets::guarded(tela_, [this] { ordena(); }); });
    return caixa;
}

QLineEdit *BuscaEncaminhamento::busca(const QString &name, const QString &coluna, QWidget *parent, bool contar)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    // coluna and contar are captured by value, so each box keeps its own column after busca
    // returns. Typing "ana" filters with coluna + " like " and the quoted "ana%".
    connect(e, &QLineEdit::textChanged, this, [this, coluna, contar](const QString &texto) {
        widgets::guarded(tela_, [&] {
            filtra(coluna + QStringLiteral(" like ") + data::quoted(texto + QLatin1Char('%')), contar);
        });
    });
    return e;
}

widgets::DBGrid *BuscaEncaminhamento::grade(const QString &name, QWidget *parent)
{
    auto *g = new widgets::DBGrid(ds_, parent);
    g->setObjectName(name);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setEditable(false);
    return g;
}

QString BuscaEncaminhamento::pares(const QList<std::pair<QString, QComboBox *>> &pares)
{
    QString texto;
    // No separator is added: each campo must carry its own operator and any joining " and ", since
    // the pieces are simply concatenated.
    for (const auto &[campo, lista] : pares)
        texto += campo + data::quoted(lista->currentText());
    return texto;
}

QString BuscaEncaminhamento::periodo(const QString &coluna, const QDateEdit *de, const QDateEdit *ate)
{
    return coluna + QStringLiteral(">=") + data::quoted(rules::escreverData(de->date())) + QStringLiteral(" and ") +
           coluna + QStringLiteral("<=") + data::quoted(rules::escreverData(ate->date()));
}

void BuscaEncaminhamento::filtra(const QString &filtro, bool contar, bool abrir)
{
    // Opening first lets a closed dataset receive the filter.
    if (abrir)
        ds_->open();
    data::replaceFilter(*ds_, filtro);
    if (contar)
        mostraTotal();
}

void BuscaEncaminhamento::mostraTotal()
{
    // total_ stays null until total() builds the box, so counting before that does nothing; a
    // closed dataset shows an empty box.
    if (total_)
        total_->setText(ds_->isActive() ? QString::number(ds_->recordCount()) : QString());
}

void BuscaEncaminhamento::ordena()
{
    // Looked at in this order; the first chosen one decides.
    const QList<std::pair<const char *, const char *>> ordem{
        {"RadioSerie", "nomes_series"}, {"RadioEscola", "nome_escolas"}, {"RadioTurno", "nomes_turnos"},
        {"RadioNome", "nome_aluno"},    {"RadioCodigo", "codigo"},       {"RadioData", "DATA_ATENDIMENTO"}};
    // The outer loop walks the fixed order, not the layout, so this list's order decides which
    // choice wins if more than one is checked.
    for (const auto &[radio, campo] : ordem)
        for (QRadioButton *r : escolhas_)
            if (r->objectName() == QLatin1String(radio) && r->isChecked()) {
                ds_->setIndexFieldNames(QString::fromLatin1(campo));
                return;
            }
}

void BuscaEncaminhamento::datasDeAbertura(QDateEdit *de, QDateEdit *ate)
{
    const QDate hoje = seams::today();
    // On the 17th of a month, de becomes the 1st of that month and ate the 17th.
    de->setDate(QDate(hoje.year(), hoje.month(), 1));
    ate->setDate(hoje);
}

void BuscaEncaminhamento::limpa(const QList<QComboBox *> &listas, const QList<QLineEdit *> &caixas)
{
    for (QComboBox *c : listas)
        c->setCurrentIndex(-1);
    // Filtering is turned off within the reload, so the rows are read again without a filter; the
    // combos were emptied first.
    ds_->reload([&] { ds_->setFiltered(false); });
    // Emptying a box is no search: the rows stay unfiltered.
    for (QLineEdit *e : caixas) {
        // Blocking textChanged keeps the clearing from calling filtra with an empty pattern, which
        // would filter again.
        const QSignalBlocker bloqueio(e);
        e->clear();
    }
    mostraTotal();
}

} // namespace referrals
