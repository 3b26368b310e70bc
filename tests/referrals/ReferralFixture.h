#pragma once
// The referral tests' fixture: a throw-away database with the data module over it, the
// installation data of the source tree, recorded messages and shell, and the referral and vacancy
// rows the tests start from.
#include "ScreenHelpers.h"
#include "ScreenFixture.h"
#include "TestDatabase.h"
#include "app/Installation.h"
#include "app/TDM.h"
#include "seams/Messages.h"
#include "seams/Shell.h"
#include "widgets/DBGrid.h"

#include <QComboBox>
#include <QTest>
#include <memory>

namespace {

struct Referral {
    int codigo;
    QDate atendimento;
    QString nome;
    QDate nascimento = {};
    QString escola = {};
    QString serie = {};
    QString turno = {};
    QString status = {};
    QString contato = {};
};

struct Fixture : ScreenFixture {
    seams::RecordingShell shell;
    seams::ScopedShell shellGuard{&shell};

    void encaminhamento(const Referral &r)
    {
        db.attachment().executeOnce(
            QStringLiteral("insert into ENCAMINHAMENTO (CODIGO, DATA_ATENDIMENTO, NOME_ALUNO, DATA_NASC, "
                           "NOME_ESCOLAS, NOMES_SERIES, NOMES_TURNOS, STATUS, CONTATO_1) "
                           "values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {fb::Value(qint64(r.codigo)), date(r.atendimento), text(r.nome), date(r.nascimento), text(r.escola),
             text(r.serie), text(r.turno), text(r.status), text(r.contato)});
    }
    // A referral with the columns given (any of ENCAMINHAMENTO's), the rest empty.
    void linha(int codigo, const QList<std::pair<QString, fb::Value>> &colunas)
    {
        QString nomes = QStringLiteral("CODIGO"), marcas = QStringLiteral("?");
        QList<fb::Value> valores{fb::Value(qint64(codigo))};
        for (const auto &[coluna, valor] : colunas) {
            nomes += QStringLiteral(", ") + coluna;
            marcas += QStringLiteral(", ?");
            valores << valor;
        }
        db.attachment().executeOnce(
            QStringLiteral("insert into ENCAMINHAMENTO (%1) values (%2)").arg(nomes, marcas), valores);
    }
    void vaga(int id, const QString &escola, const QString &serie, const QString &turno, int qtd)
    {
        db.attachment().executeOnce(
            QStringLiteral("insert into VAGAS (VAGA_CODIGO, ESCOLA, SERIE, TURNO, QTD_VAGAS, Q_MAT_1) "
                           "values (?, ?, ?, ?, ?, 10)"),
            {fb::Value(qint64(id)), text(escola), text(serie), text(turno), fb::Value(qint64(qtd))});
    }
    void vagas()
    {
        vaga(1, kArco, kMaternal, QStringLiteral("MATUTINO"), 5);
        vaga(2, kArco, kMaternal, QStringLiteral("VESPERTINO"), 2);
        vaga(3, kBarao, kMaternal, QStringLiteral("MATUTINO"), 7);
        vaga(4, kArco, kPeriodo, QStringLiteral("MATUTINO"), 4);
    }
};

QStringList codigos(data::TableDataset *ds, const QString &key = QStringLiteral("CODIGO"))
{
    QStringList out;
    const int f = ds->fieldIndex(key);
    for (int r = 0; r < ds->recordCount(); ++r)
        out << ds->visibleValue(r, f).toString();
    return out;
}

// Picks the list row of the referral `codigo` with a click, as the clerk does.
void clickRow(QWidget *screen, int codigo)
{
    auto *grid = child<widgets::DBGrid>(screen, "DBGrid1");
    const int row = int(codigos(grid->dataset()).indexOf(QString::number(codigo)));
    QVERIFY2(row >= 0, "row not listed");
    const QRect cell = grid->visualRect(grid->model()->index(row, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

} // namespace
