/*
 * Shows a laid-out document in a window: a toolbar, a scroll area whose single label holds the
 * current page rendered as an image, and a status line. The window keeps its own copy of the page
 * model. Every change of page, zoom or viewport size goes through render, which turns the zoom
 * mode and the viewport's size into a resolution and paints the page afresh. updateControls keeps
 * the page label and the navigation buttons in step with page_. Printing, saving as PDF and
 * exporting the spreadsheet each go through the seams for the dialog and show any failure as an
 * error. The spreadsheet button and the line count appear only when the pages carry sheet columns.
 */
#include "reports/ReportPreview.h"

#include "reports/ListingSheet.h"
#include "reports/ReportSeams.h"
#include "reports/engine/ReportPainter.h"
#include "seams/Messages.h"
#include "seams/Shell.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace reports {

namespace {
// The buttons land on the bar in the order they are created, so the calls below set the toolbar's
// order.
QToolButton *button(QWidget *parent, QHBoxLayout *bar, const QString &name, const QString &text,
                    const QString &hint)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hint);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(b);
    return b;
}
} // namespace

ReportPreview::ReportPreview(const PageModel &pages, const QString &title, QWidget *parent)
    : QWidget(parent, Qt::Window), pages_(pages), title_(title)
{
    // The window deletes itself when closed, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(title.isEmpty() ? QStringLiteral("Visualização de impressão") : title);

    auto *bar = new QHBoxLayout;
    auto *print = button(this, bar, QStringLiteral("bntImprimir"), QStringLiteral("Imprimir"),
                         QStringLiteral("Imprimir"));
    auto *save = button(this, bar, QStringLiteral("bntSalvar"), QStringLiteral("Salvar"),
                        QStringLiteral("Salvar em PDF"));
    // Only a listing's pages carry sheet columns, so other documents get no export button.
    if (hasSheet(pages_)) {
        auto *sheet = button(this, bar, QStringLiteral("bntExportarPlanilha"), QStringLiteral("Exportar planilha"),
                             QStringLiteral("Salvar as linhas da listagem numa planilha (.xlsx ou .csv)"));
        connect(sheet, &QToolButton::clicked, this, [this] { exportSheet(); });
    }
    bar->addSpacing(12);
    auto *fitPage = button(this, bar, QStringLiteral("bntPaginaInteira"), QStringLiteral("Página inteira"),
                           QStringLiteral("Ajustar a página à janela"));
    auto *fitWidth = button(this, bar, QStringLiteral("bntLargura"), QStringLiteral("Largura"),
                            QStringLiteral("Ajustar à largura da janela"));
    auto *actual = button(this, bar, QStringLiteral("bntTamanhoReal"), QStringLiteral("100%"),
                          QStringLiteral("Tamanho real"));
    bar->addSpacing(12);
    first_ = button(this, bar, QStringLiteral("bntPrimeira"), QStringLiteral("|<"),
                    QStringLiteral("Primeira página"));
    prior_ = button(this, bar, QStringLiteral("bntAnterior"), QStringLiteral("<"),
                    QStringLiteral("Página anterior"));
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName(QStringLiteral("lbPagina"));
    bar->addWidget(pageLabel_);
    next_ = button(this, bar, QStringLiteral("bntProxima"), QStringLiteral(">"),
                   QStringLiteral("Próxima página"));
    last_ =
        button(this, bar, QStringLiteral("bntUltima"), QStringLiteral(">|"), QStringLiteral("Última página"));
    bar->addStretch();
    auto *close =
        button(this, bar, QStringLiteral("bntFechar"), QStringLiteral("Fechar"), QStringLiteral("Fechar"));

    area_ = new QScrollArea(this);
    area_->setObjectName(QStringLiteral("areaPagina"));
    area_->setAlignment(Qt::AlignCenter);
    area_->setBackgroundRole(QPalette::Dark);
    view_ = new QLabel;
    view_->setObjectName(QStringLiteral("imgPagina"));
    // The scroll area takes ownership of the label.
    area_->setWidget(view_);
    // The page follows the room it really has: the viewport gets its size only once the window is
    // laid out and shown, after the window's own resize.
    area_->viewport()->installEventFilter(this);

    // Under the page: where the last file was saved and, for a listing, how many lines it prints.
    auto *statusBar = new QHBoxLayout;
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("lbStatus"));
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    statusBar->addWidget(status_, 1);
    if (hasSheet(pages_)) {
        // The count is taken once from the page model and does not change while the window is
        // open.
        auto *lines = new QLabel(QStringLiteral("Linhas: %1").arg(pages_.detailCount), this);
        lines->setObjectName(QStringLiteral("lbLinhas"));
        statusBar->addWidget(lines);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(area_, 1);
    layout->addLayout(statusBar);

    connect(print, &QToolButton::clicked, this, [this] { printDocument(); });
    connect(save, &QToolButton::clicked, this, [this] { saveDocument(); });
    connect(fitPage, &QToolButton::clicked, this, [this] { setZoom(Zoom::FitPage); });
    connect(fitWidth, &QToolButton::clicked, this, [this] { setZoom(Zoom::FitWidth); });
    connect(actual, &QToolButton::clicked, this, [this] { setZoom(Zoom::Actual); });
    connect(first_, &QToolButton::clicked, this, [this] { showPage(0); });
    connect(prior_, &QToolButton::clicked, this, [this] { showPage(page_ - 1); });
    connect(next_, &QToolButton::clicked, this, [this] { showPage(page_ + 1); });
    // showPage clamps its argument, so these targets never need range checks of their own.
    connect(last_, &QToolButton::clicked, this, [this] { showPage(pageCount() - 1); });
    connect(close, &QToolButton::clicked, this, &QWidget::close);

    // A normal window, not maximised, large enough for a portrait page to be read.
    resize(900, 720);
    updateControls();
    // This first render uses the viewport's size before the window is laid out; the event filter
    // renders again once the real size arrives.
    render();
}

void ReportPreview::showPage(int page)
{
    // With no pages, page_ stays 0 and nothing is drawn.
    if (pageCount() == 0)
        return;
    // From page 0, "previous" asks for -1 and stays on 0; with 5 pages, a request for 7 lands on
    // 4.
    page_ = qBound(0, page, pageCount() - 1);
    updateControls();
    render();
}

void ReportPreview::setZoom(Zoom zoom)
{
    zoom_ = zoom;
    render();
}

bool ReportPreview::eventFilter(QObject *watched, QEvent *event)
{
    // At actual size the resolution does not depend on the viewport, so resizes are ignored; a
    // resize to the size already rendered for is skipped too.
    if (watched == area_->viewport() && event->type() == QEvent::Resize && zoom_ != Zoom::Actual) {
        const QSize size = area_->viewport()->size();
        if (size != renderedFor_)
            render();
    }
    return QWidget::eventFilter(watched, event);
}

void ReportPreview::render()
{
    if (pageCount() == 0 || pages_.pageSize.isEmpty())
        return;
    renderedFor_ = area_->viewport()->size();
    // 16 px of room is held back on each axis before fitting.
    const QSize room = renderedFor_ - QSize(16, 16);
    // The page size is in millimetres, so pixels per millimetre times 25.4 gives dots per inch. A
    // viewport 900 px wide leaves 884 px, and an A4 portrait page 210 mm wide gives 884 × 25.4 /
    // 210 ≈ 106.9 dpi.
    const double widthDpi = room.width() * 25.4 / pages_.pageSize.width();
    const double heightDpi = room.height() * 25.4 / pages_.pageSize.height();
    switch (zoom_) {
    case Zoom::FitPage:
        // The smaller value makes both dimensions fit. With room of 884 × 700 px on a 210 × 297 mm
        // page, the widths give 106.9 and the heights 700 × 25.4 / 297 ≈ 59.9, so 59.9 is used.
        dpi_ = qMin(widthDpi, heightDpi);
        break;
    case Zoom::FitWidth:
        dpi_ = widthDpi;
        break;
    case Zoom::Actual:
        dpi_ = logicalDpiX();
        break;
    }
    // A floor of 10 dpi keeps a tiny or collapsed viewport, whose room can go negative, from
    // producing a zero or negative resolution.
    dpi_ = qMax(dpi_, 10.0);
    const QImage img = ReportPainter::renderPage(pages_, page_, dpi_);
    view_->setPixmap(QPixmap::fromImage(img));
    // The label is sized to the image, so the scroll area scrolls whenever the page is larger than
    // the viewport.
    view_->resize(img.size());
}

void ReportPreview::updateControls()
{
    // With no pages the label reads "Página 0 de 0" and all four navigation buttons are disabled.
    pageLabel_->setText(QStringLiteral("Página %1 de %2").arg(pageCount() ? page_ + 1 : 0).arg(pageCount()));
    first_->setEnabled(page_ > 0);
    prior_->setEnabled(page_ > 0);
    next_->setEnabled(page_ + 1 < pageCount());
    last_->setEnabled(page_ + 1 < pageCount());
}

bool ReportPreview::saveDocument()
{
    const QString suggested =
        (title_.isEmpty() ? QStringLiteral("relatorio") : title_) + QStringLiteral(".pdf");
    QString path = seams::chooseSaveFile(this, seams::FileKind::Pdf, QStringLiteral("Salvar relatório"), suggested,
                                         QStringLiteral("Arquivo PDF (*.pdf)"));
    if (path.isEmpty())
        return false;
    // ".pdf" is added only when the chosen name has no suffix; a name with any other suffix is
    // kept as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    QString error;
    if (!ReportPainter::writePdf(pages_, path, title_, &error)) {
        seams::showError(QStringLiteral("Não foi possível salvar o arquivo %1: %2").arg(path, error), this);
        return false;
    }
    // The folder is remembered only after a successful write.
    seams::rememberFolder(seams::FileKind::Pdf, path);
    status_->setText(QStringLiteral("Arquivo salvo em %1").arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())));
    return true;
}

bool ReportPreview::exportSheet()
{
    if (!hasSheet(pages_))
        return false;
    const QString suggested =
        (title_.isEmpty() ? QStringLiteral("planilha") : title_) + QStringLiteral(".xlsx");
    const QString chosen = seams::chooseSaveFile(
        this, seams::FileKind::Planilha, QStringLiteral("Exportar planilha"), suggested,
        QStringLiteral("Pasta de trabalho do Excel (*.xlsx);;CSV separado por ponto e vírgula (*.csv)"));
    if (chosen.isEmpty())
        return false;
    // The path used, and reported afterwards, is what nomeDaPlanilha returns for the chosen name.
    const QString path = sheets::nomeDaPlanilha(chosen);
    // The wait cursor covers only the export and is restored before any message box can appear.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const sheets::ResultadoExportacao result = exportListing(pages_, path, title_);
    QGuiApplication::restoreOverrideCursor();
    if (!result.ok) {
        seams::showError(QStringLiteral("Não foi possível salvar a planilha %1: %2").arg(path, result.erro), this);
        return false;
    }
    seams::rememberFolder(seams::FileKind::Planilha, path);
    status_->setText(QStringLiteral("Planilha salva em %1").arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())));
    // A warning that comes back with a successful export is shown after the status line has been
    // updated.
    if (!result.aviso.isEmpty())
        seams::showMessage(result.aviso, this);
    return true;
}

bool ReportPreview::printDocument()
{
    QString error;
    // A cancelled print returns quietly; only Failed falls through to the error message.
    switch (printSeam().print(this, pages_, title_, &error)) {
    case PrintResult::Printed:
        return true;
    case PrintResult::Cancelled:
        return false;
    case PrintResult::Failed:
        break;
    }
    seams::showError(QStringLiteral("Não foi possível imprimir o documento %1: %2").arg(title_, error), this);
    return false;
}

} // namespace reports
