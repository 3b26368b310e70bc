#include "staff/TFormPesquisaFuncionario.h"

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
    records::FormGrid form(*c_, grade, pagina);
    // Every box is of the editable kinds the controller keeps disabled outside the editing
    // state, which this window never enters.
    auto rotulo = [&](const char *texto, const char *nome, const char *coluna, Field tipo, int col,
                      int span) {
        form.put(QString::fromLatin1(texto),
                 form.field(QString::fromLatin1(nome), QString::fromLatin1(coluna), tipo), col, span);
    };
    rotulo("CODIGO", "dbid", "ID", Field::Key, 0, 2);
    rotulo("MATRICULA", "dbmatricula", "MATRICULA", Field::Text, 2, 3);
    rotulo("USUARIO", "dbusuario", "USUARIO", Field::Key, 5, 3);
    rotulo("SEXO", "dbsexo", "SEXO", Field::Text, 8, 2);
    rotulo("DATA NASC.", "dbdn", "DN", Field::Date, 10, 2);
    form.nextLine();
    rotulo("NOME", "dbnome", "NOME", Field::UpperCase, 0, 8);
    rotulo("NATURALIDADE", "dbnatural", "NATURALIDADE", Field::UpperCase, 8, 4);
    form.nextLine();
    rotulo("ENDERECO", "dbendereco", "ENDERECO", Field::UpperCase, 0, 5);
    rotulo("NUM", "dbendnum", "NUMERO", Field::Text, 5, 1);
    rotulo("BAIRRO", "dbbairro", "BAIRRO", Field::UpperCase, 6, 3);
    rotulo("CIDADE", "dbcidade", "CIDADE", Field::UpperCase, 9, 3);
    form.nextLine();
    rotulo("TELEFONE", "dbcontato", "CONTATO", Field::Phone, 0, 2);
    rotulo("CARGO", "dbcargo", "FUNCAO", Field::UpperCase, 2, 6);
    rotulo("DATA AD.", "dbdataadm", "DATA_ADMISSAO", Field::Date, 8, 2);
    form.nextLine();
    rotulo("CPF", "dbcpf", "CPF", Field::Cpf, 0, 2);
    rotulo("RG", "dbrg", "RG", Field::Text, 2, 3);
    rotulo("DATA EXP.", "dbrgdata", "RG_D_EMISSAO", Field::Date, 5, 2);
    rotulo("ORGAO EXP.", "dbrgorgao", "RG_ORGAO", Field::UpperCase, 7, 2);
    rotulo("PASSAPORTE", "dbpassaporte", "PASSAPORTE", Field::Text, 9, 3);
    form.nextLine();
    rotulo("CNH", "dbcnh", "CNH", Field::Text, 0, 3);
    rotulo("CNH CAT.", "dbcnhcat", "CNH_CAT", Field::UpperCase, 3, 1);
    rotulo("TITULO", "dbtitulo", "TITULO_ELEITOR", Field::Text, 4, 4);
    rotulo("ZONA", "dbzona", "TITULO_ZONA", Field::Text, 8, 2);
    rotulo("SECAO", "dbsecao", "TITULO_SECAO", Field::Text, 10, 2);
    form.nextLine();
    rotulo("MAE", "dbmae", "MAE", Field::UpperCase, 0, 6);
    rotulo("PAI", "dbpai", "PAI", Field::UpperCase, 6, 6);
    form.nextLine();
    grade->setRowStretch(form.row(), 1);

    auto *foto = static_cast<widgets::DBImage *>(
        records::makeField(*c_, QStringLiteral("dbfoto"), QStringLiteral("FOTO"), Field::Picture, pagina));
    foto->setFixedSize(170, 200);
    foto->setFrameShape(QFrame::Box);
    fora->addWidget(foto, 0, Qt::AlignTop);
    return pagina;
}
