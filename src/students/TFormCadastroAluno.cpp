/*
 * The general student register: one RecordController over cds_aluno_geral drives every data
 * control, the name list and the searches built here. The constructor builds the button bar, the
 * menu, the header strip, the tab pages, the name list and the search row, in that order, and only
 * then starts the controller. The red age label in the header is refreshed from two sources: from
 * the current row's DN whenever the row moves, and from the typed DN text when that field loses
 * focus. The event filter also sends focus from "CONTATO" to "DN".
 */
#include "students/TFormCadastroAluno.h"

#include "app/TDM.h"
#include "data/FilterExpression.h"
#include "records/Parts.h"
#include "records/RecordController.h"
#include "rules/UFuncoes.h"
#include "widgets/DBComboBox.h"
#include "widgets/DBEdit.h"
#include "widgets/DBGrid.h"
#include "widgets/DBImage.h"
#include "widgets/EditMask.h"
#include "widgets/Guarded.h"

#include <QAction>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using records::Button;
using records::Field;

namespace {

// Changes one colour role on a copy of the widget's palette and sets the copy back, so every other
// role keeps its value.
void pinta(QWidget *w, QPalette::ColorRole papel, const QColor &cor)
{
    QPalette p = w->palette();
    p.setColor(papel, cor);
    w->setPalette(p);
}

} // namespace

TFormCadastroAluno::TFormCadastroAluno(QWidget *parent) : TFormCadastroAluno(records::modulo(), parent) {}

// The controller is built in the initialiser list because each monta method below reads c_ while
// laying out its controls.
TFormCadastroAluno::TFormCadastroAluno(TDM &dm, QWidget *parent)
    : RecordWindow(parent), dm_(dm),
      c_(new records::RecordController(dm,
                                       {.dataset = dm.cds_aluno_geral,
                                        .keyField = QStringLiteral("ID"),
                                        .keyGenerator = QStringLiteral("SP_GEN_ALUNOS_GERAL_ID"),
                                        .requiredControl = QStringLiteral("dbnome"),
                                        .search = QStringLiteral("NOME like "),
                                        .variants = QStringLiteral("O, R, E, X, D"),
                                        .dataLink = QStringLiteral("ds_aluno_geral"),
                                        .editFocus = QStringLiteral("dbnome")},
                                       this))
{
    setObjectName(QStringLiteral("FormCadastroAluno"));
    setWindowTitle(QStringLiteral("CADASTRO GERAL DE ALUNOS"));
    addController(c_);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    auto *bar = new records::ButtonBar(*c_, this);
    bar->addStandardSteps();
    root->addWidget(bar);
    // montaMenus casts layout() to QBoxLayout, so it must run after root has been installed as
    // this window's layout.
    montaMenus();
    root->addWidget(montaCabecalho());
    auto *corpo = new QHBoxLayout;
    corpo->setContentsMargins(6, 6, 6, 6);
    corpo->addWidget(montaPaginas(), 3);
    corpo->addWidget(montaLista(), 1);
    root->addLayout(corpo, 1);
    root->addWidget(montaBuscas());

    // This is connected before c_->start() runs, so formShow is already listening for whatever
    // start emits.
    connect(c_, &records::RecordController::mostrada, this, &TFormCadastroAluno::formShow);
    resize(1280, 760);

    c_->start();
    // The age is computed once start has left a row current; it needs idade_, which montaCabecalho
    // created.
    widgets::guarded(this, [this] { atualizaIdade(); });
}

TFormCadastroAluno::~TFormCadastroAluno() = default;

// The 27 two-letter state codes, ordered by state name rather than by code. They fill the four UF
// pick lists: naturalidade, address, birth certificate and the mother's RG.
QStringList TFormCadastroAluno::estados()
{
    return {QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AP"), QStringLiteral("AM"),
            QStringLiteral("BA"), QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"),
            QStringLiteral("GO"), QStringLiteral("MA"), QStringLiteral("MT"), QStringLiteral("MS"),
            QStringLiteral("MG"), QStringLiteral("PA"), QStringLiteral("PB"), QStringLiteral("PR"),
            QStringLiteral("PE"), QStringLiteral("PI"), QStringLiteral("RJ"), QStringLiteral("RN"),
            QStringLiteral("RS"), QStringLiteral("RO"), QStringLiteral("RR"), QStringLiteral("SC"),
            QStringLiteral("SP"), QStringLiteral("SE"), QStringLiteral("TO")};
}

// ---------------------------------------------------------------------------------------------
// layout

void TFormCadastroAluno::montaMenus()
{
    auto *menus = new QMenuBar(this);
    menus->setObjectName(QStringLiteral("MainMenu1"));
    QMenu *relatorios = menus->addMenu(QStringLiteral("Relatorios"));
    relatorios->setObjectName(QStringLiteral("Relatorios1"));
    // The entry leads nowhere: shown disabled so nobody waits for it.
    QAction *a = relatorios->addAction(QStringLiteral("Cadastramento Escolar"));
    a->setObjectName(QStringLiteral("CadastramentoEscolar1"));
    a->setEnabled(false);
    static_cast<QBoxLayout *>(layout())->setMenuBar(menus);
}

QWidget *TFormCadastroAluno::montaCabecalho()
{
    auto *faixa = new QWidget(this);
    faixa->setObjectName(QStringLiteral("PanelCabecalho"));
    records::FormGrid f(*c_, faixa);
    f.putAt(QStringLiteral("CODIGO"), f.field("dbid", "ID", Field::Key), 0, 0);
    auto *matricula = f.text("dbcodigo", "CODIGO");
    f.putAt(QStringLiteral("MATRICULA"), matricula, 0, 1);
    auto *nome = f.text("dbnome", "NOME");
    f.putAt(QStringLiteral("NOME"), nome, 0, 2, 3);
    f.putAt(QString::fromUtf8("SITUAÇÃO"),
          f.pickList("dbsituacao", "SITUACAO", {QStringLiteral("ATIVO"), QStringLiteral("INATIVO")}), 0, 5);
    // The static_cast assumes a Phone field is a QLineEdit; the filter is installed so eventFilter
    // sees its focus-out.
    contato_ = static_cast<QLineEdit *>(f.field("dbtelefonealuno", "TELEFONE_ALUNO", Field::Phone));
    contato_->installEventFilter(this);
    f.putAt(QStringLiteral("CONTATO"), contato_, 0, 6);
    rules::instalaLimpezaAoSair(nome);

    // The static_cast assumes FormGrid gave faixa a QGridLayout; the age, the photo button and the
    // photo are placed in it directly, beside the captioned fields.
    auto *grade = static_cast<QGridLayout *>(faixa->layout());
    idade_ = new QLabel(faixa);
    idade_->setObjectName(QStringLiteral("lb_idade"));
    QFont negrito = idade_->font();
    negrito.setBold(true);
    negrito.setPointSize(negrito.pointSize() + 2);
    idade_->setFont(negrito);
    pinta(idade_, QPalette::WindowText, QColor(0xff, 0x00, 0x00));
    grade->addWidget(idade_, 1, 7);
    auto *colocar = new QPushButton(QStringLiteral("COLOCAR FOTO"), faixa);
    colocar->setObjectName(QStringLiteral("bntfoto"));
    colocar->setAutoDefault(false);
    c_->addEditable(colocar);
    connect(colocar, &QPushButton::clicked, this, &TFormCadastroAluno::bntfotoClick);
    grade->addWidget(colocar, 1, 8);
    // The photograph, stretched to its box, at the right end.
    foto_ = static_cast<widgets::DBImage *>(f.field("dbfoto", "FOTO", Field::Picture));
    foto_->setFixedSize(96, 112);
    foto_->setFrameShape(QFrame::Box);
    // The photo occupies column 9 and spans both rows of the strip.
    grade->addWidget(foto_, 0, 9, 2, 1);
    // Columns 0 to 8 get stretch 1, except column 2 (where NOME starts), which gets 3. Column 9
    // keeps the default 0, so the fixed-size photo takes no extra width.
    for (int c = 0; c < 9; ++c)
        grade->setColumnStretch(c, c == 2 ? 3 : 1);
    return faixa;
}

QWidget *TFormCadastroAluno::montaPaginas()
{
    auto *paginas = new QTabWidget(this);
    paginas->setObjectName(QStringLiteral("PageControl1"));
    paginas->addTab(montaPagina1(), QStringLiteral("DADOS PESSOAIS - 1"));
    paginas->addTab(montaPagina2(), QStringLiteral("DADOS PESSOAIS - 2"));
    auto *p3 = new QWidget(paginas);
    p3->setObjectName(QStringLiteral("TabSheet3"));
    paginas->addTab(p3, QStringLiteral("DADOS PESSOAIS - 3"));
    auto *p4 = new QWidget(paginas);
    p4->setObjectName(QStringLiteral("TabSheet4"));
    auto *l4 = new QVBoxLayout(p4);
    auto *voltar = new QPushButton(QStringLiteral("Voltar"), p4);
    voltar->setObjectName(QStringLiteral("bntvoltar"));
    voltar->setAutoDefault(false);
    voltar->setEnabled(false); // leads nowhere
    l4->addWidget(voltar, 0, Qt::AlignLeft);
    l4->addStretch(1);
    paginas->addTab(p4, QStringLiteral("DADOS PESSOAIS - 4"));
    return paginas;
}

QWidget *TFormCadastroAluno::montaPagina1()
{
    auto *p = new QWidget(this);
    p->setObjectName(QStringLiteral("TabSheet1"));
    records::FormGrid f(*c_, p);
    f.putAt(QStringLiteral("SEXO"), f.pickList("dbsexo", "SEXO", {QStringLiteral("M"), QStringLiteral("F")}), 0, 0);
    // The filter lets eventFilter check the typed date and refresh the age when this field is
    // left.
    dataNasc_ = static_cast<widgets::DBEdit *>(f.field("dbdn", "DN", Field::Date));
    dataNasc_->installEventFilter(this);
    f.putAt(QStringLiteral("DN"), dataNasc_, 0, 1);
    f.putAt(QStringLiteral("ESTADO_CIVIL"),
          f.pickList("dbestadocivil", "ESTADO_CIVIL",
                  {QStringLiteral("SOLTEIRO(A)"), QStringLiteral("CASADO(A)"), QStringLiteral("DIVORCIADO(A)"),
                   QStringLiteral("OUTROS")},
                  true),
          0, 2);
    f.putAt(QStringLiteral("RACA"),
          f.pickList("dbraca", "RACA",
                  {QStringLiteral("BRANCA"), QStringLiteral("INDIGENA"), QStringLiteral("NEGRA"),
                   QStringLiteral("PARDA"), QStringLiteral("OUTROS")},
                  true),
          0, 3);
    QLineEdit *natural = f.text("dbnaturalidadecidade", "NATURALIDADE_CIDADE");
    f.putAt(QStringLiteral("NATURAL"), natural, 1, 0, 3);
    f.putAt(QStringLiteral("UF"), f.pickList("dbnaturalidadeuf", "NATURALIDADE_UF", estados()), 1, 3);

    QLineEdit *logradouro = f.text("dbendereco", "ENDERECO");
    f.putAt(QStringLiteral("LOGRADOURO"), logradouro, 2, 0, 2);
    QLineEdit *numero = f.text("dbnumend", "NUMEND");
    f.putAt(QStringLiteral("NUM"), numero, 2, 2);
    QLineEdit *complemento = f.text("dbcomplemento", "COMPLEMENTO");
    f.putAt(QStringLiteral("COMPLEMENTO"), complemento, 2, 3);
    QLineEdit *bairro = f.text("dbbairro", "BAIRRO");
    f.putAt(QStringLiteral("BAIRRO"), bairro, 3, 0, 2);
    f.putAt(QStringLiteral("CEP"), f.field("dbcep", "CEP", Field::Cep), 3, 2);
    f.putAt(QStringLiteral("UF"), f.pickList("dbuf", "UF", estados()), 3, 3);
    QLineEdit *municipio = f.text("dbcidade", "CIDADE");
    f.putAt(QStringLiteral("MUNICIPIO"), municipio, 4, 0, 2);
    QLineEdit *distrito = f.text("dbdistrito", "DISTRITO");
    f.putAt(QStringLiteral("DISTRITO"), distrito, 4, 2);
    QLineEdit *zona = f.text("dbzonaresidencial", "ZONA_RESIDENCIAL");
    f.putAt(QStringLiteral("ZONA"), zona, 4, 3);

    f.putAt(QStringLiteral("RG"), f.text("dbrgaluno", "RG_ALUNO"), 5, 0);
    f.putAt(QStringLiteral("DATA_EXP_RG"), f.field("dbrgdataexp", "RG_DATA_EXP", Field::Date), 5, 1);
    f.putAt(QStringLiteral("ORGAO_EXP_RG"), f.text("dbrgorgaoexp", "RG_ORGAO_EXP"), 5, 2);
    auto *cpf = static_cast<QLineEdit *>(f.field("dbcpf", "CPF", Field::Cpf));
    rules::instalaVerificaCpfAoSair(cpf);
    f.putAt(QStringLiteral("CPF"), cpf, 5, 3);
    f.putAt(QStringLiteral("NIS"), f.text("dbnis", "NIS"), 6, 0);

    QLineEdit *cartorio = f.text("dbcartorio", "CARTORIO");
    f.putAt(QStringLiteral("CARTORIO"), cartorio, 6, 1, 3);
    QLineEdit *matricula = f.text("dbcertidaomatricnova", "CERTIDAO_MATRIC_NOVA");
    f.putAt(QStringLiteral("MATRICULA"), matricula, 7, 0, 2);
    QLineEdit *livro = f.text("dbcertidaolivro", "CERTIDAO_LIVRO");
    f.putAt(QStringLiteral("LIVRO"), livro, 7, 2);
    QLineEdit *termo = f.text("dbcertidaotermo", "CERTIDAO_TERMO");
    f.putAt(QStringLiteral("TERMO"), termo, 7, 3);
    f.putAt(QStringLiteral("DATA"), f.field("dbcertidaodata", "CERTIDAO_DATA", Field::Date), 8, 0);
    QLineEdit *folha = f.text("dbcertidaofolha", "CERTIDAO_FOLHA");
    f.putAt(QStringLiteral("FOLHA"), folha, 8, 1);
    QLineEdit *cidade = f.text("dbcertidaocidade", "CERTIDAO_CIDADE");
    f.putAt(QStringLiteral("CIDADE"), cidade, 8, 2);
    f.putAt(QStringLiteral("UF"), f.pickList("dbcertidaouf", "CERTIDAO_UF", estados()), 8, 3);
    // The arguments match the rows 0 to 8 and columns 0 to 3 used above.
    f.finish(9, 4);

    // These thirteen free-text fields get instalaLimpezaAoSair. The RG, its issuing body, NIS and
    // the pick lists are not in the list.
    for (QLineEdit *e : {municipio, natural, logradouro, bairro, complemento, distrito, zona, cartorio, cidade, folha,
                         livro, matricula, termo})
        rules::instalaLimpezaAoSair(e);
    return p;
}

QWidget *TFormCadastroAluno::montaPagina2()
{
    auto *p = new QWidget(this);
    p->setObjectName(QStringLiteral("TabSheet2"));
    records::FormGrid f(*c_, p);
    QLineEdit *mae = f.text("dbmae", "MAE");
    f.putAt(QStringLiteral("MAE"), mae, 0, 0, 4);
    QLineEdit *rg = f.text("dbmaerg", "MAE_RG");
    f.putAt(QStringLiteral("RG"), rg, 1, 0);
    f.putAt(QStringLiteral("ORG. EXP"), f.text("dbmaeorgepedirg", "MAE_ORG_EPEDI_RG"), 1, 1);
    f.putAt(QStringLiteral("DATA EXP."), f.field("dbmaergdata", "MAE_RG_DATA", Field::Date), 1, 2);
    f.putAt(QStringLiteral("RG UF"), f.pickList("dbmaerguf", "MAE_RG_UF", estados()), 1, 3);
    f.putAt(QStringLiteral("NIS"), f.text("dbmaenis", "MAE_NIS"), 2, 0);
    auto *maeCpf = static_cast<QLineEdit *>(f.field("dbmaecpf", "MAE_CPF", Field::Cpf));
    rules::instalaVerificaCpfAoSair(maeCpf);
    f.putAt(QStringLiteral("CPF"), maeCpf, 2, 1);
    // The arguments match the rows 0 to 2 and columns 0 to 3 used on this page.
    f.finish(3, 4);
    rules::instalaLimpezaAoSair(mae);
    rules::instalaLimpezaAoSair(rg);
    return p;
}

QWidget *TFormCadastroAluno::montaLista()
{
    // The list shares the controller's dataset, so selecting a name there moves the same row the
    // fields show.
    grade_ = new widgets::DBGrid(c_->dataset(), this);
    grade_->setObjectName(QStringLiteral("DBGrid1"));
    grade_->setColumns({{QStringLiteral("NOME"), QStringLiteral("NOME")}});
    // The age describes the current row, whatever moved it.
    records::seguirLinha(c_->dataset(), this, [this] { atualizaIdade(); });
    return grade_;
}

QWidget *TFormCadastroAluno::montaBuscas()
{
    auto *caixa = new QGroupBox(QStringLiteral("Digite para Localizar"), this);
    caixa->setObjectName(QStringLiteral("GroupBox1"));
    auto *l = new QGridLayout(caixa);
    // Each caption goes in row 0 and its control in row 1 of the same column; the buddy ties the
    // label to the control it names.
    auto rotulo = [&](const QString &texto, QWidget *w, int col) {
        auto *r = new QLabel(texto, caixa);
        r->setBuddy(w);
        l->addWidget(r, 0, col);
        l->addWidget(w, 1, col);
    };
    busca_ = new records::SearchBox(*c_, caixa);
    // The controller is told which box is its search box.
    c_->setSearchBox(busca_);
    rotulo(QStringLiteral("ALUNO"), busca_, 0);

    buscaMae_ = new QLineEdit(caixa);
    buscaMae_->setObjectName(QStringLiteral("Editbuscamae"));
    // textChanged fires on every change, so each keystroke re-filters by the mother's name.
    connect(buscaMae_, &QLineEdit::textChanged, this, &TFormCadastroAluno::EditbuscamaeChange);
    rotulo(QStringLiteral("MAE"), buscaMae_, 1);

    // Typed in, but it filters nothing.
    buscaObs_ = new QLineEdit(caixa);
    buscaObs_->setObjectName(QStringLiteral("Editbuscaobs"));
    rotulo(QStringLiteral("OBS"), buscaObs_, 2);

    buscaTelefone_ = new QLineEdit(caixa);
    buscaTelefone_->setObjectName(QStringLiteral("Editbuscatelefone"));
    buscaTelefone_->setInputMask(widgets::EditMask(widgets::masks::telephone).inputMask());
    // textEdited fires only on user edits, not when setInputMask or code changes the text, so
    // building the box applies no filter.
    connect(buscaTelefone_, &QLineEdit::textEdited, this, [this] { EditbuscatelefoneChange(); });
    // Added without rotulo, so the phone search has no caption above it.
    l->addWidget(buscaTelefone_, 1, 3);

    QWidget *navegacao = records::navigator(c_->dataset(), QStringLiteral("DBNavigator1"), caixa);
    l->addWidget(navegacao, 1, 4);
    // Only the four search columns stretch; the navigator in column 4 keeps its natural width.
    for (int c = 0; c < 4; ++c)
        l->setColumnStretch(c, 1);
    return caixa;
}

// ---------------------------------------------------------------------------------------------
// handlers

void TFormCadastroAluno::formShow()
{
    // Runs on each mostrada from the controller, putting the cursor in the name search.
    busca_->setFocus(Qt::OtherFocusReason);
}

void TFormCadastroAluno::bntfotoClick()
{
    // The picture box refuses a file that is no picture, with its message, and keeps the photo.
    foto_->loadFromFile();
}

void TFormCadastroAluno::EditbuscamaeChange(const QString &texto)
{
    // A prefix match: typing "ANA" filters to mothers whose name begins with ANA. Clearing the box
    // leaves only the "%" pattern.
    c_->filtra(QStringLiteral("mae like ") + data::quoted(texto + QLatin1Char('%')));
}

QString TFormCadastroAluno::textoTelefone() const
{
    // displayText still holds the mask's blank positions; EditMask's storedText turns it into the
    // form used for the comparison.
    return widgets::EditMask(widgets::masks::telephone).storedText(buscaTelefone_->displayText());
}

void TFormCadastroAluno::EditbuscatelefoneChange()
{
    // A prefix match on the student's phone, rebuilt after each user edit.
    c_->filtra(QStringLiteral("TELEFONE_ALUNO like ") + data::quoted(textoTelefone() + QLatin1Char('%')));
}

void TFormCadastroAluno::atualizaIdade()
{
    // A blank or impossible date has no age: the label goes empty.
    const auto d = data::currentDate(*c_->dataset(), QStringLiteral("DN"));
    // fnc_idade_anos gives the text shown, and it is computed only when a date was read.
    idade_->setText(d ? rules::fnc_idade_anos(*d) : QString());
}

// Reads the field's text rather than the row, so the age follows what was typed before it is
// written to the dataset.
void TFormCadastroAluno::saiDataNasc()
{
    const auto d = rules::lerData(rules::textoDoCampo(dataNasc_));
    idade_->setText(d ? rules::fnc_idade_anos(*d) : QString());
}

bool TFormCadastroAluno::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dataNasc_ && event->type() == QEvent::FocusOut) {
        // A text that is no date has no age and raises no error: the field keeps it as typed and
        // is not written into the row.
        if (rules::fnc_ValidaData(rules::textoDoCampo(dataNasc_)).deveParar()) {
            idade_->clear();
            // Returning true keeps the FocusOut event from reaching the field.
            return true;
        }
        // A valid date updates the age; returning false lets the field handle its focus-out as
        // usual.
        widgets::guarded(this, [this] { saiDataNasc(); });
        return false;
    }
    if (watched == contato_ && event->type() == QEvent::FocusOut) {
        // Leaving "CONTATO" goes on to "DN", once the focus change under way is over.
        QTimer::singleShot(0, this, [this] {
            // When the data controls are disabled, the jump to DN is skipped and focus stays where
            // it went.
            if (dataNasc_->isEnabled())
                dataNasc_->setFocus(Qt::OtherFocusReason);
        });
        return false;
    }
    // Every other event and watched object is handled by RecordWindow.
    return RecordWindow::eventFilter(watched, event);
}
