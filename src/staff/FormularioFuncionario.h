#pragma once
// The employee form as the register and the staff list both show it: the same boxes on the same
// twelve-column lines, so the two windows never drift apart.
#include "records/Parts.h"

#include <QList>
#include <functional>

namespace staff {

struct CampoFuncionario {
    const char *legenda; // the caption above the box
    const char *nome;    // objectName
    const char *coluna;  // the FUNCIONARIO column
    records::Field tipo;
    int col, span;
};

// The form's lines, top to bottom, up to the parents' names.
const QList<QList<CampoFuncionario>> &linhasFuncionario();

// Lays the lines out on `form`, each box under its caption. `faz` may make a box's control itself
// (a pick list instead of a text box); returning nullptr keeps the standard control. `feito` sees
// every control once made (the register's clean-up and checks).
void montaFormularioFuncionario(records::FormGrid &form,
                                const std::function<QWidget *(const CampoFuncionario &)> &faz = {},
                                const std::function<void(const CampoFuncionario &, QWidget *)> &feito = {});

} // namespace staff
