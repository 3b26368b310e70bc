#pragma once
// The contact-card sheet: fifteen cards of the employee current in the register, five rows of
// three, each card over the installation's card background picture.
#include "reports/Document.h"

class QWidget;

namespace staff {

// Reads the current row of DM->cds_funcionario; with no current row the cards print empty.
extern const reports::Declaration TFrm_Rel_Contato_SME;

// The register's card button: a fresh sheet owned by the register, previewed modally.
reports::Document *abrirRelContato(QWidget *caller);

// The sheet's measures, in millimetres.
struct CartaoContato {
    static constexpr int kLinhas = 5;
    static constexpr int kColunas = 3;
    static constexpr double kLargura = 60;
    static constexpr double kAltura = 33.3; // the picture's proportions, 9 by 5
    static constexpr double kAlturaLinha = 42;
};

} // namespace staff
