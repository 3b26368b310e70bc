/*
 * Catalogue of schools over dm.cds_escola, keyed on ID_ESCOLA from SP_GEN_ESCOLA_ID and searched
 * with "ESCOLA like ". Besides the fields and grid, the constructor adds an Imprimir button that
 * calls the static abrirRelatorio hook. It also adds a row above the grid with the record count
 * and the current school's name. The count is refreshed when the controller signals mostrada, and
 * the name when the grid is clicked or a search is applied.
 */
#include "registers/TFormCadastroEscola.h"

#include "app/TDM.h"
#include "records/Parts.h"
#include "widgets/DBGrid.h"
#include "widgets/Guarded.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

// Starts empty, so Imprimir stays inert until some other code assigns it.
std::function<void(QWidget *)> TFormCadastroEscola::abrirRelatorio;

TFormCadastroEscola::TFormCadastroEscola(TDM &dm, QWidget *parent)
    : RecordScreen(dm,
                   {.title = QStringLiteral("CADASTRO DE ESCOLAS"),
                    .header = QStringLiteral("CADASTRO DE ESCOLA"),
                    .dataset = dm.cds_escola,
                    .keyField = QStringLiteral("ID_ESCOLA"),
                    .keyGenerator = QStringLiteral("SP_GEN_ESCOLA_ID"),
                    .requiredControl = QStringLiteral("dbnome"),
                    .search = QStringLiteral("ESCOLA like "),
                    .variants = QStringLiteral("R+, E"),
                    .dataLink = QStringLiteral("dsescola"),
                    .fixedDialog = true},
                   parent)
{
    using registers::Field;
    addField(QStringLiteral("Código"), QStringLiteral("dbid"), QStringLiteral("ID_ESCOLA"), Field::Key, 8);
    addField(QStringLiteral("Escola"), QStringLiteral("dbnome"), QStringLiteral("ESCOLA"), Field::UpperCase,
             45);
    addField(QStringLiteral("E-mail"), QStringLiteral("dbemail"), QStringLiteral("EMAIL"), Field::Text, 30);
    newFieldRow();
    addField(QStringLiteral("Contato"), QStringLiteral("dbcontato"), QStringLiteral("CONTATO"), Field::Phone,
             16);
    addField(QStringLiteral("Responsavel"), QStringLiteral("dbresponsavel"), QStringLiteral("RESPONSAVEL"),
             Field::UpperCase, 35);
    addField(QStringLiteral("Endereço"), QStringLiteral("dbendereco"), QStringLiteral("ENDERECO"),
             Field::UpperCase, 40);
    resize(860, 520);
    setGridColumns({{QStringLiteral("ESCOLA"), {}},
                    {QStringLiteral("EMAIL"), {}},
                    {QStringLiteral("CONTATO"), {}},
                    {QStringLiteral("RESPONSAVEL"), {}}});

    QPushButton *imprimir =
        bar()->addButton(QStringLiteral("bntimprimir"), QStringLiteral("Imprimir"), QStringLiteral("Imprimir"));
    connect(imprimir, &QPushButton::clicked, this, [this] { bntimprimirClick(); });

    auto *row = new QHBoxLayout();
    row->setContentsMargins(10, 4, 10, 4);
    auto *caption = new QLabel(QStringLiteral("Quantidade "), aboveGrid());
    quantidade_ = new QLabel(aboveGrid());
    quantidade_->setObjectName(QStringLiteral("lbquantidade"));
    nome_ = new QLabel(aboveGrid());
    nome_->setObjectName(QStringLiteral("pnescola"));
    nome_->setFrameShape(QFrame::Panel);
    nome_->setFrameShadow(QFrame::Sunken);
    nome_->setAlignment(Qt::AlignCenter);
    QFont f = nome_->font();
    f.setBold(true);
    nome_->setFont(f);
    row->addWidget(caption);
    row->addWidget(quantidade_);
    row->addSpacing(20);
    // Stretch factor 1 gives the name panel all the width left after the caption, the count and
    // the 20-pixel gap.
    row->addWidget(nome_, 1);
    // The row is added to the layout aboveGrid() already has, so aboveGrid() must have a layout by
    // this point.
    aboveGrid()->layout()->addItem(row);
    connect(grid(), &widgets::DBGrid::clicked, this, [this] { mostraNome(); });
    connect(controller(), &records::RecordController::mostrada, this, [this] { mostraQuantidade(); });
    connect(controller(), &records::RecordController::pesquisaAplicada, this, [this] { mostraNome(); });
    controller()->start();
}

void TFormCadastroEscola::mostraQuantidade()
{
    quantidade_->setText(QString::number(dataset()->recordCount()));
}

void TFormCadastroEscola::mostraNome()
{
    data::TableDataset *ds = dataset();
    // The name shows only when the dataset is active and either has rows or is editing; an
    // inactive dataset, or an empty one not being edited, blanks the label instead of reading
    // ESCOLA.
    nome_->setText(ds->isActive() && (!ds->isEmpty() || ds->isEditing())
                       ? ds->asString(QStringLiteral("ESCOLA"))
                       : QString());
}

void TFormCadastroEscola::bntimprimirClick()
{
    // With no hook set the click is ignored; otherwise the call runs inside widgets::guarded with
    // this window, which is also passed to the hook as the report's parent.
    if (abrirRelatorio)
        widgets::guarded(this, [this] { abrirRelatorio(this); });
}
