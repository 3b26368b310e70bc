// Opens one screen of the navigation table on the database of config.ini beside the program, for
// developers:
//   mirabelta-screens TFormCadastroVagas [--login USUARIO SENHA]
#include "shell/Application.h"
#include "app/TDM.h"
#include "fb/Fb.h"
#include "shell/Navigation.h"
#include "seams/Messages.h"

#include <QDialog>
#include <QTextStream>
#include <memory>

int main(int argc, char **argv)
{
    Application application(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    QTextStream err(stderr);
    QStringList telas;
    for (const app::Destino &d : app::Navigation::destinos())
        if (d.abertura != app::Abertura::Previa && d.criar)
            telas << d.classe;
    if (args.isEmpty() || !telas.contains(args.first())) {
        err << "uso: mirabelta-screens <tela> [--login USUARIO SENHA]\ntelas: " << telas.join(QLatin1Char(' '))
            << '\n';
        return 2;
    }
    std::unique_ptr<TDM> dm;
    try {
        dm = std::make_unique<TDM>(QCoreApplication::applicationDirPath());
    } catch (const fb::Error &e) {
        seams::showError(e.message());
        return 1;
    }
    DM = dm.get();
    int result = 0;
    {
        // A login as the login window would leave it, for the screens that read the current user.
        const int at = int(args.indexOf(QStringLiteral("--login")));
        if (at > 0 && at + 2 < int(args.size())) {
            dm->CDSlogin->setParam(QStringLiteral("nome"), fb::Value(args[at + 1]));
            dm->CDSlogin->setParam(QStringLiteral("senha"), fb::Value(args[at + 2]));
            dm->CDSlogin->open();
        }
        const app::Destino *destino = app::Navigation::destino(args.first());
        if (!destino->abrirAntes.isEmpty())
            dm->dataset(destino->abrirAntes)->open();
        std::unique_ptr<QWidget> tela(destino->criar(nullptr));
        if (auto *dialogo = qobject_cast<QDialog *>(tela.get()))
            result = dialogo->exec();
    }
    DM = nullptr;
    return result == QDialog::Accepted || result == QDialog::Rejected ? 0 : result;
}
