// The letterhead forms, the school list, the enrolment-documents sheet, the three ways of opening
// a document, and the preview window's paging, saving and printing.
#include "ReportFixture.h"
#include "registers/Screens.h"
#include "registers/TFormCadastroEscola.h"
#include "reports/Letterhead.h"
#include "reports/ReportOpeners.h"
#include "reports/ReportPreview.h"
#include "reports/TFormRelCadastroEscola.h"
#include "reports/TRelDocMatricula.h"
#include "reports/TRelPesquisaCadastroEscolar.h"
#include "reports/engine/ReportLayout.h"
#include "reports/engine/ReportPainter.h"
#include "seams/Clock.h"
#include "seams/Messages.h"
#include "seams/Shell.h"
#include "shell/ReportHooks.h"

#include <QDialog>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace reports;

namespace {

// Clicks a control the way the mouse does, through its window, so a window that another modal
// window blocks does not take the click.
void clickThroughWindow(QWidget *control)
{
    // The click goes to the top-level QWindow, so the control's centre is mapped into that
    // window's coordinates first; a point in the control's own coordinates would land elsewhere in
    // the window.
    QWidget *top = control->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      control->mapTo(top, control->rect().center()));
}

} // namespace

// QTEST_MAIN runs each private slot as one test, in the order they are declared; a slot ending in
// _data feeds rows to the test of the same name.
class TstReportDocuments : public QObject {
    Q_OBJECT
private slots:
    void letterheadForms_data();
    void letterheadForms();
    void letterheadDataIsNotHardWired();
    void dateLineAndSignatureBlock();
    void schoolListFollowsTheRegistersSearch();
    void schoolListOverThreePages();
    void schoolListPdf();
    void enrolmentSheetCarriesFiveStrips();
    void enrolmentSheetPdf();
    void freshModalIsOwnedByTheCaller();
    void keptAndPreparedIsReusedAndPreparedAgain();
    void createdAtStartOnlyShowsThePreview();
    void schoolRegisterPrintsWhatItShows();
    void previewPagesAndFitsThePage();
    void previewSavesPdfAndPrintsThroughTheSeam();
    void previewFromARegisterRunningModally();
    void listingPagesGoWhenThePreviewCloses();
};

// Each row runs letterheadForms once. The texts and sizes lists are parallel and compared index by
// index: the short form prints three lines, the full form five.
void TstReportDocuments::letterheadForms_data()
{
    // The column types must match the QFETCH types exactly, or QtTest aborts the row.
    QTest::addColumn<bool>("full");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<double>>("sizes");

    QTest::newRow("short") << false
                           << QStringList{"PREFEITURA MUNICIPAL DE VARGEDO",
                                          "SECRETARIA MUNICIPAL DE EDUCAÇÃO", "CNPJ/MF: 18.457.302/0001-59"}
                           << QList<double>{18, 12, 12};
    QTest::newRow("full")
        << true
        << QStringList{"PREFEITURA MUNICIPAL DE VARGEDO", "SECRETARIA MUNICIPAL DE EDUCAÇÃO",
                       "ESTADO DE VUZOR IVEVIZ", "Rua Coronel Tibúrcio Neves, 120 - Centro - CEP 39475-000",
                       "CNPJ/MF - 18.457.302/0001-59 -  E-mail: educacao@vargedo.example.org / "
                       "Tel: (38)3741-2200"}
        << QList<double>{18, 12, 12, 8, 8};
}

// Lays out a definition holding only a framed page-header band with either letterhead form. It
// then checks each printed line's text, point size and bold, that there are two square loaded
// pictures inside the band, and that every text sits between them and fits its box.
void TstReportDocuments::letterheadForms()
{
    QFETCH(bool, full);
    QFETCH(QStringList, texts);
    QFETCH(QList<double>, sizes);
    ReportFixture fx;

    ReportDefinition def;
    Band &header = def.addBand(BandKind::PageHeader, letterhead::kHeaderHeight, FrameAll);
    if (full)
        letterhead::addFull(header, def.page, fx.installation());
    else
        letterhead::addShort(header, def.page, fx.installation());
    // value(0) returns a default Page if layout produced no page, so the count checks below fail
    // instead of crashing.
    const Page page = ReportLayout::layout(def).pages.value(0);

    const auto printed = textsWithFonts(page, BandKind::PageHeader);
    // A failed QCOMPARE returns from the test, so the loop below never indexes past texts or
    // sizes.
    QCOMPARE(printed.size(), texts.size());
    for (int i = 0; i < printed.size(); ++i) {
        QCOMPARE(printed[i].text, texts[i]);
        QCOMPARE(printed[i].pointSize, sizes[i]);
        QVERIFY(printed[i].bold);
    }
    // Two square pictures, loaded, inside the band, left and right of the lines.
    QList<PlacedElement> pictures;
    // The checks further down take pictures[0] as the left picture and pictures[1] as the right,
    // so they depend on the order in which the layout emits the two images.
    for (const PlacedElement &e : page.elements)
        if (e.kind == ElementKind::Image)
            pictures.append(e);
    QCOMPARE(pictures.size(), 2);
    const QRectF band = page.bands[0].rect;
    for (const PlacedElement &p : pictures) {
        QVERIFY(!p.image.isNull());
        // Equal width and height is what makes a picture square here; a stretched logo fails this.
        QCOMPARE(p.rect.width(), p.rect.height());
        QVERIFY(band.contains(p.rect));
    }
    for (const PlacedElement &e : page.elements) {
        if (e.kind != ElementKind::Text)
            continue;
        QVERIFY(band.contains(e.rect));
        // Texts must start right of the left picture and end left of the right picture, so the
        // letterhead lines never run under a logo.
        QVERIFY(e.rect.left() >= pictures[0].rect.right());
        QVERIFY(e.rect.right() <= pictures[1].rect.left());
        // Every line fits its box at its size.
        QVERIFY2(ReportLayout::textWidth(e.font, e.text) <= e.rect.width(), qPrintable(e.text));
    }
}

// Copies the source tree's installation file, overwrites four letterhead fields, and writes it to
// a temporary folder. It then loads it and checks that the full letterhead prints the new values,
// so the header is built from the loaded data.
void TstReportDocuments::letterheadDataIsNotHardWired()
{
    QTemporaryDir dir;
    // MIRABELTA_SOURCE_DIR is a string macro joined to the literal at compile time.
    QFile in(QStringLiteral(MIRABELTA_SOURCE_DIR "/installation/installation.json"));
    QVERIFY(in.open(QIODevice::ReadOnly));
    QJsonObject root = QJsonDocument::fromJson(in.readAll()).object();
    QJsonObject head = root.value(QStringLiteral("letterhead")).toObject();
    head[QStringLiteral("cnpj")] = QStringLiteral("11.222.333/0001-44");
    head[QStringLiteral("email")] = QStringLiteral("outra@example.org");
    head[QStringLiteral("telephone")] = QStringLiteral("(31)1234-5678");
    head[QStringLiteral("address")] = QStringLiteral("Praça Central, 1 - Centro - CEP 30000-000");
    // QJsonObject has value semantics: head is a copy, so the edited object must be stored back
    // into root.
    root[QStringLiteral("letterhead")] = head;
    QFile out(dir.filePath(QStringLiteral("installation.json")));
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(QJsonDocument(root).toJson());
    // Closing flushes the file before load reads it from disk.
    out.close();
    app::InstallationData data;
    // load reports failure by returning false; errorString then holds the reason shown on failure.
    QVERIFY2(data.load(out.fileName()), qPrintable(data.errorString()));

    ReportDefinition def;
    Band &header = def.addBand(BandKind::PageHeader, letterhead::kHeaderHeight);
    letterhead::addFull(header, def.page, data);
    const QStringList texts = ReportLayout::layout(def).pages[0].textsOf(BandKind::PageHeader);
    QVERIFY(texts.contains(QStringLiteral("Praça Central, 1 - Centro - CEP 30000-000")));
    // The double space before "E-mail" is also in the full row of letterheadForms_data, so it
    // comes from the form's layout and not from the replaced values.
    QVERIFY(texts.contains(
        QStringLiteral("CNPJ/MF - 11.222.333/0001-44 -  E-mail: outra@example.org / Tel: (31)1234-5678")));
}

void TstReportDocuments::dateLineAndSignatureBlock()
{
    ReportFixture fx;
    auto *pres = fx.dm().cdspresidente;
    // One presidente row is opened, appended, filled and posted, and first() puts the cursor on it
    // before the signature block is given the dataset.
    pres->open();
    pres->append();
    pres->setValue(QStringLiteral("CODIGO_PRESIDENTE"), 1);
    pres->setValue(QStringLiteral("NOME_PRESIDENTE"), QStringLiteral("Maria Aparecida Souza"));
    pres->setValue(QStringLiteral("DATA_VIGENTE"), QStringLiteral("2025/2026"));
    pres->post();
    pres->first();
    // The fixed clock is a scoped seam: while it lives, the date line prints 3 February 2026,
    // formatted day first as 03/02/2026.
    seams::FixedClock clock(QDate(2026, 2, 3));

    ReportDefinition def;
    Band &body = def.addBand(BandKind::Title, 60);
    letterhead::addDateLine(body, def.page, QPointF(100, 0));
    letterhead::addSignatureBlock(body, def.page, QRectF(20, 20, 150, 16), pres);
    const Page page = ReportLayout::layout(def).pages[0];
    const auto printed = textsWithFonts(page, BandKind::Title);
    // The expected order is the town and the date, a rule of 61 underscores, the name, the role
    // caption with its trailing space, and the term of office.
    QCOMPARE(page.textsOf(BandKind::Title),
             (QStringList{"Vargedo,", "03/02/2026", QString(61, QLatin1Char('_')), "Maria Aparecida Souza",
                          "Presidente da Comissão de Cadastro e Matricula ", "2025/2026"}));
    // Only the name and the term are bold; the town, date, rule and caption are not.
    for (const PrintedText &t : printed)
        QCOMPARE(t.bold,
                 t.text == QLatin1String("Maria Aparecida Souza") || t.text == QLatin1String("2025/2026"));
    // "Vargedo," and the date read as one line, the date after the town.
    QCOMPARE(page.elements[0].rect.top(), page.elements[1].rect.top());
    // The date must start right of where "Vargedo," ends in its own font, so the two texts read as
    // one line without overlap.
    QVERIFY(page.elements[1].rect.left() >
            page.elements[0].rect.left() + ReportLayout::textWidth(page.elements[0].font, "Vargedo,"));
}

// Checks that the school list prints only the rows that pass a filter set on the school dataset.
// Four schools are loaded; the filter keeps the two CMEI rows, numbered 2 and 4 by their position,
// whose contact fields the fixture derives from that number.
void TstReportDocuments::schoolListFollowsTheRegistersSearch()
{
    ReportFixture fx;
    fx.schools({"E.M. SANTA LUZIA", "CMEI GIRASSOL", "E.M. JOAQUIM NOGUEIRA", "CMEI SEMENTINHA"});
    auto *ds = fx.dm().cds_escola;
    // The LIKE pattern 'CMEI%' matches names that start with CMEI, so the report should see the
    // second and fourth schools.
    ds->setFilter(QStringLiteral("ESCOLA like 'CMEI%'"));
    ds->setFiltered(true);
    seams::FixedClock clock(QDate(2026, 5, 20));

    Document rel(TFormRelCadastroEscola);
    rel.setInstallation(fx.installation());
    // prepare returns a reference into rel, valid while rel lives and until the next prepare.
    const PageModel &model = rel.prepare();
    QCOMPARE(model.pageCount(), 1);
    const Page &page = model.pages[0];
    QCOMPARE(page.textsOf(BandKind::PageHeader), QStringList{"RELATORIO ESCOLAS"});
    QCOMPARE(page.textsOf(BandKind::Title),
             (QStringList{"ID", "ESCOLA", "CONTATO", "E-MAIL", "ENDEREÇO", "RESPONSAVEL"}));
    QCOMPARE(page.bandsOf(BandKind::Detail).size(), 2);
    QCOMPARE(page.textsOf(BandKind::Detail),
             (QStringList{"2", "CMEI GIRASSOL", "(38)99999-0002", "escola2@vargedo.example.org", "RUA 2, 20",
                          "DIRETOR 2", "4", "CMEI SEMENTINHA", "(38)99999-0004",
                          "escola4@vargedo.example.org", "RUA 4, 40", "DIRETOR 4"}));
    // The summary prints its caption and the number of detail rows, 2 after filtering.
    QCOMPARE(page.textsOf(BandKind::Summary), (QStringList{"Registro:", "2"}));
    // The only page-level text is the fixed clock's date.
    QCOMPARE(page.pageElementTexts(), QStringList{"20/05/2026"});

    // Red bold 14 pt title; the banner loaded; "Registro:" and its count do not overlap.
    for (const PlacedElement &e : page.elements) {
        if (e.text == QLatin1String("RELATORIO ESCOLAS")) {
            QCOMPARE(e.color, QColor(Qt::red));
            QCOMPARE(e.font.pointSizeF(), 14.0);
            QVERIFY(e.font.bold());
        }
        if (e.kind == ElementKind::Image)
            QVERIFY(!e.image.isNull());
    }
    // If several summary elements matched, the last one of each kind would be kept; the summary
    // here has one text and one count.
    QRectF registro, total;
    for (const PlacedElement &e : page.elements) {
        if (e.band == BandKind::Summary && e.kind == ElementKind::Text)
            registro = e.rect;
        if (e.band == BandKind::Summary && e.kind == ElementKind::Count)
            total = e.rect;
    }
    // The count must begin at or right of the caption's end, so "Registro:" and its number never
    // overlap.
    QVERIFY(registro.right() <= total.left());

    // Without the data module the list is refused rather than printed with one empty line.
    DM = nullptr;
    // With the global data module pointer cleared, prepare must throw DataError instead of laying
    // out a report; the pointer is restored right after.
    QVERIFY_THROWS_EXCEPTION(data::DataError, rel.prepare());
    DM = &fx.dm();
}

void TstReportDocuments::schoolListOverThreePages()
{
    // 190 mm of printable height: the header (35) and captions (6.4) leave room for 21 lines of
    // 6.4 mm above the 10.6 mm footer on the first page, and 22 on the next ones.
    ReportFixture fx;
    fx.schools(ReportFixture::numbered(QStringLiteral("ESCOLA"), 45));
    Document rel(TFormRelCadastroEscola);
    rel.setInstallation(fx.installation());
    const PageModel &model = rel.prepare();
    QCOMPARE(model.pageCount(), 3);
    // The 45 records split as 21 + 22 + 2: page one has 190 − 35 − 6.4 − 10.6 = 138 mm, 138 / 6.4
    // = 21.6; later pages, without captions, have 144.4 mm, 144.4 / 6.4 = 22.6; both are rounded
    // down.
    const QList<int> lines{21, 22, 2};
    for (int p = 0; p < 3; ++p) {
        const Page &page = model.pages[p];
        QCOMPARE(page.bandsOf(BandKind::Detail).size(), lines[p]);
        QCOMPARE(page.textsOf(BandKind::PageHeader), QStringList{"RELATORIO ESCOLAS"});
        // Column captions appear only on the first page and the summary only on the last, while
        // the header and the page-level date repeat on every page.
        QCOMPARE(page.bandsOf(BandKind::Title).size(), p == 0 ? 1 : 0);
        QCOMPARE(page.bandsOf(BandKind::Summary).size(), p == 2 ? 1 : 0);
        QCOMPARE(page.pageElementTexts().size(), 1);
    }
    QCOMPARE(model.pages[2].textsOf(BandKind::Summary), (QStringList{"Registro:", "45"}));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("relatorio_escolas_3.pdf"));
    QString error;
    // writePdf returns false on failure and writes the reason into error.
    QVERIFY2(ReportPainter::writePdf(model, pdf, rel.title(), &error), qPrintable(error));
    keep(pdf);
    // pdftotext with -f 3 -l 3 extracts only page three, and "-" sends the text to standard
    // output.
    const QString last =
        ReportFixture::poppler(QStringLiteral("pdftotext"), {"-f", "3", "-l", "3", pdf, "-"}, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(last.contains(QStringLiteral("RELATORIO ESCOLAS")));
    QVERIFY(last.contains(QStringLiteral("ESCOLA 45")));
    // RESPONSAVEL is a caption, so its absence on the last page confirms that the captions are not
    // repeated there.
    QVERIFY(!last.contains(QStringLiteral("RESPONSAVEL")));
}

// Writes a two-school list to PDF and checks it with the poppler tools: the page size, and that
// the header, date, captions, rows and record count appear as text.
void TstReportDocuments::schoolListPdf()
{
    ReportFixture fx;
    fx.schools({"CMEI ARCO-IRIS", "E.M. SAO JOSE DO PONTAL"});
    seams::FixedClock clock(QDate(2026, 5, 20));
    Document rel(TFormRelCadastroEscola);
    rel.setInstallation(fx.installation());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("relatorio_escolas.pdf"));
    QString error;
    QVERIFY2(ReportPainter::writePdf(rel.prepare(), pdf, rel.title(), &error), qPrintable(error));
    keep(pdf);

    const QString info = ReportFixture::poppler(QStringLiteral("pdfinfo"), {pdf}, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // pdfinfo gives sizes in points; 842 × 595 is A4 with the long side across.
    QCOMPARE(ReportFixture::pdfPageSize(info), QSize(842, 595)); // landscape A4
    const QString text = ReportFixture::poppler(QStringLiteral("pdftotext"), {"-layout", pdf, "-"}, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // fromUtf8 is needed because "ENDEREÇO" holds a non-ASCII letter in a narrow literal.
    for (const char *expected : {"RELATORIO ESCOLAS", "20/05/2026", "ID", "ESCOLA", "CONTATO", "E-MAIL",
                                 "ENDEREÇO", "RESPONSAVEL", "CMEI ARCO-IRIS", "E.M. SAO JOSE DO PONTAL",
                                 "(38)99999-0002", "escola1@vargedo.example.org", "RUA 2, 20", "DIRETOR 1"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    // -layout spreads columns with spaces, so the regex accepts any whitespace between caption and
    // count, and \b stops a longer number starting with 2 from matching.
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("Registro:\\s*2\\b"))), qPrintable(text));
}

// The enrolment-documents sheet is one page with a single title band framed on every side and no
// text. Five pictures of the strip are placed: four stacked inside the band, and one below it on
// the page itself.
void TstReportDocuments::enrolmentSheetCarriesFiveStrips()
{
    ReportFixture fx;
    Document rel(TRelDocMatricula);
    rel.setInstallation(fx.installation());
    const PageModel &model = rel.prepare();
    QCOMPARE(model.pageCount(), 1);
    const Page &page = model.pages[0];
    QCOMPARE(page.bands.size(), 1);
    QCOMPARE(page.bands[0].kind, BandKind::Title);
    QCOMPARE(page.bands[0].frame, int(FrameAll));
    QVERIFY(page.texts().isEmpty());

    QList<QRectF> inBand, onPage;
    for (const PlacedElement &e : page.elements) {
        QCOMPARE(e.kind, ElementKind::Image);
        QVERIFY(!e.image.isNull());
        // The strip keeps its proportions across the printable width.
        QCOMPARE(qRound(e.rect.width() / e.rect.height() * 100),
                 qRound(100.0 * e.image.width() / e.image.height()));
        (e.band ? inBand : onPage).append(e.rect);
    }
    QCOMPARE(inBand.size(), 4);
    QCOMPARE(onPage.size(), 1);
    // A4 is 210 × 297 mm; 10 mm margins leave a printable rectangle of 190 × 277 mm starting at
    // (10, 10).
    const QRectF printable(10, 10, 190, 277);
    for (int i = 0; i < 4; ++i) {
        QVERIFY(page.bands[0].rect.contains(inBand[i]));
        // Each strip must start at or below the previous one's bottom, so the four do not overlap.
        if (i > 0)
            QVERIFY(inBand[i].top() >= inBand[i - 1].bottom());
    }
    QVERIFY(onPage[0].top() >= page.bands[0].rect.bottom());
    QVERIFY(printable.contains(onPage[0]));
}

void TstReportDocuments::enrolmentSheetPdf()
{
    // The slips are pictures, so their words are not text of the PDF: what is checked is one
    // portrait page drawing the strip five times.
    ReportFixture fx;
    Document rel(TRelDocMatricula);
    rel.setInstallation(fx.installation());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("documentos_matricula.pdf"));
    QString error;
    QVERIFY2(ReportPainter::writePdf(rel.prepare(), pdf, rel.title(), &error), qPrintable(error));
    keep(pdf);
    const QString info = ReportFixture::poppler(QStringLiteral("pdfinfo"), {pdf}, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The regex requires exactly one page; "Pages: 12" would not match, because the digit must be
    // followed by the newline.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
    // 595 × 842 points is portrait A4.
    QCOMPARE(ReportFixture::pdfPageSize(info), QSize(595, 842));
    const QString text = ReportFixture::poppler(QStringLiteral("pdftotext"), {pdf, "-"}, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // All content is pictures, so pdftotext must produce nothing but whitespace.
    QCOMPARE(text.trimmed(), QString());
    const QString images = ReportFixture::poppler(QStringLiteral("pdfimages"), {"-list", pdf}, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // pdfimages -list prints two heading lines before one row per image, and mid(2) drops them.
    const QStringList rows = images.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    int strips = 0;
    // In each simplified row the fourth column is the image width; rows whose width equals the
    // strip's are counted.
    for (const QString &row : rows)
        if (row.simplified().split(QLatin1Char(' ')).value(3) == QLatin1String("2340"))
            ++strips;
    QCOMPARE(strips, 5);
}

// Each request for the enrolment sheet makes a new Document parented to the calling screen and
// shows it modally. The shared handle points at the latest one, and deleting the screen destroys
// both documents and leaves the handle null.
void TstReportDocuments::freshModalIsOwnedByTheCaller()
{
    ReportFixture fx;
    // The recording preview stores each request instead of opening a window, and the scoped guard
    // installs it only for this test.
    RecordingPreview preview;
    ScopedPreview guard(&preview);
    auto *screen = new QWidget;
    Document *first = reports::abrirRelDocMatricula(screen);
    // The installation file beside the test program is not there, the source tree's is used.
    Q_UNUSED(first);
    QCOMPARE(preview.shown.size(), 1);
    QCOMPARE(preview.shown[0].mode, PreviewMode::Modal);
    QCOMPARE(preview.shown[0].parent, screen);
    QCOMPARE(preview.shown[0].pages.pageCount(), 1);
    QCOMPARE(first->parent(), screen);
    QCOMPARE(Document::shared(TRelDocMatricula).data(), first);

    Document *second = reports::abrirRelDocMatricula(screen);
    QVERIFY(second != first);
    QCOMPARE(Document::shared(TRelDocMatricula).data(), second);
    QCOMPARE(preview.shown.size(), 2);
    // Both live until the calling screen goes.
    QPointer<Document> a = first, b = second;
    delete screen;
    QVERIFY(!a && !b);
    QVERIFY(!Document::shared(TRelDocMatricula));
}

// The school list opened without a parent is owned by the application and reused by the next
// request, yet prepared again each time. The second preview therefore reflects a filter changed in
// between: three records, then the one E.M. school.
void TstReportDocuments::keptAndPreparedIsReusedAndPreparedAgain()
{
    ReportFixture fx;
    fx.schools({"CMEI GIRASSOL", "E.M. SANTA LUZIA", "CMEI SEMENTINHA"});
    RecordingPreview preview;
    ScopedPreview guard(&preview);

    Document *first = reports::abrirRelCadastroEscola(nullptr);
    // Parented to the application, the document outlives any screen and has to be deleted
    // explicitly at the end.
    QCOMPARE(first->parent(), QCoreApplication::instance());
    auto *ds = fx.dm().cds_escola;
    ds->setFilter(QStringLiteral("ESCOLA like 'E.M.%'"));
    ds->setFiltered(true);
    Document *second = reports::abrirRelCadastroEscola(nullptr);
    QCOMPARE(second, first);

    QCOMPARE(preview.shown.size(), 2);
    QCOMPARE(preview.shown[0].mode, PreviewMode::Modeless);
    QCOMPARE(preview.shown[0].pages.pages[0].textsOf(BandKind::Summary), (QStringList{"Registro:", "3"}));
    QCOMPARE(preview.shown[1].pages.pages[0].textsOf(BandKind::Summary), (QStringList{"Registro:", "1"}));
    // Deleting the document clears the shared handle, so the next test starts without a cached
    // list.
    delete first;
    QVERIFY(!Document::shared(TFormRelCadastroEscola));
}

// createAtStart registers one shared document and returns it on repeated calls, without preparing
// or showing it. Only showCreatedAtStart prepares it and sends the one-school result to the
// preview.
void TstReportDocuments::createdAtStartOnlyShowsThePreview()
{
    ReportFixture fx;
    fx.schools({"CMEI GIRASSOL"});
    RecordingPreview preview;
    ScopedPreview guard(&preview);
    Document *made = createAtStart(TFormRelCadastroEscola);
    QCOMPARE(Document::shared(TFormRelCadastroEscola).data(), made);
    QCOMPARE(createAtStart(TFormRelCadastroEscola), made);
    QVERIFY(preview.shown.isEmpty());
    QVERIFY(!made->isPrepared());
    showCreatedAtStart(*made);
    QCOMPARE(preview.shown.size(), 1);
    QCOMPARE(preview.shown[0].report.data(), made);
    QCOMPARE(preview.shown[0].pages.detailCount, 1);
    delete made;
}

// Drives the real school register: typing into its search box filters the dataset, and "Imprimir"
// must preview exactly the rows the grid shows, in the same order. Clearing the search and
// printing again uses the same document and prints all four schools.
void TstReportDocuments::schoolRegisterPrintsWhatItShows()
{
    ReportFixture fx;
    fx.schools({"E.M. SANTA LUZIA", "CMEI GIRASSOL", "E.M. JOAQUIM NOGUEIRA", "CMEI ARCO-IRIS"});
    RecordingPreview preview;
    ScopedPreview guard(&preview);
    seams::RecordingMessages messages;
    seams::ScopedMessages messagesGuard(&messages);
    reports::ligaTelas();
    QStringList onScreen;
    {
        TFormCadastroEscola screen(fx.dm());
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        auto *busca = screen.findChild<QLineEdit *>(QStringLiteral("Editbusca"));
        auto *imprimir = screen.findChild<QPushButton *>(QStringLiteral("bntimprimir"));
        QVERIFY(busca && imprimir);
        // Typing "E.M." leaves two of the four schools, the ones the printed list must match.
        QTest::keyClicks(busca, QStringLiteral("E.M."));
        // What the grid shows, in the screen's own order.
        auto *ds = fx.dm().cds_escola;
        // The names are read row by row as the dataset shows them, so the comparison with the
        // printed list also checks the order.
        for (int row = 0; row < ds->recordCount(); ++row)
            onScreen << ds->visibleValue(row, ds->fieldIndex(QStringLiteral("ESCOLA"))).toString();
        imprimir->click();
        busca->clear();
        imprimir->click();
        screen.close();
    }
    // The static hook is cleared so it does not outlive this test.
    TFormCadastroEscola::abrirRelatorio = nullptr;
    QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QCOMPARE(preview.shown.size(), 2);
    QCOMPARE(preview.shown[0].mode, PreviewMode::Modeless);
    QCOMPARE(preview.shown[0].report.data(), preview.shown[1].report.data());
    QStringList printed;
    // Only detail fields containing "E.M." are taken, which drops the other columns of each row.
    for (const PlacedElement &e : preview.shown[0].pages.pages[0].elements)
        if (e.band == BandKind::Detail && e.kind == ElementKind::Field &&
            e.text.contains(QLatin1String("E.M.")))
            printed << e.text;
    QCOMPARE(onScreen.size(), 2);
    QCOMPARE(printed, onScreen);
    QCOMPARE(preview.shown[0].pages.pages[0].textsOf(BandKind::Summary), (QStringList{"Registro:", "2"}));
    QCOMPARE(preview.shown[1].pages.pages[0].textsOf(BandKind::Summary), (QStringList{"Registro:", "4"}));
    // The shared list is parented outside the screen, so it survives it and is deleted here.
    delete Document::shared(TFormRelCadastroEscola).data();
}

// Opens a real preview over 45 schools, three pages, and checks the page label, the navigation
// buttons enabled at each end, and the zero-based current page. It also checks that the page is
// zoomed to fit and refitted after a resize, and that closing the preview destroys it.
void TstReportDocuments::previewPagesAndFitsThePage()
{
    ReportFixture fx;
    fx.schools(ReportFixture::numbered(QStringLiteral("ESCOLA"), 45));
    Document rel(TFormRelCadastroEscola);
    rel.setInstallation(fx.installation());
    auto *preview = new ReportPreview(rel.prepare(), rel.title());
    QPointer<ReportPreview> alive = preview;
    preview->show();
    QVERIFY(QTest::qWaitForWindowExposed(preview));
    QVERIFY(!preview->isMaximized());

    auto *label = preview->findChild<QLabel *>(QStringLiteral("lbPagina"));
    auto *first = preview->findChild<QToolButton *>(QStringLiteral("bntPrimeira"));
    auto *prior = preview->findChild<QToolButton *>(QStringLiteral("bntAnterior"));
    auto *next = preview->findChild<QToolButton *>(QStringLiteral("bntProxima"));
    auto *last = preview->findChild<QToolButton *>(QStringLiteral("bntUltima"));
    QVERIFY(label && first && prior && next && last);
    QCOMPARE(label->text(), QStringLiteral("Página 1 de 3"));
    // On the first page only the forward buttons are enabled.
    QVERIFY(!first->isEnabled() && !prior->isEnabled() && next->isEnabled());
    next->click();
    QCOMPARE(preview->currentPage(), 1);
    last->click();
    QCOMPARE(label->text(), QStringLiteral("Página 3 de 3"));
    QVERIFY(!next->isEnabled() && !last->isEnabled() && prior->isEnabled());
    first->click();
    QCOMPARE(preview->currentPage(), 0);

    // Zoomed to fit: the whole page is inside the visible area.
    auto *area = preview->findChild<QScrollArea *>(QStringLiteral("areaPagina"));
    auto *image = preview->findChild<QLabel *>(QStringLiteral("imgPagina"));
    QCOMPARE(preview->zoom(), ReportPreview::Zoom::FitPage);
    QVERIFY(image->width() <= area->viewport()->width());
    QVERIFY(image->height() <= area->viewport()->height());
    // A fitted page uses more than half of the viewport width, so a page merely shrunk by a fixed
    // factor is not accepted.
    QVERIFY(image->width() > area->viewport()->width() / 2);
    preview->resize(1200, 900);
    // QTRY_VERIFY polls, since the refit after a resize is not expected to be done when resize
    // returns; 900 × 0.6 = 540 pixels.
    QTRY_VERIFY(image->width() > 900 * 0.6);
    QVERIFY(image->height() <= area->viewport()->height());

    // A screenshot is written only when the environment variable names an output folder.
    const QString out = qEnvironmentVariable("MIRABELTA_REPORT_OUT");
    if (!out.isEmpty())
        preview->grab().save(out + QStringLiteral("/preview.png"));
    preview->findChild<QToolButton *>(QStringLiteral("bntFechar"))->click();
    // The preview is expected to delete itself on close; QTRY_VERIFY waits for the deferred
    // deletion.
    QTRY_VERIFY(!alive);
}

void TstReportDocuments::previewSavesPdfAndPrintsThroughTheSeam()
{
    ReportFixture fx;
    fx.schools({"CMEI GIRASSOL", "E.M. SANTA LUZIA"});
    Document rel(TFormRelCadastroEscola);
    rel.setInstallation(fx.installation());
    ReportPreview preview(rel.prepare(), rel.title());
    // The preview lives on the stack, so deleting it on close would destroy it a second time at
    // scope exit.
    preview.setAttribute(Qt::WA_DeleteOnClose, false);

    QTemporaryDir dir;
    seams::RecordingShell shell;
    seams::ScopedShell shellGuard(&shell);
    seams::RecordingMessages messages;
    seams::ScopedMessages messagesGuard(&messages);
    RecordingPrint printer;
    ScopedPrint printGuard(&printer);

    // A name without extension is saved as PDF.
    shell.saveAnswers << dir.filePath(QStringLiteral("escolas"));
    preview.findChild<QToolButton *>(QStringLiteral("bntSalvar"))->click();
    QCOMPARE(shell.dialogs.size(), 1);
    QFile saved(dir.filePath(QStringLiteral("escolas.pdf")));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // "%PDF-" is the header every PDF file starts with.
    QVERIFY(saved.read(5) == "%PDF-");
    QString error;
    const QString text = ReportFixture::poppler(QStringLiteral("pdftotext"), {saved.fileName(), "-"}, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(text.contains(QStringLiteral("E.M. SANTA LUZIA")));

    // Cancelled dialog: nothing written, nothing said.
    QVERIFY(!preview.saveDocument());
    QVERIFY(messages.shown.isEmpty());

    // A folder that cannot be written: the error is shown.
    shell.saveAnswers << QStringLiteral("/nonexistent/dir/escolas.pdf");
    // Writing into a folder that does not exist fails, and the one message shown must name the
    // path.
    QVERIFY(!preview.saveDocument());
    QCOMPARE(messages.shown.size(), 1);
    QVERIFY(messages.shown[0].text.contains(QStringLiteral("/nonexistent/dir/escolas.pdf")));

    preview.findChild<QToolButton *>(QStringLiteral("bntImprimir"))->click();
    QCOMPARE(printer.printed.size(), 1);
    QCOMPARE(printer.printed[0].detailCount, 2);
    QCOMPARE(printer.titles, QStringList{"RELATORIO ESCOLAS"});
    // With accept false the print dialog is declined; printing returns false and adds no message.
    printer.accept = false;
    QVERIFY(!preview.printDocument());
    QCOMPARE(messages.shown.size(), 1);

    // A printer that refuses the job: said like a failed save.
    printer.accept = true;
    printer.failure = QStringLiteral("impressora desligada");
    // A refused job returns false, and the message carries both the printer's reason and the
    // report title.
    QVERIFY(!preview.printDocument());
    QCOMPARE(messages.shown.size(), 2);
    QVERIFY(messages.shown[1].text.contains(QStringLiteral("impressora desligada")));
    QVERIFY(messages.shown[1].text.contains(QStringLiteral("RELATORIO ESCOLAS")));
    // The failed job is not recorded, so the only printed job is still the first.
    QCOMPARE(printer.printed.size(), 1);
}

// Everything runs inside nested event loops: the register's exec, then the loop the preview waits
// in while the print click has not returned. The timer lambdas do the clicking and record failures
// in a list, and the results are checked only after exec returns.
void TstReportDocuments::previewFromARegisterRunningModally()
{
    // As the clerk reaches it: the school register opened modally, "Imprimir", the real preview
    // over it; paging, saving and closing the preview, then searching in the register again.
    ReportFixture fx;
    // 25 numbered schools plus two CMEI schools, so the later search for "CMEI" should leave two
    // rows.
    fx.schools(ReportFixture::numbered(QStringLiteral("ESCOLA"), 25) << "CMEI GIRASSOL"
                                                                     << "CMEI SEMENTINHA");
    reports::ligaTelas();
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("escolas.pdf"));
    seams::RecordingShell shell;
    seams::ScopedShell shellGuard(&shell);
    shell.saveAnswers << saved;
    seams::RecordingMessages messages;
    seams::ScopedMessages messagesGuard(&messages);
    // A null preview seam means the real preview window is shown instead of a recorder.
    ScopedPreview realPreview(nullptr);

    QPointer<QDialog> screen = registers::createScreen(QStringLiteral("TFormCadastroEscola"), fx.dm());
    QVERIFY(screen);
    QStringList failures;
    // Failures are collected instead of using QVERIFY, because QVERIFY would only return from the
    // lambda and leave the modal loops running.
    const auto check = [&](bool ok, const char *what) {
        if (!ok)
            failures << QString::fromLatin1(what);
        return ok;
    };
    QPointer<ReportPreview> seen;
    int pageAfterNext = -1;
    double fill = 0;

    // Runs inside the preview's own wait, while the register's "Imprimir" has not returned.
    const auto inPreview = [&] {
        // If several previews were open, the last one found is used.
        ReportPreview *preview = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *found = qobject_cast<ReportPreview *>(w))
                preview = found;
        seen = preview;
        if (!check(preview, "no preview window"))
            return;
        check(preview->parentWidget() == screen, "the preview does not belong to the register");
        if (!check(QTest::qWaitForWindowExposed(preview), "preview not shown")) {
            preview->close();
            return;
        }
        check(preview->isWindow() && preview->windowModality() == Qt::NonModal,
              "preview not a modeless window");
        // Opened fitted to the room it has: one side of the page fills the viewport.
        auto *area = preview->findChild<QScrollArea *>(QStringLiteral("areaPagina"));
        auto *image = preview->findChild<QLabel *>(QStringLiteral("imgPagina"));
        const QSize room = area->viewport()->size();
        // fill is the larger of the two ratios of image to viewport, so 1.0 means one side exactly
        // fills the room; the final check accepts 0.9 to 1.0.
        fill = qMax(double(image->width()) / room.width(), double(image->height()) / room.height());
        if (const QString out = qEnvironmentVariable("MIRABELTA_REPORT_OUT"); !out.isEmpty())
            preview->grab().save(out + QStringLiteral("/preview_modal.png"));

        // Clicking through the window respects modality, so a click the preview could not take
        // shows up as a failure.
        clickThroughWindow(preview->findChild<QToolButton *>(QStringLiteral("bntProxima")));
        pageAfterNext = preview->currentPage();
        // Saving uses the single queued answer, so exactly one dialog and the PDF at saved are
        // expected.
        clickThroughWindow(preview->findChild<QToolButton *>(QStringLiteral("bntSalvar")));
        clickThroughWindow(preview->findChild<QToolButton *>(QStringLiteral("bntFechar")));
        // Whatever was not taken, the preview must go so the register's click returns. A preview
        // that took the click may already be destroyed.
        if (seen && seen->isVisible()) {
            failures << QStringLiteral("the preview took no click on \"Fechar\"");
            seen->close();
        }
    };

    int rowsAfterSearch = -1;
    bool previewGone = false;
    // The context object cancels the timer if the register is destroyed first; the lambda runs
    // once exec's loop has started.
    QTimer::singleShot(0, screen, [&] {
        if (!check(screen->isModal() && QTest::qWaitForWindowExposed(screen), "register not shown modally")) {
            screen->reject();
            return;
        }
        // This is queued before the print click, so it runs inside the loop that the click opens
        // for the preview.
        QTimer::singleShot(0, screen, inPreview);
        clickThroughWindow(screen->findChild<QPushButton *>(QStringLiteral("bntimprimir")));
        // The short wait lets the closed preview's deferred deletion happen before seen is tested.
        QTest::qWait(50);
        previewGone = !seen;

        // Back in the register: the search box still filters, and the register closes.
        auto *busca = screen->findChild<QLineEdit *>(QStringLiteral("Editbusca"));
        screen->activateWindow();
        busca->setFocus();
        for (char c : {'C', 'M', 'E', 'I'})
            QTest::keyClick(screen->windowHandle(), c);
        rowsAfterSearch = fx.dm().cds_escola->recordCount();
        clickThroughWindow(screen->findChild<QPushButton *>(QStringLiteral("bntsair")));
        if (screen && screen->isVisible()) {
            failures << QStringLiteral("the register took no click on \"Sair\"");
            screen->reject();
        }
    });
    // Nothing stays open whatever goes wrong.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, this, [&] {
        failures << QStringLiteral("timed out");
        for (QWidget *w : QApplication::topLevelWidgets())
            w->close();
    });
    watchdog.start(60000);
    // exec blocks until the register closes; every step above runs from inside it.
    screen->exec();
    watchdog.stop();

    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QVERIFY2(fill > 0.9 && fill <= 1.0, qPrintable(QString::number(fill)));
    QCOMPARE(pageAfterNext, 1);
    QCOMPARE(shell.dialogs.size(), 1);
    QFile pdf(saved);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(5) == "%PDF-");
    QVERIFY(previewGone);
    QCOMPARE(rowsAfterSearch, 2);
    // The QPointer gives null if the register is already gone, and deleting null does nothing.
    delete screen.data();
    TFormCadastroEscola::abrirRelatorio = nullptr;
    delete Document::shared(TFormRelCadastroEscola).data();
}

// Opens the registration-search listing three times with a widget that outlives all of them as
// owner, and closes each real preview from a timer that fires while it is shown. After each
// request the document survives, still owned and unprepared, but the page count is back to its
// starting value.
void TstReportDocuments::listingPagesGoWhenThePreviewCloses()
{
    // The registration search is kept for the whole run and owns every listing its "Imprimir"
    // makes; the real preview is closed as the clerk closes it.
    ReportFixture fx;
    // The annual registration dataset is opened before the listing reads it.
    fx.dm().cds_cad_escolar_anual->open();
    ScopedPreview realPreview(nullptr);
    QWidget kept;
    // Page::live counts Page objects alive at the moment, so it can show whether a preview's pages
    // were freed.
    const int before = Page::live();
    QList<int> whileShown;
    for (int request = 0; request < 3; ++request) {
        // Queued before the request, the timer fires inside the preview's own wait, records the
        // live count, and closes the preview so the request can return.
        QTimer::singleShot(0, &kept, [&] {
            whileShown << Page::live();
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *preview = qobject_cast<ReportPreview *>(w))
                    preview->close();
        });
        QPointer<Document> listing = reports::abrirRelPesquisaCadastroEscolar(&kept);
        // The object stays with its owner; the pages it was laid out in do not.
        QCOMPARE(Page::live(), before);
        QVERIFY(listing);
        QCOMPARE(listing->parent(), &kept);
        // The document stays, but it is no longer prepared once its pages have been released.
        QVERIFY(!listing->isPrepared());
    }
    // While a preview was up its pages were alive: the count does see them.
    QCOMPARE(whileShown.size(), 3);
    for (int n : whileShown)
        QVERIFY(n > before);
}

// QTEST_MAIN supplies main and the application object; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstReportDocuments)
#include "tst_ReportDocuments.moc"
