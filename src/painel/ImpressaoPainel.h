#pragma once
// The panel's two charts, its printed pages (charts and table, A4 landscape, through the print
// preview) and its workbook ("Exportar planilha").
#include "painel/ContagemPainel.h"
#include "reports/engine/PageModel.h"

#include <QImage>
#include <utility>

class QBarSet;
class QChart;
class QWidget;

namespace sheets {
class LinhasEmMemoria;
}

namespace painel {

// Fills `chart` anew (series and axes replaced). The bars: waiting and free places per school, the
// largest on top; the two sets' bar index i is contagem.barras[barras.size() - 1 - i].
std::pair<QBarSet *, QBarSet *> montaGraficoEscolas(QChart *chart, const Contagem &contagem);
// One bar per month of contagem.meses.
void montaGraficoMeses(QChart *chart, const Contagem &contagem);
// A chart of these figures drawn into a picture of `largura` x `altura` pixels.
QImage desenhaGrafico(bool escolas, const Contagem &contagem, int largura, int altura);

// The printed pages: the title and period on every page, the two charts on the first, then the
// table's lines (every line, school totals and the overall total).
reports::PageModel paginas(const Contagem &contagem);
// The preview of those pages over `origem`.
void imprimir(QWidget *origem, const Contagem &contagem);

// The table as workbook rows: texts as texts, counts as numbers, the oldest wait's day as a date.
sheets::LinhasEmMemoria linhasDaPlanilha(const Contagem &contagem);
// Asks where (the save-file dialog) and writes the .xlsx; false when cancelled or failed (said).
bool exportar(QWidget *origem, const Contagem &contagem);

} // namespace painel
