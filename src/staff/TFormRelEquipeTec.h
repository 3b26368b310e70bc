#pragma once
// The initial follow-up sheet of the technical team: the record current in the follow-up register
// under the short letterhead, with the complaint, observations and referral in their boxes, the
// date line and the team's three signature lines.
#include "reports/Document.h"

class QWidget;

namespace staff {

// Reads the current row of DM->cds_equipe_tec.
extern const reports::Declaration TFormRelEquipeTec;

// The height of each long-text box, in millimetres: about four lines of 10 pt.
constexpr double kAlturaTextoLongo = 19;
// A long text is printed smaller, down to this size; one that still does not fit makes its box
// taller, and the sheet goes on over a second page when it must.
constexpr double kMenorTextoLongo = 7;

// The register's "Imprimir": the sheet made at start (made now if it is missing), prepared and
// previewed over the register.
reports::Document *abrirRelEquipeTec(QWidget *caller);

} // namespace staff
