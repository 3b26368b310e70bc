/*
 * Shows the employee register for reading only. The boxes come from montaFormularioFuncionario,
 * the same builder the register uses, and are bound to the employee dataset with the photograph
 * beside them. A name search and a list grid sit below. The controller declares only the Sair
 * step, so the window never enters editing.
 */
#include "staff/TFormPesquisaFuncionario.h"
#include "staff/FormularioFuncionario.h"

#include "app/TDM.h"
#include "records/Parts.h"
#include "records/RecordController.h"
#include "widgets/DBGrid.h"
#include "widgets/DBImage.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using records::Button;
using records::Field;

TFormPesquisaFuncionario::TFormPesquisaFuncionario(QWidget *parent)
    : TFormPesquisaFuncionario(records::modulo(), parent)
{
}

TFormPesquisaFuncionario::TFormPesquisaFuncionario(TDM &dm, QWidget *parent)
    : RecordWindow(parent),
      // Only "Sair": nothing is ever edited here, so nothing holds the window open (G), and the
      // dataset opened with the window is closed with it (O, R).
      c_(new records::RecordController(dm,
                                       {.dataset = dm.cds_funcionario,
                                        .search = QStringLiteral("NOME like "),
                                        .variants = QStringLiteral("O, R, G"),
                                        .dataLink = QStringLiteral("dsfuncionario"),
                                        .steps = Button::Sair},
                                       this))
{
    setObjectName(QStringLiteral("FormPesquisaFuncionario"));
    setWindowTitle(QStringLiteral("SME - LISTA DE FUNCIONARIOS"));
    addController(c_);

    auto *root = new QVBoxLayout(this);
    // The bar carries only Sair, the one step the controller declares.
    auto *bar = new records::ButtonBar(*c_, this);
    bar->addStep(Button::Sair);
    root->addWidget(bar);
    root->addWidget(montaCadastro());
    auto *busca = new QGroupBox(QStringLiteral("Digite para Localizar"), this);
    busca->setObjectName(QStringLiteral("GroupBusca"));
    auto *bl = new QHBoxLayout(busca);
    bl->addWidget(new records::SearchBox(*c_, busca));
    root->addWidget(busca);
    auto *lista = new widgets::DBGrid(c_->dataset(), this);
    lista->setObjectName(QStringLiteral("DBGrid1"));
    // Only the name, contact and function columns are listed.
    lista->setColumns(
        {{QStringLiteral("NOME"), {}}, {QStringLiteral("CONTATO"), {}}, {QStringLiteral("FUNCAO"), {}}});
    root->addWidget(lista, 1);
    resize(1000, 700);
    c_->start();
}

TFormPesquisaFuncionario::~TFormPesquisaFuncionario() = default;

QWidget *TFormPesquisaFuncionario::montaCadastro()
{
    auto *pagina = new QWidget(this);
    pagina->setObjectName(QStringLiteral("PanelCadastro"));
    auto *fora = new QHBoxLayout(pagina);
    auto *grade = new QGridLayout;
    grade->setVerticalSpacing(1);
    fora->addLayout(grade, 1);
    // The FormGrid places the register's boxes into grade through the controller.
    records::FormGrid form(*c_, grade, pagina);
    // The register's boxes, read-only here: this window never enters the editing state.
    staff::montaFormularioFuncionario(form);
    // Stretching the row that form.row() returns after the boxes keeps them packed at the top.
    grade->setRowStretch(form.row(), 1);

    // The static_cast relies on makeField building a DBImage for Field::Picture.
    auto *foto = static_cast<widgets::DBImage *>(
        records::makeField(*c_, QStringLiteral("dbfoto"), QStringLiteral("FOTO"), Field::Picture, pagina));
    // A fixed 170 by 200 pixels and top alignment keep the photo the same size beside the
    // stretching form.
    foto->setFixedSize(170, 200);
    foto->setFrameShape(QFrame::Box);
    fora->addWidget(foto, 0, Qt::AlignTop);
    return pagina;
}
