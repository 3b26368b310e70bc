#include "staff/TFormRelFuncionario.h"

#include "app/TDM.h"
#include "reports/ListingLayout.h"
#include "reports/ReportOpeners.h"

namespace staff {

const reports::Declaration TFormRelFuncionario = reports::listing(
    QStringLiteral("TFormRelFuncionario"), QStringLiteral("RELATORIO FUNCIONARIOS"),
    [] {
        // Without the data module the detail band would print once, as if the
        // list had no dataset.
        if (!DM)
            throw data::DataError(QStringLiteral("RELATORIO FUNCIONARIOS: módulo de dados não criado"));
        return DM->cds_funcionario;
    },
    // Widths in millimetres; together they fill the landscape page between the margins.
    {{QStringLiteral("ID"), QStringLiteral("MATRICULA"), 35},
     {QStringLiteral("Funcionario"), QStringLiteral("NOME"), 95},
     {QStringLiteral("CARGO"), QStringLiteral("FUNCAO"), 67},
     {QStringLiteral("SETOR"), QStringLiteral("LOCAL"), 80}},
    {.baseFontSize = 8});

reports::Document *abrirRelFuncionario(QWidget *caller)
{
    return reports::openKeptPrepared(caller, TFormRelFuncionario);
}

} // namespace staff
