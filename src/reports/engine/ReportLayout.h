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
}

namespace reports {

class ReportLayout {
public:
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
};

} // namespace reports
