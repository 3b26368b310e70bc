#pragma once
// The enrolment-documents sheet: five copies of the strip of three slips listing what to bring
// for enrolment, fifteen slips to cut from one portrait page.
#include "reports/Document.h"

class QWidget;

namespace reports {

extern const Declaration TRelDocMatricula;

// The main window's and the sector screens' entry: fresh and modal, owned by `parent`.
Document *abrirRelDocMatricula(QWidget *parent);

} // namespace reports
