#include "staff/TFrm_Rel_Contato_SME.h"

#include "app/TDM.h"
#include "reports/ReportOpeners.h"

#include <QImage>

namespace staff {

namespace {

reports::ReportDefinition cartoes(const reports::Document &document)
{
    using namespace reports;
    using C = CartaoContato;
    ReportDefinition def; // portrait A4, no dataset: the block prints once
    data::TableDataset *ds = DM ? DM->cds_funcionario : nullptr;
    const QImage fundo(document.installation().picturePath(app::InstallationData::Picture::CardBackground));
    const double largura = def.page.printableSize().width();
    const double folgaX = (largura - C::kColunas * C::kLargura) / (C::kColunas + 1);
    const double folgaY = (C::kAlturaLinha - C::kAltura) / 2;
    Band &bloco = def.addBand(BandKind::Title, C::kLinhas * C::kAlturaLinha, FrameAll);
    for (int linha = 0; linha < C::kLinhas; ++linha) {
        for (int coluna = 0; coluna < C::kColunas; ++coluna) {
            const double x = folgaX + coluna * (C::kLargura + folgaX);
            const double y = linha * C::kAlturaLinha + folgaY;
            bloco.elements.append(image(QRectF(x, y, C::kLargura, C::kAltura), fundo));
            // The light middle of the picture, between its coloured top and bottom strips.
            const double meio = y + C::kAltura * 0.27;
            const double alturaTexto = 5.5;
            auto centrado = [&](const QString &campo, double pontos, FontStyle estilo, int ordem) {
                Element e = field(QRectF(x + 2, meio + ordem * alturaTexto, C::kLargura - 4, alturaTexto), ds,
                                  campo, pontos, estilo, Qt::AlignCenter);
                e.minPointSize = 6; // a long name is printed smaller rather than cut
                bloco.elements.append(e);
            };
            centrado(QStringLiteral("NOME"), 9, FontStyle::Bold, 0);
            centrado(QStringLiteral("FUNCAO"), 8, FontStyle::Regular, 1);
            centrado(QStringLiteral("CONTATO"), 8, FontStyle::Bold, 2);
        }
    }
    return def;
}

} // namespace

const reports::Declaration TFrm_Rel_Contato_SME = {QStringLiteral("TFrm_Rel_Contato_SME"),
                                                   QStringLiteral("CARTOES DE CONTATO"), cartoes};

reports::Document *abrirRelContato(QWidget *caller)
{
    return reports::openFreshModal(caller, TFrm_Rel_Contato_SME);
}

} // namespace staff
