/*
 * Lets the clerk pick a workbook, shows it in a read-only preview grid, and then converts and
 * stores its lines in the payroll dataset, which a second grid shows below. importar fills the
 * ModeloPlanilha preview, and carregarDados works only from what that preview holds, so IMPORTAR
 * must come before Carregar Dados; a later import replaces the preview. The controller holds the
 * payroll through folhaSomenteLeitura, and the name search filters the lower grid through that
 * same controller. Long reads and writes run under an Ocupado wait cursor.
 */
#include "staff/TFormImportar.h"
#include "widgets/Botao.h"

#include "app/TDM.h"
#include "data/TableDataset.h"
#include "records/Parts.h"
#include "records/RecordController.h"
#include "seams/Messages.h"
#include "seams/Shell.h"
#include "sheets/Planilha.h"
#include "staff/CargaFolha.h"
#include "staff/ModeloPlanilha.h"
#include "staff/TFormImportarExcel.h"
#include "widgets/DBGrid.h"
#include "widgets/Guarded.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QPushButton *botao(const QString &texto, const QString &nome, QWidget *pai)
{
    // The caption comes first and the object name second, the reverse of widgets::botao; every
    // button gets the same minimum width of 120 so the three line up.
    QPushButton *b = widgets::botao(nome, texto, pai);
    b->setMinimumWidth(120);
    return b;
}

// The wait cursor while a long step runs.
struct Ocupado {
    // The cursor is pushed here and popped in the destructor, so it comes back even when the step
    // inside the block throws; copying is deleted so each push is matched by one pop.
    Ocupado() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Ocupado() { QApplication::restoreOverrideCursor(); }
    Ocupado(const Ocupado &) = delete;
    Ocupado &operator=(const Ocupado &) = delete;
};

} // namespace

TFormImportar::TFormImportar(QWidget *parent) : TFormImportar(records::modulo(), parent) {}

TFormImportar::TFormImportar(TDM &dm, QWidget *parent)
    : RecordWindow(parent),
      // Nothing is typed into the table here: the lines go in by "Carregar Dados" alone.
      c_(new records::RecordController(dm, staff::folhaSomenteLeitura(dm), this)),
      previa_(new staff::ModeloPlanilha(this)),
      grade_(new QTableView(this))
{
    setObjectName(QStringLiteral("FormImportar"));
    setWindowTitle(QStringLiteral("FormImportar"));
    addController(c_);

    auto *root = new QVBoxLayout(this);
    grade_->setObjectName(QStringLiteral("StringGrid1"));
    // The preview shows the workbook through ModeloPlanilha, not through the dataset, so nothing
    // read reaches FOLHA before carregarDados.
    grade_->setModel(previa_);
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grade_->verticalHeader()->setDefaultSectionSize(grade_->fontMetrics().height() + 6);
    grade_->horizontalHeader()->setDefaultSectionSize(110);
    root->addWidget(grade_, 1);

    auto *meio = new QHBoxLayout;
    auto *rotulo = new QLabel(QStringLiteral("NOME"), this);
    auto *busca = new records::SearchBox(*c_, this);
    busca->setMinimumWidth(320);
    rotulo->setBuddy(busca);
    meio->addWidget(rotulo);
    meio->addWidget(busca);
    meio->addStretch(1);
    auto *importa = botao(QStringLiteral("IMPORTAR"), QStringLiteral("BtnImportar"), this);
    auto *carrega = botao(QStringLiteral("Carregar Dados"), QStringLiteral("Button2"), this);
    auto *sair = botao(QStringLiteral("SAIR"), QStringLiteral("Button1"), this);
    meio->addWidget(importa);
    meio->addWidget(carrega);
    meio->addWidget(sair);
    root->addLayout(meio);

    auto *dados = new widgets::DBGrid(c_->dataset(), this);
    dados->setObjectName(QStringLiteral("DBGrid1"));
    QList<data::DatasetModel::ColumnSpec> colunas;
    for (const QString &c : staff::colunasFolha())
        colunas.append({c, {}});
    dados->setColumns(colunas);
    root->addWidget(dados, 1);

    connect(importa, &QPushButton::clicked, this, [this] { importar(); });
    connect(carrega, &QPushButton::clicked, this, [this] { carregarDados(); });
    connect(sair, &QPushButton::clicked, this, &QDialog::close);
    resize(1100, 700);
    setWindowState(Qt::WindowMaximized);
    // Started last, once every widget bound to its dataset exists.
    c_->start();
}

TFormImportar::~TFormImportar() = default;

bool TFormImportar::importar()
{
    const QString caminho = seams::chooseOpenFile(this, seams::FileKind::FolhaPagamento, QStringLiteral("Abrir"), QString());
    // An empty path means the dialog was cancelled, and the preview keeps what it held.
    if (caminho.isEmpty())
        return false;
    sheets::Leitura lida;
    {
        Ocupado espera;
        lida = sheets::lerPlanilha(caminho);
    }
    // A failed read leaves the previous preview in place and shows the reader's own error text.
    if (!lida.ok) {
        seams::messageBox(this, lida.erro, seams::programTitle(), seams::Icon::Warning);
        return false;
    }
    previa_->setPlanilha(std::move(lida.planilha));
    // Columns as wide as their texts (the header samples the first rows), none wider than a third
    // of the grid.
    grade_->horizontalHeader()->setMaximumSectionSize(qMax(120, grade_->viewport()->width() / 3));
    // With the cap set above, a viewport 1050 pixels wide limits each column to 350; any viewport
    // narrower than 360 still allows 120.
    grade_->resizeColumnsToContents();
    return true;
}

bool TFormImportar::carregarDados()
{
    // An empty preview means nothing has been imported yet, or the worksheet had no rows; nothing
    // is touched.
    if (previa_->rowCount() == 0) {
        seams::messageBox(this, QStringLiteral("Nenhuma planilha foi lida: use \"IMPORTAR\" para escolher a planilha."),
                          seams::programTitle(), seams::Icon::Warning);
        return false;
    }
    bool gravou = false;
    // An exception thrown inside is reported by guarded, and gravou then stays false.
    widgets::guarded(this, [&] {
        data::TableDataset &folha = *c_->dataset();
        // The dataset is opened first because converterFolha is handed it along with the sheet.
        folha.open();
        staff::FolhaConvertida convertida;
        {
            Ocupado espera;
            convertida = staff::converterFolha(previa_->planilha(), folha);
        }
        // A refused conversion stores nothing; the failures gathered by textoFalhas are shown
        // instead.
        if (convertida.recusada()) {
            seams::messageBox(this, staff::textoFalhas(convertida), seams::programTitle(),
                              seams::Icon::Warning);
            return;
        }
        // With no converted lines, the duplicate check and the write are skipped, yet the call
        // still counts as stored and reports 0 lines.
        if (!convertida.linhas.isEmpty()) {
            // For example, 3 lines already present make the clerk choose, with No as the default;
            // any answer but Yes stops before anything is written.
            const int repetidas = staff::linhasJaGravadas(c_->modulo().conexao(), convertida);
            if (repetidas > 0 &&
                seams::messageBox(this,
                                  QStringLiteral("%1 linha(s) desta planilha já estão na folha, com o mesmo ID, "
                                                 "ANO e MES.\nDeseja gravá-las novamente?")
                                      .arg(repetidas),
                                  QStringLiteral("Carregar Dados"), seams::Icon::Question,
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
                return;
            QString erro;
            {
                Ocupado espera;
                // gravarFolha reports failure as text rather than by throwing; an empty text means
                // the lines went in.
                erro = staff::gravarFolha(folha, convertida);
            }
            if (!erro.isEmpty()) {
                seams::messageBox(this, erro, seams::programTitle(), seams::Icon::Error);
                return;
            }
        }
        gravou = true;
        // Reached only after a successful write or an empty conversion; the message gives the
        // number of lines stored.
        seams::showMessage(staff::textoGravadas(convertida.linhas.size()), this);
    });
    return gravou;
}
