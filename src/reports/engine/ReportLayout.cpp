#include "reports/engine/ReportLayout.h"

#include "data/DatasetModel.h"
#include "data/TableDataset.h"
#include "seams/Clock.h"

#include <QFontMetricsF>

namespace reports {

namespace {

// Bands that end exactly at the footer must still fit despite rounding of the millimetres.
constexpr double kEpsilon = 1e-6;

// A framed box keeps its text this far inside its lines.
constexpr double kBoxPadding = 1;

// Text is measured on a fine-grained device so widths do not depend on the screen.
constexpr int kMeasureDpi = 720;

const QImage &measureDevice()
{
    static const QImage device = [] {
        QImage img(1, 1, QImage::Format_ARGB32);
        const int dpm = qRound(kMeasureDpi / 0.0254);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return device;
}

class Run {
public:
    explicit Run(const ReportDefinition &def) : def_(def)
    {
        model_.pageSize = def.page.pageSize();
        model_.margin = def.page.margin;
        top_ = def.page.margin;
        bottom_ = def.page.margin + def.page.printableSize().height();
        if (const Band *footer = def.band(BandKind::PageFooter))
            footerTop_ = bottom_ - footer->height;
        else
            footerTop_ = bottom_;
    }

    PageModel run()
    {
        const Band *title = def_.band(BandKind::Title);
        const Band *detail = def_.band(BandKind::Detail);
        const Band *summary = def_.band(BandKind::Summary);

        startPage();
        if (title)
            place(*title, -1);
        if (detail) {
            if (def_.dataset) {
                // Rows are read by their visible position, so the screen's cursor stays put.
                const int rows = def_.dataset->isActive() ? def_.dataset->recordCount() : 0;
                for (int row = 0; row < rows; ++row) {
                    ++count_;
                    placeFlowing(*detail, row);
                }
            } else {
                ++count_;
                placeFlowing(*detail, -1);
            }
        }
        if (summary)
            placeFlowing(*summary, -1);
        finishPage();
        model_.detailCount = count_;
        model_.sheetDataset = def_.dataset;
        model_.sheetColumns = def_.sheetColumns;
        return std::move(model_);
    }

private:
    void startPage()
    {
        model_.pages.append(Page{});
        y_ = top_;
        placedAfterHeader_ = false;
        if (const Band *header = def_.band(BandKind::PageHeader)) {
            place(*header, -1);
            placedAfterHeader_ = false;
        }
    }

    void finishPage()
    {
        if (const Band *footer = def_.band(BandKind::PageFooter)) {
            y_ = footerTop_;
            place(*footer, -1);
        }
        Page &page = model_.pages.last();
        const QPointF origin(def_.page.margin, def_.page.margin);
        for (const Element &e : def_.pageElements)
            page.elements.append(resolve(e, origin, std::nullopt, -1, -1));
    }

    // Starts a new page first when the band does not fit above the footer; a band taller than an
    // empty page is placed anyway, overflowing, rather than paging forever.
    void placeFlowing(const Band &band, int row)
    {
        if (y_ + band.height > footerTop_ + kEpsilon && placedAfterHeader_) {
            finishPage();
            startPage();
        }
        place(band, row);
    }

    void place(const Band &band, int row)
    {
        Page &page = model_.pages.last();
        PlacedBand placed;
        placed.kind = band.kind;
        placed.rect = QRectF(def_.page.margin, y_, def_.page.printableSize().width(), band.height);
        placed.frame = band.frame;
        placed.row = band.kind == BandKind::Detail ? row : -1;
        const int index = int(page.bands.size());
        page.bands.append(placed);
        double previousRight = placed.rect.left();
        for (const Element &e : band.elements) {
            PlacedElement p = resolve(e, placed.rect.topLeft(), band.kind, index, row);
            if (e.afterPrevious)
                p.rect.moveLeft(previousRight + e.rect.left());
            previousRight = p.rect.right();
            page.elements.append(p);
        }
        y_ += band.height;
        placedAfterHeader_ = true;
    }

    PlacedElement resolve(const Element &e, const QPointF &origin, std::optional<BandKind> band,
                          int bandIndex, int row) const
    {
        PlacedElement p;
        p.kind = e.kind;
        p.band = band;
        p.bandIndex = bandIndex;
        p.font = ReportLayout::font(def_.page, e.pointSize, e.style);
        p.color = e.color;
        p.background = e.background;
        p.alignment = e.alignment;
        p.image = e.image;
        p.stretch = e.stretch;
        p.wrap = e.wrap;
        p.frame = e.frame;
        switch (e.kind) {
        case ElementKind::Text:
            p.text = e.text;
            break;
        case ElementKind::Field:
            p.text = fieldText(e, band == BandKind::Detail ? row : -1);
            break;
        case ElementKind::SystemDate:
            p.text = seams::today().toString(QStringLiteral("dd/MM/yyyy"));
            break;
        case ElementKind::PageNumber:
            p.text = QString::number(model_.pages.size());
            break;
        case ElementKind::Count:
            p.text = QString::number(count_);
            break;
        case ElementKind::Image:
            break;
        }
        QRectF rect = e.rect.translated(origin);
        if (rect.width() <= 0 && e.kind != ElementKind::Image)
            rect.setWidth(ReportLayout::textWidth(p.font, p.text));
        p.rect = rect;
        if (e.frame != FrameNone && e.wrap)
            p.padding = kBoxPadding;
        if (e.wrap) {
            p.lines = ReportLayout::breakLines(p.font, p.text, rect.width() - 2 * p.padding);
            p.lineHeight = ReportLayout::lineHeight(p.font);
            if (e.minPointSize > 0)
                fitBox(p, e.minPointSize);
        } else if (e.minPointSize > 0) {
            shrinkToFit(p, e.minPointSize);
        }
        return p;
    }

    // Half a point at a time, so cells of one column stay at a few sizes.
    static void shrinkToFit(PlacedElement &p, double minPointSize)
    {
        while (ReportLayout::textWidth(p.font, p.text) > p.rect.width() &&
               p.font.pointSizeF() - 0.5 >= minPointSize - kEpsilon)
            p.font.setPointSizeF(p.font.pointSizeF() - 0.5);
    }

    // A wrapped text taller than its box is printed smaller, half a point at a time, down to
    // `minPointSize`; the lines that still pass the box's bottom are left out and the last line
    // kept ends with an ellipsis, so the reader sees that the text goes on.
    static void fitBox(PlacedElement &p, double minPointSize)
    {
        const double height = p.rect.height() - 2 * p.padding;
        const double width = p.rect.width() - 2 * p.padding;
        const auto fits = [&] { return p.lines.size() * p.lineHeight <= height + kEpsilon; };
        while (!fits() && p.font.pointSizeF() - 0.5 >= minPointSize - kEpsilon) {
            p.font.setPointSizeF(p.font.pointSizeF() - 0.5);
            p.lines = ReportLayout::breakLines(p.font, p.text, width);
            p.lineHeight = ReportLayout::lineHeight(p.font);
        }
        if (fits())
            return;
        const int kept = qMax(0, int((height + kEpsilon) / p.lineHeight));
        p.lines = p.lines.mid(0, kept);
        if (p.lines.isEmpty())
            return;
        const QString mark = QString(QChar(0x2026));
        QString last = p.lines.last();
        while (!last.isEmpty() && ReportLayout::textWidth(p.font, last + mark) > width + kEpsilon)
            last.chop(1);
        p.lines.last() = last.trimmed() + mark;
    }

    // The detail band over the report's dataset prints the row being printed; everything else
    // prints the current row of its dataset as the screen left it.
    QString fieldText(const Element &e, int detailRow) const
    {
        data::TableDataset *ds = e.dataset.data();
        if (!ds)
            return {};
        if (!ds->isActive())
            return {};
        const int index = ds->fieldIndex(e.field);
        if (index < 0)
            throw data::DataError(QStringLiteral("%1: campo '%2' não encontrado").arg(ds->name(), e.field));
        const int row = (detailRow >= 0 && ds == def_.dataset.data()) ? detailRow : ds->recNo();
        if (row < 0)
            return {};
        return ReportLayout::printedText(ds->fields()[size_t(index)], ds->visibleValue(row, index));
    }

    const ReportDefinition &def_;
    PageModel model_;
    double top_ = 0, bottom_ = 0, footerTop_ = 0, y_ = 0;
    bool placedAfterHeader_ = false;
    int count_ = 0;
};

} // namespace

PageModel ReportLayout::layout(const ReportDefinition &definition)
{
    return Run(definition).run();
}

QString ReportLayout::printedText(const data::FieldDef &field, const fb::Value &value)
{
    // A grid shows a memo's first line; paper has room for all of it.
    if (field.type == data::FieldType::Memo && !value.isNull())
        return value.toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return data::DatasetModel::displayText(field, value);
}

QFont ReportLayout::font(const PageSetup &page, double pointSize, FontStyle style)
{
    // Documents name Arial, so a workstation that has it prints in it; where it is missing the
    // metric-compatible Liberation Sans takes its place with the same widths.
    static const bool substituted = [] {
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        return true;
    }();
    Q_UNUSED(substituted);
    QFont f(page.fontFamily);
    f.setPointSizeF(pointSize > 0 ? pointSize : page.baseFontSize);
    f.setBold(style != FontStyle::Regular);
    f.setUnderline(style == FontStyle::BoldUnderline);
    // Kerning and hinting would make widths differ between measuring and printing devices.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

double ReportLayout::textWidth(const QFont &font, const QString &text)
{
    const QFontMetricsF metrics(font, &measureDevice());
    return metrics.horizontalAdvance(text) * 25.4 / kMeasureDpi;
}

double ReportLayout::lineHeight(const QFont &font)
{
    const QFontMetricsF metrics(font, &measureDevice());
    return metrics.lineSpacing() * 25.4 / kMeasureDpi;
}

QStringList ReportLayout::breakLines(const QFont &font, const QString &text, double width)
{
    QStringList lines;
    if (text.isEmpty())
        return lines;
    const auto fits = [&](const QString &s) { return textWidth(font, s) <= width + kEpsilon; };
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        QString line;
        for (QString word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (fits(joined)) {
                line = joined;
                continue;
            }
            if (!line.isEmpty())
                lines.append(line);
            // A word wider than the box is cut where the box ends and goes on below.
            while (!fits(word)) {
                int n = int(word.size()) - 1;
                while (n > 1 && !fits(word.left(n)))
                    --n;
                lines.append(word.left(n));
                word = word.mid(n);
            }
            line = word;
        }
        lines.append(line);
    }
    return lines;
}

} // namespace reports
