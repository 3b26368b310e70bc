/*
 * Fills the schools sector window through the TelaSetor base: a Cadastros menu, a Relatorios menu
 * with a Pesquisas submenu, an empty Administracao menu, a Sair menu and then four picture
 * buttons. The base gets the window's object name, its title and true, the same flag the
 * pedagogical and school-life sectors pass. Most items are given an object name, a caption and a
 * screen class name, while a few get only a name and a caption.
 */
#include "shell/TFormTelaEscolas.h"

#include "seams/Messages.h"

#include <QMenu>

TFormTelaEscolas::TFormTelaEscolas(QWidget *parent)
    : TelaSetor(QStringLiteral("FormTelaEscolas"), QStringLiteral("SME - GERENCIAMENTO DAVURUR"), true,
                parent)
{
    QMenu *cadastros = menu(QStringLiteral("Cadastros1"), QStringLiteral("Cadastros"));
    item(cadastros, QStringLiteral("Alunos1"), QStringLiteral("Alunos"),
         QStringLiteral("TFormCadastroAluno"));
    item(cadastros, QStringLiteral("Escolas1"), QStringLiteral("Escolas"),
         QStringLiteral("TFormCadastroEscola"));
    item(cadastros, QStringLiteral("Serie1"), QStringLiteral("Serie"), QStringLiteral("TFormCadastroSerie"));
    item(cadastros, QStringLiteral("Turno1"), QStringLiteral("Turno"), QStringLiteral("TFormCadastroTurno"));
    item(cadastros, QStringLiteral("Vagas1"), QStringLiteral("Vagas"), QStringLiteral("TFormCadastroVagas"));
    item(cadastros, QStringLiteral("Turmas1"), QStringLiteral("Turmas"),
         QStringLiteral("TFormCadastroTurmas"));
    // Enturmacao gets no screen class name; its triggered signal is connected here to a notice
    // instead.
    QAction *enturmacao = item(cadastros, QStringLiteral("Enturmacao1"), QStringLiteral("Enturmacao"));
    connect(enturmacao, &QAction::triggered, this,
            [this] { seams::showMessage(QStringLiteral("Em construcão!!!"), this); });
    item(cadastros, QStringLiteral("CadastroEscolar1"), QStringLiteral("Cadastro Escolar"),
         QStringLiteral("TFormCadastroAlunoAnual"));
    // This item names TFormTela, the folding early-childhood dialog.
    item(cadastros, QStringLiteral("CMEICRECHE1"), QStringLiteral("CMEI/CRECHE"),
         QStringLiteral("TFormTela"));
    cadastros->addSeparator();
    // ESCOLAS MUNICIPAIS has neither a screen class name nor a handler here.
    item(cadastros, QStringLiteral("ESCOLASMUNICIPAIS1"), QStringLiteral("ESCOLAS MUNICIPAIS"));

    QMenu *relatorios = menu(QStringLiteral("Relatorios1"), QStringLiteral("Relatorios"));
    QMenu *pesquisas = submenu(relatorios, QStringLiteral("Pesquisas1"), QStringLiteral("Pesquisas"));
    item(pesquisas, QStringLiteral("ProcurarVagas1"), QStringLiteral("Procurar Vagas"),
         QStringLiteral("TFormPesquisaEncaminhamentoAvancada"));
    item(relatorios, QStringLiteral("DocumentosparaMatricular1"),
         QStringLiteral("Documentos para Matricular"), QStringLiteral("TRelDocMatricula"));
    item(relatorios, QStringLiteral("PainelVagasFila1"), QStringLiteral("Painel de Vagas e Fila"),
         QStringLiteral("TFormPainelVagasFila"));

    // The Administracao menu is created but given no items.
    menu(QStringLiteral("Administracao1"), QStringLiteral("Administracao"));
    itemSair(menu(QStringLiteral("Sair1"), QStringLiteral("Sair")), QStringLiteral("Sair2"));

    // Each picture button gets an object name, a caption, a standard style icon and a screen class
    // name, which is the same screen as its menu item.
    figura(QStringLiteral("imgescola"), QStringLiteral("ESCOLA"), QStyle::SP_DirHomeIcon,
           QStringLiteral("TFormCadastroEscola"));
    figura(QStringLiteral("imgvagas"), QStringLiteral("VAGAS - F5"), QStyle::SP_FileDialogListView,
           QStringLiteral("TFormCadastroVagas"));
    figura(QStringLiteral("imgalunos"), QStringLiteral("ALUNOS"), QStyle::SP_FileDialogContentsView,
           QStringLiteral("TFormCadastroAlunoAnual"));
    figuraSair(QStringLiteral("imgsair"), QStringLiteral("SAIR"));
}
