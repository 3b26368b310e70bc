// The type and frames the referral papers and the listings print in: a paper's title in bold 16 to
// 20 pt, its captions regular and its values bold, both 10 or 12 pt; the framed listings with
// their captions bold 9 pt on light grey and every line framed; the staff listings plain, with
// regular 8 pt captions on white.
#include "ReferralRows.h"
#include "ReportFixture.h"
#include "referrals/DocumentosEncaminhamento.h"
#include "referrals/TRelPesquisaVagas.h"
#include "reports/ListingLayout.h"
#include "seams/Clock.h"
#include "staff/TFormRHFreqRelatorio.h"

#include <QtTest>

using namespace reports;

Q_DECLARE_METATYPE(const reports::Declaration *)

class TstDocumentStyles : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { fx_.reset(); }
    void referralPapers_data();
    void referralPapers();
    void listings_data();
    void listings();

private:
    std::unique_ptr<ReportFixture> fx_; // the documents only read it
};

void TstDocumentStyles::initTestCase()
{
    fx_ = std::make_unique<ReportFixture>();
    referralRows(fx_->dm());
    fx_->dm().cdsvagas->open();
    fx_->dm().cds_rh_freq_cabeca->open();
}

void TstDocumentStyles::referralPapers_data()
{
    QTest::addColumn<const Declaration *>("declaration");
    QTest::addColumn<QStringList>("titles"); // printed in the title's type
    QTest::addColumn<QStringList>("strong"); // fixed texts in bold of the body's size
    QTest::addColumn<double>("size");        // of captions and values
    QTest::newRow("referral letter") << &TRelEncaminhamento
                                     << QStringList{"ENCAMINHAMENTO PARA MATRICULA - ", "2026", "ALUNO SEM CADASTRO"}
                                     << QStringList{QString::fromUtf8("VÁLIDADE : 01 DIA UTIL")} << 12.0;
    QTest::newRow("no-vacancy declaration") << &TRelDeclaracaoVaga << QStringList{} << QStringList{} << 12.0;
    QTest::newRow("registration receipt")
        << &TRelComprovanteCadastro
        << QStringList{QString::fromUtf8("DECLARAÇÃO"), "Sem Validade, somente comprovante de cadastro"}
        << QStringList{} << 12.0;
    QTest::newRow("waiting-list record") << &TRelProcuraVaga
                                         << QStringList{"LISTA DE ESPERA - MATRICULA", "SEM VALOR"} << QStringList{}
                                         << 12.0;
    QTest::newRow("registration sheet") << &TFormReEncaminhamentoFicha << QStringList{"FICHA DE CADASTRO"}
                                        << QStringList{} << 10.0;
}

void TstDocumentStyles::referralPapers()
{
    QFETCH(const Declaration *, declaration);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, strong);
    QFETCH(double, size);
    seams::FixedClock clock(QDate(2026, 3, 2));
    Document doc(*declaration);
    doc.setInstallation(fx_->installation());
    const PageModel &m = doc.prepare();
    QCOMPARE(m.pageCount(), 1);

    QStringList seenTitles;
    int captions = 0, values = 0;
    const PlacedElement *before = nullptr;
    for (const PlacedElement &e : m.pages[0].elements) {
        if (e.band != BandKind::Title || e.kind == ElementKind::Image || e.text.isEmpty())
            continue;
        const double pt = e.font.pointSizeF();
        const QString what = QStringLiteral("\"%1\" %2 pt%3").arg(e.text).arg(pt).arg(e.font.bold() ? " bold" : "");
        if (titles.contains(e.text)) {
            seenTitles << e.text;
            QVERIFY2(e.font.bold() && pt >= 16 && pt <= 20, qPrintable(what));
        } else if (e.text.startsWith(QLatin1Char('_')) || e.text == QLatin1String("Vargedo,") ||
                   e.kind == ElementKind::SystemDate) {
            // Signature lines and the date line keep the letterhead's own 10 pt.
            QVERIFY2(pt == 10, qPrintable(what));
        } else {
            QVERIFY2(pt == 10 || pt == 12, qPrintable(what));
            if (e.kind == ElementKind::Field) {
                QVERIFY2(e.font.bold(), qPrintable(what));
                ++values;
                // A value follows its caption on the line in the caption's size.
                if (before && before->kind == ElementKind::Text && before->rect.top() == e.rect.top())
                    QVERIFY2(before->font.pointSizeF() == pt, qPrintable(what));
            } else if (!e.text.startsWith(QLatin1String("Presidente da"))) {
                QCOMPARE(e.font.bold(), strong.contains(e.text));
                if (!e.font.bold()) {
                    QVERIFY2(pt == size, qPrintable(what));
                    ++captions;
                }
            }
        }
        before = &e;
    }
    QCOMPARE(seenTitles, titles);
    QVERIFY(captions >= 3 && values >= 3);
}

void TstDocumentStyles::listings_data()
{
    QTest::addColumn<const Declaration *>("declaration");
    QTest::addColumn<double>("captionSize");
    QTest::addColumn<bool>("captionBold");
    QTest::addColumn<bool>("grey");
    QTest::addColumn<int>("detailFrame");
    QTest::addColumn<int>("lines");
    QTest::newRow("referral listing") << &TRelPesquisaEncaminhamento << 9.0 << true << true << int(FrameAll) << 3;
    QTest::newRow("vacancy listing") << &TRelPesquisaVagas << 9.0 << true << true << int(FrameAll) << 0;
    QTest::newRow("attendance report") << &staff::TFormRHFreqRelatorio << 8.0 << false << false << int(FrameNone)
                                       << 0;
}

void TstDocumentStyles::listings()
{
    QFETCH(const Declaration *, declaration);
    QFETCH(double, captionSize);
    QFETCH(bool, captionBold);
    QFETCH(bool, grey);
    QFETCH(int, detailFrame);
    QFETCH(int, lines);
    Document doc(*declaration);
    doc.setInstallation(fx_->installation());
    const PageModel &m = doc.prepare();
    const Page &p = m.pages.value(0);

    // The captions' band is framed all round whatever the style.
    const QList<PlacedBand> captionBands = p.bandsOf(BandKind::Title);
    QCOMPARE(captionBands.size(), 1);
    QCOMPARE(captionBands[0].frame, int(FrameAll));
    int captions = 0;
    for (const PlacedElement &e : p.elements) {
        if (e.band != BandKind::Title || e.text.isEmpty())
            continue;
        ++captions;
        QVERIFY2(e.font.pointSizeF() == captionSize && e.font.bold() == captionBold,
                 qPrintable(QStringLiteral("%1: %2 pt").arg(e.text).arg(e.font.pointSizeF())));
        QCOMPARE(e.background.isValid(), grey);
        if (grey)
            QCOMPARE(e.background, QColor(0xD3, 0xD3, 0xD3)); // light grey
    }
    QVERIFY(captions >= 5);
    // The lines' bands, as many as there are rows, framed or not.
    QCOMPARE(p.bandsOf(BandKind::Detail).size(), lines);
    for (const PlacedBand &b : p.bandsOf(BandKind::Detail))
        QCOMPARE(b.frame, detailFrame);
}

QTEST_MAIN(TstDocumentStyles)
#include "tst_DocumentStyles.moc"
