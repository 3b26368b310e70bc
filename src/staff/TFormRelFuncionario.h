#pragma once
// The printed staff list: every employee the register shows, in its filter and order, as a
// landscape listing under the small banner.
#include "reports/Document.h"

class QWidget;

namespace staff {

// Reads DM->cds_funcionario as the register left it.
extern const reports::Declaration TFormRelFuncionario;

// The register's "Imprimir": kept and prepared (created on first use, then reused), the preview
// over the register; returns when the preview closes.
reports::Document *abrirRelFuncionario(QWidget *caller);

} // namespace staff
