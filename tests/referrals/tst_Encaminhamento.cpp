// The referral register and the messaging contact, driven through their controls over a
// throw-away database, as a clerk uses them.
#include "ReferralFixture.h"
#include "app/Installation.h"
#include "app/TDM.h"
#include "referrals/TFormCadastroEncaminhamento.h"
#include "referrals/TFormCadastroVagas.h"
#include "referrals/TFormWhats.h"
#include "reports/Document.h"
#include "reports/ReportSeams.h"
#include "rules/UFuncoes.h"
#include "seams/Clock.h"
#include "seams/Messages.h"
#include "seams/Shell.h"
#include "shell/Navigation.h"
#include "widgets/DBGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>
#include <memory>

namespace {

// Every expected address below is this base plus "/send/?phone=…", so the messaging window has to
// open its addresses under this same base for the shell's recorded openings to compare equal.
const QString kEndpoint = QStringLiteral("https://chat.example.org");

} // namespace

// Each private slot runs as one test; a slot ending in _data only fills the rows that QtTest
// hands, one at a time, to the slot of the same name without the suffix.
class TstEncaminhamento : public QObject {
    Q_OBJECT
private slots:
    void openingShowsTheYearAndFiltroShowsAll();
    void opensReadingEachTableOnce_data();
    void opensReadingEachTableOnce();
    void newReferralStamped();
    void salvarNeedsAName_data();
    void salvarNeedsAName();
    void alterarStamps();
    void listColour();
    void vacancyMatchFollowsGradeAndShift();
    void filaEspera_data();
    void filaEspera();
    void queuePositionFollowsCursor();
    void searchBoxes_data();
    void searchBoxes();
    void rowsFilteredElsewhereAreSaidSo();
    void obsFoundByTheObsSearch_data();
    void obsFoundByTheObsSearch();
    void birthDateLabels_data();
    void birthDateLabels();
    void rowWithoutBirthDate();
    void cpfOnExit_data();
    void cpfOnExit();
    void vacancyCorrectionStored();
    void vacancyCorrectionRefused();
    void deleteLeavesVacancies();
    void whatsFromRegister();
    void whatsAddresses_data();
    void whatsAddresses();
    void whatsAddressNotOpened_data();
    void whatsAddressNotOpened();
    void whatsLimparThenSend();
    void apenasNumeros_data();
    void apenasNumeros();
    void navigation();
    void documentMenu();
    void artifacts();
};

void TstEncaminhamento::openingShowsTheYearAndFiltroShowsAll()
{
    // The four rows sit one day either side of each edge of 2024, so the inclusive >= and <= of
    // the opening filter keep exactly rows 2 and 3.
    Fixture f;
    f.encaminhamento({1, QDate(2023, 12, 31), "ANTES"});
    f.encaminhamento({2, QDate(2024, 1, 1), "PRIMEIRO"});
    f.encaminhamento({3, QDate(2024, 12, 31), "ULTIMO"});
    f.encaminhamento({4, QDate(2025, 1, 1), "DEPOIS"});
    TFormCadastroEncaminhamento screen(*f.dm);
    screen.show();
    data::TableDataset *ds = f.dm->cdsaluno;
    // The filter is compared as text, dates written dd/MM/yyyy, so changing its spacing or date
    // format fails here even if the rows match.
    QCOMPARE(ds->filter(), QStringLiteral("data_atendimento>='01/01/2024' and data_atendimento<='31/12/2024'"));
    QVERIFY(ds->filtered());
    QCOMPARE(codigos(ds), (QStringList{"2", "3"}));
    QCOMPARE(label(&screen, "lbtotal"), QStringLiteral("2"));
    QCOMPARE(child<QDateEdit>(&screen, "DateTimePicker1")->date(), QDate(2024, 1, 1));
    QCOMPARE(child<QDateEdit>(&screen, "DateTimePicker2")->date(), QDate(2024, 12, 31));
    // Browse state: steps and fields.
    QVERIFY(child<QPushButton>(&screen, "bntnovo")->isEnabled());
    QVERIFY(!child<QPushButton>(&screen, "bntgravar")->isEnabled());
    QVERIFY(!editavel(child<QWidget>(&screen, "dbnome")));
    QVERIFY(child<QPushButton>(&screen, "bntfilaespera")->isEnabled());
    QVERIFY(child<QPushButton>(&screen, "bntwhats")->isEnabled());

    // "Filtro" switches filtering off instead of widening the dates, which is why all four rows,
    // including both outside 2024, come back.
    click(&screen, "bntfiltro");
    QVERIFY(!ds->filtered());
    QCOMPARE(codigos(ds), (QStringList{"1", "2", "3", "4"}));
    QCOMPARE(label(&screen, "lbtotal"), QStringLiteral("4"));

    // With 31/12/2024 to 30/06/2025, row 3 stays because the lower bound is inclusive and row 4
    // (01/01/2025) falls inside; rows 1 and 2 drop out.
    child<QDateEdit>(&screen, "DateTimePicker1")->setDate(QDate(2024, 12, 31));
    child<QDateEdit>(&screen, "DateTimePicker2")->setDate(QDate(2025, 6, 30));
    click(&screen, "bntdata");
    QCOMPARE(codigos(ds), (QStringList{"3", "4"}));
    QCOMPARE(label(&screen, "lbtotal"), QStringLiteral("2"));
    QVERIFY(f.messages.shown.isEmpty());
    click(&screen, "bntsair");
    QVERIFY(!screen.isVisible());
    // The close releases the shared datasets.
    QVERIFY(!f.dm->cdsaluno->isActive());
    QVERIFY(!f.dm->cdsvagas->isActive());
    QVERIFY(!f.dm->cdspresidente->isActive());
}

// The four rows cover every mix of the two shared datasets being already active, as if another
// window had read them, before the register opens.
void TstEncaminhamento::opensReadingEachTableOnce_data()
{
    QTest::addColumn<bool>("encaminhamentosAbertos");
    QTest::addColumn<bool>("vagasAbertas");
    QTest::newRow("neither open") << false << false;
    QTest::newRow("referrals read by another window") << true << false;
    QTest::newRow("vacancies read by another window") << false << true;
    QTest::newRow("both read by another window") << true << true;
}

// The register shows what the server holds as it opens, reading each table once: a table it had
// to open is not read again by the showing "Filtro", a table another window read earlier is.
void TstEncaminhamento::opensReadingEachTableOnce()
{
    QFETCH(bool, encaminhamentosAbertos);
    QFETCH(bool, vagasAbertas);
    Fixture f;
    f.vagas();
    f.encaminhamento({1, QDate(2024, 3, 1), "PRIMEIRO"});
    data::TableDataset *ds = f.dm->cdsaluno, *vagas = f.dm->cdsvagas;
    // Opening here, before rows 2 and vacancy 5 exist, leaves the dataset holding a stale read
    // that the register must replace.
    if (encaminhamentosAbertos)
        ds->open();
    if (vagasAbertas)
        vagas->open();
    // Saved after the other window read its rows.
    f.encaminhamento({2, QDate(2024, 3, 2), "SEGUNDO"});
    f.vaga(5, kBarao, kPeriodo, QStringLiteral("VESPERTINO"), 3);

    // The lambda counts only changes from inactive to active; its captured flag starts from the
    // dataset's current state, so a dataset already open is counted only once it is closed and
    // read again.
    int leiturasEncaminhamentos = 0, leiturasVagas = 0;
    const auto contaLeituras = [](data::TableDataset *d, int *leituras) {
        QObject::connect(d, &data::TableDataset::stateChanged, d, [d, leituras, ativo = d->isActive()]() mutable {
            if (d->isActive() && !ativo)
                ++*leituras;
            ativo = d->isActive();
        });
    };
    contaLeituras(ds, &leiturasEncaminhamentos);
    contaLeituras(vagas, &leiturasVagas);
    TFormCadastroEncaminhamento screen(*f.dm);
    screen.show();
    // Exactly one read each in every row: a stale dataset is read again once, a closed one is
    // opened once, and neither is then read a second time by the opening "Filtro".
    QCOMPARE(leiturasEncaminhamentos, 1);
    QCOMPARE(leiturasVagas, 1);
    QCOMPARE(codigos(ds), (QStringList{"1", "2"}));
    // Five vacancies: the four of vagas() plus vacancy 5, saved after any earlier read, which
    // proves that read was replaced.
    QCOMPARE(vagas->allRows({QStringLiteral("VAGA_CODIGO")}).size(), 5);
    // "Filtro" reads both again.
    click(&screen, "bntfiltro");
    QCOMPARE(leiturasEncaminhamentos, 2);
    QCOMPARE(leiturasVagas, 2);
}

void TstEncaminhamento::newReferralStamped()
{
    Fixture f;
    f.login();
    // The fixed clock is the only source of the stamps checked below: 05/03/2024 for both dates
    // and 14:37:52 for the time.
    seams::FixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(14, 37, 52)));
    TFormCadastroEncaminhamento screen(*f.dm);
    screen.show();
    data::TableDataset *ds = f.dm->cdsaluno;
    // "Novo" puts the dataset in Insert with a positive CODIGO already assigned, before anything
    // is typed.
    click(&screen, "bntnovo");
    QCOMPARE(ds->state(), data::TableDataset::State::Insert);
    QVERIFY(ds->asInteger("CODIGO") > 0);
    QCOMPARE(screen.focusWidget(), child<QWidget>(&screen, "dbnome"));
    QVERIFY(editavel(child<QWidget>(&screen, "dbnome")));
    QVERIFY(!editavel(child<QWidget>(&screen, "dbusuario")));
    QVERIFY(!editavel(child<QWidget>(&screen, "dbdataed")));
    QVERIFY(!child<QPushButton>(&screen, "bntfiltro")->isEnabled());
    QVERIFY(child<QPushButton>(&screen, "bntfilaespera")->isEnabled());
    QCOMPARE(child<QLineEdit>(&screen, "dbdataatendimento")->text(), QStringLiteral("05/03/2024"));
    // Typed in lower case; the where clause below looks for upper case, so finding the row at all
    // shows the name was upper-cased on save.
    QTest::keyClicks(child<QLineEdit>(&screen, "dbnome"), "maria da silva");
    click(&screen, "bntgravar");
    QCOMPARE(f.messages.texts(), QStringList{"Registro salvo com sucesso!"});
    const QString where = QStringLiteral(" from ENCAMINHAMENTO where NOME_ALUNO = 'MARIA DA SILVA'");
    QCOMPARE(f.servidor("select DATA_ATENDIMENTO" + where), QStringLiteral("05/03/2024"));
    QCOMPARE(f.servidor("select DATA_ED" + where), QStringLiteral("05/03/2024"));
    QCOMPARE(f.servidor("select HORA_ED" + where), QStringLiteral("14:37:52"));
    // The user is whoever f.login() logged in, which this expectation takes to be ANA.
    QCOMPARE(f.servidor("select USUARIO" + where), QStringLiteral("ANA"));
    QCOMPARE(f.servidor("select STATUS" + where), QStringLiteral("<null>"));
    QVERIFY(child<QPushButton>(&screen, "bntnovo")->isEnabled());
    QVERIFY(!editavel(child<QWidget>(&screen, "dbnome")));
}

void TstEncaminhamento::salvarNeedsAName_data()
{
    // Both rows must be refused: a name of blanks counts as no name.
    QTest::addColumn<QString>("nome");
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks") << QStringLiteral("   ");
}

void TstEncaminhamento::salvarNeedsAName()
{
    QFETCH(QString, nome);
    Fixture f;
    TFormCadastroEncaminhamento screen(*f.dm);
    screen.show();
    click(&screen, "bntnovo");
    QTest::keyClicks(child<QLineEdit>(&screen, "dbnome"), nome);
    // Focus is moved away first, so the later check shows the refusal itself put focus back on the
    // name.
    child<QWidget>(&screen, "dbresponsavel1")->setFocus();
    click(&screen, "bntgravar");
    QCOMPARE(f.messages.texts(), QStringList{QString::fromUtf8("O campo nome é obrigatório")});
    QCOMPARE(screen.focusWidget(), child<QWidget>(&screen, "dbnome"));
    QCOMPARE(f.dm->cdsaluno->state(), data::TableDataset::State::Insert);
    // Nothing reached the server, and the row stays in Insert so the clerk can finish it.
    QCOMPARE(f.servidor("select count(*) from ENCAMINHAMENTO"), QStringLiteral("0"));
    // The row cannot be left behind: "Sair" waits and the close box does nothing.
    QVERIFY(!child<QPushButton>(&screen, "bntsair")->isEnabled());
    // While the refused row is pending, closing the window is ignored; only "Cancelar" followed by
    // "Sair" closes it.
    screen.close();
    QVERIFY(screen.isVisible());
    click(&screen, "bntcancelar");
    click(&screen, "bntsair");
    QVERIFY(!screen.isVisible());
}

void TstEncaminhamento::alterarStamps()
{
    Fixture f;
    f.login();
    f.encaminhamento({7, QDate(2024, 2, 1), "JOAO"});
    // The row was attended on 01/02/2024; the clock reads 09/04/2024 08:05:30, so any stamp
    // showing the clock's date came from the change.
    seams::FixedClock clock(QDateTime(QDate(2024, 4, 9), QTime(8, 5, 30)));
    TFormCadastroEncaminhamento screen(*f.dm);
    screen.show();
    // "Editar" puts the row in Edit and focuses the attendance date, unlike "Novo", which focuses
    // the name.
    click(&screen, "bnteditar");
    QCOMPARE(f.dm->cdsaluno->state(), data::TableDataset::State::Edit);
    QCOMPARE(screen.focusWidget(), child<QWidget>(&screen, "dbdataatendimento"));
    click(&screen, "bntgravar");
    QCOMPARE(f.servidor("select DATA_ED from ENCAMINHAMENTO where CODIGO = 7"), QStringLiteral("09/04/2024"));
    QCOMPARE(f.servidor("select HORA_ED from ENCAMINHAMENTO where CODIGO = 7"), QStringLiteral("08:05:30"));
    QCOMPARE(f.servidor("select USUARIO from ENCAMINHAMENTO where CODIGO = 7"), QStringLiteral("ANA"));
    // The attendance date is the family's, not the change's.
    QCOMPARE(f.servidor("select DATA_ATENDIMENTO from ENCAMINHAMENTO where CODIGO = 7"),
             QStringLiteral("01/02/2024"));
}

void TstEncaminhamento::listColour()
{
    Fixture f;
    // Only row 1's status equals "ENCAMINHADO" exactly; row 2 has the same word in lower case and
    // is drawn plainly, so the match is case-sensitive.
    f.encaminhamento({1, QDate(2024, 2, 1), "A", {}, {}, {}, {}, "ENCAMINHADO"});
    f.encaminhamento({2, QDate(2024, 2, 2), "B", {}, {}, {}, {}, "encaminhado"});
    f.encaminhamento({3, QDate(2024, 2, 3), "C", {}, {}, {}, {}, "AGUARDANDO"});
    TFormCadastroEncaminhamento screen(*f.dm);
    screen.show();
    auto *grid = child<widgets::DBGrid>(&screen, "DBGrid1");
    QAbstractItemModel *m = grid->model();
    QCOMPARE(codigos(f.dm->cdsaluno), (QStringList{"1", "2", "3"}));
    for (int col = 0; col < m->columnCount(); ++col) {
        // Every column of the matching row is red (ff,00,00) and bold over the window colour.
        QCOMPARE(m->index(0, col).data(Qt::ForegroundRole).value<QColor>(), QColor(0xff, 0, 0));
        QVERIFY(m->index(0, col).data(Qt::FontRole).value<QFont>().bold());
        QCOMPARE(m->index(0, col).data(Qt::BackgroundRole).value<QColor>(), screen.palette().color(QPalette::Window));
        // The other rows carry no foreground role at all, so they fall back to the grid's default
        // colour.
        QVERIFY(!m->index(1, col).data(Qt::ForegroundRole).isValid());
        QVERIFY(!m->index(2, col).data(Qt::ForegroundRole).isValid());
    }
    QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("DATA"));
    QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("ALUNO"));
    QCOMPARE(m->headerData(3, Qt::Horizontal).toString(), QStringLiteral("CONTATO"));
    // The selected red row keeps the window colour under its cells.
    QCOMPARE(grid->currentIndex().row(), 0);
    const QRect cell = grid->visualRect(m->index(0, 1));
    // A pixel two in from the cell's left edge, at mid-height, must still be the window colour, so
    // the selection highlight is not painted over the red row.
    const QImage shot = grid->viewport()->grab().toImage();
    QCOMPARE(shot.pixelColor(cell.left() + 2, cell.center().y()), screen.palette().color(QPalette::Window));
}

void TstEncaminhamento::vacancyMatchFollowsGradeAndShift()
{
    Fixture f;
    f.vagas();
    // Rows 1 and 2 differ only by school, so each picks a different vacancy: 1 for the Arco row, 3
    // for the Barao row.
    f.encaminhamento({1, QDate(2024, 2, 1), "A", {}, kArco, kMaternal, "MATUTINO"});
    f.encaminhamento({2, QDate(2024, 2, 2), "B", {}, kBarao, kMaternal, "MATUTINO"});
    TFormCadastroEncaminhamento screen(*f.dm);
    screen.show();
    data::TableDataset *vagas = f.dm->cdsvagas;
    clickRow(&screen, 2);
    // The vacancy filter is built from the current referral's school, grade and shift, and is
    // compared as text, its spacing included.
    QCOMPARE(vagas->filter(),
             QStringLiteral("escola = 'E.E. BARAO DE VARGEDO'and serie ='MATERNAL I'and turno ='MATUTINO'"));
    QCOMPARE(codigos(vagas, "VAGA_CODIGO"), QStringList{"3"});
    clickRow(&screen, 1);
    // For row 1 only vacancy 1 matches: vacancy 2 is VESPERTINO and vacancy 4 is another grade.
    QCOMPARE(codigos(vagas, "VAGA_CODIGO"), QStringList{"1"});
    QCOMPARE(child<widgets::DBGrid>(&screen, "DBGrid2")->model()->rowCount(), 1);

    click(&screen, "bnteditar");
    // The school alone does not rebuild the match...
    pick(&screen, "dbescola", kBarao);
    QCOMPARE(codigos(vagas, "VAGA_CODIGO"), QStringList{"1"});
    // ...the grade and the shift do, with the school now shown.
    pick(&screen, "dbturno", "VESPERTINO");
    QCOMPARE(vagas->filter(),
             QStringLiteral("escola = 'E.E. BARAO DE VARGEDO'and serie ='MATERNAL I'and turno ='VESPERTINO'"));
    QVERIFY(codigos(vagas, "VAGA_CODIGO").isEmpty());
    pick(&screen, "dbescola", kArco);
    pick(&screen, "dbserie", kPeriodo);
    // Arco and the new grade with the shift still VESPERTINO match nothing; switching the shift to
    // MATUTINO then finds vacancy 4.
    QVERIFY(codigos(vagas, "VAGA_CODIGO").isEmpty());
    pick(&screen, "dbturno", "MATUTINO");
    QCOMPARE(codigos(vagas, "VAGA_CODIGO"), QStringList{"4"});
    // "Cancelar" discards the edited school, grade and shift.
    click(&screen, "bntcancelar");
}

void TstEncaminhamento::filaEspera_data()
{
    // Each row: the referral clicked first, the filter the queue must set, and the codes it must
    // then list in key order.
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("rows");

    // Row 3 has no status, so the queue is the rows with the same school, grade and shift and an
    // empty status: 3 and 6; 4 (URGENTE), 7 (other school) and 2 (other shift) stay out.
    QTest::newRow("empty status")
        << 3
        << QStringLiteral("NOME_ESCOLAS = 'CMEI ARCO-IRIS'and nomes_series ='MATERNAL I'and nomes_turnos "
                          "='MATUTINO'and status =''")
        << QStringList{"3", "6"};
    // Row 5 waits, so the queue is 1, 5, 8: dated May, March and January, listed by key and not by
    // date.
    QTest::newRow("waiting")
        << 5
        << QStringLiteral("NOME_ESCOLAS = 'CMEI ARCO-IRIS'and nomes_series ='MATERNAL I'and nomes_turnos "
                          "='MATUTINO'and status ='AGUARDANDO'")
        << QStringList{"1", "5", "8"};
}

void TstEncaminhamento::filaEspera()
{
    QFETCH(int, codigo);
    QFETCH(QString, filter);
    QFETCH(QStringList, rows);
    Fixture f;
    // Registered out of key order on purpose: the queue is by key.
    f.encaminhamento({8, QDate(2024, 1, 2), "H", {}, kArco, kMaternal, "MATUTINO", "AGUARDANDO"});
    f.encaminhamento({1, QDate(2024, 5, 2), "A", {}, kArco, kMaternal, "MATUTINO", "AGUARDANDO"});
    f.encaminhamento({5, QDate(2024, 3, 2), "E", {}, kArco, kMaternal, "MATUTINO", "AGUARDANDO"});
    f.encaminhamento({2, QDate(2024, 2, 2), "B", {}, kArco, kMaternal, "VESPERTINO", "AGUARDANDO"});
    f.encaminhamento({3, QDate(2024, 2, 3), "C", {}, kArco, kMaternal, "MATUTINO"});
    f.encaminhamento({6, QDate(2024, 2, 6), "F", {}, kArco, kMaternal, "MATUTINO"});
    f.encaminhamento({4, QDate(2024, 2, 4), "D", {}, kArco, kMaternal, "MATUTINO", "URGENTE"});
    f.encaminhamento({7, QDate(2024, 2, 7), "G", {}, kBarao, kMaternal, "MATUTINO"});
    TFormCadastroEncaminhamento screen(*f.dm);
    screen.show();
    clickRow(&screen, codigo);
    click(&screen, "bntfilaespera");
    data::TableDataset *ds = f.dm->cdsaluno;
    QCOMPARE(ds->filter(), filter);
    // The queue sets the order by "codigo" on the shared dataset; the check after "Sair" shows
    // closing does not put it back.
    QCOMPARE(ds->indexFieldNames(), QStringLiteral("codigo"));
    QCOMPARE(codigos(ds), rows);
    QCOMPARE(label(&screen, "lbtotal"), QString::number(rows.size()));
    // The cursor stays on the referral that opened the queue.
    QCOMPARE(ds->asInteger("CODIGO"), codigo);
    click(&screen, "bntsair");
    // The order stays on the shared dataset.
    QCOMPARE(ds->indexFieldNames(), QStringLiteral("codigo"));
}

void TstEncaminhamento::queuePositionFollowsCursor()
{
    Fixture f;
    // Codes 10 to 40 are dated 9, 8, 7 and 6 June, the reverse of key order, so a position worked
    // out by date would come out wrong.
    for (int i = 1; i <= 4; ++i)
        f.encaminhamento({i * 10, QDate(2024, 6, 10 - i), QStringLiteral("N%1").arg(i), {}, kArco, kMaternal,
                          "MATUTINO", "AGUARDANDO"});
    // Row 99 has another status and is never part of the queue.
    f.encaminhamento({99, QDate(2024, 6, 1), "OUTRO", {}, kArco, kMaternal, "MATUTINO", "ESTUDANDO"});
    TFormCadastroEncaminhamento screen(*f.dm);
    screen.show();
    QCOMPARE(label(&screen, "lbposicao"), QString());
    // Row 30 is third of 10, 20, 30 and 40, hence "3 de 4".
    clickRow(&screen, 30);
    click(&screen, "bntfilaespera");
    QCOMPARE(label(&screen, "lbposicao"), QString::fromUtf8("Posição na fila: 3 de 4"));
    clickRow(&screen, 10);
    QCOMPARE(label(&screen, "lbposicao"), QString::fromUtf8("Posição na fila: 1 de 4"));
    auto *grid = child<widgets::DBGrid>(&screen, "DBGrid1");
    grid->setFocus();
    // Moving down by key from 10 reaches 20, and the label follows the cursor itself, not only
    // clicks.
    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(f.dm->cdsaluno->asInteger("CODIGO"), 20);
    QCOMPARE(label(&screen, "lbposicao"), QString::fromUtf8("Posição na fila: 2 de 4"));
    // Another filter ends the queue, and with it the position.
    click(&screen, "bntfiltro");
    QCOMPARE(label(&screen, "lbposicao"), QString());
    // Nothing was stored.
    QCOMPARE(f.dm->cdsaluno->changeCount(), 0);
}

void TstEncaminhamento::searchBoxes_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("rows");
    // Lower-case input is upper-cased and given a trailing %, so 'MAR%' matches MARIA SILVA (1)
    // and MARCOS (3).
    QTest::newRow("aluno, typed in lower case") << "EditAluno" << "mar" << "NOME_ALUNO like 'MAR%'" << QStringList{"1", "3"};
    // A % typed first is kept, and the trailing one is still added: '%SILVA%' matches 1 and 2.
    QTest::newRow("aluno, % inside") << "EditAluno" << "%SILVA" << "NOME_ALUNO like '%SILVA%'"
                                     << QStringList{"1", "2"};
    // Digits fill the telephone mask from its start, so "2799" becomes "(27)99" and matches 1 and
    // 2, not 3 with (28).
    QTest::newRow("telephone, area code and start") << "EditTelefone" << "2799" << "CONTATO_1 like '(27)99%'"
                                                    << QStringList{"1", "2"};
    // The whole number, laid into the mask, leaves only row 2, since row 3 differs in its first
    // two digits.
    QTest::newRow("telephone, whole number")
        << "EditTelefone" << "27998765432" << "CONTATO_1 like '(27)99876-5432%'" << QStringList{"2"};
}

void TstEncaminhamento::searchBoxes()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, filter);
    QFETCH(QStringList, rows);
    Fixture f;
    f.encaminhamento({1, QDate(2024, 2, 1), "MARIA SILVA", {}, {}, {}, {}, {}, "(27)99111-2222"});
    f.encaminhamento({2, QDate(2024, 2, 2), "ANA SILVA", {}, {}, {}, {}, {}, "(27)99876-5432"});
    f.encaminhamento({3, QDate(2024, 2, 3), "MARCOS", {}, {}, {}, {}, {}, "(28)99876-5432"});
    TFormCadastroEncaminhamento screen(*f.dm);
    screen.show();
    auto *edit = child<QLineEdit>(&screen, box);
    // A click into the box first clears every search.
    QTest::mouseClick(edit, Qt::LeftButton);
    QVERIFY(!f.dm->cdsaluno->filtered());
    // The cursor goes to the start so the typed digits fill the mask from its first place.
    edit->setCursorPosition(0);
    QTest::keyClicks(edit, typed);
    QCOMPARE(f.dm->cdsaluno->filter(), filter);
    QCOMPARE(codigos(f.dm->cdsaluno), rows);
    // The name label follows the current row, which after filtering is the first row left.
    QCOMPARE(label(&screen, "lb_nome"), f.dm->cdsaluno->asString("NOME_ALUNO"));
    // "Total Geral " counts the rows shown, whatever filtered them.
    QCOMPARE(label(&screen, "lbtotal"), QString::number(rows.size()));
}

// Rows a search window left filtered are said so ("Filtro ativo"), counted, and given back whole
// by "Limpar filtro"; the register's own searches are no such filter.
void TstEncaminhamento::rowsFilteredElsewhereAreSaidSo()
{
    Fixture f;
    f.encaminhamento({1, QDate(2024, 2, 1), "MARIA SILVA", {}, {}, {}, {}, {}, "(27)99111-2222"});
    f.encaminhamento({2, QDate(2024, 2, 2), "ANA SILVA", {}, {}, {}, {}, {}, "(27)99876-5432"});
    f.encaminhamento({3, QDate(2024, 2, 3), "MARCOS", {}, {}, {}, {}, {}, "(28)99876-5432"});
    TFormCadastroEncaminhamento screen(*f.dm);
    screen.show();
    auto *faixa = child<QWidget>(&screen, "pnlfiltroativo");
    QVERIFY(!faixa->isVisible());
    // What the quick search leaves behind when it closes.
    data::TableDataset *ds = f.dm->cdsaluno;
    // Setting the filter straight on the dataset, not through a box, is what the strip reacts to:
    // MARIA and MARCOS remain, counted as 2.
    ds->setFilter(QStringLiteral("NOME_ALUNO like 'MAR%'"));
    ds->setFiltered(true);
    QVERIFY(faixa->isVisible());
    QCOMPARE(label(&screen, "lbfiltroativo"), QStringLiteral("Filtro ativo"));
    QCOMPARE(label(&screen, "lbtotal"), QStringLiteral("2"));
    click(&screen, "bntlimparfiltroativo");
    QVERIFY(!faixa->isVisible());
    QCOMPARE(codigos(ds), (QStringList{"1", "2", "3"}));
    QCOMPARE(label(&screen, "lbtotal"), QStringLiteral("3"));
    // The register's own search is what its box says: no strip.
    auto *aluno = child<QLineEdit>(&screen, "EditAluno");
    QTest::mouseClick(aluno, Qt::LeftButton);
    // The register's own box filters down to row 2 while the strip stays hidden.
    QTest::keyClicks(aluno, "ana");
    QCOMPARE(codigos(ds), QStringList{"2"});
    QVERIFY(!faixa->isVisible());
}

// A note typed or pasted in lower case is kept in upper case, so the "OBS" search finds it.
void TstEncaminhamento::obsFoundByTheObsSearch_data()
{
    QTest::addColumn<bool>("colado");
    QTest::newRow("digitada") << false;
    QTest::newRow("colada") << true;
}

void TstEncaminhamento::obsFoundByTheObsSearch()
{
    QFETCH(bool, colado);
    Fixture f;
    TFormCadastroEncaminhamento screen(*f.dm);
    screen.show();
    click(&screen, "bntnovo");
    QTest::keyClicks(child<QLineEdit>(&screen, "dbnome"), "JOANA");
    auto *obs = child<QPlainTextEdit>(&screen, "dbobs");
    obs->setFocus();
    if (colado) {
        // Pasting inserts text without key presses, so the upper-casing has to act on the content
        // and not only on keystrokes.
        QApplication::clipboard()->setText(QStringLiteral("irma na escola"));
        obs->paste();
    } else {
        QTest::keyClicks(obs, QStringLiteral("irma na escola"));
    }
    click(&screen, "bntgravar");
    QCOMPARE(f.servidor("select OBS from ENCAMINHAMENTO"), QStringLiteral("IRMA NA ESCOLA"));
    auto *busca = child<QLineEdit>(&screen, "EditObs");
    QTest::mouseClick(busca, Qt::LeftButton);
    // The search is typed in lower case and still finds the one stored row.
    QTest::keyClicks(busca, QStringLiteral("irm"));
    QCOMPARE(codigos(f.dm->cdsaluno).size(), 1);
}

void TstEncaminhamento::birthDateLabels_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("labels");
    // The digits go into the date mask: a real date, nothing, and 31 February, which the mask
    // takes but no calendar has.
    QTest::newRow("a date") << "15032021" << true;
    QTest::newRow("blank") << "" << false;
    QTest::newRow("impossible date") << "31022021" << false;
}

void TstEncaminhamento::birthDateLabels()
{
    QFETCH(QString, typed);
    QFETCH(bool, labels);
    Fixture f;
    // The clock is fixed so the age and grade labels, compared against the same rule functions, do
    // not change with the day the test runs.
    seams::FixedClock clock(QDate(2024, 6, 1));
    f.encaminhamento({1, QDate(2024, 2, 1), "A", QDate(2019, 1, 10)});
    TFormCadastroEncaminhamento screen(*f.dm);
    screen.show();
    // The window must be active so that moving focus really fires the field's exit handling.
    screen.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    QCOMPARE(label(&screen, "lb_idade"), rules::fnc_retorna_idade(QDate(2019, 1, 10)));
    QCOMPARE(label(&screen, "lb_serie"), rules::ValidarIdadeCompleta(QDate(2019, 1, 10)));
    click(&screen, "bnteditar");
    auto *nasc = child<QLineEdit>(&screen, "dbdatanasc");
    nasc->setFocus();
    nasc->selectAll();
    QTest::keyClick(nasc, Qt::Key_Delete);
    nasc->setCursorPosition(0);
    QTest::keyClicks(nasc, typed);
    // Leaving the field is what updates the labels; the events are processed before checking.
    child<QWidget>(&screen, "dbresponsavel1")->setFocus();
    QApplication::processEvents();
    // No error box, whatever was typed.
    QVERIFY2(f.messages.shown.isEmpty(), qPrintable(f.messages.texts().join('|')));
    if (labels) {
        QCOMPARE(nasc->text(), QStringLiteral("15/03/2021"));
        QCOMPARE(label(&screen, "lb_idade"), rules::fnc_retorna_idade(QDate(2021, 3, 15)));
        QCOMPARE(label(&screen, "lb_serie"), rules::ValidarIdadeCompleta(QDate(2021, 3, 15)));
        QVERIFY(!label(&screen, "lb_serie").isEmpty());
    } else {
        QCOMPARE(label(&screen, "lb_idade"), QString());
        QCOMPARE(label(&screen, "lb_serie"), QString());
    }
    // The impossible date is left as typed, and with it both labels are emptied.
    if (typed == QLatin1String("31022021"))
        QCOMPARE(nasc->text(), QStringLiteral("31/02/2021")); // left as typed
    click(&screen, "bntcancelar");
    QVERIFY(f.messages.shown.isEmpty());
}

void TstEncaminhamento::rowWithoutBirthDate()
{
    Fixture f;
    seams::FixedClock clock(QDate(2024, 6, 1));
    f.encaminhamento({1, QDate(2024, 2, 1), "COM DATA", QDate(2020, 5, 1)});
    f.encaminhamento({2, QDate(2024, 2, 2), "SEM DATA"});
    TFormCadastroEncaminhamento screen(*f.dm);
    screen.show();
    QCOMPARE(label(&screen, "lb_nome"), QStringLiteral("COM DATA"));
    QVERIFY(!label(&screen, "lb_idade").isEmpty());
    clickRow(&screen, 2);
    QCOMPARE(label(&screen, "lb_nome"), QStringLiteral("SEM DATA"));
    // A row without a birth date empties both labels instead of keeping the previous row's values.
    QCOMPARE(label(&screen, "lb_idade"), QString());
    QCOMPARE(label(&screen, "lb_serie"), QString());
    clickRow(&screen, 1);
    QCOMPARE(label(&screen, "lb_idade"), rules::fnc_retorna_idade(QDate(2020, 5, 1)));
    QCOMPARE(label(&screen, "lb_serie"), rules::ValidarIdadeCompleta(QDate(2020, 5, 1)));
    // The arrow keys: the labels are those of the row the list moved to.
    auto *grid = child<widgets::DBGrid>(&screen, "DBGrid1");
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(f.dm->cdsaluno->asInteger("CODIGO"), 2);
    QCOMPARE(label(&screen, "lb_nome"), QStringLiteral("SEM DATA"));
    QCOMPARE(label(&screen, "lb_idade"), QString());
    QTest::keyClick(grid, Qt::Key_Up);
    QCOMPARE(label(&screen, "lb_nome"), QStringLiteral("COM DATA"));
    QCOMPARE(label(&screen, "lb_idade"), rules::fnc_retorna_idade(QDate(2020, 5, 1)));
    QVERIFY2(f.messages.shown.isEmpty(), qPrintable(f.messages.texts().join('|')));
    // The name blinks by its colour, and stays in its place.
    auto *nome = child<QLabel>(&screen, "lb_nome");
    // Shown means the text colour's alpha is above zero; blinking changes the colour, not
    // visibility, so the label keeps its place, and QTRY waits up to 1000 ms for one change.
    auto aceso = [nome] { return nome->palette().color(QPalette::WindowText).alpha() > 0; };
    const bool before = aceso();
    const QRect onde = nome->geometry();
    QTRY_VERIFY_WITH_TIMEOUT(aceso() != before, 1000);
    QVERIFY(nome->isVisible());
    QCOMPARE(nome->geometry(), onde);
}

void TstEncaminhamento::cpfOnExit_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("escape");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("kept");
    // A valid number is kept in mask form with no message.
    QTest::newRow("valid") << "12345678909" << false << QStringList{} << "123.456.789-09";
    // Eleven digits with a wrong check give one message; the text stays and focus is sent back to
    // the field.
    QTest::newRow("eleven digits, wrong check") << "12345678900" << false
                                                << QStringList{QString::fromUtf8("CPF INVÁLIDO")} << "123.456.789-00";
    // A partly typed number gives no message, and the unfilled places stay blank in the mask.
    QTest::newRow("half typed") << "123456" << false << QStringList{} << "123.456.   -  ";
    // Escape empties the field back to the bare mask, so the wrong digits raise no message.
    QTest::newRow("escape empties") << "12345678900" << true << QStringList{} << "   .   .   -  ";
}

void TstEncaminhamento::cpfOnExit()
{
    QFETCH(QString, typed);
    QFETCH(bool, escape);
    QFETCH(QStringList, messages);
    QFETCH(QString, kept);
    Fixture f;
    f.encaminhamento({1, QDate(2024, 2, 1), "A"});
    TFormCadastroEncaminhamento screen(*f.dm);
    screen.show();
    screen.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    click(&screen, "bnteditar");
    auto *cpf = child<QLineEdit>(&screen, "dbcpf");
    cpf->setFocus();
    cpf->setCursorPosition(0);
    QTest::keyClicks(cpf, typed);
    if (escape)
        QTest::keyClick(cpf, Qt::Key_Escape);
    // Escape in the field does not close the screen.
    QVERIFY(screen.isVisible());
    child<QWidget>(&screen, "dbbairro")->setFocus();
    QApplication::processEvents();
    QCOMPARE(f.messages.texts(), messages);
    // The kept text includes the mask's dots, dash and blanks.
    QCOMPARE(rules::textoDoCampo(cpf), kept);
    if (!messages.isEmpty())
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(cpf));
}

// Types `value` into the quantity cell of the vacancy grid under the list and leaves the column
// with Tab.
static void corrigeQuantidade(QWidget *screen, const QString &value)
{
    auto *grid = child<widgets::DBGrid>(screen, "DBGrid2");
    // At least one vacancy must be listed, so the caller has picked a referral with a match.
    QVERIFY(grid->model()->rowCount() > 0);
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 0));
    // F2 opens the editor of cell (0,0), which takes focus and is found as the focused widget.
    QTest::keyClick(grid, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY2(editor, "no cell editor");
    editor->selectAll();
    QTest::keyClicks(editor, value);
    // Tab commits the value and moves to column 1, which the next line checks.
    QTest::keyClick(editor, Qt::Key_Tab);
    QCOMPARE(grid->currentIndex().column(), 1);
}

void TstEncaminhamento::vacancyCorrectionStored()
{
    Fixture f;
    f.vagas();
    f.encaminhamento({1, QDate(2024, 2, 1), "A", {}, kArco, kMaternal, "MATUTINO"});
    {
        TFormCadastroEncaminhamento screen(*f.dm);
        screen.show();
        screen.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        clickRow(&screen, 1);
        corrigeQuantidade(&screen, "9");
        QVERIFY2(f.messages.shown.isEmpty(), qPrintable(f.messages.texts().join('|')));
        // The correction went to the server at once, and nothing is left pending in the dataset.
        QCOMPARE(f.servidor("select QTD_VAGAS from VAGAS where VAGA_CODIGO = 1"), QStringLiteral("9"));
        QCOMPARE(f.dm->cdsvagas->changeCount(), 0);
        // The referral was not touched.
        QCOMPARE(f.dm->cdsaluno->state(), data::TableDataset::State::Browse);
        click(&screen, "bntsair");
        QVERIFY(!screen.isVisible());
    }
    TFormCadastroVagas vagas(*f.dm);
    vagas.show();
    // The vacancy screen reads the corrected quantity back.
    data::TableDataset *ds = f.dm->cdsvagas;
    QVERIFY(ds->locate(QStringLiteral("VAGA_CODIGO"), {fb::Value(qint64(1))}));
    QCOMPARE(ds->asInteger("QTD_VAGAS"), 9);
    QCOMPARE(child<QLabel>(&vagas, "lbqtdv")->text(), QStringLiteral("22")); // 9 + 2 + 7 + 4
    click(&vagas, "bntsair");
}

void TstEncaminhamento::vacancyCorrectionRefused()
{
    Fixture f;
    f.vagas();
    f.encaminhamento({1, QDate(2024, 2, 1), "A", {}, kArco, kMaternal, "MATUTINO"});
    TFormCadastroEncaminhamento screen(*f.dm);
    screen.show();
    screen.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    clickRow(&screen, 1);
    // Another workstation changed the row in the meantime.
    f.db.attachment().executeOnce(QStringLiteral("update VAGAS set QTD_VAGAS = 6 where VAGA_CODIGO = 1"));
    // The grid still holds the quantity read before the server's row became 6.
    corrigeQuantidade(&screen, "9");
    QCOMPARE(f.messages.shown.size(), 1);
    QVERIFY2(f.messages.texts()[0].startsWith(QString::fromUtf8("Registro não foi salvo\n")),
             qPrintable(f.messages.texts()[0]));
    // The server keeps 6, and the correction stays pending, counted as one change.
    QCOMPARE(f.servidor("select QTD_VAGAS from VAGAS where VAGA_CODIGO = 1"), QStringLiteral("6"));
    QCOMPARE(f.dm->cdsvagas->changeCount(), 1);
    // "Filtro" does not drop it either.
    click(&screen, "bntfiltro");
    QCOMPARE(f.dm->cdsvagas->changeCount(), 1);

    // Closing asks; "No" keeps the screen and the correction.
    f.messages.answers << QMessageBox::No;
    // Queued answers are taken in order: No first, then Yes for the second "Sair".
    click(&screen, "bntsair");
    QVERIFY(screen.isVisible());
    // The close asks a question, shown with the question icon.
    QCOMPARE(f.messages.shown.last().icon, seams::Icon::Question);
    QVERIFY(f.messages.texts().last().contains(QString::fromUtf8("não foi gravada no servidor")));
    QCOMPARE(f.dm->cdsvagas->changeCount(), 1);
    // "Yes" gives it up and closes.
    f.messages.answers << QMessageBox::Yes;
    click(&screen, "bntsair");
    QVERIFY(!screen.isVisible());
    QCOMPARE(f.servidor("select QTD_VAGAS from VAGAS where VAGA_CODIGO = 1"), QStringLiteral("6"));
}

void TstEncaminhamento::deleteLeavesVacancies()
{
    Fixture f;
    f.vagas();
    f.encaminhamento({1, QDate(2024, 2, 1), "A", {}, kArco, kMaternal, "MATUTINO", "ENCAMINHADO"});
    f.encaminhamento({2, QDate(2024, 2, 2), "B", {}, kArco, kMaternal, "MATUTINO"});
    // The quantities of every vacancy as one text, so the comparison after the delete shows none
    // of them changed.
    const QString antes = f.servidor("select list(VAGA_CODIGO || ':' || QTD_VAGAS, ',') from VAGAS");
    TFormCadastroEncaminhamento screen(*f.dm);
    screen.show();
    clickRow(&screen, 1);
    // One confirmation with the text and caption checked below; afterwards only referral 2 is
    // left, on the server and in the list.
    click(&screen, "bntexcluir");
    QCOMPARE(f.messages.shown.size(), 1);
    QCOMPARE(f.messages.shown[0].text, QStringLiteral("Deseja Excluir o cadastro?"));
    QCOMPARE(f.messages.shown[0].caption, QStringLiteral("Excluir Cadastro"));
    QCOMPARE(f.servidor("select count(*) from ENCAMINHAMENTO"), QStringLiteral("1"));
    QCOMPARE(f.servidor("select list(VAGA_CODIGO || ':' || QTD_VAGAS, ',') from VAGAS"), antes);
    QCOMPARE(codigos(f.dm->cdsaluno), QStringList{"2"});
}

void TstEncaminhamento::whatsFromRegister()
{
    Fixture f;
    f.encaminhamento({1, QDate(2024, 2, 1), "A", {}, {}, {}, {}, {}, "(27)99876-5432"});
    TFormCadastroEncaminhamento screen(*f.dm);
    screen.show();
    bool seen = false;
    // The messaging window is modal, so the click below waits inside its loop; a zero timer runs
    // this code in that loop once the window is up.
    QTimer::singleShot(0, this, [&] {
        auto *whats = qobject_cast<TFormWhats *>(QApplication::activeModalWidget());
        QVERIFY(whats);
        // A QVERIFY in the lambda returns only from the lambda, so the flag is checked after the
        // click to prove the code ran.
        seen = true;
        QCOMPARE(whats->windowTitle(), QStringLiteral("ENVIO DE MENSAGEM VIA WHATSAPP"));
        QCOMPARE(child<QLineEdit>(whats, "edt_ddi")->text(), QStringLiteral("55"));
        QCOMPARE(child<QLineEdit>(whats, "edtnome")->text(), QStringLiteral("SME- SECRETARIA DE VEZEDUDE"));
        // "bntbuscar" fills the number with the digits of the current referral's contact,
        // (27)99876-5432.
        click(whats, "bntbuscar");
        QCOMPARE(child<QLineEdit>(whats, "edtnumero")->text(), QStringLiteral("27998765432"));
        // The close box does nothing.
        whats->close();
        QVERIFY(whats->isVisible());
        // "bntdireto" opens the address and closes the window, which ends its loop so the click
        // above returns.
        click(whats, "bntdireto");
    });
    click(&screen, "bntwhats");
    QVERIFY(seen);
    // The opened address is the base, "/send/?phone=", 55 and the eleven digits.
    QCOMPARE(f.shell.opened, QStringList{kEndpoint + "/send/?phone=5527998765432"});
    QVERIFY(f.messages.shown.isEmpty());
}

void TstEncaminhamento::whatsAddresses_data()
{
    QTest::addColumn<QString>("ddi");
    QTest::addColumn<QString>("numero");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("address"); // empty: nothing opened, the one message shown

    const QString sme = QStringLiteral("SME- SECRETARIA DE VEZEDUDE");
    // "bntdireto" sends no text and needs no name or message; an empty number still opens with 55
    // alone.
    QTest::newRow("direct") << "55" << "27998765432" << sme << "" << "bntdireto"
                            << kEndpoint + "/send/?phone=5527998765432";
    QTest::newRow("direct, empty telephone") << "55" << "" << sme << "" << "bntdireto"
                                             << kEndpoint + "/send/?phone=55";
    // With edt_ddi empty, the phone is just the typed number.
    QTest::newRow("direct, empty country code") << "" << "27998765432" << sme << "" << "bntdireto"
                                                << kEndpoint + "/send/?phone=27998765432";
    // Each special character is percent-encoded: & as %26, # as %23, % as %25, + as %2B and the
    // line break as %0A; the text starts with a greeting and the name and ends with a line break.
    QTest::newRow("two lines with & # + % and accents")
        << "55" << "27998765432" << sme << QString::fromUtf8("Matrícula & vaga #2\n50% + 1") << "bntenviar"
        << kEndpoint +
               "/send/?phone=5527998765432&text=Ol%C3%A1%2C%20aqui%20%C3%A9%3A%20SME-%20SECRETARIA%20DE%20"
               "VEZEDUDE%2C%20Matr%C3%ADcula%20%26%20vaga%20%232%0A50%25%20%2B%201%0A";
    // A number typed with parentheses and a space is not reduced to digits; those characters are
    // encoded as they are.
    QTest::newRow("typed telephone kept as typed")
        << "55" << "(27) 9" << "ANA" << "oi" << "bntenviar"
        << kEndpoint + "/send/?phone=55%2827%29%209&text=Ol%C3%A1%2C%20aqui%20%C3%A9%3A%20ANA%2C%20oi%0A";
    // A message already ending in a line break gets no second one, giving the same address as
    // "oi".
    QTest::newRow("message ending in a line break")
        << "55" << "27998765432" << "ANA" << "oi\n" << "bntenviar"
        << kEndpoint + "/send/?phone=5527998765432&text=Ol%C3%A1%2C%20aqui%20%C3%A9%3A%20ANA%2C%20oi%0A";
    // With a message, an empty number, name or message is refused with the one message and nothing
    // opened.
    QTest::newRow("no telephone") << "55" << "" << sme << "oi" << "bntenviar" << "";
    QTest::newRow("no name") << "55" << "27998765432" << "" << "oi" << "bntenviar" << "";
    QTest::newRow("no message") << "55" << "27998765432" << sme << "" << "bntenviar" << "";
}

void TstEncaminhamento::whatsAddresses()
{
    QFETCH(QString, ddi);
    QFETCH(QString, numero);
    QFETCH(QString, nome);
    QFETCH(QString, mensagem);
    QFETCH(QString, button);
    QFETCH(QString, address);
    Fixture f;
    TFormWhats whats([] { return QString(); });
    whats.show();
    child<QLineEdit>(&whats, "edt_ddi")->setText(ddi);
    child<QLineEdit>(&whats, "edtnumero")->setText(numero);
    child<QLineEdit>(&whats, "edtnome")->setText(nome);
    child<QPlainTextEdit>(&whats, "Memo1")->setPlainText(mensagem);
    click(&whats, button);
    // An empty expected address means refusal: nothing opened, one message, and the window stays
    // open.
    if (address.isEmpty()) {
        QVERIFY(f.shell.opened.isEmpty());
        QCOMPARE(f.messages.texts(), QStringList{"Por favor preencha todos os campos"});
        QVERIFY(whats.isVisible());
        return;
    }
    QCOMPARE(f.shell.opened, QStringList{address});
    QVERIFY(f.messages.shown.isEmpty());
    // A successful opening closes the window.
    QVERIFY(!whats.isVisible());
    // What the service reads back is exactly what was typed.
    const QUrlQuery query(QUrl(address).query());
    QCOMPARE(query.queryItemValue("phone", QUrl::FullyDecoded), ddi + numero);
    if (button == QLatin1String("bntenviar"))
        QCOMPARE(query.queryItemValue("text", QUrl::FullyDecoded),
                 QString::fromUtf8("Olá, aqui é: ") + nome + ", " + mensagem + (mensagem.endsWith('\n') ? "" : "\n"));
}

// A workstation that cannot open the address: the clerk is told, nothing is called sent, and the
// screen stays with what was typed.
void TstEncaminhamento::whatsAddressNotOpened_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("ENVIAR - COM MSG") << "bntenviar";
    QTest::newRow("DIRETO SEM MSG") << "bntdireto";
}

void TstEncaminhamento::whatsAddressNotOpened()
{
    QFETCH(QString, button);
    Fixture f;
    // The recording shell reports failure but still records the attempt, hence one entry.
    f.shell.openSucceeds = false;
    TFormWhats whats([] { return QString(); });
    whats.show();
    child<QLineEdit>(&whats, "edtnumero")->setText("27998765432");
    child<QPlainTextEdit>(&whats, "Memo1")->setPlainText("oi");
    click(&whats, button);
    QCOMPARE(f.shell.opened.size(), 1);
    // The one message is the window's own, and the typed message is kept for another try.
    QCOMPARE(f.messages.texts(), QStringList{TFormWhats::msgNaoAbriu()});
    QVERIFY(whats.isVisible());
    QCOMPARE(child<QPlainTextEdit>(&whats, "Memo1")->toPlainText(), QStringLiteral("oi"));
}

void TstEncaminhamento::whatsLimparThenSend()
{
    Fixture f;
    TFormWhats whats([] { return QString(); });
    whats.show();
    child<QLineEdit>(&whats, "edtnumero")->setText("27998765432");
    child<QPlainTextEdit>(&whats, "Memo1")->setPlainText("oi");
    // "Limpar" empties edt_ddi and edtnome too, and puts focus on the number.
    click(&whats, "bntlimpar");
    for (const char *name : {"edt_ddi", "edtnumero", "edtnome"})
        QCOMPARE(child<QLineEdit>(&whats, name)->text(), QString());
    QCOMPARE(child<QPlainTextEdit>(&whats, "Memo1")->toPlainText(), QString());
    QCOMPARE(whats.focusWidget(), child<QWidget>(&whats, "edtnumero"));
    child<QLineEdit>(&whats, "edtnumero")->setText("27998765432");
    child<QPlainTextEdit>(&whats, "Memo1")->setPlainText("oi");
    // Only the number and message are filled again; the name is still empty, so sending is
    // refused.
    click(&whats, "bntenviar");
    QCOMPARE(f.messages.texts(), QStringList{"Por favor preencha todos os campos"});
    QVERIFY(f.shell.opened.isEmpty());
    click(&whats, "bntsair");
    QVERIFY(!whats.isVisible());
}

void TstEncaminhamento::apenasNumeros_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    // Only digits are kept: the mask's brackets, dash and blanks are dropped.
    QTest::newRow("masked telephone") << "(27)99876-5432" << "27998765432";
    // A blank mask gives an empty string, the same as no input at all.
    QTest::newRow("blank mask") << "(  )     -    " << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("letters and blanks") << " 1a2 b3 " << "123";
    // The digit from another script is dropped and only 4 is kept.
    QTest::newRow("other scripts' digits") << QString::fromUtf8("٣4") << "4";
}

void TstEncaminhamento::apenasNumeros()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(TFormWhats::ApenasNumerosStr(in), out);
}

void TstEncaminhamento::navigation()
{
    Fixture f;
    QStringList shown;
    // While this guard exists, opened screens are recorded by class name instead of being
    // displayed.
    app::Navigation::ScopedExibidor exibidor([&](QWidget *w) { shown << w->metaObject()->className(); });
    const app::Destino *d = app::Navigation::destino(QStringLiteral("TFormCadastroEncaminhamento"));
    QVERIFY(d);
    QVERIFY(d->disponivel());
    QCOMPARE(d->abertura, app::Abertura::Modal);
    // Opening by name with no parent shows exactly one screen of that class.
    app::Navigation::abrir(QStringLiteral("TFormCadastroEncaminhamento"), nullptr);
    QCOMPARE(shown, QStringList{"TFormCadastroEncaminhamento"});
}

void TstEncaminhamento::documentMenu()
{
    // "Relatorios" in the menu's order; each document entry opens its document over the current
    // row, previewed over this screen.
    Fixture f;
    f.encaminhamento({1, QDate(2024, 3, 1), "PRIMEIRO"});
    // Six menu entries, but only five documents below, because "Pesquisas Avançadas" is not
    // triggered.
    const QStringList ordem{"Declaracao Sem vaga", "Lista de Espera", "Comprovante de Cadastro",
                            "Encaminhamento Completo", "Pesquisas Avançadas", "Ficha de Encaminhamento"};
    const QStringList documentos{"TRelDeclaracaoVaga", "TRelProcuraVaga", "TRelComprovanteCadastro",
                                 "TRelEncaminhamento", "TFormReEncaminhamentoFicha"};
    // While the guard exists, previews are recorded with their parent and pages instead of shown.
    reports::RecordingPreview preview;
    reports::ScopedPreview previewGuard(&preview);
    TFormCadastroEncaminhamento screen(*f.dm);
    screen.show();
    auto *menu = screen.findChild<QMenu *>(QStringLiteral("Relatorios1"));
    QVERIFY(menu);
    QStringList textos;
    for (QAction *a : menu->actions()) {
        textos << a->text();
        QVERIFY(a->isEnabled());
        if (a->text() != QStringLiteral("Pesquisas Avançadas"))
            a->trigger();
    }
    QCOMPARE(textos, ordem);
    QStringList abertos;
    for (const auto &shown : preview.shown) {
        auto *doc = qobject_cast<reports::Document *>(shown.report.data());
        QVERIFY(doc);
        abertos << doc->name();
        QCOMPARE(shown.parent, &screen);
        // The first page has the row's name, so each document is built over the current referral.
        QVERIFY(shown.pages.pages.value(0).texts().contains(QStringLiteral("PRIMEIRO")));
    }
    QCOMPARE(abertos, documentos);
}

// Pictures to look at: set MIRABELTA_SHOTS to a folder.
void TstEncaminhamento::artifacts()
{
    const QString dir = qEnvironmentVariable("MIRABELTA_SHOTS");
    // The pictures are made only when the variable names a folder; otherwise the test is skipped.
    if (dir.isEmpty())
        QSKIP("MIRABELTA_SHOTS not set");
    Fixture f;
    f.vagas();
    seams::FixedClock clock(QDate(2024, 6, 1));
    const QStringList estados{"AGUARDANDO", "ENCAMINHADO", "", "URGENTE"};
    // Thirty rows varied by i: for i = 5 the date is 06/06/2024, birth 05/06/2018, shift MATUTINO,
    // status ENCAMINHADO and contact (27)91005-1234.
    for (int i = 1; i <= 30; ++i)
        f.encaminhamento({i, QDate(2024, 1 + i % 12, 1 + i % 27), QStringLiteral("ALUNO NUMERO %1").arg(i),
                          QDate(2018 + i % 5, 1 + i % 12, 5), kArco, kMaternal, i % 2 ? "MATUTINO" : "VESPERTINO",
                          estados[i % 4], QStringLiteral("(27)9%1-1234").arg(1000 + i)});
    TFormCadastroEncaminhamento screen(*f.dm);
    screen.show();
    // Row 5 is selected, the row whose contact the messaging window below is given.
    clickRow(&screen, 5);
    QVERIFY(screen.grab().save(dir + QStringLiteral("/encaminhamento.png")));
    click(&screen, "bntfilaespera");
    child<QTabWidget>(&screen, "PageControl1")->setCurrentIndex(1);
    // Events are processed so the queue tab is laid out before it is grabbed.
    QApplication::processEvents();
    QVERIFY(screen.grab().save(dir + QStringLiteral("/encaminhamento-fila.png")));
    child<QTabWidget>(&screen, "PageControl1")->setCurrentIndex(2);
    QVERIFY(screen.grab().save(dir + QStringLiteral("/encaminhamento-vagas.png")));
    TFormWhats whats([] { return QStringLiteral("(27)91005-1234"); });
    whats.show();
    QVERIFY(whats.grab().save(dir + QStringLiteral("/whats.png")));
}

// QTEST_MAIN makes the application and runs every slot; the moc include is needed because the
// class with Q_OBJECT is declared in this file.
QTEST_MAIN(TstEncaminhamento)
#include "tst_Encaminhamento.moc"
