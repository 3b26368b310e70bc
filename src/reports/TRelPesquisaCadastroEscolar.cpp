/*
 * Declares the registration listing as a table over the annual registrations dataset, one detail
 * row per visible row, and opens it in a modal preview.
 */
#include "reports/TRelPesquisaCadastroEscolar.h"

#include "app/TDM.h"
#include "reports/ListingLayout.h"
#include "reports/ReportOpeners.h"

namespace reports {

// The lambda fetches the dataset when the listing needs it and gives null when DM is absent. The
// widths sum to 277 mm, which is landscape A4's 297 mm less the default 10 mm margin on each side.
const Declaration TRelPesquisaCadastroEscolar =
    listing(QStringLiteral("TRelPesquisaCadastroEscolar"), QStringLiteral("RELATORIO GERAL"),
            [] { return DM ? DM->cds_cad_escolar_anual : nullptr; },
            // Widths in millimetres; together they fill the landscape page between the margins.
            {{QString::fromUtf8("Nº"), QStringLiteral("CONTROLE_INTERNO"), 14, Qt::AlignHCenter},
             {QStringLiteral("Nome"), QStringLiteral("NOME_ALUNO"), 72},
             {QStringLiteral("Escola"), QStringLiteral("NOME_ESCOLA"), 62},
             {QStringLiteral("Serie"), QStringLiteral("NOME_SERIE"), 50},
             {QStringLiteral("Turno"), QStringLiteral("NOME_TURNO"), 23},
             {QStringLiteral("Contato"), QStringLiteral("CONTATO_1"), 28},
             {QStringLiteral("Contato"), QStringLiteral("CONTATO_2"), 28}},
            {.banner = letterhead::BannerSize::Large,
             .captionSize = 9,
             .captionStyle = FontStyle::Bold,
             .captionBackground = QColor(0xD3, 0xD3, 0xD3),
             .valueSize = 7,
             .detailFrame = FrameAll,
             .pageDate = false});

Document *abrirRelPesquisaCadastroEscolar(QWidget *caller)
{
    return openFreshModal(caller, TRelPesquisaCadastroEscolar);
}

} // namespace reports
