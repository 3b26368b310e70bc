#include "shell/ReportHooks.h"

#include "app/TDM.h"
#include "painel/TFormPainelVagasFila.h"
#include "records/RecordController.h"
#include "referrals/TFormCadastroEncaminhamento.h"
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
    // A bar or a line of the vacancy panel opens the referral register as the program opens it,
    // and once the register has shown its own rows, over the rows of that bar or line: the
    // register's "Filtro ativo" strip says so and "Limpar filtro" gives every row back.
    TFormPainelVagasFila::abrirEncaminhamentos = [](QWidget *caller, const QString &filtro) {
        const app::Destino *linha = app::Navigation::destino(QStringLiteral("TFormCadastroEncaminhamento"));
        if (!linha || !linha->disponivel())
            return;
        app::Destino filtrado = *linha;
        filtrado.criar = [criar = linha->criar, filtro](QWidget *origem) -> QWidget * {
            QWidget *tela = criar(origem);
            if (auto *registro = qobject_cast<TFormCadastroEncaminhamento *>(tela)) {
                records::RecordController *c = registro->controller();
                QObject::connect(c, &records::RecordController::mostrada, registro, [c, filtro] {
                    data::TableDataset *ds = c->dataset();
                    ds->checkBrowseMode();
                    ds->setFiltered(false);
                    ds->setFilter(filtro);
                    ds->setFiltered(true);
                }, Qt::SingleShotConnection);
            }
            return tela;
        };
        app::Navigation::abrir(filtrado, caller);
    };
}

} // namespace reports
