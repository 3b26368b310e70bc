#include "staff/TFormCadastroFuncionario.h"

#include "app/Installation.h"
#include "app/Session.h"
#include "app/TDM.h"
#include "records/Parts.h"
#include "records/RecordController.h"
#include "rules/UFuncoes.h"
#include "staff/RotuloIdade.h"
#include "staff/TFormRelFuncionario.h"
#include "staff/TFrm_Rel_Contato_SME.h"
#include "widgets/DBComboBox.h"
#include "widgets/DBEdit.h"
#include "widgets/DBGrid.h"
#include "widgets/DBImage.h"
#include "widgets/Guarded.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using records::Button;
using records::Field;

namespace {

void pinta(QWidget *w, const QColor &fundo, const QColor &texto)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, fundo);
    p.setColor(QPalette::WindowText, texto);
    w->setPalette(p);
}

} // namespace

TFormCadastroFuncionario::TFormCadastroFuncionario(QWidget *parent)
    : TFormCadastroFuncionario(records::modulo(), parent)
{
}

TFormCadastroFuncionario::TFormCadastroFuncionario(TDM &dm, QWidget *parent)
    : RecordWindow(parent), dm_(dm),
      c_(new records::RecordController(dm,
                                       {.dataset = dm.cds_funcionario,
                                        .keyField = QStringLiteral("ID"),
                                        .keyGenerator = QStringLiteral("SP_GEN_FUNCIONARIO_ID"),
                                        .requiredControl = QStringLiteral("dbmatricula"),
                                        .search = QStringLiteral("NOME like "),
                                        .variants = QStringLiteral("O, R, E, X"),
                                        .dataLink = QStringLiteral("dsfuncionario")},
                                       this))
{
    setObjectName(QStringLiteral("FormCadastroFuncionario"));
    setWindowTitle(QStringLiteral("SME - RH - CADASTRO FUNCIONARIO"));
    // No system frame: the bar carries the window's own minimise and close buttons.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    addController(c_);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(montaBarra());
    root->addWidget(montaTitulo());
    root->addWidget(montaCadastro());
    root->addWidget(montaBusca());
    lista_ = new widgets::DBGrid(c_->dataset(), this);
    lista_->setObjectName(QStringLiteral("DBGrid1"));
    lista_->setColumns(
        {{QStringLiteral("NOME"), {}}, {QStringLiteral("CONTATO"), {}}, {QStringLiteral("FUNCAO"), {}}});
    root->addWidget(lista_, 1);

    rotuloIdade_ = new staff::RotuloIdade(idade_, dn_, lista_, this);
    connect(c_, &records::RecordController::registroNovo, this, &TFormCadastroFuncionario::carimba);
    connect(c_, &records::RecordController::edicaoIniciada, this, &TFormCadastroFuncionario::carimba);
    connect(c_, &records::RecordController::mostrada, rotuloIdade_, &staff::RotuloIdade::atualiza);
    resize(1100, 760);

    c_->start();
    // The dataset was opened by the controller: the age of the first row.
    rotuloIdade_->atualiza();
}

TFormCadastroFuncionario::~TFormCadastroFuncionario()
{
    // The boxes it watches go after this body: none of their last events reaches the label.
    delete rotuloIdade_;
}

QStringList TFormCadastroFuncionario::camposLimpos()
{
    return {QStringLiteral("dbnome"),   QStringLiteral("dbendereco"), QStringLiteral("dbbairro"),
            QStringLiteral("dbcidade"), QStringLiteral("dbcargo"),    QStringLiteral("dbnatural"),
            QStringLiteral("dbmae"),    QStringLiteral("dbpai"),      QStringLiteral("dblocal"),
            QStringLiteral("dbsexo")};
}

// ---------------------------------------------------------------------------------------------
// layout

QWidget *TFormCadastroFuncionario::montaBarra()
{
    auto *faixa = new QWidget(this);
    faixa->setObjectName(QStringLiteral("PanelBarra"));
    pinta(faixa, QColor(QStringLiteral("#2f5f8f")), Qt::white);
    auto *l = new QHBoxLayout(faixa);
    l->setContentsMargins(0, 0, 0, 0);
    auto *bar = new records::ButtonBar(*c_, faixa);
    bar->addSteps({Button::Novo, Button::Gravar, Button::Excluir, Button::Cancelar, Button::Editar});
    QPushButton *imprimir = bar->addButton(QStringLiteral("bntimprimir"), QStringLiteral("Imprimir"),
                                           QStringLiteral("Imprimir"), QStyle::SP_FileDialogInfoView);
    bar->addStep(Button::Sair);
    QPushButton *minimizar = records::iconButton(QStyle::SP_TitleBarMinButton, QStringLiteral("bntminimizar"),
                                           QStringLiteral("Minimizar"), bar);
    QPushButton *fechar = records::iconButton(QStyle::SP_TitleBarCloseButton, QStringLiteral("bntfechar"),
                                        QStringLiteral("Fechar"), bar);
    bar->addAtRight(minimizar);
    bar->addAtRight(fechar);
    connect(imprimir, &QPushButton::clicked, this, &TFormCadastroFuncionario::bntimprimirClick);
    connect(minimizar, &QPushButton::clicked, this, &TFormCadastroFuncionario::bntminimizarClick);
    // The window's own close button is "Sair": the close guard applies.
    connect(fechar, &QPushButton::clicked, c_, &records::RecordController::sair);
    l->addWidget(bar);
    return faixa;
}

QWidget *TFormCadastroFuncionario::montaTitulo()
{
    auto *painel = new QWidget(this);
    painel->setObjectName(QStringLiteral("PanelTitulo"));
    pinta(painel, QColor(0xc0, 0x00, 0x00), Qt::white);
    auto *l = new QHBoxLayout(painel);
    auto *titulo = new QLabel(QString::fromUtf8("CADASTRO DE FUNCIONÁRIOS"), painel);
    titulo->setObjectName(QStringLiteral("lbtitulo"));
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 6);
    titulo->setFont(f);
    l->addWidget(titulo, 1);
    auto *cartoes =
        new QPushButton(style()->standardIcon(QStyle::SP_FileDialogDetailedView), QString(), painel);
    cartoes->setObjectName(QStringLiteral("BitBtn1"));
    cartoes->setToolTip(QStringLiteral("Cartões de contato"));
    cartoes->setAutoDefault(false);
    connect(cartoes, &QPushButton::clicked, this, &TFormCadastroFuncionario::BitBtn1Click);
    l->addWidget(cartoes);
    return painel;
}

QWidget *TFormCadastroFuncionario::montaCadastro()
{
    auto *pagina = new QWidget(this);
    pagina->setObjectName(QStringLiteral("PanelCadastro"));
    auto *fora = new QHBoxLayout(pagina);
    auto *grade = new QGridLayout;
    grade->setVerticalSpacing(1);
    fora->addLayout(grade, 1);
    records::FormGrid form(*c_, grade, pagina);
    auto limpo = [](QWidget *w) {
        rules::instalaLimpezaAoSair(static_cast<QLineEdit *>(w));
        return w;
    };
    auto data = [&](const char *nome, const char *coluna) {
        return static_cast<widgets::DBEdit *>(form.field(nome, coluna, Field::Date));
    };

    // Twelve columns; each box spans what its size asks for.
    form.put(QStringLiteral("CODIGO"), form.field("dbid", "ID", Field::Key), 0, 2);
    form.put(QStringLiteral("MATRICULA"), form.field("dbmatricula", "MATRICULA", Field::Text), 2, 3);
    // The user who last created or changed the row: stamped, never typed.
    form.put(QStringLiteral("USUARIO"), form.field("dbusuario", "USUARIO", Field::Key), 5, 3);
    auto *sexo = records::makePickList(
        *c_, QStringLiteral("dbsexo"), QStringLiteral("SEXO"),
        {QStringLiteral("FEMININO"), QStringLiteral("MASCULINO"), QStringLiteral("OUTROS")}, false, pagina);
    // A list that accepts only its items holds nothing the clean-up would change; should it ever
    // take typing, the typed text is cleaned like the other nine boxes.
    if (sexo->lineEdit())
        rules::instalaLimpezaAoSair(sexo->lineEdit());
    form.put(QStringLiteral("SEXO"), sexo, 8, 2);
    dn_ = data("dbdn", "DN");
    form.put(QStringLiteral("DATA NASC."), dn_, 10, 2);
    form.nextLine();
    form.put(QStringLiteral("NOME"), limpo(form.field("dbnome", "NOME", Field::UpperCase)), 0, 8);
    form.put(QStringLiteral("NATURALIDADE"), limpo(form.field("dbnatural", "NATURALIDADE", Field::UpperCase)), 8, 4);
    form.nextLine();
    form.put(QStringLiteral("ENDERECO"), limpo(form.field("dbendereco", "ENDERECO", Field::UpperCase)), 0, 5);
    form.put(QStringLiteral("NUM"), form.field("dbendnum", "NUMERO", Field::Text), 5, 1);
    form.put(QStringLiteral("BAIRRO"), limpo(form.field("dbbairro", "BAIRRO", Field::UpperCase)), 6, 3);
    form.put(QStringLiteral("CIDADE"), limpo(form.field("dbcidade", "CIDADE", Field::UpperCase)), 9, 3);
    form.nextLine();
    form.put(QStringLiteral("TELEFONE"), form.field("dbcontato", "CONTATO", Field::Phone), 0, 2);
    form.put(QStringLiteral("CARGO"), limpo(form.field("dbcargo", "FUNCAO", Field::UpperCase)), 2, 6);
    form.put(QStringLiteral("DATA AD."), data("dbdataadm", "DATA_ADMISSAO"), 8, 2);
    form.nextLine();
    cpf_ = static_cast<widgets::DBEdit *>(form.field("dbcpf", "CPF", Field::Cpf));
    rules::instalaVerificaCpfAoSair(cpf_);
    cpf_->installEventFilter(this);
    form.put(QStringLiteral("CPF"), cpf_, 0, 2);
    form.put(QStringLiteral("RG"), form.field("dbrg", "RG", Field::Text), 2, 3);
    form.put(QStringLiteral("DATA EXP."), data("dbrgdata", "RG_D_EMISSAO"), 5, 2);
    form.put(QStringLiteral("ORGAO EXP."), form.field("dbrgorgao", "RG_ORGAO", Field::UpperCase), 7, 2);
    form.put(QStringLiteral("PASSAPORTE"), form.field("dbpassaporte", "PASSAPORTE", Field::Text), 9, 3);
    form.nextLine();
    form.put(QStringLiteral("CNH"), form.field("dbcnh", "CNH", Field::Text), 0, 3);
    form.put(QStringLiteral("CNH CAT."), form.field("dbcnhcat", "CNH_CAT", Field::UpperCase), 3, 1);
    form.put(QStringLiteral("TITULO"), form.field("dbtitulo", "TITULO_ELEITOR", Field::Text), 4, 4);
    form.put(QStringLiteral("ZONA"), form.field("dbzona", "TITULO_ZONA", Field::Text), 8, 2);
    form.put(QStringLiteral("SECAO"), form.field("dbsecao", "TITULO_SECAO", Field::Text), 10, 2);
    form.nextLine();
    form.put(QStringLiteral("MAE"), limpo(form.field("dbmae", "MAE", Field::UpperCase)), 0, 6);
    form.put(QStringLiteral("PAI"), limpo(form.field("dbpai", "PAI", Field::UpperCase)), 6, 6);
    form.nextLine();
    form.put(QStringLiteral("VINCULO"),
           records::makePickList(*c_, QStringLiteral("dbvinculo"), QStringLiteral("VINCULO"),
                                 {QStringLiteral("COMISSIONADO RECRUTAMENTO AMPLO"),
                                  QStringLiteral("COMISSIONADO RECRUTAMENTO LIMITADO"),
                                  QStringLiteral("CONTRATO ADMINISTRATIVO"),
                                  QStringLiteral("REG. JURIDICO UNICO - EST. EFETIVO"),
                                  QStringLiteral("OUTROS")},
                                 false, pagina),
           0, 4);
    form.put(QStringLiteral("DEPARTAMENTO"),
           records::makePickList(
               *c_, QStringLiteral("dbdpto"), QStringLiteral("DPTO"),
               app::installation().schoolList(app::InstallationData::SchoolList::Department), false, pagina),
           4, 4);
    // The work place keeps the letters as typed.
    form.put(QStringLiteral("LOCAL"), limpo(form.field("dblocal", "LOCAL", Field::Text)), 8, 4);
    form.nextLine();
    grade->setRowStretch(form.row(), 1);

    // The photograph, scaled to its box, and the button that loads it.
    auto *lado = new QVBoxLayout;
    foto_ = static_cast<widgets::DBImage *>(form.field("dbfoto", "FOTO", Field::Picture));
    foto_->setFixedSize(170, 200);
    foto_->setFrameShape(QFrame::Box);
    lado->addWidget(foto_);
    auto *colocar = new QPushButton(QStringLiteral("COLOCAR FOTO"), pagina);
    colocar->setObjectName(QStringLiteral("bntfoto"));
    colocar->setAutoDefault(false);
    c_->addEditable(colocar);
    connect(colocar, &QPushButton::clicked, this, &TFormCadastroFuncionario::bntfotoClick);
    lado->addWidget(colocar);
    lado->addStretch(1);
    fora->addLayout(lado);
    return pagina;
}

QWidget *TFormCadastroFuncionario::montaBusca()
{
    auto *caixa = new QGroupBox(QStringLiteral("Digite para Localizar"), this);
    caixa->setObjectName(QStringLiteral("GroupBusca"));
    auto *l = new QHBoxLayout(caixa);
    l->addWidget(new records::SearchBox(*c_, caixa), 2);
    idade_ = new QLabel(caixa);
    idade_->setObjectName(QStringLiteral("lb_idade"));
    QFont f = idade_->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 10);
    idade_->setFont(f);
    QPalette p = idade_->palette();
    p.setColor(QPalette::WindowText, QColor(0xff, 0x00, 0x00));
    idade_->setPalette(p);
    l->addWidget(idade_, 1);
    return caixa;
}

// ---------------------------------------------------------------------------------------------
// steps

void TFormCadastroFuncionario::carimba()
{
    c_->dataset()->setValue(QStringLiteral("USUARIO"), fb::Value(app::usuarioLogado()));
}

void TFormCadastroFuncionario::bntimprimirClick()
{
    widgets::guarded(this, [this] { staff::abrirRelFuncionario(this); });
}

void TFormCadastroFuncionario::BitBtn1Click()
{
    widgets::guarded(this, [this] { staff::abrirRelContato(this); });
}

void TFormCadastroFuncionario::bntfotoClick()
{
    foto_->loadFromFile();
}

void TFormCadastroFuncionario::bntminimizarClick()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isWindow())
            w->showMinimized();
}

bool TFormCadastroFuncionario::eventFilter(QObject *watched, QEvent *event)
{
    // Esc in the CPF box empties it and goes no further.
    if (watched == cpf_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        cpf_->clear();
        emit cpf_->textEdited(cpf_->text());
        return true;
    }
    return RecordWindow::eventFilter(watched, event);
}
