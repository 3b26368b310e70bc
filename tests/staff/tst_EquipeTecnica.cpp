// The technical team's follow-up register and its printed sheet, driven through their controls
// over a throw-away database, as the team uses them.
#include "../reports/ReportFixture.h"
#include "StaffFixture.h"
#include "reports/Document.h"
#include "reports/ReportOpeners.h"
#include "reports/engine/ReportPainter.h"
#include "rules/PickLists.h"
#include "rules/UFuncoes.h"
#include "seams/Clock.h"
#include "shell/Navigation.h"
#include "shell/Startup.h"
#include "staff/TFormCadastroEquipeTecnica.h"
#include "staff/TFormRelEquipeTec.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>

using reports::BandKind;
using reports::ElementKind;

namespace {

// One pupil's follow-up record as the tests insert it. Only the key and the pupil are required; a
// missing birth date, teacher, complaint, school or attendance date stays a default QDate or
// QString. Row 2 of casos, for one, has no birth date, which ageLabel relies on for an empty age
// label.
struct Case {
    int id;
    QString aluno;
    QDate dn = {};
    QString professor = {};
    QString queixa = {};
    QString escola = {};
    QDate atendimento = {};
};

// Inserts one SPEDAGOGICO row straight through the database attachment, so the screen under test
// never sees the insert happen. The columns not in Case get the same fixed values for every row,
// which is why the sheet layout test can expect them whatever case is printed.
void caso(StaffFixture &f, const Case &c)
{
    // The seven placeholders bind in the order of the Case fields; the mother, phone, grade,
    // shift, supervisor, observations and referral are literals in the statement itself.
    f.db.attachment().executeOnce(
        QStringLiteral(
            "insert into SPEDAGOGICO (ID, ALUNO, DN, PROFESSOR, QUEIXA, ESCOLA, DATA_ATD, RESPONSAVEL, "
            "CONTATO, SERIE, TURNO, SUPERVISOR, OBS, ENCAMINHAMENTO) "
            "values (?, ?, ?, ?, ?, ?, ?, 'MARIA DE SOUZA', '(38)99876-1234', '3° E. FUNDAMENTAL 1 - "
            "INICIAL', "
            "'VESPERTINO', 'JOANA PRADO', 'ACOMPANHAR EM SALA', 'PSICOLOGO DA REDE')"),
        {fb::Value(qint64(c.id)), StaffFixture::text(c.aluno), StaffFixture::date(c.dn),
         StaffFixture::text(c.professor), StaffFixture::text(c.queixa), StaffFixture::text(c.escola),
         StaffFixture::date(c.atendimento)});
}

// Four cases with keys 1 to 4, inserted in key order. The tests rely on this order: row 1 is the
// one shown on opening, Down from row 2 reaches row 3, and teacher searches pick keys by the
// teachers given here.
void casos(StaffFixture &f)
{
    caso(f, {1, "JOAO PEDRO", QDate(2015, 4, 2), "PAULO MENDES", "NAO ACOMPANHA A TURMA", "E.M. SANTA LUZIA",
             QDate(2024, 3, 1)});
    caso(f,
         {2, "LARA COSTA", {}, "PAULA REIS", "DIFICULDADE NA LEITURA", "CMEI GIRASSOL", QDate(2024, 3, 2)});
    caso(f, {3, "JOANA ALVES", QDate(2016, 9, 9), "PAULO MENDES", "AGITACAO", "E.M. SANTA LUZIA",
             QDate(2024, 3, 3)});
    caso(f, {4, "MARCOS VIEIRA", QDate(2014, 1, 20), "ROSANA LIMA", "FALTAS", "E.M. JOAQUIM NOGUEIRA",
             QDate(2024, 3, 4)});
}

// Builds n numbered words joined by single spaces, e.g. n = 3 gives "palavra1 palavra2 palavra3".
// The wrap checks use it because every word is distinct and the last one marks whether the whole
// text was printed.
QString words(int n)
{
    QStringList out;
    for (int i = 1; i <= n; ++i)
        out << QStringLiteral("palavra%1").arg(i);
    return out.join(QLatin1Char(' '));
}

// The wrapped boxes of the sheet's body, top to bottom: complaint, observations, referral.
QList<reports::PlacedElement> longTexts(const reports::Page &page)
{
    // Keeps the page's element order, so the boxes come out in the order the report placed them.
    QList<reports::PlacedElement> out;
    for (const reports::PlacedElement &e : page.elements)
        if (e.band == BandKind::Title && e.wrap)
            out << e;
    return out;
}

// Shows the screen and waits until it is the active window. The focusWidget comparisons and key
// clicks in the tests only mean something once the window holds keyboard focus.
void activate(QWidget *screen)
{
    screen->show();
    screen->activateWindow();
    // Inside this helper a failed check returns only from the helper; QTest still records the
    // failure against the running test.
    QVERIFY(QTest::qWaitForWindowActive(screen));
}

} // namespace

// Each slot builds its own StaffFixture, so every test gets a fresh database and fresh recorded
// messages and previews. The _data slots feed rows to the slot of the same name without the
// suffix.
class TstEquipeTecnica : public QObject {
    Q_OBJECT
private slots:
    void openingBrowsesWithSearchFocused();
    void novoShowsTodayBeforeTyping();
    void salvarRequiresAluno_data();
    void salvarRequiresAluno();
    void pickLists();
    void searches();
    void enterInMemosBreaksLines_data();
    void enterInMemosBreaksLines();
    void ageLabel_data();
    void ageLabel();
    void closeEmptiesSearch();
    void navigation();
    void sheetOfTheSelectedRow();
    void sheetMadeAtStartAndReused();
    void startUpMakesTheSheet();
    void sheetLayout();
    void longTextsFitTheirBoxes_data();
    void longTextsFitTheirBoxes();
    void sheetPdf();
    void artifacts();
};

// Opening the register must browse rather than edit: the dataset is open, the search box has
// focus, only the browsing buttons are enabled, and every data box is read-only while showing the
// first case.
void TstEquipeTecnica::openingBrowsesWithSearchFocused()
{
    StaffFixture f;
    casos(f);
    TFormCadastroEquipeTecnica screen(*f.dm);
    activate(&screen);
    QCOMPARE(screen.windowTitle(), QStringLiteral("FormCadastroEquipeTecnica"));
    QVERIFY(f.dm->cds_equipe_tec->isActive());
    // Focus on the pupil search box is what lets the clerk start typing a name straight after
    // opening.
    QCOMPARE(screen.focusWidget(), child<QWidget>(&screen, "Editbusca"));
    for (const char *on : {"bntnovo", "bnteditar", "bntexcluir", "bntsair", "bntimprimir"})
        QVERIFY2(child<QPushButton>(&screen, on)->isEnabled(), on);
    for (const char *off : {"bntgravar", "bntcancelar"})
        QVERIFY2(!child<QPushButton>(&screen, off)->isEnabled(), off);
    // editavel comes from the shared controls helpers; here it must be false for every bound box
    // while browsing.
    for (const char *box :
         {"dbid", "dbescola", "dbaluno", "dbdn", "dbresponsavel", "dbcontato", "dbend", "dbserie", "dbturno",
          "dbprof", "dbsupervisor", "dbqueixa", "dbobs", "dbencaminhamento", "dbdataatd"})
        QVERIFY2(!editavel(child<QWidget>(&screen, box)), box);
    QCOMPARE(child<QLineEdit>(&screen, "dbaluno")->text(), QStringLiteral("JOAO PEDRO"));
    QCOMPARE(child<QPlainTextEdit>(&screen, "dbqueixa")->toPlainText(),
             QStringLiteral("NAO ACOMPANHA A TURMA"));
    // The grade combo shows the stored label, including its non-ASCII degree sign, so it has to be
    // built with fromUtf8.
    QCOMPARE(child<QComboBox>(&screen, "dbserie")->currentText(),
             QString::fromUtf8("3° E. FUNDAMENTAL 1 - INICIAL"));
    QCOMPARE(child<QComboBox>(&screen, "dbescola")->currentText(), QStringLiteral("E.M. SANTA LUZIA"));
    auto *grid = child<widgets::DBGrid>(&screen, "DBGrid1");
    // The list's first three columns are the attendance date, the pupil and the birth date, in
    // that order.
    QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("DATA"));
    QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("ALUNO"));
    QCOMPARE(grid->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("DN"));
}

// A new record takes its key and today's attendance date before anything is typed. The pupil is
// stored in capitals, and a later edit does not stamp the date again.
void TstEquipeTecnica::novoShowsTodayBeforeTyping()
{
    StaffFixture f;
    // Pins "today" to a known day, so the attendance date the screen fills in can be compared
    // exactly.
    seams::FixedClock clock(QDate(2024, 8, 15));
    TFormCadastroEquipeTecnica screen(*f.dm);
    activate(&screen);
    click(&screen, "bntnovo");
    data::TableDataset *ds = f.dm->cds_equipe_tec;
    // The key is read from the dataset right after "Novo", so it must already be set before
    // saving.
    const int chave = ds->asInteger("ID");
    QVERIFY(chave > 0);
    QCOMPARE(child<QLineEdit>(&screen, "dbdataatd")->text(), QStringLiteral("15/08/2024"));
    QCOMPARE(child<QLineEdit>(&screen, "dbid")->text(), QString::number(chave));
    QVERIFY(!editavel(child<QWidget>(&screen, "dbdataatd")));
    QVERIFY(!editavel(child<QWidget>(&screen, "dbid")));
    QCOMPARE(screen.focusWidget(), child<QWidget>(&screen, "dbaluno"));
    QTest::keyClicks(child<QLineEdit>(&screen, "dbaluno"), "pedro henrique");
    click(&screen, "bntgravar");
    QCOMPARE(f.messages.texts(), QStringList{"Registro salvo com sucesso!"});
    const QString where = QStringLiteral(" from SPEDAGOGICO where ID = %1").arg(chave);
    QCOMPARE(f.servidor("select ALUNO" + where), QStringLiteral("PEDRO HENRIQUE"));
    QCOMPARE(f.servidor("select DATA_ATD" + where), QStringLiteral("15/08/2024"));
    // "Alterar" keeps the attendance date and focuses the pupil.
    seams::FixedClock later(QDate(2024, 9, 1));
    click(&screen, "bnteditar");
    QCOMPARE(screen.focusWidget(), child<QWidget>(&screen, "dbaluno"));
    click(&screen, "bntgravar");
    // Still the first day after the edit is saved, so editing leaves the attendance date alone.
    QCOMPARE(f.servidor("select DATA_ATD" + where), QStringLiteral("15/08/2024"));
}

// Blank-only and empty names must both be refused; only a real name saves.
void TstEquipeTecnica::salvarRequiresAluno_data()
{
    QTest::addColumn<QString>("aluno");
    QTest::addColumn<bool>("saved");
    // Three spaces count as no name, so the check must trim before testing for empty.
    QTest::newRow("blanks only") << "   " << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("named") << "ANA" << true;
}

// On refusal the record stays in insert mode with focus back on the pupil box and nothing on the
// server. On success the row exists under the key shown at "Novo".
void TstEquipeTecnica::salvarRequiresAluno()
{
    QFETCH(QString, aluno);
    QFETCH(bool, saved);
    StaffFixture f;
    TFormCadastroEquipeTecnica screen(*f.dm);
    activate(&screen);
    click(&screen, "bntnovo");
    // Taken before saving, so the count below checks the very key the refused insert would have
    // used.
    const int chave = f.dm->cds_equipe_tec->asInteger("ID");
    QTest::keyClicks(child<QLineEdit>(&screen, "dbaluno"), aluno);
    click(&screen, "bntgravar");
    const QString count = QStringLiteral("select count(*) from SPEDAGOGICO where ID = %1").arg(chave);
    if (saved) {
        QCOMPARE(f.messages.texts(), QStringList{"Registro salvo com sucesso!"});
        QCOMPARE(f.servidor(count), QStringLiteral("1"));
    } else {
        QCOMPARE(f.messages.texts(), QStringList{QString::fromUtf8("O campo nome é obrigatório")});
        // Staying in Insert keeps what the clerk typed, so the name can be fixed and saved without
        // starting over.
        QCOMPARE(f.dm->cds_equipe_tec->state(), data::TableDataset::State::Insert);
        QCOMPARE(screen.focusWidget(), child<QWidget>(&screen, "dbaluno"));
        QCOMPARE(f.servidor(count), QStringLiteral("0"));
    }
}

// Checks the fixed choices of the school, grade and shift combos, including that none of them
// accepts free typing.
void TstEquipeTecnica::pickLists()
{
    StaffFixture f;
    TFormCadastroEquipeTecnica screen(*f.dm);
    // Lists a combo's items and adds a marker when the combo is editable. Comparing with lists
    // that lack the marker therefore also proves the combo is not editable.
    auto itens = [&](const char *name) {
        auto *c = child<QComboBox>(&screen, name);
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        if (c->isEditable())
            out << QStringLiteral("<typing allowed>");
        return out;
    };
    const QStringList escolas = itens("dbescola");
    // 11 + 8 + 10 + 2 = 31 grouped schools, plus the closing "OUTRO(A)S" entry, makes 32.
    QCOMPARE(escolas.size(), 32);
    const QList<std::pair<int, QString>> groups{{11, "CMEI "}, {8, "E.E. "}, {10, "E.M. "}, {2, "COLEGIO "}};
    int at = 0;
    // Walks the groups in order; at advances by each count, so the groups must appear in exactly
    // this sequence, each one alphabetical within itself.
    for (const auto &[count, prefix] : groups) {
        const QStringList group = escolas.mid(at, count);
        for (const QString &s : group)
            QVERIFY2(s.startsWith(prefix), qPrintable(s));
        QStringList sorted = group;
        sorted.sort();
        QCOMPARE(group, sorted);
        at += count;
    }
    QCOMPARE(escolas.last(), QStringLiteral("OUTRO(A)S"));
    // The grade list is the shared series labels followed by INTEGRAL and EJA, in that order.
    QStringList series = rules::rotulosSeries();
    series << "INTEGRAL"
           << "EJA";
    QCOMPARE(itens("dbserie"), series);
    QCOMPARE(itens("dbturno"), (QStringList{"MATUTINO", "VESPERTINO", "NOTURNO", "INTEGRAL"}));
}

// The teacher and pupil search boxes set the dataset filter as a prefix "like" on their column.
// The teacher box keeps letters as typed; the pupil box forces capitals and replaces the teacher
// filter.
void TstEquipeTecnica::searches()
{
    StaffFixture f;
    casos(f);
    TFormCadastroEquipeTecnica screen(*f.dm);
    activate(&screen);
    data::TableDataset *ds = f.dm->cds_equipe_tec;
    auto *prof = child<QLineEdit>(&screen, "edtbuscaProf");
    QTest::keyClicks(prof, "PAULO");
    // Typing "PAULO" gives the filter shown, and cases 1 and 3 have that teacher.
    QCOMPARE(ds->filter(), QStringLiteral("professor like 'PAULO%'"));
    QVERIFY(ds->filtered());
    QCOMPARE(chaves(ds), (QStringList{"1", "3"}));
    // The teacher box leaves letters as typed; the teachers are stored in capitals.
    prof->clear();
    QTest::keyClicks(prof, "paulo");
    QCOMPARE(ds->filter(), QStringLiteral("professor like 'paulo%'"));
    // The lower-case prefix matches no stored teacher, so the list is empty rather than falling
    // back to showing everything.
    QCOMPARE(chaves(ds), QStringList{});
    prof->clear();
    QTest::keyClicks(prof, "PAUL");
    // "PAUL" also matches "PAULA REIS", so case 2 joins cases 1 and 3.
    QCOMPARE(chaves(ds), (QStringList{"1", "2", "3"}));
    // The pupil box replaces the teacher filter, and forces capitals.
    QTest::keyClicks(child<QLineEdit>(&screen, "Editbusca"), "jo");
    // "jo" becomes 'JO%', which matches the pupils of cases 1 and 3.
    QCOMPARE(ds->filter(), QStringLiteral("ALUNO like 'JO%'"));
    QCOMPARE(chaves(ds), (QStringList{"1", "3"}));
    // The teacher box keeps its text although its filter is gone; case 2 is no longer listed, so
    // the teacher prefix no longer applies.
    QCOMPARE(prof->text(), QStringLiteral("PAUL"));
}

// One row per memo box, with the column where its text is stored.
void TstEquipeTecnica::enterInMemosBreaksLines_data()
{
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QString>("column");
    QTest::newRow("complaint") << "dbqueixa"
                               << "QUEIXA";
    QTest::newRow("observations") << "dbobs"
                                  << "OBS";
    QTest::newRow("referral") << "dbencaminhamento"
                              << "ENCAMINHAMENTO";
}

// In the memo boxes both Return and keypad Enter insert a line break, while in a single-line box
// Enter moves focus on. The three lines must reach the server intact.
void TstEquipeTecnica::enterInMemosBreaksLines()
{
    QFETCH(QString, memo);
    QFETCH(QString, column);
    StaffFixture f;
    TFormCadastroEquipeTecnica screen(*f.dm);
    activate(&screen);
    click(&screen, "bntnovo");
    const int chave = f.dm->cds_equipe_tec->asInteger("ID");
    auto *aluno = child<QLineEdit>(&screen, "dbaluno");
    QTest::keyClicks(aluno, "ANA");
    // Elsewhere Enter moves on.
    QTest::keyClick(aluno, Qt::Key_Return);
    // Focus leaves the pupil box and its text is kept, so Enter acts as a move to the next field
    // there, not as a submit or clear.
    QVERIFY(screen.focusWidget() != aluno);
    QCOMPARE(aluno->text(), QStringLiteral("ANA"));
    auto *box = child<QPlainTextEdit>(&screen, memo);
    box->setFocus();
    QTest::keyClicks(box, "PRIMEIRA");
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClicks(box, "SEGUNDA");
    // Key_Enter is the keypad key; it must break the line just like Return does.
    QTest::keyClick(box, Qt::Key_Enter);
    QTest::keyClicks(box, "TERCEIRA");
    QCOMPARE(screen.focusWidget(), static_cast<QWidget *>(box));
    QCOMPARE(box->toPlainText(), QStringLiteral("PRIMEIRA\nSEGUNDA\nTERCEIRA"));
    click(&screen, "bntgravar");
    const QString stored =
        f.servidor(QStringLiteral("select %1 from SPEDAGOGICO where ID = %2").arg(column).arg(chave));
    // Splitting on an optional carriage return accepts either line ending as stored, as long as
    // there are exactly three lines.
    QCOMPARE(stored.split(QRegularExpression(QStringLiteral("\r?\n"))),
             (QStringList{"PRIMEIRA", "SEGUNDA", "TERCEIRA"}));
}

// Each row gives the digits typed into the birth date box and the age label expected once focus
// leaves it.
void TstEquipeTecnica::ageLabel_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // Against the fixed day used in ageLabel, a birthday in April has already passed, so the age
    // is the full difference of the years, 8.
    QTest::newRow("a date") << "02042016"
                            << "8 Anos ";
    QTest::newRow("blank") << ""
                           << "";
    // The 30th does not exist in February, so the label empties, and no message may be shown.
    QTest::newRow("no such day") << "30022016"
                                 << "";
}

// The age label follows the current row, both on opening and when the selection moves, and it is
// worked out again when focus leaves the birth date box after editing.
void TstEquipeTecnica::ageLabel()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    StaffFixture f;
    // Fixes the day that ages are counted to; the expected "9 Anos" and "7 Anos" depend on it.
    seams::FixedClock clock(QDate(2024, 6, 1));
    casos(f);
    TFormCadastroEquipeTecnica screen(*f.dm);
    // Already set before the window is shown, so the label is filled when the dataset opens, not
    // on activation.
    QCOMPARE(label(&screen, "lb_idade"), QStringLiteral("9 Anos "));
    activate(&screen);
    QCOMPARE(label(&screen, "lb_idade"), QStringLiteral("9 Anos "));
    // A row without a birth date: the label empties without a word.
    clickRow(&screen, 2);
    QCOMPARE(label(&screen, "lb_idade"), QString());
    auto *grid = child<widgets::DBGrid>(&screen, "DBGrid1");
    grid->setFocus();
    // Down from case 2 lands on case 3, whose September birthday has not yet come by the fixed
    // day, so 2024 - 2016 - 1 gives 7.
    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(f.dm->cds_equipe_tec->asInteger("ID"), 3);
    QCOMPARE(label(&screen, "lb_idade"), QStringLiteral("7 Anos "));
    QTest::keyClick(grid, Qt::Key_Up);
    QCOMPARE(label(&screen, "lb_idade"), QString());
    // Leaving the date box.
    QTest::keyClick(grid, Qt::Key_Down);
    // Back on case 3 and in edit mode, so the birth date box accepts typing.
    click(&screen, "bnteditar");
    auto *dn = child<QLineEdit>(&screen, "dbdn");
    dn->setFocus();
    dn->selectAll();
    // Clearing first and putting the cursor at the start lets the typed digits fill the date box
    // from its first position.
    QTest::keyClick(dn, Qt::Key_Delete);
    dn->setCursorPosition(0);
    QTest::keyClicks(dn, typed);
    // Moving focus to another box is what triggers the recount; processEvents lets the focus
    // change be handled before the label is read.
    child<QWidget>(&screen, "dbaluno")->setFocus();
    QApplication::processEvents();
    QCOMPARE(label(&screen, "lb_idade"), shown);
    // An invalid or blank date must only empty the label, never raise a message.
    QVERIFY2(f.messages.shown.isEmpty(), qPrintable(f.messages.texts().join('|')));
}

// While inserting, closing is refused with a message. After cancelling, closing is allowed, clears
// the pupil search and leaves the dataset closed with its filter reset to match every pupil.
void TstEquipeTecnica::closeEmptiesSearch()
{
    StaffFixture f;
    casos(f);
    {
        TFormCadastroEquipeTecnica screen(*f.dm);
        activate(&screen);
        QTest::keyClicks(child<QLineEdit>(&screen, "Editbusca"), "MAR");
        click(&screen, "bntnovo");
        QVERIFY(!child<QPushButton>(&screen, "bntsair")->isEnabled());
        // The screen stays visible because "Sair" is disabled during the insert and the close
        // request is refused too.
        screen.close();
        QVERIFY(screen.isVisible());
        QCOMPARE(f.messages.texts(),
                 QStringList{QString::fromUtf8("Salve ou cancele as operações antes de sair")});
        click(&screen, "bntcancelar");
        // Inside the block, so the search box can still be read after closing, before the screen
        // is destroyed at the closing brace.
        screen.close(); // the title bar's close is allowed here
        QVERIFY(!screen.isVisible());
        QCOMPARE(child<QLineEdit>(&screen, "Editbusca")->text(), QString());
    }
    data::TableDataset *ds = f.dm->cds_equipe_tec;
    QVERIFY(!ds->isActive());
    // The filter is reset to a match-all prefix rather than cleared, so it does not keep the
    // earlier "MAR".
    QCOMPARE(ds->filter(), QStringLiteral("ALUNO like '%'"));
}

// Opening the screen through navigation by its class name must create and hand over exactly that
// class.
void TstEquipeTecnica::navigation()
{
    StaffFixture f;
    QStringList shown;
    // While it lives, the scoped displayer receives each screen navigation would show, and the
    // test only records its class name.
    app::Navigation::ScopedExibidor exibidor([&](QWidget *w) { shown << w->metaObject()->className(); });
    app::Navigation::abrir(QStringLiteral("TFormCadastroEquipeTecnica"), nullptr);
    QCOMPARE(shown, QStringList{"TFormCadastroEquipeTecnica"});
}

// With a teacher filter set, printing after each click prints the clicked row. Both previews reuse
// one report object and open modally.
void TstEquipeTecnica::sheetOfTheSelectedRow()
{
    StaffFixture f;
    casos(f);
    TFormCadastroEquipeTecnica screen(*f.dm);
    activate(&screen);
    QTest::keyClicks(child<QLineEdit>(&screen, "edtbuscaProf"), "PAULO");
    clickRow(&screen, 3);
    click(&screen, "bntimprimir");
    clickRow(&screen, 1);
    click(&screen, "bntimprimir");
    QCOMPARE(f.preview.shown.size(), 2);
    QCOMPARE(f.preview.shown[0].mode, reports::PreviewMode::Modal);
    // The same pointer in both previews shows the report object is kept and reused, not made again
    // per click.
    QCOMPARE(f.preview.shown[0].report.data(), f.preview.shown[1].report.data());
    const QStringList first = fieldTexts(f.preview.shown[0].pages.pages[0], BandKind::Title);
    const QStringList second = fieldTexts(f.preview.shown[1].pages.pages[0], BandKind::Title);
    QVERIFY2(first.contains(QStringLiteral("JOANA ALVES")), qPrintable(first.join('|')));
    QVERIFY(first.contains(QStringLiteral("09/09/2016")));
    QVERIFY(first.contains(QStringLiteral("AGITACAO")));
    QVERIFY(!first.contains(QStringLiteral("JOAO PEDRO")));
    QVERIFY2(second.contains(QStringLiteral("JOAO PEDRO")), qPrintable(second.join('|')));
    QVERIFY(!second.contains(QStringLiteral("JOANA ALVES")));
    QVERIFY(f.messages.shown.isEmpty());
    // Deleting the shared report leaves none behind, which startUpMakesTheSheet checks before it
    // starts the program.
    delete reports::Document::shared(staff::TFormRelEquipeTec).data();
}

// A report made at start is the one "Imprimir" shows. Once that object is deleted, "Imprimir"
// makes a new one, parents it to the application and keeps it as the shared report.
void TstEquipeTecnica::sheetMadeAtStartAndReused()
{
    StaffFixture f;
    casos(f);
    // Made at start: "Imprimir" shows that very object.
    reports::Document *made = reports::createAtStart(staff::TFormRelEquipeTec);
    {
        TFormCadastroEquipeTecnica screen(*f.dm);
        activate(&screen);
        click(&screen, "bntimprimir");
    }
    // The inner block has destroyed the screen, and the preview still recorded exactly one
    // showing.
    QCOMPARE(f.preview.shown.size(), 1);
    QCOMPARE(f.preview.shown[0].report.data(), made);
    // Gone: "Imprimir" makes it again, and keeps it for the run.
    delete made;
    // Deleting the object is enough to clear the shared reference, so that reference must track
    // the object's lifetime.
    QVERIFY(!reports::Document::shared(staff::TFormRelEquipeTec));
    {
        TFormCadastroEquipeTecnica screen(*f.dm);
        activate(&screen);
        click(&screen, "bntimprimir");
    }
    QCOMPARE(f.preview.shown.size(), 2);
    QVERIFY(f.preview.shown[1].report);
    // Parenting to the application keeps the new report alive after the screen that asked for it
    // is gone.
    QCOMPARE(f.preview.shown[1].report->parent(), QCoreApplication::instance());
    QCOMPARE(reports::Document::shared(staff::TFormRelEquipeTec).data(), f.preview.shown[1].report.data());
    delete reports::Document::shared(staff::TFormRelEquipeTec).data();
}

// Running the whole start-up against a config file naming a test database must end with code 0 and
// no messages, and must leave the sheet made, hidden and unprepared.
void TstEquipeTecnica::startUpMakesTheSheet()
{
    TestDatabase db;
    QTemporaryDir dir;
    // The config file is written to a temporary directory, and that directory is then passed to
    // app::run as the place to find it.
    QFile ini(dir.filePath(QStringLiteral("config.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // HOSTNAME is left empty, and DATABASE is the path of the throw-away database.
    ini.write("[CONFIG]\nHOSTNAME=\nDATABASE=" + db.params().database.toUtf8() + "\nUSER_NAME=SYSDBA\n");
    ini.close();
    // Must hold before running; otherwise the check after start-up could pass on a report left
    // over from another test.
    QVERIFY(!reports::Document::shared(staff::TFormRelEquipeTec));
    seams::RecordingMessages messages;
    seams::ScopedMessages guard(&messages);
    // The second argument is false here, and the run must still return 0.
    QCOMPARE(app::run(dir.path(), false), 0);
    QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join('|')));
    // Made while starting, hidden, and kept for the whole run.
    QPointer<reports::Document> made = reports::Document::shared(staff::TFormRelEquipeTec);
    QVERIFY(made);
    QCOMPARE(made->parent(), QCoreApplication::instance());
    // Made but not prepared: start-up builds the object without running it against data.
    QVERIFY(!made->isPrepared());
    delete made.data();
}

// Prints case 1 on one A4 page in millimetres, and checks the header, the full order of body
// texts, the fonts, the line pairings, the long-text boxes, the signature lines and the page
// number.
void TstEquipeTecnica::sheetLayout()
{
    StaffFixture f;
    casos(f);
    seams::FixedClock clock(QDate(2024, 8, 15));
    // The report reads the data module's dataset, so that dataset is opened before preparing.
    f.dm->cds_equipe_tec->open();
    reports::Document rel(staff::TFormRelEquipeTec);
    rel.setInstallation(f.installationData);
    // The first record of the open dataset, case 1, is the one printed.
    const reports::PageModel &pages = rel.prepare();
    QCOMPARE(pages.pageCount(), 1);
    QCOMPARE(pages.pageSize, QSizeF(210, 297));
    const reports::Page &page = pages.pages[0];
    // The header texts come from the installation data set on the report, not from the database.
    QCOMPARE(
        page.textsOf(BandKind::PageHeader),
        (QStringList{"PREFEITURA MUNICIPAL DE VARGEDO", QString::fromUtf8("SECRETARIA MUNICIPAL DE EDUCAÇÃO"),
                     "CNPJ/MF: 18.457.302/0001-59"}));
    const QStringList body = page.textsOf(BandKind::Title);
    const QStringList expected{"FICHA DE ACOMPANHAMENTO INICIAL",
                               "ESCOLA:",
                               "E.M. SANTA LUZIA",
                               "NOME:",
                               "JOAO PEDRO",
                               "DN:",
                               "02/04/2015",
                               "MAE:",
                               "MARIA DE SOUZA",
                               "TEL:",
                               "(38)99876-1234",
                               "DATA ATENDIMENTO:",
                               "01/03/2024",
                               "SERIE:",
                               QString::fromUtf8("3° E. FUNDAMENTAL 1 - INICIAL"),
                               "TURNO:",
                               "VESPERTINO",
                               "PROFESSOR:",
                               "PAULO MENDES",
                               "SUPERVIDOR:",
                               "JOANA PRADO",
                               "QUEIXA",
                               "NAO ACOMPANHA A TURMA",
                               QString::fromUtf8("OBSERVALÇAO"),
                               "ACOMPANHAR EM SALA",
                               "ENCAMINHAMENTO",
                               "PSICOLOGO DA REDE",
                               "Vargedo,",
                               "15/08/2024",
                               QString(38, '_'),
                               QString(38, '_'),
                               "PSICOPEDAGOGO(A)",
                               "ASSISTENTE SOCIAL",
                               QString(38, '_'),
                               "COORDENADOR/SUPERVISOR DAVURUR"};
    // An exact list comparison, so any added, missing or reordered body text fails the test.
    QCOMPARE(body, expected);
    // Values bold, captions plain, of the same size; the title larger.
    for (const reports::PlacedElement &e : page.elements) {
        if (e.band != BandKind::Title)
            continue;
        if (e.text == QLatin1String("FICHA DE ACOMPANHAMENTO INICIAL"))
            QVERIFY(e.font.bold() && e.font.pointSizeF() > 12);
        else if (e.kind == ElementKind::Field)
            QVERIFY2(e.font.bold() && e.font.pointSizeF() == 10, qPrintable(e.text));
        else if (e.text.endsWith(QLatin1Char(':')))
            QVERIFY2(!e.font.bold() && e.font.pointSizeF() == 10, qPrintable(e.text));
    }
    // The second pieces of a line stand on the same line as the first.
    auto rectOf = [&](const QString &text) {
        // Returns the first title-band element with that text. An empty QRectF comes back when
        // none matches, which makes the comparisons below fail.
        for (const reports::PlacedElement &e : page.elements)
            if (e.band == BandKind::Title && e.text == text)
                return e.rect;
        return QRectF();
    };
    QCOMPARE(rectOf("DN:").top(), rectOf("NOME:").top());
    QCOMPARE(rectOf("SUPERVIDOR:").top(), rectOf("PROFESSOR:").top());
    // The supervisor caption starts to the right of the teacher's name, so the two pairs share one
    // line without overlapping.
    QVERIFY(rectOf("SUPERVIDOR:").left() > rectOf("PAULO MENDES").right());
    // The three long texts: boxes the width of the body, about four lines high.
    const QList<reports::PlacedElement> boxes = longTexts(page);
    QCOMPARE(boxes.size(), 3);
    // The body band's rect is the reference for the box widths and for centring the third
    // signature line.
    const QRectF band = page.bandsOf(BandKind::Title)[0].rect;
    for (const reports::PlacedElement &b : boxes) {
        QVERIFY(b.rect.width() > band.width() - 10);
        QVERIFY(b.rect.height() >= 4 * b.lineHeight);
        QVERIFY(b.rect.height() < 5.5 * b.lineHeight);
    }
    // The signature lines side by side, the third centred under them.
    QList<QRectF> lines;
    for (const reports::PlacedElement &e : page.elements)
        if (e.band == BandKind::Title && e.text == QString(38, '_'))
            lines << e.rect;
    // Each signature line is a run of 38 underscores; there are three of them.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0].top(), lines[1].top());
    QVERIFY(lines[2].top() > lines[0].bottom());
    // A tolerance of 1 unit for centring under the two lines placed side by side.
    QVERIFY(qAbs(lines[2].center().x() - band.center().x()) < 1);
    // The footer holds only the page number.
    QCOMPARE(page.textsOf(BandKind::PageFooter), QStringList{"1"});
}

// Each row gives the complaint's length in words, whether its font must shrink below 10 and
// whether its box must grow.
void TstEquipeTecnica::longTextsFitTheirBoxes_data()
{
    QTest::addColumn<int>("complaintWords");
    QTest::addColumn<bool>("smaller");
    QTest::addColumn<bool>("taller");
    // Five words fit at the normal size of 10.
    QTest::newRow("short: as it is") << 5 << false << false;
    // Sixty words need about six lines, so the font shrinks but the box keeps its height.
    QTest::newRow("six lines: smaller, whole") << 60 << true << false;
    // At the smallest allowed size four hundred words still do not fit, so the box grows and
    // pushes the rest onto a second page.
    QTest::newRow("far too long: smallest, the box taller, whole") << 400 << true << true;
}

// Only the complaint grows. The text shrinks down to kMenorTextoLongo, and only then does its box
// grow taller than kAlturaTextoLongo. Every word is printed, with no ellipsis, and the content
// below shifts down inside the body band.
void TstEquipeTecnica::longTextsFitTheirBoxes()
{
    QFETCH(int, complaintWords);
    QFETCH(bool, smaller);
    QFETCH(bool, taller);
    StaffFixture f;
    const QString queixa = words(complaintWords);
    // School and attendance date stay empty; only the complaint length matters here.
    caso(f, {1, "JOAO PEDRO", QDate(2015, 4, 2), "PAULO MENDES", queixa});
    f.dm->cds_equipe_tec->open();
    reports::Document rel(staff::TFormRelEquipeTec);
    rel.setInstallation(f.installationData);
    const reports::PageModel &model = rel.prepare();
    const QList<reports::PlacedElement> boxes = longTexts(model.pages[0]);
    QCOMPARE(boxes.size(), 3);
    const reports::PlacedElement &b = boxes[0];
    const double size = b.font.pointSizeF();
    QCOMPARE(size < 10, smaller);
    // The font never goes below the shared minimum, however long the text.
    QVERIFY(size >= staff::kMenorTextoLongo);
    // Whatever is printed stays inside the box, and all of it is printed.
    QVERIFY(b.lines.size() * b.lineHeight <= b.rect.height() - 2 * b.padding + 1e-6);
    QCOMPARE(b.rect.height() > staff::kAlturaTextoLongo + 1e-6, taller);
    // Joining the printed lines with spaces gives back the exact complaint, so wrapping splits
    // only at spaces and drops nothing.
    QCOMPARE(b.lines.join(QLatin1Char(' ')), queixa);
    QVERIFY(!b.lines.join(QLatin1Char(' ')).contains(QChar(0x2026)));
    // The box grows only once the font has reached its minimum.
    if (taller)
        QCOMPARE(size, staff::kMenorTextoLongo);
    // The other two boxes keep their own size and height; what follows the grown box moves down
    // with it and stays inside the body, on a second page when the first is full.
    for (int i : {1, 2}) {
        // Only the complaint box is affected: the observations and referral boxes keep size 10 and
        // stay below the box before them.
        QCOMPARE(boxes[i].font.pointSizeF(), 10.0);
        QVERIFY(boxes[i].rect.top() >= boxes[i - 1].rect.bottom());
    }
    for (const reports::Page &page : model.pages) {
        // value(0) gives an empty rect for a page without a body band, and then every contains
        // check on that page fails.
        const QRectF body = page.bandsOf(BandKind::Title).value(0).rect;
        for (const reports::PlacedElement &e : page.elements)
            if (e.band == BandKind::Title && !e.text.isEmpty())
                QVERIFY2(body.contains(e.rect), qPrintable(e.text));
    }
    // Only the grown box spills onto a second page.
    QCOMPARE(model.pageCount(), taller ? 2 : 1);
}

// Writes the sheet with the 400-word complaint to a PDF and reads its text back with poppler's
// pdftotext. The test is skipped when that tool is not installed.
void TstEquipeTecnica::sheetPdf()
{
    StaffFixture f;
    seams::FixedClock clock(QDate(2024, 8, 15));
    caso(f, {1, "JOAO PEDRO", QDate(2015, 4, 2), "PAULO MENDES", words(400), "E.M. SANTA LUZIA",
             QDate(2024, 3, 1)});
    f.dm->cds_equipe_tec->open();
    reports::Document rel(staff::TFormRelEquipeTec);
    rel.setInstallation(f.installationData);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("ficha_acompanhamento.pdf"));
    QString error;
    // writePdf reports its failure through error, which the message shows.
    QVERIFY2(reports::ReportPainter::writePdf(rel.prepare(), pdf, rel.title(), &error), qPrintable(error));
    keep(pdf);
    const QString text = ReportFixture::poppler(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}, &error);
    // A skip only when there is no output and the error asks for poppler-utils; any other error
    // fails at the next check.
    if (text.isEmpty() && error.endsWith(QLatin1String("install poppler-utils")))
        QSKIP(qPrintable(error));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // "palavra1 " has a trailing space, so it cannot be matched by "palavra10" or above;
    // "palavra400" proves the last word made it into the PDF.
    for (const char *expected :
         {"PREFEITURA MUNICIPAL DE VARGEDO", "FICHA DE ACOMPANHAMENTO INICIAL", "JOAO PEDRO", "02/04/2015",
          "SUPERVIDOR:", "OBSERVALÇAO", "Vargedo,", "15/08/2024", "PSICOPEDAGOGO(A)", "ASSISTENTE SOCIAL",
          "COORDENADOR/SUPERVISOR DAVURUR", "palavra1 ", "palavra400"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    // No ellipsis anywhere, so no text was cut short to fit.
    QVERIFY(!text.contains(QString::fromUtf8("…")));
}

// Saves a picture of the register with case 3 selected, on a fixed day, into the directory named
// by MIRABELTA_SHOTS; skipped when that variable is unset.
void TstEquipeTecnica::artifacts()
{
    const QString dir = qEnvironmentVariable("MIRABELTA_SHOTS");
    if (dir.isEmpty())
        QSKIP("MIRABELTA_SHOTS not set");
    StaffFixture f;
    seams::FixedClock clock(QDate(2024, 6, 1));
    casos(f);
    TFormCadastroEquipeTecnica screen(*f.dm);
    activate(&screen);
    clickRow(&screen, 3);
    // grab renders the widget as it is now; save returns false on failure, which fails the test.
    QVERIFY(screen.grab().save(dir + QStringLiteral("/equipe-tecnica.png")));
}

// Generates the main that creates the application and runs every private slot above; the included
// moc file supplies the meta-object code for Q_OBJECT.
QTEST_MAIN(TstEquipeTecnica)
#include "tst_EquipeTecnica.moc"
