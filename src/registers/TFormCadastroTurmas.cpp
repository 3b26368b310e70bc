/*
 * Catalogue of class groups over dm.cds_turmas, keyed on ID from SP_GEN_TURMAS_ID, with variants
 * "O, X, G" and a fixed dialog. It has one code and one name field, with TURMA as the only grid
 * column.
 */
#include "registers/TFormCadastroTurmas.h"

#include "app/TDM.h"

TFormCadastroTurmas::TFormCadastroTurmas(TDM &dm, QWidget *parent)
    : RecordScreen(dm,
                   {.title = QStringLiteral("CADASTRO DE TURMAS"),
                    .header = QStringLiteral("CADASTRO DE TURMAS"),
                    .dataset = dm.cds_turmas,
                    .keyField = QStringLiteral("ID"),
                    .keyGenerator = QStringLiteral("SP_GEN_TURMAS_ID"),
                    .requiredControl = QStringLiteral("dbnome"),
                    .search = QString(), // the band is there, but its box filters nothing
                    .variants = QStringLiteral("O, X, G"),
                    .dataLink = QStringLiteral("dsturmas"),
                    .fixedDialog = true},
                   parent)
{
    // dbid takes the key ID; dbnome, the TURMA field, is the requiredControl.
    addField(QStringLiteral("Código"), QStringLiteral("dbid"), QStringLiteral("ID"), registers::Field::Key,
             8);
    addField(QStringLiteral("Turma"), QStringLiteral("dbnome"), QStringLiteral("TURMA"),
             registers::Field::UpperCase, 30);
    setGridColumns({{QStringLiteral("TURMA"), {}}});
    controller()->start();
}
