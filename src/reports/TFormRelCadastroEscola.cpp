#include "reports/TFormRelCadastroEscola.h"

#include "app/TDM.h"
#include "reports/ListingLayout.h"
#include "reports/ReportOpeners.h"

namespace reports {

const Declaration TFormRelCadastroEscola =
    listing(QStringLiteral("TFormRelCadastroEscola"), QStringLiteral("RELATORIO ESCOLAS"),
            [] {
                // Without the data module the detail band would print once as if the list had no dataset.
                if (!DM)
                    throw data::DataError(QStringLiteral("RELATORIO ESCOLAS: módulo de dados não criado"));
                return DM->cds_escola;
            },
            // Widths in millimetres; together they fill the landscape page between the margins.
            {{QStringLiteral("ID"), QStringLiteral("ID_ESCOLA"), 12},
             {QStringLiteral("ESCOLA"), QStringLiteral("ESCOLA"), 64},
             {QStringLiteral("CONTATO"), QStringLiteral("CONTATO"), 27},
             {QStringLiteral("E-MAIL"), QStringLiteral("EMAIL"), 52},
             {QStringLiteral("ENDEREÇO"), QStringLiteral("ENDERECO"), 72},
             {QStringLiteral("RESPONSAVEL"), QStringLiteral("RESPONSAVEL"), 50}},
            {.baseFontSize = 8});

Document *abrirRelCadastroEscola(QWidget *caller)
{
    return openKeptPrepared(caller, TFormRelCadastroEscola);
}

} // namespace reports
