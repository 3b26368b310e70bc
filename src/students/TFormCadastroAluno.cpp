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

void pinta(QWidget *w, QPalette::ColorRole papel, const QColor &cor)
{
    QPalette p = w->palette();
    p.setColor(papel, cor);
    w->setPalette(p);
}

QPushButton *botaoDeNavegacao(QStyle::StandardPixmap icone, const char *nome, const QString &dica, QWidget *parent)
{
    auto *b = new QPushButton(parent->style()->standardIcon(icone), QString(), parent);
    b->setObjectName(QString::fromLatin1(nome));
    b->setToolTip(dica);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// A grid of labelled fields: each label above its control, placed by row and column.
class Formulario {
public:
    Formulario(records::RecordController &c, QWidget *pagina) : c_(c), pagina_(pagina), grade_(new QGridLayout(pagina))
    {
        grade_->setVerticalSpacing(1);
    }
    QWidget *campo(const char *nome, const char *coluna, Field tipo)
    {
        return records::makeField(c_, QString::fromLatin1(nome), QString::fromLatin1(coluna), tipo, pagina_);
    }
    QLineEdit *texto(const char *nome, const char *coluna)
    {
        return static_cast<QLineEdit *>(campo(nome, coluna, Field::UpperCase));
    }
    widgets::DBComboBox *lista(const char *nome, const char *coluna, const QStringList &itens, bool digitavel = false)
    {
        return records::makePickList(c_, QString::fromLatin1(nome), QString::fromLatin1(coluna), itens, digitavel,
                                     pagina_);
    }
    void poe(const QString &rotulo, QWidget *w, int linha, int col, int span = 1)
    {
        auto *l = new QLabel(rotulo, pagina_);
        l->setBuddy(w);
        c_.setCaption(w, rotulo);
        grade_->addWidget(l, linha * 2, col, 1, span);
        grade_->addWidget(w, linha * 2 + 1, col, 1, span);
    }
    void fecha(int linhas, int colunas)
    {
        grade_->setRowStretch(linhas * 2, 1);
        for (int c = 0; c < colunas; ++c)
            grade_->setColumnStretch(c, 1);
    }

private:
    records::RecordController &c_;
    QWidget *pagina_;
    QGridLayout *grade_;
};

} // namespace

TFormCadastroAluno::TFormCadastroAluno(QWidget *parent) : TFormCadastroAluno(records::modulo(), parent) {}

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
    montaMenus();
    root->addWidget(montaCabecalho());
    auto *corpo = new QHBoxLayout;
    corpo->setContentsMargins(6, 6, 6, 6);
    corpo->addWidget(montaPaginas(), 3);
    corpo->addWidget(montaLista(), 1);
    root->addLayout(corpo, 1);
    root->addWidget(montaBuscas());

    connect(c_, &records::RecordController::mostrada, this, &TFormCadastroAluno::formShow);
    resize(1280, 760);

    c_->start();
    widgets::guarded(this, [this] { atualizaIdade(); });
}

TFormCadastroAluno::~TFormCadastroAluno() = default;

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
    Formulario f(*c_, faixa);
    f.poe(QStringLiteral("CODIGO"), f.campo("dbid", "ID", Field::Key), 0, 0);
    auto *matricula = f.texto("dbcodigo", "CODIGO");
    f.poe(QStringLiteral("MATRICULA"), matricula, 0, 1);
    auto *nome = f.texto("dbnome", "NOME");
    f.poe(QStringLiteral("NOME"), nome, 0, 2, 3);
    f.poe(QString::fromUtf8("SITUAÇÃO"),
          f.lista("dbsituacao", "SITUACAO", {QStringLiteral("ATIVO"), QStringLiteral("INATIVO")}), 0, 5);
    contato_ = static_cast<QLineEdit *>(f.campo("dbtelefonealuno", "TELEFONE_ALUNO", Field::Phone));
    contato_->installEventFilter(this);
    f.poe(QStringLiteral("CONTATO"), contato_, 0, 6);
    rules::instalaLimpezaAoSair(nome);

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
    foto_ = static_cast<widgets::DBImage *>(f.campo("dbfoto", "FOTO", Field::Picture));
    foto_->setFixedSize(96, 112);
    foto_->setFrameShape(QFrame::Box);
    grade->addWidget(foto_, 0, 9, 2, 1);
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
    Formulario f(*c_, p);
    f.poe(QStringLiteral("SEXO"), f.lista("dbsexo", "SEXO", {QStringLiteral("M"), QStringLiteral("F")}), 0, 0);
    dataNasc_ = static_cast<widgets::DBEdit *>(f.campo("dbdn", "DN", Field::Date));
    dataNasc_->installEventFilter(this);
    f.poe(QStringLiteral("DN"), dataNasc_, 0, 1);
    f.poe(QStringLiteral("ESTADO_CIVIL"),
          f.lista("dbestadocivil", "ESTADO_CIVIL",
                  {QStringLiteral("SOLTEIRO(A)"), QStringLiteral("CASADO(A)"), QStringLiteral("DIVORCIADO(A)"),
                   QStringLiteral("OUTROS")},
                  true),
          0, 2);
    f.poe(QStringLiteral("RACA"),
          f.lista("dbraca", "RACA",
                  {QStringLiteral("BRANCA"), QStringLiteral("INDIGENA"), QStringLiteral("NEGRA"),
                   QStringLiteral("PARDA"), QStringLiteral("OUTROS")},
                  true),
          0, 3);
    QLineEdit *natural = f.texto("dbnaturalidadecidade", "NATURALIDADE_CIDADE");
    f.poe(QStringLiteral("NATURAL"), natural, 1, 0, 3);
    f.poe(QStringLiteral("UF"), f.lista("dbnaturalidadeuf", "NATURALIDADE_UF", estados()), 1, 3);

    QLineEdit *logradouro = f.texto("dbendereco", "ENDERECO");
    f.poe(QStringLiteral("LOGRADOURO"), logradouro, 2, 0, 2);
    QLineEdit *numero = f.texto("dbnumend", "NUMEND");
    f.poe(QStringLiteral("NUM"), numero, 2, 2);
    QLineEdit *complemento = f.texto("dbcomplemento", "COMPLEMENTO");
    f.poe(QStringLiteral("COMPLEMENTO"), complemento, 2, 3);
    QLineEdit *bairro = f.texto("dbbairro", "BAIRRO");
    f.poe(QStringLiteral("BAIRRO"), bairro, 3, 0, 2);
    f.poe(QStringLiteral("CEP"), f.campo("dbcep", "CEP", Field::Cep), 3, 2);
    f.poe(QStringLiteral("UF"), f.lista("dbuf", "UF", estados()), 3, 3);
    QLineEdit *municipio = f.texto("dbcidade", "CIDADE");
    f.poe(QStringLiteral("MUNICIPIO"), municipio, 4, 0, 2);
    QLineEdit *distrito = f.texto("dbdistrito", "DISTRITO");
    f.poe(QStringLiteral("DISTRITO"), distrito, 4, 2);
    QLineEdit *zona = f.texto("dbzonaresidencial", "ZONA_RESIDENCIAL");
    f.poe(QStringLiteral("ZONA"), zona, 4, 3);

    f.poe(QStringLiteral("RG"), f.texto("dbrgaluno", "RG_ALUNO"), 5, 0);
    f.poe(QStringLiteral("DATA_EXP_RG"), f.campo("dbrgdataexp", "RG_DATA_EXP", Field::Date), 5, 1);
    f.poe(QStringLiteral("ORGAO_EXP_RG"), f.texto("dbrgorgaoexp", "RG_ORGAO_EXP"), 5, 2);
    auto *cpf = static_cast<QLineEdit *>(f.campo("dbcpf", "CPF", Field::Cpf));
    f.poe(QStringLiteral("CPF"), cpf, 5, 3);
    f.poe(QStringLiteral("NIS"), f.texto("dbnis", "NIS"), 6, 0);

    QLineEdit *cartorio = f.texto("dbcartorio", "CARTORIO");
    f.poe(QStringLiteral("CARTORIO"), cartorio, 6, 1, 3);
    QLineEdit *matricula = f.texto("dbcertidaomatricnova", "CERTIDAO_MATRIC_NOVA");
    f.poe(QStringLiteral("MATRICULA"), matricula, 7, 0, 2);
    QLineEdit *livro = f.texto("dbcertidaolivro", "CERTIDAO_LIVRO");
    f.poe(QStringLiteral("LIVRO"), livro, 7, 2);
    QLineEdit *termo = f.texto("dbcertidaotermo", "CERTIDAO_TERMO");
    f.poe(QStringLiteral("TERMO"), termo, 7, 3);
    f.poe(QStringLiteral("DATA"), f.campo("dbcertidaodata", "CERTIDAO_DATA", Field::Date), 8, 0);
    QLineEdit *folha = f.texto("dbcertidaofolha", "CERTIDAO_FOLHA");
    f.poe(QStringLiteral("FOLHA"), folha, 8, 1);
    QLineEdit *cidade = f.texto("dbcertidaocidade", "CERTIDAO_CIDADE");
    f.poe(QStringLiteral("CIDADE"), cidade, 8, 2);
    f.poe(QStringLiteral("UF"), f.lista("dbcertidaouf", "CERTIDAO_UF", estados()), 8, 3);
    f.fecha(9, 4);

    for (QLineEdit *e : {municipio, natural, logradouro, bairro, complemento, distrito, zona, cartorio, cidade, folha,
                         livro, matricula, termo})
        rules::instalaLimpezaAoSair(e);
    return p;
}

QWidget *TFormCadastroAluno::montaPagina2()
{
    auto *p = new QWidget(this);
    p->setObjectName(QStringLiteral("TabSheet2"));
    Formulario f(*c_, p);
    QLineEdit *mae = f.texto("dbmae", "MAE");
    f.poe(QStringLiteral("MAE"), mae, 0, 0, 4);
    QLineEdit *rg = f.texto("dbmaerg", "MAE_RG");
    f.poe(QStringLiteral("RG"), rg, 1, 0);
    f.poe(QStringLiteral("ORG. EXP"), f.texto("dbmaeorgepedirg", "MAE_ORG_EPEDI_RG"), 1, 1);
    f.poe(QStringLiteral("DATA EXP."), f.campo("dbmaergdata", "MAE_RG_DATA", Field::Date), 1, 2);
    f.poe(QStringLiteral("RG UF"), f.lista("dbmaerguf", "MAE_RG_UF", estados()), 1, 3);
    f.poe(QStringLiteral("NIS"), f.texto("dbmaenis", "MAE_NIS"), 2, 0);
    f.poe(QStringLiteral("CPF"), f.campo("dbmaecpf", "MAE_CPF", Field::Cpf), 2, 1);
    f.fecha(3, 4);
    rules::instalaLimpezaAoSair(mae);
    rules::instalaLimpezaAoSair(rg);
    return p;
}

QWidget *TFormCadastroAluno::montaLista()
{
    grade_ = new widgets::DBGrid(c_->dataset(), this);
    grade_->setObjectName(QStringLiteral("DBGrid1"));
    grade_->setColumns({{QStringLiteral("NOME"), QStringLiteral("NOME")}});
    grade_->installEventFilter(this);
    connect(grade_, &widgets::DBGrid::rowClicked, this, [this] {
        if (!repassandoTecla_)
            atualizaIdade();
    });
    return grade_;
}

QWidget *TFormCadastroAluno::montaBuscas()
{
    auto *caixa = new QGroupBox(QStringLiteral("Digite para Localizar"), this);
    caixa->setObjectName(QStringLiteral("GroupBox1"));
    auto *l = new QGridLayout(caixa);
    auto rotulo = [&](const QString &texto, QWidget *w, int col) {
        auto *r = new QLabel(texto, caixa);
        r->setBuddy(w);
        l->addWidget(r, 0, col);
        l->addWidget(w, 1, col);
    };
    busca_ = new records::SearchBox(*c_, caixa);
    c_->setSearchBox(busca_);
    rotulo(QStringLiteral("ALUNO"), busca_, 0);

    buscaMae_ = new QLineEdit(caixa);
    buscaMae_->setObjectName(QStringLiteral("Editbuscamae"));
    connect(buscaMae_, &QLineEdit::textChanged, this, &TFormCadastroAluno::EditbuscamaeChange);
    rotulo(QStringLiteral("MAE"), buscaMae_, 1);

    // Typed in, but it filters nothing.
    buscaObs_ = new QLineEdit(caixa);
    buscaObs_->setObjectName(QStringLiteral("Editbuscaobs"));
    rotulo(QStringLiteral("OBS"), buscaObs_, 2);

    buscaTelefone_ = new QLineEdit(caixa);
    buscaTelefone_->setObjectName(QStringLiteral("Editbuscatelefone"));
    buscaTelefone_->setInputMask(widgets::EditMask(widgets::masks::telephone).inputMask());
    connect(buscaTelefone_, &QLineEdit::textEdited, this, [this] { EditbuscatelefoneChange(); });
    l->addWidget(buscaTelefone_, 1, 3);

    auto *navegacao = new QWidget(caixa);
    navegacao->setObjectName(QStringLiteral("DBNavigator1"));
    auto *nl = new QHBoxLayout(navegacao);
    nl->setContentsMargins(0, 0, 0, 0);
    nl->setSpacing(1);
    auto passo = [&](const char *nome, QStyle::StandardPixmap icone, const QString &dica, auto mover) {
        QPushButton *b = botaoDeNavegacao(icone, nome, dica, navegacao);
        nl->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, mover] {
            widgets::guarded(this, [this, &mover] {
                data::TableDataset *d = c_->dataset();
                if (d->isActive() && !d->isEditing())
                    mover(d);
            });
        });
    };
    passo("bntprimeiro", QStyle::SP_MediaSkipBackward, QStringLiteral("Primeiro"),
          [](data::TableDataset *d) { d->first(); });
    passo("bntanterior", QStyle::SP_MediaSeekBackward, QStringLiteral("Anterior"),
          [](data::TableDataset *d) { d->prior(); });
    passo("bntproximo", QStyle::SP_MediaSeekForward, QStringLiteral("Proximo"),
          [](data::TableDataset *d) { d->next(); });
    passo("bntultimo", QStyle::SP_MediaSkipForward, QStringLiteral("Ultimo"),
          [](data::TableDataset *d) { d->last(); });
    l->addWidget(navegacao, 1, 4);
    for (int c = 0; c < 4; ++c)
        l->setColumnStretch(c, 1);
    return caixa;
}

// ---------------------------------------------------------------------------------------------
// handlers

void TFormCadastroAluno::formShow()
{
    busca_->setFocus(Qt::OtherFocusReason);
}

void TFormCadastroAluno::bntfotoClick()
{
    // The picture box refuses a file that is no picture, with its message, and keeps the photo.
    foto_->loadFromFile();
}

void TFormCadastroAluno::EditbuscamaeChange(const QString &texto)
{
    c_->filtra(QStringLiteral("mae like ") + data::quoted(texto + QLatin1Char('%')));
}

QString TFormCadastroAluno::textoTelefone() const
{
    return widgets::EditMask(widgets::masks::telephone).storedText(buscaTelefone_->displayText());
}

void TFormCadastroAluno::EditbuscatelefoneChange()
{
    c_->filtra(QStringLiteral("TELEFONE_ALUNO like ") + data::quoted(textoTelefone() + QLatin1Char('%')));
}

void TFormCadastroAluno::atualizaIdade()
{
    // A blank or impossible date has no age: the label goes empty.
    const auto d = data::currentDate(*c_->dataset(), QStringLiteral("DN"));
    idade_->setText(d ? rules::fnc_idade_anos(*d) : QString());
}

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
            return true;
        }
        widgets::guarded(this, [this] { saiDataNasc(); });
        return false;
    }
    if (watched == contato_ && event->type() == QEvent::FocusOut) {
        // Leaving "CONTATO" goes on to "DN", once the focus change under way is over.
        QTimer::singleShot(0, this, [this] {
            if (dataNasc_->isEnabled())
                dataNasc_->setFocus(Qt::OtherFocusReason);
        });
        return false;
    }
    if (watched == grade_ && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(event)->key();
        if ((k != Qt::Key_Up && k != Qt::Key_Down) || repassandoTecla_)
            return false;
        // The label is that of the row current when the key goes down, before the grid moves.
        atualizaIdade();
        repassandoTecla_ = true;
        QCoreApplication::sendEvent(grade_, event);
        repassandoTecla_ = false;
        return true;
    }
    return RecordWindow::eventFilter(watched, event);
}
