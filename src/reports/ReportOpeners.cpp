#include "reports/ReportOpeners.h"

#include <QCoreApplication>
#include <QWidget>

namespace reports {

Document *openFreshModal(QWidget *caller, const Declaration &declaration)
{
    QObject *owner = caller ? static_cast<QObject *>(caller) : QCoreApplication::instance();
    auto *document = new Document(declaration, owner);
    Document::shared(declaration) = document;
    document->prepare();
    previewSeam().showPreview(caller, *document, PreviewMode::Modal);
    // The object stays with its owner, which may be a window kept for the whole run; the pages
    // were only for the preview.
    document->releasePages();
    return document;
}

Document *openKeptPrepared(QWidget *caller, const Declaration &declaration)
{
    Document *document = createAtStart(declaration);
    document->prepare();
    previewSeam().showPreview(caller, *document, PreviewMode::Modeless);
    document->releasePages(); // the next request lays the pages out anew
    return document;
}

Document *createAtStart(const Declaration &declaration)
{
    QPointer<Document> &shared = Document::shared(declaration);
    if (!shared)
        shared = new Document(declaration, QCoreApplication::instance());
    return shared.data();
}

void showCreatedAtStart(Report &report, QWidget *caller)
{
    report.prepare();
    previewSeam().showPreview(caller, report, PreviewMode::Modal);
    report.releasePages();
}

} // namespace reports
