#pragma once
// The listing layout every listing shares: landscape A4, the banner and the red title in the page
// header (with any extra header lines under the title), the column captions once under the first
// header, one line per visible row, then "Registro:" with the number of lines, and, unless a
// listing goes without it, today's date at the right of the header on every page. Its lines are
// also a table (captions and fields) that the preview saves as a spreadsheet.
#include "data/TableDataset.h"
#include "reports/Document.h"
#include "reports/Letterhead.h"
#include "reports/engine/ReportDefinition.h"

#include <QList>
#include <functional>
#include <QPointer>

namespace app {
class InstallationData;
}

namespace reports {

struct ListingColumn {
    QString caption;
    QString field;
    double width; // millimetres; the columns together fill the page between the margins
    Qt::Alignment alignment = Qt::AlignLeft;
    double valueSize = 0; // 0: the style's
};

// A line under the title: a caption followed by a value of a dataset's current row, in the
// title's bold red.
struct ListingHeaderLine {
    QString caption;
    QPointer<data::TableDataset> dataset;
    QString field;
    // Looked up when the listing is prepared, for declarations made before the data module.
    std::function<data::TableDataset *()> datasetOf = {};
};

// The background of the column captions of the framed listings.
inline const QColor kCinzaClaro{0xD3, 0xD3, 0xD3};

struct ListingStyle {
    letterhead::BannerSize banner = letterhead::BannerSize::Small;
    double captionSize = 8;
    FontStyle captionStyle = FontStyle::Regular;
    QColor captionBackground = {}; // invalid: none
    double valueSize = 8;
    int detailFrame = FrameNone;
    double baseFontSize = 0; // 0: the page's default
    bool pageDate = true;
    QList<ListingHeaderLine> headerLines = {};
};

// A value wider than its column is printed smaller, down to this size, rather than cut; one that
// still does not fit breaks onto further lines in its cell, and the row grows to hold them.
constexpr double kListingMinPointSize = 6;

ReportDefinition listingDefinition(const app::InstallationData &installation, const QString &title,
                                   data::TableDataset *dataset, const QList<ListingColumn> &columns,
                                   const ListingStyle &style = {});

// A listing declared by its name, its title, the dataset it lists (looked up when it is prepared),
// its columns and its style.
Declaration listing(const QString &name, const QString &title, std::function<data::TableDataset *()> dataset,
                    const QList<ListingColumn> &columns, const ListingStyle &style = {});

} // namespace reports
