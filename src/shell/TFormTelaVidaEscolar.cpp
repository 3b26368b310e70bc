/*
 * Builds the school-life sector window through TelaSetor with the flag set to true: a Cadastro
 * menu, a Relatorios menu with its own Relatorios submenu, and a Sair menu on F11. It adds four
 * picture buttons and replaces the background painting with a vertical gradient. Several items
 * (Atendimento, Folha para Assinar, Pesquisas, Pesquisar Escolas) get no screen class name.
 */
#include "shell/TFormTelaVidaEscolar.h"

#include <QLinearGradient>
#include <QMenu>
#include <QPainter>

TFormTelaVidaEscolar::TFormTelaVidaEscolar(QWidget *parent)
    : TelaSetor(QStringLiteral("FormTelaVidaEscolar"), QStringLiteral("SME - GERENCIAMENTO VIDA DAVURUR"),
                true, parent)
{
    QMenu *cadastro = menu(QStringLiteral("Cadastro1"), QStringLiteral("&Cadastro"));
    item(cadastro, QStringLiteral("Encaminhamento1"), QStringLiteral("Encaminhamento"),
         QStringLiteral("TFormCadastroEncaminhamento"));
    item(cadastro, QStringLiteral("Vagas1"), QStringLiteral("Vagas"), QStringLiteral("TFormCadastroVagas"));
    item(cadastro, QStringLiteral("Alunos1"), QStringLiteral("Alunos"), QStringLiteral("TFormCadastroAluno"));
    // Atendimento gets no screen class name, and neither does its picture button further down.
    item(cadastro, QStringLiteral("Atendimento1"), QStringLiteral("Atendimento"));

    QMenu *relatorios = menu(QStringLiteral("Relatorios1"), QStringLiteral("&Relatorios"));
    QMenu *sub = submenu(relatorios, QStringLiteral("Relatorios2"), QStringLiteral("Relatorios"));
    item(sub, QStringLiteral("DocumentosparaMatricular1"), QStringLiteral("Documentos para Matricular"),
         QStringLiteral("TRelDocMatricula"));
    item(sub, QStringLiteral("FolhaparaAssinar1"), QStringLiteral("Folha para Assinar"));
    QAction *pesquisas = item(relatorios, QStringLiteral("Pesquisas1"), QStringLiteral("Pesquisas"));
    // F3 is bound to Pesquisas, an item that was given no screen class name.
    pesquisas->setShortcut(QKeySequence(Qt::Key_F3));
    item(relatorios, QStringLiteral("PesquisarEscolas1"), QStringLiteral("Pesquisar Escolas"));
    item(relatorios, QStringLiteral("PainelVagasFila1"), QStringLiteral("Painel de Vagas e Fila"),
         QStringLiteral("TFormPainelVagasFila"));

    QAction *sair = itemSair(menu(QStringLiteral("Sair1"), QStringLiteral("Sair")), QStringLiteral("Sair2"));
    sair->setShortcut(QKeySequence(Qt::Key_F11));

    figura(QStringLiteral("imgencaminhamento"), QStringLiteral("ENCAMINHAMENTO"),
           QStyle::SP_FileDialogNewFolder, QStringLiteral("TFormCadastroEncaminhamento"));
    // This is the only picture button here with a fifth argument.
    figura(QStringLiteral("imgvagas"), QStringLiteral("VAGAS - F4"), QStyle::SP_FileDialogListView,
           QStringLiteral("TFormCadastroVagas"), QStringLiteral("CADASTRO DE VAGAS - F4"));
    figura(QStringLiteral("imgatendimento"), QStringLiteral("ATENDIMENTO - F6"),
           QStyle::SP_MessageBoxInformation);
    figuraSair(QStringLiteral("imgsair"), QStringLiteral("SAIR - F11"));
}

// Overrides TelaSetor's background hook: it fills the whole rect with a gradient from red at the
// top edge to RGB (0,128,128) at the bottom edge.
void TFormTelaVidaEscolar::pintarFundo(QPainter &painter)
{
    QLinearGradient g(rect().topLeft(), rect().bottomLeft());
    g.setColorAt(0, Qt::red);
    g.setColorAt(1, QColor(0x00, 0x80, 0x80));
    painter.fillRect(rect(), g);
}
