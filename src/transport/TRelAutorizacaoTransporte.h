#pragma once
// The transport authorisation: one page over the authorisation register's current row, with the
// full letterhead in the transport's own pair of pictures and the transport officer's signature.
#include "reports/Document.h"

class QWidget;

namespace reports {

// Reads DM->cds_controle_transp's current row and RESP_TRANSPORTE of DM->cdspresidente's.
extern const Declaration TRelAutorizacaoTransporte;

// "Imprimir" and "Relatorio" > "Autorizacao": a new document owned by `caller`, previewed modally.
Document *abrirAutorizacaoTransporte(QWidget *caller);

} // namespace reports
