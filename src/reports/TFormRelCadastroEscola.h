#pragma once
// The school list: every school the school register shows, in its filter and order, as a
// landscape listing under the small banner.
#include "reports/Document.h"

class QWidget;

namespace reports {

// Reads DM->cds_escola as the school register left it.
extern const Declaration TFormRelCadastroEscola;

// The school register's "Imprimir": kept and prepared (created on first use, then reused), the
// preview over the register; returns when the preview closes.
Document *abrirRelCadastroEscola(QWidget *caller);

} // namespace reports
