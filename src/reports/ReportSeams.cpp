/*
 * Supplies the real preview and print implementations and one process-wide pointer to each, which
 * previewSeam() and printSeam() dereference. ScopedPreview and ScopedPrint swap that pointer for
 * their lifetime and put the previous one back when destroyed, so guards must unwind in reverse
 * order of creation. The recording classes store what was asked for instead of opening any window.
 */
#include "reports/ReportSeams.h"

#include "reports/ReportPreview.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportPainter.h"

#include <QEventLoop>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>

namespace reports {

namespace {

class RealPreview : public PreviewSeam {
public:
    void showPreview(QWidget *parent, Report &report, PreviewMode mode) override
    {
        // Blocks in a local event loop that quits when the preview object is destroyed, so in both
        // modes the call returns only after that; the mode only decides the window's modality.
        QPointer<ReportPreview> preview = new ReportPreview(report.pages(), report.title(), parent);
        preview->setWindowModality(mode == PreviewMode::Modal ? Qt::ApplicationModal : Qt::NonModal);
        QEventLoop loop;
        QObject::connect(preview, &QObject::destroyed, &loop, &QEventLoop::quit);
        preview->show();
        loop.exec();
    }
};

class RealPrint : public PrintSeam {
public:
    PrintResult print(QWidget *parent, const PageModel &pages, const QString &title, QString *error) override
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(title);
        printer.setPageLayout(ReportPainter::pageLayout(pages));
        QPrintDialog dialog(&printer, parent);
        // The dialog offers pages 1 to pageCount, and a dialog that is not accepted returns
        // Cancelled before anything is painted.
        dialog.setMinMax(1, pages.pageCount());
        if (dialog.exec() != QDialog::Accepted)
            return PrintResult::Cancelled;
        if (ReportPainter::print(pages, printer))
            return PrintResult::Printed;
        // The message names the printer when one was chosen; an empty printer name is reported as
        // no printer available.
        if (error)
            *error =
                printer.printerName().isEmpty()
                    ? QStringLiteral("nenhuma impressora disponível")
                    : QStringLiteral("a impressora %1 não aceitou o documento").arg(printer.printerName());
        return PrintResult::Failed;
    }
};

// Returns a reference to the pointer so the scoped guards can reassign it; it starts on a
// function-local real instance built on first call.
PreviewSeam *&currentPreview()
{
    static RealPreview real;
    static PreviewSeam *current = &real;
    return current;
}

PrintSeam *&currentPrint()
{
    static RealPrint real;
    static PrintSeam *current = &real;
    return current;
}

} // namespace

PreviewSeam &previewSeam()
{
    return *currentPreview();
}

PrintSeam &printSeam()
{
    return *currentPrint();
}

// Saves the current pointer before replacing it so the destructor can restore it; a null seam
// installs a real preview.
ScopedPreview::ScopedPreview(PreviewSeam *seam) : previous_(currentPreview())
{
    static RealPreview real;
    currentPreview() = seam ? seam : &real;
}

ScopedPreview::~ScopedPreview()
{
    currentPreview() = previous_;
}

ScopedPrint::ScopedPrint(PrintSeam *seam) : previous_(currentPrint())
{
    static RealPrint real;
    currentPrint() = seam ? seam : &real;
}

ScopedPrint::~ScopedPrint()
{
    currentPrint() = previous_;
}

void RecordingPreview::showPreview(QWidget *parent, Report &report, PreviewMode mode)
{
    shown.append({&report, parent, mode, report.pages()});
}

// accept is checked before failure, so a declined dialog wins even when a failure is set; only a
// successful print records the pages and title.
PrintResult RecordingPrint::print(QWidget *, const PageModel &pages, const QString &title, QString *error)
{
    if (!accept)
        return PrintResult::Cancelled;
    if (!failure.isEmpty()) {
        if (error)
            *error = failure;
        return PrintResult::Failed;
    }
    printed.append(pages);
    titles.append(title);
    return PrintResult::Printed;
}

} // namespace reports
