/*
 * Builds the single-record report body. Piece values describe fixed text, a dataset value or a
 * blank-form line through chainable setters, and Flow turns them into Elements in one band, moving
 * a cursor y_ down the band and tracking bottom_, the lowest edge written. Each Flow call appends
 * and advances y_, so the order of the body script's calls is the vertical order on the page. Text
 * is measured with ReportLayout as it will print: values shrink down to kMinValueSize and
 * otherwise wrap. singleRecordDefinition runs the script inside the title band and grows that band
 * from bottom_.
 */
#include "reports/SingleRecordLayout.h"

#include "reports/Letterhead.h"
#include "reports/engine/ReportLayout.h"

namespace reports {

Piece &Piece::at(double mm)
{
    x = mm;
    return *this;
}

Piece &Piece::wide(double mm)
{
    width = mm;
    return *this;
}

Piece &Piece::pt(double size)
{
    pointSize = size;
    return *this;
}

Piece &Piece::bold()
{
    style = FontStyle::Bold;
    return *this;
}

Piece &Piece::regular()
{
    style = FontStyle::Regular;
    return *this;
}

Piece &Piece::underlined()
{
    style = FontStyle::BoldUnderline;
    return *this;
}

Piece &Piece::aligned(Qt::Alignment a)
{
    alignment = a;
    return *this;
}

Piece &Piece::blankLine(int underscores)
{
    blank = QString(underscores, QLatin1Char('_'));
    return *this;
}

Piece &Piece::blankAs(const QString &pattern)
{
    blank = pattern;
    return *this;
}

Piece &Piece::kept()
{
    keptInBlank = true;
    return *this;
}

Piece caption(const QString &text)
{
    Piece p;
    p.text = text;
    return p;
}

Piece strong(const QString &text)
{
    return caption(text).bold();
}

// Values default to bold and carry a 21-underscore line that prints instead of the field on a
// blank form, unless the piece is kept.
Piece value(data::TableDataset *dataset, const QString &field)
{
    Piece p;
    p.kind = Piece::Kind::Value;
    p.dataset = dataset;
    p.field = field;
    p.style = FontStyle::Bold;
    p.blank = QString(21, QLatin1Char('_'));
    return p;
}

Piece underscores(int count)
{
    return caption(QString(count, QLatin1Char('_')));
}

// The usable width is the printable width less kInset on each side; e.g. 190 mm printable gives
// 184 mm.
Flow::Flow(Band &band, const PageSetup &page, bool blankForm)
    : band_(band), page_(page), blank_(blankForm), width_(page.printableSize().width() - 2 * kInset)
{
}

Flow &Flow::size(double pointSize)
{
    size_ = pointSize;
    return *this;
}

// A piece with x >= 0 is placed at kInset + x; otherwise its rect starts at gap and afterPrevious
// makes it follow the previous element. Bottom alignment is always added so mixed sizes share the
// line's lower edge. On a blank form a non-kept value becomes a regular text element showing its
// blank line.
Element Flow::element(const Piece &piece, double height, double gap) const
{
    const double size = piece.pointSize > 0 ? piece.pointSize : size_;
    const bool placed = piece.x >= 0;
    const QRectF rect(placed ? kInset + piece.x : gap, y_, piece.width, height);
    const Qt::Alignment alignment = piece.alignment | Qt::AlignBottom;
    Element e;
    if (piece.kind == Piece::Kind::Value && !(blank_ && !piece.keptInBlank))
        e = field(rect, piece.dataset, piece.field, size, piece.style, alignment);
    else if (piece.kind == Piece::Kind::Value) // the blank form's line, in the captions' type
        e = text(rect, piece.blank, size, FontStyle::Regular, alignment);
    else
        e = text(rect, piece.text, size, piece.style, alignment);
    e.color = piece.color;
    e.afterPrevious = !placed;
    return e;
}

// Makes the same three-way choice as element(), so what is measured matches what is drawn.
QString Flow::printed(const Piece &piece) const
{
    if (piece.kind == Piece::Kind::Fixed)
        return piece.text;
    if (blank_ && !piece.keptInBlank)
        return piece.blank;
    return ReportLayout::currentText(piece.dataset.data(), piece.field);
}

namespace {
constexpr double kEpsilon = 1e-6;
}

// ReportLayout::fit chooses a size no smaller than minPointSize and reports whether the text still
// wrapped; unwrapped text with no set width takes its measured width.
double Flow::fit(Element &e, const QString &text, double room, double height, double minPointSize) const
{
    const QFont font = ReportLayout::font(page_, e.pointSize, e.style);
    const FittedText fitted = ReportLayout::fit(font, text, room, minPointSize);
    e.pointSize = fitted.font.pointSizeF();
    if (!fitted.wrapped) {
        if (e.rect.width() <= 0)
            e.rect.setWidth(ReportLayout::textWidth(fitted.font, text));
        return e.rect.bottom();
    }
    // Broken lines hang from the line: the first stands where the one-line text would, the others
    // under it.
    const double top = e.rect.top() + qMax(0.0, height - fitted.lineHeight);
    if (e.rect.width() <= 0)
        e.rect.setWidth(room);
    e.rect.setTop(top);
    e.rect.setHeight(fitted.lines.size() * fitted.lineHeight);
    e.wrap = true;
    // Keeps the horizontal alignment but anchors to the top, since the rect now spans several
    // lines.
    e.alignment = (e.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
    return e.rect.bottom();
}

void Flow::append(const Element &e)
{
    band_.elements.append(e);
    // bottom_ only grows; singleRecordDefinition reads it to decide the band height.
    bottom_ = qMax(bottom_, e.rect.bottom());
}

Flow &Flow::line(const QList<Piece> &pieces)
{
    // The line height follows the largest size among the pieces and never less than the flow's
    // size; e.g. a 12 pt flow with a 16 pt value gives lineHeight(16) = 8 mm.
    double tallest = size_;
    for (const Piece &p : pieces)
        tallest = qMax(tallest, p.pointSize > 0 ? p.pointSize : size_);
    const double height = lineHeight(tallest);
    const double top = y_;
    // While the line starts above the bottom of a picture set by picture(), its right edge stops
    // at besideRight_; kEpsilon keeps a line starting exactly at the picture's bottom from
    // counting as beside it.
    const double right = top < besideBottom_ - kEpsilon ? besideRight_ : kInset + width_;
    double lineBottom = top + height;

    // A run of pieces from a placed one to the next: where it starts, the line it is writing
    // now, and the pieces on that line.
    double runStart = kInset, cursor = kInset, rowTop = top, rowBottom = top + height;
    // firstOfRow is the band index of the first element on the current row, or -1 while the row is
    // empty.
    int firstOfRow = -1;

    for (int i = 0; i < pieces.size(); ++i) {
        // A copy, because the first piece's x is changed below without touching the caller's list.
        Piece p = pieces[i];
        // A line starts at the band's inner edge; a caption after a value stands clear of it.
        if (i == 0 && p.x < 0)
            p.x = 0;
        const bool placed = p.x >= 0;
        // A placed piece starts a new run at its x and returns to the line's first row.
        if (placed) {
            runStart = cursor = kInset + p.x;
            rowTop = top;
            rowBottom = top + height;
            firstOfRow = -1;
        }
        // The room ends kGap before the next placed piece, or at the right edge; a set width caps
        // it further.
        double limit = right;
        for (int j = i + 1; j < pieces.size(); ++j)
            if (pieces[j].x >= 0) {
                limit = kInset + pieces[j].x - kGap;
                break;
            }
        if (p.width > 0)
            limit = qMin(right, cursor + p.width);
        // A value replaced by its blank line is not a value here, so the line is never shrunk
        // below its own size.
        const bool isValue = p.kind == Piece::Kind::Value && !(blank_ && !p.keptInBlank);
        const bool afterValue =
            i > 0 && pieces[i - 1].kind == Piece::Kind::Value && p.kind == Piece::Kind::Fixed;
        const QString text = printed(p);

        Element e = element(p, height, 0);
        e.afterPrevious = false;
        // No gap before a row's first element; a caption right after a value gets kGapAfterValue
        // (4 mm) instead of kGap (1.5 mm).
        const auto gapHere = [&] {
            return firstOfRow < 0 ? 0.0 : (afterValue ? kGapAfterValue : kGap);
        };
        const QFont font = ReportLayout::font(page_, e.pointSize, e.style);
        // Text with a newline never counts as fitting; a value may shrink to kMinValueSize, other
        // text must fit at its own size.
        const auto fitsIn = [&](double room) {
            if (room <= 0 || text.contains(QLatin1Char('\n')))
                return false;
            const double smallest = isValue ? kMinValueSize : e.pointSize;
            return !ReportLayout::fit(font, text, room, smallest).wrapped;
        };
        double x = cursor + gapHere();
        // Only a following piece on a non-empty row can move down; placed pieces and the first
        // piece of a row stay put.
        if (!placed && firstOfRow >= 0 && !fitsIn(limit - x)) {
            // Too little room beside what precedes it: a further line under the run's start,
            // and a value takes its caption along when the caption is not alone on its line.
            const bool roomEnough = isValue && limit - x >= (limit - runStart) / 2;
            if (!roomEnough) {
                const int last = int(band_.elements.size()) - 1;
                // The caption goes along only when it directly precedes the value, is not placed,
                // and is not the first element of its row, so a caption alone on its row is not
                // moved.
                const bool takeCaption = isValue && i > 0 && pieces[i - 1].kind == Piece::Kind::Fixed &&
                                         pieces[i - 1].x < 0 && last > firstOfRow;
                rowTop = rowBottom + kLeading;
                rowBottom = rowTop + height;
                cursor = runStart;
                firstOfRow = -1;
                if (takeCaption) {
                    Element &c = band_.elements[last];
                    // The caption moves to the new row's start and the value follows right after
                    // it.
                    c.rect.moveTopLeft(QPointF(runStart, rowTop));
                    cursor = c.rect.right();
                    firstOfRow = last;
                }
                x = cursor + gapHere();
            }
        }
        e.rect = QRectF(x, rowTop, p.width, height);
        const double bottom = fit(e, text, limit - x, height, isValue ? kMinValueSize : e.pointSize);
        rowBottom = qMax(rowBottom, bottom);
        lineBottom = qMax(lineBottom, rowBottom);
        // A wrapped piece takes the room up to the limit, so the next piece starts from there.
        cursor = e.wrap ? limit : e.rect.right();
        if (firstOfRow < 0)
            firstOfRow = int(band_.elements.size());
        append(e);
    }
    // The next line starts kLeading below the lowest row any run reached.
    y_ = lineBottom + kLeading;
    return *this;
}

Flow &Flow::centred(Piece piece)
{
    // Placed at 0 and as wide as the band, so the alignment centres it across the band.
    return line({piece.at(0).wide(width_).aligned(Qt::AlignHCenter)});
}

Flow &Flow::box(Piece piece, double height, double left, int frame)
{
    // With minPointSize 0 the shrinking loop never runs, so the text keeps its size and only the
    // box grows.
    return fittedBox(std::move(piece), height, 0, left, frame);
}

Flow &Flow::fittedBox(Piece piece, double height, double minPointSize, double left, int frame)
{
    Element e = element(piece.at(left).wide(width_ - left), height, kGap);
    e.afterPrevious = false;
    // Top-aligned and wrapping, because the box may hold several lines.
    e.alignment = (piece.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
    e.wrap = true;
    e.frame = frame;
    // Padding is taken off both sides only when framed, narrowing the width the text is broken to.
    const double padding = frame != FrameNone ? ReportLayout::kBoxPadding : 0;
    const double width = e.rect.width() - 2 * padding;
    const QString text = printed(piece);
    QFont font = ReportLayout::font(page_, e.pointSize, e.style);
    const auto needed = [&] {
        return ReportLayout::breakLines(font, text, width).size() * ReportLayout::lineHeight(font) +
               2 * padding;
    };
    // Smaller, half a point at a time, while that helps; then taller.
    while (minPointSize > 0 && needed() > height + kEpsilon &&
           font.pointSizeF() - 0.5 >= minPointSize - kEpsilon)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    // The box then takes what the text needs at the chosen size, never less than height; e.g. a 20
    // mm box needing 26 mm at the smallest size becomes 26 mm.
    e.pointSize = font.pointSizeF();
    e.rect.setHeight(qMax(height, needed()));
    append(e);
    // y_ advances by the box's final height, not by a row bottom as in line().
    y_ += e.rect.height() + kLeading;
    return *this;
}

Flow &Flow::dateLine(double x)
{
    const double height = lineHeight(10);
    // The letterhead helper appends straight to the band, bypassing append(), so the new elements
    // are scanned afterwards to update bottom_.
    const qsizetype first = band_.elements.size();
    letterhead::addDateLine(band_, page_, QPointF(kInset + x, y_), 10);
    for (qsizetype i = first; i < band_.elements.size(); ++i)
        bottom_ = qMax(bottom_, band_.elements[i].rect.bottom());
    // y_ advances by a fixed 10 pt line, 5 mm, plus kLeading.
    y_ += height + kLeading;
    return *this;
}

Flow &Flow::signatureBlock(data::TableDataset *presidente)
{
    // The block is built in a scratch band 16 mm tall so its elements can be shifted and refitted
    // before they reach this flow's band.
    Band block;
    letterhead::addSignatureBlock(block, page_, QRectF(kInset, y_, width_, 16), presidente);
    // The name and the term as they print: a long one smaller, else broken, and what is under a
    // grown one moves down with it.
    const double right = kInset + width_;
    double shift = 0;
    double end = y_ + 16;
    for (Element e : block.elements) {
        // Each element moves down by the total growth of the fields before it.
        e.rect.translate(0, shift);
        if (e.kind == ElementKind::Field) {
            const QString text = ReportLayout::currentText(e.dataset.data(), e.field);
            const double room = right - e.rect.left();
            const double width = ReportLayout::textWidth(ReportLayout::font(page_, e.pointSize, e.style), text);
            // Only a field wider than its box or than the room to the right edge is refitted; a
            // centred field keeps its width, any other widens to the edge.
            if (width > qMin(e.rect.width(), room) + kEpsilon) {
                const double lineBottom = e.rect.bottom();
                if (!(e.alignment & Qt::AlignHCenter))
                    e.rect.setWidth(room);
                const double bottom = fit(e, text, e.rect.width(), e.rect.height(), kMinValueSize);
                // e.g. a field whose bottom moves from 10 to 14 pushes everything after it down 4
                // mm.
                shift += qMax(0.0, bottom - lineBottom);
            }
        }
        end = qMax(end, e.rect.bottom());
        append(e);
    }
    y_ = end + kLeading;
    return *this;
}

Flow &Flow::signatureLine(int count)
{
    return centred(underscores(count));
}

Flow &Flow::space(double mm)
{
    y_ += mm;
    return *this;
}

Flow &Flow::moveTo(double mm)
{
    // Only moves down; a body already past mm stays where it is.
    y_ = qMax(y_, mm);
    return *this;
}

Flow &Flow::picture(const QImage &picture, double x, double width, double height, int frame)
{
    Element e = image(QRectF(kInset + x, y_, width, height), picture);
    e.frame = frame;
    append(e);
    besideBottom_ = y_ + height;
    besideRight_ = kInset + x - 2 * kGap;
    return *this;
}

ReportDefinition singleRecordDefinition(const app::InstallationData &installation,
                                        const SingleRecordStyle &style,
                                        const std::function<void(Flow &)> &body)
{
    ReportDefinition def;
    // LetterheadForm::None matches no branch below, leaving the header band framed but empty.
    Band &header = def.addBand(BandKind::PageHeader, letterhead::kHeaderHeight, FrameAll);
    if (style.letterhead == LetterheadForm::Short)
        letterhead::addShort(header, def.page, installation);
    else if (style.letterhead == LetterheadForm::Full)
        letterhead::addFull(header, def.page, installation, style.left, style.right);
    else if (style.letterhead == LetterheadForm::Banner)
        header.elements.append(letterhead::banner(
            installation, letterhead::BannerSize::Large,
            QRectF(Flow::kInset, Flow::kInset, def.page.printableSize().width() - 2 * Flow::kInset, 0)));

    Band &title = def.addBand(BandKind::Title, kSingleRecordBody, FrameAll);
    // The body script runs here, filling the title band and bottom_.
    Flow flow(title, def.page, style.blankForm);
    body(flow);
    // A body longer than the band makes it taller; the layout breaks the page.
    if (flow.bottom() > kSingleRecordBody)
        title.height = flow.bottom() + Flow::kInset;

    def.addBand(BandKind::Detail, kSingleRecordStrip, FrameAll);
    const double width = def.page.printableSize().width();
    // The page number box is 40 mm wide, ending kInset short of the printable width.
    def.addBand(BandKind::PageFooter, kSingleRecordFooter)
        .elements.append(pageNumber(QRectF(width - 40 - Flow::kInset, 0, 40, kSingleRecordFooter), 10,
                                    FontStyle::Bold, Qt::AlignRight | Qt::AlignVCenter));
    return def;
}

Declaration singleRecord(const QString &name, const QString &title, const SingleRecordStyle &style,
                         std::function<void(Flow &)> body)
{
    // The style and script are captured by value, so each call rebuilds the definition with that
    // document's installation data.
    return {name, title, [style, body = std::move(body)](const Document &document) {
                return singleRecordDefinition(document.installation(), style, body);
            }};
}

} // namespace reports
