/*
 * Lets the logged-in user change the name, login and password in their own row of dm.CDSlogin. It
 * uses the shared record screen with only Gravar, Editar and Sair, in a fixed dialog with no
 * search band, and with an empty key field and key generator. The constructor lays out four
 * fields, shows only the USUARIO column in the grid and starts the controller last. Each time the
 * controller signals gravado, relocalizaLogin points the login dataset's parameters at the values
 * just saved and refreshes it.
 */
#include "registers/TFormAlterarUsuario.h"

#include "app/TDM.h"

using registers::Button;
using registers::Field;

TFormAlterarUsuario::TFormAlterarUsuario(TDM &dm, QWidget *parent)
    : RecordScreen(dm,
                   {.title = QStringLiteral("ALTERAR SENHA USUARIO"),
                    .header = QStringLiteral("ALTERAR SENHA DE USUÁRIOS"),
                    .dataset = dm.CDSlogin,
                    .keyField = QString(),
                    .keyGenerator = QString(),
                    .requiredControl = QStringLiteral("dbnome"),
                    .search = QString(),
                    .variants = QString(),
                    .dataLink = QStringLiteral("dslogin"),
                    .buttons = Button::Gravar | Button::Editar | Button::Sair,
                    .searchBand = false,
                    .fixedDialog = true},
                   parent)
{
    addField(QStringLiteral("Código"), QStringLiteral("dbid"), QStringLiteral("ID_SENHA"), Field::Key, 8);
    // dbnome is the control named as requiredControl in the configuration above, so renaming one
    // means renaming the other.
    addField(QStringLiteral("Nome do Usúario"), QStringLiteral("dbnome"), QStringLiteral("NOME"),
             Field::UpperCase, 40);
    newFieldRow();
    addField(QStringLiteral("Usúario"), QStringLiteral("dbusuario"), QStringLiteral("USUARIO"),
             Field::UpperCase, 20);
    addField(QStringLiteral("Senha"), QStringLiteral("dbsenha"), QStringLiteral("SENHA"), Field::Password,
             20);
    // SENHA is left out, so the grid lists logins without their passwords.
    setGridColumns({{QStringLiteral("USUARIO"), {}}});
    resize(520, 360);
    connect(controller(), &records::RecordController::gravado, this, &TFormAlterarUsuario::relocalizaLogin);
    controller()->start();
}

void TFormAlterarUsuario::relocalizaLogin()
{
    // The current login is found again by what was just saved, so the session keeps its user and
    // level instead of finding no row at the next refresh.
    data::TableDataset *login = dataset();
    // The parameter "nome" takes the USUARIO column, the login, not the NOME column.
    login->setParam(QStringLiteral("nome"), login->value(QStringLiteral("USUARIO")));
    login->setParam(QStringLiteral("senha"), login->value(QStringLiteral("SENHA")));
    login->refresh();
}
