#pragma once
// The printed attendance sheet: the lines of the current sheet as a landscape listing under the
// small banner, with the sheet's month in bold red under the title.
#include "reports/Document.h"

class QWidget;

namespace staff {

// Reads DM->cds_rh_freq_corpo (the lines of DM->cds_rh_freq_cabeca's current sheet).
extern const reports::Declaration TFormRHFreqRelatorio;

// "Imprimir" of the attendance screen and of its search: kept and prepared, the preview over
// `caller`; returns when the preview closes.
reports::Document *abrirRHFreqRelatorio(QWidget *caller);

} // namespace staff
