/*
 * Holds one button that, after a Yes to a question, deletes every row of FOLHA in its own
 * committed transaction. It then refreshes the module's payroll dataset, so windows that already
 * read it see the empty table.
 */
#include "staff/TFormManutencaoDados.h"

#include "app/TDM.h"
#include "data/ServerErrors.h"
#include "data/TableDataset.h"
#include "fb/Fb.h"
#include "records/RecordController.h"
#include "seams/Messages.h"
#include "widgets/Botao.h"

#include <QPushButton>
#include <QVBoxLayout>

TFormManutencaoDados::TFormManutencaoDados(QWidget *parent) : TFormManutencaoDados(records::modulo(), parent) {}

TFormManutencaoDados::TFormManutencaoDados(TDM &dm, QWidget *parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("FormManutencaoDados"));
    setWindowTitle(QStringLiteral("FormManutencaoDados"));
    auto *root = new QVBoxLayout(this);
    auto *apagar = new QPushButton(QStringLiteral("APAGAR DADOS - FOLHA"), this);
    apagar->setObjectName(QStringLiteral("Button1"));
    apagar->setAutoDefault(false);
    apagar->setMinimumSize(260, 48);
    root->addStretch(1);
    root->addWidget(apagar, 0, Qt::AlignCenter);
    root->addStretch(1);
    // Esc leaves too, as in any dialog.
    QPushButton *sair = widgets::botao(QStringLiteral("bntsair"), QStringLiteral("Sair"), this);
    root->addWidget(sair, 0, Qt::AlignRight);
    connect(apagar, &QPushButton::clicked, this, [this] { apagarDados(); });
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    resize(420, 200);
}

bool TFormManutencaoDados::apagarDados()
{
    // Any answer but Yes, including dismissing the box, leaves the table untouched and returns
    // false.
    if (seams::messageBox(this, QStringLiteral("Deseja Excluir este Tabela?"),
                          QStringLiteral("Excluir Dados") + windowTitle(), seams::Icon::Question,
                          QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return false;
    try {
        // A read-committed write transaction on the module's connection waits at most
        // TDM::kLockTimeoutSeconds for locks.
        fb::Transaction tra(dm_.conexao(), fb::TransactionOptions::readCommittedWrite(TDM::kLockTimeoutSeconds));
        {
            // The statement is scoped so it is destroyed before the commit.
            fb::Statement exclusao(tra, textoExclusao());
            exclusao.execute();
        }
        tra.commit();
    } catch (const fb::Error &e) {
        // A server error is shown in translated form, false is returned, and the refresh below is
        // skipped.
        seams::showError(data::translated(e).message(), this);
        return false;
    }
    // The payroll read before shows the emptied table from now on.
    data::TableDataset *folha = dm_.cds_folha;
    // A closed dataset stays closed, and one holding pending changes is not refreshed.
    if (folha->isActive() && folha->changeCount() == 0)
        folha->refresh();
    return true;
}
