#pragma once
// Lays a report definition out into pages: page header on every page, title once under the first
// header, one detail per visible row of the report's dataset, summary after the last detail, page
// footer at the bottom of every page, then the page elements. Reads the datasets as the screens
// left them and never moves their cursors.
#include "reports/engine/PageModel.h"
#include "reports/engine/ReportDefinition.h"

namespace fb {
class Value;
}
namespace data {
struct FieldDef;
class TableDataset;
}

namespace reports {

// A text fitted into a box of a given width: the font it prints in and its lines.
struct FittedText {
    QFont font;
    QStringList lines;
    double lineHeight = 0; // millimetres
    bool wrapped = false;  // more than one line, or a memo's lines
};

class ReportLayout {
public:
    // A framed box keeps its text this far inside its lines, in millimetres.
    static constexpr double kBoxPadding = 1;

    // Throws data::DataError when a data-bound element names a field its dataset lacks.
    static PageModel layout(const ReportDefinition &definition);

    // How a field's value prints: the grid's text, but a memo whole (its line breaks as "\n").
    static QString printedText(const data::FieldDef &field, const fb::Value &value);

    static QFont font(const PageSetup &page, double pointSize, FontStyle style);
    // Width of the text in millimetres, as printed.
    static double textWidth(const QFont &font, const QString &text);
    // Distance between two lines of this font, in millimetres.
    static double lineHeight(const QFont &font);
    // The text broken at blanks into lines no wider than `width` millimetres; line breaks in the
    // text are kept, and a word wider than the box is cut where the box ends.
    static QStringList breakLines(const QFont &font, const QString &text, double width);
    // The text in a box `width` millimetres wide: on one line at the font's size when it fits
    // there; else on one line smaller, half a point at a time, down to `minPointSize`; else broken
    // at blanks into as few lines as it takes at `minPointSize`, printed at the largest half-point
    // size that needs no more lines. A text with line breaks of its own is always broken.
    static FittedText fit(const QFont &font, const QString &text, double width, double minPointSize);
    // What a data-bound element prints from its dataset's current row: empty for no dataset, a
    // closed one or no current row. Throws data::DataError for a field the dataset lacks.
    static QString currentText(data::TableDataset *dataset, const QString &field);
};

} // namespace reports
