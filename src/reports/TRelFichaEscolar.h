#pragma once
// The registration form of the annual registration, with its tear-off receipt and the enrolment
// dates of the school calendar, and the same form blank, to be filled in by hand: one script
// printed either way.
#include "reports/Document.h"

class QWidget;

namespace reports {

// Read the current rows of DM->cds_cad_escolar_anual, DM->cdspresidente and
// DM->cds_cad_cronograma_escolar as the registration screen left them.
extern const Declaration TRelFichaEscolar;
// Every registration value replaced by its line; the president's term and the enrolment dates
// still printed.
extern const Declaration TFormRelFichaBranco;

// Fresh and modal, owned by `caller`.
Document *abrirRelFichaEscolar(QWidget *caller);
Document *abrirRelFichaBranco(QWidget *caller);

} // namespace reports
