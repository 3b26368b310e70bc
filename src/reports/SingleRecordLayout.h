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

// Writes a document's body into its band, top to bottom, inside the band's frame.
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
    Flow &box(Piece piece, double height, double left = 0, int frame = FrameAll);
    // The same box for a text that may be longer than the box holds: it is printed smaller, down
    // to `minPointSize`, and what still does not fit is cut with "…" at its end.
    Flow &fittedBox(Piece piece, double height, double minPointSize, double left = 0, int frame = FrameAll);
    // "Vargedo," and today's date, at `x` mm from the band's left.
    Flow &dateLine(double x = 0);
    // 61 underscores centred, the president's name under it and the board's caption and term,
    // all from the current row of `presidente`. Prints the same on the blank form.
    Flow &signatureBlock(data::TableDataset *presidente);
    // A centred line of underscores with no caption.
    Flow &signatureLine(int count = kSignatureUnderscores);
    Flow &space(double mm);
    // Moves the next line to `mm` from the band's top (for texts kept near the bottom).
    Flow &moveTo(double mm);
    // A picture `width` x `height` mm whose top is level with the next line, `x` mm from the
    // band's inner left edge; the lines go on beside it (the flow does not move).
    Flow &picture(const QImage &image, double x, double width, double height, int frame = FrameNone);

    double y() const { return y_; }
    double width() const { return width_; }
    bool blankForm() const { return blank_; }

    static constexpr int kSignatureUnderscores = letterhead::kSignatureUnderscores;
    static constexpr double kInset = 3; // from the band's frame
    static constexpr double kGap = 1.5; // between the pieces of a line
    static constexpr double kGapAfterValue = 4;
    static constexpr double kLeading = 1; // between lines
    // Height of a one-line box for type of this size.
    static double lineHeight(double pointSize) { return pointSize * 0.5; }

private:
    Element element(const Piece &piece, double height, double gap) const;

    Band &band_;
    const PageSetup &page_;
    bool blank_;
    double size_ = 10;
    double y_ = kInset;
    double width_;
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
