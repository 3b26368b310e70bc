/*
 * Turns a counted panel into chart images, printed pages and a spreadsheet. Both charts are drawn
 * off screen into images. The panel's lines are cut into slices, 17 on the first page below the
 * charts and 40 on each later page. Each slice becomes a report definition that is laid out on its
 * own, and the resulting page lists are merged into one model. The export writes the same texts
 * the form shows, typed per column, into an xlsx file.
 */
#include "painel/ImpressaoPainel.h"

#include "painel/TFormPainelVagasFila.h"
#include "reports/ReportSeams.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportLayout.h"
#include "rules/PickLists.h"
#include "seams/Clock.h"
#include "seams/Messages.h"
#include "seams/Shell.h"
#include "sheets/ExportarPlanilha.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsScene>
#include <QHorizontalBarSeries>
#include <QLocale>
#include <QPainter>
#include <QValueAxis>

namespace painel {
namespace {

const QColor kAguardando(0xB0, 0x3A, 0x2E);
const QColor kLivres(0x2E, 0x6B, 0x3F);
const QColor kMeses(0x2F, 0x5F, 0x8F);
const QColor kFundoAtencao(0xFF, 0xE2, 0x9A);
const QColor kFundoTotal(0xE4, 0xE4, 0xE4);

void limpa(QChart *chart)
{
    chart->removeAllSeries();
    for (QAbstractAxis *a : chart->axes())
        chart->removeAxis(a);
}

QString dataBr(const QDate &d)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(d, QStringLiteral("dd/MM/yyyy"));
}

// Printed widths of the table's columns, in millimetres (277 in all: A4 landscape less margins).
QList<double> larguras()
{
    // Indexed by column: five, then one per status column, then five more, 21 in all. The form's
    // titles and a line's texts must not give more columns than this.
    QList<double> l{50, 36, 16, 10, 10};
    for (int i = 0; i < kColunasStatus; ++i)
        l << 9.5;
    l << 10 << 11 << 10 << 10 << 9.5;
    return l;
}

constexpr double kCabecalho = 14; // title and period
constexpr double kLinha = 4;
constexpr double kTitulos = 5;
// Heights use the same millimetres; the 97 reserved for charts holds the 95-high images plus a
// small gap.
constexpr double kGraficos = 97;

// One printed page: the header with its page count, then the band with charts (first page) and
// lines [inicio, fim).
reports::ReportDefinition pagina(const Contagem &c, int inicio, int fim, int numero, int total,
                                 const QImage &escolas, const QImage &meses)
{
    using namespace reports;
    ReportDefinition d;
    d.page.orientation = QPageLayout::Landscape;
    d.page.margin = 10;
    d.page.baseFontSize = 7;
    const double largura = d.page.printableSize().width();
    Band &cab = d.addBand(BandKind::PageHeader, kCabecalho, FrameBottom);
    cab.elements << text({0, 0, largura * 0.7, 7}, QStringLiteral("PAINEL DE VAGAS E FILA"), 13, FontStyle::Bold);
    cab.elements << text({0, 7, largura * 0.7, 6},
                         QStringLiteral("Período: %1 a %2    Emitido em %3").arg(dataBr(c.de), dataBr(c.ate), dataBr(c.hoje)), 8);
    cab.elements << text({largura * 0.7, 7, largura * 0.3, 6}, QStringLiteral("Página %1 de %2").arg(numero).arg(total), 8,
                         FontStyle::Regular, Qt::AlignRight | Qt::AlignVCenter);

    // Only the first page carries the charts, so on later pages the column titles start at the top
    // of the band.
    const bool comGraficos = numero == 1;
    const double topo = comGraficos ? kGraficos : 0;
    // The band height follows the slice: a first page with 17 lines needs 97 + 5 + 17 x 4 = 170.
    Band &corpo = d.addBand(BandKind::Title, topo + kTitulos + (fim - inicio) * kLinha);
    if (comGraficos) {
        corpo.elements << image({0, 0, 160, 95}, escolas);
        // The month chart takes what is left after the school chart and a 4 mm gap, 277 - 164 =
        // 113 wide.
        corpo.elements << image({164, 0, largura - 164, 95}, meses);
    }
    const QList<double> w = larguras();
    const QStringList titulos = TFormPainelVagasFila::titulosColunas();
    double x = 0;
    for (int col = 0; col < titulos.size(); ++col) {
        // Columns from ColOferta on are numeric: centred in the titles and right-aligned in the
        // lines.
        Element e = text({x, topo, w[col], kTitulos}, titulos[col], 6, FontStyle::Bold,
                         col >= TFormPainelVagasFila::ColOferta ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        e.minPointSize = 3.5;
        e.background = kFundoTotal;
        e.frame = FrameAll;
        corpo.elements << e;
        x += w[col];
    }
    for (int r = inicio; r < fim; ++r) {
        const LinhaPainel &l = c.linhas[r];
        const QStringList textos = TFormPainelVagasFila::textosDaLinha(l, c.hoje);
        const bool total = l.tipo != LinhaPainel::Tipo::Combinacao;
        const double y = topo + kTitulos + (r - inicio) * kLinha;
        x = 0;
        for (int col = 0; col < textos.size(); ++col) {
            Element e = text({x, y, w[col], kLinha}, textos[col], 6.5, total || l.atencao() ? FontStyle::Bold : FontStyle::Regular,
                             col >= TFormPainelVagasFila::ColOferta ? Qt::AlignRight | Qt::AlignVCenter
                                                                    : Qt::AlignLeft | Qt::AlignVCenter);
            e.minPointSize = 4.5;
            e.frame = FrameBottom;
            // Attention shading wins over the grey of totals; both kinds of line are printed bold.
            if (l.atencao())
                e.background = kFundoAtencao;
            else if (total)
                e.background = kFundoTotal;
            corpo.elements << e;
            x += w[col];
        }
    }
    return d;
}

// A later page's band needs 5 + 40 x 4 = 165, close to the first page's 170 with its charts.
constexpr int kLinhasPrimeira = 17;
constexpr int kLinhasDemais = 40;

// Keeps the panel by reference, so the Contagem must outlive the report, as it does in imprimir.
// definition() gives only the first page without charts; layOut() builds every page with charts
// through paginas.
class RelPainel : public reports::Report {
public:
    explicit RelPainel(const Contagem &c, QObject *parent) : reports::Report(parent), c_(c)
    {
    }
    QString title() const override { return QStringLiteral("Painel de Vagas e Fila"); }
    reports::ReportDefinition definition() const override
    {
        return pagina(c_, 0, std::min<int>(kLinhasPrimeira, int(c_.linhas.size())), 1, 1, QImage(), QImage());
    }

protected:
    reports::PageModel layOut() const override { return paginas(c_); }

private:
    const Contagem &c_;
};

} // namespace

// The series owns both sets. A later limpa on the same chart deletes that series, so the returned
// pointers hold only until the chart is rebuilt.
std::pair<QBarSet *, QBarSet *> montaGraficoEscolas(QChart *chart, const Contagem &contagem)
{
    limpa(chart);
    auto *aguardando = new QBarSet(QStringLiteral("Aguardando"));
    auto *livres = new QBarSet(QStringLiteral("Vagas livres"));
    aguardando->setColor(kAguardando);
    livres->setColor(kLivres);
    QStringList escolas;
    // Largest at the top: a horizontal chart draws its first category at the bottom.
    for (qsizetype i = contagem.barras.size() - 1; i >= 0; --i) {
        const BarraEscola &b = contagem.barras[i];
        escolas << b.escola;
        *aguardando << qreal(b.aguardando);
        *livres << qreal(b.livres);
    }
    auto *serie = new QHorizontalBarSeries;
    serie->append(aguardando);
    serie->append(livres);
    serie->setBarWidth(0.8);
    chart->addSeries(serie);
    auto *eixoY = new QBarCategoryAxis;
    eixoY->append(escolas);
    QFont f = eixoY->labelsFont();
    f.setPointSizeF(6.5);
    eixoY->setLabelsFont(f);
    // The schools' names whole: an elided name says nothing.
    eixoY->setTruncateLabels(false);
    chart->addAxis(eixoY, Qt::AlignLeft);
    serie->attachAxis(eixoY);
    auto *eixoX = new QValueAxis;
    eixoX->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(eixoX, Qt::AlignBottom);
    serie->attachAxis(eixoX);
    eixoX->applyNiceNumbers();
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignBottom);
    return {aguardando, livres};
}

void montaGraficoMeses(QChart *chart, const Contagem &contagem)
{
    limpa(chart);
    auto *conjunto = new QBarSet(QStringLiteral("Encaminhamentos"));
    conjunto->setColor(kMeses);
    QStringList meses;
    for (const MesContado &m : contagem.meses) {
        // One label per counted month, oldest first, as two-digit month and year.
        meses << m.mes.toString(QStringLiteral("MM/yy"));
        *conjunto << qreal(m.encaminhamentos);
    }
    auto *serie = new QBarSeries;
    serie->append(conjunto);
    serie->setLabelsVisible(true);
    serie->setLabelsPosition(QAbstractBarSeries::LabelsInsideEnd);
    chart->addSeries(serie);
    auto *eixoX = new QBarCategoryAxis;
    eixoX->append(meses);
    QFont f = eixoX->labelsFont();
    f.setPointSizeF(7);
    eixoX->setLabelsFont(f);
    eixoX->setTruncateLabels(false);
    chart->addAxis(eixoX, Qt::AlignBottom);
    serie->attachAxis(eixoX);
    auto *eixoY = new QValueAxis;
    eixoY->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(eixoY, Qt::AlignLeft);
    serie->attachAxis(eixoY);
    eixoY->applyNiceNumbers();
    // A single set needs no legend; the chart's title names it.
    chart->legend()->setVisible(false);
}

QImage desenhaGrafico(bool escolas, const Contagem &contagem, int largura, int altura)
{
    QGraphicsScene cena;
    auto *chart = new QChart; // owned by the scene
    // Without animation, the single render below draws the bars in their final state.
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setTitle(escolas ? QStringLiteral("Aguardando x vagas livres por escola")
                            : QStringLiteral("Encaminhamentos por mês (últimos 12 meses)"));
    cena.addItem(chart);
    if (escolas)
        montaGraficoEscolas(chart, contagem);
    else
        montaGraficoMeses(chart, contagem);
    // The geometry is set after the series so the chart lays out at the image's size before it is
    // rendered.
    chart->setGeometry(QRectF(0, 0, largura, altura));
    // RGB32 has no alpha, so the image is filled white first to give the chart a plain background.
    QImage imagem(largura, altura, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    cena.render(&p, QRectF(0, 0, largura, altura), QRectF(0, 0, largura, altura));
    return imagem;
}

reports::PageModel paginas(const Contagem &c)
{
    // About 150 dpi: sharp on paper, light in the PDF.
    const QImage escolas = desenhaGrafico(true, c, 945, 561);
    // At that density, 945 x 561 pixels match the school chart's 160 x 95 mm and 667 matches the
    // month chart's 113 mm.
    const QImage meses = desenhaGrafico(false, c, 667, 561);
    const int n = int(c.linhas.size());
    QList<std::pair<int, int>> cortes;
    // The first slice is always added, so an empty panel still prints one page with the charts.
    // 100 lines give [0,17), [17,57), [57,97) and [97,100): four pages.
    cortes.append({0, std::min(n, kLinhasPrimeira)});
    for (int i = kLinhasPrimeira; i < n; i += kLinhasDemais)
        cortes.append({i, std::min(n, i + kLinhasDemais)});
    reports::PageModel todas;
    for (int p = 0; p < cortes.size(); ++p) {
        reports::PageModel uma = reports::ReportLayout::layout(
            pagina(c, cortes[p].first, cortes[p].second, p + 1, int(cortes.size()), escolas, meses));
        if (p == 0) {
            // Every definition uses the same page settings, so the first page's size and margin
            // serve for all pages.
            todas.pageSize = uma.pageSize;
            todas.margin = uma.margin;
        }
        todas.pages += uma.pages;
    }
    return todas;
}

void imprimir(QWidget *origem, const Contagem &contagem)
{
    RelPainel rel(contagem, nullptr);
    rel.prepare();
    reports::previewSeam().showPreview(origem, rel, reports::PreviewMode::Modal);
    // The preview is modal, so the pages are released only after it closes.
    rel.releasePages();
}

sheets::LinhasEmMemoria linhasDaPlanilha(const Contagem &c)
{
    using T = sheets::ColunaExportada::Tipo;
    QList<sheets::ColunaExportada> colunas;
    const QStringList titulos = TFormPainelVagasFila::titulosColunas();
    for (int i = 0; i < titulos.size(); ++i) {
        // Columns up to ColTurno and the ColAtencao column stay text; the rest export as integers.
        const bool texto = i <= TFormPainelVagasFila::ColTurno || i == TFormPainelVagasFila::ColAtencao;
        colunas.append({titulos[i], texto ? T::Texto : T::Inteiro});
    }
    // Inserts an extra date column at ColEspera. Each row adds its date value just before the text
    // at that same index, so cells stay aligned with the headers.
    colunas.insert(TFormPainelVagasFila::ColEspera, {QStringLiteral("AGUARDANDO DESDE"), T::Data});
    QList<QList<sheets::ValorExportado>> linhas;
    for (const LinhaPainel &l : c.linhas) {
        const QStringList textos = TFormPainelVagasFila::textosDaLinha(l, c.hoje);
        QList<sheets::ValorExportado> v;
        for (int i = 0; i < textos.size(); ++i) {
            if (i == TFormPainelVagasFila::ColEspera)
                v.append({l.esperaDesde.isValid() && l.aguardando > 0 ? QVariant(l.esperaDesde) : QVariant(),
                          l.aguardando > 0 ? dataBr(l.esperaDesde) : QString()});
            const bool texto = i <= TFormPainelVagasFila::ColTurno || i == TFormPainelVagasFila::ColAtencao;
            // "-" (no vacancy row) and an empty wait are empty cells, not zeros.
            bool ok = false;
            const qlonglong n = textos[i].toLongLong(&ok);
            v.append({texto ? QVariant(textos[i]) : (ok ? QVariant(n) : QVariant()), textos[i]});
        }
        linhas.append(v);
    }
    return sheets::LinhasEmMemoria(colunas, linhas);
}

bool exportar(QWidget *origem, const Contagem &contagem)
{
    const QString escolhido = seams::chooseSaveFile(origem, seams::FileKind::Planilha, QStringLiteral("Exportar planilha"),
                                                    QStringLiteral("Painel de Vagas e Fila.xlsx"),
                                                    QStringLiteral("Pasta de trabalho do Excel (*.xlsx)"));
    // An empty choice writes nothing and returns false.
    if (escolhido.isEmpty())
        return false;
    QString caminho = sheets::nomeDaPlanilha(escolhido);
    // Appends .xlsx whenever the chosen name is not read as an xlsx name, so the file's extension
    // matches the format written.
    if (sheets::formatoDaPlanilha(caminho) != sheets::FormatoPlanilha::Xlsx)
        caminho += QStringLiteral(".xlsx");
    const sheets::ResultadoExportacao r =
        sheets::exportarPlanilha(caminho, sheets::FormatoPlanilha::Xlsx, linhasDaPlanilha(contagem), QStringLiteral("Painel"));
    if (!r.ok) {
        seams::showError(QStringLiteral("Não foi possível salvar a planilha %1: %2").arg(caminho, r.erro), origem);
        return false;
    }
    // The folder is remembered only after a successful save.
    seams::rememberFolder(seams::FileKind::Planilha, caminho);
    seams::showMessage(QStringLiteral("Planilha salva em %1").arg(caminho), origem);
    return true;
}

} // namespace painel
