/*
 * Keeps the monthly attendance of the staff. A header table holds one sheet per month and year,
 * and a body table holds the attendance lines that the controller edits. Opening the window first
 * makes any of the current year's sheets that are missing through criaFolhasDoAno, then opens the
 * schools, sheets, lines and employees; an accepted close shuts these datasets again. The first
 * tab picks a sheet, the second edits lines and the third lists them, and the controller's Sair is
 * rerouted to the first tab. Focus events on two boxes propose the worked days and refresh the
 * years-of-service label.
 */
#include "staff/TFormRHFreqCadastro.h"

#include "app/TDM.h"
#include "data/TableDataset.h"
#include "records/Parts.h"
#include "records/RecordController.h"
#include "seams/Clock.h"
#include "staff/RotuloIdade.h"
#include "staff/TFormRHFreqPesquisa.h"
#include "staff/TFormRHFreqRelatorio.h"
#include "widgets/DBComboBox.h"
#include "widgets/DBEdit.h"
#include "widgets/DBGrid.h"
#include "widgets/DBLookupComboBox.h"
#include "widgets/DBText.h"
#include "widgets/DataLink.h"
#include "widgets/EditMask.h"
#include "widgets/Guarded.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

using records::Button;
using records::Field;

namespace {

// The first year anos offers.
constexpr int kPrimeiroAno = 2023;

// Paints the label's text red and bold, enlarges the font by aumento points when aumento is
// positive, and returns the same label so it can be placed in one expression.
QLabel *vermelho(QLabel *l, double aumento = 0)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(0xff, 0x00, 0x00));
    l->setPalette(p);
    QFont f = l->font();
    f.setBold(true);
    if (aumento > 0)
        f.setPointSizeF(f.pointSizeF() + aumento);
    l->setFont(f);
    return l;
}

} // namespace

// Months in calendar order, in upper case without accents; criaFolhasDoAno compares these exact
// texts with MES.
QStringList TFormRHFreqCadastro::meses()
{
    return {QStringLiteral("JANEIRO"), QStringLiteral("FEVEREIRO"), QStringLiteral("MARCO"),
            QStringLiteral("ABRIL"),   QStringLiteral("MAIO"),      QStringLiteral("JUNHO"),
            QStringLiteral("JULHO"),   QStringLiteral("AGOSTO"),    QStringLiteral("SETEMBRO"),
            QStringLiteral("OUTUBRO"), QStringLiteral("NOVEMBRO"),  QStringLiteral("DEZEMBRO")};
}

// Runs from kPrimeiroAno up to the larger of ano and 2026: ano 2025 gives 2023 to 2026, and ano
// 2028 gives 2023 to 2028.
QStringList TFormRHFreqCadastro::anos(int ano)
{
    QStringList out;
    for (int a = kPrimeiroAno; a <= qMax(ano, 2026); ++a)
        out << QString::number(a);
    return out;
}

int TFormRHFreqCadastro::criaFolhasDoAno(TDM &dm, int ano)
{
    data::TableDataset *ds = dm.cds_rh_freq_cabeca;
    ds->open();
    // Existing sheets are keyed as the trimmed MES, a slash and the trimmed ANO, for example
    // MAIO/2025, which is the same form the loop below builds.
    QSet<QString> existentes;
    for (const QList<fb::Value> &r : ds->allRows({QStringLiteral("MES"), QStringLiteral("ANO")}))
        existentes.insert(r[0].toString().trimmed() + QLatin1Char('/') + r[1].toString().trimmed());
    const QString textoAno = QString::number(ano);
    int criadas = 0;
    for (const QString &mes : meses()) {
        if (existentes.contains(mes + QLatin1Char('/') + textoAno))
            continue;
        // For example, with JANEIRO to MARCO of 2025 present, nine keys are drawn and nine rows
        // are posted locally, and the call returns 9.
        const qint64 id = dm.drawKey(QStringLiteral("SP_GEN_RH_FREQ_CABECA_ID"));
        ds->append();
        ds->setValue(QStringLiteral("ID"), fb::Value(id));
        ds->setValue(QStringLiteral("MES"), fb::Value(mes));
        ds->setValue(QStringLiteral("ANO"), fb::Value(textoAno));
        ds->post();
        ++criadas;
    }
    // When every month already existed, nothing is sent and the result is 0.
    if (criadas > 0) {
        const data::ApplyResult r = ds->applyUpdates(0);
        if (!r.ok()) {
            // On rejection the local rows are dropped and the table is read again. Success is then
            // judged by whether all twelve months of the year exist, not by what this call wrote.
            ds->cancelUpdates();
            // Another workstation may have made the same sheets a moment before (each month once
            // per year is a rule of the table): then they are read, not made again.
            ds->refresh();
            QSet<QString> agora;
            for (const QList<fb::Value> &row : ds->allRows({QStringLiteral("MES"), QStringLiteral("ANO")}))
                agora.insert(row[0].toString().trimmed() + QLatin1Char('/') + row[1].toString().trimmed());
            // Only the server's first reason goes into the thrown DataError, which guarded reports
            // in the constructor.
            for (const QString &mes : meses())
                if (!agora.contains(mes + QLatin1Char('/') + textoAno))
                    throw data::DataError(QStringLiteral("As folhas de frequência de %1 não foram criadas.\n%2")
                                              .arg(textoAno, r.reasons.value(0)));
            // Zero here means the sheets exist but this call made none of them.
            return 0;
        }
    }
    return criadas;
}

TFormRHFreqCadastro::TFormRHFreqCadastro(QWidget *parent) : TFormRHFreqCadastro(records::modulo(), parent) {}

// The controller edits the body lines; requiredControl names the SERVIDOR lookup, whose object
// name is dbfunc in montaFrequencia.
TFormRHFreqCadastro::TFormRHFreqCadastro(TDM &dm, QWidget *parent)
    : RecordWindow(parent), dm_(dm),
      c_(new records::RecordController(dm,
                                       {.dataset = dm.cds_rh_freq_corpo,
                                        .requiredControl = QStringLiteral("dbfunc"),
                                        .variants = QStringLiteral("O, E, X"),
                                        .dataLink = QStringLiteral("dsrh_freq_corpo")},
                                       this))
{
    setObjectName(QStringLiteral("FormRHFreqCadastro"));
    setWindowTitle(QStringLiteral("SME - RH - CADASTRO FREQUENCIA"));
    addController(c_);
    // The schools, the sheets of this year (made when missing), their lines and the employees.
    // A failure to make the year's sheets is said, and the rest still opens.
    widgets::guarded(this, [this] { criaFolhasDoAno(dm_, seams::today().year()); });
    widgets::guarded(this, [this] {
        dm_.cds_escola->open();
        dm_.cds_rh_freq_cabeca->open();
        dm_.cds_rh_freq_corpo->open();
        dm_.cds_funcionario->open();
    });

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    auto *menus = new QMenuBar(this);
    QMenu *relatorios = menus->addMenu(QStringLiteral("Relatorios"));
    relatorios->setObjectName(QStringLiteral("Relatorios1"));
    QAction *avancadas = relatorios->addAction(QString::fromUtf8("Pesquisas Avançadas"));
    avancadas->setObjectName(QStringLiteral("PesquisasAvancadas1"));
    // Opens the advanced search as a modal dialog.
    connect(avancadas, &QAction::triggered, this, &TFormRHFreqCadastro::pesquisasAvancadasClick);
    root->setMenuBar(menus);

    root->addWidget(records::titleBanner(QStringLiteral("FREQUENCIA"), this));

    // The tab order matters: index 0 is the sheets and index 1 the lines, as the setCurrentIndex
    // calls assume.
    paginas_ = new QTabWidget(this);
    paginas_->setObjectName(QStringLiteral("PageControl1"));
    paginas_->addTab(montaCadastro(), QStringLiteral("CADASTRO"));
    paginas_->addTab(montaFrequencia(), QStringLiteral("FREQUENCIA"));
    paginas_->addTab(montaListagem(), QStringLiteral("LISTAGEM"));
    root->addWidget(paginas_, 1);

    // "Sair" of the lines goes back to the sheets; the window closes from there.
    c_->replaceStep(Button::Sair, [this] { paginas_->setCurrentIndex(0); });
    // When a record is shown, the window returns to the sheets tab and recomputes the age label.
    // rotuloIdade_ is made in montaFrequencia, so this connection must come after the tabs are
    // built.
    connect(c_, &records::RecordController::mostrada, this, [this] {
        paginas_->setCurrentIndex(0);
        rotuloIdade_->atualiza();
    });
    resize(1180, 760);
    // Started only after all bound widgets exist.
    c_->start();
}

TFormRHFreqCadastro::~TFormRHFreqCadastro()
{
    // rotuloIdade_ is deleted here, before the base destructor deletes the remaining children.
    delete rotuloIdade_;
}

QWidget *TFormRHFreqCadastro::montaCadastro()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("TabCadastro"));
    auto *l = new QVBoxLayout(pagina);
    data::TableDataset *folhas = dm_.cds_rh_freq_cabeca;
    // The sheets use their own link on the header dataset, apart from the controller, which holds
    // the lines.
    auto *link = new widgets::DataLink(folhas, QStringLiteral("dsrh_freq_cabeca"), pagina);
    auto *campos = new QGridLayout;
    auto *id = new widgets::DBEdit(link, QStringLiteral("ID"), pagina);
    id->setObjectName(QStringLiteral("dbid"));
    id->setNeverTyped();
    // Sheets are made, never typed: month and year are shown only.
    auto *mes = new widgets::DBComboBox(link, QStringLiteral("MES"), meses(), false, pagina);
    mes->setObjectName(QStringLiteral("dbmes"));
    mes->setNeverTyped();
    // The year list is built from today's year, so it always reaches the current year.
    auto *ano = new widgets::DBComboBox(link, QStringLiteral("ANO"), anos(seams::today().year()), false, pagina);
    ano->setObjectName(QStringLiteral("dbano"));
    ano->setNeverTyped();
    campos->addWidget(new QLabel(QStringLiteral("ID"), pagina), 0, 0);
    campos->addWidget(new QLabel(QStringLiteral("MES"), pagina), 0, 1);
    campos->addWidget(new QLabel(QStringLiteral("Ano"), pagina), 0, 2);
    campos->addWidget(id, 1, 0);
    campos->addWidget(mes, 1, 1);
    campos->addWidget(ano, 1, 2);
    campos->setColumnStretch(3, 1);
    l->addLayout(campos);

    folhas_ = new widgets::DBGrid(folhas, pagina);
    folhas_->setObjectName(QStringLiteral("DBGrid2"));
    folhas_->setColumns({{QStringLiteral("ANO"), {}}, {QStringLiteral("MES"), {}}});
    QFont grande = folhas_->font();
    grande.setBold(true);
    grande.setPointSizeF(grande.pointSizeF() + 6);
    // The MES column title is bold, red and 6 points larger.
    folhas_->gridModel()->setColumnTitleStyle(QStringLiteral("MES"), grande, QColor(0xff, 0x00, 0x00));
    folhas_->setToolTip(QStringLiteral("Clica 2 vezes no mes"));
    l->addWidget(folhas_, 1);
    // A double-click on a sheet acts like the Frequencia button and opens the lines tab.
    connect(folhas_, &QAbstractItemView::doubleClicked, this, &TFormRHFreqCadastro::frequenciaClick);

    auto *barra = new QHBoxLayout;
    auto *frequencia = new QPushButton(QStringLiteral("Frequencia"), pagina);
    frequencia->setObjectName(QStringLiteral("BitBtn6"));
    frequencia->setAutoDefault(false);
    auto *sair = new QPushButton(QStringLiteral("Sair"), pagina);
    sair->setObjectName(QStringLiteral("BitBtn7"));
    sair->setAutoDefault(false);
    barra->addWidget(frequencia);
    barra->addWidget(sair);
    barra->addStretch(1);
    // This navigator steps through the sheets, not the lines.
    barra->addWidget(records::navigator(folhas, QStringLiteral("DBNavigator1"), pagina));
    l->addLayout(barra);
    connect(frequencia, &QPushButton::clicked, this, &TFormRHFreqCadastro::frequenciaClick);
    connect(sair, &QPushButton::clicked, this, &TFormRHFreqCadastro::sairCadastroClick);
    return pagina;
}

QWidget *TFormRHFreqCadastro::montaFrequencia()
{
    auto *rolagem = new QScrollArea;
    rolagem->setObjectName(QStringLiteral("TabFrequencia"));
    rolagem->setWidgetResizable(true);
    auto *pagina = new QWidget;
    rolagem->setWidget(pagina);
    auto *l = new QVBoxLayout(pagina);

    auto *bar = new records::ButtonBar(*c_, pagina);
    // These steps act on the body lines held by the controller; Imprimir is an extra button placed
    // before Sair.
    bar->addSteps({Button::Novo, Button::Gravar, Button::Excluir, Button::Cancelar, Button::Editar});
    QPushButton *imprimir = bar->addButton(QStringLiteral("bntimprimir"), QStringLiteral("Imprimir"),
                                           QStringLiteral("Imprimir"), QStyle::SP_FileDialogInfoView);
    bar->addStep(Button::Sair);
    connect(imprimir, &QPushButton::clicked, this, &TFormRHFreqCadastro::imprimirClick);
    l->addWidget(bar);

    // The sheet the lines belong to.
    auto *linkFolha = new widgets::DataLink(dm_.cds_rh_freq_cabeca, QStringLiteral("dsfolha"), pagina);
    auto *cabeca = new QHBoxLayout;
    cabeca->addWidget(new QLabel(QStringLiteral("CODIGO"), pagina));
    // Read through a link on the header dataset, so the code and month shown are those of the
    // chosen sheet.
    auto *codigo = new widgets::DBText(linkFolha, QStringLiteral("ID"), pagina);
    codigo->setObjectName(QStringLiteral("dbcodigofolha"));
    cabeca->addWidget(vermelho(codigo, 4));
    cabeca->addSpacing(20);
    cabeca->addWidget(new QLabel(QStringLiteral("MES"), pagina));
    auto *mes = new widgets::DBText(linkFolha, QStringLiteral("MES"), pagina);
    mes->setObjectName(QStringLiteral("dbmesfolha"));
    cabeca->addWidget(vermelho(mes, 4));
    cabeca->addStretch(1);
    l->addLayout(cabeca);

    auto *grade = new QGridLayout;
    int linha = 0, coluna = 0;
    // poe places the label in grid row linha and the box in the row below it, spanning span
    // columns, and registers the label as the box's caption with the controller; coluna then moves
    // past the span.
    auto poe = [&](const QString &rotulo, QWidget *w, int span = 1) {
        grade->addWidget(new QLabel(rotulo, pagina), linha, coluna, 1, span);
        grade->addWidget(w, linha + 1, coluna, 1, span);
        c_->setCaption(w, rotulo);
        coluna += span;
    };
    // Each form row takes two grid rows, so the next one starts two rows lower, at column 0.
    auto proxima = [&] {
        linha += 2;
        coluna = 0;
    };
    auto campo = [&](const char *nome, const char *col, Field tipo) {
        return records::makeField(*c_, QString::fromLatin1(nome), QString::fromLatin1(col), tipo, pagina);
    };
    auto consulta = [&](const char *nome, const char *col) {
        // These boxes are bound through the controller's link, so they follow the current line.
        auto *e = new widgets::DBEdit(c_->dataLink(), QString::fromLatin1(col), pagina);
        e->setObjectName(QString::fromLatin1(nome));
        e->setNeverTyped(); // looked up in the employee register: never typed here
        return e;
    };

    // Picks an employee by NOME from the employee dataset and stores that employee's ID in
    // ID_FUNCIONARIO. It is built directly rather than by makeField and is handed to the
    // controller with addEditable.
    servidor_ = new widgets::DBLookupComboBox(c_->dataLink(), QStringLiteral("ID_FUNCIONARIO"), dm_.cds_funcionario,
                                              QStringLiteral("ID"), QStringLiteral("NOME"), pagina);
    servidor_->setObjectName(QStringLiteral("dbfunc"));
    c_->addEditable(servidor_);
    poe(QStringLiteral("SERVIDOR"), servidor_, 3);
    poe(QString::fromUtf8("SITUAÇAO"), campo("dbsituacao", "SITUACAO", Field::UpperCase), 2);
    proxima();
    poe(QStringLiteral("LOCAL DE TRABALHO"), consulta("dblocal", "VINCULO"), 2);
    poe(QStringLiteral("MATRICULA"), consulta("dbmatricula", "MATRICULA"));
    poe(QStringLiteral("CARGO"), consulta("dbcargo", "CARGO"));
    dataAdm_ = consulta("dbdataadm", "DATA_ADM");
    dataAdm_->setEditMask(widgets::masks::date);
    poe(QString::fromUtf8("DATA DE ADMISSÃO"), dataAdm_);
    proxima();
    poe(QStringLiteral("FALTAS"), campo("dbfaltas", "FALTAS", Field::Integer));
    poe(QStringLiteral("ATESTADO"), campo("dbatestado", "ATESTADO", Field::Integer));
    poe(QStringLiteral("LIC. GEST."), campo("dblicgest", "LIC_GREDUROZ", Field::Integer));
    poe(QStringLiteral("D. FERIAS"), campo("dbferias", "DIAS_FERIAS", Field::Integer));
    diasTrab_ = static_cast<widgets::DBEdit *>(campo("dbdiastrab", "DIAS_TRABALHADO", Field::Integer));
    poe(QStringLiteral("D. TRAB."), diasTrab_);
    proxima();
    poe(QStringLiteral("HORAS AULA"), campo("dbhorasaula", "HORAS_AULA", Field::Integer));
    poe(QStringLiteral("AD. RURAL"), campo("dbrural", "ADICIONAL_ZONA_RURAL", Field::UpperCase));
    poe(QStringLiteral("AD. NOT"), campo("dbnoturno", "ADICIONAL_NOTURNO", Field::UpperCase));
    poe(QString::fromUtf8("OBSERVAÇÃO"), campo("dbobs", "OBSERVACAO", Field::UpperCase), 2);
    // Each form row fills five columns, such as SERVIDOR 3 plus SITUAÇAO 2, or three boxes plus
    // OBSERVAÇÃO spanning 2, so the five columns share the width evenly.
    for (int c = 0; c < 5; ++c)
        grade->setColumnStretch(c, 1);
    l->addLayout(grade);
    // The filters are installed before rotuloIdade_ exists, which is why eventFilter checks it for
    // null.
    diasTrab_->installEventFilter(this);
    servidor_->installEventFilter(this);

    // The NOME_FUNCIONARIO column is titled FUNCIONARIO.
    linhas_ = new widgets::DBGrid(c_->dataset(), pagina);
    linhas_->setObjectName(QStringLiteral("DBGrid3"));
    linhas_->setColumns({{QStringLiteral("NOME_FUNCIONARIO"), QStringLiteral("FUNCIONARIO")},
                         {QStringLiteral("LOCAL"), {}},
                         {QStringLiteral("CARGO"), {}}});
    linhas_->setMinimumHeight(220);
    l->addWidget(linhas_, 1);

    auto *localizar = new QGroupBox(QStringLiteral("Digite para Localizar"), pagina);
    localizar->setObjectName(QStringLiteral("GroupLocalizar"));
    auto *ll = new QHBoxLayout(localizar);
    ll->addWidget(records::navigator(c_->dataset(), QStringLiteral("DBNavigator2"), localizar));
    idade_ = new QLabel(localizar);
    idade_->setObjectName(QStringLiteral("lb_idade"));
    ll->addSpacing(20);
    ll->addWidget(vermelho(idade_, 4));
    ll->addStretch(1);
    l->addWidget(localizar);
    // Years of service of the line's employee, from the admission date shown.
    rotuloIdade_ = new staff::RotuloIdade(idade_, dataAdm_, linhas_, this);
    return rolagem;
}

QWidget *TFormRHFreqCadastro::montaListagem()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("TabListagem"));
    auto *l = new QVBoxLayout(pagina);
    // The third tab lists the same body dataset by registration number, employee name and school
    // name.
    auto *lista = new widgets::DBGrid(c_->dataset(), pagina);
    lista->setObjectName(QStringLiteral("DBGrid4"));
    lista->setColumns({{QStringLiteral("MATRICULA"), {}},
                       {QStringLiteral("NOME_FUNCIONARIO"), {}},
                       {QStringLiteral("NOME_ESCOLA"), {}}});
    l->addWidget(lista);
    return pagina;
}

void TFormRHFreqCadastro::propoeDiasTrabalhados()
{
    data::TableDataset *ds = c_->dataset();
    // Outside the editing state nothing is written, so merely entering the box does not change a
    // stored line.
    if (!ds->isEditing())
        return;
    // For example, FALTAS 2, ATESTADO 1, an empty LIC_GREDUROZ and DIAS_FERIAS 0 add up to 3, so
    // 27 worked days are proposed; an empty field counts as 0.
    qint64 usados = 0;
    for (const char *f : {"FALTAS", "ATESTADO", "LIC_GREDUROZ", "DIAS_FERIAS"}) {
        const fb::Value v = ds->value(QString::fromLatin1(f));
        usados += v.isNull() ? 0 : v.toInt();
    }
    // The proposal is rewritten on every focus, and the clerk can type over it afterwards.
    ds->setValue(QStringLiteral("DIAS_TRABALHADO"), fb::Value(qint64(30 - usados)));
}

bool TFormRHFreqCadastro::eventFilter(QObject *watched, QEvent *event)
{
    // The worked days are proposed as the box gains focus, inside guarded so a dataset error is
    // shown and does not leave the filter.
    if (watched == diasTrab_ && event->type() == QEvent::FocusIn)
        widgets::guarded(this, [this] { propoeDiasTrabalhados(); });
    // Leaving the employee box refreshes the years-of-service label for the employee just picked.
    if (watched == servidor_ && event->type() == QEvent::FocusOut && rotuloIdade_)
        rotuloIdade_->atualiza();
    // Both events still go on to the base filter, so neither is consumed.
    return RecordWindow::eventFilter(watched, event);
}

void TFormRHFreqCadastro::frequenciaClick()
{
    // Index 1 is the FREQUENCIA tab; the age label is recomputed for the line now shown.
    paginas_->setCurrentIndex(1);
    rotuloIdade_->atualiza();
}

void TFormRHFreqCadastro::sairCadastroClick()
{
    // The pattern's own leaving: the close guard decides.
    c_->sair();
}

void TFormRHFreqCadastro::imprimirClick()
{
    // A failure while opening the report is shown by guarded.
    widgets::guarded(this, [this] { staff::abrirRHFreqRelatorio(this); });
}

void TFormRHFreqCadastro::pesquisasAvancadasClick()
{
    // The dialog lives on the stack, and this window waits until the advanced search closes.
    TFormRHFreqPesquisa pesquisa(this);
    pesquisa.exec();
}

void TFormRHFreqCadastro::closeEvent(QCloseEvent *event)
{
    // The base close decides first, and a refused close keeps every dataset open.
    RecordWindow::closeEvent(event);
    if (!event->isAccepted())
        return;
    // The four datasets are closed only after an accepted close, inside guarded so a close failure
    // is shown and does not leave the event.
    widgets::guarded(this, [this] {
        dm_.cds_escola->close();
        dm_.cds_rh_freq_corpo->close();
        dm_.cds_rh_freq_cabeca->close();
        dm_.cds_funcionario->close();
    });
}
