#include "staff/TFrm_Rel_Contato_SME.h"

#include "app/TDM.h"
#include "reports/ReportOpeners.h"
#include "reports/engine/ReportLayout.h"

#include <QImage>

namespace staff {

namespace {

// The smallest size a card's text is printed in before it breaks onto further lines.
constexpr double kMenorTexto = 6;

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
            // The light middle of the picture, between its coloured top and bottom strips; the
            // three texts one under the other, a long one smaller and else broken onto further
            // lines, pushing the next one down.
            double topo = y + C::kAltura * 0.27;
            const double alturaTexto = 5.5;
            const double larguraTexto = C::kLargura - 4;
            auto centrado = [&](const QString &campo, double pontos, FontStyle estilo) {
                Element e = field(QRectF(x + 2, topo, larguraTexto, alturaTexto), ds, campo, pontos, estilo,
                                  Qt::AlignCenter);
                const FittedText cabe =
                    ReportLayout::fit(ReportLayout::font(def.page, pontos, estilo),
                                      ReportLayout::currentText(ds, campo), larguraTexto, kMenorTexto);
                e.pointSize = cabe.font.pointSizeF();
                if (cabe.wrapped) {
                    e.wrap = true;
                    e.alignment = Qt::AlignHCenter | Qt::AlignTop;
                    e.rect.setHeight(qMax(alturaTexto, cabe.lines.size() * cabe.lineHeight));
                }
                bloco.elements.append(e);
                topo = e.rect.bottom();
            };
            centrado(QStringLiteral("NOME"), 9, FontStyle::Bold);
            centrado(QStringLiteral("FUNCAO"), 8, FontStyle::Regular);
            centrado(QStringLiteral("CONTATO"), 8, FontStyle::Bold);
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
