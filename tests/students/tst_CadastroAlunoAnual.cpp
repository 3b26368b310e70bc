// The annual school registration, driven through its controls over a throw-away database, as a
// clerk uses it.
#include "StudentsFixture.h"
#include "reports/Document.h"
#include "reports/ReportSeams.h"
#include "rules/PickLists.h"
#include "rules/UFuncoes.h"
#include "seams/Clock.h"
#include "shell/Navigation.h"
#include "shell/ReportHooks.h"
#include "students/TFormCadastroAlunoAnual.h"
#include "students/TFormPesquisaCadastroEscolar.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

namespace {

QComboBox *combo(QWidget *screen, const char *name)
{
    return child<QComboBox>(screen, QString::fromLatin1(name));
}

QLineEdit *edit(QWidget *screen, const char *name)
{
    return child<QLineEdit>(screen, QString::fromLatin1(name));
}

// Types into a field and leaves it for the next one, so its exit rules run.
void typeAndLeave(QWidget *screen, const char *name, const QString &text, const char *next = "dbnis")
{
    // Unlike the general register's helper, this one empties the field first (select all, then
    // Delete), so it replaces the content instead of appending.
    QLineEdit *e = edit(screen, name);
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    // Cursor at the start so masked fields (date, CPF) fill from their first slot.
    e->setCursorPosition(0);
    // Key by key, accented letters too.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(e, &press);
        QApplication::sendEvent(e, &release);
    }
    // Default next field is dbnis. A caller leaving dbnis itself must name another field, because
    // focusing the same field would not trigger its exit.
    edit(screen, next)->setFocus();
    QApplication::processEvents();
}

} // namespace

class TstCadastroAlunoAnual : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void openingShowsCountsAndLists();
    void baseYears_data();
    void baseYears();
    void novoStampsAndCancelaLeavesNoRow();
    void novoSalvarStoresTheRow();
    void salvarNeedsAName_data();
    void salvarNeedsAName();
    void alterarStampsTheUser();
    void apagar_data();
    void apagar();
    void schoolFilterAndFiltro();
    void searchBox_data();
    void searchBox();
    void birthDateExit_data();
    void birthDateExit();
    void rowsWithoutBirthDate();
    void cpfExit_data();
    void cpfExit();
    void cleanUpOnExit_data();
    void cleanUpOnExit();
    void inscriptionNumberAlreadyUsed();
    void closing();
    void sortChosenInSearchSeenByGrid();
    void relatoriosMenu();
    void pesquisarOpensTheKeptSearch();
    void artifacts();
};

void TstCadastroAlunoAnual::cleanup()
{
    // Runs after each test. It clears the static search hook and frees the reused windows, so one
    // test's search window does not carry over into the next.
    TFormCadastroAlunoAnual::abrirPesquisa = nullptr;
    app::Navigation::liberarReutilizadas();
}

void TstCadastroAlunoAnual::openingShowsCountsAndLists()
{
    Fixture f;
    seams::FixedClock clock(QDate(2026, 12, 12));
    // ANA is the first row and the only one with a birth date, so the age labels on opening come
    // from 2025-01-10.
    f.registro({1, "ANA", "12", kArco, kMaternal, {}, {}, QDate(2025, 1, 10)});
    f.registro({2, "BIA", "3", kGirassol, kPeriodo});
    f.registro({3, "CAIO", "7", kArco, kPeriodo});
    TFormCadastroAlunoAnual screen(*f.dm);
    screen.show();
    QCOMPARE(screen.windowTitle(), QStringLiteral("SME - CADASTRO ALUNOS"));
    QCOMPARE(label(&screen, "lbcabecalho"), QStringLiteral("CADASTRO DAVURUR"));
    // On showing, both the pupil total and the vacancy total count all three rows.
    QCOMPARE(label(&screen, "lbl_total_aluno"), QStringLiteral("3"));
    QCOMPARE(label(&screen, "lbl_total"), QStringLiteral("3"));
    QCOMPARE(label(&screen, "lb_idade"), rules::fnc_retorna_idade(QDate(2025, 1, 10)));
    QCOMPARE(label(&screen, "lbletaria"), rules::ValidarIdadeCompleta(QDate(2025, 1, 10)));
    // The printed records read the president and the school calendar, opened with the screen.
    QVERIFY(f.dm->cdspresidente->isActive());
    QVERIFY(f.dm->cds_cad_cronograma_escolar->isActive());
    // Browse state.
    for (const char *on : {"bntnovo", "bnteditar", "bntexcluir", "bntpesquisar", "bntfiltro", "bntsair"})
        QVERIFY2(child<QPushButton>(&screen, on)->isEnabled(), on);
    for (const char *off : {"bntgravar", "bntcancelar"})
        QVERIFY2(!child<QPushButton>(&screen, off)->isEnabled(), off);
    for (const char *campo : {"dbnome", "dbdatanasc", "dbcpf", "dbescola", "dbcontroleinterno", "dbusuario"})
        QVERIFY2(!editavel(child<QWidget>(&screen, campo)), campo);

    auto *grid = child<widgets::DBGrid>(&screen, "DBGrid1");
    QStringList titulos;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        titulos << grid->model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(titulos, (QStringList{"NUM", "NOME", "SERIE", "RESPONSAVEL"}));
    // Column 0 is NUM. "12", "3", "7" is the order the server returned, with no sort applied by
    // the screen.
    QCOMPARE(colunaDaGrade(grid, 0), (QStringList{"12", "3", "7"})); // the server's order

    const QStringList escolas =
        f.installation.data().schoolList(app::InstallationData::SchoolList::RegistrationFilter);
    QCOMPARE(escolas.size(), 21);
    // dbescola lists the schools plus a trailing empty entry. ComboEscola lists only the schools
    // and starts with nothing selected.
    QCOMPARE(itens(combo(&screen, "dbescola")), escolas + QStringList{QString()});
    QCOMPARE(itens(combo(&screen, "ComboEscola")), escolas);
    QCOMPARE(combo(&screen, "ComboEscola")->currentIndex(), -1);
    // 18 series: the 17 labels of rules::rotulosSeries() followed by "EJA".
    const QStringList series = itens(combo(&screen, "dbserie"));
    QCOMPARE(series.size(), 18);
    QCOMPARE(series.mid(0, 17), rules::rotulosSeries());
    QCOMPARE(series.last(), QStringLiteral("EJA"));
    // 3356 inscription numbers from "1" to "3356" as text. Entry 9 is "10", so the list is in
    // numeric order.
    const QStringList numeros = itens(combo(&screen, "dbcontroleinterno"));
    QCOMPARE(numeros.size(), 3356);
    QCOMPARE(numeros.first(), QStringLiteral("1"));
    QCOMPARE(numeros.at(9), QStringLiteral("10"));
    QCOMPARE(numeros.last(), QStringLiteral("3356"));
    QCOMPARE(itens(combo(&screen, "dbcriterio")),
             (QStringList{"VULNERAVEL", "ESPECIAL", "ENDERECO PROXIMO", "OUTROS"}));
    QCOMPARE(combo(&screen, "dbcriterio")->toolTip(), QStringLiteral("Criterio para Matricular"));
    QCOMPARE(itens(combo(&screen, "dbdeclendereco")), (QStringList{"AGUA", "LUZ", "OUTROS"}));
    QCOMPARE(itens(combo(&screen, "dbsituacao")), (QStringList{"ATIVO", "INATIVO"}));
    QCOMPARE(itens(combo(&screen, "dbturno")),
             (QStringList{"MATUTINO", "VESPERTINO", "NOTURNO", "INTEGRAL"}));
    for (const char *simNao : {"dbrecebe", "dbdecltrabalho"})
        QCOMPARE(itens(combo(&screen, simNao)), (QStringList{"SIM", "NAO"}));
    QCOMPARE(edit(&screen, "Editbusca")->toolTip(), QStringLiteral("Digite % mais nome"));
    QVERIFY(f.messages.shown.isEmpty());
}

void TstCadastroAlunoAnual::baseYears_data()
{
    QTest::addColumn<QDate>("hoje");
    QTest::addColumn<QStringList>("anos");
    // The year list starts at 2023 and ends one year after today's: 2024 gives 2023–2025, the end
    // of 2026 gives 2023–2027, and 2027 gives 2023–2028.
    QTest::newRow("2024") << QDate(2024, 6, 1) << QStringList{"2023", "2024", "2025"};
    QTest::newRow("end of 2026") << QDate(2026, 12, 12)
                                 << QStringList{"2023", "2024", "2025", "2026", "2027"};
    QTest::newRow("start of 2027") << QDate(2027, 1, 2)
                                   << QStringList{"2023", "2024", "2025", "2026", "2027", "2028"};
}

void TstCadastroAlunoAnual::baseYears()
{
    QFETCH(QDate, hoje);
    QFETCH(QStringList, anos);
    Fixture f;
    seams::FixedClock clock(hoje);
    TFormCadastroAlunoAnual screen(*f.dm);
    // The list is filled when the screen is built, so it is checked without showing the screen.
    QCOMPARE(itens(combo(&screen, "dbanobase")), anos);
}

void TstCadastroAlunoAnual::novoStampsAndCancelaLeavesNoRow()
{
    Fixture f;
    f.login(10);
    seams::FixedClock clock(QDate(2026, 12, 12));
    f.registro({1, "ANA", "1"});
    TFormCadastroAlunoAnual screen(*f.dm);
    screen.show();
    screen.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    data::TableDataset *ds = f.dm->cds_cad_escolar_anual;
    click(&screen, "bntnovo");
    QCOMPARE(ds->state(), data::TableDataset::State::Insert);
    // The key is drawn as soon as "Novo" is clicked, before anything is typed.
    const qint64 primeiro = ds->asInteger("CODIGO");
    QVERIFY(primeiro > 0);
    QCOMPARE(screen.focusWidget(), child<QWidget>(&screen, "dbsituacao"));
    // The attendance date is stamped from the fixed clock. The user field shows the logged user
    // and cannot be edited.
    QCOMPARE(edit(&screen, "dbdataatendimento")->text(), QStringLiteral("12/12/2026"));
    QCOMPARE(edit(&screen, "dbusuario")->text(), QStringLiteral("ANA"));
    QVERIFY(!editavel(edit(&screen, "dbusuario")));
    QVERIFY(editavel(child<QWidget>(&screen, "dbnome")));
    QVERIFY(!child<QPushButton>(&screen, "bntpesquisar")->isEnabled());
    QVERIFY(!child<QPushButton>(&screen, "bntfiltro")->isEnabled());
    // Cancelling drops the inserted row from the cache, and nothing reached the server.
    click(&screen, "bntcancelar");
    QCOMPARE(ds->state(), data::TableDataset::State::Browse);
    QCOMPARE(ds->recordCount(), 1);
    QCOMPARE(coluna(ds, "NOME_ALUNO"), QStringList{"ANA"});
    QCOMPARE(f.servidor("select count(*) from CAD_ESCOLAR_ANUAL"), QStringLiteral("1"));
    // The drawn key is not given back.
    click(&screen, "bntnovo");
    QVERIFY(ds->asInteger("CODIGO") > primeiro);
    click(&screen, "bntcancelar");
    QVERIFY(f.messages.shown.isEmpty());
}

void TstCadastroAlunoAnual::novoSalvarStoresTheRow()
{
    Fixture f;
    f.login(10);
    seams::FixedClock clock(QDate(2026, 12, 12));
    TFormCadastroAlunoAnual screen(*f.dm);
    screen.show();
    click(&screen, "bntnovo");
    pick(combo(&screen, "dbsituacao"), "ATIVO");
    pick(combo(&screen, "dbanobase"), "2027");
    // Typed in lower case; the row is looked up below as "MARIA CLARA", so the name is raised on
    // save.
    QTest::keyClicks(edit(&screen, "dbnome"), "maria clara");
    pick(combo(&screen, "dbescola"), kArco);
    pick(combo(&screen, "dbserie"), "EJA");
    pick(combo(&screen, "dbturno"), "VESPERTINO");
    pick(combo(&screen, "dbcontroleinterno"), "1999");
    pick(combo(&screen, "dbcriterio"), "ENDERECO PROXIMO");
    pick(combo(&screen, "dbdecltrabalho"), "SIM");
    pick(combo(&screen, "dbdeclendereco"), "LUZ");
    click(&screen, "bntgravar");
    QCOMPARE(f.messages.texts(), QStringList{"Registro salvo com sucesso!"});
    const QString onde = QStringLiteral(" from CAD_ESCOLAR_ANUAL where NOME_ALUNO = 'MARIA CLARA'");
    QCOMPARE(f.servidor("select CONTROLE_INTERNO" + onde), QStringLiteral("1999"));
    QCOMPARE(f.servidor("select ANO_BASE" + onde), QStringLiteral("2027"));
    QCOMPARE(f.servidor("select NOME_ESCOLA" + onde), kArco);
    QCOMPARE(f.servidor("select NOME_SERIE" + onde), QStringLiteral("EJA"));
    QCOMPARE(f.servidor("select NOME_TURNO" + onde), QStringLiteral("VESPERTINO"));
    QCOMPARE(f.servidor("select CRITERIO" + onde), QStringLiteral("ENDERECO PROXIMO"));
    QCOMPARE(f.servidor("select DECL_TRABALHO" + onde), QStringLiteral("SIM"));
    QCOMPARE(f.servidor("select DECL_ENDERECO" + onde), QStringLiteral("LUZ"));
    QCOMPARE(f.servidor("select SITUACAO" + onde), QStringLiteral("ATIVO"));
    // Stamped from the clock on "Novo". The date and user are compared as the server's text.
    QCOMPARE(f.servidor("select DATA_ATENDIMENTO" + onde), QStringLiteral("12/12/2026"));
    QCOMPARE(f.servidor("select USUARIO" + onde), QStringLiteral("ANA"));
    // After the save the screen is back in browse: "Novo" is enabled and the fields are read-only.
    QVERIFY(child<QPushButton>(&screen, "bntnovo")->isEnabled());
    QVERIFY(!editavel(child<QWidget>(&screen, "dbnome")));
}

void TstCadastroAlunoAnual::salvarNeedsAName_data()
{
    QTest::addColumn<QString>("nome");
    // Both an empty name and blanks only must be refused.
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks") << QStringLiteral("   ");
}

void TstCadastroAlunoAnual::salvarNeedsAName()
{
    QFETCH(QString, nome);
    Fixture f;
    TFormCadastroAlunoAnual screen(*f.dm);
    screen.show();
    click(&screen, "bntnovo");
    QTest::keyClicks(edit(&screen, "dbnome"), nome);
    // Moves the focus out of dbnome so its exit rule runs before the save.
    child<QWidget>(&screen, "dbresponsavel1")->setFocus();
    click(&screen, "bntgravar");
    QCOMPARE(f.messages.texts(), QStringList{QString::fromUtf8("O campo nome é obrigatório")});
    QCOMPARE(screen.focusWidget(), child<QWidget>(&screen, "dbnome"));
    // The insert stays open, so the clerk can type the name and save again.
    QCOMPARE(f.dm->cds_cad_escolar_anual->state(), data::TableDataset::State::Insert);
    QCOMPARE(f.servidor("select count(*) from CAD_ESCOLAR_ANUAL"), QStringLiteral("0"));
    click(&screen, "bntcancelar");
}

void TstCadastroAlunoAnual::alterarStampsTheUser()
{
    Fixture f;
    f.login(4);
    seams::FixedClock clock(QDate(2026, 12, 12));
    // JOAO's row has base year "2025" and attendance date 2025-02-01, stored before the edit.
    f.registro({5, "JOAO", "40", {}, {}, {}, {}, {}, "2025", QDate(2025, 2, 1)});
    TFormCadastroAlunoAnual screen(*f.dm);
    screen.show();
    screen.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    click(&screen, "bnteditar");
    QCOMPARE(f.dm->cds_cad_escolar_anual->state(), data::TableDataset::State::Edit);
    QCOMPARE(screen.focusWidget(), child<QWidget>(&screen, "dbdataatendimento"));
    // Editing stamps the logged user into the field, and the save writes it.
    QCOMPARE(edit(&screen, "dbusuario")->text(), QStringLiteral("ANA"));
    click(&screen, "bntgravar");
    QCOMPARE(f.servidor("select USUARIO from CAD_ESCOLAR_ANUAL where CODIGO = 5"), QStringLiteral("ANA"));
    // The registration date is the family's, not the change's.
    QCOMPARE(f.servidor("select DATA_ATENDIMENTO from CAD_ESCOLAR_ANUAL where CODIGO = 5"),
             QStringLiteral("01/02/2025"));
}

void TstCadastroAlunoAnual::apagar_data()
{
    QTest::addColumn<int>("nivel");
    QTest::addColumn<int>("resposta");
    QTest::addColumn<QStringList>("mensagens");
    // The codes left in the filtered view after the attempt. The server count is always one more,
    // because ANA is hidden by the "B" search.
    QTest::addColumn<QStringList>("ficam");
    const QString pergunta = QStringLiteral("Deseja Excluir o cadastro?");
    const QString semPermissao = QString::fromUtf8("Voce Nao tem Permissão\nChame o Administrador ");
    // Level 2 is refused before any question, so the queued Yes is never used.
    QTest::newRow("level 2 refused") << 2 << int(QMessageBox::Yes) << QStringList{semPermissao}
                                     << QStringList{"2", "3"};
    QTest::newRow("level 3, no") << 3 << int(QMessageBox::No) << QStringList{pergunta}
                                 << QStringList{"2", "3"};
    QTest::newRow("level 10, yes") << 10 << int(QMessageBox::Yes) << QStringList{pergunta}
                                   << QStringList{"3"};
}

void TstCadastroAlunoAnual::apagar()
{
    QFETCH(int, nivel);
    QFETCH(int, resposta);
    QFETCH(QStringList, mensagens);
    QFETCH(QStringList, ficam);
    Fixture f;
    f.login(nivel);
    f.registro({1, "ANA", "1", kArco});
    f.registro({2, "BRUNO", "2", kGirassol});
    f.registro({3, "BEATRIZ", "3", kGirassol});
    TFormCadastroAlunoAnual screen(*f.dm);
    screen.show();
    auto *grid = child<widgets::DBGrid>(&screen, "DBGrid1");
    // The "B" search hides ANA; BRUNO (2) is then picked, and he is the row that goes on Yes.
    QTest::keyClicks(edit(&screen, "Editbusca"), "B");
    clickRow(grid, 2);
    f.messages.answers << QMessageBox::StandardButton(resposta);
    click(&screen, "bntexcluir");
    QCOMPARE(f.messages.texts(), mensagens);
    if (nivel <= 2)
        QCOMPARE(f.messages.shown[0].caption, QString::fromUtf8("Sem Permissão"));
    else
        QCOMPARE(f.messages.shown[0].caption, QStringLiteral("Excluir Cadastro"));
    data::TableDataset *ds = f.dm->cds_cad_escolar_anual;
    // No re-read: the search's filter is still in force over the rows left.
    QCOMPARE(ds->filter(), QStringLiteral("NOME_ALUNO like 'B%'"));
    QCOMPARE(coluna(ds, "CODIGO"), ficam);
    QCOMPARE(f.servidor("select count(*) from CAD_ESCOLAR_ANUAL"), QString::number(ficam.size() + 1));
}

void TstCadastroAlunoAnual::schoolFilterAndFiltro()
{
    Fixture f;
    f.registro({1, "ANA", "1", kArco});
    f.registro({2, "BRUNO", "2", kGirassol});
    f.registro({3, "BEATRIZ", "3", kArco});
    // Row 4 has a null school and row 5 an empty one.
    f.registro({4, "SEM ESCOLA", "4", QString()});
    f.registro({5, "VAZIA", "5", QStringLiteral("")});
    TFormCadastroAlunoAnual screen(*f.dm);
    screen.show();
    data::TableDataset *ds = f.dm->cds_cad_escolar_anual;
    // None selected: the filter asks for an empty school name (a row without one reads so too).
    click(&screen, "bntfiltrar");
    // With no school picked, the filter asks for an empty name and matches both rows 4 and 5, so a
    // null school counts as empty.
    QCOMPARE(ds->filter(), QStringLiteral("NOME_ESCOLA = ''"));
    QVERIFY(ds->filtered());
    QCOMPARE(coluna(ds, "CODIGO"), (QStringList{"4", "5"}));
    // "Filtrar" recounts both totals over the filtered rows.
    QCOMPARE(label(&screen, "lbl_total_aluno"), QStringLiteral("2"));
    QCOMPARE(label(&screen, "lbl_total"), QStringLiteral("2"));
    pick(combo(&screen, "ComboEscola"), kArco);
    click(&screen, "bntfiltrar");
    QCOMPARE(ds->filter(), QStringLiteral("NOME_ESCOLA = 'CMEI ARCO-IRIS'"));
    QCOMPARE(coluna(ds, "CODIGO"), (QStringList{"1", "3"}));
    QCOMPARE(label(&screen, "lbl_total_aluno"), QStringLiteral("2"));
    QCOMPARE(label(&screen, "lbl_total"), QStringLiteral("2"));
    // "Filtro" reads everything again, empties the name box (its search runs) and the school pick.
    QTest::keyClicks(edit(&screen, "Editbusca"), "B");
    // Row 6 exists only on the server. It shows up below only because "Filtro" reads everything
    // again.
    f.db.attachment().executeOnce(
        QStringLiteral("insert into CAD_ESCOLAR_ANUAL (CODIGO, NOME_ALUNO) values (6, 'NOVA')"));
    click(&screen, "bntfiltro");
    // "Filtro" empties the name box, whose search then sets "NOME_ALUNO like '%'". It also clears
    // the school pick.
    QCOMPARE(edit(&screen, "Editbusca")->text(), QString());
    QCOMPARE(combo(&screen, "ComboEscola")->currentIndex(), -1);
    QCOMPARE(ds->filter(), QStringLiteral("NOME_ALUNO like '%'"));
    QCOMPARE(coluna(ds, "CODIGO"), (QStringList{"1", "2", "3", "4", "5", "6"}));
    QCOMPARE(label(&screen, "lbl_total_aluno"), QStringLiteral("6"));
    // "Total Vagas:" is counted again only by "Filtrar" and on showing.
    QCOMPARE(label(&screen, "lbl_total"), QStringLiteral("2"));
    QVERIFY(f.messages.shown.isEmpty());
}

void TstCadastroAlunoAnual::searchBox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("rows");
    // The typed text always gets a trailing '%', so it searches by prefix.
    QTest::newRow("prefix") << "MARIA"
                            << "NOME_ALUNO like 'MARIA%'" << QStringList{"1", "3"};
    // A leading '%' typed by the clerk turns the prefix search into a contains search: both SILVA
    // rows match.
    QTest::newRow("contains") << "%SILVA"
                              << "NOME_ALUNO like '%SILVA%'" << QStringList{"1", "2"};
    // A typed quote is doubled inside the filter's literal, and D'AVILA is still found.
    QTest::newRow("quote") << "D'A"
                           << "NOME_ALUNO like 'D''A%'" << QStringList{"4"};
}

void TstCadastroAlunoAnual::searchBox()
{
    QFETCH(QString, typed);
    QFETCH(QString, filter);
    QFETCH(QStringList, rows);
    Fixture f;
    f.registro({1, "MARIA SILVA", "1"});
    f.registro({2, "JOSE SILVA", "2"});
    f.registro({3, "MARIA SOUZA", "3"});
    f.registro({4, "D'AVILA", "4"});
    TFormCadastroAlunoAnual screen(*f.dm);
    screen.show();
    QTest::keyClicks(edit(&screen, "Editbusca"), typed);
    QCOMPARE(f.dm->cds_cad_escolar_anual->filter(), filter);
    QCOMPARE(coluna(f.dm->cds_cad_escolar_anual, "CODIGO"), rows);
}

void TstCadastroAlunoAnual::birthDateExit_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");   // the field after leaving it
    QTest::addColumn<QString>("idade");  // lb_idade after leaving
    QTest::addColumn<bool>("gravaData"); // the row holds the typed date
    // The row's own date gives the age the label keeps whenever the typed date is refused.
    const QString antes = rules::fnc_retorna_idade(QDate(2019, 1, 10));
    QTest::newRow("valid date") << "15032021"
                                << "15/03/2021" << rules::fnc_retorna_idade(QDate(2021, 3, 15)) << true;
    // 31/02/2020 is not a real date: the field keeps the text, the label keeps the old age, and
    // the row keeps its date.
    QTest::newRow("impossible date") << "31022020"
                                     << "31/02/2020" << antes << false;
    // A half-typed date shows the mask's placeholders for the missing slots and is not stored.
    QTest::newRow("half typed") << "1503"
                                << "15/03/____" << antes << false;
    QTest::newRow("empty") << ""
                           << "__/__/____" << antes << false;
}

void TstCadastroAlunoAnual::birthDateExit()
{
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(QString, idade);
    QFETCH(bool, gravaData);
    Fixture f;
    seams::FixedClock clock(QDate(2026, 12, 12));
    f.registro({1, "ANA", "1", {}, {}, {}, {}, QDate(2019, 1, 10)});
    TFormCadastroAlunoAnual screen(*f.dm);
    screen.show();
    screen.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    // The age band label is set from the row's date when the screen opens.
    const QString faixa = rules::ValidarIdadeCompleta(QDate(2019, 1, 10));
    QCOMPARE(label(&screen, "lbletaria"), faixa);
    click(&screen, "bnteditar");
    typeAndLeave(&screen, "dbdatanasc", typed);
    // None of the cases shows a message, not even for an impossible or incomplete date.
    QVERIFY2(f.messages.shown.isEmpty(), qPrintable(f.messages.texts().join('|')));
    QCOMPARE(edit(&screen, "dbdatanasc")->displayText(), text);
    QCOMPARE(label(&screen, "lb_idade"), idade);
    // Leaving the field never recomputes the grade label.
    QCOMPARE(label(&screen, "lbletaria"), faixa);
    // Only the valid case writes the date into the row; in the others DATA_NASC is not checked.
    if (gravaData)
        QCOMPARE(f.dm->cds_cad_escolar_anual->asDate("DATA_NASC"), QDate(2021, 3, 15));
    click(&screen, "bntcancelar");
}

void TstCadastroAlunoAnual::rowsWithoutBirthDate()
{
    Fixture f;
    seams::FixedClock clock(QDate(2026, 12, 12));
    // Rows 1 and 3 have no birth date. Row 2 between them has one, so moving in both directions
    // crosses a null.
    f.registro({1, "SEM DATA", "1"});
    f.registro({2, "COM DATA", "2", {}, {}, {}, {}, QDate(2021, 5, 1)});
    f.registro({3, "OUTRA SEM", "3"});
    TFormCadastroAlunoAnual screen(*f.dm);
    screen.show();
    // Creation and showing: no conversion error, the labels empty.
    QVERIFY2(f.messages.shown.isEmpty(), qPrintable(f.messages.texts().join('|')));
    // A first row without a date leaves both labels empty, with no conversion error.
    QCOMPARE(label(&screen, "lb_idade"), QString());
    QCOMPARE(label(&screen, "lbletaria"), QString());
    auto *grid = child<widgets::DBGrid>(&screen, "DBGrid1");
    clickRow(grid, 2);
    QCOMPARE(label(&screen, "lb_idade"), rules::fnc_retorna_idade(QDate(2021, 5, 1)));
    QCOMPARE(label(&screen, "lbletaria"), rules::ValidarIdadeCompleta(QDate(2021, 5, 1)));
    // The arrow keys: the labels are those of the row the grid moved to.
    grid->setFocus();
    // The grid is in server order, so Down from row 2 reaches row 3. The labels follow the
    // keyboard just as they follow a click.
    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(f.dm->cds_cad_escolar_anual->asInteger("CODIGO"), 3);
    QCOMPARE(label(&screen, "lb_idade"), QString());
    QCOMPARE(label(&screen, "lbletaria"), QString());
    QTest::keyClick(grid, Qt::Key_Up);
    QCOMPARE(f.dm->cds_cad_escolar_anual->asInteger("CODIGO"), 2);
    QCOMPARE(label(&screen, "lb_idade"), rules::fnc_retorna_idade(QDate(2021, 5, 1)));
    clickRow(grid, 1);
    QCOMPARE(label(&screen, "lb_idade"), QString());
    QVERIFY2(f.messages.shown.isEmpty(), qPrintable(f.messages.texts().join('|')));
}

void TstCadastroAlunoAnual::cpfExit_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("message");
    // A CPF with correct check digits; changing the last digit to 8 makes them wrong.
    QTest::newRow("valid") << "12345678909" << false;
    QTest::newRow("wrong check digits") << "12345678908" << true;
    // Seven digits leave the mask incomplete, and no message is shown for that.
    QTest::newRow("partly typed") << "1234567" << false;
}

void TstCadastroAlunoAnual::cpfExit()
{
    QFETCH(QString, typed);
    QFETCH(bool, message);
    Fixture f;
    TFormCadastroAlunoAnual screen(*f.dm);
    screen.show();
    screen.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    click(&screen, "bntnovo");
    QTest::keyClicks(edit(&screen, "dbnome"), "ANA");
    typeAndLeave(&screen, "dbcpf", typed);
    // QTRY_ keeps polling, so a message raised only after control goes back to the event loop is
    // still seen.
    QTRY_COMPARE(f.messages.texts(),
                 message ? QStringList{QString::fromUtf8("CPF INVÁLIDO")} : QStringList{});
    if (message)
        QTRY_COMPARE(screen.focusWidget(), child<QWidget>(&screen, "dbcpf"));
    // A wrong CPF does not stop the save.
    click(&screen, "bntgravar");
    QCOMPARE(f.messages.texts().last(), QStringLiteral("Registro salvo com sucesso!"));
}

void TstCadastroAlunoAnual::cleanUpOnExit_data()
{
    QTest::addColumn<QString>("campo");
    // The six fields whose exit rule cleans the text; each one is a row of the test.
    for (const char *c :
         {"dbnome", "dbresponsavel1", "dbresponsavel2", "dbendereco", "dbbairro", "dbdeficiencia"})
        QTest::newRow(c) << QString::fromLatin1(c);
}

void TstCadastroAlunoAnual::cleanUpOnExit()
{
    QFETCH(QString, campo);
    Fixture f;
    TFormCadastroAlunoAnual screen(*f.dm);
    screen.show();
    screen.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    click(&screen, "bntnovo");
    // Worked case: "  joão conceição  " becomes "JOAO CONCEICAO" (blanks trimmed, accents removed,
    // upper case).
    typeAndLeave(&screen, qPrintable(campo), QString::fromUtf8("  joão conceição  "));
    QCOMPARE(edit(&screen, qPrintable(campo))->text(), QStringLiteral("JOAO CONCEICAO"));
    // NIS is not one of them: kept as typed.
    typeAndLeave(&screen, "dbnis", QStringLiteral(" 12 "), "dbnumsus");
    QCOMPARE(edit(&screen, "dbnis")->text(), QStringLiteral(" 12 "));
    click(&screen, "bntcancelar");
}

void TstCadastroAlunoAnual::inscriptionNumberAlreadyUsed()
{
    Fixture f;
    // The duplicate check is keyed on the number plus the base year: 7/2025 (ANA), 7/2024 (BRUNO)
    // and 8/2025 (CARLA).
    f.registro({101, "ANA", "7", {}, {}, {}, {}, {}, "2025"});
    f.registro({102, "BRUNO", "7", {}, {}, {}, {}, {}, "2024"});
    f.registro({103, "CARLA", "8", {}, {}, {}, {}, {}, "2025"});
    TFormCadastroAlunoAnual screen(*f.dm);
    screen.show();
    // The rows as they are: 7 of 2025 and 7 of 2024 are different applications.
    QCOMPARE(label(&screen, "lbnumerousado"), QString());
    // A search hides ANA; the check still sees her.
    QTest::keyClicks(edit(&screen, "Editbusca"), "C");
    click(&screen, "bntnovo");
    QTest::keyClicks(edit(&screen, "dbnome"), "DAVI");
    pick(combo(&screen, "dbanobase"), "2025");
    pick(combo(&screen, "dbcontroleinterno"), "7");
    QCOMPARE(label(&screen, "lbnumerousado"), QString::fromUtf8("Nº já usado por ANA"));
    // Changing only the year re-runs the check: 7/2024 belongs to BRUNO.
    pick(combo(&screen, "dbanobase"), "2024");
    QCOMPARE(label(&screen, "lbnumerousado"), QString::fromUtf8("Nº já usado por BRUNO"));
    // 9/2024 is free, so the label empties.
    pick(combo(&screen, "dbcontroleinterno"), "9");
    QCOMPARE(label(&screen, "lbnumerousado"), QString());
    pick(combo(&screen, "dbanobase"), "2025");
    pick(combo(&screen, "dbcontroleinterno"), "8");
    QCOMPARE(label(&screen, "lbnumerousado"), QString::fromUtf8("Nº já usado por CARLA"));
    // It says so; the save goes on, and two rows now share the number.
    click(&screen, "bntgravar");
    QCOMPARE(f.messages.texts(), QStringList{"Registro salvo com sucesso!"});
    QCOMPARE(f.servidor(
                 "select count(*) from CAD_ESCOLAR_ANUAL where CONTROLE_INTERNO = '8' and ANO_BASE = '2025'"),
             QStringLiteral("2"));
    // CARLA's own row now names DAVI.
    clickRow(child<widgets::DBGrid>(&screen, "DBGrid1"), 103);
    QCOMPARE(label(&screen, "lbnumerousado"), QString::fromUtf8("Nº já usado por DAVI"));
}

void TstCadastroAlunoAnual::closing()
{
    Fixture f;
    f.registro({1, "ANA", "1"});
    TFormCadastroAlunoAnual screen(*f.dm);
    screen.show();
    // The title bar's close does nothing; the bar's own close button does what "Sair" does.
    screen.close();
    QVERIFY(screen.isVisible());
    click(&screen, "bntnovo");
    // While a row is being inserted, the close button refuses with a message.
    click(&screen, "bntfechar");
    QCOMPARE(f.messages.texts(),
             QStringList{QString::fromUtf8("Salve ou cancele as operações antes de sair")});
    QVERIFY(screen.isVisible());
    click(&screen, "bntcancelar");
    click(&screen, "bntfechar");
    QVERIFY(!screen.isVisible());
    // Once closed from browse, the screen closes its dataset and the two datasets it opened for
    // the printed records.
    QVERIFY(!f.dm->cds_cad_escolar_anual->isActive());
    QVERIFY(!f.dm->cdspresidente->isActive());
    QVERIFY(!f.dm->cds_cad_cronograma_escolar->isActive());
}

void TstCadastroAlunoAnual::sortChosenInSearchSeenByGrid()
{
    Fixture f;
    // Inserted in this order, with numbers that sort differently as text and as numbers.
    const QStringList numeros{"100", "2", "1999", "10", "1", "3356", "20"};
    for (int i = 0; i < numeros.size(); ++i)
        f.registro({i + 1, QStringLiteral("ALUNO %1").arg(i + 1), numeros[i]});
    TFormCadastroAlunoAnual screen(*f.dm);
    screen.show();
    auto *grid = child<widgets::DBGrid>(&screen, "DBGrid1");
    // Before sorting, the grid shows the server order.
    QCOMPARE(colunaDaGrade(grid, 0), numeros);
    TFormPesquisaCadastroEscolar pesquisa(*f.dm);
    pesquisa.show();
    // The search screen works on the same data module, so its sort shows up in the register
    // screen's grid.
    child<QRadioButton>(&pesquisa, "RadioInscricao")->setChecked(true);
    click(&pesquisa, "bntordenar");
    pesquisa.close();
    // The inscription numbers as numbers, not as texts.
    QCOMPARE(colunaDaGrade(grid, 0), (QStringList{"1", "2", "10", "20", "100", "1999", "3356"}));
    QVERIFY(f.messages.shown.isEmpty());
}

void TstCadastroAlunoAnual::relatoriosMenu()
{
    Fixture f;
    f.registro({1, "PRIMEIRO", "11", kArco});
    f.registro({2, "SEGUNDO", "22", kGirassol});
    // While guard is alive, reports go to the recording preview instead of being shown, so their
    // pages can be read.
    reports::RecordingPreview preview;
    reports::ScopedPreview guard(&preview);
    TFormCadastroAlunoAnual screen(*f.dm);
    screen.show();
    auto *relatorios = child<QMenu>(&screen, "Relatorios1");
    QStringList textos;
    for (QAction *a : relatorios->actions())
        textos << a->text();
    QCOMPARE(textos, (QStringList{QString::fromUtf8("Formulário de Cadastro Escolar- CMEI"),
                                  QString::fromUtf8("Formulário de Cadastro Escolar- CMEI - PDF"),
                                  "Ficha de Cadastro", "Formulario de Cadastro Escolar - CMEI -Branco"}));
    // The PDF entry is disabled, and so is every entry of the search menu.
    QVERIFY(!relatorios->actions().at(1)->isEnabled());
    for (QAction *a : child<QMenu>(&screen, "Pesquisas1")->actions())
        QVERIFY(!a->isEnabled());
    clickRow(child<widgets::DBGrid>(&screen, "DBGrid1"), 2);
    // Prints with SEGUNDO selected; the disabled PDF entry (index 1) is skipped.
    for (int i : {0, 2, 3})
        relatorios->actions().at(i)->trigger();
    QCOMPARE(preview.shown.size(), 3);
    QStringList nomes;
    for (const auto &s : preview.shown) {
        // Each preview is modal, has the screen as its parent, and holds a report document owned
        // by the screen.
        QCOMPARE(s.mode, reports::PreviewMode::Modal);
        QCOMPARE(s.parent, &screen);
        QVERIFY(s.report);
        QCOMPARE(s.report->parent(), &screen);
        auto *documento = qobject_cast<reports::Document *>(s.report.data());
        QVERIFY(documento);
        nomes << documento->name();
    }
    QCOMPARE(nomes, (QStringList{"TRelFichaEscolar", "TRelCadastroAlunoFicha", "TFormRelFichaBranco"}));
    // The form and the card print the selected row; the blank form none of it.
    const QString forma = preview.shown[0].pages.pages[0].texts().join('|');
    const QString ficha = preview.shown[1].pages.pages[0].texts().join('|');
    const QString branco = preview.shown[2].pages.pages[0].texts().join('|');
    // The form and the card print only the selected row. The blank form prints no pupil data but
    // does contain a run of 51 underscores.
    QVERIFY(forma.contains("SEGUNDO") && forma.contains(kGirassol) && !forma.contains("PRIMEIRO"));
    QVERIFY(ficha.contains("SEGUNDO") && !ficha.contains("PRIMEIRO"));
    QVERIFY(!branco.contains("SEGUNDO") && !branco.contains(kGirassol));
    QVERIFY(branco.contains(QString(51, QLatin1Char('_'))));
    // Opened again over another row, the form prints that row.
    clickRow(child<widgets::DBGrid>(&screen, "DBGrid1"), 1);
    relatorios->actions().at(0)->trigger();
    QVERIFY(preview.shown.last().pages.pages[0].texts().join('|').contains("PRIMEIRO"));
}

void TstCadastroAlunoAnual::pesquisarOpensTheKeptSearch()
{
    Fixture f;
    f.registro({1, "ANA", "1"});
    // Registers the screens with the navigation, so destinations can be looked up by class name.
    reports::ligaTelas();
    QList<QWidget *> mostradas;
    // While exibidor is alive, each window that navigation shows is recorded in mostradas.
    app::Navigation::ScopedExibidor exibidor([&](QWidget *w) { mostradas << w; });
    const app::Destino *registro = app::Navigation::destino(QStringLiteral("TFormCadastroAlunoAnual"));
    QVERIFY(registro && registro->disponivel());
    QCOMPARE(registro->abertura, app::Abertura::Modal);
    const app::Destino *busca = app::Navigation::destino(QStringLiteral("TFormPesquisaCadastroEscolar"));
    QVERIFY(busca && busca->disponivel());
    // The search is a reused destination, unlike the register, which opens modal.
    QCOMPARE(busca->abertura, app::Abertura::Reutilizada);

    TFormCadastroAlunoAnual screen(*f.dm);
    screen.show();
    click(&screen, "bntpesquisar");
    QCOMPARE(mostradas.size(), 1);
    QVERIFY(qobject_cast<TFormPesquisaCadastroEscolar *>(mostradas[0]));
    // A sector screen's "Alunos" search finds the same window.
    app::Navigation::abrir(QStringLiteral("TFormPesquisaCadastroEscolar"), nullptr);
    QCOMPARE(mostradas.size(), 2);
    QCOMPARE(mostradas[1], mostradas[0]);
    QCOMPARE(mostradas[0]->parent(), nullptr);
}

// Pictures to look at: set MIRABELTA_SHOTS to a folder.
void TstCadastroAlunoAnual::artifacts()
{
    const QString dir = qEnvironmentVariable("MIRABELTA_SHOTS");
    if (dir.isEmpty())
        QSKIP("MIRABELTA_SHOTS not set");
    Fixture f;
    seams::FixedClock clock(QDate(2026, 12, 12));
    const QStringList escolas{kArco, kGirassol, kSantaLuzia};
    // Worked case for i = 4: number 28, school escolas[1] (kGirassol), series label 4, born
    // 2023-05-05, base year 2026.
    for (int i = 1; i <= 30; ++i)
        f.registro({i, QStringLiteral("ALUNO NUMERO %1").arg(i), QString::number(i * 7), escolas[i % 3],
                    rules::rotulosSeries().at(i % 6), "MATUTINO", "VULNERAVEL",
                    QDate(2019 + i % 6, 1 + i % 12, 5), "2026", QDate(2026, 2, 1),
                    QStringLiteral("MAE DO ALUNO %1").arg(i)});
    TFormCadastroAlunoAnual screen(*f.dm);
    screen.show();
    // A row is selected before the shot, so the labels and the record fields show data.
    clickRow(child<widgets::DBGrid>(&screen, "DBGrid1"), 4);
    QApplication::processEvents();
    QVERIFY(screen.grab().save(dir + QStringLiteral("/cadastro-anual.png")));
    TFormPesquisaCadastroEscolar pesquisa(*f.dm);
    pesquisa.show();
    QApplication::processEvents();
    QVERIFY(pesquisa.grab().save(dir + QStringLiteral("/pesquisa-cadastro-escolar.png")));
}

QTEST_MAIN(TstCadastroAlunoAnual)
#include "tst_CadastroAlunoAnual.moc"
