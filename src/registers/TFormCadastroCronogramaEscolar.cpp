/*
 * Edits the school-calendar dates of dm.cds_cad_cronograma_escolar in place, with no key field,
 * key generator, search band or grid, and only the Gravar, Editar, Cancelar and Sair buttons. The
 * constructor relabels those buttons and fixes their order, then lays out three captioned rows,
 * each holding an initial and a final date. When the controller signals fechando, the lambda calls
 * desativabanco, and start() runs once everything is wired.
 */
#include "registers/TFormCadastroCronogramaEscolar.h"

#include "app/TDM.h"
#include "records/Parts.h"

using registers::Button;
using registers::Field;

TFormCadastroCronogramaEscolar::TFormCadastroCronogramaEscolar(TDM &dm, QWidget *parent)
    : RecordScreen(dm,
                   {.title = QStringLiteral("SME - CRONOGRAMA DAVURUR"),
                    .header = QStringLiteral("CRONOGRAMA CADASTRO DAVURUR"),
                    .dataset = dm.cds_cad_cronograma_escolar,
                    .keyField = QString(),
                    .keyGenerator = QString(),
                    .requiredControl = QStringLiteral("db_data_i_ed_i"),
                    .search = QString(),
                    .variants = QStringLiteral("O, E"),
                    .dataLink = QStringLiteral("dscronograma"),
                    .buttons = Button::Gravar | Button::Editar | Button::Cancelar | Button::Sair,
                    .searchBand = false,
                    .grid = false},
                   parent)
{
    bar()->relabel(Button::Gravar, QStringLiteral("Gravar"), QStringLiteral("Gravar"));
    bar()->relabel(Button::Editar, QStringLiteral("Editar"), QStringLiteral("Editar"));
    bar()->relabel(Button::Cancelar, QStringLiteral("Cancelar"), QString());
    bar()->relabel(Button::Sair, QStringLiteral("Sair"), QStringLiteral("Sair"));
    // The list names the same four buttons as the configuration's buttons flags, now in an
    // explicit order.
    bar()->reorder({Button::Gravar, Button::Editar, Button::Cancelar, Button::Sair});
    addField(QStringLiteral("ID"), QStringLiteral("dbid"), QStringLiteral("ID"), Field::Display, 8);
    // Each newFieldRow caption titles the pair of dates that follows it.
    newFieldRow(QStringLiteral("VEZEDUDE INFANTIL"));
    // Control names do not follow the column names (db_data_i_ed_i edits DATA_I_E_I), and this
    // first date's control is the requiredControl above, so match control names, not columns, when
    // changing either.
    addField(QStringLiteral("DATA INICIAL"), QStringLiteral("db_data_i_ed_i"), QStringLiteral("DATA_I_E_I"),
             Field::Date, 10);
    addField(QStringLiteral("DATA FINAL"), QStringLiteral("db_data_f_ed_i"), QStringLiteral("DATA_F_E_I"),
             Field::Date, 10);
    newFieldRow(QStringLiteral("ENSINO FUNDAMENTAL"));
    addField(QStringLiteral("DATA INICIAL"), QStringLiteral("db_data_i_e_f"), QStringLiteral("DATA_I_E_F"),
             Field::Date, 10);
    addField(QStringLiteral("DATA FINAL"), QStringLiteral("db_data_f_e_f"), QStringLiteral("DATA_F_E_F"),
             Field::Date, 10);
    newFieldRow(QStringLiteral("CADASTROS ESCOLARES"));
    addField(QStringLiteral("DATA INICIAL"), QStringLiteral("db_data_i_cad"),
             QStringLiteral("DATA_I_CAD_GERAL"), Field::Date, 10);
    addField(QStringLiteral("DATA FINAL"), QStringLiteral("db_data_f_cad"),
             QStringLiteral("DATA_F_CAD_GERAL"), Field::Date, 10);
    resize(420, 330);
    // The calendar is closed with its window, without being released by a variant.
    connect(controller(), &records::RecordController::fechando, this, [this] { controller()->desativabanco(); });
    controller()->start();
}
