#include "referrals/TFormCadastroEncaminhamento.h"

#include "app/Installation.h"
#include "app/Session.h"
#include "app/TDM.h"
#include "data/FilterExpression.h"
#include "records/Parts.h"
#include "records/RecordController.h"
#include "referrals/TFormWhats.h"
#include "rules/PickLists.h"
#include "rules/UFuncoes.h"
#include "seams/Clock.h"
#include "seams/Messages.h"
#include "widgets/DBComboBox.h"
#include "widgets/DBEdit.h"
#include "widgets/DBGrid.h"
#include "widgets/EditMask.h"
#include "widgets/Guarded.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>

using records::Button;
using records::Field;

namespace {

const QString kDica = QStringLiteral("Pesquisar com mais detalhe digite % depois o nome");

// A coloured row keeps its colours when selected.
class CoresNaSelecao : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem o(option);
        if (index.data(Qt::BackgroundRole).isValid())
            o.state &= ~QStyle::State_Selected;
        QStyledItemDelegate::paint(painter, o, index);
    }
};

QString linhaIdade(const QString &serie, const QString &idade)
{
    return serie + QLatin1Char(' ') + QString(23, QLatin1Char('-')) + QStringLiteral("> ") + idade;
}

QString anos(int n)
{
    return n == 1 ? QStringLiteral("1 ano") : QStringLiteral("%1 anos").arg(n);
}

// The birth date of the current row; none when the row has no date (or there is no row).
std::optional<QDate> nascimento(data::TableDataset *ds)
{
    if (!ds->isActive() || ds->isEmpty() || ds->recNo() < 0)
        return std::nullopt;
    const fb::Value v = ds->value(QStringLiteral("DATA_NASC"));
    if (v.isNull())
        return std::nullopt;
    const QDate d = v.toDate();
    if (!d.isValid())
        return std::nullopt;
    return d;
}

} // namespace

TFormCadastroEncaminhamento::TFormCadastroEncaminhamento(QWidget *parent)
    : TFormCadastroEncaminhamento(records::modulo(), parent)
{
}

TFormCadastroEncaminhamento::TFormCadastroEncaminhamento(TDM &dm, QWidget *parent)
    : RecordWindow(parent), dm_(dm),
      c_(new records::RecordController(dm,
                                       {.dataset = dm.cdsaluno,
                                        .keyField = QStringLiteral("CODIGO"),
                                        .keyGenerator = QStringLiteral("SP_GEN_ENCAMINHAMENTO_ID"),
                                        .requiredControl = QStringLiteral("dbnome"),
                                        .search = QString(), // the bottom boxes search instead
                                        .variants = QStringLiteral("O, E, X"),
                                        .dataLink = QStringLiteral("dsaluno")},
                                       this))
{
    setObjectName(QStringLiteral("FormCadastroEncaminhamento"));
    setWindowTitle(QStringLiteral("SME - CADASTRO DE ENCAMINHAMENTO"));
    addController(c_);

    paginas_ = new QTabWidget(this);
    paginas_->setObjectName(QStringLiteral("PageControl1"));
    paginas_->setFixedWidth(430);
    paginas_->addTab(montaCadastro(), QStringLiteral("CADASTRO"));
    paginas_->addTab(montaIdadeSerie(), QStringLiteral("IDADE-SERIE"));
    paginas_->addTab(montaVagas(), QStringLiteral("VAGAS"));

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(montaCabecalho());
    QWidget *barra = montaBarra();
    montaMenus();
    root->addWidget(barra);
    auto *corpo = new QHBoxLayout;
    corpo->setContentsMargins(6, 6, 6, 0);
    corpo->addWidget(paginas_);
    corpo->addWidget(montaListas(), 1);
    root->addLayout(corpo, 1);
    root->addWidget(montaBusca());

    pisca_ = new QTimer(this);
    pisca_->setObjectName(QStringLiteral("Timer1"));
    pisca_->setInterval(300);
    connect(pisca_, &QTimer::timeout, this, [this] { nome_->setVisible(!nome_->isVisible()); });
    pisca_->start();

    connect(c_, &records::RecordController::registroNovo, this, [this] { carimba(true); });
    c_->replaceStep(Button::Editar, [this] { alterar(); });
    connect(c_, &records::RecordController::mostrada, this, &TFormCadastroEncaminhamento::formShow);
    data::TableDataset *ds = c_->dataset();
    connect(ds, &data::TableDataset::currentChanged, this, &TFormCadastroEncaminhamento::atualizaPosicao);
    connect(ds, &data::TableDataset::rowsChanged, this, &TFormCadastroEncaminhamento::atualizaPosicao);
    resize(1280, 760);

    c_->start();
    // The referral dataset was opened by the controller; the vacancy and president rows with it.
    widgets::guarded(this, [this] {
        dm_.cdsvagas->open();
        dm_.cdspresidente->open();
        const auto d = nascimento(c_->dataset());
        idade_->setText(d ? rules::fnc_idade_anos(*d) : QString());
    });
}

TFormCadastroEncaminhamento::~TFormCadastroEncaminhamento() = default;

// ---------------------------------------------------------------------------------------------
// layout

QWidget *TFormCadastroEncaminhamento::montaCabecalho()
{
    auto *faixa = new QWidget(this);
    faixa->setObjectName(QStringLiteral("PanelCabecalho"));
    faixa->setAutoFillBackground(true);
    QPalette p = faixa->palette();
    p.setColor(QPalette::Window, QColor(QStringLiteral("#2f5f8f")));
    p.setColor(QPalette::WindowText, Qt::white);
    faixa->setPalette(p);
    auto *l = new QHBoxLayout(faixa);
    auto *titulo = new QLabel(QStringLiteral("CADASTRO DE ALUNOS - ENCAMINHAMENTO"), faixa);
    titulo->setObjectName(QStringLiteral("lbcabecalho"));
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    titulo->setFont(f);
    l->addWidget(titulo, 1);

    // The purple box: the rows the filter lets through and, in a waiting queue, the row's place.
    auto *caixa = new QWidget(faixa);
    caixa->setObjectName(QStringLiteral("PanelTotal"));
    caixa->setAutoFillBackground(true);
    QPalette pc = caixa->palette();
    pc.setColor(QPalette::Window, QColor(0x80, 0x00, 0x80));
    pc.setColor(QPalette::WindowText, Qt::white);
    caixa->setPalette(pc);
    auto *cl = new QVBoxLayout(caixa);
    cl->setContentsMargins(8, 2, 8, 2);
    auto *rotulo = new QLabel(QStringLiteral("Total Geral "), caixa);
    total_ = new QLabel(caixa);
    total_->setObjectName(QStringLiteral("lbtotal"));
    total_->setFont(f);
    posicao_ = new QLabel(caixa);
    posicao_->setObjectName(QStringLiteral("lbposicao"));
    cl->addWidget(rotulo);
    cl->addWidget(total_);
    cl->addWidget(posicao_);
    l->addWidget(caixa);
    return faixa;
}

QWidget *TFormCadastroEncaminhamento::montaBarra()
{
    auto *bar = new records::ButtonBar(*c_, this);
    bar->addSteps({Button::Novo, Button::Gravar, Button::Excluir, Button::Cancelar, Button::Editar});
    QPushButton *filtro = bar->addButton(QStringLiteral("bntfiltro"), QStringLiteral("Filtro"),
                                         QStringLiteral("Limpar Filtros"), QStyle::SP_BrowserReload);
    QPushButton *pesquisar = bar->addButton(QStringLiteral("bntpesquisar"), QStringLiteral("Pesquisar"),
                                            QStringLiteral("Pesquisar"));
    QPushButton *whats = bar->addButton(QStringLiteral("bntwhats"), QStringLiteral("Whatapp"),
                                        QStringLiteral("Whatapp"), QStyle::SP_MessageBoxInformation);
    QPushButton *fila = bar->addButton(QStringLiteral("bntfilaespera"), QStringLiteral("Fila Espera"),
                                       QStringLiteral("Fila Espera"), QStyle::SP_FileDialogListView);
    bar->addStep(Button::Sair);
    c_->addBrowseOnly(filtro);
    c_->addBrowseOnly(pesquisar);
    connect(filtro, &QPushButton::clicked, this, &TFormCadastroEncaminhamento::bntfiltroClick);
    connect(pesquisar, &QPushButton::clicked, this, &TFormCadastroEncaminhamento::bntpesquisarClick);
    connect(whats, &QPushButton::clicked, this, &TFormCadastroEncaminhamento::bntwhatsClick);
    connect(fila, &QPushButton::clicked, this, &TFormCadastroEncaminhamento::bntfilaesperaClick);
    return bar;
}

void TFormCadastroEncaminhamento::montaMenus()
{
    auto *menus = new QMenuBar(this);
    menus->setObjectName(QStringLiteral("MainMenu1"));
    QMenu *relatorios = menus->addMenu(QStringLiteral("Relatorios"));
    relatorios->setObjectName(QStringLiteral("Relatorios1"));
    // The five referral documents join this menu when they are in the program; the entry
    // "Declaracao - Inativar - SUCEM" has no document and is left out.
    QAction *avancadas = relatorios->addAction(QString::fromUtf8("Pesquisas Avançadas"));
    avancadas->setObjectName(QStringLiteral("PesquisasAvancadas1"));
    connect(avancadas, &QAction::triggered, this, &TFormCadastroEncaminhamento::pesquisasAvancadasClick);
    layout()->setMenuBar(menus);
}

QWidget *TFormCadastroEncaminhamento::montaCadastro()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("TabCadastro"));
    auto *grade = new QGridLayout(pagina);
    grade->setVerticalSpacing(1);
    int linha = 0;
    auto rotulo = [&](const QString &texto, QWidget *w, int col, int span) {
        auto *l = new QLabel(texto, pagina);
        l->setBuddy(w);
        c_->setCaption(w, texto);
        grade->addWidget(l, linha, col, 1, span);
        grade->addWidget(w, linha + 1, col, 1, span);
    };
    auto campo = [&](const QString &nome, const QString &coluna, Field tipo) {
        return records::makeField(*c_, nome, coluna, tipo, pagina);
    };
    widgets::DataLink *link = c_->dataLink();

    rotulo(QStringLiteral("CODIGO"), campo(QStringLiteral("dbcodigo"), QStringLiteral("CODIGO"), Field::Key), 0, 1);
    rotulo(QStringLiteral("DATA ATEND."),
           campo(QStringLiteral("dbdataatendimento"), QStringLiteral("DATA_ATENDIMENTO"), Field::Date), 1, 1);
    auto *recebe = records::makePickList(*c_, QStringLiteral("dbrecebe"), QStringLiteral("RECEBE_S_N"),
                                         {QStringLiteral("NAO"), QStringLiteral("SIM")}, false, pagina);
    rotulo(QStringLiteral("RECEBE_S_N"), recebe, 2, 1);
    linha += 2;
    rotulo(QStringLiteral("NOME"), campo(QStringLiteral("dbnome"), QStringLiteral("NOME_ALUNO"), Field::UpperCase), 0, 2);
    dataNasc_ = static_cast<widgets::DBEdit *>(
        campo(QStringLiteral("dbdatanasc"), QStringLiteral("DATA_NASC"), Field::Date));
    dataNasc_->installEventFilter(this);
    rotulo(QStringLiteral("DATA NASC"), dataNasc_, 2, 1);
    linha += 2;
    rotulo(QStringLiteral("MAE"),
           campo(QStringLiteral("dbresponsavel1"), QStringLiteral("RESPONSAVEL_1"), Field::UpperCase), 0, 3);
    linha += 2;
    rotulo(QStringLiteral("PAI"),
           campo(QStringLiteral("dbresponsavel2"), QStringLiteral("RESPONSAVEL_2"), Field::UpperCase), 0, 3);
    linha += 2;
    rotulo(QStringLiteral("ENDERECO"), campo(QStringLiteral("dbendereco"), QStringLiteral("ENDERECO"), Field::UpperCase),
           0, 2);
    rotulo(QStringLiteral("BAIRRO"), campo(QStringLiteral("dbbairro"), QStringLiteral("BAIRRO"), Field::UpperCase), 2, 1);
    linha += 2;
    rotulo(QStringLiteral("CONTATO 1"), campo(QStringLiteral("dbcontato1"), QStringLiteral("CONTATO_1"), Field::Phone), 0,
           1);
    rotulo(QStringLiteral("CONTATO 2"), campo(QStringLiteral("dbcontato2"), QStringLiteral("CONTATO_2"), Field::Phone), 1,
           1);
    cpf_ = static_cast<widgets::DBEdit *>(campo(QStringLiteral("dbcpf"), QStringLiteral("CPF"), Field::Cpf));
    rules::instalaVerificaCpfAoSair(cpf_);
    cpf_->installEventFilter(this);
    rotulo(QStringLiteral("CPF"), cpf_, 2, 1);
    linha += 2;
    rotulo(QStringLiteral("NIS_ALUNO"), campo(QStringLiteral("dbnis"), QStringLiteral("NIS_ALUNO"), Field::Cpf), 0, 1);
    status_ = records::makePickList(*c_, QStringLiteral("dbstatus"), QStringLiteral("STATUS"),
                                    rules::listaStatusEncaminhamento(), false, pagina);
    rotulo(QStringLiteral("STATUS"), status_, 1, 2);
    linha += 2;
    escola_ = records::makePickList(*c_, QStringLiteral("dbescola"), QStringLiteral("NOME_ESCOLAS"),
                                    app::installation().schoolList(app::InstallationData::SchoolList::Referral),
                                    false, pagina);
    rotulo(QStringLiteral("ESCOLA"), escola_, 0, 3);
    linha += 2;
    serie_ = records::makePickList(*c_, QStringLiteral("dbserie"), QStringLiteral("NOMES_SERIES"),
                                   rules::listaSeries(), false, pagina);
    rotulo(QStringLiteral("SERIE"), serie_, 0, 2);
    turno_ = records::makePickList(*c_, QStringLiteral("dbturno"), QStringLiteral("NOMES_TURNOS"),
                                   rules::listaTurnos(), false, pagina);
    rotulo(QStringLiteral("TURNO"), turno_, 2, 1);
    linha += 2;
    rotulo(QStringLiteral("OBS"), campo(QStringLiteral("dbobs"), QStringLiteral("OBS"), Field::Memo), 0, 3);
    linha += 2;
    // The stamps are shown, never typed.
    rotulo(QStringLiteral("USUARIO"), campo(QStringLiteral("dbusuario"), QStringLiteral("USUARIO"), Field::Key), 0, 1);
    auto *dataEd = new widgets::DBEdit(link, QStringLiteral("DATA_ED"), pagina);
    dataEd->setObjectName(QStringLiteral("dbdataed"));
    dataEd->setEditMask(widgets::masks::date);
    dataEd->setEnabled(false);
    rotulo(QStringLiteral("DATA EDITADO"), dataEd, 1, 1);
    auto *horaEd = new widgets::DBEdit(link, QStringLiteral("HORA_ED"), pagina);
    horaEd->setObjectName(QStringLiteral("dbhoraed"));
    horaEd->setEditMask(widgets::masks::hour);
    horaEd->setEnabled(false);
    rotulo(QStringLiteral("HORA EDITADO"), horaEd, 2, 1);
    grade->setRowStretch(linha + 2, 1);

    // The vacancy match follows the grade and the shift, not the school.
    for (QComboBox *b : {serie_, turno_})
        connect(b, &QComboBox::currentTextChanged, this, [this] {
            widgets::guarded(this, [this] { montaVagasDoEncaminhamento(); });
        });
    return pagina;
}

QWidget *TFormCadastroEncaminhamento::montaIdadeSerie()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("TabIdadeSerie"));
    auto *l = new QVBoxLayout(pagina);
    auto grupo = [&](const QString &titulo, const QStringList &linhas) {
        auto *g = new QGroupBox(titulo, pagina);
        auto *gl = new QVBoxLayout(g);
        gl->setSpacing(0);
        for (const QString &t : linhas)
            gl->addWidget(new QLabel(t, g));
        l->addWidget(g);
    };
    grupo(QStringLiteral("Maternal"), {linhaIdade(QStringLiteral("Maternal I"), anos(1)),
                                       linhaIdade(QStringLiteral("Maternal II"), anos(2)),
                                       linhaIdade(QStringLiteral("Maternal III"), anos(3))});
    grupo(QString::fromUtf8("1° E 2° PERIODO"), {linhaIdade(QString::fromUtf8("1° PERIODO"), anos(4)),
                                                 linhaIdade(QString::fromUtf8("2° PERIODO"), anos(5))});
    QStringList inicial, final, medio;
    for (int i = 1; i <= 5; ++i)
        inicial << linhaIdade(QString::fromUtf8("%1° E.F.").arg(i), anos(i + 5));
    for (int i = 6; i <= 9; ++i)
        final << linhaIdade(QString::fromUtf8("%1° E.F.").arg(i), anos(i + 5));
    for (int i = 1; i <= 3; ++i)
        medio << linhaIdade(QString::fromUtf8("%1° E.M.").arg(i), anos(i + 14));
    grupo(QStringLiteral("ENSINO FUNDAMENTAL - INICIAL"), inicial);
    grupo(QStringLiteral("ENSINO FUNDAMENTAL - FINAL"), final);
    grupo(QStringLiteral("ENSINO MEDIO"), medio);
    l->addStretch(1);
    return pagina;
}

QWidget *TFormCadastroEncaminhamento::montaVagas()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("TabVagas"));
    auto *l = new QVBoxLayout(pagina);
    gradePaginaVagas_ = new widgets::DBGrid(dm_.cdsvagas, pagina);
    gradePaginaVagas_->setObjectName(QStringLiteral("DBGrid3"));
    gradePaginaVagas_->setColumns({{QStringLiteral("QTD_VAGAS"), {}},
                                   {QStringLiteral("ESCOLA"), {}},
                                   {QStringLiteral("SERIE"), {}},
                                   {QStringLiteral("TURNO"), {}}});
    l->addWidget(gradePaginaVagas_, 1);

    l->addWidget(new QLabel(QStringLiteral("Pesquisar por Escola - %"), pagina));
    escolaVaga_ = new QLineEdit(pagina);
    escolaVaga_->setObjectName(QStringLiteral("EditEscolaVaga"));
    l->addWidget(escolaVaga_);
    connect(escolaVaga_, &QLineEdit::textChanged, this, [this](const QString &texto) {
        widgets::guarded(this, [&] {
            aplicaFiltroVagas(QStringLiteral("escola like ") + data::quoted(texto + QLatin1Char('%')));
        });
    });

    auto *caixa = new QGroupBox(QStringLiteral("ESCOLA E SERIE E TURNO"), pagina);
    caixa->setObjectName(QStringLiteral("GroupEscolaSerieTurno"));
    auto *cl = new QVBoxLayout(caixa);
    auto lista = [&](const QString &nome, const QStringList &itens) {
        auto *c = new QComboBox(caixa);
        c->setObjectName(nome);
        c->addItems(itens);
        c->setCurrentIndex(-1);
        cl->addWidget(c);
        return c;
    };
    filtroEscola_ = lista(QStringLiteral("ComboEscola"),
                          app::installation().schoolList(app::InstallationData::SchoolList::ReferralVacancyFilter));
    filtroSerie_ = lista(QStringLiteral("ComboSerie"), rules::listaSeries());
    filtroTurno_ = lista(QStringLiteral("ComboTurno"), rules::listaTurnos());
    auto *filtrar = new QPushButton(QStringLiteral("Filtrar"), caixa);
    filtrar->setObjectName(QStringLiteral("BtnFiltrar"));
    filtrar->setAutoDefault(false);
    cl->addWidget(filtrar);
    l->addWidget(caixa);
    connect(filtrar, &QPushButton::clicked, this, [this] {
        widgets::guarded(this, [this] {
            aplicaFiltroVagas(QStringLiteral("escola = ") + data::quoted(filtroEscola_->currentText()) +
                              QStringLiteral("and serie =") + data::quoted(filtroSerie_->currentText()) +
                              QStringLiteral("and turno =") + data::quoted(filtroTurno_->currentText()));
        });
    });
    return pagina;
}

QWidget *TFormCadastroEncaminhamento::montaListas()
{
    auto *lado = new QWidget(this);
    auto *l = new QVBoxLayout(lado);
    l->setContentsMargins(0, 0, 0, 0);
    data::TableDataset *ds = c_->dataset();

    lista_ = new widgets::DBGrid(ds, lado);
    lista_->setObjectName(QStringLiteral("DBGrid1"));
    lista_->setColumns({{QStringLiteral("DATA_ATENDIMENTO"), QStringLiteral("DATA")},
                        {QStringLiteral("NOME_ALUNO"), QStringLiteral("ALUNO")},
                        {QStringLiteral("STATUS"), {}},
                        {QStringLiteral("CONTATO_1"), QStringLiteral("CONTATO")}});
    lista_->setColumnAlignment(QStringLiteral("DATA_ATENDIMENTO"), Qt::AlignHCenter);
    lista_->setItemDelegate(new CoresNaSelecao(lista_));
    lista_->installEventFilter(this);
    const QColor fundo = palette().color(QPalette::Window);
    lista_->setRowPainter([fundo](data::TableDataset &d, int row) {
        widgets::RowStyle s;
        const int status = d.fieldIndex(QStringLiteral("STATUS"));
        if (status >= 0) {
            const fb::Value v = d.visibleValue(row, status);
            if (!v.isNull() && v.toString() == QLatin1String("ENCAMINHADO")) {
                s.background = fundo;
                s.text = QColor(0xff, 0x00, 0x00);
                s.bold = true;
            }
        }
        return s;
    });
    l->addWidget(lista_, 3);

    // A click (or the arrow keys) on the list: labels and vacancy match of the row now current.
    connect(lista_, &widgets::DBGrid::rowClicked, this, [this] {
        if (repassandoTecla_)
            return;
        widgets::guarded(this, [this] {
            atualizaNome();
            atualizaIdade();
            montaVagasDoEncaminhamento();
            atualizaSerie();
        });
    });
    connect(lista_, &QAbstractItemView::doubleClicked, this, [this] {
        alterar();
        atualizaNome();
    });

    auto *contexto = new QMenu(lista_);
    contexto->setObjectName(QStringLiteral("PopupMenu1"));
    // The list's three context entries ("Declaração sem Vaga", "Encaminhamento Completo",
    // "Declaracao Inativar SUCEM") have no document yet; the menu holds them when they do.
    lista_->setContextMenuPolicy(Qt::NoContextMenu);

    auto *faixa = new QLabel(QStringLiteral("VAGAS DISPONIVEIS"), lado);
    faixa->setObjectName(QStringLiteral("lbvagasdisponiveis"));
    faixa->setAlignment(Qt::AlignCenter);
    faixa->setAutoFillBackground(true);
    QPalette p = faixa->palette();
    p.setColor(QPalette::Window, QColor(0x9c, 0xd8, 0x8c));
    faixa->setPalette(p);
    QFont f = faixa->font();
    f.setBold(true);
    faixa->setFont(f);
    l->addWidget(faixa);

    gradeVagas_ = new widgets::DBGrid(dm_.cdsvagas, lado);
    gradeVagas_->setObjectName(QStringLiteral("DBGrid2"));
    gradeVagas_->setColumns({{QStringLiteral("QTD_VAGAS"), QStringLiteral("QTD")},
                             {QStringLiteral("ESCOLA"), {}},
                             {QStringLiteral("TURNO"), {}},
                             {QStringLiteral("SERIE"), {}},
                             {QStringLiteral("Q_MAT_1"), QStringLiteral("TOTAL")}});
    gradeVagas_->setSelectionBehavior(QAbstractItemView::SelectItems);
    gradeVagas_->setEditable(true);
    connect(gradeVagas_, &widgets::DBGrid::columnLeft, this, &TFormCadastroEncaminhamento::gravaVaga);
    l->addWidget(gradeVagas_, 1);
    return lado;
}

QWidget *TFormCadastroEncaminhamento::montaBusca()
{
    auto *caixa = new QGroupBox(QStringLiteral("Digite para Localizar"), this);
    caixa->setObjectName(QStringLiteral("GroupBusca"));
    auto *l = new QGridLayout(caixa);
    auto busca = [&](const QString &titulo, const QString &nome, int col) {
        auto *e = new QLineEdit(caixa);
        e->setObjectName(nome);
        e->setToolTip(kDica);
        e->installEventFilter(this);
        l->addWidget(new QLabel(titulo, caixa), 0, col);
        l->addWidget(e, 1, col);
        return e;
    };
    buscaAluno_ = busca(QStringLiteral("ALUNO"), QStringLiteral("EditAluno"), 0);
    buscaMae_ = busca(QStringLiteral("MAE"), QStringLiteral("EditMae"), 1);
    buscaObs_ = busca(QStringLiteral("OBS"), QStringLiteral("EditObs"), 2);
    buscaTelefone_ = busca(QStringLiteral("TELEFONE"), QStringLiteral("EditTelefone"), 3);
    buscaTelefone_->setInputMask(widgets::EditMask(widgets::masks::telephone).inputMask());

    connect(buscaAluno_, &QLineEdit::textChanged, this, [this](const QString &t) {
        pesquisa(QStringLiteral("NOME_ALUNO like ") + data::quoted(t + QLatin1Char('%')), true);
    });
    connect(buscaMae_, &QLineEdit::textChanged, this, [this](const QString &t) {
        pesquisa(QStringLiteral("RESPONSAVEL_1 like ") + data::quoted(t + QLatin1Char('%')), true);
    });
    connect(buscaObs_, &QLineEdit::textChanged, this, [this](const QString &t) {
        pesquisa(QStringLiteral("obs like ") + data::quoted(t + QLatin1Char('%')), true);
    });
    connect(buscaTelefone_, &QLineEdit::textChanged, this, [this] {
        pesquisa(QStringLiteral("CONTATO_1 like ") + data::quoted(textoTelefone() + QLatin1Char('%')), false);
    });

    data1_ = new QDateEdit(QDate(2024, 1, 1), caixa);
    data1_->setObjectName(QStringLiteral("DateTimePicker1"));
    data1_->setCalendarPopup(true);
    data1_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    data2_ = new QDateEdit(QDate(2024, 12, 31), caixa);
    data2_->setObjectName(QStringLiteral("DateTimePicker2"));
    data2_->setCalendarPopup(true);
    data2_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    auto *bntdata = new QPushButton(QStringLiteral("Data"), caixa);
    bntdata->setObjectName(QStringLiteral("bntdata"));
    bntdata->setAutoDefault(false);
    connect(bntdata, &QPushButton::clicked, this, &TFormCadastroEncaminhamento::bntdataClick);
    l->addWidget(data1_, 1, 4);
    l->addWidget(data2_, 1, 5);
    l->addWidget(bntdata, 1, 6);

    idade_ = new QLabel(caixa);
    idade_->setObjectName(QStringLiteral("lb_idade"));
    serieIdade_ = new QLabel(caixa);
    serieIdade_->setObjectName(QStringLiteral("lb_serie"));
    nome_ = new QLabel(caixa);
    nome_->setObjectName(QStringLiteral("lb_nome"));
    QFont negrito = idade_->font();
    negrito.setBold(true);
    auto cor = [](QLabel *r, const QColor &c) {
        QPalette p = r->palette();
        p.setColor(QPalette::WindowText, c);
        r->setPalette(p);
    };
    cor(idade_, QColor(0xff, 0x00, 0x00));
    cor(serieIdade_, QColor(0x00, 0x00, 0x80));
    cor(nome_, QColor(0x00, 0x80, 0x00));
    QFont grande = negrito;
    grande.setPointSize(negrito.pointSize() + 8);
    nome_->setFont(grande);
    l->addWidget(idade_, 0, 7);
    l->addWidget(serieIdade_, 1, 7);
    l->addWidget(nome_, 2, 0, 1, 8);
    l->setColumnStretch(7, 1);
    return caixa;
}

// ---------------------------------------------------------------------------------------------
// steps

void TFormCadastroEncaminhamento::carimba(bool novo)
{
    data::TableDataset *ds = c_->dataset();
    const QDateTime agora = seams::now();
    if (novo)
        ds->setValue(QStringLiteral("DATA_ATENDIMENTO"), fb::Value(agora.date()));
    ds->setValue(QStringLiteral("USUARIO"), fb::Value(app::usuarioLogado()));
    ds->setValue(QStringLiteral("DATA_ED"), fb::Value(agora.date()));
    const QTime t = agora.time();
    ds->setValue(QStringLiteral("HORA_ED"), fb::Value(fb::Time::fromHms(t.hour(), t.minute(), t.second())));
}

void TFormCadastroEncaminhamento::alterar()
{
    data::TableDataset *ds = c_->dataset();
    if (!ds->isActive() || ds->isEmpty() || ds->recNo() < 0)
        return;
    widgets::guarded(this, [this, ds] {
        ds->edit();
        carimba(false);
        c_->desativabtn();
        findChild<QWidget *>(QStringLiteral("dbdataatendimento"))->setFocus(Qt::OtherFocusReason);
    });
}

void TFormCadastroEncaminhamento::formShow()
{
    widgets::guarded(this, [this] {
        atualizaIdade();
        bntfiltroClick();
        buscaAluno_->setFocus(Qt::OtherFocusReason);
        mostraTotal();
        bntdataClick();
        atualizaNome();
        atualizaSerie();
    });
}

void TFormCadastroEncaminhamento::mostraTotal()
{
    data::TableDataset *ds = c_->dataset();
    total_->setText(ds->isActive() ? QString::number(ds->recordCount()) : QString());
}

void TFormCadastroEncaminhamento::bntfiltroClick()
{
    widgets::guarded(this, [this] {
        data::TableDataset *ds = c_->dataset();
        ds->close();
        ds->setFiltered(false);
        ds->open();
        data::TableDataset *vagas = dm_.cdsvagas;
        if (vagas->isActive() && (vagas->isEditing() || vagas->changeCount() > 0)) {
            // A correction the server refused stays until the clerk gives it up: the rows are
            // shown unfiltered without reading them again.
            vagas->setFiltered(false);
        } else {
            vagas->close();
            vagas->setFiltered(false);
            vagas->open();
        }
        mostraTotal();
        montaVagasDoEncaminhamento();
        atualizaSerie();
    });
}

void TFormCadastroEncaminhamento::bntdataClick()
{
    widgets::guarded(this, [this] {
        data::TableDataset *ds = c_->dataset();
        ds->checkBrowseMode();
        ds->setFiltered(false);
        ds->setFilter(QStringLiteral("data_atendimento>=") + data::quoted(rules::escreverData(data1_->date())) +
                      QStringLiteral(" and ") + QStringLiteral("data_atendimento<=") +
                      data::quoted(rules::escreverData(data2_->date())));
        ds->setFiltered(true);
        mostraTotal();
    });
}

QString TFormCadastroEncaminhamento::filtroFilaEspera() const
{
    return QStringLiteral("NOME_ESCOLAS = ") + data::quoted(escola_->currentText()) +
           QStringLiteral("and nomes_series =") + data::quoted(serie_->currentText()) +
           QStringLiteral("and nomes_turnos =") + data::quoted(turno_->currentText()) +
           QStringLiteral("and status =") + data::quoted(status_->currentText());
}

void TFormCadastroEncaminhamento::bntfilaesperaClick()
{
    widgets::guarded(this, [this] {
        data::TableDataset *ds = c_->dataset();
        const QString filtro = filtroFilaEspera();
        // The row the clerk asked about stays current in its queue.
        const fb::Value codigo = ds->isEmpty() ? fb::Value() : ds->value(QStringLiteral("CODIGO"));
        ds->setFiltered(false);
        ds->setFilter(filtro);
        ds->setFiltered(true);
        filaFiltro_ = filtro;
        mostraTotal();
        ds->setIndexFieldNames(QStringLiteral("codigo"));
        if (!codigo.isNull())
            ds->locate(QStringLiteral("CODIGO"), {codigo});
        atualizaPosicao();
    });
}

QString TFormCadastroEncaminhamento::posicaoNaFila() const
{
    data::TableDataset *ds = c_->dataset();
    if (filaFiltro_.isEmpty() || !ds->isActive() || !ds->filtered() || ds->filter() != filaFiltro_ ||
        ds->indexFieldNames().compare(QLatin1String("codigo"), Qt::CaseInsensitive) != 0 || ds->isEmpty() ||
        ds->recNo() < 0)
        return QString();
    return QString::fromUtf8("Posição na fila: %1 de %2").arg(ds->recNo() + 1).arg(ds->recordCount());
}

void TFormCadastroEncaminhamento::atualizaPosicao()
{
    if (posicao_)
        posicao_->setText(posicaoNaFila());
}

void TFormCadastroEncaminhamento::bntpesquisarClick()
{
    // The quick referral search opens here once it is in the program.
}

void TFormCadastroEncaminhamento::pesquisasAvancadasClick()
{
    // The advanced referral search opens here once it is in the program.
}

void TFormCadastroEncaminhamento::bntwhatsClick()
{
    data::TableDataset *ds = c_->dataset();
    TFormWhats whats(
        [ds]() -> QString {
            if (!ds->isActive() || ds->isEmpty() || ds->recNo() < 0)
                return QString();
            return ds->asString(QStringLiteral("CONTATO_1"));
        },
        this);
    whats.exec();
}

// ---------------------------------------------------------------------------------------------
// searches and labels

QString TFormCadastroEncaminhamento::textoTelefone() const
{
    // What was typed, with the brackets and dash before it, up to the first place not yet typed.
    const QString mostrado = buscaTelefone_->displayText();
    const widgets::EditMask mascara(widgets::masks::telephone);
    const int corte = mostrado.indexOf(mascara.blank());
    return corte < 0 ? mostrado : mostrado.left(corte);
}

void TFormCadastroEncaminhamento::pesquisa(const QString &filtro, bool vagas)
{
    if (limpandoBuscas_)
        return;
    widgets::guarded(this, [&] {
        data::TableDataset *ds = c_->dataset();
        ds->checkBrowseMode();
        ds->setFiltered(false);
        ds->setFilter(filtro);
        ds->setFiltered(true);
        atualizaNome();
        if (vagas)
            montaVagasDoEncaminhamento();
    });
}

void TFormCadastroEncaminhamento::limpaBuscas()
{
    limpandoBuscas_ = true;
    for (QLineEdit *e : {buscaAluno_, buscaMae_, buscaObs_, buscaTelefone_})
        e->clear();
    limpandoBuscas_ = false;
    bntfiltroClick();
}

void TFormCadastroEncaminhamento::atualizaNome()
{
    data::TableDataset *ds = c_->dataset();
    nome_->setText(ds->isActive() && !ds->isEmpty() && ds->recNo() >= 0 ? ds->asString(QStringLiteral("NOME_ALUNO"))
                                                                       : QString());
}

void TFormCadastroEncaminhamento::atualizaIdade()
{
    // A row without a birth date has no age to show.
    const auto d = nascimento(c_->dataset());
    idade_->setText(d ? rules::fnc_retorna_idade(*d) : QString());
}

void TFormCadastroEncaminhamento::atualizaSerie()
{
    const auto d = nascimento(c_->dataset());
    serieIdade_->setText(d ? rules::ValidarIdadeCompleta(*d) : QString());
}

void TFormCadastroEncaminhamento::atualizaRotulos()
{
    atualizaIdade();
    montaVagasDoEncaminhamento();
    atualizaSerie();
    atualizaNome();
}

void TFormCadastroEncaminhamento::limpaIdadeESerie()
{
    idade_->clear();
    serieIdade_->clear();
}

void TFormCadastroEncaminhamento::saiDataNasc()
{
    const QString texto = rules::textoDoCampo(dataNasc_);
    if (texto.isEmpty()) {
        seams::showMessage(QStringLiteral("O campo de data é obrigatório!"), this);
        dataNasc_->setFocus(Qt::OtherFocusReason);
    }
    const rules::DataValidada v = rules::fnc_ValidaData(texto);
    if (v.ehVazia()) {
        dataNasc_->clear();
        limpaIdadeESerie();
        return;
    }
    if (v.ehData() && v.texto() != dataNasc_->displayText()) {
        dataNasc_->setText(v.texto());
        emit dataNasc_->textEdited(v.texto());
    }
    const auto d = rules::lerData(v.texto());
    if (!d) {
        limpaIdadeESerie();
        return;
    }
    idade_->setText(rules::fnc_retorna_idade(*d));
    serieIdade_->setText(rules::ValidarIdadeCompleta(*d));
}

bool TFormCadastroEncaminhamento::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dataNasc_ && event->type() == QEvent::FocusOut) {
        const rules::DataValidada v = rules::fnc_ValidaData(rules::textoDoCampo(dataNasc_));
        if (v.deveParar()) {
            // A text that is no date: the check ends here without a word, the text stays as
            // typed and the labels have no date to show.
            limpaIdadeESerie();
            return true;
        }
        saiDataNasc();
        return false;
    }
    if (watched == cpf_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        cpf_->clear();
        emit cpf_->textEdited(cpf_->text());
        return true;
    }
    if (watched == lista_ && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(event)->key();
        if ((k != Qt::Key_Up && k != Qt::Key_Down) || repassandoTecla_)
            return false;
        // The labels are those of the row current when the key goes down, before the list moves.
        widgets::guarded(this, [this] { atualizaRotulos(); });
        repassandoTecla_ = true;
        QCoreApplication::sendEvent(lista_, event);
        repassandoTecla_ = false;
        return true;
    }
    // A click into a search box starts a new search: the four boxes empty and "Filtro" runs.
    if (event->type() == QEvent::MouseButtonPress)
        for (QLineEdit *e : {buscaAluno_, buscaMae_, buscaObs_, buscaTelefone_})
            if (watched == e) {
                limpaBuscas();
                break;
            }
    return RecordWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// vacancies

void TFormCadastroEncaminhamento::aplicaFiltroVagas(const QString &texto)
{
    data::TableDataset *vagas = dm_.cdsvagas;
    if (!vagas->isActive())
        return;
    vagas->setFiltered(false);
    vagas->setFilter(texto);
    vagas->setFiltered(true);
}

void TFormCadastroEncaminhamento::montaVagasDoEncaminhamento()
{
    if (!escola_)
        return;
    aplicaFiltroVagas(QStringLiteral("escola = ") + data::quoted(escola_->currentText()) +
                      QStringLiteral("and serie =") + data::quoted(serie_->currentText()) +
                      QStringLiteral("and turno =") + data::quoted(turno_->currentText()));
}

void TFormCadastroEncaminhamento::gravaVaga()
{
    widgets::guarded(this, [this] {
        data::TableDataset *vagas = dm_.cdsvagas;
        if (!vagas->isActive() || vagas->isEmpty())
            return;
        if (!vagas->isEditing())
            vagas->edit();
        vagas->post();
        const data::ApplyResult r = vagas->applyUpdates(0);
        if (r.ok())
            return;
        // Refused: said so, and kept pending until the clerk gives it up on closing.
        QString texto = records::Texts::msgNaoSalvo();
        for (const QString &motivo : r.reasons)
            texto += QLatin1Char('\n') + motivo;
        seams::messageBox(this, texto, seams::programTitle(), seams::Icon::Warning);
    });
}

bool TFormCadastroEncaminhamento::vagasPodemFechar()
{
    data::TableDataset *vagas = dm_.cdsvagas;
    if (!vagas->isActive())
        return true;
    return widgets::guarded(this, [this, vagas] {
        // A cell being typed and never left does not hold the close.
        if (vagas->isEditing())
            vagas->cancel();
        if (vagas->changeCount() == 0)
            return;
        const auto resposta = seams::messageBox(this, records::Texts::msgPendentes(vagas->changeCount()),
                                                seams::programTitle(), seams::Icon::Question,
                                                QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (resposta != QMessageBox::Yes)
            throw data::Abort();
        vagas->cancelUpdates();
    });
}

void TFormCadastroEncaminhamento::closeEvent(QCloseEvent *event)
{
    data::TableDataset *ds = c_->dataset();
    // The referral being edited is the first reason to stay; the controller says so.
    if (!ds->isEditing() && !vagasPodemFechar()) {
        event->ignore();
        return;
    }
    RecordWindow::closeEvent(event);
    if (!event->isAccepted())
        return;
    pisca_->stop();
    widgets::guarded(this, [this] {
        dm_.cdsaluno->close();
        dm_.cdsvagas->close();
        dm_.cdspresidente->close();
        const QSignalBlocker bloqueio(buscaAluno_);
        buscaAluno_->clear();
    });
}
