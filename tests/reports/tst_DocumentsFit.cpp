// Every document the program prints, over records whose every column is as long as the column
// allows, in wide letters, and whose dates and numbers are at their widest: no text over another,
// everything inside the printable area, every value whole on the page model and in the PDF.
#include "ReportFixture.h"
#include "referrals/DocumentosEncaminhamento.h"
#include "referrals/TRelPesquisaVagas.h"
#include "reports/TFormRelCadastroEscola.h"
#include "reports/TRelCadastroAlunoFicha.h"
#include "reports/TRelDocMatricula.h"
#include "reports/TRelFichaEscolar.h"
#include "reports/TRelPesquisaCadastroEscolar.h"
#include "reports/engine/ReportLayout.h"
#include "reports/engine/ReportPainter.h"
#include "seams/Clock.h"
#include "staff/TFormRHFreqRelatorio.h"
#include "staff/TFormRelEquipeTec.h"
#include "staff/TFormRelFuncionario.h"
#include "staff/TFrm_Rel_Contato_SME.h"
#include "transport/TRelAutorizacaoTransporte.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace reports;

namespace {

constexpr double kTolerance = 0.01; // millimetres
// Long texts (memos) have no length of their own: this much fills several lines of a box.
constexpr int kMemoLength = 1200;
// The same date fills every date and timestamp column and drives the fixed clock in the test, so a
// document that prints today's date prints a value as wide as the stored ones.
const QDate kWidestDate(2088, 12, 28);

// One document under test: its label names the data row, its declaration is what the Document is
// built from, and the flag only turns off the text-over-picture check.
struct Printable {
    const char *label;
    const Declaration *declaration;
    bool textOnPictures; // the contact cards print over their background picture
};

// Built once as a function-local static, so the data function and the test body index the same
// list by the same position.
const QList<Printable> &printables()
{
    static const QList<Printable> all{
        {"referral letter", &TRelEncaminhamento, false},
        {"no-vacancy declaration", &TRelDeclaracaoVaga, false},
        {"registration receipt", &TRelComprovanteCadastro, false},
        {"waiting-list record", &TRelProcuraVaga, false},
        {"referral registration sheet", &TFormReEncaminhamentoFicha, false},
        {"referral listing", &TRelPesquisaEncaminhamento, false},
        {"vacancy listing", &TRelPesquisaVagas, false},
        {"registration form", &TRelFichaEscolar, false},
        {"blank registration form", &TFormRelFichaBranco, false},
        {"registration card", &TRelCadastroAlunoFicha, false},
        {"enrolment-documents sheet", &TRelDocMatricula, false},
        {"registration listing", &TRelPesquisaCadastroEscolar, false},
        {"school listing", &TFormRelCadastroEscola, false},
        {"staff listing", &staff::TFormRelFuncionario, false},
        {"contact cards", &staff::TFrm_Rel_Contato_SME, true},
        {"attendance report", &staff::TFormRHFreqRelatorio, false},
        {"follow-up sheet", &staff::TFormRelEquipeTec, false},
        {"transport authorisation", &TRelAutorizacaoTransporte, false},
    };
    return all;
}

// Wide letters in words of nine, after a tag of two letters that tells the value apart.
QString wideText(int length, int tag)
{
    // Three wide letters cycle by position; every tenth character is a space unless it would be
    // the last, so no word runs longer than nine letters and wrapping has places to break.
    static const QString letters = QString::fromUtf8("WÃM");
    QString s;
    // The tag takes two letters counting from "AA". Tag 0 with length 12 gives "AAMWÃMWÃM ÃM", and
    // tag 27 starts with "BB", so each value up to 676 tags begins differently.
    s += QChar(u'A' + tag / 26 % 26);
    s += QChar(u'A' + tag % 26);
    for (qsizetype i = s.size(); i < length; ++i)
        s += i % 10 == 9 && i + 1 < length ? QChar(u' ') : letters[i % 3];
    // left() also trims the tag when a column holds fewer than two characters.
    return s.left(length);
}

// The widest value a column holds; nothing for pictures.
fb::Value widest(const data::FieldDef &f, int row, int &tag)
{
    using data::FieldType;
    switch (f.type) {
    case FieldType::Text:
    case FieldType::FixedText:
        // A text column without a declared size gets twenty characters. Each value takes the next
        // tag, so no two texts print alike and each can be found again among the printed values.
        return wideText(f.size > 0 ? f.size : 20, tag++);
    case FieldType::Memo:
        return wideText(kMemoLength, tag++);
    case FieldType::Integer:
        // The row keeps values of different rows apart while keeping the widest count of digits:
        // row 0 prints -2147483648 and row 1 prints -2147483647.
        return qint64(std::numeric_limits<qint32>::min()) + row;
    case FieldType::Bigint:
        return std::numeric_limits<qint64>::min() + row;
    case FieldType::Double:
        return -8.88888888888888e+300;
    case FieldType::Date:
        return kWidestDate;
    case FieldType::Timestamp:
        return fb::Timestamp{kWidestDate, fb::Time::fromHms(23, 58, 58, 0)};
    case FieldType::Time:
        return fb::Time::fromHms(23, 58, 58, 0);
    case FieldType::Boolean:
        return true;
    case FieldType::Decimal: {
        fb::Decimal d;
        d.scale = f.scale;
        // The most negative units value but one, so the printed amount has the most digits the
        // type holds at the column's own scale.
        d.units = std::numeric_limits<qint64>::min() + 1;
        return d;
    }
    // Pictures get a null value, which fill skips.
    case FieldType::Blob:
        break;
    }
    return {};
}

// At least two rows with every stored column at its widest (rows the database starts with keep
// their keys); the first is the current one. Looked-up columns are read only and follow their
// source.
void fill(data::TableDataset *ds, int &tag, const QHash<QString, fb::Value> &fixed = {})
{
    ds->open();
    // Rows already in the table are edited in place and new ones appended up to two: an empty
    // table gets two rows, while a table with five has all five rewritten.
    const int existing = ds->recordCount();
    for (int row = 0; row < qMax(2, existing); ++row) {
        if (row < existing) {
            ds->moveTo(row);
            ds->edit();
        } else {
            ds->append();
        }
        for (const data::FieldDef &f : ds->fields()) {
            // The keys of existing rows stay as they are, so records that refer to them still find
            // them.
            if (row < existing && f.key)
                continue;
            // A value given by the caller wins over the widest one, which is how the sheet's lines
            // get their sheet and employee.
            const fb::Value v = fixed.contains(f.name) ? fixed.value(f.name) : widest(f, row, tag);
            if (v.isNull())
                continue;
            // A column that refuses a value with DataError is taken as looked-up and left to
            // follow its source. The row is still posted.
            try {
                ds->setValue(f.name, v);
            } catch (const data::DataError &) {
                // a looked-up column
            }
        }
        ds->post();
    }
    // The first row becomes current, and that is the row non-detail fields print from.
    ds->first();
}

void fillAll(TDM &dm)
{
    // One tag for the whole database, so no two values in any table share their first two letters.
    int tag = 0;
    // These tables are filled first because the sheet's lines below read the current IDs of the
    // sheet header and of the employee.
    for (data::TableDataset *ds :
         {dm.cdsaluno, dm.cdspresidente, dm.cds_cad_escolar_anual, dm.cds_cad_cronograma_escolar,
          dm.cds_equipe_tec, dm.cds_funcionario, dm.cds_rh_freq_cabeca, dm.cds_controle_transp, dm.cds_escola,
          dm.cdsvagas})
        fill(ds, tag);
    // The sheet's lines belong to the current sheet and name the first employee.
    const fb::Value sheet = dm.cds_rh_freq_cabeca->value(QStringLiteral("ID"));
    const fb::Value employee = dm.cds_funcionario->value(QStringLiteral("ID"));
    // The lines are filled last with the sheet and employee fixed, so every line joins the current
    // sheet.
    fill(dm.cds_rh_freq_corpo, tag, {{QStringLiteral("ID"), sheet}, {QStringLiteral("ID_FUNCIONARIO"), employee}});
}

QString stripped(QString s)
{
    // All whitespace goes, so a value broken over lines by wrapping or by the PDF's text
    // extraction compares equal to the stored one.
    return s.remove(QRegularExpression(QStringLiteral("\\s+")));
}

// What an element prints, as it stands on its page.
QString printedOf(const PlacedElement &e)
{
    // A wrapped element prints its broken lines, any other its text as one line.
    return e.wrap ? e.lines.join(QLatin1Char('\n')) : e.text;
}

// Where the ink of a text lies: a box per printed line, as wide as the line, placed by the
// element's alignment. Fails the test when a line passes its box, as a cut text would.
QList<QRectF> inkOf(const PlacedElement &e)
{
    QList<QRectF> out;
    // The ink lies inside the padding on every side.
    const QRectF inside = e.rect.adjusted(e.padding, e.padding, -e.padding, -e.padding);
    // Horizontal place of a line of the given width: centred, right-aligned, or at the left edge
    // by default.
    const auto across = [&](double width) {
        if (e.alignment & Qt::AlignHCenter)
            return inside.center().x() - width / 2;
        if (e.alignment & Qt::AlignRight)
            return inside.right() - width;
        return inside.left();
    };
    if (e.wrap) {
        for (int i = 0; i < e.lines.size(); ++i) {
            const double width = ReportLayout::textWidth(e.font, e.lines[i]);
            // A wrapped line fails when it is wider than the box or when its row, counted from the
            // top of the box, ends below the box.
            if (width > inside.width() + kTolerance || (i + 1) * e.lineHeight > inside.height() + kTolerance)
                QTest::qFail(qPrintable(QStringLiteral("line passes its box: ") + e.lines[i]), __FILE__, __LINE__);
            out.append(QRectF(across(width), inside.top() + i * e.lineHeight, width, e.lineHeight));
        }
        return out;
    }
    const double width = ReportLayout::textWidth(e.font, e.text);
    // A single line is one line high, but never taller than its box.
    const double height = qMin(ReportLayout::lineHeight(e.font), inside.height());
    if (width > inside.width() + kTolerance)
        QTest::qFail(qPrintable(QStringLiteral("text passes its box: ") + e.text), __FILE__, __LINE__);
    double top = inside.top();
    // Vertical place follows the alignment: bottom, centre, or top by default.
    if (e.alignment & Qt::AlignBottom)
        top = inside.bottom() - height;
    else if (e.alignment & Qt::AlignVCenter)
        top = inside.center().y() - height / 2;
    out.append(QRectF(across(width), top, width, height));
    return out;
}

// Boxes that only touch, or overlap by less than the tolerance in either direction, do not count
// as overlapping.
bool overlap(const QRectF &a, const QRectF &b)
{
    const QRectF both = a.intersected(b);
    return both.width() > kTolerance && both.height() > kTolerance;
}

// The values a document's definition binds, as they print: a listing's detail fields for every
// visible row, every other field from its dataset's current row.
QStringList boundValues(const ReportDefinition &def)
{
    QStringList out;
    const auto add = [&](const Element &e, bool detail) {
        data::TableDataset *ds = e.dataset.data();
        if (e.kind != ElementKind::Field || !ds)
            return;
        // A detail field of the listing's own dataset is expected once for each row, as
        // printedText shows the row's visible value. A field in a detail band bound to another
        // dataset counts as a single value from that dataset's current row.
        if (detail && ds == def.dataset.data()) {
            const int index = ds->fieldIndex(e.field);
            for (int row = 0; row < ds->recordCount(); ++row)
                out.append(ReportLayout::printedText(ds->fields()[size_t(index)], ds->visibleValue(row, index)));
        } else {
            out.append(ReportLayout::currentText(ds, e.field));
        }
    };
    for (const Band &band : def.bands)
        for (const Element &e : band.elements)
            add(e, band.kind == BandKind::Detail);
    for (const Element &e : def.pageElements)
        add(e, false);
    return out;
}

// What each element prints, a text broken across a page break joined again.
QStringList printedValues(const PageModel &model)
{
    QStringList out;
    QSet<const PlacedElement *> joined;
    for (int p = 0; p < model.pageCount(); ++p)
        for (const PlacedElement &e : model.pages[p].elements) {
            // Empty elements print nothing, and elements already joined to an earlier part are not
            // counted a second time.
            if (e.text.isEmpty() || joined.contains(&e))
                continue;
            QString printed = printedOf(e);
            const PlacedElement *part = &e;
            // An element marked as continuing is joined with the first unjoined continued element
            // at the same left edge on a later page. The chain stops on the first page without
            // such a match.
            for (int next = p + 1; part->continues && next < model.pageCount(); ++next) {
                const PlacedElement *rest = nullptr;
                for (const PlacedElement &r : model.pages[next].elements)
                    if (r.continued && !joined.contains(&r) && qAbs(r.rect.left() - part->rect.left()) < kTolerance) {
                        rest = &r;
                        break;
                    }
                if (!rest)
                    break;
                joined.insert(rest);
                printed += printedOf(*rest);
                part = rest;
            }
            // Whitespace is removed so the joined text compares equal to a value whatever line
            // breaks the layout put into it.
            out.append(stripped(printed));
        }
    return out;
}

} // namespace

class TstDocumentsFit : public QObject {
    Q_OBJECT
private slots:
    void widestValuesFitThePaper_data();
    void widestValuesFitThePaper();
};

void TstDocumentsFit::widestValuesFitThePaper_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < printables().size(); ++i)
        QTest::newRow(printables()[i].label) << i;
}

void TstDocumentsFit::widestValuesFitThePaper()
{
    QFETCH(int, index);
    const Printable &printable = printables()[index];
    // A fresh fixture for every data row, so the values filled for one document never carry over
    // to the next.
    ReportFixture fx;
    fillAll(fx.dm());
    // The fixed clock lives until the end of the test, covering prepare and the PDF below.
    seams::FixedClock clock(kWidestDate);
    Document doc(*printable.declaration);
    doc.setInstallation(fx.installation());
    const PageModel &model = doc.prepare();
    QVERIFY(model.pageCount() >= 1);
    // The printable area is the page without its margin on all four sides.
    const QRectF printable_(model.margin, model.margin, model.pageSize.width() - 2 * model.margin,
                            model.pageSize.height() - 2 * model.margin);

    for (int p = 0; p < model.pageCount(); ++p) {
        const Page &page = model.pages[p];
        for (const PlacedBand &band : page.bands)
            QVERIFY2(printable_.adjusted(-kTolerance, -kTolerance, kTolerance, kTolerance).contains(band.rect),
                     qPrintable(QStringLiteral("band on page %1").arg(p + 1)));
        struct Ink {
            const PlacedElement *element;
            QRectF rect;
        };
        // A text element gives one ink box per printed line, while a picture keeps its whole
        // rectangle.
        QList<Ink> texts, pictures;
        for (const PlacedElement &e : page.elements) {
            if (e.kind == ElementKind::Image) {
                pictures.append({&e, e.rect});
                continue;
            }
            if (e.text.isEmpty())
                continue;
            // A horizontal ellipsis (U+2026) in a printed text would mean the layout shortened the
            // value.
            QVERIFY2(!e.text.contains(QChar(0x2026)), qPrintable(e.text));
            for (const QRectF &r : inkOf(e))
                texts.append({&e, r});
        }
        for (const QList<Ink> *all : {&texts, &pictures})
            for (const Ink &ink : *all)
                QVERIFY2(printable_.adjusted(-kTolerance, -kTolerance, kTolerance, kTolerance).contains(ink.rect),
                         qPrintable(QStringLiteral("page %1: outside the printable area: %2")
                                        .arg(p + 1)
                                        .arg(ink.element->text.left(40))));
        // Each pair of ink boxes is checked once. Boxes of the same element are skipped, since the
        // lines of one text may touch.
        for (int i = 0; i < texts.size(); ++i) {
            for (int j = i + 1; j < texts.size(); ++j)
                if (texts[i].element != texts[j].element)
                    QVERIFY2(!overlap(texts[i].rect, texts[j].rect),
                             qPrintable(QStringLiteral("page %1: \"%2\" over \"%3\"")
                                            .arg(p + 1)
                                            .arg(texts[i].element->text.left(40), texts[j].element->text.left(40))));
            // Contact cards print over their background, so only their texts are compared with
            // each other.
            if (!printable.textOnPictures)
                for (const Ink &picture : pictures)
                    QVERIFY2(!overlap(texts[i].rect, picture.rect),
                             qPrintable(QStringLiteral("page %1: \"%2\" over a picture")
                                            .arg(p + 1)
                                            .arg(texts[i].element->text.left(40))));
        }
    }

    // Every value the document binds is printed whole.
    const QStringList printed = printedValues(model);
    const QStringList bound = boundValues(doc.definition());
    // These two documents are exempt from needing at least two bound values.
    if (printable.declaration != &TRelDocMatricula && printable.declaration != &TFormRelFichaBranco)
        QVERIFY(bound.size() >= 2);
    for (const QString &value : bound) {
        QVERIFY2(!value.isEmpty(), "a bound column was left empty");
        // Both sides are stripped of whitespace, so only the characters of the value must be
        // printed, in order and whole.
        QVERIFY2(printed.contains(stripped(value)), qPrintable(value.left(60)));
    }

    // And stands on paper: each page's text holds what its elements print.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(printable.declaration->name + QStringLiteral("-largo.pdf"));
    QString error;
    QVERIFY2(ReportPainter::writePdf(model, pdf, doc.title(), &error), qPrintable(error));
    keep(pdf);
    for (int p = 0; p < model.pageCount(); ++p) {
        const QString n = QString::number(p + 1);
        // pdftotext reads one page (-f and -l both set to n) in raw order and writes the text to
        // standard output.
        const QString text = stripped(ReportFixture::poppler(
            QStringLiteral("pdftotext"), {"-raw", "-f", n, "-l", n, pdf, QStringLiteral("-")}, &error));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        for (const PlacedElement &e : model.pages[p].elements)
            if (!e.text.isEmpty())
                QVERIFY2(text.contains(stripped(printedOf(e))),
                         qPrintable(QStringLiteral("page %1: %2").arg(n, printedOf(e).left(60))));
        // Every word the file holds lies inside the printable area, as the file's reader sees it.
        const QString boxes = ReportFixture::poppler(
            QStringLiteral("pdftotext"), {"-bbox", "-f", n, "-l", n, pdf, QStringLiteral("-")}, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Page-model units are millimetres and PDF units are points: 72 points to 25.4 mm, so a 10
        // mm margin is about 28.35 pt. Half a point of slack allows for the extractor's rounding.
        const double pt = 72 / 25.4, slack = 0.5;
        const QRectF area(printable_.left() * pt - slack, printable_.top() * pt - slack,
                          printable_.width() * pt + 2 * slack, printable_.height() * pt + 2 * slack);
        static const QRegularExpression word(QStringLiteral(
            "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)<"));
        int words = 0;
        // words counts every matched word, so a page that yields none fails below.
        for (auto m = word.globalMatch(boxes); m.hasNext(); ++words) {
            const auto w = m.next();
            const QRectF r(QPointF(w.captured(1).toDouble(), w.captured(2).toDouble()),
                           QPointF(w.captured(3).toDouble(), w.captured(4).toDouble()));
            QVERIFY2(area.contains(r), qPrintable(QStringLiteral("page %1: %2").arg(n, w.captured(5))));
        }
        // The enrolment-documents sheet is exempt from needing at least one word on each page.
        if (printable.declaration != &TRelDocMatricula)
            QVERIFY(words > 0);
    }
}

QTEST_MAIN(TstDocumentsFit)
#include "tst_DocumentsFit.moc"
