#pragma once
// A laid-out document: its pages, each with the bands placed on it and every element with its
// final text and box in page millimetres. Painting and the tests both read this.
#include "reports/engine/ReportDefinition.h"

#include <QFont>
#include <QList>
#include <QSizeF>
#include <QStringList>
#include <optional>

namespace reports {

struct PlacedBand {
    BandKind kind = BandKind::Detail;
    QRectF rect; // page millimetres
    int frame = FrameNone;
    int row = -1; // visible row of the report's dataset, for detail bands over one
};

struct PlacedElement {
    ElementKind kind = ElementKind::Text;
    std::optional<BandKind> band; // none: a page element
    int bandIndex = -1;           // into Page::bands
    QRectF rect;                  // page millimetres
    QString text;
    QFont font;
    QColor color = Qt::black;
    QColor background;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QImage image;
    bool stretch = true;
    bool wrap = false;
    QStringList lines;     // wrapped text: the lines as printed, top to bottom
    double lineHeight = 0; // millimetres, for wrapped text
    int frame = FrameNone;
    double padding = 0; // millimetres between a framed box and its text
    // A text broken across a page break: this part goes on at the top of the next page's band,
    // or is the rest of a part on the page before.
    bool continues = false;
    bool continued = false;
};

struct Page {
    Page();
    Page(const Page &other);
    Page(Page &&other) noexcept;
    Page &operator=(const Page &other) = default;
    Page &operator=(Page &&other) noexcept = default;
    ~Page();

    // Pages alive in the process: laid out and not yet released by whoever kept them.
    static int live();

    QList<PlacedBand> bands;
    QList<PlacedElement> elements; // in painting order: the bands' elements, then the page elements

    QList<PlacedBand> bandsOf(BandKind kind) const;
    // Texts printed by the bands of one kind, top to bottom, left to right.
    QStringList textsOf(BandKind kind) const;
    QStringList pageElementTexts() const;
    QStringList texts() const; // everything with text, in painting order
};

struct PageModel {
    QSizeF pageSize; // millimetres
    double margin = 10;
    QList<Page> pages;
    int detailCount = 0; // detail bands printed in all
    // Listings: the dataset the detail rows were printed from and the columns they make, as the
    // definition gave them, so the preview can save those rows as a spreadsheet.
    QPointer<data::TableDataset> sheetDataset;
    QList<SheetColumn> sheetColumns;

    int pageCount() const { return int(pages.size()); }
};

} // namespace reports
