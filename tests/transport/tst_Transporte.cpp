// The transport authorisation register, its filter window and the printed authorisation, driven
// through their controls over a throw-away database, and the page read back.
#include "../reports/ReportFixture.h"
#include "TransportFixture.h"
#include "records/RecordController.h"
#include "reports/ReportSeams.h"
#include "reports/engine/ReportPainter.h"
#include "seams/Clock.h"
#include "shell/Navigation.h"
#include "shell/Startup.h"
#include "transport/TFormCadastroControleTransporte.h"
#include "transport/TFormTransporteFiltros.h"
#include "transport/TRelAutorizacaoTransporte.h"
#include "widgets/DBGrid.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

using namespace reports;

namespace {

// Used as the guardian search text. Among the rows made by cinco, only guardians 1 ("SILVA MARIA")
// and 3 ("SILVANA COSTA") begin with it, while 2 and 4 have it later in the name, so a prefix
// search must give exactly IDs 1 and 3.
const QString kSilva = QStringLiteral("SILVA");

// Five authorisations of two schools; guardians named so that only two begin with SILVA.
void cinco(Fixture &f)
{
    // Rows 1 to 3 share school and grade and differ by shift, so kArco/kMaternal/MATUTINO finds 1
    // and 2 and VESPERTINO finds 3. No date is given, so Fixture::autorizacao stores a null
    // DATA_HOJE.
    f.autorizacao({1, "ANA", kArco, kMaternal, "MATUTINO", "SILVA MARIA", "RUA A"});
    f.autorizacao({2, "BRUNO", kArco, kMaternal, "MATUTINO", "JOANA DA SILVA", "RUA B"});
    f.autorizacao({3, "CARLA", kArco, kMaternal, "VESPERTINO", "SILVANA COSTA", "RUA C"});
    // Row 4 is the only kBarao row and the only pupil beginning with "DA", so either one picks it
    // out alone.
    f.autorizacao({4, "DAVI", kBarao, kPeriodo, "MATUTINO", "PEDRO SILVA", "RUA D"});
    // The apostrophe in this guardian's name tests the quote doubling in the "guardian quote" row
    // of nameBoxes_data.
    f.autorizacao({5, "ELIS", kArco, kPeriodo, "MATUTINO", "MARTA D'AVILA", "RUA E"});
}

// Looks up the register's "Relatorio1" menu entry whose text matches exactly. A missing menu or
// entry ends the run with qFatal, never with a null return, so callers can call trigger() on the
// result directly.
QAction *entrada(QWidget *tela, const QString &texto)
{
    auto *menu = tela->findChild<QMenu *>(QStringLiteral("Relatorio1"));
    if (!menu)
        qFatal("no Relatorio menu");
    for (QAction *a : menu->actions())
        if (a->text() == texto)
            return a;
    qFatal("no entry %s", qPrintable(texto));
}

// Types `texto` key by key, accented letters included.
void digita(QWidget *caixa, const QString &texto)
{
    // Each character goes as its own KeyPress carrying the character as event text with
    // Key_unknown, so letters that have no Qt::Key value, such as "ã", still reach the box. No
    // KeyRelease is sent.
    for (const QChar c : texto) {
        QKeyEvent tecla(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(caixa, &tecla);
    }
}

// The filter window's row count as shown in "Label38". The tests compare it, as text, with the
// number of IDs the dataset lets through.
QString total(QWidget *filtros)
{
    return child<QLabel>(filtros, "Label38")->text();
}


// The authorisation of the register's current row, as "Imprimir" previews it.
PageModel imprime(QWidget *registro, RecordingPreview &preview)
{
    // The preview count is taken before the click so the test stops fatally unless "bntimprimir"
    // added exactly one preview. The pages of that newest preview are returned.
    const qsizetype antes = preview.shown.size();
    click(registro, "bntimprimir");
    if (preview.shown.size() != antes + 1)
        qFatal("no preview");
    return preview.shown.last().pages;
}

} // namespace

// Every slot builds its own Fixture, and so its own throw-away database. Rows and generator values
// therefore never carry over from one test to the next.
class TstTransporte : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void novoDrawsFromThePresidentsGenerator();
    void novoDatesTodayAndKeepsTheFocus();
    void buttonStates();
    void salvarNeedsAName();
    void cleanUpOnLeaving_data();
    void cleanUpOnLeaving();
    void apagarKeepsTheFilter();
    void registerSearch_data();
    void registerSearch();
    void filtrar_data();
    void filtrar();
    void nameBoxes_data();
    void nameBoxes();
    void showingClearsTheFilter();
    void filterOutlivesTheWindow();
    void openedFromTheMainWindow();
    void filterWindowMadeAtStart();
    void documentLines();
    void emptyBoardingPlace();
    void changedDatePrints();
    void documentPdf();
    void artifacts();
};

// Runs after each test function, so the shared filter window reached through instancia() and
// garantir() is not met again by the next test.
void TstTransporte::cleanup()
{
    TFormTransporteFiltros::liberar();
}

void TstTransporte::novoDrawsFromThePresidentsGenerator()
{
    Fixture f;
    TFormCadastroControleTransporte tela(*f.dm);
    tela.show();
    data::TableDataset *ds = f.dm->cds_controle_transp;

    // The ID is read right after "Novo", before any typing or saving. This shows the key is drawn
    // when the row is inserted, not when it is saved.
    auto nova = [&](const QString &nome) {
        click(&tela, "bntnovo");
        const qint64 id = ds->asInteger(QStringLiteral("ID"));
        QTest::keyClicks(child<QLineEdit>(&tela, "dbaluno"), nome);
        click(&tela, "bntgravar");
        return id;
    };
    const qint64 primeira = nova(QStringLiteral("ANA"));
    QVERIFY(primeira > 0);
    // A president takes the next number of the same generator.
    const qint64 presidente = f.dm->drawKey(QStringLiteral("SP_GEN_PRESIDENTE_ID"));
    f.presidente(presidente, QStringLiteral("JOSE"));
    QCOMPARE(presidente, primeira + 1);
    const qint64 segunda = nova(QStringLiteral("BRUNO"));
    QCOMPARE(segunda, primeira + 2);
    // The list() aggregate over the ordered subquery must give exactly the two saved IDs, with the
    // president's number left as a gap.
    QCOMPARE(f.servidor("select list(ID, ',') from (select ID from C_TRANSPORTE order by ID)"),
             QStringLiteral("%1,%2").arg(primeira).arg(segunda));
    QCOMPARE(f.servidor(QStringLiteral("select count(*) from C_TRANSPORTE where ID = %1").arg(presidente)),
             QStringLiteral("0"));
    // Exactly one success message is expected per save, and no other message.
    QCOMPARE(f.messages.texts(), (QStringList{"Registro salvo com sucesso!", "Registro salvo com sucesso!"}));
}

void TstTransporte::novoDatesTodayAndKeepsTheFocus()
{
    Fixture f;
    // While relogio lives, the form's "today" is 12/12/2026, so "Novo" must show that date in the
    // dd/MM/yyyy form checked below.
    seams::FixedClock relogio(QDate(2026, 12, 12));
    TFormCadastroControleTransporte tela(*f.dm);
    tela.show();
    // The focus checks below are only meaningful once the window is active.
    QVERIFY(QTest::qWaitForWindowActive(&tela));
    auto *busca = child<QLineEdit>(&tela, "Editbusca");
    busca->setFocus();
    QCOMPARE(QApplication::focusWidget(), busca);
    // "Novo" puts the dataset into Insert, but it must not take the focus from the search box.
    click(&tela, "bntnovo");
    QCOMPARE(f.dm->cds_controle_transp->state(), data::TableDataset::State::Insert);
    QCOMPARE(child<QLineEdit>(&tela, "dbdata")->text(), QStringLiteral("12/12/2026"));
    // The focus stays where the clerk had it.
    QCOMPARE(QApplication::focusWidget(), busca);
}

void TstTransporte::buttonStates()
{
    Fixture f;
    cinco(f);
    TFormCadastroControleTransporte tela(*f.dm);
    tela.show();
    QVERIFY(QTest::qWaitForWindowActive(&tela));
    // The expected rule: navigation buttons are enabled only while browsing, save and cancel only
    // while editing, and print and filter always.
    const QStringList navegar{"bntnovo", "bnteditar", "bntexcluir", "bntsair"};
    const QStringList editar{"bntcancelar", "bntgravar"};
    const QStringList sempre{"bntimprimir", "bntfiltrar"};
    const QStringList campos{"dbaluno",       "dbdn",          "dbdata",    "db_look_escola",
                             "db_look_serie", "db_look_turno", "dbstatus",  "dbembarque",
                             "dbresponsavel", "dbrespcontato", "dbmonitor", "dbmonitorcontato"};
    // The same checks run first while browsing and then after "Alterar", so each expectation is
    // tested in both states.
    for (bool editando : {false, true}) {
        if (editando)
            click(&tela, "bnteditar");
        for (const QString &b : navegar)
            QVERIFY2(child<QPushButton>(&tela, b)->isEnabled() == !editando, qPrintable(b));
        for (const QString &b : editar)
            QVERIFY2(child<QPushButton>(&tela, b)->isEnabled() == editando, qPrintable(b));
        for (const QString &b : sempre)
            QVERIFY2(child<QPushButton>(&tela, b)->isEnabled(), qPrintable(b));
        for (const QString &c : campos)
            QVERIFY2(editavel(child<QWidget>(&tela, c)) == editando, qPrintable(c));
        // The ID box is never editable, in either state.
        QVERIFY(!editavel(child<QWidget>(&tela, "dbid")));
    }
    // "Alterar" starts at the pupil's name; Enter moves on to the next box without saving.
    QCOMPARE(tela.focusWidget(), child<QWidget>(&tela, "dbaluno"));
    QTest::keyClick(child<QWidget>(&tela, "dbaluno"), Qt::Key_Return);
    QVERIFY(tela.focusWidget() != child<QWidget>(&tela, "dbaluno"));
    QCOMPARE(f.dm->cds_controle_transp->state(), data::TableDataset::State::Edit);
    QVERIFY(f.messages.texts().isEmpty());
    // The close box is ignored; "Sair" waits for the row.
    tela.close();
    QVERIFY(tela.isVisible());
    click(&tela, "bntcancelar");
    tela.close();
    QVERIFY(tela.isVisible());
    click(&tela, "bntsair");
    QVERIFY(!tela.isVisible());
    // Both datasets stay open for the documents and the next opening.
    QVERIFY(f.dm->cds_controle_transp->isActive());
    QVERIFY(f.dm->cdspresidente->isActive());
}

void TstTransporte::salvarNeedsAName()
{
    Fixture f;
    TFormCadastroControleTransporte tela(*f.dm);
    tela.show();
    click(&tela, "bntnovo");
    // A name made only of spaces must count as empty, so the name check has to trim the text
    // before testing it.
    QTest::keyClicks(child<QLineEdit>(&tela, "dbaluno"), "   ");
    // Focus is moved away first so the test proves the form puts it back into the name box.
    child<QWidget>(&tela, "dbembarque")->setFocus();
    click(&tela, "bntgravar");
    QCOMPARE(f.messages.texts(), QStringList{QString::fromUtf8("O campo nome é obrigatório")});
    QCOMPARE(tela.focusWidget(), child<QWidget>(&tela, "dbaluno"));
    QCOMPARE(f.dm->cds_controle_transp->state(), data::TableDataset::State::Insert);
    // The failed save leaves the dataset in Insert and writes nothing to the table.
    QCOMPARE(f.servidor("select count(*) from C_TRANSPORTE"), QStringLiteral("0"));
    // The row cannot be left behind: "Sair" waits and the close box does nothing.
    QVERIFY(!child<QPushButton>(&tela, "bntsair")->isEnabled());
    tela.close();
    QVERIFY(tela.isVisible());
}

void TstTransporte::cleanUpOnLeaving_data()
{
    // Every row types the same text into a different box. The stored value is upper case, without
    // accents and trimmed: "  joão conceição " becomes "JOAO CONCEICAO".
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<QString>("guardado");
    const QString digitado = QString::fromUtf8("  joão conceição ");
    const QString limpo = QStringLiteral("JOAO CONCEICAO");
    QTest::newRow("pupil") << "dbaluno"
                           << "NOME_ALUNO" << limpo;
    QTest::newRow("boarding place") << "dbembarque"
                                    << "LOCAL_EMBARQUE" << limpo;
    QTest::newRow("monitor") << "dbmonitor"
                             << "NOME_MONITOR" << limpo;
    QTest::newRow("guardian") << "dbresponsavel"
                              << "RESPONSAVEL_1" << limpo;
}

void TstTransporte::cleanUpOnLeaving()
{
    QFETCH(QString, caixa);
    QFETCH(QString, coluna);
    QFETCH(QString, guardado);
    Fixture f;
    TFormCadastroControleTransporte tela(*f.dm);
    tela.show();
    QVERIFY(QTest::qWaitForWindowActive(&tela));
    click(&tela, "bntnovo");
    // The other boxes need a pupil name first, because a save without one is refused (see
    // salvarNeedsAName).
    if (caixa != QLatin1String("dbaluno"))
        QTest::keyClicks(child<QLineEdit>(&tela, "dbaluno"), "X");
    auto *e = child<QLineEdit>(&tela, caixa);
    e->setFocus();
    // digita is used instead of QTest::keyClicks so the accented characters arrive as typed text.
    digita(e, QString::fromUtf8("  joão conceição "));
    // Typed in capitals, accents and all, until the box is left.
    QCOMPARE(e->text(), QString::fromUtf8("  JOÃO CONCEIÇÃO "));
    // Leaving the box is what triggers the cleanup. Until then the text keeps its spaces and
    // accents and is only upper-cased.
    child<QWidget>(&tela, "dbdata")->setFocus();
    QCOMPARE(e->text(), guardado);
    click(&tela, "bntgravar");
    // Only one row exists, so a select with no where clause reads back the saved value.
    QCOMPARE(f.servidor("select " + coluna + " from C_TRANSPORTE"), guardado);
}

void TstTransporte::apagarKeepsTheFilter()
{
    Fixture f;
    cinco(f);
    TFormCadastroControleTransporte tela(*f.dm);
    tela.show();
    data::TableDataset *ds = f.dm->cds_controle_transp;
    // "B" lets through only BRUNO, row 2, which then becomes the row that is deleted.
    child<QLineEdit>(&tela, "Editbusca")->setText(QStringLiteral("B"));
    QCOMPARE(ids(ds), QStringList{"2"});
    // The queued answer replies Yes to the confirmation question.
    f.messages.answers = {QMessageBox::Yes};
    click(&tela, "bntexcluir");
    QCOMPARE(f.messages.shown.value(0).text, QStringLiteral("Deseja Excluir o cadastro?"));
    QCOMPARE(f.servidor("select count(*) from C_TRANSPORTE where ID = 2"), QStringLiteral("0"));
    // Not read again: the search's filter is still the one in force.
    QCOMPARE(ds->filter(), QStringLiteral("NOME_ALUNO like 'B%'"));
    QVERIFY(ds->filtered());
    QCOMPARE(ds->recordCount(), 0);
}

void TstTransporte::registerSearch_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("filtro");
    QTest::addColumn<QStringList>("achados");
    // The typed text becomes a LIKE prefix. Empty text gives '%', which matches all six rows, and
    // a quote is doubled, so "O'B" gives 'O''B%'.
    QTest::newRow("prefix") << "CA"
                            << "NOME_ALUNO like 'CA%'" << QStringList{"3"};
    QTest::newRow("empty") << ""
                           << "NOME_ALUNO like '%'" << QStringList{"1", "2", "3", "4", "5", "6"};
    QTest::newRow("quote") << "O'B"
                           << "NOME_ALUNO like 'O''B%'" << QStringList{"6"};
}

void TstTransporte::registerSearch()
{
    QFETCH(QString, texto);
    QFETCH(QString, filtro);
    QFETCH(QStringList, achados);
    Fixture f;
    cinco(f);
    // A sixth pupil with an apostrophe is added for the "quote" row. Only its ID and name are
    // given.
    f.autorizacao({6, "O'BRIEN"});
    TFormCadastroControleTransporte tela(*f.dm);
    tela.show();
    auto *busca = child<QLineEdit>(&tela, "Editbusca");
    // The text is set to "?" first so that setting texto always changes it. Setting "" on a box
    // that is already empty would not emit textChanged, and the "empty" row would never filter.
    busca->setText(QStringLiteral("?"));
    busca->setText(texto);
    data::TableDataset *ds = f.dm->cds_controle_transp;
    QCOMPARE(ds->filter(), filtro);
    QCOMPARE(ids(ds), achados);
    // "Filtro" drops it and reads every row again.
    f.autorizacao({7, "ZECA"});
    click(&tela, "bntfiltrar");
    QVERIFY(!ds->filtered());
    QCOMPARE(ds->recordCount(), 7);
}

void TstTransporte::filtrar_data()
{
    // Each choice is split at its first '='. section(0, 0) gives the combo box name, and
    // section(1) gives everything after it.
    QTest::addColumn<QStringList>("escolhas"); // "list=text"
    QTest::addColumn<QString>("filtro");
    QTest::addColumn<QStringList>("achados");
    // The filter text is compared exactly, including the missing space before each "and".
    QTest::newRow("school grade shift")
        << QStringList{"edt_nome_escola=" + kArco, "edt_nome_serie=" + kMaternal, "edt_nome_turno=MATUTINO"}
        << "escola = 'CMEI ARCO-IRIS'and serie ='MATERNAL I'and turno ='MATUTINO'" << QStringList{"1", "2"};
    QTest::newRow("another shift")
        << QStringList{"edt_nome_escola=" + kArco, "edt_nome_serie=" + kMaternal, "edt_nome_turno=VESPERTINO"}
        << "escola = 'CMEI ARCO-IRIS'and serie ='MATERNAL I'and turno ='VESPERTINO'" << QStringList{"3"};
    // A list left without a choice asks for an empty column.
    QTest::newRow("shift left empty")
        << QStringList{"edt_nome_escola=" + kArco, "edt_nome_serie=" + kPeriodo}
        << QString::fromUtf8("escola = 'CMEI ARCO-IRIS'and serie ='1° PERIODO'and turno =''")
        << QStringList{};
}

void TstTransporte::filtrar()
{
    QFETCH(QStringList, escolhas);
    QFETCH(QString, filtro);
    QFETCH(QStringList, achados);
    Fixture f;
    cinco(f);
    // The dataset is opened before the window is made, so Button4 filters an already active
    // dataset.
    f.dm->cds_controle_transp->open();
    TFormTransporteFiltros filtros(*f.dm);
    filtros.show();
    for (const QString &e : escolhas)
        pick(&filtros, e.section('=', 0, 0), e.section('=', 1));
    // After Button4 applies the choices, the dataset filter, the count label and the grid's row
    // count must all agree.
    click(&filtros, "Button4");
    data::TableDataset *ds = f.dm->cds_controle_transp;
    QCOMPARE(ds->filter(), filtro);
    QVERIFY(ds->filtered());
    QCOMPARE(ids(ds), achados);
    QCOMPARE(total(&filtros), QString::number(achados.size()));
    QCOMPARE(child<widgets::DBGrid>(&filtros, "dbgrid_aluno")->model()->rowCount(), achados.size());
}

void TstTransporte::nameBoxes_data()
{
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("filtro");
    QTest::addColumn<QStringList>("achados");
    // The guardian's name is searched, from its beginning: not "JOANA DA SILVA", not "PEDRO SILVA".
    QTest::newRow("guardian SILVA") << "edtmae" << kSilva << "RESPONSAVEL_1 like 'SILVA%'"
                                    << QStringList{"1", "3"};
    QTest::newRow("guardian quote") << "edtmae"
                                    << "MARTA D'A"
                                    << "RESPONSAVEL_1 like 'MARTA D''A%'" << QStringList{"5"};
    QTest::newRow("pupil") << "edtbuscanome"
                           << "DA"
                           << "NOME_ALUNO like 'DA%'" << QStringList{"4"};
    // A lone quote is doubled into '''%', which matches no pupil, so the list is empty and the
    // count is 0.
    QTest::newRow("pupil quote") << "edtbuscanome"
                                 << "'"
                                 << "NOME_ALUNO like '''%'" << QStringList{};
}

void TstTransporte::nameBoxes()
{
    QFETCH(QString, caixa);
    QFETCH(QString, texto);
    QFETCH(QString, filtro);
    QFETCH(QStringList, achados);
    Fixture f;
    cinco(f);
    TFormTransporteFiltros filtros(*f.dm);
    filtros.show();
    // Typing into a name box filters at once, without Button4.
    child<QLineEdit>(&filtros, caixa)->setText(texto);
    data::TableDataset *ds = f.dm->cds_controle_transp;
    QCOMPARE(ds->filter(), filtro);
    QCOMPARE(ids(ds), achados);
    QCOMPARE(total(&filtros), QString::number(achados.size()));
}

void TstTransporte::showingClearsTheFilter()
{
    Fixture f;
    cinco(f);
    data::TableDataset *ds = f.dm->cds_controle_transp;
    ds->open();
    // A filter and choices are set up before the window is shown, so the test can prove that
    // showing it clears them.
    data::replaceFilter(*ds, QStringLiteral("NOME_ALUNO like 'ANA%'"));
    TFormTransporteFiltros filtros(*f.dm);
    pick(&filtros, "edt_nome_escola", kBarao);
    child<QLineEdit>(&filtros, "edtbuscanome")->setText(QStringLiteral("DAVI"));
    // Row 6 is added after the window is built but before it is shown. A count of 6 shows that
    // showing the window reads the table again.
    f.autorizacao({6, "FABIO"});
    filtros.show();
    // Every row read again, the lists and the name box empty, the count of them all.
    QCOMPARE(ds->filter(), QStringLiteral("NOME_ALUNO like '%'"));
    QCOMPARE(ids(ds).size(), 6);
    QCOMPARE(total(&filtros), QStringLiteral("6"));
    // An index of -1 means the school list has no choice.
    QCOMPARE(child<QComboBox>(&filtros, "edt_nome_escola")->currentIndex(), -1);
    QCOMPARE(child<QLineEdit>(&filtros, "edtbuscanome")->text(), QString());
    // "&Limpar Filtro" does the same after a filter.
    pick(&filtros, "edt_nome_escola", kBarao);
    pick(&filtros, "edt_nome_serie", kPeriodo);
    pick(&filtros, "edt_nome_turno", QStringLiteral("MATUTINO"));
    // Only row 4 matches kBarao/kPeriodo/MATUTINO, hence the count of 1 before "Limpar".
    click(&filtros, "Button4");
    QCOMPARE(total(&filtros), QStringLiteral("1"));
    click(&filtros, "bntlimpar");
    QCOMPARE(total(&filtros), QStringLiteral("6"));
    QCOMPARE(child<QComboBox>(&filtros, "edt_nome_turno")->currentIndex(), -1);
    // The captions, with their & mnemonics, are checked as they stand.
    QCOMPARE(child<QPushButton>(&filtros, "bntlimpar")->text(), QStringLiteral("&Limpar Filtro"));
    QCOMPARE(child<QPushButton>(&filtros, "bntsair")->text(), QStringLiteral("&Sair"));
}

void TstTransporte::filterOutlivesTheWindow()
{
    Fixture f;
    cinco(f);
    // The window the program made at start is the one "Filtros" shows first.
    QPointer<TFormTransporteFiltros> inicial = TFormTransporteFiltros::garantir(*f.dm);
    QVERIFY(inicial->isHidden());
    TFormCadastroControleTransporte tela(*f.dm);
    tela.show();
    data::TableDataset *ds = f.dm->cds_controle_transp;
    bool mostrouAInicial = false;
    // This handler works the filter window that "Filtros" opens. It records whether that window is
    // the one made at start, applies the three choices and leaves with "bntsair".
    quandoModal([&](QWidget *w) {
        mostrouAInicial = w == inicial.data();
        pick(w, "edt_nome_escola", kArco);
        pick(w, "edt_nome_serie", kMaternal);
        pick(w, "edt_nome_turno", QStringLiteral("MATUTINO"));
        click(w, "Button4");
        click(w, "bntsair");
    });
    entrada(&tela, QStringLiteral("Filtros"))->trigger();
    QVERIFY(!deixadaAberta);
    QVERIFY(mostrouAInicial);
    // Closed is destroyed.
    QVERIFY(!inicial);
    QVERIFY(!TFormTransporteFiltros::instancia());
    // The register shows, browses and prints only those rows.
    QCOMPARE(ids(ds), (QStringList{"1", "2"}));
    QCOMPARE(child<widgets::DBGrid>(&tela, "DBGrid1")->model()->rowCount(), 2);
    // ... and says so, until its own search or "Filtro" replaces the filter.
    QVERIFY(child<QWidget>(&tela, "pnlfiltroativo")->isVisible());

    // "Filtros" makes a new window when there is none.
    bool novaJanela = false;
    quandoModal([&](QWidget *w) {
        // The new window must be the one that instancia() returns while it is open.
        novaJanela = qobject_cast<TFormTransporteFiltros *>(w) && w == TFormTransporteFiltros::instancia();
        child<QLineEdit>(w, "edtmae")->setText(kSilva);
        // Closing through the close box still keeps the guardian filter that setText applied,
        // giving rows 1 and 3.
        w->close();
    });
    entrada(&tela, QStringLiteral("Filtros"))->trigger();
    QVERIFY(!deixadaAberta);
    QVERIFY(novaJanela);
    QVERIFY(!TFormTransporteFiltros::instancia());
    QCOMPARE(ids(ds), (QStringList{"1", "3"}));
    // The register's own search replaces the filter.
    child<QLineEdit>(&tela, "Editbusca")->setText(QStringLiteral("E"));
    QCOMPARE(ids(ds), QStringList{"5"});
    QVERIFY(!child<QWidget>(&tela, "pnlfiltroativo")->isVisible());
}

void TstTransporte::openedFromTheMainWindow()
{
    Fixture f;
    cinco(f);
    QString titulo, painel;
    {
        // For this scope, windows opened by Navigation go to this handler, which records the title
        // and header text. The braces end the scope before the checks run.
        app::Navigation::ScopedExibidor exibidor([&](QWidget *w) {
            titulo = w->windowTitle();
            painel = child<QLabel>(w, "Panel1")->text();
            QVERIFY(qobject_cast<TFormCadastroControleTransporte *>(w));
        });
        // The register is opened by its class name string, as the main window does.
        QVERIFY(app::Navigation::abrir(QStringLiteral("TFormCadastroControleTransporte"), nullptr));
    }
    QCOMPARE(titulo, QStringLiteral("AUTORIZACAO TRANSPORTE DAVURUR"));
    QCOMPARE(painel, QString::fromUtf8("CADASTRO DE AUTORIZAÇÃO TRANSPORTES"));
    // Opening the register leaves both the transport and the president datasets active.
    QVERIFY(f.dm->cds_controle_transp->isActive());
    QVERIFY(f.dm->cdspresidente->isActive());
}

void TstTransporte::filterWindowMadeAtStart()
{
    TestDatabase db;
    TestInstallation installation;
    seams::RecordingMessages mensagens;
    seams::ScopedMessages guarda(&mensagens);
    QTemporaryDir dir;
    QFile ini(dir.filePath(QStringLiteral("config.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // HOSTNAME is left empty and DATABASE is the embedded test file, so app::run opens the same
    // database the test made.
    ini.write("[CONFIG]\nHOSTNAME=\nDATABASE=" + db.params().database.toUtf8() + "\nUSER_NAME=SYSDBA\n");
    ini.close();
    // Looked at once the program runs: there, hidden, waiting for the register.
    bool existe = false, escondida = false;
    // A zero timer fires only once app::run's event loop is running, after startup has built its
    // windows.
    QTimer::singleShot(0, [&] {
        TFormTransporteFiltros *filtros = TFormTransporteFiltros::instancia();
        existe = filtros != nullptr;
        escondida = filtros && filtros->isHidden();
        // Out of the loop at once, without the main window's closing question.
        QCoreApplication::exit(0);
    });
    // The exit(0) queued above is what makes app::run return 0.
    QCOMPARE(app::run(dir.path()), 0);
    QVERIFY(existe);
    QVERIFY(escondida);
    // Gone with the other windows when the program ends.
    QVERIFY(!TFormTransporteFiltros::instancia());
}

void TstTransporte::documentLines()
{
    Fixture f;
    cinco(f);
    // Only row 4 gets a date, a birth date and a monitor, so the print can be told apart from the
    // other rows.
    f.db.attachment().executeOnce(
        QStringLiteral("update C_TRANSPORTE set DATA_HOJE = '2026-03-02', "
                       "DN = '2020-01-01', NOME_MONITOR = 'MONICA', CONTATO_MONITOR = "
                       "'(27)99999-0000' where ID = 4"));
    // Two president rows are present, but only the first one's name is expected on the signature
    // line.
    f.presidente(1, QStringLiteral("JOSE CARLOS DUARTE"));
    f.presidente(2, QStringLiteral("OUTRO RESPONSAVEL"));
    RecordingPreview preview;
    ScopedPreview guard(&preview);
    TFormCadastroControleTransporte tela(*f.dm);
    tela.show();
    // Searching "DAVI" leaves row 4 as the only row, and so as the current row that is printed.
    child<QLineEdit>(&tela, "Editbusca")->setText(QStringLiteral("DAVI"));
    const PageModel m = imprime(&tela, preview);
    QCOMPARE(preview.shown[0].mode, PreviewMode::Modal);
    QCOMPARE(preview.shown[0].parent, &tela);
    QCOMPARE(m.pageCount(), 1);
    // The page must be portrait: its width is less than its height.
    QVERIFY(m.pageSize.width() < m.pageSize.height());
    // Body texts in order. The signature is a line of 71 underscores, and DATA_HOJE 2026-03-02 is
    // printed as 02/03/2026.
    QCOMPARE(
        corpo(m),
        (QStringList{QString::fromUtf8("Autorização para uso do Transporte Escolar"), "O ALUNO:", "DAVI",
                     "AUTORIZADO A FAZER USO DO TRANSPORTE DAVURUR NO TURNO", "MATUTINO", "EMBARQUE NO",
                     "RUA D", "PARA ESCOLA", kBarao, QString(71, '_'), "JOSE CARLOS DUARTE", "02/03/2026"}));
    for (const QString &n :
         {QString::fromUtf8("Autorização para uso do Transporte Escolar"), QString("O ALUNO:"),
          QString("DAVI"), QString("MATUTINO"), QString("RUA D"), kBarao})
        QVERIFY2(negrito(m, n), qPrintable(n));
    // The boarding caption is the one body label that is not bold.
    QVERIFY(!negrito(m, QStringLiteral("EMBARQUE NO")));
    // Value and caption share their line.
    double embarque = -1, local = -2;
    for (const PlacedElement &e : m.pages[0].elements) {
        if (e.text == QLatin1String("EMBARQUE NO"))
            embarque = e.rect.top();
        if (e.text == QLatin1String("RUA D"))
            local = e.rect.top();
    }
    QCOMPARE(local, embarque);

    // The full letterhead with the transport's own pictures.
    const Page &p = m.pages[0];
    const QStringList cabecalho = p.textsOf(BandKind::PageHeader);
    for (const char *linha : {"PREFEITURA MUNICIPAL DE VARGEDO", "ESTADO DE VUZOR IVEVIZ"})
        QVERIFY2(cabecalho.contains(QString::fromUtf8(linha)), qPrintable(cabecalho.join('|')));
    // Header images are converted to ARGB32, like the installation files below, so equal pixels
    // compare equal whatever format each was stored in.
    QList<QImage> figuras;
    for (const PlacedElement &e : p.elements)
        if (e.kind == ElementKind::Image && e.band == BandKind::PageHeader)
            figuras << e.image.convertToFormat(QImage::Format_ARGB32);
    using P = app::InstallationData::Picture;
    auto figura = [&](P qual) {
        return QImage(f.installation.data().picturePath(qual)).convertToFormat(QImage::Format_ARGB32);
    };
    // Exactly two header pictures: the transport's own coat of arms and logo, not the general coat
    // of arms.
    QCOMPARE(figuras.size(), 2);
    QVERIFY(figuras.contains(figura(P::TransportCoatOfArms)));
    QVERIFY(figuras.contains(figura(P::TransportLogo)));
    QVERIFY(!figuras.contains(figura(P::CoatOfArms)));
    QCOMPARE(p.bandsOf(BandKind::Detail).size(), 1);
    // One detail band, and the page footer shows only the page number "1".
    QCOMPARE(p.textsOf(BandKind::PageFooter), QStringList{"1"});

    // Fresh each time: a new document for the next row.
    QPointer<Report> primeiro = preview.shown[0].report;
    child<QLineEdit>(&tela, "Editbusca")->setText(QStringLiteral("ANA"));
    QVERIFY(corpo(imprime(&tela, preview)).contains(QStringLiteral("RUA A")));
    QVERIFY(preview.shown[1].report != primeiro);
    // "Relatorio" > "Autorizacao" prints the same paper.
    entrada(&tela, QStringLiteral("Autorizacao"))->trigger();
    QCOMPARE(preview.shown.size(), 3);
    QCOMPARE(corpo(preview.shown[2].pages), corpo(preview.shown[1].pages));
}

void TstTransporte::emptyBoardingPlace()
{
    Fixture f;
    // The boarding place is left empty, so the text after its caption must be "PARA ESCOLA", with
    // nothing printed in between.
    f.autorizacao({1, "ANA", kArco, kMaternal, "MATUTINO", "SILVA MARIA", {}});
    f.dm->cds_controle_transp->open();
    f.dm->cdspresidente->open();
    // The document is prepared straight from the datasets opened above, with no form involved.
    Document doc(TRelAutorizacaoTransporte);
    const QStringList textos = corpo(doc.prepare());
    QCOMPARE(depois(textos, QStringLiteral("EMBARQUE NO")), QStringLiteral("PARA ESCOLA"));
    // With no president row the line is there, unsigned.
    QCOMPARE(depois(textos, QString(71, '_')), QStringLiteral("<none>"));
}

void TstTransporte::changedDatePrints()
{
    Fixture f;
    f.presidente(1, QStringLiteral("JOSE CARLOS DUARTE"));
    // The new row's date comes from this fixed clock, so its first print must read 12/12/2026.
    seams::FixedClock relogio(QDate(2026, 12, 12));
    RecordingPreview preview;
    ScopedPreview guard(&preview);
    TFormCadastroControleTransporte tela(*f.dm);
    tela.show();
    click(&tela, "bntnovo");
    QTest::keyClicks(child<QLineEdit>(&tela, "dbaluno"), "LUCAS");
    click(&tela, "bntgravar");
    QCOMPARE(depois(corpo(imprime(&tela, preview)), QStringLiteral("JOSE CARLOS DUARTE")),
             QStringLiteral("12/12/2026"));
    click(&tela, "bnteditar");
    auto *data = child<QLineEdit>(&tela, "dbdata");
    data->setFocus();
    data->selectAll();
    // Digits are typed without separators. The saved and printed value, 05/03/2027, shows the box
    // turns them into a date.
    QTest::keyClicks(data, "05032027");
    click(&tela, "bntgravar");
    QCOMPARE(f.servidor("select DATA_HOJE from C_TRANSPORTE"), QStringLiteral("05/03/2027"));
    // A second print after the change must show the edited date, not the earlier one.
    QCOMPARE(depois(corpo(imprime(&tela, preview)), QStringLiteral("JOSE CARLOS DUARTE")),
             QStringLiteral("05/03/2027"));
}

void TstTransporte::documentPdf()
{
    Fixture f;
    cinco(f);
    f.presidente(1, QStringLiteral("JOSE CARLOS DUARTE"));
    f.dm->cds_controle_transp->open();
    f.dm->cdspresidente->open();
    // locate makes row 3 (CARLA) the current row, and that is the row the document prints.
    QVERIFY(f.dm->cds_controle_transp->locate(QStringLiteral("ID"), {fb::Value(qint64(3))}));
    QTemporaryDir dir;
    Document doc(TRelAutorizacaoTransporte);
    const QString pdf = dir.filePath(QStringLiteral("TRelAutorizacaoTransporte.pdf"));
    QString error;
    // writePdf reports failure through its return value and error, which becomes the test's
    // failure message.
    QVERIFY2(ReportPainter::writePdf(doc.prepare(), pdf, doc.title(), &error), qPrintable(error));
    keep(pdf);
    // pdftotext with "-" writes the extracted text to standard output, which is returned here.
    const QString texto = ReportFixture::poppler(QStringLiteral("pdftotext"), {pdf, "-"}, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // simplified() folds line breaks and runs of spaces, so phrases split across lines in the PDF
    // still match.
    const QString corrido = texto.simplified();
    for (const QString &e :
         {QString::fromUtf8("Autorização para uso do Transporte Escolar"), QString("O ALUNO: CARLA"),
          QString("NO TURNO VESPERTINO"), QString("EMBARQUE NO RUA C"), QString("PARA ESCOLA ") + kArco,
          QString(71, '_') + " JOSE CARLOS DUARTE", QString("ESTADO DE VUZOR IVEVIZ")})
        QVERIFY2(corrido.contains(e), qPrintable(e + "\n" + texto));
    // Grade, guardian and state are not printed.
    for (const QString &fora : {kMaternal, QString("SILVANA COSTA"),
                                QString("AUTORIZADO A FAZER USO DO TRANSPORTE "
                                        "DAVURUR NO TURNO AUTORIZADO")})
        QVERIFY2(!corrido.contains(fora), qPrintable(fora));
}

// Pictures to look at: set MIRABELTA_SHOTS to a folder.
void TstTransporte::artifacts()
{
    // The screenshots are taken only when this variable names a folder; otherwise the test is
    // skipped.
    const QString dir = qEnvironmentVariable("MIRABELTA_SHOTS");
    if (dir.isEmpty())
        QSKIP("MIRABELTA_SHOTS not set");
    Fixture f;
    cinco(f);
    TFormCadastroControleTransporte tela(*f.dm);
    tela.show();
    // The register is captured while browsing and while editing, then the filter window is
    // captured.
    QVERIFY(tela.grab().save(dir + QStringLiteral("/transporte-cadastro.png")));
    click(&tela, "bnteditar");
    QVERIFY(tela.grab().save(dir + QStringLiteral("/transporte-cadastro-editando.png")));
    // The edit is cancelled before the filter window is made, so no row is left pending.
    click(&tela, "bntcancelar");
    TFormTransporteFiltros filtros(*f.dm);
    filtros.show();
    QVERIFY(filtros.grab().save(dir + QStringLiteral("/transporte-filtros.png")));
}

// Builds the QApplication the widget tests need and runs every private slot in order.
QTEST_MAIN(TstTransporte)
#include "tst_Transporte.moc"
