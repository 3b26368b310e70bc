// The record-editing pattern: every member's declaration as it shows in use, the grade screen's
// edge cases, the variant letters, and saves or deletes the server refuses.
#include "RegistersFixture.h"
#include "registers/Screens.h"
#include "registers/TFormCadastroSerie.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>

using registers::RecordScreen;

namespace {

// A member declared only here, to reach the letters and failures the catalogues do not have.
class TesteCadastro : public RecordScreen {
public:
    // Builds a screen from the RecordScreen config alone. It works on the grade dataset and takes
    // a variants string, plus a generator name a test can swap for one the database lacks. It
    // declares a key field and an upper-cased name field, sets one grid column, and calls
    // controller()->start() last, once those are in place.
    TesteCadastro(TDM &dm, const QString &variants,
                  const QString &generator = QStringLiteral("SP_GEN_SERIE_ID"))
        : RecordScreen(dm, {.title = QStringLiteral("TESTE"),
                            .header = QStringLiteral("TESTE"),
                            .dataset = dm.cds_serie,
                            .keyField = QStringLiteral("SERIE_ID"),
                            .keyGenerator = generator,
                            .requiredControl = QStringLiteral("dbnome"),
                            .search = QStringLiteral("SERIE like "),
                            .variants = variants})
    {
        addField(QStringLiteral("Código"), QStringLiteral("dbid"), QStringLiteral("SERIE_ID"),
                 registers::Field::Key);
        addField(QStringLiteral("Serie"), QStringLiteral("dbnome"), QStringLiteral("SERIE"),
                 registers::Field::UpperCase);
        setGridColumns({{QStringLiteral("SERIE"), {}}});
        controller()->start();
    }
};

// Inserts each name through the fixture's separate connection, with a key from GEN_SERIE_ID, and
// commits it before any screen opens.
void seedSeries(RegistersFixture &f, const QStringList &names)
{
    qint64 id = 0;
    for (const QString &n : names)
        f.exec(QStringLiteral("insert into SERIE values (next value for GEN_SERIE_ID, ?)"), {fb::Value(n)});
    Q_UNUSED(id);
}

} // namespace

// Covers the shared record-editing behaviour. One table-driven test checks each real screen's
// declared parts, and the rest exercise one case at a time on the grade screen or on
// TesteCadastro.
class TstRecordScreen : public QObject {
    Q_OBJECT
private slots:
    void members_data();
    void members();
    void blankNameRefused_data();
    void blankNameRefused();
    void saveStoresTheUntrimmedText();
    void deleteAppliesAndRereadsWhateverTheAnswer_data();
    void deleteAppliesAndRereadsWhateverTheAnswer();
    void closingWhileInsertingRefusedUntilCancelled();
    void searchFilterOutlivesTheWindow();
    void searchTextWithAQuote();
    void cancelledNewRowsLeaveGapsInKeys();
    void leavingARowBeingEdited_data();
    void leavingARowBeingEdited();
    void failingKeyGeneratorInsertsNothing();
    void restrictedDelete_data();
    void restrictedDelete();
    void noRereadAfterDelete();
    void noCloseGuard();
    void refusedSave_data();
    void refusedSave();
    void refusedDeleteShowsTheServerRow();
    void refusedDeleteLeftPendingCanBeGivenUp();
    void nothingToEditOrDelete_data();
    void nothingToEditOrDelete();
};

// ---------------------------------------------------------------------------------------------

void TstRecordScreen::members_data()
{
    // Each row holds what a screen declares and what members() expects to see. The variant letters
    // are read by members(): O means the dataset is open before show; R or R+ means closing
    // releases it; E means Return moves focus off the required control; X means the close box is
    // ignored while editing and stays refused after "Cancela", leaving "Sair" as the only way out.
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("dataset");
    QTest::addColumn<QString>("keyField");
    QTest::addColumn<QString>("sequence"); // the generator's sequence; empty: "Novo" is not offered
    QTest::addColumn<QString>("required");
    QTest::addColumn<QString>("filterForAB"); // empty: the search box filters nothing
    QTest::addColumn<QStringList>("buttons"); // captions, left to right
    QTest::addColumn<QStringList>("columns"); // grid titles
    QTest::addColumn<QString>("variants");    // O R R+ E X as behaviour
    // This is the usual button bar, left to right. Rows whose screens differ give their own list.
    const QStringList six{"Novo", "Salvar", "Apagar", "Cancela", "Alterar", "Sair"};
    QTest::newRow("grades") << "TFormCadastroSerie"
                            << "CADASTRO DE SERIE"
                            << "CADASTRO DE SERIES"
                            << "cds_serie"
                            << "SERIE_ID"
                            << "GEN_SERIE_ID"
                            << "dbnome"
                            << "SERIE like 'AB%'" << six << QStringList{"SERIE"} << "";
    QTest::newRow("shifts") << "TFormCadastroTurno"
                            << "CADASTRO DE TURNO"
                            << "CADASTRO DE TURNOS"
                            << "cds_turno"
                            << "TUNO_ID"
                            << "GEN_TURNO_ID"
                            << "dbnome"
                            << "TURNO like 'AB%'" << six << QStringList{"TUNO_ID", "TURNO"} << "";
    QTest::newRow("classes") << "TFormCadastroTurmas"
                             << "CADASTRO DE TURMAS"
                             << "CADASTRO DE TURMAS"
                             << "cds_turmas"
                             << "ID"
                             << "GEN_TURMAS_ID"
                             << "dbnome"
                             << "" << six << QStringList{"TURMA"} << "O X";
    QTest::newRow("schools") << "TFormCadastroEscola"
                             << "CADASTRO DE ESCOLAS"
                             << "CADASTRO DE ESCOLA"
                             << "cds_escola"
                             << "ID_ESCOLA"
                             << "GEN_ESCOLA_ID"
                             << "dbnome"
                             << "ESCOLA like 'AB%'" << (six + QStringList{"Imprimir"})
                             << QStringList{"ESCOLA", "EMAIL", "CONTATO", "RESPONSAVEL"} << "R+ E";
    QTest::newRow("job titles") << "TFormCadastroCargo"
                                << "FormCadastroCargo"
                                << "CADASTRO DE CARGOS"
                                << "cds_cargo"
                                << "ID"
                                << "GEN_CARGO_ID"
                                << "dbcargo"
                                << "cargo like 'AB%'" << six << QStringList{"ID", "CARGO"} << "O";
    QTest::newRow("president") << "TFormCadastroPresidente"
                               << "SME - CADASTRO DE PRESIDENTE"
                               << "CADASTRO DE PRESIDENTE"
                               << "cdspresidente"
                               << "CODIGO_PRESIDENTE"
                               << "GEN_PRESIDENTE_ID"
                               << "dbnome"
                               << "NOME_PRESIDENTE like 'AB%'" << six
                               << QStringList{"PRESIDENTE", "DATA VIGENTE", "ANO VIGENTE"} << "O R+ E X";
    // The assets row expects the president's sequence, the same one the asset test in the
    // catalogue tests reads after saving.
    QTest::newRow("assets") << "TFormCadastroPatrimonio"
                            << "SME - CADASTRO PATRIMONIO"
                            << "CADASTRO DE PATRIMÔNIO"
                            << "cds_patrimonio"
                            << "ID"
                            << "GEN_PRESIDENTE_ID"
                            << "dbnumpatrimonio"
                            << "NUM_PATRIMONIO like 'AB%'" << six
                            << QStringList{"NUM_PATRIMONIO", "DESCRICAO", "SETOR"} << "O E X";
    // An empty sequence sends members() down the "Editar" path. An empty filter means the box
    // leaves the filter alone, and an empty column list means there is no grid.
    QTest::newRow("calendar") << "TFormCadastroCronogramaEscolar"
                              << "SME - CRONOGRAMA DAVURUR"
                              << "CRONOGRAMA CADASTRO DAVURUR"
                              << "cds_cad_cronograma_escolar"
                              << "ID"
                              << ""
                              << "db_data_i_ed_i"
                              << "" << QStringList{"Gravar", "Editar", "Cancelar", "Sair"} << QStringList()
                              << "O R E";
    QTest::newRow("users") << "TFormCadastroUsuario"
                           << "SME - CADASTRO DE USUARIO"
                           << "CADASTRO DE USUÁRIOS"
                           << "CdsUsuario"
                           << "ID_SENHA"
                           << "GEN_USUARIO_ID"
                           << "dbnome"
                           << "usuario like 'AB%'" << six << QStringList{"Usuário", "Nível", "SENHA"}
                           << "E X";
    // This screen has no "Cancela", so members() stops after checking that the close box is
    // refused.
    QTest::newRow("own password") << "TFormAlterarUsuario"
                                  << "ALTERAR SENHA USUARIO"
                                  << "ALTERAR SENHA DE USUÁRIOS"
                                  << "CDSlogin"
                                  << "ID_SENHA"
                                  << ""
                                  << "dbnome"
                                  << "" << QStringList{"Salvar", "Alterar", "Sair"} << QStringList{"USUARIO"}
                                  << "";
}

// Creates the screen by name through registers::createScreen. It checks the declared parts before
// and after show, enters the editing state through "Novo" or "Editar", tries to close, cancels,
// and finally checks the exit and whether the dataset was released.
void TstRecordScreen::members()
{
    QFETCH(QString, screen);
    QFETCH(QString, title);
    QFETCH(QString, header);
    QFETCH(QString, dataset);
    QFETCH(QString, keyField);
    QFETCH(QString, sequence);
    QFETCH(QString, required);
    QFETCH(QString, filterForAB);
    QFETCH(QStringList, buttons);
    QFETCH(QStringList, columns);
    QFETCH(QString, variants);
    const QStringList v = variants.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    RegistersFixture f;
    // Rows so that "Alterar" has one to work on (the calendar's comes with the database).
    f.exec(QStringLiteral("insert into ACESSO values (1, 'ANA', 'ANA', 'S', 10)"));
    f.dm->CDSlogin->setParam(QStringLiteral("nome"), fb::Value(QStringLiteral("ANA")));
    f.dm->CDSlogin->setParam(QStringLiteral("senha"), fb::Value(QStringLiteral("S")));
    // The own-password screen opens the login dataset itself, and its row has no O. So the dataset
    // is left closed for that row, which is also the one whose dataset is CDSlogin; every other
    // screen finds it open.
    if (screen != QLatin1String("TFormAlterarUsuario"))
        f.dm->CDSlogin->open();
    data::TableDataset *ds = f.dm->dataset(dataset);
    // The filter is saved before the window opens. Screens whose box filters nothing are then
    // checked to leave it exactly as it was.
    const QString filterBefore = ds->filter();

    std::unique_ptr<QDialog> d(registers::createScreen(screen, *f.dm));
    QVERIFY(d);
    auto *s = qobject_cast<RecordScreen *>(d.get());
    QVERIFY(s);
    QCOMPARE(s->windowTitle(), title);
    QCOMPARE(s->findChild<QLabel *>(QStringLiteral("lbcabecalho"))->text(), header);
    QCOMPARE(s->dataset(), ds);
    // Only screens marked O open their dataset while being built. Every screen has it open once
    // shown, as checked below.
    QCOMPARE(ds->isActive(), v.contains(QLatin1String("O")));
    QVERIFY2(s->dataControl(required), qPrintable(required));

    s->show();
    QVERIFY(QTest::qWaitForWindowActive(s));
    QVERIFY(ds->isActive());
    QList<QPushButton *> bar = s->findChildren<QPushButton *>();
    // The buttons are sorted by their x position, so the captions compare left to right whatever
    // order the children were created in.
    std::sort(bar.begin(), bar.end(), [](QPushButton *a, QPushButton *b) { return a->x() < b->x(); });
    QStringList captions;
    for (QPushButton *b : bar)
        captions << b->text();
    QCOMPARE(captions, buttons);
    QVERIFY(!btn(s, "bntgravar")->isEnabled());
    QVERIFY(!editavel(s->findChild<QWidget *>(required)));
    QStringList titles;
    if (s->grid())
        for (int c = 0; c < s->grid()->model()->columnCount(); ++c)
            titles << s->grid()->model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(titles, columns);

    if (QLineEdit *busca = s->searchBox()) {
        QTest::keyClicks(busca, QStringLiteral("ab"));
        QCOMPARE(busca->text(), QStringLiteral("AB"));
        // The box upper-cases "ab" to "AB". A screen with a search column turns that into
        // "<column> like 'AB%'", and the rest leave the saved filter in place.
        QCOMPARE(ds->filter(), filterForAB.isEmpty() ? filterBefore : filterForAB);
        busca->clear();
    }

    // Into the editing state: a new row with its key drawn, or the current row.
    if (!sequence.isEmpty()) {
        click(s, "bntnovo");
        QCOMPARE(ds->state(), data::TableDataset::State::Insert);
        // The new row's key equals the sequence's current value, so "Novo" drew the key from the
        // generator when it inserted the row.
        QCOMPARE(ds->asInteger(keyField), f.sequence(sequence));
    } else {
        QVERIFY(!btn(s, "bntnovo"));
        click(s, "bnteditar");
        QCOMPARE(ds->state(), data::TableDataset::State::Edit);
    }
    QVERIFY(btn(s, "bntgravar")->isEnabled());
    QWidget *req = s->findChild<QWidget *>(required);
    QVERIFY(editavel(req));
    QCOMPARE(QApplication::focusWidget(), req);
    QTest::keyClick(req, Qt::Key_Return);
    // Return moves focus away from the required control only on E screens. On the others focus
    // stays where it was.
    QCOMPARE(QApplication::focusWidget() != req, v.contains(QLatin1String("E")));

    // The close box while editing: ignored outright (X) or refused by the guard.
    f.messages.shown.clear();
    // Closing during editing is always refused. X screens refuse without a word; all the others
    // show the save-or-cancel message.
    QVERIFY(!s->close());
    QVERIFY(s->isVisible());
    QCOMPARE(f.messages.texts(),
             v.contains(QLatin1String("X")) ? QStringList() : QStringList{RecordScreen::msgSalveOuCancele()});
    if (!btn(s, "bntcancelar"))
        return; // the own-password screen is left only by saving (tested with the catalogues)
    click(s, "bntcancelar");
    QCOMPARE(ds->state(), data::TableDataset::State::Browse);
    // On X screens the close box is still refused in the browse state, so only "Sair" closes them.
    if (v.contains(QLatin1String("X"))) {
        QVERIFY(!s->close());
        QVERIFY(s->isVisible());
        click(s, "bntsair");
    } else {
        QVERIFY(s->close());
    }
    QVERIFY(!s->isVisible());
    // Both R and R+ close the dataset on leaving. Any other screen leaves it open for the next
    // window to use.
    const bool released = v.contains(QLatin1String("R")) || v.contains(QLatin1String("R+"));
    QCOMPARE(ds->isActive(), !released);
}

// ---------------------------------------------------------------------------------------------

void TstRecordScreen::blankNameRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("empty") << "";
    QTest::newRow("blanks only") << "   ";
}

// An empty name and a name of blanks only are refused alike. The message carries the program title
// as caption, focus goes back to the name, the row stays in Insert, and nothing reaches the table.
void TstRecordScreen::blankNameRefused()
{
    QFETCH(QString, typed);
    RegistersFixture f;
    TFormCadastroSerie s(*f.dm);
    s.show();
    QVERIFY(QTest::qWaitForWindowActive(&s));
    click(&s, "bntnovo");
    type(&s, "dbnome", typed);
    click(&s, "bntgravar");
    QCOMPARE(f.messages.texts(), QStringList{RecordScreen::msgCampoObrigatorio()});
    QCOMPARE(f.messages.shown.first().caption, seams::programTitle());
    QCOMPARE(QApplication::focusWidget(), edit(&s, "dbnome"));
    QVERIFY(s.isEditingState());
    QCOMPARE(f.dm->cds_serie->state(), data::TableDataset::State::Insert);
    QVERIFY(f.texts(QStringLiteral("select SERIE from SERIE")).isEmpty());
}

// The name is upper-cased but not trimmed: " pre escola " is stored as " PRE ESCOLA ". After the
// save the screen is back in browse, with "Novo" enabled and the name read-only.
void TstRecordScreen::saveStoresTheUntrimmedText()
{
    RegistersFixture f;
    TFormCadastroSerie s(*f.dm);
    s.show();
    click(&s, "bntnovo");
    type(&s, "dbnome", QStringLiteral(" pre escola "));
    click(&s, "bntgravar");
    QCOMPARE(f.messages.texts(), QStringList{RecordScreen::msgSalvo()});
    QCOMPARE(f.messages.shown.first().caption, seams::programTitle());
    QCOMPARE(f.texts(QStringLiteral("select SERIE from SERIE")), QStringList{" PRE ESCOLA "});
    QVERIFY(!s.isEditingState());
    QVERIFY(btn(&s, "bntnovo")->isEnabled());
    QVERIFY(!editavel(edit(&s, "dbnome")));

    // "Alterar" then "Salvar" writes the change to the same row.
    click(&s, "bnteditar");
    type(&s, "dbnome", QStringLiteral("CRECHE"));
    click(&s, "bntgravar");
    QCOMPARE(f.texts(QStringLiteral("select SERIE from SERIE")), QStringList{"CRECHE"});
}

void TstRecordScreen::deleteAppliesAndRereadsWhateverTheAnswer_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("onServer");
    QTest::newRow("yes") << true << QStringList{"B", "NOVA"};
    QTest::newRow("no") << false << QStringList{"A", "B", "NOVA"};
}

// Deleting applies the changes pending in the cache and rereads the dataset, whatever the answer.
// With Yes, "A" is deleted and "NOVA" is applied; with No, only "NOVA" is applied. Either way
// nothing is left pending, the cursor sits on the first row, and the grid has as many rows as the
// server.
void TstRecordScreen::deleteAppliesAndRereadsWhateverTheAnswer()
{
    QFETCH(bool, yes);
    QFETCH(QStringList, onServer);
    RegistersFixture f;
    seedSeries(f, {"A", "B"});
    TFormCadastroSerie s(*f.dm);
    s.show();
    data::TableDataset *ds = f.dm->cds_serie;
    // A row posted but not yet applied, as a screen sharing the dataset may leave it.
    ds->last();
    ds->insert();
    ds->setValue(QStringLiteral("SERIE_ID"), fb::Value(qint64(50)));
    ds->setValue(QStringLiteral("SERIE"), fb::Value(QStringLiteral("NOVA")));
    ds->post();
    // This moves the cursor back to the first row, "A", so that is the row the delete question is
    // about.
    ds->first();
    f.messages.shown.clear();
    // The queued answer is what the recorded message seam returns to the delete confirmation.
    f.messages.answers << (yes ? QMessageBox::Yes : QMessageBox::No);
    click(&s, "bntexcluir");
    QCOMPARE(f.messages.shown.size(), 1);
    QCOMPARE(f.messages.shown.first().text, RecordScreen::msgExcluir());
    QCOMPARE(f.messages.shown.first().caption, RecordScreen::captionExcluir());
    QCOMPARE(f.messages.shown.first().icon, seams::Icon::Question);
    QCOMPARE(f.texts(QStringLiteral("select SERIE from SERIE order by SERIE")), onServer);
    QCOMPARE(ds->changeCount(), 0);
    QCOMPARE(ds->recNo(), 0);
    QCOMPARE(gridColumn(s).size(), onServer.size());
}

// "Sair" is disabled while inserting, and the close box is refused with one message. After
// "Cancela" the window closes without a second message. The grade screen has no R, so its dataset
// stays open.
void TstRecordScreen::closingWhileInsertingRefusedUntilCancelled()
{
    RegistersFixture f;
    TFormCadastroSerie s(*f.dm);
    s.show();
    click(&s, "bntnovo");
    QVERIFY(!btn(&s, "bntsair")->isEnabled());
    QVERIFY(!s.close());
    QVERIFY(s.isVisible());
    QCOMPARE(f.messages.texts(), QStringList{RecordScreen::msgSalveOuCancele()});
    QCOMPARE(f.messages.shown.first().caption, seams::programTitle());
    QVERIFY(s.isEditingState());
    click(&s, "bntcancelar");
    QVERIFY(s.close());
    QCOMPARE(f.messages.shown.size(), 1);
    QVERIFY(f.dm->cds_serie->isActive()); // left open for the next screen
}

// The last search stays on the closed dataset, but a window opened on it with an empty search box
// shows every row, as its box says.
void TstRecordScreen::searchFilterOutlivesTheWindow()
{
    RegistersFixture f;
    seedSeries(f, {"ABC", "ABD", "XYZ"});
    {
        TFormCadastroSerie s(*f.dm);
        s.show();
        QTest::keyClicks(s.searchBox(), QStringLiteral("ab"));
        QCOMPARE(gridColumn(s), (QStringList{"ABC", "ABD"}));
        // "Sair" closes the window, but the "SERIE like 'AB%'" filter is left on the dataset for
        // the next window to find.
        click(&s, "bntsair");
    }
    TFormCadastroSerie again(*f.dm);
    again.show();
    QVERIFY(again.searchBox()->text().isEmpty());
    QCOMPARE(gridColumn(again), (QStringList{"ABC", "ABD", "XYZ"}));
    QTest::keyClicks(again.searchBox(), QStringLiteral("x"));
    QCOMPARE(gridColumn(again), QStringList{"XYZ"});
    again.searchBox()->clear();
    // Clearing the box sets the match-all pattern, not an empty filter, and all three rows show
    // again.
    QCOMPARE(f.dm->cds_serie->filter(), QStringLiteral("SERIE like '%'"));
    QCOMPARE(gridColumn(again).size(), 3);
}

// A quote in the search is doubled inside the filter literal: "o'b" becomes SERIE like 'O''B%'.
// That matches only "O'BRIEN" and raises no error.
void TstRecordScreen::searchTextWithAQuote()
{
    RegistersFixture f;
    seedSeries(f, {"O'BRIEN", "OBA"});
    TFormCadastroSerie s(*f.dm);
    s.show();
    QTest::keyClicks(s.searchBox(), QStringLiteral("o'b"));
    QCOMPARE(f.dm->cds_serie->filter(), QStringLiteral("SERIE like 'O''B%'"));
    QCOMPARE(gridColumn(s), QStringList{"O'BRIEN"});
    QVERIFY(f.messages.shown.isEmpty());
}

// Each "Novo" draws a key even when it is cancelled. The two cancelled draws are consecutive, and
// the saved row takes the next value, drawn[1] + 1; from a fresh generator that is 1, 2 and then
// 3.
void TstRecordScreen::cancelledNewRowsLeaveGapsInKeys()
{
    RegistersFixture f;
    TFormCadastroSerie s(*f.dm);
    s.show();
    QList<qint64> drawn;
    for (int i = 0; i < 2; ++i) {
        click(&s, "bntnovo");
        drawn << f.dm->cds_serie->asInteger(QStringLiteral("SERIE_ID"));
        click(&s, "bntcancelar");
    }
    click(&s, "bntnovo");
    type(&s, "dbnome", QStringLiteral("C"));
    click(&s, "bntgravar");
    QCOMPARE(f.texts(QStringLiteral("select SERIE_ID from SERIE")),
             QStringList{QString::number(drawn[1] + 1)});
    QCOMPARE(drawn[1], drawn[0] + 1);
    // The cancelled rows are gone from the cache, so only the saved row is counted.
    QCOMPARE(f.dm->cds_serie->recordCount(), 1);
}

void TstRecordScreen::leavingARowBeingEdited_data()
{
    QTest::addColumn<bool>("bySearch"); // false: a click on another grid row
    QTest::addColumn<QString>("typed");  // what the name field holds when the row is left
    QTest::newRow("grid click, blank name") << false << QString();
    QTest::newRow("grid click, blanks only") << false << QStringLiteral("   ");
    QTest::newRow("grid click, name typed") << false << QStringLiteral("C");
    QTest::newRow("search, blank name") << true << QString();
    QTest::newRow("search, name typed") << true << QStringLiteral("C");
}

// Leaves a new row either by a grid click or by a search, with a blank, blanks-only or filled-in
// name. A blank name is refused with the same check as "Salvar", and a filled-in name is posted or
// saved depending on how the row was left.
void TstRecordScreen::leavingARowBeingEdited()
{
    QFETCH(bool, bySearch);
    QFETCH(QString, typed);
    RegistersFixture f;
    seedSeries(f, {"A", "B"});
    TFormCadastroSerie s(*f.dm);
    s.show();
    QVERIFY(QTest::qWaitForWindowActive(&s));
    data::TableDataset *ds = f.dm->cds_serie;
    const QString filterBefore = ds->filter();
    click(&s, "bntnovo");
    // The new row shows above the last one, so the first row is another row.
    QCOMPARE(ds->recNo(), 1);
    if (!typed.isEmpty())
        type(&s, "dbnome", typed); // still in the field: the dataset collects it before posting
    if (bySearch) {
        // A search could hide the row: the clerk is asked first, and "Sim" saves it as "Salvar"
        // does (the answer the recorded messages give).
        QTest::keyClicks(s.searchBox(), QStringLiteral("A"));
        QCOMPARE(f.messages.texts().value(0), records::Texts::msgSalvarAlteracoes());
        // A blank name fails the required check after the Yes answer. The insert stays open, and
        // the search does not replace the filter.
        if (typed.trimmed().isEmpty()) {
            QCOMPARE(f.messages.texts().value(1), RecordScreen::msgCampoObrigatorio());
            QCOMPARE(ds->state(), data::TableDataset::State::Insert);
            QCOMPARE(ds->filter(), filterBefore);
            QVERIFY(s.isEditingState());
            return;
        }
        QCOMPARE(f.messages.texts().value(1), RecordScreen::msgSalvo());
        QVERIFY(!s.isEditingState());
        QCOMPARE(ds->changeCount(), 0);
        // A valid name is saved through the Yes answer, and only then is the new "SERIE like 'A%'"
        // filter applied.
        QCOMPARE(f.texts(QStringLiteral("select SERIE from SERIE order by SERIE")), (QStringList{"A", "B", typed}));
        QCOMPARE(ds->filter(), QStringLiteral("SERIE like 'A%'"));
        return;
    }
    // Row 0 is "A". The new row sits at recNo 1, so selecting row 0 tries to leave it.
    s.grid()->selectRow(0);

    if (typed.trimmed().isEmpty()) {
        // The same check as "Salvar": nothing posted, the cursor and the filter stay.
        QCOMPARE(f.messages.texts(), QStringList{RecordScreen::msgCampoObrigatorio()});
        QCOMPARE(ds->state(), data::TableDataset::State::Insert);
        QCOMPARE(ds->recNo(), 1);
        QCOMPARE(ds->filter(), filterBefore);
        // The grid selection snaps back to the new row at index 1.
        QCOMPARE(s.grid()->currentIndex().row(), 1);
        QCOMPARE(s.searchBox()->text(), QString());
        QCOMPARE(QApplication::focusWidget(), edit(&s, "dbnome"));
        QVERIFY(editavel(edit(&s, "dbnome")));
        // The row is still there to be filled in and saved.
        type(&s, "dbnome", QStringLiteral("D"));
        f.messages.shown.clear();
        click(&s, "bntgravar");
        QCOMPARE(f.messages.texts(), QStringList{RecordScreen::msgSalvo()});
        QCOMPARE(f.texts(QStringLiteral("select SERIE from SERIE order by SERIE")), (QStringList{"A", "B", "D"}));
        return;
    }
    // A row that passes the check is posted into the cache and reaches the server with the next
    // apply; the buttons stay in the editing state until then.
    QVERIFY(f.messages.shown.isEmpty());
    QCOMPARE(ds->state(), data::TableDataset::State::Browse);
    // The row has been posted into the cache as one change, but the server still counts the two
    // seeded rows until the next apply.
    QCOMPARE(ds->changeCount(), 1);
    QVERIFY(s.isEditingState());
    QCOMPARE(f.texts(QStringLiteral("select count(*) from SERIE")), QStringList{"2"});
    click(&s, "bntgravar");
    QCOMPARE(f.texts(QStringLiteral("select SERIE from SERIE order by SERIE")), (QStringList{"A", "B", typed}));
}

// With a generator the database lacks, "Novo" shows one error message and inserts nothing. The
// dataset stays in browse with its one row, and the screen stays out of the editing state.
void TstRecordScreen::failingKeyGeneratorInsertsNothing()
{
    RegistersFixture f;
    seedSeries(f, {"A"});
    TesteCadastro s(*f.dm, QString(), QStringLiteral("SP_GEN_NAO_EXISTE_ID"));
    s.show();
    click(&s, "bntnovo");
    QCOMPARE(f.messages.shown.size(), 1);
    QCOMPARE(f.messages.shown.first().icon, seams::Icon::Error);
    QCOMPARE(f.dm->cds_serie->state(), data::TableDataset::State::Browse);
    QCOMPARE(f.dm->cds_serie->recordCount(), 1);
    QVERIFY(!s.isEditingState());
}

// Variant D restricts deleting by the level of the user in the session. From these rows, levels 2
// and below are refused and levels 3 and above may delete; with nobody logged in, the level reads
// 0.
void TstRecordScreen::restrictedDelete_data()
{
    QTest::addColumn<QString>("login"); // empty: nobody logged in
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("nobody") << "" << 0 << false;
    QTest::newRow("level 2") << "ANA" << 2 << false;
    QTest::newRow("level 3") << "ANA" << 3 << true;
    QTest::newRow("level 10") << "ANA" << 10 << true;
}

void TstRecordScreen::restrictedDelete()
{
    QFETCH(QString, login);
    QFETCH(int, level);
    QFETCH(bool, allowed);
    RegistersFixture f;
    seedSeries(f, {"A"});
    f.exec(QStringLiteral("insert into ACESSO values (1, 'ANA', 'ANA', 'S', ?)"), {fb::Value(qint64(level))});
    // An empty login finds no row in the login dataset, so for "nobody" nivelUsuario reads 0.
    f.dm->CDSlogin->setParam(QStringLiteral("nome"), fb::Value(login));
    f.dm->CDSlogin->setParam(QStringLiteral("senha"), fb::Value(QStringLiteral("S")));
    f.dm->CDSlogin->open();
    TesteCadastro s(*f.dm, QStringLiteral("D"));
    s.show();
    QCOMPARE(s.nivelUsuario(), level);
    f.messages.answers << QMessageBox::Yes;
    click(&s, "bntexcluir");
    QCOMPARE(f.messages.shown.size(), 1);
    if (allowed) {
        QCOMPARE(f.messages.shown.first().text, RecordScreen::msgExcluir());
        QVERIFY(f.texts(QStringLiteral("select SERIE from SERIE")).isEmpty());
    } else {
        QCOMPARE(f.messages.shown.first().text,
                 QStringLiteral("Voce Nao tem Permissão\nChame o Administrador "));
        QCOMPARE(f.messages.shown.first().caption, QStringLiteral("Sem Permissão"));
        QCOMPARE(f.messages.shown.first().icon, seams::Icon::Error);
        QCOMPARE(f.texts(QStringLiteral("select SERIE from SERIE")), QStringList{"A"});
    }
}

// Variant N applies the delete without rereading. The server then holds "AZ", added by the other
// connection, but the grid never shows it. The cursor stays at index 1, which now holds "AC", and
// the filter is kept.
void TstRecordScreen::noRereadAfterDelete()
{
    RegistersFixture f;
    seedSeries(f, {"AA", "AB", "AC", "B"});
    TesteCadastro s(*f.dm, QStringLiteral("N"));
    s.show();
    data::TableDataset *ds = f.dm->cds_serie;
    QTest::keyClicks(s.searchBox(), QStringLiteral("A"));
    // Among the filtered rows "AA", "AB" and "AC", index 1 is "AB", the row that gets deleted.
    ds->moveTo(1);
    // Rows another workstation adds are not seen: the dataset is not read again.
    f.exec(QStringLiteral("insert into SERIE values (99, 'AZ')"));
    f.messages.answers << QMessageBox::Yes;
    click(&s, "bntexcluir");
    QCOMPARE(f.texts(QStringLiteral("select SERIE from SERIE order by SERIE")),
             (QStringList{"AA", "AC", "AZ", "B"}));
    QCOMPARE(gridColumn(s), (QStringList{"AA", "AC"}));
    QCOMPARE(ds->recNo(), 1);
    QCOMPARE(ds->filter(), QStringLiteral("SERIE like 'A%'"));
}

// Variant G turns off the close guard, so the window closes in the middle of an insert without any
// message.
void TstRecordScreen::noCloseGuard()
{
    RegistersFixture f;
    TesteCadastro s(*f.dm, QStringLiteral("G"));
    s.show();
    click(&s, "bntnovo");
    QVERIFY(s.close());
    QVERIFY(f.messages.shown.isEmpty());
}

// ---------------------------------------------------------------------------------------------
// Saves the server refuses.

void TstRecordScreen::refusedSave_data()
{
    QTest::addColumn<bool>("changedElsewhere"); // else: held by another workstation's open transaction
    QTest::newRow("row changed on another workstation") << true;
    QTest::newRow("row locked by another workstation") << false;
}

// Two ways the server refuses a save. Either the row was changed by a committed statement after
// editing began, or another connection's open transaction holds it. The lock timeout of 1 is set
// before the screen opens, which bounds the wait in the locked case.
void TstRecordScreen::refusedSave()
{
    QFETCH(bool, changedElsewhere);
    RegistersFixture f;
    seedSeries(f, {"A"});
    data::TableDataset *ds = f.dm->cds_serie;
    ds->setLockTimeout(1);
    TFormCadastroSerie s(*f.dm);
    s.show();
    click(&s, "bnteditar");
    type(&s, "dbnome", QStringLiteral("MINHA"));

    auto other = f.db.connectAgain();
    std::unique_ptr<fb::Transaction> holding;
    if (changedElsewhere) {
        f.exec(QStringLiteral("update SERIE set SERIE = 'OUTRA'"));
    } else {
        // This write transaction updates the row and holds its lock until rollback() is called
        // below.
        holding = std::make_unique<fb::Transaction>(*other, fb::TransactionOptions::readCommittedWrite(0));
        fb::Statement(*holding, QStringLiteral("update SERIE set SERIE = 'PRESA'")).execute();
    }
    click(&s, "bntgravar");
    QCOMPARE(f.messages.shown.size(), 1);
    const QString shown = f.messages.shown.first().text;
    // The message starts with the not-saved heading and a newline, followed by the server's own
    // text.
    QVERIFY2(shown.startsWith(RecordScreen::msgNaoSalvo() + QLatin1Char('\n')) && shown.size() > 25,
             qPrintable(shown));
    QVERIFY(!f.messages.texts().contains(RecordScreen::msgSalvo()));
    QCOMPARE(ds->changeCount(), 1); // still pending
    QVERIFY(s.isEditingState());
    // Pending and refused: the window is not left with it.
    QVERIFY(!s.close());

    f.messages.shown.clear();
    if (changedElsewhere) {
        // "Cancela" drops the refused change and rereads the row, so the control shows the value
        // the other connection committed.
        click(&s, "bntcancelar");
        QCOMPARE(ds->changeCount(), 0);
        QCOMPARE(edit(&s, "dbnome")->text(), QStringLiteral("OUTRA")); // as the server holds it
        QVERIFY(!s.isEditingState());
        QVERIFY(s.close());
    } else {
        // Once the lock is released, the same pending change saves on the second try and the cache
        // empties.
        holding->rollback();
        click(&s, "bntgravar");
        QCOMPARE(f.messages.texts(), QStringList{RecordScreen::msgSalvo()});
        QCOMPARE(f.texts(QStringLiteral("select SERIE from SERIE")), QStringList{"MINHA"});
        QCOMPARE(ds->changeCount(), 0);
    }
}

// The row changed on the server after it was read, so the confirmed delete is refused. The second
// message is the not-deleted heading, and both the grid and the table still hold the server's
// "OUTRA".
void TstRecordScreen::refusedDeleteShowsTheServerRow()
{
    RegistersFixture f;
    seedSeries(f, {"A"});
    TFormCadastroSerie s(*f.dm);
    s.show();
    f.exec(QStringLiteral("update SERIE set SERIE = 'OUTRA'"));
    f.messages.answers << QMessageBox::Yes;
    click(&s, "bntexcluir");
    QCOMPARE(f.messages.shown.size(), 2);
    QVERIFY(f.messages.shown[1].text.startsWith(RecordScreen::msgNaoExcluido() + QLatin1Char('\n')));
    QCOMPARE(gridColumn(s), QStringList{"OUTRA"});
    QCOMPARE(f.texts(QStringLiteral("select SERIE from SERIE")), QStringList{"OUTRA"});
}

void TstRecordScreen::refusedDeleteLeftPendingCanBeGivenUp()
{
    // N keeps the refused delete pending in the browse state, where "Salvar" and "Cancela" are
    // disabled: the close guard offers the way out.
    RegistersFixture f;
    seedSeries(f, {"A", "B"});
    TesteCadastro s(*f.dm, QStringLiteral("N"));
    s.show();
    data::TableDataset *ds = f.dm->cds_serie;
    f.exec(QStringLiteral("update SERIE set SERIE = 'OUTRA' where SERIE = 'A'"));
    f.messages.answers << QMessageBox::Yes;
    click(&s, "bntexcluir");
    QCOMPARE(ds->changeCount(), 1);
    QVERIFY(!btn(&s, "bntgravar")->isEnabled());
    QVERIFY(!btn(&s, "bntcancelar")->isEnabled());

    f.messages.shown.clear();
    f.messages.answers << QMessageBox::No;
    QVERIFY(!s.close());
    // The close guard asks about one pending change, with No as the default button. Answering No
    // keeps the change pending and the window open.
    QCOMPARE(f.messages.texts(), QStringList{RecordScreen::msgPendentes(1)});
    QCOMPARE(f.messages.shown.first().icon, seams::Icon::Question);
    QCOMPARE(f.messages.shown.first().defaultButton, QMessageBox::No);
    QCOMPARE(ds->changeCount(), 1);

    f.messages.answers << QMessageBox::Yes;
    // Answering Yes gives up the refused delete. Nothing is left pending, the server keeps both
    // rows, and the grid shows both again.
    QVERIFY(s.close());
    QCOMPARE(ds->changeCount(), 0);
    QCOMPARE(f.texts(QStringLiteral("select SERIE from SERIE order by SERIE")), (QStringList{"B", "OUTRA"}));
    QCOMPARE(gridColumn(s), (QStringList{"OUTRA", "B"}));
}

void TstRecordScreen::nothingToEditOrDelete_data()
{
    QTest::addColumn<QString>("screen");
    QTest::newRow("empty grades") << "TFormCadastroSerie";
    QTest::newRow("empty schools") << "TFormCadastroEscola";
    QTest::newRow("own password after a failed login") << "TFormAlterarUsuario";
}

void TstRecordScreen::nothingToEditOrDelete()
{
    // With no current row "Alterar" and "Apagar" do nothing: no keyless row that could never be
    // saved, no question, no error, and the window closes.
    QFETCH(QString, screen);
    RegistersFixture f;
    f.exec(QStringLiteral("insert into ACESSO values (1, 'ANA', 'ANA', 'S', 10)"));
    f.dm->CDSlogin->setParam(QStringLiteral("nome"), fb::Value(QStringLiteral("ANA")));
    // The wrong password makes the login dataset open with no row. The own-password screen
    // therefore has nothing to edit, and the other two screens start from an empty fresh database.
    f.dm->CDSlogin->setParam(QStringLiteral("senha"), fb::Value(QStringLiteral("ERRADA")));
    f.dm->CDSlogin->open();
    std::unique_ptr<QDialog> d(registers::createScreen(screen, *f.dm));
    auto *s = qobject_cast<RecordScreen *>(d.get());
    QVERIFY(s);
    s->show();
    data::TableDataset *ds = s->dataset();
    QVERIFY(ds->isActive());
    QVERIFY(ds->isEmpty());
    for (const char *name : {"bnteditar", "bntexcluir"}) {
        // Screens that lack one of these buttons skip that button.
        if (!btn(s, name))
            continue;
        QVERIFY(btn(s, name)->isEnabled());
        click(s, name);
        QCOMPARE(ds->state(), data::TableDataset::State::Browse);
        QVERIFY(!s->isEditingState());
        QCOMPARE(ds->changeCount(), 0);
        QVERIFY2(f.messages.shown.isEmpty(), qPrintable(f.messages.texts().join(QLatin1Char('|'))));
    }
    QVERIFY(btn(s, "bntsair")->isEnabled());
    QVERIFY(s->close());
}

// QTEST_MAIN supplies main() for this test class. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TstRecordScreen)
#include "tst_RecordScreen.moc"
