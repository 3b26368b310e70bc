#pragma once
// The single-record layout every one-record document shares: portrait A4; the page header with
// the short, full or no letterhead; the tall framed title band holding the whole body; the empty
// framed detail strip; the page number in bold 10 pt at the right of the footer. The body is a
// flow of lines written top to bottom by the document's script.
#include "app/InstallationData.h"
#include "data/TableDataset.h"
#include "reports/Document.h"
#include "reports/Letterhead.h"
#include "reports/engine/ReportDefinition.h"

#include <QPointer>
#include <functional>

namespace reports {

// One piece of a line: a caption (regular), a value read from a dataset's current row (bold, of
// the same size), or fixed text. Pieces follow each other on their line unless placed with at().
struct Piece {
    enum class Kind { Fixed, Value };
    Kind kind = Kind::Fixed;
    QString text;
    QPointer<data::TableDataset> dataset;
    QString field;
    double pointSize = 0; // 0: the flow's size
    FontStyle style = FontStyle::Regular;
    double x = -1;    // millimetres from the band's left; -1: after the piece before
    double width = 0; // 0: as wide as what is printed
    Qt::Alignment alignment = Qt::AlignLeft;
    QColor color = Qt::black;
    QString blank;            // blank form: what stands in for a value; empty: nothing
    bool keptInBlank = false; // blank form: the value still prints (not the record's)

    Piece &at(double mm);
    Piece &wide(double mm);
    Piece &pt(double size);
    Piece &bold();
    Piece &regular();
    Piece &underlined();
    Piece &aligned(Qt::Alignment a);
    // The line the blank form prints instead of the value: `underscores` of them, or a pattern.
    Piece &blankLine(int underscores);
    Piece &blankAs(const QString &pattern);
    Piece &kept();
};

Piece caption(const QString &text);                             // regular
Piece strong(const QString &text);                              // fixed text in bold
Piece value(data::TableDataset *dataset, const QString &field); // bold; 21 underscores when blank
Piece underscores(int count);                                   // a line to fill in or sign

// Writes a document's body into its band, top to bottom, inside the band's frame, with the values
// of the datasets' current rows measured as they will print: each value gets the room up to the
// next placed piece of its line (or the band's inner right edge) and is fitted there, printed
// smaller down to kMinValueSize and else broken onto further lines; a piece that no longer fits
// beside what precedes it starts a further line under it (a caption taking its value along); what
// follows moves down. The band grows when its body passes it, and the page breaks.
class Flow {
public:
    Flow(Band &band, const PageSetup &page, bool blankForm = false);

    // Size of captions and values from here on (10 pt unless set).
    Flow &size(double pointSize);
    // One line of pieces side by side; its height follows its largest type.
    Flow &line(const QList<Piece> &pieces);
    // One piece centred across the band: titles, notices.
    Flow &centred(Piece piece);
    // A box `height` mm tall across the band (from `left`), framed, whose text breaks at blanks
    // and, for a memo, keeps every line.
    // A text longer than the box holds makes the box taller.
    Flow &box(Piece piece, double height, double left = 0, int frame = FrameAll);
    // A box whose text may be longer than the box holds: it is printed smaller, down to
    // `minPointSize`, and a text that still does not fit makes the box taller.
    Flow &fittedBox(Piece piece, double height, double minPointSize, double left = 0, int frame = FrameAll);
    // "Vargedo," and today's date, at `x` mm from the band's left.
    Flow &dateLine(double x = 0);
    // 61 underscores centred, the president's name under it and the board's caption and term,
    // all from the current row of `presidente`. Prints the same on the blank form.
    Flow &signatureBlock(data::TableDataset *presidente);
    // A centred line of underscores with no caption.
    Flow &signatureLine(int count = kSignatureUnderscores);
    Flow &space(double mm);
    // Moves the next line down to `mm` from the band's top (for texts kept near the bottom); a
    // body already past it goes on where it is.
    Flow &moveTo(double mm);
    // A picture `width` x `height` mm whose top is level with the next line, `x` mm from the
    // band's inner left edge; the lines go on beside it (the flow does not move).
    Flow &picture(const QImage &image, double x, double width, double height, int frame = FrameNone);

    double y() const { return y_; }
    // The lowest edge of anything written so far, from the band's top.
    double bottom() const { return bottom_; }
    double width() const { return width_; }
    bool blankForm() const { return blank_; }

    static constexpr int kSignatureUnderscores = letterhead::kSignatureUnderscores;
    static constexpr double kInset = 3; // from the band's frame
    static constexpr double kGap = 1.5; // between the pieces of a line
    static constexpr double kGapAfterValue = 4;
    static constexpr double kLeading = 1; // between lines
    // The smallest size a value is printed in to keep it on its line.
    static constexpr double kMinValueSize = 7;
    // Height of a one-line box for type of this size.
    static double lineHeight(double pointSize) { return pointSize * 0.5; }

private:
    Element element(const Piece &piece, double height, double gap) const;
    // What a piece prints: its text, the blank form's line, or the value of its dataset's current row.
    QString printed(const Piece &piece) const;
    // Sets the element's size and box for `text` in a room `room` mm wide starting at its left,
    // the line's box `height` tall: one line, smaller, or broken from the line's top down.
    // Returns the bottom of what it takes.
    double fit(Element &e, const QString &text, double room, double height, double minPointSize) const;
    void append(const Element &e);

    Band &band_;
    const PageSetup &page_;
    bool blank_;
    double size_ = 10;
    double y_ = kInset;
    double bottom_ = 0;
    double width_;
    // A picture beside the lines: down to its bottom they end left of it.
    double besideBottom_ = -1, besideRight_ = 0;
};

// The banner form is the large banner picture across the page.
enum class LetterheadForm { Short, Full, Banner, None };

struct SingleRecordStyle {
    LetterheadForm letterhead = LetterheadForm::Short;
    // The full form's pictures; some documents bring their own pair.
    app::InstallationData::Picture left = app::InstallationData::Picture::CoatOfArms;
    app::InstallationData::Picture right = app::InstallationData::Picture::SecretariatLogo;
    // The same script printed with every value replaced by a line to fill in by hand.
    bool blankForm = false;
};

// Band heights of the layout, in millimetres.
constexpr double kSingleRecordBody = 220;
constexpr double kSingleRecordStrip = 8.5;
constexpr double kSingleRecordFooter = 8.5;

ReportDefinition singleRecordDefinition(const app::InstallationData &installation,
                                        const SingleRecordStyle &style,
                                        const std::function<void(Flow &)> &body);

// A single-record document declared by its name, its title, its style and the script of its body.
Declaration singleRecord(const QString &name, const QString &title, const SingleRecordStyle &style,
                         std::function<void(Flow &)> body);

} // namespace reports
