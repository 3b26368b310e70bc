/*
 * Builds the human-resources sector window through TelaSetor with the flag set to false. It has a
 * Cadastro menu for assets, employees, attendance sheets and job titles, a Pesquisas menu with a
 * nested pupil search, a Sair menu bound to F11, and four picture buttons that repeat three of the
 * register items plus the exit.
 */
#include "shell/TFormTelaRH.h"

#include <QMenu>

TFormTelaRH::TFormTelaRH(QWidget *parent)
    : TelaSetor(QStringLiteral("FormTelaRH"), QStringLiteral("SME - RECURSOS HUMANOS"), false, parent)
{
    // The ampersand makes C the menu's keyboard mnemonic.
    QMenu *cadastro = menu(QStringLiteral("Cadastro1"), QStringLiteral("&Cadastro"));
    item(cadastro, QStringLiteral("Patrimonio1"), QStringLiteral("Patrimonio"),
         QStringLiteral("TFormCadastroPatrimonio"));
    item(cadastro, QStringLiteral("Funcionario1"), QStringLiteral("Funcionario"),
         QStringLiteral("TFormCadastroFuncionario"));
    item(cadastro, QStringLiteral("FolhadePonto1"), QStringLiteral("Folha de Ponto"),
         QStringLiteral("TFormRHFreqCadastro"));
    item(cadastro, QStringLiteral("Cargo1"), QStringLiteral("Cargo"), QStringLiteral("TFormCadastroCargo"));

    QMenu *pesquisas = menu(QStringLiteral("Pesquisas1"), QStringLiteral("Pesquisas"));
    item(pesquisas, QStringLiteral("Vagas1"), QStringLiteral("Vagas"),
         QStringLiteral("TFormPesquisaEncaminhamentoAvancada"));
    // The name Cadastros1 is free in this window because the top-level menu here is named
    // Cadastro1.
    QMenu *cadastros = submenu(pesquisas, QStringLiteral("Cadastros1"), QStringLiteral("Cadastros"));
    item(cadastros, QStringLiteral("Alunos1"), QStringLiteral("Alunos"),
         QStringLiteral("TFormPesquisaCadastroEscolar"));
    // There are two items captioned Vagas: Vagas1 names the advanced referral search and Vagas2
    // the vacancy register search.
    item(pesquisas, QStringLiteral("Vagas2"), QStringLiteral("Vagas"),
         QStringLiteral("TFormCadastroVagasPesquisa"));

    QAction *sair = itemSair(menu(QStringLiteral("Sair1"), QStringLiteral("Sair")), QStringLiteral("Sair2"));
    // itemSair returns the exit action, so the F11 shortcut can be attached here.
    sair->setShortcut(QKeySequence(Qt::Key_F11));

    figura(QStringLiteral("imgpatrimonio"), QStringLiteral("PATRIMONIO"), QStyle::SP_DriveHDIcon,
           QStringLiteral("TFormCadastroPatrimonio"));
    figura(QStringLiteral("imgfuncionarios"), QStringLiteral("FUNCIONARIOS"),
           QStyle::SP_FileDialogDetailedView, QStringLiteral("TFormCadastroFuncionario"));
    figura(QStringLiteral("imgfrequencia"), QStringLiteral("FREQUENCIA"), QStyle::SP_FileDialogInfoView,
           QStringLiteral("TFormRHFreqCadastro"));
    figuraSair(QStringLiteral("imgsair"), QStringLiteral("SAIR"));
}
