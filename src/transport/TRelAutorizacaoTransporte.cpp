/*
 * Declares the one-page transport authorisation printed from the current row of DM's
 * cds_controle_transp. The page shows the pupil, shift, boarding place and school, then the
 * officer's signature line with RESP_TRANSPORTE from DM's cdspresidente and DATA_HOJE.
 * autorizacaoTransporte lays the page out on a Flow, and singleRecord binds it to the full
 * letterhead with the transport pictures.
 */
#include "transport/TRelAutorizacaoTransporte.h"

#include "app/TDM.h"
#include "reports/ReportOpeners.h"
#include "reports/SingleRecordLayout.h"

namespace reports {

namespace {

QString t(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

data::TableDataset *autorizacao()
{
    // Gives null when DM does not exist, so no dataset is handed to value.
    return DM ? DM->cds_controle_transp : nullptr;
}

Piece v(const char *field)
{
    return value(autorizacao(), QString::fromLatin1(field));
}

constexpr int kAssinatura = 71; // underscores of the officer's line
constexpr double kTitulo = 18;
constexpr double kTexto = 12;

void autorizacaoTransporte(Flow &f)
{
    // The body size and an opening gap are set first; the title then sets its own larger size.
    f.size(kTexto).space(10);
    f.centred(strong(t("Autorização para uso do Transporte Escolar")).pt(kTitulo)).space(14);
    f.line({strong(t("O ALUNO:"))});
    f.line({v("NOME_ALUNO")}).space(8);
    f.line({caption(t("AUTORIZADO A FAZER USO DO TRANSPORTE DAVURUR NO TURNO"))});
    f.line({v("TURNO")}).space(8);
    f.line({caption(t("EMBARQUE NO")), v("LOCAL_EMBARQUE")}).space(8);
    f.line({caption(t("PARA ESCOLA")), v("ESCOLA")});

    // The officer signs in the middle of the lower half of the box.
    f.moveTo(150);
    f.signatureLine(kAssinatura);
    f.centred(value(DM ? DM->cdspresidente : nullptr, QStringLiteral("RESP_TRANSPORTE")));
    f.centred(v("DATA_HOJE"));
}

} // namespace

const Declaration TRelAutorizacaoTransporte =
    singleRecord(QStringLiteral("TRelAutorizacaoTransporte"), QStringLiteral("AUTORIZACAO TRANSPORTE"),
                 {.letterhead = LetterheadForm::Full,
                  .left = app::InstallationData::Picture::TransportCoatOfArms,
                  .right = app::InstallationData::Picture::TransportLogo},
                 autorizacaoTransporte);

Document *abrirAutorizacaoTransporte(QWidget *caller)
{
    // Each call opens a new document instead of reusing an earlier one.
    return openFreshModal(caller, TRelAutorizacaoTransporte);
}

} // namespace reports
