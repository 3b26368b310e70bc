#include "shell/Startup.h"

#include "shell/Navigation.h"
#include "app/TDM.h"
#include "admin/Esquema.h"
#include "data/ServerErrors.h"
#include "shell/TFormPrincipal.h"
#include "shell/ReportHooks.h"
#include "referrals/DocumentosEncaminhamento.h"
#include "reports/ReportOpeners.h"
#include "reports/TRelFichaEscolar.h"
#include "seams/Messages.h"
#include "staff/TFormRelEquipeTec.h"
#include "transport/TFormTransporteFiltros.h"

#include <QApplication>
#include <memory>

namespace app {

int run(const QString &programDir, bool runLoop)
{
    // The main window comes first and must not touch the data module while being created.
    auto principal = std::make_unique<TFormPrincipal>();
    std::unique_ptr<TDM> dm;
    try {
        dm = std::make_unique<TDM>(programDir);
    } catch (const fb::Error &e) {
        seams::showError(data::translated(e).message());
        return 1;
    }
    // A database of another version than the program's: say what to run, and end cleanly.
    QString aviso;
    try {
        aviso = admin::avisoDeVersao(dm->conexao());
    } catch (const fb::Error &e) {
        aviso = e.message();
    }
    if (!aviso.isEmpty()) {
        seams::showError(aviso);
        return 1;
    }
    DM = dm.get();
    reports::ligaTelas();
    // Windows kept hidden from the start until a screen shows them.
    reports::criarFichaEncaminhamento();
    reports::createAtStart(staff::TFormRelEquipeTec);
    reports::createAtStart(reports::TFormRelFichaBranco);
    TFormTransporteFiltros::garantir(*DM);
    principal->show();
    const int code = runLoop ? QApplication::exec() : 0;
    // Windows go before the data module they work on.
    Navigation::liberarReutilizadas();
    TFormTransporteFiltros::liberar();
    principal.reset();
    DM = nullptr;
    dm.reset();
    return code;
}

} // namespace app
