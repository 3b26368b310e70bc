/*
 * Builds the technical team's follow-up register around a RecordController over cds_equipe_tec. A
 * title and a button bar sit on top, the record's form on the left, and the search boxes over the
 * row list on the right. The form's birth-date box, the red age label under the form and the list
 * are handed to a RotuloIdade, which keeps the label on the current row. Novo stamps today's date
 * into DATA_ATD, and showing the window refreshes the age and focuses the pupil search. The
 * teacher box refilters the list on every change, and Imprimir opens the follow-up report.
 */
#include "staff/TFormCadastroEquipeTecnica.h"

#include "app/Installation.h"
#include "app/TDM.h"
#include "data/FilterExpression.h"
#include "records/Parts.h"
#include "records/RecordController.h"
#include "rules/PickLists.h"
#include "seams/Clock.h"
#include "staff/RotuloIdade.h"
#include "staff/TFormRelEquipeTec.h"
#include "widgets/DBComboBox.h"
#include "widgets/DBEdit.h"
#include "widgets/DBGrid.h"
#include "widgets/EditMask.h"
#include "widgets/Guarded.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using records::Button;
using records::Field;

// Uses the TDM returned by records::modulo().
TFormCadastroEquipeTecnica::TFormCadastroEquipeTecnica(QWidget *parent)
    : TFormCadastroEquipeTecnica(records::modulo(), parent)
{
}

// The controller gets the dataset, its key field and generator, the control that must be filled,
// the search prefix and the data link name. It is made before the body runs, so every part built
// below can use c_.
TFormCadastroEquipeTecnica::TFormCadastroEquipeTecnica(TDM &dm, QWidget *parent)
    : RecordWindow(parent), dm_(dm),
      c_(new records::RecordController(dm,
                                       {.dataset = dm.cds_equipe_tec,
                                        .keyField = QStringLiteral("ID"),
                                        .keyGenerator = QStringLiteral("SP_GEN_SPEDAGOGICO_ID"),
                                        .requiredControl = QStringLiteral("dbaluno"),
                                        .search = QStringLiteral("ALUNO like "),
                                        .variants = QStringLiteral("O, R+, E"),
                                        .dataLink = QStringLiteral("dsequipe_tec")},
                                       this))
{
    setObjectName(QStringLiteral("FormCadastroEquipeTecnica"));
    setWindowTitle(QStringLiteral("FormCadastroEquipeTecnica"));
    addController(c_);

    // Zero margins and spacing, so the title banner and the bar reach the window's edges.
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(montaTitulo());
    root->addWidget(montaBarra());
    auto *corpo = new QHBoxLayout;
    corpo->setContentsMargins(6, 6, 6, 6);
    corpo->addWidget(montaCadastro(), 3);
    auto *lado = new QVBoxLayout;
    lado->addWidget(montaBusca());
    // Built over the controller's dataset. DATA_ATD is captioned DATA; the other two columns keep
    // their default captions.
    lista_ = new widgets::DBGrid(c_->dataset(), this);
    lista_->setObjectName(QStringLiteral("DBGrid1"));
    lista_->setColumns({{QStringLiteral("DATA_ATD"), QStringLiteral("DATA")},
                        {QStringLiteral("ALUNO"), {}},
                        {QStringLiteral("DN"), {}}});
    lado->addWidget(lista_, 1);
    corpo->addLayout(lado, 2);
    root->addLayout(corpo, 1);

    // Needs idade_ and dn_, which montaCadastro sets, and lista_ from just above, so it must stay
    // after both.
    rotuloIdade_ = new staff::RotuloIdade(idade_, dn_, lista_, this);
    // Each new record starts with today's date, taken through seams::today().
    connect(c_, &records::RecordController::registroNovo, this,
            [this] { c_->dataset()->setValue(QStringLiteral("DATA_ATD"), fb::Value(seams::today())); });
    connect(c_, &records::RecordController::mostrada, this, &TFormCadastroEquipeTecnica::formShow);
    resize(1200, 760);

    // Started only after the list, the label and the connections exist.
    c_->start();
    // The dataset was opened by the controller: the age of the first row.
    rotuloIdade_->atualiza();
}

TFormCadastroEquipeTecnica::~TFormCadastroEquipeTecnica()
{
    // The boxes it watches go after this body: none of their last events reaches the label.
    delete rotuloIdade_;
}

// ---------------------------------------------------------------------------------------------
// layout

QWidget *TFormCadastroEquipeTecnica::montaTitulo()
{
    return records::titleBanner(QStringLiteral("FICHA DE ACOMPANHAMENTO INICIAL"), this);
}

QWidget *TFormCadastroEquipeTecnica::montaBarra()
{
    // Steps in bar order: Novo, Gravar, Excluir, Cancelar and Editar, then Imprimir, with Sair
    // last.
    auto *bar = new records::ButtonBar(*c_, this);
    bar->addSteps({Button::Novo, Button::Gravar, Button::Excluir, Button::Cancelar, Button::Editar});
    QPushButton *imprimir = bar->addButton(QStringLiteral("bntimprimir"), QStringLiteral("Imprimir"),
                                           QStringLiteral("Imprimir"), QStyle::SP_FileDialogInfoView);
    bar->addStep(Button::Sair);
    connect(imprimir, &QPushButton::clicked, this, &TFormCadastroEquipeTecnica::bntimprimirClick);
    return bar;
}

QWidget *TFormCadastroEquipeTecnica::montaCadastro()
{
    auto *pagina = new QWidget(this);
    pagina->setObjectName(QStringLiteral("PanelCadastro"));
    auto *grade = new QGridLayout(pagina);
    grade->setContentsMargins(0, 0, 0, 0);
    grade->setVerticalSpacing(1);
    // This form uses four grid columns. put places each caption and box at a start column with a
    // span.
    records::FormGrid form(*c_, grade, pagina);
    // Every pick list of this form goes to the same controller and page, and each passes false.
    auto lista = [&](const char *nome, const char *coluna, const QStringList &itens) {
        return records::makePickList(*c_, QString::fromLatin1(nome), QString::fromLatin1(coluna), itens,
                                     false, pagina);
    };

    form.put(QString::fromUtf8("Código"), form.field("dbid", "ID", Field::Key), 0, 1);
    // The attendance date is stamped by "Novo", never typed.
    auto *dataAtd = new widgets::DBEdit(c_->dataLink(), QStringLiteral("DATA_ATD"), pagina);
    dataAtd->setObjectName(QStringLiteral("dbdataatd"));
    dataAtd->setEditMask(widgets::masks::date);
    dataAtd->setNeverTyped();
    form.put(QStringLiteral("Data Cadastrdo"), dataAtd, 1, 1);
    form.nextLine();
    form.put(QStringLiteral("Escola"),
           lista("dbescola", "ESCOLA",
                 app::installation().schoolList(app::InstallationData::SchoolList::Referral)),
           0, 4);
    form.nextLine();
    form.put(QStringLiteral("Aluno"), form.field("dbaluno", "ALUNO", Field::UpperCase), 0, 3);
    // Kept as a DBEdit so the age label can watch it as a line edit.
    dn_ = static_cast<widgets::DBEdit *>(form.field("dbdn", "DN", Field::Date));
    form.put(QStringLiteral("Data Nascimento"), dn_, 3, 1);
    form.nextLine();
    form.put(QStringLiteral("Responsavel"), form.field("dbresponsavel", "RESPONSAVEL", Field::UpperCase), 0, 3);
    form.put(QStringLiteral("Contato"), form.field("dbcontato", "CONTATO", Field::Phone), 3, 1);
    form.nextLine();
    form.put(QString::fromUtf8("Endereço"), form.field("dbend", "ENDERECO", Field::UpperCase), 0, 4);
    form.nextLine();
    form.put(QStringLiteral("Serie"), lista("dbserie", "SERIE", rules::listaSeries()), 0, 2);
    form.put(QStringLiteral("Turno"), lista("dbturno", "TURNO", rules::listaTurnos()), 2, 2);
    form.nextLine();
    form.put(QStringLiteral("Professor"), form.field("dbprof", "PROFESSOR", Field::UpperCase), 0, 2);
    form.put(QStringLiteral("Supervisor"), form.field("dbsupervisor", "SUPERVISOR", Field::UpperCase), 2, 2);
    form.nextLine();
    // The three long texts hold several lines: Enter breaks a line there.
    form.put(QStringLiteral("Queixa"), form.field("dbqueixa", "QUEIXA", Field::Memo), 0, 4);
    form.nextLine();
    form.put(QString::fromUtf8("Observação"), form.field("dbobs", "OBS", Field::Memo), 0, 4);
    form.nextLine();
    form.put(QStringLiteral("Encaminhamento"), form.field("dbencaminhamento", "ENCAMINHAMENTO", Field::Memo), 0, 4);
    form.nextLine();
    // The empty row after the last line takes the spare height, keeping the lines packed at the
    // top.
    grade->setRowStretch(form.row(), 1);
    // Equal stretch on the four columns, so a span of 2 is half the width.
    for (int c = 0; c < 4; ++c)
        grade->setColumnStretch(c, 1);

    auto *faixa = new QWidget(pagina);
    faixa->setObjectName(QStringLiteral("PanelIdade"));
    auto *fl = new QHBoxLayout(faixa);
    fl->setContentsMargins(0, 4, 0, 0);
    idade_ = new QLabel(faixa);
    idade_->setObjectName(QStringLiteral("lb_idade"));
    QFont f = idade_->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 6);
    idade_->setFont(f);
    QPalette p = idade_->palette();
    p.setColor(QPalette::WindowText, QColor(0xff, 0x00, 0x00));
    idade_->setPalette(p);
    fl->addWidget(idade_);
    // Placed one row below the stretch row, across all four columns.
    grade->addWidget(faixa, form.row() + 1, 0, 1, 4);
    return pagina;
}

QWidget *TFormCadastroEquipeTecnica::montaBusca()
{
    auto *caixa = new QGroupBox(this);
    caixa->setObjectName(QStringLiteral("GroupBusca"));
    auto *l = new QGridLayout(caixa);
    buscaAluno_ = new records::SearchBox(*c_, caixa);
    // The teacher is stored in capitals; this box leaves the letters as typed.
    buscaProf_ = new QLineEdit(caixa);
    buscaProf_->setObjectName(QStringLiteral("edtbuscaProf"));
    l->addWidget(new QLabel(QStringLiteral("Aluno"), caixa), 0, 0);
    l->addWidget(buscaAluno_, 1, 0);
    l->addWidget(new QLabel(QStringLiteral("Aluno"), caixa), 0, 1);
    l->addWidget(buscaProf_, 1, 1);
    // Every change, including clearing the box, refilters the list.
    connect(buscaProf_, &QLineEdit::textChanged, this, &TFormCadastroEquipeTecnica::edtbuscaProfChange);
    return caixa;
}

// ---------------------------------------------------------------------------------------------
// steps

void TFormCadastroEquipeTecnica::formShow()
{
    // The label is refreshed each time the controller reports the window shown, and then the pupil
    // search takes the focus.
    rotuloIdade_->atualiza();
    buscaAluno_->setFocus(Qt::OtherFocusReason);
}

void TFormCadastroEquipeTecnica::edtbuscaProfChange(const QString &texto)
{
    // Prefix match: typing ana filters on professor like the quoted text ana%. An empty box gives
    // just %, which matches every non-null teacher.
    c_->filtra(QStringLiteral("professor like ") + data::quoted(texto + QLatin1Char('%')));
}

void TFormCadastroEquipeTecnica::bntimprimirClick()
{
    widgets::guarded(this, [this] { staff::abrirRelEquipeTec(this); });
}
