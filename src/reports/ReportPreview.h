#pragma once
// The print preview: shows a laid-out document page by page, zoomed to fit the page at first,
// and prints it or saves it as PDF. Nothing reaches a printer without passing through here.
// A listing's preview also saves the listing's lines as a spreadsheet ("Exportar planilha").
#include "reports/engine/PageModel.h"

#include <QWidget>

class QLabel;
class QScrollArea;
class QToolButton;

namespace reports {

class ReportPreview : public QWidget {
    Q_OBJECT
public:
    enum class Zoom { FitPage, FitWidth, Actual };

    // A top-level window that deletes itself when closed.
    ReportPreview(const PageModel &pages, const QString &title, QWidget *parent = nullptr);

    int currentPage() const { return page_; } // 0-based
    int pageCount() const { return pages_.pageCount(); }
    Zoom zoom() const { return zoom_; }
    double dpi() const { return dpi_; }

    void showPage(int page);
    void setZoom(Zoom zoom);
    // Asks for a file name (PDF by default; the dialog opens in the folder of the last PDF saved, or
    // the documents folder) and writes the document, then says under the page where the file went;
    // false when cancelled or failed.
    bool saveDocument();
    // Listings: asks for a file name (.xlsx by default, .csv when chosen; the folder as for PDFs,
    // remembered apart) and writes the listing's lines there, saying where; false when cancelled, failed (the reason shown) or the pages are no listing's.
    bool exportSheet();
    // Passes the document to the printer dialog; false when cancelled or failed, and a failure is
    // shown like a failed save.
    bool printDocument();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void render();
    void updateControls();

    PageModel pages_;
    QString title_;
    int page_ = 0;
    Zoom zoom_ = Zoom::FitPage;
    double dpi_ = 72;
    QSize renderedFor_; // the viewport's size at the last rendering
    QScrollArea *area_ = nullptr;
    QLabel *view_ = nullptr;
    QLabel *pageLabel_ = nullptr;
    QLabel *status_ = nullptr; // where the last file was saved
    QToolButton *first_ = nullptr, *prior_ = nullptr, *next_ = nullptr, *last_ = nullptr;
};

} // namespace reports
