// Where the file dialogs open and what the preview says after a save: each kind of file starts in
// the clerk's documents folder, then in the folder last used for that kind; the preview names the
// file it wrote and counts a listing's lines.
#include "ReportFixture.h"
#include "reports/ReportPreview.h"
#include "reports/TFormRelCadastroEscola.h"
#include "reports/TRelCadastroAlunoFicha.h"
#include "seams/Messages.h"
#include "seams/Shell.h"

#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace reports;

namespace {

struct Chosen {
    QString folder; // where the dialog opened
    QString path;   // what it answered
};

// One dialog of `kind`, answering `answer` (empty: cancelled).
Chosen choose(seams::RecordingShell &shell, seams::FileKind kind, const QString &answer)
{
    const bool save = kind == seams::FileKind::Pdf || kind == seams::FileKind::Planilha;
    Chosen c;
    if (save) {
        shell.saveAnswers << answer;
        c.path = seams::chooseSaveFile(nullptr, kind, QStringLiteral("Salvar"), QStringLiteral("nome.ext"), {});
        seams::rememberFolder(kind, c.path); // as a save that wrote the file does
        c.folder = QFileInfo(shell.saveSuggestions.last()).absolutePath();
        if (QFileInfo(shell.saveSuggestions.last()).fileName() != QLatin1String("nome.ext"))
            c.folder = QStringLiteral("<the suggested name is lost>");
    } else {
        shell.openAnswers << answer;
        c.path = seams::chooseOpenFile(nullptr, kind, QStringLiteral("Abrir"), {});
        c.folder = shell.openFolders.last();
    }
    return c;
}

} // namespace

class TstSaveFolders : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void eachKindStartsInDocumentsThenWhereItWasLastUsed_data();
    void eachKindStartsInDocumentsThenWhereItWasLastUsed();
    void previewSaysWhereTheFileWentAndCountsLines();

private:
    QTemporaryDir home_;
    QString documents_;
};

void TstSaveFolders::initTestCase()
{
    // A home of the test's own, with its documents folder.
    QVERIFY(home_.isValid());
    qputenv("HOME", home_.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home_.filePath(QStringLiteral(".config")).toLocal8Bit());
    documents_ = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QVERIFY2(documents_.startsWith(home_.path()), qPrintable(documents_));
    QVERIFY(QDir().mkpath(documents_));
}

void TstSaveFolders::eachKindStartsInDocumentsThenWhereItWasLastUsed_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("other"); // a kind that keeps its own folder
    QTest::newRow("PDF") << int(seams::FileKind::Pdf) << int(seams::FileKind::Planilha);
    QTest::newRow("spreadsheet") << int(seams::FileKind::Planilha) << int(seams::FileKind::Pdf);
    QTest::newRow("photo") << int(seams::FileKind::Foto) << int(seams::FileKind::FolhaPagamento);
    QTest::newRow("payroll workbook") << int(seams::FileKind::FolhaPagamento) << int(seams::FileKind::Foto);
}

void TstSaveFolders::eachKindStartsInDocumentsThenWhereItWasLastUsed()
{
    QFETCH(int, kind);
    QFETCH(int, other);
    const auto k = seams::FileKind(kind), o = seams::FileKind(other);
    seams::RecordingShell shell;
    seams::ScopedShell guard(&shell);
    QTemporaryDir elsewhere;
    const QString outra = elsewhere.filePath(QStringLiteral("outra pasta"));
    QVERIFY(QDir().mkpath(outra));

    // Never used: the documents folder; a cancelled dialog remembers nothing.
    QCOMPARE(choose(shell, k, {}).folder, documents_);
    QCOMPARE(choose(shell, k, {}).folder, documents_);
    // Used once: that folder next time, for this kind only.
    const QString arquivo = QDir(outra).filePath(QStringLiteral("arquivo.ext"));
    QCOMPARE(choose(shell, k, arquivo).path, arquivo);
    QCOMPARE(choose(shell, k, {}).folder, outra);
    QCOMPARE(choose(shell, o, {}).folder, documents_);
    // A folder since removed: back to the documents folder.
    QVERIFY(QDir(outra).removeRecursively());
    QCOMPARE(choose(shell, k, {}).folder, documents_);
}

void TstSaveFolders::previewSaysWhereTheFileWentAndCountsLines()
{
    ReportFixture fx;
    fx.schools({"CMEI GIRASSOL", "E.M. SANTA LUZIA", "E.M. JOAQUIM NOGUEIRA"});
    Document rel(TFormRelCadastroEscola);
    rel.setInstallation(fx.installation());
    ReportPreview preview(rel.prepare(), rel.title());
    preview.setAttribute(Qt::WA_DeleteOnClose, false);
    seams::RecordingShell shell;
    seams::ScopedShell shellGuard(&shell);
    seams::RecordingMessages messages;
    seams::ScopedMessages messagesGuard(&messages);

    auto *status = preview.findChild<QLabel *>(QStringLiteral("lbStatus"));
    auto *lines = preview.findChild<QLabel *>(QStringLiteral("lbLinhas"));
    QVERIFY(status && lines);
    QCOMPARE(lines->text(), QStringLiteral("Linhas: 3"));
    QVERIFY(status->text().isEmpty());

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("escolas.pdf"));
    shell.saveAnswers << pdf;
    preview.findChild<QToolButton *>(QStringLiteral("bntSalvar"))->click();
    QCOMPARE(shell.saveSuggestions.last(), QDir(documents_).filePath(QStringLiteral("RELATORIO ESCOLAS.pdf")));
    QVERIFY(QFileInfo(pdf).isFile());
    QCOMPARE(status->text(), QStringLiteral("Arquivo salvo em ") + QDir::toNativeSeparators(pdf));

    // The spreadsheet's dialog keeps its own folder; its save is said the same way.
    const QString planilha = dir.filePath(QStringLiteral("escolas.csv"));
    shell.saveAnswers << planilha;
    preview.findChild<QToolButton *>(QStringLiteral("bntExportarPlanilha"))->click();
    QCOMPARE(shell.saveSuggestions.last(), QDir(documents_).filePath(QStringLiteral("RELATORIO ESCOLAS.xlsx")));
    QVERIFY(QFileInfo(planilha).isFile());
    QCOMPARE(status->text(), QStringLiteral("Planilha salva em ") + QDir::toNativeSeparators(planilha));

    // A failed save says so in its message and leaves the last saved file named.
    shell.saveAnswers << QStringLiteral("/nonexistent/dir/escolas.pdf");
    QVERIFY(!preview.saveDocument());
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(status->text(), QStringLiteral("Planilha salva em ") + QDir::toNativeSeparators(planilha));
    // The next PDF starts where the last one was saved.
    QVERIFY(!preview.saveDocument());
    QCOMPARE(shell.saveSuggestions.last(), dir.filePath(QStringLiteral("RELATORIO ESCOLAS.pdf")));

    // A one-record paper has no lines to count.
    Document ficha(TRelCadastroAlunoFicha);
    ficha.setInstallation(fx.installation());
    ReportPreview single(ficha.prepare(), ficha.title());
    single.setAttribute(Qt::WA_DeleteOnClose, false);
    QVERIFY(!single.findChild<QLabel *>(QStringLiteral("lbLinhas")));
}

QTEST_MAIN(TstSaveFolders)
#include "tst_SaveFolders.moc"
