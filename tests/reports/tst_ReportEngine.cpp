// The layout into pages: which band prints where and how often, what data-bound elements read,
// and what painting writes into a PDF.
#include "ReportFixture.h"
#include "reports/engine/ReportLayout.h"
#include "reports/engine/ReportPainter.h"
#include "seams/Clock.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace reports;

namespace {

// A portrait page with round band heights, so page breaks can be worked out by hand: the
// printable area runs from 10 to 287 mm and the footer takes 270..287; the first page holds
// header (10..60), title (60..80) and nine details (80..260), the next pages ten (60..260).
ReportDefinition listing(data::TableDataset *ds, double summaryHeight = 10)
{
    // The page it builds is assumed to be the default portrait one with 10 mm margins, so every
    // position the tests check comes from these band heights: 10 + 50 (header) + 20 (title) leaves
    // detail rows starting at 80.
    ReportDefinition def;
    def.dataset = ds;
    // The header band is 50 mm tall and is expected on every page at 10..60, so on later pages the
    // details start at 60 and ten of them (10 × 20 = 200) fill up to 260.
    Band &header = def.addBand(BandKind::PageHeader, 50, FrameAll);
    header.elements.append(text(QRectF(0, 0, 190, 10), QStringLiteral("CABECALHO")));
    // The title is expected only on the first page, which is why that page holds one detail fewer
    // than the rest.
    Band &title = def.addBand(BandKind::Title, 20, FrameAll);
    title.elements.append(text(QRectF(0, 0, 60, 10), QStringLiteral("ESCOLA")));
    title.elements.append(text(QRectF(60, 0, 60, 10), QStringLiteral("CONTATO")));
    // Each detail is 20 mm tall. On the first page nine fit (80 + 9 × 20 = 260), and a tenth would
    // reach 280, past the footer's top at 270.
    Band &detail = def.addBand(BandKind::Detail, 20, FrameAll);
    // count() in a detail prints the running number of lines printed so far, not the row index.
    detail.elements.append(count(QRectF(0, 0, 10, 10)));
    detail.elements.append(field(QRectF(10, 0, 100, 10), ds, QStringLiteral("ESCOLA")));
    // The summary height is a parameter so the tests can make it just fit or just miss. With nine
    // rows, 260 + 10 = 270 ends exactly on the footer, while 260 + 12 = 272 pushes the summary
    // onto a page of its own.
    Band &summary = def.addBand(BandKind::Summary, summaryHeight, FrameTop);
    summary.elements.append(text(QRectF(0, 0, 20, 5), QStringLiteral("Registro:")));
    // In the summary, count() prints the total number of detail lines, which the tests compare
    // with the row count.
    summary.elements.append(count(QRectF(20, 0, 20, 5)));
    // A 17 mm footer sits at 270..287, the bottom of the printable area; it is the 270 that every
    // detail and summary must stay above.
    Band &footer = def.addBand(BandKind::PageFooter, 17);
    // The page number element prints a one-based number, one per page.
    footer.elements.append(pageNumber(QRectF(150, 0, 40, 5)));
    // A page element belongs to no band. Its rect is offset by the left and top margins only, so
    // (150, 2) lands at (160, 12) on the page.
    def.pageElements.append(systemDate(QRectF(150, 2, 40, 5)));
    return def;
}

// Collects the bound field texts of every detail band, page after page, in the order they were
// placed. count() elements are left out because only ElementKind::Field is kept, so the result can
// be compared with the dataset's names directly.
QStringList detailValues(const PageModel &model)
{
    QStringList out;
    for (const Page &page : model.pages)
        for (const PlacedElement &e : page.elements)
            if (e.band == BandKind::Detail && e.kind == ElementKind::Field)
                out << e.text;
    return out;
}

} // namespace

// Each slot builds a ReportDefinition by hand, runs ReportLayout::layout on it and checks the
// resulting PageModel. Some slots also paint the model through ReportPainter and read the output
// back.
class TstReportEngine : public QObject {
    Q_OBJECT
private slots:
    void listingPages_data();
    void listingPages();
    void filteredAndSortedRowsInTheirOrder();
    void singleRecordFollowsTheSelectedRow();
    void detailWithoutDatasetOnceAndWithEmptyDatasetNever();
    void unboundOrUnreadableFieldPrintsNothing_data();
    void unboundOrUnreadableFieldPrintsNothing();
    void unknownFieldIsRefused();
    void pdfCarriesEveryPage();
    void pdfToUnwritablePathFails();
    void framesStayVisibleOverPictures();
    void textBreaksAtBlanksInsideItsBox_data();
    void textBreaksAtBlanksInsideItsBox();
    void memoPrintsWhole();
    void wideTextShrinksDownToItsLimit_data();
    void wideTextShrinksDownToItsLimit();
    void piecesFollowWhatIsPrintedBeforeThem();
    void documentsNameArial();
};

// Rows in, pages out. Each list gives the expected detail count of each page, so its size is the
// expected page count.
void TstReportEngine::listingPages_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<double>("summaryHeight");
    QTest::addColumn<QList<int>>("detailsPerPage");

    // With no rows the report still makes one page, carrying header, title, summary and footer.
    QTest::newRow("no rows") << 0 << 10.0 << QList<int>{0};
    QTest::newRow("one row") << 1 << 10.0 << QList<int>{1};
    QTest::newRow("exactly a page, summary ending on the footer") << 9 << 10.0 << QList<int>{9};
    // Nine rows fill the first page to 260, and a 12 mm summary would end at 272, so a second page
    // holds only the summary.
    QTest::newRow("exactly a page, summary on a page of its own") << 9 << 12.0 << QList<int>{9, 0};
    // A tenth row does not fit under the title (it would end at 280), so it moves to a second
    // page.
    QTest::newRow("a page plus one") << 10 << 10.0 << QList<int>{9, 1};
    // 9 on the first page plus 10 on a full second page; the 10 mm summary then starts at 260 and
    // ends on 270.
    QTest::newRow("two full pages") << 19 << 10.0 << QList<int>{9, 10};
    // The twentieth row overflows the second page, giving a third page with one detail and the
    // summary.
    QTest::newRow("three pages") << 20 << 10.0 << QList<int>{9, 10, 1};
}

void TstReportEngine::listingPages()
{
    QFETCH(int, rows);
    QFETCH(double, summaryHeight);
    QFETCH(QList<int>, detailsPerPage);

    ReportFixture fx;
    const QStringList names = ReportFixture::numbered(QStringLiteral("ESCOLA"), rows);
    fx.schools(names);
    // The date text expected on each page comes from this clock, so the test does not depend on
    // the day it runs.
    seams::FixedClock clock(QDate(2026, 3, 9));

    // The layout reads the dataset's rows while placing the details, so the fixture must be filled
    // before this call.
    const PageModel model = ReportLayout::layout(listing(fx.dm().cds_escola, summaryHeight));
    QCOMPARE(model.pageCount(), detailsPerPage.size());
    QCOMPARE(model.detailCount, rows);
    // Each detail prints its own row's name, in dataset order and across page breaks.
    QCOMPARE(detailValues(model), names);

    int printed = 0;
    for (int p = 0; p < model.pageCount(); ++p) {
        const Page &page = model.pages[p];
        const bool last = p == model.pageCount() - 1;

        const auto headers = page.bandsOf(BandKind::PageHeader);
        QCOMPARE(headers.size(), 1);
        // The header's top is the top margin on every page, including those after the first.
        QCOMPARE(headers[0].rect.top(), 10.0);
        QCOMPARE(page.textsOf(BandKind::PageHeader), QStringList{QStringLiteral("CABECALHO")});

        const auto titles = page.bandsOf(BandKind::Title);
        // Only the first page carries the title band and its two fixed texts.
        QCOMPARE(titles.size(), p == 0 ? 1 : 0);
        QCOMPARE(page.textsOf(BandKind::Title),
                 (p == 0 ? QStringList{QStringLiteral("ESCOLA"), QStringLiteral("CONTATO")} : QStringList{}));

        // count() in a detail is the number of lines printed up to and including that one.
        const auto details = page.bandsOf(BandKind::Detail);
        QCOMPARE(details.size(), detailsPerPage[p]);
        // printed runs across pages, so each detail's row must continue from the previous page.
        // For example, the first detail of page two has row 9 when page one held nine.
        for (const PlacedBand &d : details) {
            ++printed;
            QCOMPARE(d.row, printed - 1);
            // No detail may run into the footer at 270. The 1e-9 allows for rounding in the summed
            // heights.
            QVERIFY(d.rect.bottom() <= 270.0 + 1e-9);
        }

        const auto summaries = page.bandsOf(BandKind::Summary);
        // Exactly one summary, and only on the last page.
        QCOMPARE(summaries.size(), last ? 1 : 0);
        if (last) {
            QCOMPARE(page.textsOf(BandKind::Summary),
                     (QStringList{QStringLiteral("Registro:"), QString::number(rows)}));
            QVERIFY(summaries[0].rect.bottom() <= 270.0 + 1e-9);
            // The summary starts where the last detail ends. When it was pushed onto a page
            // without details, there is nothing to compare against.
            if (!details.isEmpty())
                QCOMPARE(summaries[0].rect.top(), details.last().rect.bottom());
        }

        const auto footers = page.bandsOf(BandKind::PageFooter);
        QCOMPARE(footers.size(), 1);
        // The footer is anchored to the bottom margin, not stacked after the body.
        QCOMPARE(footers[0].rect.bottom(), 287.0);
        QCOMPARE(page.textsOf(BandKind::PageFooter), QStringList{QString::number(p + 1)});

        // The page element comes after every band of its page, placed from the margins.
        QVERIFY(!page.elements.last().band.has_value());
        QCOMPARE(page.elements.last().text, QStringLiteral("09/03/2026"));
        // (150, 2) plus the 10 mm left and top margins.
        QCOMPARE(page.elements.last().rect.topLeft(), QPointF(160, 12));
    }
    // Every row printed exactly once over all pages.
    QCOMPARE(printed, rows);
}

void TstReportEngine::filteredAndSortedRowsInTheirOrder()
{
    ReportFixture fx;
    fx.schools({"E.M. SANTA LUZIA", "CMEI GIRASSOL", "E.M. CORREGO DAS PEDRAS", "E.E. TIRADENTES",
                "E.M. ANTONIO CARLOS BRAGA"});
    // Filter, sort index and current row are set on the very dataset the screen uses, to check
    // that the layout honours the first two and restores the third.
    auto *ds = fx.dm().cds_escola;
    // Of the five names only the three starting with "E.M." pass this filter.
    ds->setFilter(QStringLiteral("ESCOLA like 'E.M.%'"));
    ds->setFiltered(true);
    // Sorting by ESCOLA puts the three kept rows in alphabetical order, which is the order the
    // details must print in.
    ds->setIndexFieldNames(QStringLiteral("ESCOLA"));
    ds->moveTo(1);
    // Remembers the row the screen shows, to compare after the layout has walked every row.
    const QString current = ds->asString(QStringLiteral("ESCOLA"));

    const PageModel model = ReportLayout::layout(listing(ds));
    QCOMPARE(detailValues(model),
             (QStringList{"E.M. ANTONIO CARLOS BRAGA", "E.M. CORREGO DAS PEDRAS", "E.M. SANTA LUZIA"}));
    // The summary counts the filtered rows (3), not the five stored.
    QCOMPARE(model.pages.last().textsOf(BandKind::Summary), (QStringList{QStringLiteral("Registro:"), "3"}));
    // What the screen shows is left as it was.
    QCOMPARE(ds->recNo(), 1);
    QCOMPARE(ds->asString(QStringLiteral("ESCOLA")), current);
    QCOMPARE(ds->recordCount(), 3);
}

void TstReportEngine::singleRecordFollowsTheSelectedRow()
{
    ReportFixture fx;
    fx.schools({"CMEI ARCO-IRIS", "E.M. SANTA LUZIA"});
    auto *ds = fx.dm().cds_escola;

    // A document with no dataset of its own: its body reads the current row when it is printed.
    ReportDefinition def;
    // With no def.dataset the title prints once, and any field in it reads whatever row is current
    // when layout runs.
    Band &body = def.addBand(BandKind::Title, 100, FrameAll);
    body.elements.append(text(QRectF(0, 0, 30, 6), QStringLiteral("ESCOLA:")));
    body.elements.append(field(QRectF(30, 0, 100, 6), ds, QStringLiteral("ESCOLA"), 0, FontStyle::Bold));

    // Moving the current row between layouts changes the printed value, so nothing is cached
    // between calls.
    ds->moveTo(1);
    QCOMPARE(ReportLayout::layout(def).pages[0].textsOf(BandKind::Title),
             (QStringList{QStringLiteral("ESCOLA:"), QStringLiteral("E.M. SANTA LUZIA")}));
    ds->moveTo(0);
    QCOMPARE(ReportLayout::layout(def).pages[0].textsOf(BandKind::Title),
             (QStringList{QStringLiteral("ESCOLA:"), QStringLiteral("CMEI ARCO-IRIS")}));

    // With the dataset empty the fixed texts still print, the value stays empty.
    ds->setFilter(QStringLiteral("ESCOLA = 'NENHUMA'"));
    // No row matches the filter, so the field has nothing to read and prints no text, while the
    // fixed label remains.
    ds->setFiltered(true);
    const PageModel empty = ReportLayout::layout(def);
    // An empty dataset still gives one page.
    QCOMPARE(empty.pageCount(), 1);
    QCOMPARE(empty.pages[0].textsOf(BandKind::Title), QStringList{QStringLiteral("ESCOLA:")});
}

void TstReportEngine::detailWithoutDatasetOnceAndWithEmptyDatasetNever()
{
    ReportFixture fx;
    // Opens the school dataset with no rows.
    fx.schools({});
    ReportDefinition def;
    // 10 + 220 leaves the 8.5 mm detail at 230..238.5, well above the footer's top at 287 − 8.5 =
    // 278.5, so one page holds everything.
    def.addBand(BandKind::Title, 220, FrameAll);
    def.addBand(BandKind::Detail, 8.5, FrameAll);
    def.addBand(BandKind::PageFooter, 8.5).elements.append(pageNumber(QRectF(150, 0, 40, 8.5)));

    // Title and empty framed strip still fit on one page with the footer.
    PageModel model = ReportLayout::layout(def);
    QCOMPARE(model.pageCount(), 1);
    // Without a dataset the detail band prints once, as an empty strip that still carries its
    // frame.
    QCOMPARE(model.pages[0].bandsOf(BandKind::Detail).size(), 1);
    QCOMPARE(model.pages[0].bandsOf(BandKind::Detail)[0].frame, int(FrameAll));

    // Binding the same definition to the empty dataset makes the detail print zero times, while
    // the footer and its page number still print.
    def.dataset = fx.dm().cds_escola;
    model = ReportLayout::layout(def);
    QCOMPARE(model.pageCount(), 1);
    QCOMPARE(model.pages[0].bandsOf(BandKind::Detail).size(), 0);
    QCOMPARE(model.pages[0].textsOf(BandKind::PageFooter), QStringList{"1"});
}

void TstReportEngine::unboundOrUnreadableFieldPrintsNothing_data()
{
    QTest::addColumn<QString>("situation");
    QTest::newRow("bound to no dataset") << "none";
    QTest::newRow("dataset closed") << "closed";
    QTest::newRow("dataset with no visible row") << "empty";
}

void TstReportEngine::unboundOrUnreadableFieldPrintsNothing()
{
    QFETCH(QString, situation);
    ReportFixture fx;
    data::TableDataset *ds = nullptr;
    // "none" leaves the field unbound. "closed" binds the dataset without filling it. "empty"
    // fills it with no rows. In all three cases the field must print nothing while the fixed text
    // still prints.
    if (situation != QLatin1String("none")) {
        ds = fx.dm().cds_escola;
        if (situation == QLatin1String("empty"))
            fx.schools({});
    }
    ReportDefinition def;
    Band &body = def.addBand(BandKind::Title, 20);
    body.elements.append(text(QRectF(0, 0, 30, 6), QStringLiteral("ESCOLA:")));
    body.elements.append(field(QRectF(30, 0, 100, 6), ds, QStringLiteral("ESCOLA")));
    const PageModel model = ReportLayout::layout(def);
    // The field yields no entry at all, not even an empty string.
    QCOMPARE(model.pages[0].textsOf(BandKind::Title), QStringList{QStringLiteral("ESCOLA:")});
}

void TstReportEngine::unknownFieldIsRefused()
{
    ReportFixture fx;
    fx.schools({"CMEI GIRASSOL"});
    ReportDefinition def;
    // The dataset has an ESCOLA field but not this name, and layout is expected to throw rather
    // than print an empty value.
    def.addBand(BandKind::Title, 20)
        .elements.append(field(QRectF(0, 0, 30, 6), fx.dm().cds_escola, QStringLiteral("NOME_ESCOLA")));
    QVERIFY_THROWS_EXCEPTION(data::DataError, ReportLayout::layout(def));
}

void TstReportEngine::pdfCarriesEveryPage()
{
    ReportFixture fx;
    // Twenty rows give the 9, 10 and 1 split of three pages worked out in listingPages.
    const QStringList names = ReportFixture::numbered(QStringLiteral("ESCOLA"), 20);
    fx.schools(names);
    const PageModel model = ReportLayout::layout(listing(fx.dm().cds_escola));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("lista.pdf"));
    QString error;
    // writePdf reports failure through its return value and fills the error string, which becomes
    // the failure message here.
    QVERIFY2(ReportPainter::writePdf(model, pdf, QStringLiteral("LISTA"), &error), qPrintable(error));

    // The fixture runs an external poppler tool and puts any failure into error, so it must be
    // empty before the output is trusted.
    const QString info = ReportFixture::poppler(QStringLiteral("pdfinfo"), {pdf}, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))), qPrintable(info));
    // 595 × 842 points is A4 (210 × 297 mm at 72 points per inch).
    QCOMPARE(ReportFixture::pdfPageSize(info), QSize(595, 842));

    // Page by page, the lines printed there and the page number.
    const QList<QStringList> perPage{names.mid(0, 9), names.mid(9, 10), names.mid(19)};
    for (int p = 0; p < 3; ++p) {
        // -f and -l restrict pdftotext to a single page, and "-" writes the text to standard
        // output.
        const QString text = ReportFixture::poppler(
            QStringLiteral("pdftotext"),
            {"-layout", "-f", QString::number(p + 1), "-l", QString::number(p + 1), pdf, "-"}, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(text.contains(QStringLiteral("CABECALHO")));
        // The title's fixed text appears only on the first page, and the summary's only on the
        // last.
        QCOMPARE(text.contains(QStringLiteral("CONTATO")), p == 0);
        QCOMPARE(text.contains(QStringLiteral("Registro:")), p == 2);
        // Each name must appear on its own page and on no other.
        for (const QString &name : names)
            QCOMPARE(text.contains(name), perPage[p].contains(name));
    }
}

void TstReportEngine::pdfToUnwritablePathFails()
{
    ReportDefinition def;
    def.addBand(BandKind::Title, 20).elements.append(text(QRectF(0, 0, 30, 6), QStringLiteral("X")));
    QString error;
    // The folder does not exist, so writePdf must return false and leave a non-empty error. The
    // title argument is empty.
    QVERIFY(!ReportPainter::writePdf(ReportLayout::layout(def), QStringLiteral("/nonexistent/dir/x.pdf"), {},
                                     &error));
    QVERIFY(!error.isEmpty());
}

void TstReportEngine::framesStayVisibleOverPictures()
{
    // A white picture filling its framed band, and a page element picture over the page footer.
    QImage white(50, 50, QImage::Format_RGB32);
    white.fill(Qt::white);
    ReportDefinition def;
    def.addBand(BandKind::Title, 50, FrameAll).elements.append(image(QRectF(0, 0, 190, 50), white));
    const PageModel model = ReportLayout::layout(def);
    // 254 dpi is 10 dots per mm because an inch is 25.4 mm, so pixel coordinates are tenths of a
    // millimetre.
    const double dpi = 254; // 10 dots per millimetre
    const QImage page = ReportPainter::renderPage(model, 0, dpi);
    // An A4 page of 210 × 297 mm at 10 dots per mm.
    QCOMPARE(page.size(), QSize(2100, 2970));
    // The band spans 10..200 mm across and 10..60 mm down.
    for (const QPoint &onFrame : {QPoint(100, 350), QPoint(2000, 350), QPoint(1000, 100), QPoint(1000, 600)})
        QVERIFY2(qGray(page.pixel(onFrame)) < 128,
                 qPrintable(QStringLiteral("%1,%2").arg(onFrame.x()).arg(onFrame.y())));
    // The middle of the band, away from the frame, shows the picture's pure white.
    QCOMPARE(qGray(page.pixel(1000, 350)), 255);
}

void TstReportEngine::textBreaksAtBlanksInsideItsBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("width");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("fits on one line") << "NADA A DECLARAR" << 100.0 << QStringList{"NADA A DECLARAR"};
    // A width of 0 is replaced in the test by the exact width of "aaa bbb", so the four words
    // break two by two.
    QTest::newRow("breaks at the blanks") << "aaa bbb ccc ddd" << 0.0 << QStringList{"aaa bbb", "ccc ddd"};
    QTest::newRow("line breaks of the text kept, blank lines too")
        << "primeira linha\n\nterceira" << 100.0 << QStringList{"primeira linha", "", "terceira"};
    QTest::newRow("runs of blanks between words collapse") << "aaa    bbb" << 100.0 << QStringList{"aaa bbb"};
    // Nine a's cannot fit a box that holds six and a half, so the word is cut after six. The
    // remaining three a's then share the next line with "bb".
    QTest::newRow("a word wider than the box is cut where it ends")
        << "aaaaaaaaa bb" << 0.0 << QStringList{"aaaaaa", "aaa bb"};
    // An empty text produces no lines at all, not one empty line.
    QTest::newRow("empty") << "" << 50.0 << QStringList{};
}

void TstReportEngine::textBreaksAtBlanksInsideItsBox()
{
    QFETCH(QString, text);
    QFETCH(double, width);
    QFETCH(QStringList, lines);
    ReportDefinition def;
    // The font is derived from the page settings at 10 points. The same call is used to measure
    // widths, so the test and the layout measure alike.
    const QFont font = ReportLayout::font(def.page, 10, FontStyle::Regular);
    // A width of 0 in the table: just room for "aaa bbb", which is six and a half a's.
    if (width <= 0)
        width = ReportLayout::textWidth(font, QStringLiteral("aaa bbb")) + 0.01;

    // Qualified because the local QString named text hides the reports::text function.
    Element box = reports::text(QRectF(0, 0, width, 40), text);
    // Without wrap the element keeps a single line.
    box.wrap = true;
    def.addBand(BandKind::Title, 50).elements.append(box);
    // value(0) returns a default element instead of failing if nothing was placed.
    const PlacedElement placed = ReportLayout::layout(def).pages[0].elements.value(0);
    // text keeps the whole string unchanged; the breaks are only in lines.
    QCOMPARE(placed.text, text);
    QCOMPARE(placed.lines, lines);
    QCOMPARE(placed.padding, 0.0); // no frame to keep clear of
    // A 10 point font is about 3.5 mm, so the line height must fall between 3 and 6.
    QVERIFY(placed.lineHeight > 3 && placed.lineHeight < 6);
    // No produced line may be wider than the box it was broken for.
    for (const QString &line : placed.lines)
        QVERIFY2(ReportLayout::textWidth(placed.font, line) <= width, qPrintable(line));
}

void TstReportEngine::memoPrintsWhole()
{
    ReportFixture fx;
    auto *ds = fx.dm().cds_equipe_tec;
    // Opening, appending, setting values and posting puts one record in the dataset. first() then
    // makes it the current row that the fields read.
    ds->open();
    ds->append();
    ds->setValue(QStringLiteral("ID"), 1);
    ds->setValue(QStringLiteral("ALUNO"), QStringLiteral("JOAO PEDRO ALVES"));
    // The memo is stored with CR LF line ends.
    const QString queixa = QStringLiteral("Dificuldade de atenção em sala.\r\nTroca letras na escrita.\r\n"
                                          "Não conclui as atividades.");
    ds->setValue(QStringLiteral("QUEIXA"), queixa);
    ds->post();
    ds->applyUpdates(0);
    ds->first();

    ReportDefinition def;
    Element box = field(QRectF(0, 0, 150, 40), ds, QStringLiteral("QUEIXA"));
    box.wrap = true;
    Band &band = def.addBand(BandKind::Title, 50);
    // The same field a second time, one line high and without wrap, to compare what an unwrapped
    // memo keeps.
    band.elements << box << field(QRectF(0, 40, 150, 6), ds, QStringLiteral("QUEIXA"));
    const Page page = ReportLayout::layout(def).pages[0];
    QString whole = queixa;
    // The layout is expected to turn each CR LF into a single LF before storing the text.
    whole.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QCOMPARE(page.elements[0].text, whole);
    // With wrap on and a 150 mm box, each stored line of the memo becomes one printed line.
    QCOMPARE(page.elements[0].lines, whole.split(QLatin1Char('\n')));
    // Without wrapping the memo keeps its text too; the box cuts what does not fit.
    QCOMPARE(page.elements[1].text, whole);
}

void TstReportEngine::wideTextShrinksDownToItsLimit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fitsAtItsSize");
    QTest::addColumn<bool>("fitsAtTheLimit");

    // Three widths of address against a 50 mm box: one fits at 8 points, one fits only after
    // shrinking, and one does not fit even at 6.
    QTest::newRow("fits") << "escola1@vargedo.example.org" << true << true;
    QTest::newRow("shrunk to fit") << "secretaria.escola.santa.luzia@vargedo.example.org" << false << true;
    QTest::newRow("too wide even at the limit")
        << "secretaria.municipal.de.educacao.escola.santa.luzia.do.corrego@vargedo.example.org" << false
        << false;
}

void TstReportEngine::wideTextShrinksDownToItsLimit()
{
    QFETCH(QString, text);
    QFETCH(bool, fitsAtItsSize);
    QFETCH(bool, fitsAtTheLimit);
    ReportDefinition def;
    const double width = 50;
    // An 8 point text in a 50 × 6.4 mm cell.
    Element cell = reports::text(QRectF(0, 0, width, 6.4), text, 8);
    // The layout may shrink the font but never below 6 points.
    cell.minPointSize = 6;
    def.addBand(BandKind::Title, 10).elements.append(cell);
    // The table's texts stand where they claim against the box.
    QCOMPARE(ReportLayout::textWidth(ReportLayout::font(def.page, 8, FontStyle::Regular), text) <= width,
             fitsAtItsSize);
    QCOMPARE(ReportLayout::textWidth(ReportLayout::font(def.page, 6, FontStyle::Regular), text) <= width,
             fitsAtTheLimit);

    const PlacedElement placed = ReportLayout::layout(def).pages[0].elements.value(0);
    QCOMPARE(placed.text, text);
    const double size = placed.font.pointSizeF();
    QVERIFY(size >= 6 && size <= 8);
    if (fitsAtItsSize) {
        // A text that fits keeps its own size.
        QCOMPARE(size, 8.0);
    } else if (fitsAtTheLimit) {
        QVERIFY(size < 8);
        QVERIFY(ReportLayout::textWidth(placed.font, text) <= width);
        // The largest half-point size that fits.
        QFont larger = placed.font;
        // The size is chosen in half-point steps, so going half a point larger must overflow the
        // box again.
        larger.setPointSizeF(size + 0.5);
        QVERIFY(ReportLayout::textWidth(larger, text) > width);
    } else {
        // When even 6 points overflows, the size stops at the limit and the text is left wider
        // than its box.
        QCOMPARE(size, 6.0);
    }
}

void TstReportEngine::piecesFollowWhatIsPrintedBeforeThem()
{
    ReportFixture fx;
    fx.schools({"CMEI ARCO-IRIS", "E.M. ANTONIO CARLOS BRAGA DE OLIVEIRA"});
    auto *ds = fx.dm().cds_escola;
    ReportDefinition def;
    Band &body = def.addBand(BandKind::Title, 20);
    // All four boxes start with zero width at x 0; their final places are computed by the layout.
    body.elements << text(QRectF(0, 0, 0, 6), QStringLiteral("ESCOLA:"))
                  << field(QRectF(0, 0, 0, 6), ds, QStringLiteral("ESCOLA"), 0, FontStyle::Bold)
                  << text(QRectF(0, 0, 0, 6), QStringLiteral("CONTATO:"))
                  << field(QRectF(0, 0, 0, 6), ds, QStringLiteral("CONTATO"), 0, FontStyle::Bold);
    // Every element after the first follows the one before it, and its left value of 1.5 becomes
    // the gap after the previous element's right edge.
    for (int i = 1; i < 4; ++i) {
        body.elements[i].afterPrevious = true;
        body.elements[i].rect.moveLeft(1.5);
    }
    // Two rows with names of very different length, so the positions must be recomputed from each
    // row's printed text.
    for (int row : {0, 1}) {
        ds->moveTo(row);
        const Page page = ReportLayout::layout(def).pages[0];
        // The first element is not chained, so it stays at its left of 0 plus the 10 mm margin.
        QCOMPARE(page.elements[0].rect.left(), 10.0);
        for (int i = 1; i < 4; ++i) {
            const PlacedElement &e = page.elements[i];
            QCOMPARE(e.rect.left(), page.elements[i - 1].rect.right() + 1.5);
            // A chained element's width is the measured width of the text it prints, so the next
            // element is placed right after the words.
            QCOMPARE(e.rect.width(), ReportLayout::textWidth(e.font, e.text));
        }
    }
}

void TstReportEngine::documentsNameArial()
{
    ReportDefinition def;
    const QFont font = ReportLayout::font(def.page, 10, FontStyle::Bold);
    // font() asks for Arial whatever the page is.
    QCOMPARE(font.family(), QStringLiteral("Arial"));
    // Printed in Arial where it is installed, else in its metric-compatible stand-in.
    const QString printedIn = QFontInfo(font).family();
    QVERIFY2(printedIn == QLatin1String("Arial") || printedIn == QLatin1String("Liberation Sans"),
             qPrintable(printedIn));

    def.addBand(BandKind::Title, 20).elements.append(text(QRectF(0, 0, 100, 6), QStringLiteral("Vargedo,")));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("fonte.pdf"));
    QString error;
    QVERIFY2(ReportPainter::writePdf(ReportLayout::layout(def), pdf, {}, &error), qPrintable(error));
    const QString fonts = ReportFixture::poppler(QStringLiteral("pdffonts"), {pdf}, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // pdffonts prints the embedded font's name without spaces, hence "LiberationSans".
    QVERIFY2(fonts.contains(QRegularExpression(QStringLiteral("Arial|LiberationSans"))), qPrintable(fonts));
}

// QTEST_MAIN provides an application object that can render, which renderPage and font matching
// need.
QTEST_MAIN(TstReportEngine)
#include "tst_ReportEngine.moc"
