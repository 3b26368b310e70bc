#include "reports/engine/ReportLayout.h"

#include "data/DatasetModel.h"
#include "data/TableDataset.h"
#include "seams/Clock.h"

#include <QFontMetricsF>

namespace reports {

namespace {

// Bands that end exactly at the footer must still fit despite rounding of the millimetres.
constexpr double kEpsilon = 1e-6;

constexpr double kBoxPadding = ReportLayout::kBoxPadding;

// Under the lines of a text that grew, before its band's lower edge.
constexpr double kGrownMargin = 0.8;

// A band continued on the next page starts this far under its frame.
constexpr double kContinuedInset = 3;

// Less than this of a band is not left at the bottom of a page.
constexpr double kMinimumPart = 5;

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
        bodyTop_ = y_;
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

    // Starts a new page first when the band, grown to hold its texts, does not fit above the
    // footer; a band taller than a whole page goes on over the next pages.
    void placeFlowing(const Band &band, int row)
    {
        Resolved r = resolveBand(band, row);
        if (y_ + r.height > footerTop_ + kEpsilon && placedAfterHeader_) {
            finishPage();
            startPage();
            r = resolveBand(band, row); // page numbers follow the new page
        }
        lay(band, row, std::move(r));
    }

    void place(const Band &band, int row)
    {
        lay(band, row, resolveBand(band, row));
    }

    // A band's elements placed inside it, the band's top at 0, and the height the band takes:
    // its own, or more where a text grew to hold its lines.
    struct Resolved {
        QList<PlacedElement> elements;
        double height = 0;
    };

    Resolved resolveBand(const Band &band, int row) const
    {
        Resolved r;
        r.height = band.height;
        const QPointF origin(def_.page.margin, 0);
        const int index = int(model_.pages.last().bands.size());
        double previousRight = origin.x();
        for (const Element &e : band.elements) {
            PlacedElement p = resolve(e, origin, band.kind, index, row);
            if (e.afterPrevious)
                p.rect.moveLeft(previousRight + e.rect.left());
            previousRight = p.rect.right();
            if (e.grow && p.wrap && !e.wrap)
                r.height = qMax(r.height, p.rect.bottom() + kGrownMargin);
            r.elements.append(p);
        }
        return r;
    }

    static bool splits(BandKind kind)
    {
        return kind == BandKind::Title || kind == BandKind::Detail || kind == BandKind::Summary;
    }

    // Where a band passing the footer is cut: no higher than the room left, and never through a
    // one-line text or a picture, which go whole to the next page; a broken text is cut between
    // its lines. 0 when nothing can stay.
    static double cutAt(const QList<PlacedElement> &elements, double room)
    {
        double cut = room;
        for (bool moved = true; moved;) {
            moved = false;
            for (const PlacedElement &p : elements) {
                if (p.rect.top() >= cut - kEpsilon || p.rect.bottom() <= cut + kEpsilon)
                    continue;
                double keep = p.rect.top();
                if (p.wrap && p.lineHeight > 0) {
                    const int lines = int((cut - p.rect.top() - 2 * p.padding + kEpsilon) / p.lineHeight);
                    if (lines > 0 && lines < p.lines.size())
                        keep = p.rect.top() + 2 * p.padding + lines * p.lineHeight;
                }
                if (keep < cut - kEpsilon) {
                    cut = keep;
                    moved = true;
                }
            }
        }
        return cut;
    }

    void lay(const Band &band, int row, Resolved r)
    {
        for (;;) {
            const double room = footerTop_ - y_;
            if (!splits(band.kind) || r.height <= room + kEpsilon)
                break;
            const double cut = cutAt(r.elements, room);
            if (cut < kMinimumPart) {
                if (!placedAfterHeader_ || y_ <= bodyTop_ + kEpsilon)
                    break; // nothing of it fits even on an empty page: placed whole, overflowing
                finishPage();
                startPage();
                continue;
            }
            // The part above the cut fills this page; the rest goes on under the next header,
            // clear of its band's frame.
            QList<PlacedElement> here, rest;
            for (PlacedElement p : r.elements) {
                if (p.rect.bottom() <= cut + kEpsilon) {
                    here.append(p);
                } else if (p.rect.top() >= cut - kEpsilon) {
                    p.rect.translate(0, kContinuedInset - cut);
                    rest.append(p);
                } else { // a broken text, cut between its lines
                    const int kept = qRound((cut - p.rect.top() - 2 * p.padding) / p.lineHeight);
                    PlacedElement upper = p, lower = p;
                    upper.lines = p.lines.mid(0, kept);
                    lower.lines = p.lines.mid(kept);
                    upper.text = upper.lines.join(QLatin1Char('\n'));
                    lower.text = lower.lines.join(QLatin1Char('\n'));
                    upper.continues = true;
                    lower.continued = true;
                    upper.rect.setBottom(cut);
                    lower.rect = QRectF(p.rect.left(), kContinuedInset, p.rect.width(),
                                        qMax(p.rect.bottom() - cut,
                                             lower.lines.size() * p.lineHeight + 2 * p.padding));
                    here.append(upper);
                    rest.append(lower);
                }
            }
            put(band, row, here, room);
            finishPage();
            startPage();
            r.elements = rest;
            r.height = r.height - cut + kContinuedInset;
            for (const PlacedElement &p : rest)
                if (p.continued)
                    r.height = qMax(r.height, p.rect.bottom() + kGrownMargin);
        }
        put(band, row, r.elements, r.height);
    }

    void put(const Band &band, int row, const QList<PlacedElement> &elements, double height)
    {
        Page &page = model_.pages.last();
        PlacedBand placed;
        placed.kind = band.kind;
        placed.rect = QRectF(def_.page.margin, y_, def_.page.printableSize().width(), height);
        placed.frame = band.frame;
        placed.row = band.kind == BandKind::Detail ? row : -1;
        const int index = int(page.bands.size());
        page.bands.append(placed);
        for (PlacedElement p : elements) {
            p.rect.translate(0, y_);
            p.bandIndex = index;
            page.elements.append(p);
        }
        y_ += height;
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
        } else if (e.minPointSize > 0 && e.grow) {
            const FittedText fitted = ReportLayout::fit(p.font, p.text, rect.width(), e.minPointSize);
            p.font = fitted.font;
            if (fitted.wrapped) {
                // Broken into lines from the box's top; the box grows to hold them.
                p.wrap = true;
                p.lines = fitted.lines;
                p.lineHeight = fitted.lineHeight;
                p.alignment = (p.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
                p.rect.setHeight(qMax(rect.height(), fitted.lines.size() * fitted.lineHeight));
            }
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
        if (detailRow < 0 || ds != def_.dataset.data())
            return ReportLayout::currentText(ds, e.field);
        if (!ds || !ds->isActive())
            return {};
        const int index = ds->fieldIndex(e.field);
        if (index < 0)
            throw data::DataError(QStringLiteral("%1: campo '%2' não encontrado").arg(ds->name(), e.field));
        return ReportLayout::printedText(ds->fields()[size_t(index)], ds->visibleValue(detailRow, index));
    }

    const ReportDefinition &def_;
    PageModel model_;
    double top_ = 0, bottom_ = 0, footerTop_ = 0, y_ = 0, bodyTop_ = 0;
    bool placedAfterHeader_ = false;
    int count_ = 0;
};

} // namespace

PageModel ReportLayout::layout(const ReportDefinition &definition)
{
    return Run(definition).run();
}

QString ReportLayout::currentText(data::TableDataset *ds, const QString &field)
{
    if (!ds || !ds->isActive())
        return {};
    const int index = ds->fieldIndex(field);
    if (index < 0)
        throw data::DataError(QStringLiteral("%1: campo '%2' não encontrado").arg(ds->name(), field));
    const int row = ds->recNo();
    if (row < 0)
        return {};
    return printedText(ds->fields()[size_t(index)], ds->visibleValue(row, index));
}

FittedText ReportLayout::fit(const QFont &font, const QString &text, double width, double minPointSize)
{
    FittedText out;
    out.font = font;
    const double size = font.pointSizeF();
    const double smallest = qMin(minPointSize, size);
    if (!text.contains(QLatin1Char('\n'))) {
        for (double s = size; s >= smallest - kEpsilon; s -= 0.5) {
            out.font.setPointSizeF(s);
            if (textWidth(out.font, text) <= width + kEpsilon) {
                out.lines = QStringList{text};
                out.lineHeight = lineHeight(out.font);
                return out;
            }
        }
    }
    out.font.setPointSizeF(smallest);
    const qsizetype fewest = breakLines(out.font, text, width).size();
    for (double s = size; s >= smallest - kEpsilon; s -= 0.5) {
        out.font.setPointSizeF(s);
        out.lines = breakLines(out.font, text, width);
        if (out.lines.size() <= fewest)
            break;
    }
    out.lineHeight = lineHeight(out.font);
    out.wrapped = true;
    return out;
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
                n = qMax(n, 1); // a box narrower than one letter still gets one per line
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
