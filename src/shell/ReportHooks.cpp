#include "shell/ReportHooks.h"

#include "registers/TFormCadastroEscola.h"
#include "reports/TFormRelCadastroEscola.h"
#include "shell/Navigation.h"
#include "students/TFormCadastroAlunoAnual.h"

namespace reports {

void ligaTelas()
{
    // Kept and prepared: the screen's "Imprimir" reuses one school list for the whole run, and
    // its preview belongs to the register that asked for it.
    TFormCadastroEscola::abrirRelatorio = [](QWidget *caller) { abrirRelCadastroEscola(caller); };
    // The registration's "Pesquisar" shows the one kept search window the sector screens show too.
    TFormCadastroAlunoAnual::abrirPesquisa = [](QWidget *caller) {
        app::Navigation::abrir(QStringLiteral("TFormPesquisaCadastroEscolar"), caller);
    };
}

} // namespace reports
