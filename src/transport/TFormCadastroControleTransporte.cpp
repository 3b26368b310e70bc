/*
 * Builds the transport authorisation record window over dm.cds_controle_transp: a red header, a
 * button bar, a form of data-aware fields, a search box and a grid. A records::RecordController,
 * configured with the key field, key generator, required field and search prefix, supplies the
 * standard record steps. This class replaces only the Novo step and adds printing, a filter reset
 * and the filter window. The presidents dataset is opened at construction. The bar's Imprimir
 * button and the Autorizacao menu item both open the same report.
 */
#include "transport/TFormCadastroControleTransporte.h"

#include "transport/TFormTransporteFiltros.h"
#include "transport/TRelAutorizacaoTransporte.h"

#include "app/Installation.h"
#include "app/TDM.h"
#include "records/Parts.h"
#include "records/RecordController.h"
#include "rules/PickLists.h"
#include "rules/UFuncoes.h"
#include "seams/Clock.h"
#include "widgets/DBComboBox.h"
#include "widgets/DBEdit.h"
#include "widgets/DBGrid.h"
#include "widgets/Guarded.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

using records::Button;
using records::Field;

namespace {

// The pick lists accept only their items and show so on grey.
void cinza(QWidget *lista)
{
    // Grey on Base and Button, the roles a combo box's edit field and face are painted from.
    QPalette p = lista->palette();
    p.setColor(QPalette::Base, QColor(0xc0, 0xc0, 0xc0));
    p.setColor(QPalette::Button, QColor(0xc0, 0xc0, 0xc0));
    lista->setPalette(p);
}

} // namespace

// Uses the TDM that records::modulo() returns.
TFormCadastroControleTransporte::TFormCadastroControleTransporte(QWidget *parent)
    : TFormCadastroControleTransporte(records::modulo(), parent)
{
}

// The controller is built in the initialiser list and parented to this window, so c_ exists before
// any layout code asks it for its dataset.
TFormCadastroControleTransporte::TFormCadastroControleTransporte(TDM &dm, QWidget *parent)
    : RecordWindow(parent), dm_(dm),
      c_(new records::RecordController(dm,
                                       {.dataset = dm.cds_controle_transp,
                                        .keyField = QStringLiteral("ID"),
                                        .keyGenerator = QStringLiteral("SP_GEN_PRESIDENTE_ID"),
                                        .requiredControl = QStringLiteral("dbaluno"),
                                        .search = QStringLiteral("NOME_ALUNO like "),
                                        .variants = QStringLiteral("O, E, X, N"),
                                        .dataLink = QStringLiteral("ds_controle_transp")},
                                       this))
{
    setObjectName(QStringLiteral("FormCadastroControleTransporte"));
    setWindowTitle(QStringLiteral("AUTORIZACAO TRANSPORTE DAVURUR"));
    // Registered with RecordWindow first; replaceStep then makes the Novo button run bntnovoClick.
    addController(c_);
    // "Novo" leaves the focus where it is.
    c_->replaceStep(Button::Novo, [this] { bntnovoClick(); });

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(montaCabecalho());
    root->addWidget(montaBarra());
    // Must come after the root layout exists, since montaMenus installs its menu bar through
    // layout().
    montaMenus();
    auto *corpo = new QVBoxLayout;
    corpo->setContentsMargins(6, 6, 6, 6);
    corpo->addWidget(montaCadastro());
    corpo->addWidget(montaBusca());
    auto *grade = new widgets::DBGrid(c_->dataset(), this);
    grade->setObjectName(QStringLiteral("DBGrid1"));
    grade->setColumns({{QStringLiteral("NOME_ALUNO"), {}},
                       {QStringLiteral("ESCOLA"), {}},
                       {QStringLiteral("LOCAL_EMBARQUE"), {}}});
    corpo->addWidget(grade, 1);
    root->addLayout(corpo, 1);
    resize(1100, 720);

    // Started only after the bar, form, search box and grid have all been built on c_.
    c_->start();
    // The officer who signs the authorisation is read from the presidents' rows.
    widgets::guarded(this, [this] { dm_.cdspresidente->open(); });
}

TFormCadastroControleTransporte::~TFormCadastroControleTransporte() = default;

// ---------------------------------------------------------------------------------------------
// layout

QWidget *TFormCadastroControleTransporte::montaCabecalho()
{
    auto *faixa = new QLabel(QString::fromUtf8("CADASTRO DE AUTORIZAÇÃO TRANSPORTES"), this);
    faixa->setObjectName(QStringLiteral("Panel1"));
    faixa->setAlignment(Qt::AlignCenter);
    faixa->setAutoFillBackground(true);
    faixa->setMinimumHeight(40);
    QPalette p = faixa->palette();
    p.setColor(QPalette::Window, QColor(0xff, 0x00, 0x00));
    p.setColor(QPalette::WindowText, Qt::white);
    faixa->setPalette(p);
    QFont f = faixa->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 6);
    faixa->setFont(f);
    return faixa;
}

QWidget *TFormCadastroControleTransporte::montaBarra()
{
    auto *bar = new records::ButtonBar(*c_, this);
    // The controller's standard steps, in this order; Sair is added after the two extra buttons,
    // so it comes last on the bar.
    bar->addSteps({Button::Novo, Button::Gravar, Button::Excluir, Button::Cancelar, Button::Editar});
    // Both stay enabled whatever the state.
    QPushButton *imprimir = bar->addButton(QStringLiteral("bntimprimir"), QStringLiteral("Imprimir"),
                                           QStringLiteral("Imprimir"), QStyle::SP_FileDialogDetailedView);
    QPushButton *filtrar = bar->addButton(QStringLiteral("bntfiltrar"), QStringLiteral("Filtro"),
                                          QStringLiteral("Limpar Filtros"), QStyle::SP_BrowserReload);
    bar->addStep(Button::Sair);
    connect(imprimir, &QPushButton::clicked, this, &TFormCadastroControleTransporte::bntimprimirClick);
    connect(filtrar, &QPushButton::clicked, this, &TFormCadastroControleTransporte::bntfiltrarClick);
    return bar;
}

void TFormCadastroControleTransporte::montaMenus()
{
    auto *menus = new QMenuBar(this);
    menus->setObjectName(QStringLiteral("MainMenu1"));
    QMenu *relatorio = menus->addMenu(QStringLiteral("Relatorio"));
    relatorio->setObjectName(QStringLiteral("Relatorio1"));
    QAction *autorizacao = relatorio->addAction(QStringLiteral("Autorizacao"));
    autorizacao->setObjectName(QStringLiteral("Autorizacao1"));
    connect(autorizacao, &QAction::triggered, this, &TFormCadastroControleTransporte::bntimprimirClick);
    QAction *filtros = relatorio->addAction(QStringLiteral("Filtros"));
    filtros->setObjectName(QStringLiteral("Filtros1"));
    connect(filtros, &QAction::triggered, this, &TFormCadastroControleTransporte::filtrosClick);
    // layout() here is the root QVBoxLayout the constructor set; it would be null if this ran
    // before that.
    layout()->setMenuBar(menus);
}

QWidget *TFormCadastroControleTransporte::montaCadastro()
{
    auto *caixa = new QWidget(this);
    caixa->setObjectName(QStringLiteral("PanelCadastro"));
    auto *grade = new QGridLayout(caixa);
    grade->setContentsMargins(0, 0, 0, 0);
    grade->setVerticalSpacing(1);
    records::FormGrid form(*c_, grade, caixa);
    // Upper case, and trimmed and accent-folded on leaving.
    auto limpo = [&](const QString &nome, const QString &coluna) {
        QWidget *w = form.field(nome, coluna, Field::UpperCase);
        // The cast relies on form.field returning a QLineEdit for an UpperCase field.
        rules::instalaLimpezaAoSair(static_cast<QLineEdit *>(w));
        return w;
    };
    auto escolha = [&](const QString &nome, const QString &coluna, const QStringList &itens) {
        // Each pick list is painted grey right after it is created.
        widgets::DBComboBox *l = records::makePickList(*c_, nome, coluna, itens, false, caixa);
        cinza(l);
        return l;
    };

    form.put(QStringLiteral("CODIGO"), form.field(QStringLiteral("dbid"), QStringLiteral("ID"), Field::Key), 0, 1);
    form.put(QStringLiteral("NOME DO ALUNO"), limpo(QStringLiteral("dbaluno"), QStringLiteral("NOME_ALUNO")), 1,
           3);
    form.put(QStringLiteral("DN"), form.field(QStringLiteral("dbdn"), QStringLiteral("DN"), Field::Date), 4, 1);
    form.put(QStringLiteral("DATA"), form.field(QStringLiteral("dbdata"), QStringLiteral("DATA_HOJE"), Field::Date),
           5, 1);
    form.nextLine();
    form.put(QStringLiteral("ESCOLA"),
           escolha(QStringLiteral("db_look_escola"), QStringLiteral("ESCOLA"),
                   app::installation().schoolList(app::InstallationData::SchoolList::Referral)),
           0, 3);
    form.put(QString::fromUtf8("SÉRIE"),
           escolha(QStringLiteral("db_look_serie"), QStringLiteral("SERIE"), rules::listaSeries()), 3, 1);
    form.put(QStringLiteral("TURNO"),
           escolha(QStringLiteral("db_look_turno"), QStringLiteral("TURNO"), rules::listaTurnos()), 4, 1);
    form.put(QStringLiteral("STATUS"),
           escolha(QStringLiteral("dbstatus"), QStringLiteral("SITUACAO"),
                   {QStringLiteral("AGUARDANDO"), QStringLiteral("AUTORIZADO"), QStringLiteral("INATIVO")}),
           5, 1);
    form.nextLine();
    form.put(QStringLiteral("LOCAL EMBARQUE"),
           limpo(QStringLiteral("dbembarque"), QStringLiteral("LOCAL_EMBARQUE")), 0, 6);
    form.nextLine();
    form.put(QStringLiteral("RESPONSAVEL"),
           limpo(QStringLiteral("dbresponsavel"), QStringLiteral("RESPONSAVEL_1")), 0, 4);
    form.put(QStringLiteral("CONTATO"),
           form.field(QStringLiteral("dbrespcontato"), QStringLiteral("CONTATO_RESPONSAVEL_1"), Field::Phone), 4,
           2);
    form.nextLine();
    form.put(QStringLiteral("MONITOR"), limpo(QStringLiteral("dbmonitor"), QStringLiteral("NOME_MONITOR")), 0,
           4);
    form.put(QStringLiteral("CONTATO"),
           form.field(QStringLiteral("dbmonitorcontato"), QStringLiteral("CONTATO_MONITOR"), Field::Phone), 4, 2);
    // The six grid columns get equal stretch, so spare width is shared evenly across the form.
    for (int col = 0; col < 6; ++col)
        grade->setColumnStretch(col, 1);
    return caixa;
}

QWidget *TFormCadastroControleTransporte::montaBusca()
{
    auto *faixa = new QGroupBox(QStringLiteral("Digite para Localizar"), this);
    faixa->setObjectName(QStringLiteral("GroupBusca"));
    auto *l = new QHBoxLayout(faixa);
    l->addWidget(new records::SearchBox(*c_, faixa), 1);
    // Rows the filter window left filtered: said so, with "Filtro"'s way back to every row.
    l->addWidget(c_->indicadorFiltro(faixa, [this] { bntfiltrarClick(); }));
    return faixa;
}

// ---------------------------------------------------------------------------------------------
// steps

void TFormCadastroControleTransporte::bntnovoClick()
{
    widgets::guarded(this, [this] {
        // The number comes first: when the generator fails, no row is inserted.
        const qint64 id = dm_.drawKey(QStringLiteral("SP_GEN_PRESIDENTE_ID"));
        data::TableDataset *ds = c_->dataset();
        ds->last();
        ds->insert();
        // The key comes from the same generator named as keyGenerator in the controller's setup.
        ds->setValue(QStringLiteral("ID"), fb::Value(id));
        c_->desativabtn();
        // The authorisation is dated today unless the clerk changes it.
        ds->setValue(QStringLiteral("DATA_HOJE"), fb::Value(seams::today()));
    });
}

void TFormCadastroControleTransporte::bntimprimirClick()
{
    // Same handler as the Autorizacao menu item.
    widgets::guarded(this, [this] { reports::abrirAutorizacaoTransporte(this); });
}

void TFormCadastroControleTransporte::bntfiltrarClick()
{
    // Every filter goes: the rows are read again from the server.
    widgets::guarded(this, [this] {
        data::TableDataset *ds = c_->dataset();
        ds->reload([&] { ds->setFiltered(false); });
    });
}

void TFormCadastroControleTransporte::filtrosClick()
{
    // garantir returns the filter window for dm_; exec runs it modally, so this returns only after
    // that window closes.
    TFormTransporteFiltros *filtros = TFormTransporteFiltros::garantir(dm_);
    // Destroyed when closed.
    filtros->exec();
}
