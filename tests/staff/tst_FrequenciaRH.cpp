// The attendance sheets driven through their screen over a throw-away database: the sheets of the
// year, the lines with their looked-up employee data, the days-worked proposal, the lines kept
// apart by sheet, two identical lines, and the printed sheet.
#include "StaffFixture.h"
#include "../reports/ReportFixture.h"
#include "records/RecordController.h"
#include "seams/Clock.h"
#include "staff/TFormRHFreqCadastro.h"
#include "staff/TFormRHFreqPesquisa.h"
#include "staff/TFormRHFreqRelatorio.h"
#include "reports/engine/ReportPainter.h"
#include "widgets/DBComboBox.h"
#include "widgets/DBEdit.h"
#include "widgets/DBLookupComboBox.h"

#include <QApplication>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>

using reports::BandKind;

namespace {

// Each test builds its own Fixture. The database then holds the login and three employees and
// nothing more. Tests add sheets with folha and lines with linha before creating the screen, so
// the screen's first read already sees them.
struct Fixture : StaffFixture {
    Fixture()
    {
        login();
        funcionario(1, "ANA SOUZA", "PROFESSORA", QDate(2010, 3, 1));
        funcionario(2, "BRUNO LIMA", "MOTORISTA", QDate(2018, 8, 20));
        // Employee 3 is given an empty date on purpose. noAdmissionDateNoError uses this row to
        // check that a missing admission date leaves the age label empty and raises no message.
        funcionario(3, "CARLOS SEM DATA", "VIGIA", {});
    }
    // Inserts through the connection with bound parameters. MATRICULA is built as "M-" followed by
    // the id, so id 2 gives "M-2", which lookedUpDataIsCurrent reads back. LOCAL and VINCULO are
    // the same fixed values for every employee.
    void funcionario(int id, const char *nome, const char *funcao, const QDate &admissao)
    {
        db.attachment().executeOnce(
            QStringLiteral("insert into FUNCIONARIO (ID, NOME, FUNCAO, DATA_ADMISSAO, MATRICULA, LOCAL, VINCULO) "
                           "values (?, ?, ?, ?, ?, ?, 'EFETIVO')"),
            {fb::Value(qint64(id)), fb::Value(QString::fromLatin1(nome)), fb::Value(QString::fromLatin1(funcao)),
             date(admissao), fb::Value(QStringLiteral("M-%1").arg(id)), fb::Value(QStringLiteral("SME"))});
    }
    // MES and ANO are both stored as text. This is why every query in this file compares ANO with
    // a quoted '2026' rather than a number.
    void folha(int id, const char *mes, const char *ano)
    {
        db.attachment().executeOnce(QStringLiteral("insert into RH_FREQ_CABECA (ID, MES, ANO) values (?, ?, ?)"),
                                    {fb::Value(qint64(id)), fb::Value(QString::fromLatin1(mes)),
                                     fb::Value(QString::fromLatin1(ano))});
    }
    // The line's ID column holds the sheet's id, not a key of its own. DIAS_TRABALHADO is stored
    // as 30 minus the absences: faltas 2 gives 28, which report() finds in its detail band. Two
    // calls with the same arguments give two identical rows, which
    // identicalLinesChangedAndDeletedAlone depends on.
    void linha(int folha, int funcionario, int faltas, const char *obs = "")
    {
        db.attachment().executeOnce(
            QStringLiteral("insert into RH_FREQ_CORPO (ID, ID_FUNCIONARIO, FALTAS, DIAS_TRABALHADO, OBSERVACAO) "
                           "values (?, ?, ?, ?, ?)"),
            {fb::Value(qint64(folha)), fb::Value(qint64(funcionario)), fb::Value(qint64(faltas)),
             fb::Value(qint64(30 - faltas)), fb::Value(QString::fromLatin1(obs))});
    }
    // servidor answers with text. toInt turns an answer that is not a number into 0, so a failed
    // query shows up as a wrong count.
    int conta(const QString &sql) { return servidor(sql).toInt(); }
};

// Tests that type or move the focus need an active window; otherwise key clicks and focus-out
// handling may not reach the boxes. A failing QVERIFY inside this helper only returns from the
// helper: the test is marked failed but the caller carries on.
void activate(QWidget *screen)
{
    screen->show();
    screen->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(screen));
}

// Makes the sheet `id` current, as a click on it does.
void escolheFolha(QWidget *tela, int id)
{
    auto *grade = child<widgets::DBGrid>(tela, "DBGrid2");
    // Looks for the sheet's row by its key in the grid's dataset. indexOf gives -1 when the id is
    // not listed, and the next check stops there.
    const int row = int(chaves(grade->dataset()).indexOf(QString::number(id)));
    QVERIFY2(row >= 0, "sheet not listed");
    // Clicks the centre of the row's first cell so the grid moves to that sheet. BitBtn6 then
    // opens the page that shows that sheet's lines.
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(grade->model()->index(row, 0)).center());
    click(tela, "BitBtn6");
    // Index 1 is the lines page. Tests that later press bntsair expect to be back on index 0.
    QCOMPARE(child<QTabWidget>(tela, "PageControl1")->currentIndex(), 1);
}

void escolheServidor(QWidget *tela, const QString &nome)
{
    auto *c = child<widgets::DBLookupComboBox>(tela, "dbfunc");
    // Picks the employee by the name shown in the box.
    const int i = c->findText(nome);
    QVERIFY2(i >= 0, qPrintable(nome));
    c->setCurrentIndex(i);
    // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice. The
    // signal is emitted by hand so the screen reacts as it would to a real pick.
    emit c->activated(i);
}

// Types `texto` into a number box and leaves it for the next one.
void digita(QWidget *tela, const char *caixa, const QString &texto)
{
    auto *e = child<widgets::DBEdit>(tela, caixa);
    // selectAll makes the typing replace what the box held instead of adding to it. An empty text
    // is entered as Delete on the selection, so the box ends up empty rather than unchanged.
    e->setFocus();
    e->selectAll();
    if (texto.isEmpty())
        QTest::keyClick(e, Qt::Key_Delete);
    else
        QTest::keyClicks(e, texto);
}

// The tests expect the days-worked proposal to appear when this box gets the focus. processEvents
// lets that focus-in handling run before the text is read. trimmed keeps any padding out of the
// comparison.
QString entraEmDiasTrab(QWidget *tela)
{
    auto *e = child<widgets::DBEdit>(tela, "dbdiastrab");
    e->setFocus();
    QApplication::processEvents();
    return e->text().trimmed();
}

} // namespace

// Each slot makes its own Fixture over a fresh database, so no slot depends on another. Every
// _data slot feeds its rows to the slot of the same name.
class TstFrequenciaRH : public QObject {
    Q_OBJECT
private slots:
    void sheetsOfTheYear_data();
    void sheetsOfTheYear();
    void sheetsOfTheYearMadeOnceByTwoWorkstations();
    void sheetsThatCannotBeMadeAreReportedAndTheScreenStillLists();
    void yearList();
    void daysWorked_data();
    void daysWorked();
    void enteringAgainReplaces();
    void lineStoredWithItsSheet();
    void lookedUpDataIsCurrent();
    void identicalLinesChangedAndDeletedAlone();
    void refusedSaveReportedAndGivenUp();
    void noAdmissionDateNoError();
    void report();
    void reportOfASheetWithoutLines();
    void searchWindowPrints();
};

void TstFrequenciaRH::sheetsOfTheYear_data()
{
    // An entry in existentes is a month of 2026, or "year:month" for another year. criadas is how
    // many sheets opening the screen must add for 2026. With none stored it adds 12. With MARCO
    // and DEZEMBRO already there it adds 10. A 2025 sheet does not count toward 2026, so it again
    // adds 12.
    QTest::addColumn<QStringList>("existentes");
    QTest::addColumn<int>("criadas");
    QTest::newRow("none yet") << QStringList{} << 12;
    QTest::newRow("March and December there") << QStringList{"MARCO", "DEZEMBRO"} << 10;
    QTest::newRow("last year's only") << QStringList{"2025:JANEIRO"} << 12;
}

void TstFrequenciaRH::sheetsOfTheYear()
{
    QFETCH(QStringList, existentes);
    QFETCH(int, criadas);
    Fixture f;
    // The fixed clock makes 2026 the current year, and that is the year whose sheets the screen
    // must make.
    seams::FixedClock clock(QDate(2026, 1, 5));
    int id = 900;
    for (const QString &e : existentes) {
        // section(':', 1) takes the month and section(':', 0, 0) takes the year, so "2025:JANEIRO"
        // becomes JANEIRO of 2025. The toLatin1 temporaries live until the end of the call, which
        // is long enough for folha to read them.
        const bool outroAno = e.contains(':');
        f.folha(++id, (outroAno ? e.section(':', 1) : e).toLatin1().constData(),
                outroAno ? e.section(':', 0, 0).toLatin1().constData() : "2026");
    }
    {
        // The screen sits in a block so it is destroyed before the counts are read. Creating and
        // showing it is all it takes to make the year's sheets.
        TFormRHFreqCadastro tela(*f.dm);
        tela.show();
    }
    // Twelve rows together with twelve distinct months means each month appears once. The MARCO
    // count shows that a month already stored was not made again.
    QCOMPARE(f.conta(QStringLiteral("select count(*) from RH_FREQ_CABECA where ANO = '2026'")), 12);
    QCOMPARE(f.conta(QStringLiteral("select count(distinct MES) from RH_FREQ_CABECA where ANO = '2026'")), 12);
    // The total adds the sheets prepared beforehand, so a sheet of another year is kept alongside
    // the twelve of 2026.
    QCOMPARE(f.conta(QStringLiteral("select count(*) from RH_FREQ_CABECA")), existentes.size() + criadas);
    QCOMPARE(f.conta(QStringLiteral("select count(*) from RH_FREQ_CABECA where MES = 'MARCO' and ANO = '2026'")), 1);
    // Opened again: nothing more.
    {
        // A second opening must add nothing and show no message.
        TFormRHFreqCadastro tela(*f.dm);
        tela.show();
    }
    QCOMPARE(f.conta(QStringLiteral("select count(*) from RH_FREQ_CABECA")), existentes.size() + criadas);
    QVERIFY(f.messages.shown.isEmpty());
}

// Two workstations open the screen at the same moment in a new year: each read no sheet of the
// year, both make them, and the year still has each month once; the second one just reads them.
void TstFrequenciaRH::sheetsOfTheYearMadeOnceByTwoWorkstations()
{
    Fixture f;
    // outra, built over a second connection, plays the second workstation.
    TDM outra(f.db.connectAgain());
    outra.cds_rh_freq_cabeca->open(); // read before the first workstation made any
    // criaFolhasDoAno returns how many sheets it made. The first call makes 12. The second must
    // make 0 even though its list was read before any sheet existed, so it has to check the stored
    // sheets rather than its stale list.
    QCOMPARE(TFormRHFreqCadastro::criaFolhasDoAno(*f.dm, 2026), 12);
    QCOMPARE(TFormRHFreqCadastro::criaFolhasDoAno(outra, 2026), 0);
    QCOMPARE(f.conta(QStringLiteral("select count(*) from RH_FREQ_CABECA where ANO = '2026'")), 12);
    // No pending changes and twelve listed rows means the second workstation refreshed its list
    // instead of queuing inserts of its own.
    QCOMPARE(outra.cds_rh_freq_cabeca->changeCount(), 0);
    QCOMPARE(outra.cds_rh_freq_cabeca->recordCount(), 12);
}

void TstFrequenciaRH::sheetsThatCannotBeMadeAreReportedAndTheScreenStillLists()
{
    Fixture f;
    seams::FixedClock clock(QDate(2026, 1, 5));
    // The check constraint refuses any 2026 sheet, so every insert attempted on opening fails.
    f.db.attachment().executeScript(
        QStringLiteral("alter table RH_FREQ_CABECA add constraint CK_SEM_2026 check (ANO <> '2026');"));
    TFormRHFreqCadastro tela(*f.dm);
    tela.show();
    // The failure is reported once, naming the year, not once per month.
    QCOMPARE(f.messages.shown.size(), 1);
    QVERIFY2(f.messages.texts()[0].contains(QStringLiteral("2026")), qPrintable(f.messages.texts()[0]));
    QCOMPARE(f.conta(QStringLiteral("select count(*) from RH_FREQ_CABECA")), 0);
    // After the failure, both the employee list and the sheet list must still be open. Nothing may
    // be left pending that a later save would try again.
    QVERIFY(f.dm->cds_funcionario->isActive());
    QCOMPARE(f.dm->cds_funcionario->recordCount(), 3);
    QVERIFY(f.dm->cds_rh_freq_cabeca->isActive());
    QCOMPARE(f.dm->cds_rh_freq_cabeca->changeCount(), 0);
}

void TstFrequenciaRH::yearList()
{
    // anos(y) lists from 2023 to y + 1: 2025 gives four years, ending at 2026, and 2028 gives six,
    // ending at 2029.
    QCOMPARE(TFormRHFreqCadastro::anos(2025), (QStringList{"2023", "2024", "2025", "2026"}));
    QCOMPARE(TFormRHFreqCadastro::anos(2028), (QStringList{"2023", "2024", "2025", "2026", "2027", "2028"}));
    Fixture f;
    seams::FixedClock clock(QDate(2027, 2, 1));
    TFormRHFreqCadastro tela(*f.dm);
    auto *ano = child<widgets::DBComboBox>(&tela, "dbano");
    // With the clock in 2027, the year box holds five items and the last one is the current year.
    QCOMPARE(ano->count(), 5);
    QCOMPARE(ano->itemText(4), QStringLiteral("2027"));
    // Neither box accepts typing, so only listed years and months can be stored.
    QVERIFY(!editavel(ano));
    QVERIFY(!editavel(child<widgets::DBComboBox>(&tela, "dbmes")));
}

void TstFrequenciaRH::daysWorked_data()
{
    QTest::addColumn<QString>("faltas");
    QTest::addColumn<QString>("atestado");
    QTest::addColumn<QString>("licenca");
    QTest::addColumn<QString>("ferias");
    // proposta is 30 minus the four boxes, with an empty box counting as 0. For example 30−2−3−0−0
    // = 25 and 30−1−2−3−4 = 20. Thirty-one absences give −1, which must be proposed as it is.
    // Nothing typed gives 30.
    QTest::addColumn<QString>("proposta");
    QTest::newRow("2, 3, empty, 0") << "2" << "3" << "" << "0" << "25";
    QTest::newRow("31 alone") << "31" << "" << "" << "" << "-1";
    QTest::newRow("nothing typed") << "" << "" << "" << "" << "30";
    QTest::newRow("all four") << "1" << "2" << "3" << "4" << "20";
}

void TstFrequenciaRH::daysWorked()
{
    QFETCH(QString, faltas);
    QFETCH(QString, atestado);
    QFETCH(QString, licenca);
    QFETCH(QString, ferias);
    QFETCH(QString, proposta);
    Fixture f;
    // With the clock in 2026, opening the screen makes that year's sheets, so the first listed key
    // is one of them and the test needs no sheet of its own.
    seams::FixedClock clock(QDate(2026, 5, 10));
    TFormRHFreqCadastro tela(*f.dm);
    activate(&tela);
    escolheFolha(&tela, chaves(f.dm->cds_rh_freq_cabeca).first().toInt());
    click(&tela, "bntnovo");
    escolheServidor(&tela, "ANA SOUZA");
    digita(&tela, "dbfaltas", faltas);
    digita(&tela, "dbatestado", atestado);
    digita(&tela, "dblicgest", licenca);
    digita(&tela, "dbferias", ferias);
    // The proposal must be in the box as soon as it is entered. The saved DIAS_TRABALHADO must
    // equal it, so saving does not recompute it.
    QCOMPARE(entraEmDiasTrab(&tela), proposta);
    click(&tela, "bntgravar");
    QCOMPARE(f.servidor(QStringLiteral("select DIAS_TRABALHADO from RH_FREQ_CORPO")), proposta);
}

void TstFrequenciaRH::enteringAgainReplaces()
{
    Fixture f;
    seams::FixedClock clock(QDate(2026, 5, 10));
    TFormRHFreqCadastro tela(*f.dm);
    activate(&tela);
    escolheFolha(&tela, chaves(f.dm->cds_rh_freq_cabeca).first().toInt());
    click(&tela, "bntnovo");
    escolheServidor(&tela, "BRUNO LIMA");
    digita(&tela, "dbfaltas", "2");
    // Two absences give 30 − 2 = 28.
    QCOMPARE(entraEmDiasTrab(&tela), QStringLiteral("28"));
    QTest::keyClicks(child<widgets::DBEdit>(&tela, "dbdiastrab"), "9"); // the clerk types over it
    // The absences change after the clerk has typed over the proposal. Entering the box again must
    // recompute 30 − 5 = 25 and replace what was typed.
    digita(&tela, "dbfaltas", "5");
    QCOMPARE(entraEmDiasTrab(&tela), QStringLiteral("25"));
    // Outside editing the box cannot be entered, and nothing is proposed.
    click(&tela, "bntcancelar");
    QVERIFY(!editavel(child<widgets::DBEdit>(&tela, "dbdiastrab")));
}

void TstFrequenciaRH::lineStoredWithItsSheet()
{
    Fixture f;
    seams::FixedClock clock(QDate(2026, 5, 10));
    // Two 2025 sheets sit beside the 2026 ones. 502 is chosen so that the stored line's ID shows
    // which sheet the line went to.
    f.folha(501, "ABRIL", "2025");
    f.folha(502, "MAIO", "2025");
    TFormRHFreqCadastro tela(*f.dm);
    activate(&tela);
    escolheFolha(&tela, 502);
    // The lines page's label names the current sheet's month.
    QCOMPARE(child<QLabel>(&tela, "dbmesfolha")->text(), QStringLiteral("MAIO"));
    click(&tela, "bntnovo");
    escolheServidor(&tela, "ANA SOUZA");
    click(&tela, "bntgravar");
    QVERIFY(f.messages.texts().contains(QStringLiteral("Registro salvo com sucesso!")));
    // The stored line takes the current sheet's id, 502, as its ID, and the chosen employee's id
    // as ID_FUNCIONARIO.
    QCOMPARE(f.servidor(QStringLiteral("select ID from RH_FREQ_CORPO")), QStringLiteral("502"));
    QCOMPARE(f.servidor(QStringLiteral("select ID_FUNCIONARIO from RH_FREQ_CORPO")), QStringLiteral("1"));
    auto *linhas = child<widgets::DBGrid>(&tela, "DBGrid3");
    QCOMPARE(linhas->model()->rowCount(), 1);
    // Column 0 of the lines grid shows the employee's name, looked up from the employee table.
    QCOMPARE(linhas->model()->index(0, 0).data().toString(), QStringLiteral("ANA SOUZA"));
    click(&tela, "bntsair"); // back to the sheets
    QCOMPARE(child<QTabWidget>(&tela, "PageControl1")->currentIndex(), 0);
    // Choosing sheet 501 must leave the grid empty, because the lines shown are only those of the
    // current sheet.
    escolheFolha(&tela, 501);
    QCOMPARE(linhas->model()->rowCount(), 0);
}

void TstFrequenciaRH::lookedUpDataIsCurrent()
{
    Fixture f;
    seams::FixedClock clock(QDate(2026, 5, 10));
    f.folha(501, "ABRIL", "2024");
    // One line for employee 2, with one absence.
    f.linha(501, 2, 1);
    TFormRHFreqCadastro tela(*f.dm);
    activate(&tela);
    escolheFolha(&tela, 501);
    // Job title, registration and the other boxes are looked up from the employee row, so they are
    // not copied onto the line.
    QCOMPARE(child<widgets::DBEdit>(&tela, "dbcargo")->text(), QStringLiteral("MOTORISTA"));
    QCOMPARE(child<widgets::DBEdit>(&tela, "dbmatricula")->text(), QStringLiteral("M-2"));
    QCOMPARE(child<widgets::DBEdit>(&tela, "dblocal")->text(), QStringLiteral("EFETIVO"));
    QCOMPARE(child<widgets::DBLookupComboBox>(&tela, "dbfunc")->currentText(), QStringLiteral("BRUNO LIMA"));
    // The employee register changes the job title: every sheet shows the new one.
    data::TableDataset *func = f.dm->cds_funcionario;
    // Walks the list to employee 2. The loop expects that id to be present.
    func->first();
    while (func->asInteger(QStringLiteral("ID")) != 2)
        func->next();
    func->edit();
    func->setValue(QStringLiteral("FUNCAO"), fb::Value(QStringLiteral("COORDENADOR")));
    func->post();
    // applyUpdates must succeed before the screen is checked.
    QVERIFY(func->applyUpdates(0).ok());
    // Both the box and column 2 of the lines grid must show the new title without the sheet being
    // chosen again.
    QCOMPARE(child<widgets::DBEdit>(&tela, "dbcargo")->text(), QStringLiteral("COORDENADOR"));
    QCOMPARE(child<widgets::DBGrid>(&tela, "DBGrid3")->model()->index(0, 2).data().toString(),
             QStringLiteral("COORDENADOR"));
}

void TstFrequenciaRH::identicalLinesChangedAndDeletedAlone()
{
    Fixture f;
    seams::FixedClock clock(QDate(2026, 5, 10));
    f.folha(501, "ABRIL", "2024");
    f.linha(501, 1, 2);
    f.linha(501, 1, 2); // the same employee entered twice
    TFormRHFreqCadastro tela(*f.dm);
    activate(&tela);
    escolheFolha(&tela, 501);
    // Editing the current line, one of the two identical ones, and saving it must change that row
    // only: one row ends with 7 absences and the other keeps 2.
    click(&tela, "bnteditar");
    digita(&tela, "dbfaltas", "7");
    click(&tela, "bntgravar");
    QVERIFY(f.messages.texts().contains(QStringLiteral("Registro salvo com sucesso!")));
    QCOMPARE(f.conta(QStringLiteral("select count(*) from RH_FREQ_CORPO where FALTAS = 7")), 1);
    QCOMPARE(f.conta(QStringLiteral("select count(*) from RH_FREQ_CORPO where FALTAS = 2")), 1);
    // Deleting the one left as it was removes that one only.
    auto *linhas = child<widgets::DBGrid>(&tela, "DBGrid3");
    data::TableDataset *ds = f.dm->cds_rh_freq_corpo;
    // Reads FALTAS from each visible record and clicks the row still at 2. Only one row matches,
    // so exactly one click is made.
    for (int r = 0; r < ds->recordCount(); ++r)
        if (ds->visibleValue(r, ds->fieldIndex(QStringLiteral("FALTAS"))).toInt() == 2)
            QTest::mouseClick(linhas->viewport(), Qt::LeftButton, {},
                              linhas->visualRect(linhas->model()->index(r, 0)).center());
    // Before deleting, the current record must be the unchanged line.
    QCOMPARE(ds->asInteger(QStringLiteral("FALTAS")), 2);
    // The queued Yes answers the delete confirmation.
    f.messages.answers << QMessageBox::Yes;
    click(&tela, "bntexcluir");
    // One row is left, and it is the edited one.
    QCOMPARE(f.conta(QStringLiteral("select count(*) from RH_FREQ_CORPO")), 1);
    QCOMPARE(f.conta(QStringLiteral("select count(*) from RH_FREQ_CORPO where FALTAS = 7")), 1);
}

void TstFrequenciaRH::refusedSaveReportedAndGivenUp()
{
    Fixture f;
    seams::FixedClock clock(QDate(2026, 5, 10));
    f.folha(501, "ABRIL", "2024");
    f.linha(501, 1, 2);
    // A lock timeout of 1 keeps the wait on the locked row short, so the save is refused quickly.
    f.dm->cds_rh_freq_cabeca->setLockTimeout(1);
    TFormRHFreqCadastro tela(*f.dm);
    activate(&tela);
    escolheFolha(&tela, 501);
    // Another workstation holds the line.
    fb::Transaction outra(f.db.attachment(), fb::TransactionOptions::readCommittedWrite(1));
    {
        // The update runs in a second transaction that stays open, so the line stays locked until
        // the rollback below.
        fb::Statement st(outra, QStringLiteral("update RH_FREQ_CORPO set OBSERVACAO = 'OUTRA' where ID = 501"));
        st.execute({});
    }
    click(&tela, "bnteditar");
    digita(&tela, "dbfaltas", "4");
    click(&tela, "bntgravar");
    // The save must not report success, and the messages must say the record was not saved.
    QVERIFY2(!f.messages.texts().contains(QStringLiteral("Registro salvo com sucesso!")),
             qPrintable(f.messages.texts().join('|')));
    QVERIFY(f.messages.texts().join('|').contains(QStringLiteral("Registro não foi salvo")));
    // Releases the lock. The refused change must still be pending in one of the two datasets.
    outra.rollback();
    QVERIFY(f.dm->cds_rh_freq_cabeca->changeCount() + f.dm->cds_rh_freq_corpo->changeCount() > 0);
    // Leaving: the clerk gives the change up, and the sheet's lines go with it.
    f.messages.answers << QMessageBox::Yes << QMessageBox::Yes;
    QVERIFY(tela.controller()->isEditingState()); // the line stays to be saved again or given up
    // Cancels the edit, leaves the lines page, then closes with BitBtn7. The two queued Yes
    // answers cover the confirmations met along the way.
    click(&tela, "bntcancelar");
    click(&tela, "bntsair");
    click(&tela, "BitBtn7");
    // The screen must be closed, and the stored line must still have its 2 absences.
    QVERIFY2(!tela.isVisible(), qPrintable(f.messages.texts().join('|')));
    QCOMPARE(f.servidor(QStringLiteral("select FALTAS from RH_FREQ_CORPO")), QStringLiteral("2"));
}

void TstFrequenciaRH::noAdmissionDateNoError()
{
    Fixture f;
    seams::FixedClock clock(QDate(2026, 5, 10));
    f.folha(501, "ABRIL", "2024");
    f.linha(501, 3, 0); // an employee without an admission date
    f.linha(501, 1, 0);
    TFormRHFreqCadastro tela(*f.dm);
    activate(&tela);
    auto *idade = child<QLabel>(&tela, "lb_idade");
    QCOMPARE(idade->text(), QString()); // a sheet without lines is current
    escolheFolha(&tela, 501);
    auto *linhas = child<widgets::DBGrid>(&tela, "DBGrid3");
    // Rows are visited from the last to the first. Whichever row holds employee 3 must leave the
    // age label empty, and the other must fill it.
    for (int r : {1, 0}) {
        QTest::mouseClick(linhas->viewport(), Qt::LeftButton, {}, linhas->visualRect(linhas->model()->index(r, 0)).center());
        const bool semData = f.dm->cds_rh_freq_corpo->asInteger(QStringLiteral("ID_FUNCIONARIO")) == 3;
        QCOMPARE(idade->text().isEmpty(), semData);
    }
    // The missing date must not produce any message either.
    QVERIFY2(f.messages.shown.isEmpty(), qPrintable(f.messages.texts().join('|')));
}

void TstFrequenciaRH::report()
{
    Fixture f;
    seams::FixedClock clock(QDate(2026, 5, 10));
    f.folha(501, "MAIO", "2025");
    // Employee 1 has 2 absences and a note; employee 2 has none.
    f.linha(501, 1, 2, "LICENCA PREMIO");
    f.linha(501, 2, 0);
    TFormRHFreqCadastro tela(*f.dm);
    activate(&tela);
    escolheFolha(&tela, 501);
    click(&tela, "bntimprimir");
    // One click shows one preview. Its page is wider than it is tall, so it is laid out landscape.
    QCOMPARE(f.preview.shown.size(), 1);
    const reports::PageModel m = f.preview.shown[0].pages;
    QVERIFY(m.pageSize.width() > m.pageSize.height());
    const reports::Page &p = m.pages[0];
    const QStringList cabeca = p.textsOf(BandKind::PageHeader);
    QVERIFY(cabeca.contains(QStringLiteral("RELATORIO FREQUENCIA")));
    QVERIFY(cabeca.contains(QStringLiteral("MES REFERENCIA:")));
    QVERIFY(cabeca.contains(QStringLiteral("MAIO")));
    // The header shows the month but not the year.
    QVERIFY(!cabeca.contains(QStringLiteral("2025")));
    // There are twelve captions, and the first detail line follows the same order: registration
    // M-1, 28 days worked (30 − 2), 2 absences, empty texts for the boxes never filled, then the
    // note.
    QCOMPARE(p.textsOf(BandKind::Title), (QStringList{"ID", "Funcionario", "CARGO", "SETOR", "DIAS TRAB.", "FALTAS",
                                                       "ATEST.", "L.GEST", "FERIAS", "A.R", "A.N", "OBSERVACAO"}));
    QCOMPARE(fieldTexts(p, BandKind::Detail).mid(0, 12),
             (QStringList{"M-1", "ANA SOUZA", "PROFESSORA", "SME", "28", "2", "", "", "", "", "", "LICENCA PREMIO"}));
    // The note must print in a smaller point size than the name. Days worked must be centred and
    // the month bold red.
    double tamanhoNome = 0, tamanhoObs = 0;
    for (const reports::PlacedElement &e : p.elements) {
        if (e.text == QLatin1String("ANA SOUZA"))
            tamanhoNome = e.font.pointSizeF();
        if (e.text == QLatin1String("LICENCA PREMIO"))
            tamanhoObs = e.font.pointSizeF();
        if (e.text == QLatin1String("28"))
            QVERIFY(e.alignment & Qt::AlignHCenter);
        if (e.text == QLatin1String("MAIO"))
            QVERIFY(e.font.bold() && e.color == QColor(Qt::red));
    }
    QVERIFY(tamanhoObs > 0 && tamanhoObs < tamanhoNome);
    // The summary counts the two lines.
    QCOMPARE(p.textsOf(BandKind::Summary), (QStringList{"Registro:", "2"}));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("frequencia.pdf"));
    QString error;
    // writePdf fills error when it fails. The PDF is turned back to text with pdftotext, and every
    // expected string must appear in it, including the clock's date.
    QVERIFY2(reports::ReportPainter::writePdf(m, pdf, QStringLiteral("RELATORIO FREQUENCIA"), &error), qPrintable(error));
    keep(pdf);
    const QString texto = ReportFixture::poppler(QStringLiteral("pdftotext"), {"-layout", pdf, "-"}, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    for (const char *e : {"RELATORIO FREQUENCIA", "MES REFERENCIA:", "MAIO", "DIAS TRAB.", "ANA SOUZA", "BRUNO LIMA",
                          "MOTORISTA", "10/05/2026"})
        QVERIFY2(texto.contains(QString::fromLatin1(e)), e);
}

void TstFrequenciaRH::reportOfASheetWithoutLines()
{
    Fixture f;
    seams::FixedClock clock(QDate(2026, 5, 10));
    f.folha(501, "JUNHO", "2025");
    TFormRHFreqCadastro tela(*f.dm);
    activate(&tela);
    escolheFolha(&tela, 501);
    click(&tela, "bntimprimir");
    // value(0) gives an empty page when nothing was shown, so a missing preview makes the checks
    // fail instead of crashing.
    const reports::Page &p = f.preview.shown.value(0).pages.pages.value(0);
    QVERIFY(p.textsOf(BandKind::PageHeader).contains(QStringLiteral("JUNHO")));
    // A sheet with no lines prints no detail band and a count of 0.
    QCOMPARE(p.bandsOf(BandKind::Detail).size(), 0);
    QCOMPARE(p.textsOf(BandKind::Summary), (QStringList{"Registro:", "0"}));
}

void TstFrequenciaRH::searchWindowPrints()
{
    Fixture f;
    seams::FixedClock clock(QDate(2026, 5, 10));
    f.folha(501, "MAIO", "2025");
    f.linha(501, 1, 0);
    TFormRHFreqCadastro tela(*f.dm);
    activate(&tela);
    escolheFolha(&tela, 501);
    // The search window is built over the register screen, on the sheet already chosen.
    TFormRHFreqPesquisa pesquisa(&tela);
    QCOMPARE(pesquisa.windowTitle(), QStringLiteral("qu"));
    // Between them, the button click and the actions of the RELATORIOS1 menu must show exactly two
    // previews.
    click(&pesquisa, "bntimprimir");
    for (QAction *a : pesquisa.findChild<QMenu *>(QStringLiteral("RELATORIOS1"))->actions())
        a->trigger();
    QCOMPARE(f.preview.shown.size(), 2);
    for (const auto &shown : f.preview.shown) {
        QVERIFY(shown.pages.pages.value(0).textsOf(BandKind::PageHeader).contains(QStringLiteral("MAIO")));
        // Each preview shows the chosen sheet's month and counts its one line.
        QCOMPARE(shown.pages.pages.value(0).textsOf(BandKind::Summary), (QStringList{"Registro:", "1"}));
    }
}

QTEST_MAIN(TstFrequenciaRH)
#include "tst_FrequenciaRH.moc"
