#include "shell/ReportHooks.h"

#include "registers/TFormCadastroEscola.h"
#include "reports/TFormRelCadastroEscola.h"

namespace reports {

void ligaTelas()
{
    // Kept and prepared: the screen's "Imprimir" reuses one school list for the whole run, and
    // its preview belongs to the register that asked for it.
    TFormCadastroEscola::abrirRelatorio = [](QWidget *caller) { abrirRelCadastroEscola(caller); };
}

} // namespace reports
