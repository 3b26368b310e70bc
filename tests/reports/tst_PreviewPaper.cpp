// The print preview shows what the paper holds: a page drawn by the preview window at the zoom it
// has, and the same page of the saved PDF rasterised at that resolution, carry every text with its
// ink reaching equally far, so a value cut short on the screen ("DUART", "ARAUJC") is caught.
#include "ReferralRows.h"
#include "ReportFixture.h"
#include "referrals/DocumentosEncaminhamento.h"
#include "reports/ReportPreview.h"
#include "reports/engine/ReportPainter.h"
#include "seams/Clock.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

using namespace reports;

namespace {

// Left and right edge of the ink inside `box`: the outermost columns holding at least half a
// black pixel's worth of ink, so the faint edges two rasterisers shade differently do not count;
// (-1, -1) when it holds none.
QPair<int, int> inkAcross(const QImage &img, const QRect &box)
{
    int left = -1, right = -1;
    const QRect r = box.intersected(img.rect());
    for (int x = r.left(); x <= r.right(); ++x) {
        int ink = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            ink += 255 - qGray(img.pixel(x, y));
        if (ink >= 128) {
            if (left < 0)
                left = x;
            right = x;
        }
    }
    return {left, right};
}

} // namespace

class TstPreviewPaper : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { fx_.reset(); }
    void previewDrawsWhatThePdfHolds_data();
    void previewDrawsWhatThePdfHolds();

private:
    std::unique_ptr<ReportFixture> fx_; // the documents only read it
};

void TstPreviewPaper::initTestCase()
{
    fx_ = std::make_unique<ReportFixture>();
    referralRows(fx_->dm());
}

void TstPreviewPaper::previewDrawsWhatThePdfHolds_data()
{
    QTest::addColumn<const Declaration *>("declaration");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("zoom");
    const QList<QPair<const char *, const Declaration *>> documents{
        {"referral letter", &TRelEncaminhamento},
        {"registration sheet", &TFormReEncaminhamentoFicha},
        {"referral listing", &TRelPesquisaEncaminhamento},
    };
    const QList<std::tuple<const char *, QSize, ReportPreview::Zoom>> zooms{
        {"small window, whole page", QSize(640, 520), ReportPreview::Zoom::FitPage},
        {"opening size, whole page", QSize(900, 720), ReportPreview::Zoom::FitPage},
        {"wide window, page width", QSize(1250, 900), ReportPreview::Zoom::FitWidth},
        {"real size", QSize(900, 720), ReportPreview::Zoom::Actual},
    };
    for (const auto &[name, declaration] : documents)
        for (const auto &[zoomName, window, zoom] : zooms)
            QTest::addRow("%s, %s", name, zoomName) << declaration << window << int(zoom);
}

void TstPreviewPaper::previewDrawsWhatThePdfHolds()
{
    QFETCH(const Declaration *, declaration);
    QFETCH(QSize, window);
    QFETCH(int, zoom);
    seams::FixedClock clock(QDate(2026, 3, 2));
    Document doc(*declaration);
    doc.setInstallation(fx_->installation());
    const PageModel &model = doc.prepare();

    ReportPreview preview(model, doc.title());
    preview.setAttribute(Qt::WA_DeleteOnClose, false);
    preview.resize(window);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    preview.setZoom(ReportPreview::Zoom(zoom));
    QCoreApplication::processEvents();
    const double dpi = preview.dpi();
    const QImage shown = preview.findChild<QLabel *>(QStringLiteral("imgPagina"))->pixmap().toImage();
    QVERIFY(!shown.isNull());

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("pagina.pdf"));
    QString error;
    QVERIFY2(ReportPainter::writePdf(model, pdf, doc.title(), &error), qPrintable(error));
    ReportFixture::poppler(QStringLiteral("pdftoppm"),
                           {"-png", "-r", QString::number(dpi, 'f', 4), "-f", "1", "-l", "1", "-singlefile", pdf,
                            dir.filePath(QStringLiteral("pagina"))},
                           &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QImage paper(dir.filePath(QStringLiteral("pagina.png")));
    QVERIFY(!paper.isNull());
    const QString out = qEnvironmentVariable("MIRABELTA_REPORT_OUT");
    if (!out.isEmpty()) {
        const QString stem = out + QLatin1Char('/') + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
        shown.save(stem + QStringLiteral("-preview.png"));
        paper.save(stem + QStringLiteral("-pdf.png"));
    }
    QVERIFY(qAbs(paper.width() - shown.width()) <= 1 && qAbs(paper.height() - shown.height()) <= 1);

    // Each one-line text without a frame of its own, where the ink of its letters alone lies.
    const double dotsPerMm = dpi / 25.4;
    // A letter cut short loses more than this; the two rasterisers' edges differ by less. Where a
    // millimetre is less than two dots a colon is under half a dot wide and the two shade it either
    // side of the threshold (three dots), while a letter there is four dots or more.
    const int tolerance = qMax(dotsPerMm < 2 ? 3 : 1, qRound(0.15 * dotsPerMm));
    QStringList differing;
    int compared = 0;
    for (const PlacedElement &e : model.pages[0].elements) {
        if (e.kind == ElementKind::Image || e.text.trimmed().isEmpty() || e.wrap || e.frame != FrameNone ||
            e.background.isValid() || e.text.contains(QLatin1Char('_')))
            continue;
        const QRectF mm = e.rect;
        // The element's own box, without the frame lines its band may draw along its edges: the
        // letters' bodies lie well inside it.
        const int trim = qMax(1, qRound(0.6 * dotsPerMm));
        const QRect box(QPoint(qRound(mm.left() * dotsPerMm) + 1, qCeil(mm.top() * dotsPerMm) + trim),
                        QPoint(qRound(mm.right() * dotsPerMm), qFloor(mm.bottom() * dotsPerMm) - trim));
        if (box.height() < 2)
            continue;
        const auto onScreen = inkAcross(shown, box);
        const auto onPaper = inkAcross(paper, box);
        ++compared;
        if (qAbs(onScreen.first - onPaper.first) > tolerance || qAbs(onScreen.second - onPaper.second) > tolerance)
            differing << QStringLiteral("\"%1\": screen %2..%3, paper %4..%5")
                             .arg(e.text)
                             .arg(onScreen.first)
                             .arg(onScreen.second)
                             .arg(onPaper.first)
                             .arg(onPaper.second);
    }
    QVERIFY(compared >= 10);
    QVERIFY2(differing.isEmpty(), qPrintable(QStringLiteral("at %1 dpi: ").arg(dpi) + differing.join(QStringLiteral("; "))));
}

QTEST_MAIN(TstPreviewPaper)
#include "tst_PreviewPaper.moc"
