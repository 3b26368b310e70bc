/*
 * Builds the definition every listing prints from, and wraps it in a declaration that builds it
 * only when the document is prepared. listingDefinition stacks the bands from top to bottom: a
 * page header with the banner, the red title and any header lines; a framed title band of column
 * captions; one detail line per row; a summary with the row count; and an empty page footer.
 * Columns are placed left to right by their widths, and each one is also recorded in sheetColumns,
 * so a spreadsheet export has the same captions and fields as the print.
 */
#include "reports/ListingLayout.h"

#include "reports/engine/ReportLayout.h"

namespace reports {
namespace {
constexpr double kLineHeight = 6.4;
constexpr double kInset = 1;
constexpr double kBannerWidth = 230;
constexpr double kTitleHeight = 7;
constexpr double kHeaderLineHeight = 6;
constexpr double kHeaderHeight = 35; // at least
constexpr double kTitleSize = 14;
constexpr double kHeaderLineSize = 12;
} // namespace

ReportDefinition listingDefinition(const app::InstallationData &installation, const QString &title,
                                   data::TableDataset *dataset, const QList<ListingColumn> &columns,
                                   const ListingStyle &style)
{
    ReportDefinition def;
    def.page.orientation = QPageLayout::Landscape;
    if (style.baseFontSize > 0)
        def.page.baseFontSize = style.baseFontSize;
    def.dataset = dataset;
    const double width = def.page.printableSize().width();

    // The title goes under the banner as tall as the picture really is.
    const Element banner = letterhead::banner(installation, style.banner,
                                              QRectF((width - kBannerWidth) / 2, 0, kBannerWidth, 0));
    // A banner that comes back with no height falls back to 25 mm. The small banner, 25.3 mm tall
    // at 230 mm wide, puts the title at 26.8 mm.
    const double titleTop = (banner.rect.height() > 0 ? banner.rect.height() : 25) + 1.5;
    // The header grows with the header lines but never drops below 35 mm. With the small banner
    // and two lines it is 26.8 + 7 + 12 + 1 = 46.8 mm; with no lines, 34.8 is raised to 35.
    const double headerHeight =
        qMax(kHeaderHeight, titleTop + kTitleHeight + kHeaderLineHeight * style.headerLines.size() + 1);
    Band &header = def.addBand(BandKind::PageHeader, headerHeight);
    header.elements.append(banner);
    Element caption =
        text(QRectF(0, titleTop, width, kTitleHeight), title, kTitleSize, FontStyle::Bold, Qt::AlignCenter);
    caption.color = Qt::red;
    header.elements.append(caption);
    // Caption and value meet at the middle of the page.
    double y = titleTop + kTitleHeight;
    for (const ListingHeaderLine &line : style.headerLines) {
        Element c = text(QRectF(0, y, width / 2, kHeaderLineHeight), line.caption, kHeaderLineSize,
                         FontStyle::Bold, Qt::AlignRight | Qt::AlignVCenter);
        // A lookup function, when set, wins over the stored pointer; a QPointer whose dataset has
        // been destroyed yields null here.
        data::TableDataset *ds = line.datasetOf ? line.datasetOf() : line.dataset.data();
        // The caption is right-aligned up to the page's middle, and the value starts 1.5 mm past
        // it, so each pair meets at the centre.
        Element v = field(QRectF(width / 2 + 1.5, y, width / 2 - 1.5, kHeaderLineHeight), ds,
                          line.field, kHeaderLineSize, FontStyle::Bold);
        c.color = v.color = Qt::red;
        v.minPointSize = kListingMinPointSize;
        v.grow = true;
        header.elements << c << v;
        y += kHeaderLineHeight;
    }

    Band &captions = def.addBand(BandKind::Title, kLineHeight, FrameAll);
    Band &detail = def.addBand(BandKind::Detail, kLineHeight, style.detailFrame);
    double x = 0;
    for (const ListingColumn &c : columns) {
        // x accumulates the column widths, and each box is inset 1 mm from both edges of its
        // column: a 30 mm column starting at 0 gets a box from 1 to 29 mm.
        const QRectF box(x + kInset, 0, c.width - 2 * kInset, kLineHeight);
        Element head =
            text(box, c.caption, style.captionSize, style.captionStyle, c.alignment | Qt::AlignVCenter);
        head.background = style.captionBackground;
        // A caption wider than its column is fitted like the values under it.
        head.minPointSize = kListingMinPointSize;
        head.grow = true;
        captions.elements.append(head);
        // A column's own positive valueSize overrides the style's.
        Element cell = field(box, dataset, c.field, c.valueSize > 0 ? c.valueSize : style.valueSize,
                             FontStyle::Regular, c.alignment | Qt::AlignVCenter);
        cell.minPointSize = kListingMinPointSize;
        cell.grow = true;
        detail.elements.append(cell);
        // Sheet columns are appended in printed order, so the exported spreadsheet lists the same
        // columns in the same sequence.
        def.sheetColumns.append({c.caption, c.field});
        x += c.width;
    }

    Band &summary = def.addBand(BandKind::Summary, 7, FrameTop);
    summary.elements.append(text(QRectF(kInset, 0, 0, 7), QStringLiteral("Registro:"), 10));
    summary.elements.append(count(QRectF(kInset + 17, 0, 30, 7), 10));

    def.addBand(BandKind::PageFooter, 10.6);

    // The date is a page element rather than a header element, sitting on the title's line in the
    // right-most 40 mm.
    if (style.pageDate)
        def.pageElements.append(systemDate(QRectF(width - 40, titleTop, 40, kTitleHeight), 10,
                                           FontStyle::Regular, Qt::AlignRight | Qt::AlignVCenter));
    return def;
}

Declaration listing(const QString &name, const QString &title, std::function<data::TableDataset *()> dataset,
                    const QList<ListingColumn> &columns, const ListingStyle &style)
{
    // Everything is captured by value, so the declaration does not depend on the caller's
    // arguments, and dataset() is called again each time the document is prepared.
    return {name, title, [title, dataset = std::move(dataset), columns, style](const Document &document) {
                return listingDefinition(document.installation(), title, dataset(), columns, style);
            }};
}

} // namespace reports
