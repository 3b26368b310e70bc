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

Flow::Flow(Band &band, const PageSetup &page, bool blankForm)
    : band_(band), page_(page), blank_(blankForm), width_(page.printableSize().width() - 2 * kInset)
{
}

Flow &Flow::size(double pointSize)
{
    size_ = pointSize;
    return *this;
}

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

Flow &Flow::line(const QList<Piece> &pieces)
{
    double tallest = size_;
    for (const Piece &p : pieces)
        tallest = qMax(tallest, p.pointSize > 0 ? p.pointSize : size_);
    const double height = lineHeight(tallest);
    for (int i = 0; i < pieces.size(); ++i) {
        Piece p = pieces[i];
        // A line starts at the band's inner edge; a caption after a value stands clear of it.
        if (i == 0 && p.x < 0)
            p.x = 0;
        const bool afterValue =
            i > 0 && pieces[i - 1].kind == Piece::Kind::Value && p.kind == Piece::Kind::Fixed;
        band_.elements.append(element(p, height, afterValue ? kGapAfterValue : kGap));
    }
    y_ += height + kLeading;
    return *this;
}

Flow &Flow::centred(Piece piece)
{
    return line({piece.at(0).wide(width_).aligned(Qt::AlignHCenter)});
}

Flow &Flow::box(Piece piece, double height, double left, int frame)
{
    Element e = element(piece.at(left).wide(width_ - left), height, kGap);
    e.alignment = (piece.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
    e.wrap = true;
    e.frame = frame;
    band_.elements.append(e);
    y_ += height + kLeading;
    return *this;
}

Flow &Flow::fittedBox(Piece piece, double height, double minPointSize, double left, int frame)
{
    box(std::move(piece), height, left, frame);
    band_.elements.last().minPointSize = minPointSize;
    return *this;
}

Flow &Flow::dateLine(double x)
{
    const double height = lineHeight(10);
    letterhead::addDateLine(band_, page_, QPointF(kInset + x, y_), 10);
    y_ += height + kLeading;
    return *this;
}

Flow &Flow::signatureBlock(data::TableDataset *presidente)
{
    letterhead::addSignatureBlock(band_, page_, QRectF(kInset, y_, width_, 16), presidente);
    y_ += 16 + kLeading;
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
    y_ = mm;
    return *this;
}

Flow &Flow::picture(const QImage &picture, double x, double width, double height, int frame)
{
    Element e = image(QRectF(kInset + x, y_, width, height), picture);
    e.frame = frame;
    band_.elements.append(e);
    return *this;
}

ReportDefinition singleRecordDefinition(const app::InstallationData &installation,
                                        const SingleRecordStyle &style,
                                        const std::function<void(Flow &)> &body)
{
    ReportDefinition def;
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
    Flow flow(title, def.page, style.blankForm);
    body(flow);

    def.addBand(BandKind::Detail, kSingleRecordStrip, FrameAll);
    const double width = def.page.printableSize().width();
    def.addBand(BandKind::PageFooter, kSingleRecordFooter)
        .elements.append(pageNumber(QRectF(width - 40 - Flow::kInset, 0, 40, kSingleRecordFooter), 10,
                                    FontStyle::Bold, Qt::AlignRight | Qt::AlignVCenter));
    return def;
}

Declaration singleRecord(const QString &name, const QString &title, const SingleRecordStyle &style,
                         std::function<void(Flow &)> body)
{
    return {name, title, [style, body = std::move(body)](const Document &document) {
                return singleRecordDefinition(document.installation(), style, body);
            }};
}

} // namespace reports
