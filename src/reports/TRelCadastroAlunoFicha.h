#pragma once
// The registration card of the annual registration: the child's and family's data of the current
// registration under the short letterhead, with the date line and a line to sign.
#include "reports/Document.h"

class QWidget;

namespace reports {

// Reads the current row of DM->cds_cad_escolar_anual as the registration screen left it.
extern const Declaration TRelCadastroAlunoFicha;

// Fresh and modal, owned by `caller`.
Document *abrirRelCadastroAlunoFicha(QWidget *caller);

} // namespace reports
