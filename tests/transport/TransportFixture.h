#pragma once
// The transport tests' fixture: a throw-away database with the data module over it, the
// installation data of the source tree, recorded messages, and the authorisation and president
// rows the tests start from.
#include "ScreenControls.h"
#include "ScreenFixture.h"
#include "TestDatabase.h"
#include "app/Installation.h"
#include "app/TDM.h"
#include "seams/Messages.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

const QString kArco = QStringLiteral("CMEI ARCO-IRIS");
const QString kBarao = QStringLiteral("E.E. BARAO DE VARGEDO");
const QString kMaternal = QStringLiteral("MATERNAL I");
const QString kPeriodo = QString::fromUtf8("1° PERIODO");

struct Autorizacao {
    int id;
    QString aluno;
    QString escola = {};
    QString serie = {};
    QString turno = {};
    QString responsavel = {};
    QString embarque = {};
    QDate data = {};
};

struct Fixture : ScreenFixture {

    void autorizacao(const Autorizacao &a)
    {
        db.attachment().executeOnce(
            QStringLiteral(
                "insert into C_TRANSPORTE (ID, NOME_ALUNO, ESCOLA, SERIE, TURNO, RESPONSAVEL_1, "
                "LOCAL_EMBARQUE, DATA_HOJE, SITUACAO) values (?, ?, ?, ?, ?, ?, ?, ?, 'AUTORIZADO')"),
            {fb::Value(qint64(a.id)), text(a.aluno), text(a.escola), text(a.serie), text(a.turno),
             text(a.responsavel), text(a.embarque), a.data.isValid() ? fb::Value(a.data) : fb::Value()});
    }
    void presidente(qint64 codigo, const QString &transporte)
    {
        db.attachment().executeOnce(
            QStringLiteral("insert into PRESIDENTE (CODIGO_PRESIDENTE, NOME_PRESIDENTE, RESP_TRANSPORTE) "
                           "values (?, 'MARIA DAS GRACAS', ?)"),
            {fb::Value(codigo), fb::Value(transporte)});
    }
};

// The IDs of the rows a dataset lets through, in its order.
QStringList ids(data::TableDataset *ds)
{
    QStringList out;
    const int f = ds->fieldIndex(QStringLiteral("ID"));
    for (int r = 0; r < ds->recordCount(); ++r)
        out << ds->visibleValue(r, f).toString();
    return out;
}

} // namespace
