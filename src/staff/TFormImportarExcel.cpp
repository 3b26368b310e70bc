/*
 * Shows the payroll table FOLHA in a grid for browsing, with the controller's name search, a
 * job-title box that filters the same dataset, and a live line count. folhaSomenteLeitura builds
 * the controller declaration that this window shares with the import window, so both hold FOLHA in
 * the same way.
 */
#include "staff/TFormImportarExcel.h"

#include "app/TDM.h"
#include "data/FilterExpression.h"
#include "records/Parts.h"
#include "records/RecordController.h"
#include "widgets/Botao.h"
#include "widgets/DBGrid.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

records::RecordController::Declaration staff::folhaSomenteLeitura(TDM &dm)
{
    // An empty steps list gives the controller no editing steps, and the search prefix names the
    // SERVIDOR column.
    return {.dataset = dm.cds_folha,
            .search = QStringLiteral("SERVIDOR like "),
            .variants = QStringLiteral("G"),
            .dataLink = QStringLiteral("dsfolha"),
            .steps = {}};
}

TFormImportarExcel::TFormImportarExcel(QWidget *parent) : TFormImportarExcel(records::modulo(), parent) {}

TFormImportarExcel::TFormImportarExcel(TDM &dm, QWidget *parent)
    : RecordWindow(parent),
      c_(new records::RecordController(dm, staff::folhaSomenteLeitura(dm), this)),
      cargo_(new QLineEdit(this))
{
    setObjectName(QStringLiteral("FormImportarExcel"));
    setWindowTitle(QStringLiteral("FormImportarExcel"));
    addController(c_);

    auto *root = new QVBoxLayout(this);
    auto *grade = new widgets::DBGrid(c_->dataset(), this);
    grade->setObjectName(QStringLiteral("DBGrid1"));
    QList<data::DatasetModel::ColumnSpec> colunas;
    for (const char *c : {"ANO", "MES", "MATRICULA", "SERVIDOR", "CARGO", "VINCULO", "DPTO", "LOCAL", "VALOR"})
        colunas.append({QString::fromLatin1(c), {}});
    grade->setColumns(colunas);
    root->addWidget(grade, 1);

    auto *grupo = new QGroupBox(QStringLiteral("Digite para Localizar"), this);
    grupo->setObjectName(QStringLiteral("GroupBox1"));
    auto *linha = new QHBoxLayout(grupo);
    auto *nome = new records::SearchBox(*c_, grupo);
    nome->setMinimumWidth(320);
    auto *rotuloNome = new QLabel(QStringLiteral("NOME"), grupo);
    rotuloNome->setBuddy(nome);
    cargo_->setObjectName(QStringLiteral("edtcargo"));
    cargo_->setMinimumWidth(240);
    auto *rotuloCargo = new QLabel(QStringLiteral("CARGO"), grupo);
    rotuloCargo->setBuddy(cargo_);
    linha->addWidget(rotuloNome);
    linha->addWidget(nome);
    linha->addSpacing(24);
    linha->addWidget(rotuloCargo);
    linha->addWidget(cargo_);
    linha->addStretch(1);
    // How many lines the grid holds, as the boxes above leave it.
    auto *contagem = new QLabel(grupo);
    contagem->setObjectName(QStringLiteral("lbLinhas"));
    linha->addWidget(contagem);
    QPushButton *sair = widgets::botao(QStringLiteral("bntsair"), QStringLiteral("Sair"), grupo);
    linha->addWidget(sair);
    connect(sair, &QPushButton::clicked, this, &QWidget::close);
    root->addWidget(grupo);
    data::TableDataset *folha = c_->dataset();
    // Counts zero while the dataset is closed, since recordCount is asked only of an active
    // dataset; the count is redone on each row or state change and once right away for the opening
    // text.
    const auto conta = [contagem, folha] {
        contagem->setText(QStringLiteral("Linhas: %1").arg(folha->isActive() ? folha->recordCount() : 0));
    };
    // With contagem as the context, both connections end when the label is destroyed.
    connect(folha, &data::TableDataset::rowsChanged, contagem, conta);
    connect(folha, &data::TableDataset::stateChanged, contagem, conta);
    conta();

    connect(cargo_, &QLineEdit::textChanged, this, &TFormImportarExcel::pesquisaCargo);
    nome->setFocus(); // the clerk types the name first
    resize(1100, 700);
    setWindowState(Qt::WindowMaximized);
    c_->start();
}

TFormImportarExcel::~TFormImportarExcel() = default;

void TFormImportarExcel::keyPressEvent(QKeyEvent *event)
{
    // Only a viewer: nothing is typed here, so Esc simply leaves.
    if (event->key() == Qt::Key_Escape) {
        // The window closes without passing the key to the base class.
        close();
        return;
    }
    // Every other key gets RecordWindow's own handling.
    RecordWindow::keyPressEvent(event);
}

void TFormImportarExcel::pesquisaCargo(const QString &texto)
{
    // Typing PROF filters on cargo like the quoted PROF%, so titles match by their start; clearing
    // the box leaves only the % in the pattern.
    c_->filtra(QStringLiteral("cargo like ") + data::quoted(texto + QLatin1Char('%')));
}
