#pragma once
// The papers of a referral: five one-page documents over the referral register's current row (a
// referral letter, a no-vacancy declaration, a registration receipt, a waiting-list record and a
// registration sheet), and the listing of the referrals a search found.
#include "reports/Document.h"

#include <QStringList>

class QWidget;

namespace reports {

// Read DM->cdsaluno's current row and, but for the waiting-list record, DM->cdspresidente's.
extern const Declaration TRelEncaminhamento;         // "Encaminhamento Completo"
extern const Declaration TRelDeclaracaoVaga;         // "Declaracao Sem vaga"
extern const Declaration TRelComprovanteCadastro;    // "Comprovante de Cadastro"
extern const Declaration TRelProcuraVaga;            // "Lista de Espera"
extern const Declaration TFormReEncaminhamentoFicha; // "Ficha de Encaminhamento"

// Every row DM->cdsaluno lets through, in its order.
extern const Declaration TRelPesquisaEncaminhamento;

// The one-page document of a "Relatorios" entry of the referral register, by the entry's caption:
// kept and prepared, the preview over `caller`. The registration sheet is the one made at start
// (made now when it is absent). An unknown caption opens nothing.
Document *abrirDocumentoEncaminhamento(QWidget *caller, const QString &entrada);

// The registration sheet as the program makes it while starting.
Document *criarFichaEncaminhamento();

// The searches' "Imprimir": a new listing owned by the search, previewed modally.
Document *abrirRelPesquisaEncaminhamento(QWidget *caller);

} // namespace reports
