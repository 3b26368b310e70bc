// The referral register's layout: header, bar, menus, the three pages, the two lists and the
// bottom search box.
#include "referrals/TFormCadastroEncaminhamento.h"

#include "referrals/DocumentosEncaminhamento.h"

#include "app/Installation.h"
#include "app/Session.h"
#include "app/TDM.h"
#include "data/FilterExpression.h"
#include "records/Parts.h"
#include "records/RecordController.h"
#include "rules/PickLists.h"
#include "rules/UFuncoes.h"
#include "widgets/DBComboBox.h"
#include "widgets/DBEdit.h"
#include "widgets/DBGrid.h"
#include "widgets/DBMemo.h"
#include "widgets/EditMask.h"
#include "widgets/Guarded.h"
#include "widgets/UpperCaseValidator.h"
#include "widgets/WindowBehaviours.h"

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
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>

using records::Button;
using records::Field;

namespace {

// Tooltip for each of the four bottom search boxes. Each search appends % after the typed text, so
// typing %SILVA in the ALUNO box builds NOME_ALUNO like '%SILVA%'. The leading % widens the
// starts-with match into a contains match.
const QString kDica = QStringLiteral("Pesquisar com mais detalhe digite % depois o nome");

// Builds one line of the age page: the grade, a space, 23 dashes, "> " and the age. For example,
// "Maternal I" with anos(1) reads Maternal I, then the dashes, then "> 1 ano".
QString linhaIdade(const QString &serie, const QString &idade)
{
    return serie + QLatin1Char(' ') + QString(23, QLatin1Char('-')) + QStringLiteral("> ") + idade;
}

// Only n == 1 takes the singular, so anos(0) would read "0 anos". montaIdadeSerie calls it with
// ages from 1 to 17.
QString anos(int n)
{
    return n == 1 ? QStringLiteral("1 ano") : QStringLiteral("%1 anos").arg(n);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// layout

QWidget *TFormCadastroEncaminhamento::montaCabecalho()
{
    // The strip fills its own background so the palette's Window colour is painted. A plain
    // QWidget otherwise paints nothing behind its children.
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
    // The title's font, four points larger and bold, is reused for total_ below, so the count and
    // the title share one size.
    f.setPointSize(f.pointSize() + 4);
    titulo->setFont(f);
    l->addWidget(titulo, 1);

    // The purple box: the rows the filter lets through.
    auto *caixa = new QWidget(faixa);
    caixa->setObjectName(QStringLiteral("PanelTotal"));
    // Same reason as the strip: without auto-fill the purple Window colour would not show.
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
    cl->addWidget(rotulo);
    cl->addWidget(total_);
    // Beside the count, the current row's place while the list holds a waiting queue.
    posicao_ = new QLabel(faixa);
    posicao_->setObjectName(QStringLiteral("lbposicao"));
    QFont fp = posicao_->font();
    fp.setBold(true);
    // The position label is only two points larger than the base font, so it stays smaller than
    // the title and the count.
    fp.setPointSize(fp.pointSize() + 2);
    posicao_->setFont(fp);
    // Another workstation saved while a row is being typed here: the list waits, and says so.
    l->addWidget(records::marcaDesatualizada({c_->dataset(), dm_.cdsvagas}, faixa));
    // The title went in with stretch 1, so the marker, the position and the count are pushed to
    // the right end of the strip, in that order.
    l->addWidget(posicao_);
    l->addWidget(caixa);
    return faixa;
}

QWidget *TFormCadastroEncaminhamento::montaBarra()
{
    auto *bar = new records::ButtonBar(*c_, this);
    // The five standard steps come first, then the four buttons of this screen, and Sair is added
    // last so it ends the bar.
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
    // Only Filtro and Pesquisar are registered as browse-only here. Whatapp and Fila Espera are
    // not registered.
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
    // In the menu's order; "Declaracao - Inativar - SUCEM" has no action and is left out.
    auto documento = [&](const QString &nome, const char *objeto) {
        QAction *a = relatorios->addAction(nome);
        a->setObjectName(QString::fromLatin1(objeto));
        connect(a, &QAction::triggered, this, [this, nome] {
            widgets::guarded(this, [this, &nome] { reports::abrirDocumentoEncaminhamento(this, nome); });
        });
    };
    // documentos() must hold at least five names, because indexes 0 to 4 are read. Pesquisas
    // Avançadas is inserted between the fourth and fifth entries, so the menu reads nomes[0..3],
    // Pesquisas Avançadas, nomes[4].
    const QStringList nomes = documentos();
    documento(nomes[0], "DeclaracaoSemvaga1");
    documento(nomes[1], "ListadeEspera1");
    documento(nomes[2], "ComprovantedeCadastro1");
    documento(nomes[3], "EncaminhamentoCompleto1");
    QAction *avancadas = relatorios->addAction(QString::fromUtf8("Pesquisas Avançadas"));
    avancadas->setObjectName(QStringLiteral("PesquisasAvancadas1"));
    connect(avancadas, &QAction::triggered, this, &TFormCadastroEncaminhamento::pesquisasAvancadasClick);
    // The search reads the rows again: not while a referral is being typed.
    c_->addBrowseOnly(avancadas);
    documento(nomes[4], "FichadeEncaminhamento1");
    // layout() returns null until the window has a layout, so montaMenus has to run after the root
    // layout is installed.
    layout()->setMenuBar(menus);
}

QWidget *TFormCadastroEncaminhamento::montaCadastro()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("TabCadastro"));
    auto *grade = new QGridLayout(pagina);
    grade->setVerticalSpacing(1);
    records::FormGrid form(*c_, grade, pagina);
    widgets::DataLink *link = c_->dataLink();

    // Each line has three columns. The last two arguments act as column and span, as the sums on
    // every line show (0+1, 1+1, 2+1; 0+2, 2+1; 0+3). nextLine starts the next line.
    form.put(QStringLiteral("CODIGO"), form.field(QStringLiteral("dbcodigo"), QStringLiteral("CODIGO"), Field::Key), 0, 1);
    form.put(QStringLiteral("DATA ATEND."),
           form.field(QStringLiteral("dbdataatendimento"), QStringLiteral("DATA_ATENDIMENTO"), Field::Date), 1, 1);
    auto *recebe = records::makePickList(*c_, QStringLiteral("dbrecebe"), QStringLiteral("RECEBE_S_N"),
                                         {QStringLiteral("NAO"), QStringLiteral("SIM")}, false, pagina);
    form.put(QStringLiteral("RECEBE_S_N"), recebe, 2, 1);
    form.nextLine();
    form.put(QStringLiteral("NOME"), form.field(QStringLiteral("dbnome"), QStringLiteral("NOME_ALUNO"), Field::UpperCase), 0, 2);
    dataNasc_ = static_cast<widgets::DBEdit *>(
        form.field(QStringLiteral("dbdatanasc"), QStringLiteral("DATA_NASC"), Field::Date));
    // With the filter installed, the window's eventFilter sees the birth date box's events before
    // the box does.
    dataNasc_->installEventFilter(this);
    form.put(QStringLiteral("DATA NASC"), dataNasc_, 2, 1);
    form.nextLine();
    form.put(QStringLiteral("MAE"),
           form.field(QStringLiteral("dbresponsavel1"), QStringLiteral("RESPONSAVEL_1"), Field::UpperCase), 0, 3);
    form.nextLine();
    form.put(QStringLiteral("PAI"),
           form.field(QStringLiteral("dbresponsavel2"), QStringLiteral("RESPONSAVEL_2"), Field::UpperCase), 0, 3);
    form.nextLine();
    form.put(QStringLiteral("ENDERECO"), form.field(QStringLiteral("dbendereco"), QStringLiteral("ENDERECO"), Field::UpperCase),
           0, 2);
    form.put(QStringLiteral("BAIRRO"), form.field(QStringLiteral("dbbairro"), QStringLiteral("BAIRRO"), Field::UpperCase), 2, 1);
    form.nextLine();
    form.put(QStringLiteral("CONTATO 1"), form.field(QStringLiteral("dbcontato1"), QStringLiteral("CONTATO_1"), Field::Phone), 0,
           1);
    form.put(QStringLiteral("CONTATO 2"), form.field(QStringLiteral("dbcontato2"), QStringLiteral("CONTATO_2"), Field::Phone), 1,
           1);
    cpf_ = static_cast<widgets::DBEdit *>(form.field(QStringLiteral("dbcpf"), QStringLiteral("CPF"), Field::Cpf));
    // The CPF box gets two hooks: the check that runs on leaving it, and the window's own event
    // filter.
    rules::instalaVerificaCpfAoSair(cpf_);
    cpf_->installEventFilter(this);
    form.put(QStringLiteral("CPF"), cpf_, 2, 1);
    form.nextLine();
    // NIS_ALUNO uses the same Cpf field kind as the CPF box.
    form.put(QStringLiteral("NIS_ALUNO"), form.field(QStringLiteral("dbnis"), QStringLiteral("NIS_ALUNO"), Field::Cpf), 0, 1);
    status_ = records::makePickList(*c_, QStringLiteral("dbstatus"), QStringLiteral("STATUS"),
                                    rules::listaStatusEncaminhamento(), false, pagina);
    form.put(QStringLiteral("STATUS"), status_, 1, 2);
    form.nextLine();
    // The referral's school list is the installation's Referral list. The filter on the vacancies
    // page uses a different one, ReferralVacancyFilter.
    escola_ = records::makePickList(*c_, QStringLiteral("dbescola"), QStringLiteral("NOME_ESCOLAS"),
                                    app::installation().schoolList(app::InstallationData::SchoolList::Referral),
                                    false, pagina);
    form.put(QStringLiteral("ESCOLA"), escola_, 0, 3);
    form.nextLine();
    serie_ = records::makePickList(*c_, QStringLiteral("dbserie"), QStringLiteral("NOMES_SERIES"),
                                   rules::listaSeries(), false, pagina);
    form.put(QStringLiteral("SERIE"), serie_, 0, 2);
    turno_ = records::makePickList(*c_, QStringLiteral("dbturno"), QStringLiteral("NOMES_TURNOS"),
                                   rules::listaTurnos(), false, pagina);
    form.put(QStringLiteral("TURNO"), turno_, 2, 1);
    form.nextLine();
    // Notes are kept in upper case like the rest of the register, so the "OBS" search (upper case)
    // finds them.
    auto *obs = static_cast<widgets::DBMemo *>(form.field(QStringLiteral("dbobs"), QStringLiteral("OBS"), Field::Memo));
    obs->setUpperCase(true);
    form.put(QStringLiteral("OBS"), obs, 0, 3);
    form.nextLine();
    // The stamps are shown, never typed.
    form.put(QStringLiteral("USUARIO"), form.field(QStringLiteral("dbusuario"), QStringLiteral("USUARIO"), Field::Key), 0, 1);
    // DATA_ED and HORA_ED are built directly on the controller's data link instead of through
    // form.field, so each can take its own mask and be marked never typed.
    auto *dataEd = new widgets::DBEdit(link, QStringLiteral("DATA_ED"), pagina);
    dataEd->setObjectName(QStringLiteral("dbdataed"));
    dataEd->setEditMask(widgets::masks::date);
    dataEd->setNeverTyped();
    form.put(QStringLiteral("DATA EDITADO"), dataEd, 1, 1);
    auto *horaEd = new widgets::DBEdit(link, QStringLiteral("HORA_ED"), pagina);
    horaEd->setObjectName(QStringLiteral("dbhoraed"));
    horaEd->setEditMask(widgets::masks::hour);
    horaEd->setNeverTyped();
    form.put(QStringLiteral("HORA EDITADO"), horaEd, 2, 1);
    // A stretching row below the last line keeps the fields packed at the top of the page.
    grade->setRowStretch(form.row() + 2, 1);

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
    // Each call adds one group box with a label per line, stacked with no spacing, in the page's
    // vertical layout.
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
    // Ages follow one rule per stage: 1° to 5° E.F. are 6 to 10 years (i + 5), 6° to 9° E.F. are
    // 11 to 14, and 1° to 3° E.M. are 15 to 17 (i + 14).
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
    // This grid and gradeVagas_ under the list both read dm_.cdsvagas, so a filter set on this
    // page also changes the rows shown under the list.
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
    // Every keystroke filters again. Typing "ESC" gives escola like on "ESC%", and an empty box
    // gives like on "%" alone.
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
        // Index -1 leaves the combo blank. Pressing Filtrar with nothing picked therefore passes
        // empty text for that part to filtroEscolaSerieTurno.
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
    // Without auto-default, Enter pressed while the button has focus does not act as a click on
    // it.
    filtrar->setAutoDefault(false);
    cl->addWidget(filtrar);
    l->addWidget(caixa);
    connect(filtrar, &QPushButton::clicked, this, [this] {
        widgets::guarded(this, [this] {
            aplicaFiltroVagas(rules::filtroEscolaSerieTurno(filtroEscola_->currentText(), filtroSerie_->currentText(),
                                                            filtroTurno_->currentText()));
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
    const QColor fundo = palette().color(QPalette::Window);
    // Only rows whose STATUS is exactly "ENCAMINHADO" are painted red and bold on the window
    // colour. A null STATUS, or a dataset without that field, keeps the default style. The window
    // colour is captured once, when the painter is built.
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
    // The list takes stretch 3 against 1 for the vacancy grid, so it gets three quarters of the
    // spare height.
    l->addWidget(lista_, 3);

    // A double click is another way to "Alterar".
    connect(lista_, &QAbstractItemView::doubleClicked, this, [this] {
        // Triggering the Editar action runs the same path as the Alterar button, including its
        // enabled state. The name label is updated afterwards.
        c_->action(Button::Editar)->trigger();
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
    // Cell selection lets a single count be edited without taking the whole row.
    gradeVagas_->setSelectionBehavior(QAbstractItemView::SelectItems);
    gradeVagas_->setEditable(true);
    // A corrected count is sent as soon as its cell is left, to another column or another row.
    connect(gradeVagas_, &widgets::DBGrid::columnLeft, this, &TFormCadastroEncaminhamento::gravaVaga);
    connect(gradeVagas_, &widgets::DBGrid::rowPosted, this, &TFormCadastroEncaminhamento::gravaVaga);
    l->addWidget(gradeVagas_, 1);
    return lado;
}

QWidget *TFormCadastroEncaminhamento::montaBusca()
{
    auto *caixa = new QGroupBox(QStringLiteral("Digite para Localizar"), this);
    caixa->setObjectName(QStringLiteral("GroupBusca"));
    auto *l = new QGridLayout(caixa);
    // Each box sits on row 1 under its title on row 0, in the given column.
    auto busca = [&](const QString &titulo, const QString &nome, int col) {
        auto *e = new QLineEdit(caixa);
        e->setObjectName(nome);
        e->setToolTip(kDica);
        e->setValidator(new widgets::UpperCaseValidator(e)); // the register stores upper case
        // A click into a search box starts a new search: the four boxes empty and "Filtro" runs.
        widgets::onPress(e, [this] { limpaBuscas(); });
        l->addWidget(new QLabel(titulo, caixa), 0, col);
        l->addWidget(e, 1, col);
        return e;
    };
    buscaAluno_ = busca(QStringLiteral("ALUNO"), QStringLiteral("EditAluno"), 0);
    buscaMae_ = busca(QStringLiteral("MAE"), QStringLiteral("EditMae"), 1);
    buscaObs_ = busca(QStringLiteral("OBS"), QStringLiteral("EditObs"), 2);
    buscaTelefone_ = busca(QStringLiteral("TELEFONE"), QStringLiteral("EditTelefone"), 3);
    buscaTelefone_->setValidator(nullptr); // the mask types digits only
    buscaTelefone_->setInputMask(widgets::EditMask(widgets::masks::telephone).inputMask());

    // The ALUNO, MAE and OBS searches pass true as pesquisa's second argument; the phone search
    // passes false. The phone filter is built from textoTelefone() instead of the changed text.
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
    // The Data button runs bntdataClick. The two date boxes beside it open on fixed start and end
    // values.
    connect(bntdata, &QPushButton::clicked, this, &TFormCadastroEncaminhamento::bntdataClick);
    l->addWidget(data1_, 1, 4);
    l->addWidget(data2_, 1, 5);
    l->addWidget(bntdata, 1, 6);
    // Rows a search window left filtered: said so, with the way back to every row.
    l->addWidget(c_->indicadorFiltro(caixa, [this] { limpaBuscas(); }), 0, 4, 1, 3);

    idade_ = new QLabel(caixa);
    idade_->setObjectName(QStringLiteral("lb_idade"));
    serieIdade_ = new QLabel(caixa);
    serieIdade_->setObjectName(QStringLiteral("lb_serie"));
    nome_ = new QLabel(caixa);
    nome_->setObjectName(QStringLiteral("lb_nome"));
    QFont negrito = idade_->font();
    negrito.setBold(true);
    // QLabel draws its text with the WindowText role, so setting that role colours the label.
    auto cor = [](QLabel *r, const QColor &c) {
        QPalette p = r->palette();
        p.setColor(QPalette::WindowText, c);
        r->setPalette(p);
    };
    cor(idade_, QColor(0xff, 0x00, 0x00));
    cor(serieIdade_, QColor(0x00, 0x00, 0x80));
    cor(nome_, QColor(0x00, 0x80, 0x00));
    QFont grande = negrito;
    // The name is bold and eight points over the base font. It takes the whole of row 2, under all
    // eight columns.
    grande.setPointSize(negrito.pointSize() + 8);
    nome_->setFont(grande);
    l->addWidget(idade_, 0, 7);
    l->addWidget(serieIdade_, 1, 7);
    l->addWidget(nome_, 2, 0, 1, 8);
    // Column 7 holds the age and grade labels and takes all spare width, keeping the search boxes
    // and date boxes at their natural size.
    l->setColumnStretch(7, 1);
    return caixa;
}

