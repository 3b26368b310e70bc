#include "staff/TFormRHFreqRelatorio.h"

#include "app/TDM.h"
#include "reports/ListingLayout.h"
#include "reports/ReportOpeners.h"

namespace staff {

namespace {
data::TableDataset *linhas()
{
    // Without the data module the detail band would print once, as if the sheet had no lines.
    if (!DM)
        throw data::DataError(QStringLiteral("RELATORIO FREQUENCIA: módulo de dados não criado"));
    return DM->cds_rh_freq_corpo;
}
} // namespace

const reports::Declaration TFormRHFreqRelatorio = reports::listing(
    QStringLiteral("TFormRHFreqRelatorio"), QStringLiteral("RELATORIO FREQUENCIA"), linhas,
    // Widths in millimetres; together they fill the landscape page between the margins.
    {{QStringLiteral("ID"), QStringLiteral("MATRICULA"), 22},
     {QStringLiteral("Funcionario"), QStringLiteral("NOME_FUNCIONARIO"), 62},
     {QStringLiteral("CARGO"), QStringLiteral("CARGO"), 36},
     {QStringLiteral("SETOR"), QStringLiteral("LOCAL"), 36},
     {QStringLiteral("DIAS TRAB."), QStringLiteral("DIAS_TRABALHADO"), 19, Qt::AlignHCenter},
     {QStringLiteral("FALTAS"), QStringLiteral("FALTAS"), 14, Qt::AlignHCenter},
     {QStringLiteral("ATEST."), QStringLiteral("ATESTADO"), 13, Qt::AlignHCenter},
     {QStringLiteral("L.GEST"), QStringLiteral("LIC_GREDUROZ"), 13, Qt::AlignHCenter},
     {QStringLiteral("FERIAS"), QStringLiteral("DIAS_FERIAS"), 13, Qt::AlignHCenter},
     {QStringLiteral("A.R"), QStringLiteral("ADICIONAL_ZONA_RURAL"), 8},
     {QStringLiteral("A.N"), QStringLiteral("ADICIONAL_NOTURNO"), 8},
     {QStringLiteral("OBSERVACAO"), QStringLiteral("OBSERVACAO"), 33, Qt::AlignLeft, 6}},
    // Captions in the regular 8 pt on white, like the other staff listing.
    {.headerLines = {{QStringLiteral("MES REFERENCIA:"), nullptr, QStringLiteral("MES"),
                      [] { return DM ? DM->cds_rh_freq_cabeca : nullptr; }}}});

reports::Document *abrirRHFreqRelatorio(QWidget *caller)
{
    return reports::openKeptPrepared(caller, TFormRHFreqRelatorio);
}

} // namespace staff
