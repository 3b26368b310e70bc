// The two layouts' builders: a single-record document and its blank form declared on the flow,
// and the listing's banner, page date, header lines, column sizes and cells shrunk to fit.
#include "FichaAcompanhamento.h"
#include "ReportFixture.h"
#include "reports/ListingLayout.h"
#include "reports/TFormRelCadastroEscola.h"
#include "reports/engine/ReportLayout.h"
#include "reports/engine/ReportPainter.h"
#include "seams/Clock.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace reports;

namespace {

// The follow-up sheet's row and the president who signs.
const QString kQueixa = QStringLiteral(
    "Dificuldade de atenção em sala.\nTroca letras na escrita, não conclui as atividades propostas pela "
    "professora regente e precisa de acompanhamento da equipe técnica durante todo o semestre letivo.");

// Puts one pupil row into cds_equipe_tec and one president row into cdspresidente, leaving each
// dataset on its first and only row. The president's DATA_VIGENTE "2025/2026" is the text both
// expected bodies show after "TERMO:" and again under the board's name, while the pupil values
// appear only in the filled-in row.
void followUpRow(ReportFixture &fx)
{
    auto *ds = fx.dm().cds_equipe_tec;
    ds->open();
    ds->append();
    ds->setValue(QStringLiteral("ID"), 1);
    ds->setValue(QStringLiteral("ALUNO"), QStringLiteral("JOAO PEDRO ALVES"));
    ds->setValue(QStringLiteral("DN"), QDate(2019, 4, 12));
    ds->setValue(QStringLiteral("SERIE"), QStringLiteral("1º PERIODO"));
    ds->setValue(QStringLiteral("RESPONSAVEL"), QStringLiteral("ANA ALVES"));
    ds->setValue(QStringLiteral("CONTATO"), QStringLiteral("(38)99876-5432"));
    ds->setValue(QStringLiteral("QUEIXA"), kQueixa);
    ds->post();
    // The pupil row is applied with applyUpdates(0) after post(); the president row is only
    // posted.
    ds->applyUpdates(0);
    ds->first();
    auto *pres = fx.dm().cdspresidente;
    pres->open();
    pres->append();
    pres->setValue(QStringLiteral("CODIGO_PRESIDENTE"), 1);
    pres->setValue(QStringLiteral("NOME_PRESIDENTE"), QStringLiteral("Maria Aparecida Souza"));
    pres->setValue(QStringLiteral("DATA_VIGENTE"), QStringLiteral("2025/2026"));
    pres->post();
    pres->first();
}

} // namespace

// Each slot builds its own ReportFixture and FixedClock, so no slot depends on rows or dates
// another one left behind.
class TstReportBuilders : public QObject {
    Q_OBJECT
private slots:
    void singleRecordDocument_data();
    void singleRecordDocument();
    void singleRecordPdf();
    void listingOptions_data();
    void listingOptions();
    void schoolListShrinksWideCells();
};

// Two rows for the same follow-up sheet: filled in from the record with a three-line letterhead,
// and the blank form with a five-line letterhead. `body` is the exact ordered list of texts in the
// Title band.
void TstReportBuilders::singleRecordDocument_data()
{
    QTest::addColumn<bool>("blank");
    QTest::addColumn<int>("letterheadLines");
    QTest::addColumn<QStringList>("body");

    // Underscore runs of 21, 51 and 61 characters are the blank lines the form prints in place of
    // values; the 61-character run is the signature line and is present in both rows.
    const QString u21(21, QLatin1Char('_')), u51(51, QLatin1Char('_')), u61(61, QLatin1Char('_'));
    const QString signer = QStringLiteral("Maria Aparecida Souza");
    // The trailing blank is part of the expected text, because QCOMPARE on the list compares each
    // string exactly.
    const QString board = QStringLiteral("Presidente da Comissão de Cadastro e Matricula ");
    QTest::newRow("filled in, short letterhead") << false << 3
                                                 << QStringList{"FICHA DE ACOMPANHAMENTO",
                                                                "ALUNO:",
                                                                "JOAO PEDRO ALVES",
                                                                "DN:",
                                                                "12/04/2019",
                                                                "SERIE:",
                                                                "1º PERIODO",
                                                                "RESPONSAVEL:",
                                                                "ANA ALVES",
                                                                "TEL:",
                                                                "(38)99876-5432",
                                                                "TERMO:",
                                                                "2025/2026",
                                                                "QUEIXA",
                                                                kQueixa,
                                                                "Vargedo,",
                                                                "03/02/2026",
                                                                u61,
                                                                signer,
                                                                board,
                                                                "2025/2026"};
    // The same script: the record's values become lines, the board's term stays.
    QTest::newRow("blank form, full letterhead") << true << 5
                                                 << QStringList{"FICHA DE ACOMPANHAMENTO",
                                                                "ALUNO:",
                                                                u51,
                                                                "DN:",
                                                                "____/____/_______",
                                                                "SERIE:",
                                                                u21,
                                                                "RESPONSAVEL:",
                                                                u51,
                                                                "TEL:",
                                                                u21,
                                                                "TERMO:",
                                                                "2025/2026",
                                                                "QUEIXA",
                                                                "Vargedo,",
                                                                "03/02/2026",
                                                                u61,
                                                                signer,
                                                                board,
                                                                "2025/2026"};
}

// Lays out the chosen variant and checks page size, band geometry, the footer page number, the
// body texts in order, caption/value pairing and how the memo breaks inside its box.
void TstReportBuilders::singleRecordDocument()
{
    QFETCH(bool, blank);
    QFETCH(int, letterheadLines);
    QFETCH(QStringList, body);
    ReportFixture fx;
    followUpRow(fx);
    // The date printed after "Vargedo," comes from this clock: 3 February 2026 appears as
    // "03/02/2026" in both expected bodies.
    seams::FixedClock clock(QDate(2026, 2, 3));
    Document doc(blank ? fixture::TRelFichaAcompanhamentoBranco : fixture::TRelFichaAcompanhamento);
    doc.setInstallation(fx.installation());
    const PageModel &model = doc.prepare();
    QCOMPARE(model.pageCount(), 1);
    // A4 in millimetres. The band rectangles below stack without gaps inside 10 mm margins: the
    // header runs from 10 to 49, the title from 49 to 269 (49 + 220), and the strip from 269 to
    // 277.5. Every band is 190 mm wide, so it ends at 200 = 210 − 10.
    QCOMPARE(model.pageSize, QSizeF(210, 297));
    const Page &page = model.pages[0];

    // Letterhead band, body band, empty strip, footer with the page number.
    QCOMPARE(page.bands.size(), 4);
    const PlacedBand header = page.bandsOf(BandKind::PageHeader).value(0);
    const PlacedBand title = page.bandsOf(BandKind::Title).value(0);
    const PlacedBand strip = page.bandsOf(BandKind::Detail).value(0);
    QCOMPARE(header.rect, QRectF(10, 10, 190, 39));
    QCOMPARE(title.rect, QRectF(10, 49, 190, 220));
    QCOMPARE(strip.rect, QRectF(10, 269, 190, 8.5));
    for (const PlacedBand &framed : {header, title, strip})
        QCOMPARE(framed.frame, int(FrameAll));
    // Three lines for the filled-in row and five for the blank form, taken from the data row.
    QCOMPARE(page.textsOf(BandKind::PageHeader).size(), letterheadLines);
    QVERIFY(page.textsOf(BandKind::Detail).isEmpty());
    const auto footer = textsWithFonts(page, BandKind::PageFooter);
    QCOMPARE(footer.size(), 1);
    QCOMPARE(footer[0].text, QStringLiteral("1"));
    QCOMPARE(footer[0].pointSize, 10.0);
    QVERIFY(footer[0].bold);
    // The page number is right-aligned, and its box ends within the last 10 mm before the right
    // margin at 200 mm.
    for (const PlacedElement &e : page.elements)
        if (e.band == BandKind::PageFooter) {
            QVERIFY(e.alignment & Qt::AlignRight);
            QVERIFY(e.rect.right() > 190 && e.rect.right() <= 200);
        }

    // The blank list has no memo entry, which agrees with the memo box's text being empty in the
    // blank case below.
    QCOMPARE(page.textsOf(BandKind::Title), body);

    QList<PlacedElement> inBody;
    for (const PlacedElement &e : page.elements)
        if (e.band == BandKind::Title)
            inBody.append(e);
    // This points into inBody, which is not changed after the fill above, so the pointer stays
    // valid. If several elements wrap, the last one is kept.
    const PlacedElement *box = nullptr;
    for (int i = 0; i < inBody.size(); ++i) {
        const PlacedElement &e = inBody[i];
        QVERIFY2(title.rect.contains(e.rect), qPrintable(e.text));
        if (e.wrap) {
            box = &inBody[i];
            continue;
        }
        // A value is bold, in its caption's size; pieces of one line never overlap.
        if (e.kind == ElementKind::Field && i > 0 && inBody[i - 1].rect.top() == e.rect.top() &&
            inBody[i - 1].kind == ElementKind::Text && inBody[i - 1].text.endsWith(QLatin1Char(':'))) {
            // A Field is treated as a value only when the element just before it sits at the same
            // top and is a Text ending in ':', such as "ALUNO:" followed by "JOAO PEDRO ALVES".
            QVERIFY(e.font.bold());
            QVERIFY(!inBody[i - 1].font.bold());
            QCOMPARE(e.font.pointSizeF(), inBody[i - 1].font.pointSizeF());
        }
        // Same-line neighbours may touch but not overlap; the 1e-9 allowance absorbs
        // floating-point rounding in the millimetre positions.
        if (i > 0 && inBody[i - 1].rect.top() == e.rect.top() && !inBody[i - 1].wrap)
            QVERIFY2(inBody[i - 1].rect.right() <= e.rect.left() + 1e-9, qPrintable(e.text));
    }

    // The memo prints whole in its framed box, broken at blanks within the box's width.
    QVERIFY(box);
    QCOMPARE(box->frame, int(FrameAll));
    // The box keeps its 50 mm height whether or not it holds text.
    QCOMPARE(box->rect.height(), 50.0);
    if (blank) {
        QVERIFY(box->text.isEmpty());
    } else {
        // Joining the lines with single blanks must give back the memo with its newline turned
        // into a blank. So breaks may only replace a blank or the newline, and no word is lost or
        // split; the newline ends the first line at "sala.".
        QVERIFY(box->lines.size() >= 3);
        QCOMPARE(box->lines.join(QLatin1Char(' ')),
                 QString(kQueixa).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        QCOMPARE(box->lines.first(), QStringLiteral("Dificuldade de atenção em sala."));
        QVERIFY(box->padding > 0); // clear of the frame
        for (const QString &line : box->lines)
            QVERIFY(ReportLayout::textWidth(box->font, line) <= box->rect.width() - 2 * box->padding);
        // Together the lines must fit the box's height.
        QVERIFY(box->lines.size() * box->lineHeight <= box->rect.height());
    }
}

// Writes both variants to PDF, extracts their text with pdftotext -layout and their font list with
// pdffonts. Texts common to both must appear, and the record-only and blank-only texts must flip
// with the variant.
void TstReportBuilders::singleRecordPdf()
{
    ReportFixture fx;
    followUpRow(fx);
    seams::FixedClock clock(QDate(2026, 2, 3));
    QTemporaryDir dir;
    for (const Declaration *declaration :
         {&fixture::TRelFichaAcompanhamento, &fixture::TRelFichaAcompanhamentoBranco}) {
        Document doc(*declaration);
        doc.setInstallation(fx.installation());
        const QString pdf = dir.filePath(declaration->name + QStringLiteral(".pdf"));
        QString error;
        QVERIFY2(ReportPainter::writePdf(doc.prepare(), pdf, doc.title(), &error), qPrintable(error));
        keep(pdf);
        const QString text =
            ReportFixture::poppler(QStringLiteral("pdftotext"), {"-layout", pdf, "-"}, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const bool blank = declaration == &fixture::TRelFichaAcompanhamentoBranco;
        QVERIFY(text.contains(QStringLiteral("FICHA DE ACOMPANHAMENTO")));
        // The 61-character signature line is expected in both variants.
        QVERIFY(text.contains(QString(61, QLatin1Char('_'))));
        QVERIFY(text.contains(QStringLiteral("Maria Aparecida Souza")));
        // The memo's last words, from its second line, are on paper.
        QCOMPARE(text.contains(QStringLiteral("semestre letivo.")), !blank);
        QCOMPARE(text.contains(QStringLiteral("JOAO PEDRO ALVES")), !blank);
        QCOMPARE(text.contains(QStringLiteral("____/____/_______")), blank);
        const QString fonts = ReportFixture::poppler(QStringLiteral("pdffonts"), {pdf}, &error);
        // The font list must name Arial or LiberationSans.
        QVERIFY2(fonts.contains(QRegularExpression(QStringLiteral("Arial|LiberationSans"))),
                 qPrintable(fonts));
    }
}

// Banner heights are in millimetres and are compared to one decimal place in the test.
void TstReportBuilders::listingOptions_data()
{
    QTest::addColumn<letterhead::BannerSize>("banner");
    QTest::addColumn<double>("bannerHeight");
    QTest::addColumn<bool>("pageDate");
    QTest::addColumn<bool>("monthLine");

    QTest::newRow("large banner, no page date") << letterhead::BannerSize::Large << 34.5 << false << false;
    QTest::newRow("small banner, page date, a line under the title")
        << letterhead::BannerSize::Small << 25.3 << true << true;
}

// Builds the listing straight from listingDefinition and ReportLayout::layout rather than through
// a Document, so each ListingStyle option can be set one at a time.
void TstReportBuilders::listingOptions()
{
    QFETCH(letterhead::BannerSize, banner);
    QFETCH(double, bannerHeight);
    QFETCH(bool, pageDate);
    QFETCH(bool, monthLine);
    ReportFixture fx;
    // The month header line reads ESCOLA from cds_escola, and the expected text is "CMEI
    // GIRASSOL", the first of these two schools.
    fx.schools({"CMEI GIRASSOL", "E.M. SANTA LUZIA"});
    // With the page date turned on, this clock gives the expected "20/05/2026".
    seams::FixedClock clock(QDate(2026, 5, 20));
    ListingStyle style;
    style.banner = banner;
    style.pageDate = pageDate;
    if (monthLine)
        style.headerLines = {
            {QStringLiteral("MES REFERENCIA:"), fx.dm().cds_escola, QStringLiteral("ESCOLA")}};
    // The E-MAIL column carries its own 6.5-point size. The detail check at the end tells the
    // columns apart by whether the cell's text contains '@'.
    const QList<ListingColumn> columns{
        {QStringLiteral("ESCOLA"), QStringLiteral("ESCOLA"), 150},
        {QStringLiteral("E-MAIL"), QStringLiteral("EMAIL"), 127, Qt::AlignLeft, 6.5}};
    const PageModel model = ReportLayout::layout(listingDefinition(
        fx.installation(), QStringLiteral("RELATORIO GERAL"), fx.dm().cds_escola, columns, style));
    const Page &page = model.pages[0];
    const PlacedBand header = page.bandsOf(BandKind::PageHeader).value(0);

    QRectF picture, title;
    for (const PlacedElement &e : page.elements) {
        if (e.kind == ElementKind::Image && e.band == BandKind::PageHeader)
            picture = e.rect;
        if (e.text == QLatin1String("RELATORIO GERAL"))
            title = e.rect;
    }
    // Heights are compared in tenths of a millimetre: 34.5 becomes 345 and 25.3 becomes 253, so
    // small floating-point differences do not fail the test.
    QCOMPARE(qRound(picture.height() * 10), qRound(bannerHeight * 10));
    // Both banner sizes are expected to be about 230 mm wide.
    QCOMPARE(qRound(picture.width()), 230);
    // The title stands under the banner as tall as it really is, inside the header band.
    QVERIFY(title.top() >= picture.bottom());
    QVERIFY(header.rect.contains(title));
    QVERIFY(header.rect.height() >= 35);
    // The page date is the only page-level text, and there is none when pageDate is off.
    QCOMPARE(page.pageElementTexts(), pageDate ? QStringList{"20/05/2026"} : QStringList{});

    const QStringList headerTexts = page.textsOf(BandKind::PageHeader);
    QCOMPARE(headerTexts, monthLine ? (QStringList{"RELATORIO GERAL", "MES REFERENCIA:", "CMEI GIRASSOL"})
                                    : QStringList{"RELATORIO GERAL"});
    for (const PlacedElement &e : page.elements)
        if (e.band == BandKind::PageHeader && !e.text.isEmpty()) {
            // Every non-empty header text, the title and the month line alike, is red, bold and
            // inside the header band.
            QCOMPARE(e.color, QColor(Qt::red));
            QVERIFY(e.font.bold());
            QVERIFY(header.rect.contains(e.rect));
            if (e.text != QLatin1String("RELATORIO GERAL"))
                QVERIFY(e.rect.top() >= title.bottom());
        }

    // Each column in its own type size.
    for (const PlacedElement &e : page.elements)
        if (e.band == BandKind::Detail)
            QCOMPARE(e.font.pointSizeF(), e.text.contains(QLatin1Char('@')) ? 6.5 : 8.0);
}

// Gives the second school an e-mail and an address too long for their cells at full size. It then
// checks that every detail cell fits its width at a size between kListingMinPointSize and 8
// points, that only those two values drop below 8, and that other cells stay at 8.
void TstReportBuilders::schoolListShrinksWideCells()
{
    ReportFixture fx;
    fx.schools({"CMEI GIRASSOL", "E.M. SANTA LUZIA"});
    auto *ds = fx.dm().cds_escola;
    const QString email = QStringLiteral("secretaria.santa.luzia@vargedo.example.org");
    const QString address = QStringLiteral("RUA CORONEL TIBURCIO NEVES, 1200 - BAIRRO SAO CRISTOVAO");
    // last() selects "E.M. SANTA LUZIA", the second of the two schools, for editing; first()
    // afterwards puts the cursor back at the start.
    ds->last();
    ds->edit();
    ds->setValue(QStringLiteral("EMAIL"), email);
    ds->setValue(QStringLiteral("ENDERECO"), address);
    ds->post();
    ds->first();

    Document rel(TFormRelCadastroEscola);
    rel.setInstallation(fx.installation());
    const Page page = rel.prepare().pages[0];
    int shrunk = 0;
    for (const PlacedElement &e : page.elements) {
        if (e.band != BandKind::Detail)
            continue;
        const double size = e.font.pointSizeF();
        QVERIFY2(ReportLayout::textWidth(e.font, e.text) <= e.rect.width(), qPrintable(e.text));
        QVERIFY(size >= kListingMinPointSize && size <= 8);
        if (e.text == email || e.text == address) {
            QVERIFY2(size < 8, qPrintable(e.text));
            ++shrunk;
        } else {
            QCOMPARE(size, 8.0);
        }
    }
    // Exactly two detail cells shrank: the edited e-mail and the edited address.
    QCOMPARE(shrunk, 2);
}

QTEST_MAIN(TstReportBuilders)
#include "tst_ReportBuilders.moc"
