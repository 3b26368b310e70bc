// The annual registration's layout: the bar with the window's own buttons, the menus, the red
// banner with the total, the fields, and the search group, grid and school filter beside them.
#include "students/TFormCadastroAlunoAnual.h"

#include "app/Installation.h"
#include "app/TDM.h"
#include "records/Parts.h"
#include "records/RecordController.h"
#include "reports/TRelCadastroAlunoFicha.h"
#include "reports/TRelFichaEscolar.h"
#include "rules/PickLists.h"
#include "rules/UFuncoes.h"
#include "widgets/DBComboBox.h"
#include "widgets/DBEdit.h"
#include "widgets/DBGrid.h"
#include "widgets/Guarded.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

using records::Button;
using records::Field;

namespace {

// Changes one colour role on a copy of the widget's palette and applies it; every other role stays
// as it was.
void pinta(QWidget *w, QPalette::ColorRole papel, const QColor &cor)
{
    QPalette p = w->palette();
    p.setColor(papel, cor);
    w->setPalette(p);
}

// An entry the menus show that leads nowhere: shown disabled so nobody waits for it.
QAction *semAcao(QMenu *menu, const QString &texto, const char *nome)
{
    QAction *a = menu->addAction(texto);
    a->setObjectName(QString::fromLatin1(nome));
    a->setEnabled(false);
    return a;
}

} // namespace

// Blue strip with the controller's button bar: the standard steps, then Pesquisar and Filtro,
// Sair, the disabled Whatapp, and minimize and close at the right edge.
QWidget *TFormCadastroAlunoAnual::montaBarra()
{
    auto *faixa = new QWidget(this);
    faixa->setAutoFillBackground(true);
    pinta(faixa, QPalette::Window, QColor(QStringLiteral("#2f5f8f")));
    auto *l = new QHBoxLayout(faixa);
    l->setContentsMargins(0, 0, 0, 0);
    auto *bar = new records::ButtonBar(*c_, faixa);
    // The order of the addSteps, addButton and addStep calls is the order shown on the bar.
    bar->addSteps({Button::Novo, Button::Gravar, Button::Excluir, Button::Cancelar, Button::Editar});
    QPushButton *pesquisar = bar->addButton(QStringLiteral("bntpesquisar"), QStringLiteral("Pesquisar"),
                                            QStringLiteral("Pesquisar"));
    QPushButton *filtro = bar->addButton(QStringLiteral("bntfiltro"), QStringLiteral("Filtro"),
                                         QStringLiteral("Limpar Filtros"), QStyle::SP_BrowserReload);
    bar->addStep(Button::Sair);
    // "Whatapp" has no action on this screen: shown disabled.
    QPushButton *whats = bar->addButton(QStringLiteral("bntwhats"), QStringLiteral("Whatapp"),
                                        QStringLiteral("Whatapp"), QStyle::SP_MessageBoxInformation);
    whats->setEnabled(false);
    QPushButton *minimizar = records::iconButton(QStyle::SP_TitleBarMinButton, QStringLiteral("bntminimizar"),
                                           QStringLiteral("Minimizar"), bar);
    QPushButton *fechar = records::iconButton(QStyle::SP_TitleBarCloseButton, QStringLiteral("bntfechar"),
                                        QStringLiteral("Fechar"), bar);
    bar->addAtRight(minimizar);
    bar->addAtRight(fechar);
    // Pesquisar and Filtro are registered with the controller as browse-only buttons, alongside
    // the standard steps.
    c_->addBrowseOnly(pesquisar);
    c_->addBrowseOnly(filtro);
    connect(pesquisar, &QPushButton::clicked, this, &TFormCadastroAlunoAnual::bntpesquisarClick);
    connect(filtro, &QPushButton::clicked, this, &TFormCadastroAlunoAnual::bntfiltroClick);
    connect(minimizar, &QPushButton::clicked, this, &TFormCadastroAlunoAnual::bntminimizarClick);
    // Fechar goes to the controller's sair slot rather than closing the widget directly.
    connect(fechar, &QPushButton::clicked, c_, &records::RecordController::sair);
    l->addWidget(bar);
    return faixa;
}

// Menu bar with Relatorios and Pesquisas; three report entries open a report, and every other
// entry goes through semAcao and is disabled.
void TFormCadastroAlunoAnual::montaMenus()
{
    auto *menus = new QMenuBar(this);
    menus->setObjectName(QStringLiteral("MainMenu1"));
    QMenu *relatorios = menus->addMenu(QStringLiteral("Relatorios"));
    relatorios->setObjectName(QStringLiteral("Relatorios1"));
    // Adds a report entry whose trigger calls the given opener with this screen inside
    // widgets::guarded; abrir is copied into the slot so it outlives this call.
    auto documento = [&](const QString &texto, const char *nome, auto abrir) {
        QAction *a = relatorios->addAction(texto);
        a->setObjectName(QString::fromLatin1(nome));
        connect(a, &QAction::triggered, this,
                [this, abrir] { widgets::guarded(this, [&] { abrir(this); }); });
    };
    documento(QString::fromUtf8("Formulário de Cadastro Escolar- CMEI"), "FormulariodeCadastroEscolarCMEI1",
              reports::abrirRelFichaEscolar);
    semAcao(relatorios, QString::fromUtf8("Formulário de Cadastro Escolar- CMEI - PDF"),
            "FormulariodeCadastroEscolarCMEIPDF1");
    documento(QStringLiteral("Ficha de Cadastro"), "FichadeCadastro1", reports::abrirRelCadastroAlunoFicha);
    documento(QStringLiteral("Formulario de Cadastro Escolar - CMEI -Branco"),
              "FormulariodeCadastroEscolarCMEIBranco1", reports::abrirRelFichaBranco);
    QMenu *pesquisas = menus->addMenu(QStringLiteral("Pesquisas"));
    pesquisas->setObjectName(QStringLiteral("Pesquisas1"));
    semAcao(pesquisas, QStringLiteral("Alunos - Cartao Sus"), "AlunosCartaoSus1");
    semAcao(pesquisas, QStringLiteral("Alunos - Ficha"), "AlunosFicha1");
    // Relies on the constructor's root QVBoxLayout already being set on this widget; setMenuBar
    // places the menus above everything in it.
    static_cast<QBoxLayout *>(layout())->setMenuBar(menus);
}

// White banner with the bold red title, eight points larger than the default font, and the Total
// Geral value that mostraTotalGeral fills.
QWidget *TFormCadastroAlunoAnual::montaFaixa()
{
    auto *faixa = new QWidget(this);
    faixa->setObjectName(QStringLiteral("PanelCabecalho"));
    faixa->setAutoFillBackground(true);
    pinta(faixa, QPalette::Window, QColor(0xff, 0xff, 0xff));
    auto *l = new QHBoxLayout(faixa);
    auto *titulo = new QLabel(QStringLiteral("CADASTRO DAVURUR"), faixa);
    titulo->setObjectName(QStringLiteral("lbcabecalho"));
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 8);
    titulo->setFont(f);
    pinta(titulo, QPalette::WindowText, QColor(0xff, 0x00, 0x00));
    l->addWidget(titulo, 1);
    auto *rotulo = new QLabel(QStringLiteral("Total Geral "), faixa);
    QFont fr = rotulo->font();
    fr.setBold(true);
    fr.setPointSize(fr.pointSize() + 2);
    rotulo->setFont(fr);
    // totalGeral_ exists only after this runs; mostraTotalGeral writes into it.
    totalGeral_ = new QLabel(faixa);
    totalGeral_->setObjectName(QStringLiteral("lbl_total_aluno"));
    totalGeral_->setFont(fr);
    l->addWidget(rotulo);
    l->addWidget(totalGeral_);
    return faixa;
}

// Fixed-width field panel on a four-column grid: each put gives a label, the control, a starting
// column and a span, and nextLine starts the next row; the columns and spans of each row here
// cover columns 0 to 3.
QWidget *TFormCadastroAlunoAnual::montaCadastro()
{
    auto *painel = new QWidget(this);
    painel->setObjectName(QStringLiteral("PanelCadastro"));
    painel->setFixedWidth(640);
    auto *grade = new QGridLayout(painel);
    grade->setContentsMargins(0, 0, 10, 0);
    grade->setVerticalSpacing(1);
    records::FormGrid form(*c_, grade, painel);
    auto lista = [&](const QString &nome, const QString &coluna, const QStringList &itens) {
        return records::makePickList(*c_, nome, coluna, itens, false, painel);
    };
    const QStringList simNao{QStringLiteral("SIM"), QStringLiteral("NAO")};

    form.put(QStringLiteral("CODIGO"), form.field(QStringLiteral("dbcodigo"), QStringLiteral("CODIGO"), Field::Key),
           0, 1);
    form.put(QStringLiteral("DATA"),
           form.field(QStringLiteral("dbdataatendimento"), QStringLiteral("DATA_ATENDIMENTO"), Field::Date), 1, 1);
    // Named dbsituacao so that novoClick can find it and focus it on a new row.
    form.put(QString::fromUtf8("SITUAÇÃO"),
           lista(QStringLiteral("dbsituacao"), QStringLiteral("SITUACAO"),
                 {QStringLiteral("ATIVO"), QStringLiteral("INATIVO")}),
           2, 1);
    // anosBase is read once, when the panel is built, so the years offered are those of that day.
    form.put(QStringLiteral("ANO BASE"),
           lista(QStringLiteral("dbanobase"), QStringLiteral("ANO_BASE"), anosBase()), 3, 1);
    form.nextLine();
    auto *nome = static_cast<QLineEdit *>(
        form.field(QStringLiteral("dbnome"), QStringLiteral("NOME_ALUNO"), Field::UpperCase));
    form.put(QStringLiteral("NOME DO ALUNO"), nome, 0, 3);
    dataNasc_ = static_cast<widgets::DBEdit *>(
        form.field(QStringLiteral("dbdatanasc"), QStringLiteral("DATA_NASC"), Field::Date));
    // The screen filters this field's events; eventFilter uses its focus-out to check the date and
    // redraw the age.
    dataNasc_->installEventFilter(this);
    form.put(QStringLiteral("DN"), dataNasc_, 3, 1);
    form.nextLine();
    auto *cpf = static_cast<QLineEdit *>(form.field(QStringLiteral("dbcpf"), QStringLiteral("CPF"), Field::Cpf));
    // The CPF is checked when the field is left, by the handler rules installs.
    rules::instalaVerificaCpfAoSair(cpf);
    form.put(QStringLiteral("CPF"), cpf, 0, 1);
    form.put(QStringLiteral("NIS"),
           form.field(QStringLiteral("dbnis"), QStringLiteral("NIS_ALUNO"), Field::UpperCase), 1, 1);
    form.put(QStringLiteral("NUM SUS"),
           form.field(QStringLiteral("dbnumsus"), QStringLiteral("NUM_SUS"), Field::UpperCase), 2, 1);
    form.put(QStringLiteral("REC. BENEFICO"),
           lista(QStringLiteral("dbrecebe"), QStringLiteral("RECEBE_S_N"), simNao), 3, 1);
    form.nextLine();
    auto *endereco = static_cast<QLineEdit *>(
        form.field(QStringLiteral("dbendereco"), QStringLiteral("ENDERECO"), Field::UpperCase));
    form.put(QStringLiteral("ENDERECO"), endereco, 0, 3);
    auto *bairro = static_cast<QLineEdit *>(
        form.field(QStringLiteral("dbbairro"), QStringLiteral("BAIRRO"), Field::UpperCase));
    form.put(QStringLiteral("BAIRRO"), bairro, 3, 1);
    form.nextLine();
    auto *mae = static_cast<QLineEdit *>(
        form.field(QStringLiteral("dbresponsavel1"), QStringLiteral("RESPONSAVEL_1"), Field::UpperCase));
    form.put(QStringLiteral("MAE"), mae, 0, 3);
    form.put(QStringLiteral("TELEFONE MAE"),
           form.field(QStringLiteral("dbcontato1"), QStringLiteral("CONTATO_1"), Field::Phone), 3, 1);
    form.nextLine();
    auto *pai = static_cast<QLineEdit *>(
        form.field(QStringLiteral("dbresponsavel2"), QStringLiteral("RESPONSAVEL_2"), Field::UpperCase));
    form.put(QStringLiteral("PAI"), pai, 0, 3);
    form.put(QStringLiteral("TELEFONE PAI"),
           form.field(QStringLiteral("dbcontato2"), QStringLiteral("CONTATO_2"), Field::Phone), 3, 1);
    form.nextLine();
    // Uses the installation's Registration school list; the filter combo beside the grid reads the
    // separate RegistrationFilter list.
    form.put(QStringLiteral("ESCOLA"),
           lista(QStringLiteral("dbescola"), QStringLiteral("NOME_ESCOLA"),
                 app::installation().schoolList(app::InstallationData::SchoolList::Registration)),
           0, 2);
    form.put(QStringLiteral("SERIE"),
           lista(QStringLiteral("dbserie"), QStringLiteral("NOME_SERIE"), rules::listaSeriesEja()), 2, 1);
    form.put(QStringLiteral("TURNO"),
           lista(QStringLiteral("dbturno"), QStringLiteral("NOME_TURNO"), rules::listaTurnos()), 3, 1);
    form.nextLine();
    form.put(QStringLiteral("DECLA_TRAB"),
           lista(QStringLiteral("dbdecltrabalho"), QStringLiteral("DECL_TRABALHO"), simNao), 0, 1);
    form.put(QStringLiteral("COMPR_END"),
           lista(QStringLiteral("dbdeclendereco"), QStringLiteral("DECL_ENDERECO"),
                 {QStringLiteral("AGUA"), QStringLiteral("LUZ"), QStringLiteral("OUTROS")}),
           1, 1);
    auto *deficiencia = static_cast<QLineEdit *>(
        form.field(QStringLiteral("dbdeficiencia"), QStringLiteral("DEFICIENCIA"), Field::UpperCase));
    form.put(QStringLiteral("DEFICIENCIA, QUAL?"), deficiencia, 2, 2);
    form.nextLine();
    // Offers 1 to kUltimaInscricao; this value and ANO_BASE are what avisoNumeroUsado compares
    // against the other rows.
    form.put(QStringLiteral("CONTROLE INTERNO"),
           lista(QStringLiteral("dbcontroleinterno"), QStringLiteral("CONTROLE_INTERNO"), numerosInscricao()),
           0, 1);
    auto *criterio = lista(QStringLiteral("dbcriterio"), QStringLiteral("CRITERIO"), criterios());
    criterio->setToolTip(QStringLiteral("Criterio para Matricular"));
    form.put(QStringLiteral("CRITERIOS"), criterio, 1, 2);
    // The stamp is shown, never typed.
    form.put(QStringLiteral("USUARIO"),
           form.field(QStringLiteral("dbusuario"), QStringLiteral("USUARIO"), Field::Key), 3, 1);
    form.nextLine();
    // Under the inscription number: another registration of the same base year that carries it.
    numeroUsado_ = new QLabel(painel);
    numeroUsado_->setObjectName(QStringLiteral("lbnumerousado"));
    pinta(numeroUsado_, QPalette::WindowText, QColor(0xc0, 0x00, 0x00));
    QFont fn = numeroUsado_->font();
    fn.setBold(true);
    numeroUsado_->setFont(fn);
    // Placed straight on the grid at FormGrid's current row across all four columns; skipRow then
    // moves past it so OBSERVAÇÃO lands below.
    grade->addWidget(numeroUsado_, form.row(), 0, 1, 4);
    form.skipRow();
    form.put(QString::fromUtf8("OBSERVAÇÃO"),
           form.field(QStringLiteral("dbobs"), QStringLiteral("OBS"), Field::Memo), 0, 4);
    // The row after the memo takes the spare height, keeping the fields at the top, and the four
    // columns share the width equally.
    grade->setRowStretch(form.row() + 1, 1);
    for (int col = 0; col < 4; ++col)
        grade->setColumnStretch(col, 1);

    // Names and addresses are trimmed and their accents folded on leaving.
    for (QLineEdit *e : {nome, mae, pai, endereco, bairro, deficiencia})
        rules::instalaLimpezaAoSair(e);
    return painel;
}

// Right-hand side, top to bottom: the search group, the grid, the school filter and the vacancy
// footer; the grid takes the extra height.
QWidget *TFormCadastroAlunoAnual::montaLista()
{
    auto *lado = new QWidget(this);
    auto *l = new QVBoxLayout(lado);
    l->setContentsMargins(0, 0, 0, 0);
    data::TableDataset *ds = c_->dataset();

    auto *caixa = new QGroupBox(QStringLiteral("Pesquisar"), lado);
    caixa->setObjectName(QStringLiteral("GroupPesquisar"));
    auto *cl = new QGridLayout(caixa);
    cl->addWidget(new QLabel(QStringLiteral("ALUNO"), caixa), 0, 0);
    // The SearchBox is handed to the controller through setSearchBox; its tooltip asks for a
    // leading %, which suits the controller's NOME_ALUNO like search.
    busca_ = new records::SearchBox(*c_, caixa);
    busca_->setToolTip(QStringLiteral("Digite % mais nome"));
    c_->setSearchBox(busca_);
    cl->addWidget(busca_, 1, 0);
    // Rows the registration search left filtered: said so, with "Filtro"'s way back to every row.
    cl->addWidget(c_->indicadorFiltro(caixa, [this] { bntfiltroClick(); }), 0, 2);
    // idade_ and faixa_ exist only after this runs; atualizaIdade, faixaetaria and saiDataNasc
    // write into them.
    idade_ = new QLabel(caixa);
    idade_->setObjectName(QStringLiteral("lb_idade"));
    faixa_ = new QLabel(caixa);
    faixa_->setObjectName(QStringLiteral("lbletaria"));
    QFont negrito = idade_->font();
    negrito.setBold(true);
    idade_->setFont(negrito);
    faixa_->setFont(negrito);
    pinta(idade_, QPalette::WindowText, QColor(0xff, 0x00, 0x00));
    pinta(faixa_, QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    cl->addWidget(idade_, 0, 1);
    cl->addWidget(faixa_, 1, 1);
    // Record navigation: first, previous, next, last.
    QWidget *navegacao = records::navigator(c_->dataset(), QStringLiteral("DBNavigator1"), caixa);
    cl->addWidget(navegacao, 1, 2);
    cl->setColumnStretch(0, 1);
    cl->setColumnStretch(1, 1);
    l->addWidget(caixa);

    grade_ = new widgets::DBGrid(ds, lado);
    grade_->setObjectName(QStringLiteral("DBGrid1"));
    // Four columns, each a field and its header; the number column is centred.
    grade_->setColumns({{QStringLiteral("CONTROLE_INTERNO"), QStringLiteral("NUM")},
                        {QStringLiteral("NOME_ALUNO"), QStringLiteral("NOME")},
                        {QStringLiteral("NOME_SERIE"), QStringLiteral("SERIE")},
                        {QStringLiteral("RESPONSAVEL_1"), QStringLiteral("RESPONSAVEL")}});
    grade_->setColumnAlignment(QStringLiteral("CONTROLE_INTERNO"), Qt::AlignHCenter);
    // The screen also receives the grid's events; eventFilter hands all of them to RecordWindow.
    grade_->installEventFilter(this);
    // The grid's context menu ("Editar", "Imprimir") leads nowhere: its entries are shown disabled.
    for (const char *nome : {"Editar", "Imprimir"}) {
        auto *a = new QAction(QString::fromLatin1(nome), grade_);
        a->setObjectName(QString::fromLatin1(nome) + QStringLiteral("1"));
        a->setEnabled(false);
        grade_->addAction(a);
    }
    // With ActionsContextMenu, a right click lists the grid's own actions, here the two disabled
    // ones.
    grade_->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The labels describe the current row, and "Total Geral " counts the rows shown, whatever
    // moved or filtered them.
    records::seguirLinha(c_->dataset(), this, [this] {
        atualizaRotulos();
        mostraTotalGeral();
    });
    l->addWidget(grade_, 1);

    auto *filtro = new QGroupBox(QStringLiteral("NOME DA ESCOLA"), lado);
    filtro->setObjectName(QStringLiteral("GroupEscola"));
    auto *fl = new QHBoxLayout(filtro);
    // Starts with no choice; formShow and bntfiltroClick put it back to index -1.
    filtroEscola_ = new QComboBox(filtro);
    filtroEscola_->setObjectName(QStringLiteral("ComboEscola"));
    filtroEscola_->addItems(
        app::installation().schoolList(app::InstallationData::SchoolList::RegistrationFilter));
    filtroEscola_->setCurrentIndex(-1);
    fl->addWidget(filtroEscola_, 1);
    auto *filtrar = new QPushButton(QStringLiteral("Filtrar"), filtro);
    filtrar->setObjectName(QStringLiteral("bntfiltrar"));
    filtrar->setAutoDefault(false);
    fl->addWidget(filtrar);
    // Filtrar applies the chosen school through bntfiltrarClick, which then refreshes both totals.
    connect(filtrar, &QPushButton::clicked, this, &TFormCadastroAlunoAnual::bntfiltrarClick);
    l->addWidget(filtro);

    auto *rodape = new QWidget(lado);
    auto *rl = new QHBoxLayout(rodape);
    rl->setContentsMargins(4, 0, 4, 0);
    auto *rotulo = new QLabel(QStringLiteral("Total Vagas:"), rodape);
    // Shows the dataset's row count, refreshed on show and after a school filter.
    totalVagas_ = new QLabel(rodape);
    totalVagas_->setObjectName(QStringLiteral("lbl_total"));
    QFont fr = rotulo->font();
    fr.setBold(true);
    rotulo->setFont(fr);
    totalVagas_->setFont(fr);
    rl->addWidget(rotulo);
    rl->addWidget(totalVagas_);
    rl->addStretch(1);
    l->addWidget(rodape);
    return lado;
}
