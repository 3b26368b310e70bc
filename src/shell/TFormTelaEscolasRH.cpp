/*
 * Builds the schools' staff sector window: a Cadastros menu whose only item names the employee
 * search, empty Relatorios and Administracao menus, and a Sair menu. It passes false to TelaSetor,
 * where the schools sector passes true, and it adds no picture buttons.
 */
#include "shell/TFormTelaEscolasRH.h"

#include <QMenu>

TFormTelaEscolasRH::TFormTelaEscolasRH(QWidget *parent)
    : TelaSetor(QStringLiteral("FormTelaEscolasRH"), QStringLiteral("SME - RH ESCOLA"), false, parent)
{
    QMenu *cadastros = menu(QStringLiteral("Cadastros1"), QStringLiteral("Cadastros"));
    item(cadastros, QStringLiteral("Funcionarios1"), QStringLiteral("Funcionarios"),
         QStringLiteral("TFormPesquisaFuncionario"));
    menu(QStringLiteral("Relatorios1"), QStringLiteral("Relatorios"));
    menu(QStringLiteral("Administracao1"), QStringLiteral("Administracao"));
    itemSair(menu(QStringLiteral("Sair1"), QStringLiteral("Sair")), QStringLiteral("Sair2"));
}
