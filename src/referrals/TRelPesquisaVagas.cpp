/*
 * Declares the vacancy listing as a landscape report over DM->cdsvagas, with five captioned
 * columns, and opens a new modal preview of it.
 */
#include "referrals/TRelPesquisaVagas.h"

#include "app/TDM.h"
#include "reports/ListingLayout.h"
#include "reports/ReportOpeners.h"

namespace reports {

const Declaration TRelPesquisaVagas =
    listing(QStringLiteral("TRelPesquisaVagas"), QStringLiteral("RELATORIO GERAL -VAGAS"),
            [] { return DM ? DM->cdsvagas : nullptr; },
            // Widths in millimetres; together they fill the landscape page between the margins.
            {{QStringLiteral("Escola"), QStringLiteral("ESCOLA"), 110},
             {QStringLiteral("Turno"), QStringLiteral("TURNO"), 35},
             {QStringLiteral("Serie"), QStringLiteral("SERIE"), 80},
             {QStringLiteral("Vagas"), QStringLiteral("QTD_VAGAS"), 22, Qt::AlignHCenter},
             {QStringLiteral("Quantitativo"), QStringLiteral("Q_MAT_1"), 30, Qt::AlignHCenter}},
            {.captionSize = 9,
             .captionStyle = FontStyle::Bold,
             .captionBackground = kCinzaClaro,
             .valueSize = 7,
             .detailFrame = FrameAll});

Document *abrirRelPesquisaVagas(QWidget *caller)
{
    // Returns the document only after the modal preview has closed.
    return openFreshModal(caller, TRelPesquisaVagas);
}

} // namespace reports
