#pragma once
// The registration listing: the annual registrations the search shows, in its filter and order,
// as a landscape listing under the large banner, with the number of rows printed.
#include "reports/Document.h"

class QWidget;

namespace reports {

// Reads DM->cds_cad_escolar_anual as the screens left it.
extern const Declaration TRelPesquisaCadastroEscolar;

// "Imprimir" of the registration search: a new listing owned by `caller`, previewed modally.
Document *abrirRelPesquisaCadastroEscolar(QWidget *caller);

} // namespace reports
