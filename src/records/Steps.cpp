/*
 * Supplies the fixed look of each bar step, reads a register's variant letters into flags, and
 * returns the pattern's fixed Portuguese messages. Everything is built fresh on each call, and no
 * state is kept.
 */
#include "records/Steps.h"

#include <QStringList>
#include <stdexcept>

namespace records {

ButtonText buttonText(Button b)
{
    switch (b) {
    case Button::Novo:
        return {QStringLiteral("bntnovo"), QStringLiteral("Novo"), QStringLiteral("Novo Registro")};
    case Button::Gravar:
        return {QStringLiteral("bntgravar"), QStringLiteral("Salvar"), QStringLiteral("Salvar Registro")};
    case Button::Excluir:
        return {QStringLiteral("bntexcluir"), QStringLiteral("Apagar"), QStringLiteral("Apagar Registro")};
    case Button::Cancelar:
        return {QStringLiteral("bntcancelar"), QStringLiteral("Cancela"), QStringLiteral("Cancela Registro")};
    case Button::Editar:
        return {QStringLiteral("bnteditar"), QStringLiteral("Alterar"), QStringLiteral("Altera Registro")};
    case Button::Sair:
        return {QStringLiteral("bntsair"), QStringLiteral("Sair"), QStringLiteral("Fechar Formulário")};
    }
    // Reached only by a Button value outside the six enumerators; it yields three empty strings.
    return {};
}

Variants Variants::parse(const QString &letters)
{
    Variants v;
    QString text = letters;
    // Commas become blanks, so "O, R+, E" and "O R+ E" both split into "O", "R+", "E".
    // SkipEmptyParts drops the empties that ", " leaves, and an empty or blank text yields every
    // flag false.
    text.replace(QLatin1Char(','), QLatin1Char(' '));
    // The first unknown token throws, so a text such as "O, Z" yields no Variants even though "O"
    // was valid.
    for (const QString &t : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Upper-casing makes the match case-blind, so "r+" reads as "R+"; a repeated letter sets
        // its flag again with no error.
        const QString l = t.trimmed().toUpper();
        if (l == QLatin1String("O"))
            v.openOnCreate = true;
        else if (l == QLatin1String("R"))
            v.releaseOnClose = true;
        else if (l == QLatin1String("R+"))
            v.releaseOnClose = v.emptySearchOnClose = true;
        else if (l == QLatin1String("E"))
            v.enterMovesOn = true;
        else if (l == QLatin1String("X"))
            v.noCloseCommand = true;
        else if (l == QLatin1String("D"))
            v.restrictedDelete = true;
        else if (l == QLatin1String("N"))
            v.noRereadAfterDelete = true;
        else if (l == QLatin1String("G"))
            v.noCloseGuard = true;
        else
            throw std::invalid_argument("variante desconhecida: " + l.toStdString());
    }
    return v;
}

QString Texts::msgCampoObrigatorio()
{
    return QStringLiteral("O campo nome é obrigatório");
}
QString Texts::msgSalvo()
{
    return QStringLiteral("Registro salvo com sucesso!");
}
QString Texts::msgExcluir()
{
    return QStringLiteral("Deseja Excluir o cadastro?");
}
QString Texts::captionExcluir()
{
    return QStringLiteral("Excluir Cadastro");
}
QString Texts::msgSalveOuCancele()
{
    return QStringLiteral("Salve ou cancele as operações antes de sair");
}
QString Texts::msgNaoSalvo()
{
    return QStringLiteral("Registro não foi salvo");
}
QString Texts::msgNaoExcluido()
{
    return QStringLiteral("Registro não foi excluído");
}
QString Texts::msgSemPermissao()
{
    return QStringLiteral("Voce Nao tem Permissão\nChame o Administrador ");
}
QString Texts::captionSemPermissao()
{
    return QStringLiteral("Sem Permissão");
}
QString Texts::msgPendentes(int quantas)
{
    // Only exactly 1 gets the singular. 0 and any larger count use the plural with the number
    // filled in; for example, 3 gives "Há 3 alterações...".
    if (quantas == 1)
        return QStringLiteral("Há 1 alteração que não foi gravada no servidor.\n"
                              "Deseja descartá-la e sair? (Não: a janela continua aberta)");
    return QStringLiteral("Há %1 alterações que não foram gravadas no servidor.\n"
                          "Deseja descartá-las e sair? (Não: a janela continua aberta)")
        .arg(quantas);
}
QString Texts::msgSalvarAlteracoes()
{
    return QStringLiteral("Deseja salvar as alterações?");
}

} // namespace records
