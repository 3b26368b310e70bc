#pragma once
// The vacancy listing: every vacancy row the vacancy screens show, in their filter and order, as
// a landscape listing under the small banner, with the number of rows printed.
#include "reports/Document.h"

class QWidget;

namespace reports {

// Reads DM->cdsvagas as the screen left it.
extern const Declaration TRelPesquisaVagas;

// "Imprimir" of the vacancy screens: a new listing owned by `caller`, previewed modally; returns
// when the preview closes.
Document *abrirRelPesquisaVagas(QWidget *caller);

} // namespace reports
