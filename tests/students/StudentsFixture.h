#pragma once
// What the school-registration tests share: a throw-away database with the data module over it,
// the installation data of the source tree, registrations written straight into the table, a
// login of a chosen level, and reaching the screens' controls by objectName as the clerk does.
#include "ScreenControls.h"
#include "ScreenFixture.h"
#include "TestDatabase.h"
#include "app/Installation.h"
#include "app/TDM.h"
#include "seams/Messages.h"
#include "widgets/DBGrid.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

const QString kArco = QStringLiteral("CMEI ARCO-IRIS");
const QString kGirassol = QStringLiteral("CMEI GIRASSOL");
const QString kSantaLuzia = QStringLiteral("E.M. SANTA LUZIA");
const QString kMaternal = QStringLiteral("MATERNAL I");
const QString kPeriodo = QString::fromUtf8("1° PERIODO");

struct Registro {
    int codigo;
    QString nome;
    QString numero = {};
    QString escola = {};
    QString serie = {};
    QString turno = {};
    QString criterio = {};
    QDate nascimento = {};
    QString ano = {};
    QDate atendimento = {};
    QString mae = {};
};

struct Fixture : ScreenFixture {

    void registro(const Registro &r)
    {
        db.attachment().executeOnce(
            QStringLiteral(
                "insert into CAD_ESCOLAR_ANUAL (CODIGO, NOME_ALUNO, CONTROLE_INTERNO, NOME_ESCOLA, "
                "NOME_SERIE, NOME_TURNO, CRITERIO, DATA_NASC, ANO_BASE, DATA_ATENDIMENTO, RESPONSAVEL_1) "
                "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {fb::Value(qint64(r.codigo)), text(r.nome), text(r.numero), text(r.escola), text(r.serie),
             text(r.turno), text(r.criterio), date(r.nascimento), text(r.ano), date(r.atendimento),
             text(r.mae)});
    }
};

// The values of one column of the visible rows, in the dataset's order.
inline QStringList coluna(data::TableDataset *ds, const QString &campo)
{
    QStringList out;
    const int f = ds->fieldIndex(campo);
    for (int r = 0; r < ds->recordCount(); ++r) {
        const fb::Value v = ds->visibleValue(r, f);
        out << (v.isNull() ? QString() : v.toString());
    }
    return out;
}

// What a grid shows in one column, top to bottom.
inline QStringList colunaDaGrade(widgets::DBGrid *grid, int column)
{
    QStringList out;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        out << grid->model()->index(r, column).data().toString();
    return out;
}

// Picks an entry of a drop-down list as the clerk does.
inline void pick(QComboBox *c, const QString &text)
{
    const int i = c->findText(text, Qt::MatchExactly);
    QVERIFY2(i >= 0, qPrintable(text));
    c->setCurrentIndex(i);
    emit c->activated(i);
}

inline QStringList itens(QComboBox *c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

// Picks the grid row of the registration `codigo` with a click.
inline void clickRow(widgets::DBGrid *grid, int codigo)
{
    const int row = int(coluna(grid->dataset(), QStringLiteral("CODIGO")).indexOf(QString::number(codigo)));
    QVERIFY2(row >= 0, "row not listed");
    const QRect cell = grid->visualRect(grid->model()->index(row, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

} // namespace
