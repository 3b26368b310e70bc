/*
 * Builds the employee register over cds_funcionario. From top to bottom it holds a painted button
 * bar with its own minimise and close buttons, and a red title with a contact-cards button. Below
 * them come the shared employee form plus a bond, department and work-place line with a
 * photograph, then the search box with the age label, then the list of names. The shared form is
 * laid out by montaFormularioFuncionario. This window replaces the sex box with a pick list and,
 * as each control is made, catches the birth-date and CPF boxes and installs the on-leave clean-up
 * on the named ones. Novo and the start of an edit stamp the logged-in user into USUARIO. A CPF
 * already held by another employee brings a warning when the CPF box is left and again before
 * saving, never a refusal. cpfAvisado_ keeps the same CPF text from being warned about again until
 * a different one is.
 */
#include "staff/TFormCadastroFuncionario.h"

#include "app/Installation.h"
#include "app/Session.h"
#include "app/TDM.h"
#include "data/TableDataset.h"
#include "fb/Fb.h"
#include "seams/Messages.h"
#include "records/Parts.h"
#include "records/RecordController.h"
#include "rules/UFuncoes.h"
#include "staff/FormularioFuncionario.h"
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
#include <QTimer>
#include <QVBoxLayout>

using records::Button;
using records::Field;

namespace {

// Window and WindowText colours only show on a plain QWidget once it fills its own background.
void pinta(QWidget *w, const QColor &fundo, const QColor &texto)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, fundo);
    p.setColor(QPalette::WindowText, texto);
    w->setPalette(p);
}

} // namespace

// Uses the TDM returned by records::modulo().
TFormCadastroFuncionario::TFormCadastroFuncionario(QWidget *parent)
    : TFormCadastroFuncionario(records::modulo(), parent)
{
}

// The controller is built before the body runs, with the matricula box as the control it requires.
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
    // The bar comes above the title here, standing in for the missing system frame.
    root->addWidget(montaBarra());
    root->addWidget(montaTitulo());
    root->addWidget(montaCadastro());
    root->addWidget(montaBusca());
    // Built over the controller's dataset, showing name, contact and function.
    lista_ = new widgets::DBGrid(c_->dataset(), this);
    lista_->setObjectName(QStringLiteral("DBGrid1"));
    lista_->setColumns(
        {{QStringLiteral("NOME"), {}}, {QStringLiteral("CONTATO"), {}}, {QStringLiteral("FUNCAO"), {}}});
    root->addWidget(lista_, 1);

    // Must follow montaCadastro, which sets dn_, and montaBusca, which sets idade_.
    rotuloIdade_ = new staff::RotuloIdade(idade_, dn_, lista_, this);
    // Stamped both for a new record and when an edit starts, so USUARIO names the last user to
    // write the row.
    connect(c_, &records::RecordController::registroNovo, this, &TFormCadastroFuncionario::carimba);
    connect(c_, &records::RecordController::edicaoIniciada, this, &TFormCadastroFuncionario::carimba);
    // The label is refreshed straight from the mostrada signal.
    connect(c_, &records::RecordController::mostrada, rotuloIdade_, &staff::RotuloIdade::atualiza);
    // Always returns true: a CPF held by another employee only brings a warning, and the save goes
    // on.
    c_->validaGravacao = [this] {
        avisaCpfDeOutro();
        return true;
    };
    resize(1100, 760);

    // Started only after the label and all the connections exist.
    c_->start();
    // The dataset was opened by the controller: the age of the first row.
    rotuloIdade_->atualiza();
}

TFormCadastroFuncionario::~TFormCadastroFuncionario()
{
    // The boxes it watches go after this body: none of their last events reaches the label.
    delete rotuloIdade_;
}

// Ten objectNames. dbsexo is cleaned inside the pick list made in montaCadastro, and dblocal is
// not in the shared form, so it is cleaned where LOCAL is placed.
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
    // Bar order: Novo, Gravar, Excluir, Cancelar, Editar, Imprimir and Sair, with minimise and
    // close pushed to the right end.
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
    // Not auto-default, so it never becomes this dialog's default button when Enter is pressed.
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
    // Assumes the control is a QLineEdit; it is used only on text boxes made by form.field.
    auto limpo = [](QWidget *w) {
        rules::instalaLimpezaAoSair(static_cast<QLineEdit *>(w));
        return w;
    };
    // Twelve columns; each box spans what its size asks for. The register adds to the shared form
    // its sex list, the clean-up of the named boxes and the CPF checks.
    const QStringList limpos = camposLimpos();
    staff::montaFormularioFuncionario(
        form,
        [&](const staff::CampoFuncionario &c) -> QWidget * {
            // Only the sex box is replaced; nullptr keeps the standard control for every other
            // entry.
            if (QLatin1String(c.nome) != QLatin1String("dbsexo"))
                return nullptr;
            auto *sexo = records::makePickList(
                *c_, QStringLiteral("dbsexo"), QStringLiteral("SEXO"),
                {QStringLiteral("FEMININO"), QStringLiteral("MASCULINO"), QStringLiteral("OUTROS")}, false, pagina);
            // A list that accepts only its items holds nothing the clean-up would change; should it
            // ever take typing, the typed text is cleaned like the other nine boxes.
            if (sexo->lineEdit())
                rules::instalaLimpezaAoSair(sexo->lineEdit());
            return sexo;
        },
        [&](const staff::CampoFuncionario &c, QWidget *w) {
            const QString nome = QString::fromLatin1(c.nome);
            // Catches the birth-date box for the age label and the CPF box for its checks.
            if (nome == QLatin1String("dbdn"))
                dn_ = static_cast<widgets::DBEdit *>(w);
            else if (nome == QLatin1String("dbcpf")) {
                cpf_ = static_cast<widgets::DBEdit *>(w);
                rules::instalaVerificaCpfAoSair(cpf_);
                // Qt calls the last installed filter first, so this window sees the CPF box's
                // events before any filter installed on it earlier.
                cpf_->installEventFilter(this);
            } else if (limpos.contains(nome) && nome != QLatin1String("dbsexo"))
                limpo(w);
        });
    // One more twelve-column line after the shared ones: bond in columns 0 to 3, department in 4
    // to 7 and work place in 8 to 11.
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
    // The row after the last line takes the spare height, keeping the form at the top.
    grade->setRowStretch(form.row(), 1);

    // The photograph, scaled to its box, and the button that loads it.
    auto *lado = new QVBoxLayout;
    // Cast to DBImage so the photo button can call loadFromFile on it.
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
    // Ten points above the default font size.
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
    // USUARIO takes the name from app::usuarioLogado() each time, and a later edit overwrites the
    // earlier name.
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
    // Minimises every visible top-level window of the application, not just this one.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isWindow())
            w->showMinimized();
}

QString TFormCadastroFuncionario::msgCpfDeOutro(const QString &cpf, const QString &nome, const QString &matricula)
{
    // arg with three strings replaces %1 to %3 in a single pass, so a % sign inside the name is
    // left as it is.
    return QStringLiteral("Atenção: o CPF %1 já está no cadastro de outro funcionário: %2 (matrícula %3). "
                          "Confira antes de salvar; o cadastro não é impedido.")
        .arg(cpf, nome, matricula);
}

void TFormCadastroFuncionario::avisaCpfDeOutro()
{
    const QString texto = rules::textoDoCampo(cpf_);
    // Stops on an empty box, a text with a space in it, a CPF that fails TestaCpf, or the same
    // text that was already warned about.
    if (texto.isEmpty() || texto.contains(u' ') || !rules::TestaCpf(texto) || texto == cpfAvisado_)
        return;
    // Both the masked text and the eleven digits alone are searched for, since either form may be
    // stored.
    const QString digitos = rules::apenasDigitos(texto);
    data::TableDataset *ds = c_->dataset();
    // On an inactive or empty dataset the id is null. ID is distinct from null then holds for
    // every row with an ID, so any holder counts.
    const fb::Value id = ds->isActive() && !ds->isEmpty() ? ds->value(QStringLiteral("ID")) : fb::Value();
    widgets::guarded(this, [&] {
        QString nome, matricula;
        bool achou = false;
        // Read-only and read-committed: the lookup sees rows other users have committed and writes
        // nothing.
        fb::Transaction tra(dm_.conexao(), fb::TransactionOptions::readCommittedReadOnly());
        {
            // Stored with the mask's dots and dash, or as digits alone.
            fb::Statement st(tra, QStringLiteral("select first 1 NOME, MATRICULA from FUNCIONARIO "
                                                 "where (CPF = ? or CPF = ?) and ID is distinct from ?"));
            // Parameters in order: the text as typed, the digits alone, and the current row's ID,
            // which keeps the row itself out of the match.
            auto rs = st.openCursor({fb::Value(texto), fb::Value(digitos), id});
            if (rs->next()) {
                achou = true;
                nome = rs->value(0).toString();
                matricula = rs->value(1).toString();
            }
        }
        // The commit comes after the inner block, once the statement and its cursor are gone.
        tra.commit();
        if (!achou)
            return;
        // Remembered only when a holder is found, so a CPF with no match is checked again the next
        // time.
        cpfAvisado_ = texto;
        seams::showMessage(msgCpfDeOutro(texto, nome, matricula), this);
    });
}

bool TFormCadastroFuncionario::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the CPF box: after its own check, the warning about another employee's CPF.
    if (watched == cpf_ && event->type() == QEvent::FocusOut)
        QTimer::singleShot(0, this, [this] { avisaCpfDeOutro(); });
    // Esc in the CPF box empties it and goes no further.
    if (watched == cpf_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        cpf_->clear();
        // clear() does not emit textEdited, so it is emitted by hand for whatever listens to it,
        // as for a typed change.
        emit cpf_->textEdited(cpf_->text());
        return true;
    }
    // Every other event, including the FocusOut above, goes on to RecordWindow.
    return RecordWindow::eventFilter(watched, event);
}
