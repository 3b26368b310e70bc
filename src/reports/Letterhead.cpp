/*
 * Builds the letterhead parts of a report page by appending elements to a Band. The parts are a
 * short or full header with a picture in each top corner and bold centred lines between them, a
 * banner image, a "Vargedo," date line and a president's signature block. Positions come from the
 * page's printable width and the kHeaderHeight, kPictureSide and kPictureInset constants. Pictures
 * are loaded from the installation data's paths each time they are used.
 */
#include "reports/Letterhead.h"

#include "reports/engine/ReportLayout.h"

namespace reports::letterhead {

namespace {

using Picture = app::InstallationData::Picture;

QImage picture(const app::InstallationData &data, Picture which)
{
    return QImage(data.picturePath(which));
}

void addPictures(Band &band, const PageSetup &page, const app::InstallationData &data, Picture left,
                 Picture right)
{
    const double width = page.printableSize().width();
    // Centres the square pictures vertically in the header, with equal gaps above and below.
    const double top = (kHeaderHeight - kPictureSide) / 2;
    band.elements.append(image(QRectF(kPictureInset, top, kPictureSide, kPictureSide), picture(data, left)));
    band.elements.append(image(QRectF(width - kPictureInset - kPictureSide, top, kPictureSide, kPictureSide),
                               picture(data, right)));
}

struct Line {
    QString text;
    double pointSize;
    double height;
};

// The lines between the pictures, centred as a block in the band's height.
void addCentredLines(Band &band, const PageSetup &page, const QList<Line> &lines)
{
    const double width = page.printableSize().width();
    // The text column starts 1.5 right of the left picture and, because its width is width - 2 *
    // left, ends 1.5 left of the right picture.
    const double left = kPictureInset + kPictureSide + 1.5;
    double total = 0;
    for (const Line &l : lines)
        total += l.height;
    // The block is centred as a whole; for addShort the heights 9 + 6.5 + 6.5 = 22 put the first
    // line at (kHeaderHeight - 22) / 2, and for addFull they total 29.5.
    double y = (kHeaderHeight - total) / 2;
    for (const Line &l : lines) {
        band.elements.append(text(QRectF(left, y, width - 2 * left, l.height), l.text, l.pointSize,
                                  FontStyle::Bold, Qt::AlignCenter));
        y += l.height;
    }
}

} // namespace

void addShort(Band &band, const PageSetup &page, const app::InstallationData &data)
{
    addPictures(band, page, data, Picture::CoatOfArms, Picture::SecretariatLogo);
    addCentredLines(band, page,
                    {{QStringLiteral("PREFEITURA MUNICIPAL DE VARGEDO"), 18, 9},
                     {QStringLiteral("SECRETARIA MUNICIPAL DE EDUCAÇÃO"), 12, 6.5},
                     {QStringLiteral("CNPJ/MF: ") + data.letterhead().cnpj, 12, 6.5}});
}

void addFull(Band &band, const PageSetup &page, const app::InstallationData &data, Picture left,
             Picture right)
{
    addPictures(band, page, data, left, right);
    addCentredLines(band, page,
                    {{QStringLiteral("PREFEITURA MUNICIPAL DE VARGEDO"), 18, 8.5},
                     {QStringLiteral("SECRETARIA MUNICIPAL DE EDUCAÇÃO"), 12, 6},
                     {QStringLiteral("ESTADO DE VUZOR IVEVIZ"), 12, 6},
                     {data.letterhead().address, 8, 4.5},
                     {contactLine(data.letterhead()), 8, 4.5}});
}

QString contactLine(const app::InstallationData::Letterhead &data)
{
    return QStringLiteral("CNPJ/MF - ") + data.cnpj + QStringLiteral(" -  E-mail: ") + data.email +
           QStringLiteral(" / Tel: ") + data.telephone;
}

Element banner(const app::InstallationData &data, BannerSize size, QRectF rect)
{
    const QImage img = picture(data, size == BannerSize::Large ? Picture::BannerLarge : Picture::BannerSmall);
    // With no height given, the height follows the image's aspect ratio: a width of 180 with a
    // 1200 by 300 image gives 45; a null image leaves the rect as passed.
    if (rect.height() <= 0 && !img.isNull())
        rect.setHeight(rect.width() * img.height() / img.width());
    return image(rect, img);
}

void addDateLine(Band &band, const PageSetup &page, QPointF at, double pointSize)
{
    const QString town = QStringLiteral("Vargedo,");
    const double height = pointSize * 0.6;
    const double width =
        ReportLayout::textWidth(ReportLayout::font(page, pointSize, FontStyle::Regular), town);
    band.elements.append(text(QRectF(at.x(), at.y(), width + 0.5, height), town, pointSize));
    band.elements.append(systemDate(QRectF(at.x() + width + 1.5, at.y(), 30, height), pointSize));
}

void addSignatureBlock(Band &band, const PageSetup &page, const QRectF &area, data::TableDataset *presidente)
{
    const double x = area.left(), w = area.width(), y = area.top();
    // Three stacked rows 5 high at y, y + 5.5 and y + 11: the underscore line, the president's
    // name, and the caption with the term.
    band.elements.append(text(QRectF(x, y, w, 5), QString(kSignatureUnderscores, QLatin1Char('_')), 10,
                              FontStyle::Regular, Qt::AlignCenter));
    band.elements.append(field(QRectF(x, y + 5.5, w, 5), presidente, QStringLiteral("NOME_PRESIDENTE"), 10,
                               FontStyle::Bold, Qt::AlignCenter));
    // The caption and the term read as one centred line; the term's length is only known when
    // printing, so the pair is centred on the caption plus a typical term.
    const QString caption = QStringLiteral("Presidente da Comissão de Cadastro e Matricula ");
    const double captionWidth =
        ReportLayout::textWidth(ReportLayout::font(page, 10, FontStyle::Regular), caption);
    const double termWidth = 30;
    // E.g. with w 100 and a caption 60 wide, left is x + 5, and the caption plus a 30-wide term
    // spans about x + 5 to x + 95.
    const double left = x + (w - captionWidth - termWidth) / 2;
    band.elements.append(text(QRectF(left, y + 11, captionWidth + 0.5, 5), caption, 10));
    // The term's box is 20 wider than the typical term used for centring, so a longer DATA_VIGENTE
    // still has room.
    band.elements.append(field(QRectF(left + captionWidth + 0.5, y + 11, termWidth + 20, 5), presidente,
                               QStringLiteral("DATA_VIGENTE"), 10, FontStyle::Bold));
}

} // namespace reports::letterhead
