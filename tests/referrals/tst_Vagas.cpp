// The vacancy register, the vacancy search and the vacancy listing, driven through their controls
// over a throw-away database.
#include "ScreenHelpers.h"
#include "TestDatabase.h"
#include "app/Installation.h"
#include "app/TDM.h"
#include "referrals/PainelVagas.h"
#include "referrals/TFormCadastroVagas.h"
#include "referrals/TFormCadastroVagasPesquisa.h"
#include "referrals/TRelPesquisaVagas.h"
#include "registers/RecordScreen.h"
#include "reports/ReportSeams.h"
#include "reports/engine/ReportPainter.h"
#include "rules/PickLists.h"
#include "seams/Clock.h"
#include "seams/Messages.h"
#include "shell/Navigation.h"
#include "widgets/DBComboBox.h"
#include "widgets/DBGrid.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Must match the replacement text written by Installation below, so that the school with the
// apostrophe exists in the installation's lists. Filters built from it must double the quote
// (SANT''ANA).
const QString kSantana = QStringLiteral("E.M. SANT'ANA");

// The installation of the source tree with one school renamed to hold a single quote.
class Installation {
public:
    // Reads the installation.json of the source tree and swaps the name "E.M. SANTA LUZIA" for
    // kSantana. It writes the result into a temporary folder and loads it from there. Any failure
    // is fatal, because every later test depends on it. If the source text lacks that name, the
    // replace does nothing and picks of kSantana then fail in the tests.
    Installation()
    {
        QFile in(QStringLiteral(MIRABELTA_SOURCE_DIR "/installation/installation.json"));
        if (!in.open(QIODevice::ReadOnly))
            qFatal("installation.json not readable");
        QString text = QString::fromUtf8(in.readAll());
        text.replace(QStringLiteral("\"E.M. SANTA LUZIA\""), QStringLiteral("\"E.M. SANT'ANA\""));
        QFile out(dir_.filePath(QStringLiteral("installation.json")));
        if (!out.open(QIODevice::WriteOnly) || out.write(text.toUtf8()) < 0)
            qFatal("installation.json not writable");
        out.close();
        if (!data_.load(out.fileName()))
            qFatal("%s", qPrintable(data_.errorString()));
        // The loaded data is handed to an app::ScopedInstallation and held for the object's
        // lifetime.
        scoped_ = std::make_unique<app::ScopedInstallation>(data_);
    }

private:
    // Declared first, so it is destroyed last: the copied file outlives data_ and scoped_, which
    // are torn down in reverse order.
    QTemporaryDir dir_;
    app::InstallationData data_;
    std::unique_ptr<app::ScopedInstallation> scoped_;
};

// Builds the pieces each test needs: a throw-away database, its TDM, the patched installation, and
// recorders for messages and report previews. Each piece is installed through a scoped guard for
// the fixture's lifetime.
struct Fixture {
    // Must stay declared before dm, since dm's initializer calls db.connectAgain() and members are
    // built in declaration order.
    TestDatabase db;
    std::unique_ptr<TDM> dm;
    Installation installation;
    seams::RecordingMessages messages;
    // Declared after messages because it takes its address; destroyed before it, so the recorder
    // is never left installed once gone.
    seams::ScopedMessages messagesGuard{&messages};
    reports::RecordingPreview preview;
    reports::ScopedPreview previewGuard{&preview};

    // Sets DM to this fixture's own TDM, and the destructor resets it to nullptr, so nothing
    // reaches a TDM that has been destroyed.
    Fixture() : dm(std::make_unique<TDM>(db.connectAgain())) { DM = dm.get(); }
    ~Fixture() { DM = nullptr; }

    // Inserts one VAGAS row on the test's own attachment, with USUARIO always 'ANTIGO' so later
    // stamping can be told apart. qtd is an fb::Value so a test can pass a null quantity. School,
    // grade and shift map a null QString to SQL null, while an empty but non-null string stays an
    // empty string.
    void vaga(int id, const QString &escola, const QString &serie, const QString &turno, const fb::Value &qtd,
              int qmat)
    {
        auto text = [](const QString &s) { return s.isNull() ? fb::Value() : fb::Value(s); };
        db.attachment().executeOnce(
            QStringLiteral(
                "insert into VAGAS (VAGA_CODIGO, ESCOLA, SERIE, TURNO, QTD_VAGAS, Q_MAT_1, USUARIO) "
                "values (?, ?, ?, ?, ?, ?, 'ANTIGO')"),
            {fb::Value(qint64(id)), text(escola), text(serie), text(turno), qtd, fb::Value(qint64(qmat))});
    }
    // Four schools' rows; two of them without places.
    void vagas()
    {
        // Totals used throughout: rows with places are 1, 3 and 5, giving 5+3+7 = 15 places and
        // 20+30+25 = 75 registered. All five rows give 15 places and 20+15+30+10+25 = 100
        // registered.
        vaga(1, kArco, kMaternal, QStringLiteral("MATUTINO"), fb::Value(qint64(5)), 20);
        vaga(2, kArco, kMaternal, QStringLiteral("VESPERTINO"), fb::Value(qint64(0)), 15);
        vaga(3, kSantana, kPeriodo, QStringLiteral("MATUTINO"), fb::Value(qint64(3)), 30);
        vaga(4, kSantana, kPeriodo, QStringLiteral("NOTURNO"), fb::Value(qint64(0)), 10);
        vaga(5, kBarao, kPeriodo, QStringLiteral("INTEGRAL"), fb::Value(qint64(7)), 25);
        generatorPast();
    }
    // The rows above were typed with their own keys; "Novo" must draw past them.
    void generatorPast()
    {
        // Restarting at 100 also clears the keys 10..49 that artifacts types by hand. refusedSave
        // skips this call on purpose, so its first new key collides with row 1.
        db.attachment().executeOnce(QStringLiteral("alter sequence GEN_VAGAS_ID restart with 100"));
    }
    // Inserts a single ACESSO row with the fixed ID_SENHA 1, then opens CDSlogin with that name
    // and password. It can therefore be called only once per fixture. The saved rows and stamps
    // then carry USUARIO 'ANA'.
    void login(int nivel)
    {
        db.attachment().executeOnce(QStringLiteral("insert into ACESSO (ID_SENHA, NOME, USUARIO, SENHA, "
                                                   "NIVEL) values (1, 'ANA', 'ANA', 'S', ?)"),
                                    {fb::Value(qint64(nivel))});
        dm->CDSlogin->setParam(QStringLiteral("nome"), fb::Value(QStringLiteral("ANA")));
        dm->CDSlogin->setParam(QStringLiteral("senha"), fb::Value(QStringLiteral("S")));
        dm->CDSlogin->open();
    }
    // The first value of a query, read by the test's own attachment (what the server holds).
    qint64 servidor(const QString &sql)
    {
        const fb::Value v = firstValue(db.attachment(), sql);
        // A null result is returned as -1, so a count or value that never came back cannot pass as
        // zero.
        return v.isNull() ? -1 : v.toInt();
    }
};



// Selects text in the named combo box. findText gives -1 when the text is absent, and
// setCurrentIndex(-1) then clears the box. Qt emits activated only for user interaction, so it is
// emitted here by hand to run the screen's pick handlers. It returns false only when a non-empty
// text was not found, so an empty text is a valid way to clear a box.
bool pick(QWidget *screen, const QString &name, const QString &text)
{
    auto *c = child<QComboBox>(screen, name);
    const int i = c->findText(text);
    c->setCurrentIndex(i);
    if (i >= 0)
        emit c->activated(i); // as a pick by the user does
    return i >= 0 || text.isEmpty();
}


// Despite its name, it collects VAGA_CODIGO, not the school, for each record the dataset currently
// lets through. They come in the dataset's present order, so filters and sorts can be checked as
// key lists such as {"1", "3", "5"}.
QStringList escolasVisiveis(data::TableDataset *ds)
{
    QStringList out;
    const int f = ds->fieldIndex(QStringLiteral("VAGA_CODIGO"));
    for (int r = 0; r < ds->recordCount(); ++r)
        out << ds->visibleValue(r, f).toString();
    return out;
}

} // namespace

// Each slot ending in _data supplies rows to the slot of the same name without the suffix. QtTest
// runs that slot once per row.
class TstVagas : public QObject {
    Q_OBJECT
private slots:
    void filterBoxes_data();
    void filterBoxes();
    void zeroRowsOnOpenAndFiltro();
    void filterMatchingNothing();
    void saveRequiresSchool();
    void refusedSave();
    void numberTooLargeNamesItsCaption_data();
    void numberTooLargeNamesItsCaption();
    void apagarByLevel_data();
    void apagarByLevel();
    void deleteAnswers();
    void stampsOnEditAndCancel();
    void sortStaysOnSharedDataset_data();
    void sortStaysOnSharedDataset();
    void rowColours_data();
    void rowColours();
    void selectedRowKeepsColours();
    void searchScreen();
    void labelsBlink();
    void listingFromRegister();
    void listingFromSearch();
    void navigationOpensScreens();
    void artifacts();
};

// Each row names the screen and the combo picks, given as pairs, plus the button to press and the
// exact filter text expected. It also lists the surviving keys and the two total labels. The
// filter is compared character for character, so spacing such as "'and" is part of what is
// checked.
void TstVagas::filterBoxes_data()
{
    QTest::addColumn<bool>("pesquisa");
    QTest::addColumn<QStringList>("picks"); // objectName, text, objectName, text, ...
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("qtdv");
    QTest::addColumn<QString>("qtq");

    QTest::newRow("escola serie turno")
        << false << QStringList{"ComboEscola1", kArco, "ComboSerie1", kMaternal, "ComboTurno1", "VESPERTINO"}
        << "BtnFiltrar1" << QString("escola = 'CMEI ARCO-IRIS'and serie ='MATERNAL I'and turno ='VESPERTINO'")
        << QStringList{"2"} << "0"
        << "15";
    // Rows 3, 4 and 5 hold 1° PERIODO: 3+0+7 = 10 places and 30+10+25 = 65 registered. The zero
    // rows count because a filter button replaces the zero filter.
    QTest::newRow("serie") << false << QStringList{"ComboSerie2", kPeriodo} << "BtnFiltrar2"
                           << QString::fromUtf8("serie = '1° PERIODO'") << QStringList{"3", "4", "5"} << "10"
                           << "65";
    QTest::newRow("escola e serie, quote doubled")
        << false << QStringList{"ComboEscola3", kSantana, "ComboSerie3", kPeriodo} << "BtnFiltrar3"
        << QString::fromUtf8("escola = 'E.M. SANT''ANA'and serie ='1° PERIODO'") << QStringList{"3", "4"}
        << "3"
        << "40";
    QTest::newRow("escola with shift")
        << false << QStringList{"ComboEscola4", kSantana, "ComboTurno4", "NOTURNO"} << "BtnFiltrar4"
        << QString("escola = 'E.M. SANT''ANA'and turno ='NOTURNO'") << QStringList{"4"} << "0"
        << "10";
    // No shift picked still adds turno ='' to the filter. No row has an empty shift, so nothing
    // survives and both labels are blank.
    QTest::newRow("escola, shift left empty")
        << false << QStringList{"ComboEscola4", kArco} << "BtnFiltrar4"
        << QString("escola = 'CMEI ARCO-IRIS'and turno =''") << QStringList{} << ""
        << "";
    QTest::newRow("bottom bar") << false << QStringList{"ComboEscolaBusca", kArco} << "BtnFiltrarEscola"
                                << QString("escola = 'CMEI ARCO-IRIS'") << QStringList{"1", "2"} << "5"
                                << "35";
    QTest::newRow("search: escola serie turno")
        << true << QStringList{"ComboEscola1", kBarao, "ComboSerie1", kPeriodo, "ComboTurno1", "INTEGRAL"}
        << "BtnFiltrar1"
        << QString::fromUtf8("escola = 'E.E. BARAO DE VARGEDO'and serie ='1° PERIODO'and turno ='INTEGRAL'")
        << QStringList{"5"} << "7"
        << "25";
    QTest::newRow("search: serie") << true << QStringList{"ComboSerie2", kMaternal} << "BtnFiltrar2"
                                   << QString("serie = 'MATERNAL I'") << QStringList{"1", "2"} << "5"
                                   << "35";
    QTest::newRow("search: escola e serie")
        << true << QStringList{"ComboEscola3", kArco, "ComboSerie3", kPeriodo} << "BtnFiltrar3"
        << QString::fromUtf8("escola = 'CMEI ARCO-IRIS'and serie ='1° PERIODO'") << QStringList{} << ""
        << "";
    QTest::newRow("search: escola lists every shift")
        << true << QStringList{"ComboEscola4", kSantana} << "BtnFiltrar4"
        << QString("escola = 'E.M. SANT''ANA'") << QStringList{"3", "4"} << "3"
        << "40";
    QTest::newRow("search: bottom bar")
        << true << QStringList{"ComboEscolaBusca", kBarao} << "BtnFiltrarEscola"
        << QString("escola = 'E.E. BARAO DE VARGEDO'") << QStringList{"5"} << "7"
        << "25";
}

// A filter button must replace the dataset's filter, keep filtering on, and show the same rows in
// the grid as in the dataset. It must also recompute both totals, without any message.
void TstVagas::filterBoxes()
{
    QFETCH(bool, pesquisa);
    QFETCH(QStringList, picks);
    QFETCH(QString, button);
    QFETCH(QString, filter);
    QFETCH(QStringList, rows);
    QFETCH(QString, qtdv);
    QFETCH(QString, qtq);

    Fixture f;
    f.vagas();
    std::unique_ptr<QWidget> screen;
    if (pesquisa)
        screen = std::make_unique<TFormCadastroVagasPesquisa>(*f.dm);
    else
        screen = std::make_unique<TFormCadastroVagas>(*f.dm);
    screen->show();
    // Stepping by two with i + 1 < size reads the pairs; an odd trailing entry would be ignored.
    for (int i = 0; i + 1 < picks.size(); i += 2)
        QVERIFY2(pick(screen.get(), picks[i], picks[i + 1]), qPrintable(picks[i + 1]));
    click(screen.get(), button);

    data::TableDataset *ds = f.dm->cdsvagas;
    QCOMPARE(ds->filter(), filter);
    QVERIFY(ds->filtered());
    QCOMPARE(escolasVisiveis(ds), rows);
    QCOMPARE(label(screen.get(), "lbqtdv"), qtdv);
    QCOMPARE(label(screen.get(), "lbqtq"), qtq);
    QCOMPARE(child<widgets::DBGrid>(screen.get(), "DBGrid1")->model()->rowCount(), int(rows.size()));
    QVERIFY(f.messages.shown.isEmpty());
}

// Opening the register applies QTD_VAGAS > 0, so rows 2 and 4, which have zero places, are hidden.
// Rows 1, 3 and 5 give 15 places and 75 registered.
void TstVagas::zeroRowsOnOpenAndFiltro()
{
    Fixture f;
    f.vagas();
    TFormCadastroVagas screen(*f.dm);
    screen.show();
    data::TableDataset *ds = f.dm->cdsvagas;
    QCOMPARE(ds->filter(), QStringLiteral("QTD_VAGAS > 0"));
    QVERIFY(ds->filtered());
    QCOMPARE(escolasVisiveis(ds), (QStringList{"1", "3", "5"}));
    // Showing computes the totals once more after "Filtro", over the rows with places.
    QCOMPARE(label(&screen, "lbqtdv"), QStringLiteral("15"));
    QCOMPARE(label(&screen, "lbqtq"), QStringLiteral("75"));
    QVERIFY(screen.cadastroVisivel());
    QVERIFY(!screen.outrosVisivel());

    // A filter button brings the rows without places back.
    click(&screen, "bntbuscaavancada");
    QVERIFY(screen.outrosVisivel());
    QVERIFY(!screen.cadastroVisivel());
    // Three boxes from two different filter groups are set, yet only BtnFiltrar4's school and
    // shift count: key 2 is CMEI ARCO-IRIS in the VESPERTINO shift.
    QVERIFY(pick(&screen, "ComboEscola4", kArco));
    QVERIFY(pick(&screen, "ComboTurno4", "VESPERTINO"));
    QVERIFY(pick(&screen, "ComboSerie2", kMaternal));
    click(&screen, "BtnFiltrar4");
    QCOMPARE(escolasVisiveis(ds), QStringList{"2"});

    // "Filtro": the lists empty (all but the shift of the box "Escola"), the zero filter, and
    // back to "Cadastro"; the totals are those of the rows the grid shows, as when it opened.
    click(&screen, "bntfiltro");
    QCOMPARE(ds->filter(), QStringLiteral("QTD_VAGAS > 0"));
    QCOMPARE(escolasVisiveis(ds), (QStringList{"1", "3", "5"}));
    QCOMPARE(label(&screen, "lbqtdv"), QStringLiteral("15"));
    QCOMPARE(label(&screen, "lbqtq"), QStringLiteral("75"));
    QCOMPARE(child<QComboBox>(&screen, "ComboEscola4")->currentIndex(), -1);
    QCOMPARE(child<QComboBox>(&screen, "ComboSerie2")->currentIndex(), -1);
    QCOMPARE(child<QComboBox>(&screen, "ComboTurno4")->currentText(), QStringLiteral("VESPERTINO"));
    QVERIFY(screen.cadastroVisivel());
    QVERIFY(!screen.outrosVisivel());

    // Totals are not recomputed by a sort.
    f.db.attachment().executeOnce(QStringLiteral("update VAGAS set QTD_VAGAS = 50 where VAGA_CODIGO = 1"));
    child<QRadioButton>(&screen, "RadioEscola")->setChecked(true);
    click(&screen, "BtnFiltrarPor");
    QCOMPARE(label(&screen, "lbqtdv"), QStringLiteral("15"));
}

// A school with no rows empties both the dataset and the grid. The total labels become empty text
// rather than "0".
void TstVagas::filterMatchingNothing()
{
    Fixture f;
    f.vagas();
    TFormCadastroVagas screen(*f.dm);
    screen.show();
    QVERIFY(pick(&screen, "ComboEscolaBusca", QStringLiteral("E.E. TIRADENTES")));
    click(&screen, "BtnFiltrarEscola");
    QVERIFY(f.dm->cdsvagas->isEmpty());
    QCOMPARE(child<widgets::DBGrid>(&screen, "DBGrid1")->model()->rowCount(), 0);
    QCOMPARE(label(&screen, "lbqtdv"), QString());
    QCOMPARE(label(&screen, "lbqtq"), QString());
}

// Runs at level 10 so the save stamps USUARIO 'ANA'. "Novo" must take a positive key from the
// generator, which stands past the typed rows. Saving without a school is refused and leaves the
// row in Insert, so the server count stays at 5.
void TstVagas::saveRequiresSchool()
{
    Fixture f;
    f.vagas();
    f.login(10);
    TFormCadastroVagas screen(*f.dm);
    screen.show();
    data::TableDataset *ds = f.dm->cdsvagas;

    click(&screen, "bntnovo");
    QCOMPARE(ds->state(), data::TableDataset::State::Insert);
    QVERIFY(ds->asInteger("VAGA_CODIGO") > 0);
    QTest::keyClicks(child<QLineEdit>(&screen, "dbvagas"), "4");
    click(&screen, "bntgravar");
    QCOMPARE(f.messages.texts(), QStringList{"O campo nome é obrigatório"});
    QCOMPARE(ds->state(), data::TableDataset::State::Insert);
    QCOMPARE(f.servidor("select count(*) from VAGAS"), 5);

    // The close guard holds while the row is being inserted.
    click(&screen, "bntfechar");
    QVERIFY(screen.isVisible());
    QCOMPARE(f.messages.texts().last(), QStringLiteral("Salve ou cancele as operações antes de sair"));

    // Grade and shift may stay empty.
    QVERIFY(pick(&screen, "db_nomeescola", kSantana));
    // Only places (4) and registered (9) are typed. The query below confirms that empty grade and
    // shift boxes are stored as null, not as empty text.
    auto *quant = child<QLineEdit>(&screen, "dbquantitativo");
    QTest::keyClicks(quant, "9");
    click(&screen, "bntgravar");
    QCOMPARE(f.messages.texts().last(), QStringLiteral("Registro salvo com sucesso!"));
    QCOMPARE(f.servidor("select count(*) from VAGAS where ESCOLA = 'E.M. SANT''ANA' and SERIE is null "
                        "and TURNO is null and QTD_VAGAS = 4 and Q_MAT_1 = 9 and USUARIO = 'ANA'"),
             1);
    // The totals follow the save.
    QCOMPARE(label(&screen, "lbqtdv"), QStringLiteral("19"));
    QCOMPARE(label(&screen, "lbqtq"), QStringLiteral("84"));
    QVERIFY(child<QPushButton>(&screen, "bntnovo")->isEnabled());
    // Once saved, the screen is back to browsing, so the school box can no longer be edited.
    QVERIFY(!editavel(child<QWidget>(&screen, "db_nomeescola")));
}

// Row 1 exists and the generator was not moved, so "Novo" draws key 1. The server then rejects the
// insert on PK_VAGAS. Exactly one message must appear: the refusal, never the success text.
void TstVagas::refusedSave()
{
    Fixture f;
    f.vaga(1, kArco, kMaternal, QStringLiteral("MATUTINO"), fb::Value(qint64(5)), 20);
    // The generator still stands at the start: the new row's key is taken.
    TFormCadastroVagas screen(*f.dm);
    screen.show();
    data::TableDataset *ds = f.dm->cdsvagas;
    click(&screen, "bntnovo");
    QCOMPARE(ds->asInteger("VAGA_CODIGO"), 1);
    QVERIFY(pick(&screen, "db_nomeescola", kBarao));
    QTest::keyClicks(child<QLineEdit>(&screen, "dbvagas"), "8");
    click(&screen, "bntgravar");
    QCOMPARE(f.messages.shown.size(), 1);
    QVERIFY(f.messages.texts()[0].startsWith(QStringLiteral("Registro não foi salvo\n")));
    QVERIFY(f.messages.texts()[0].contains(QStringLiteral("PK_VAGAS")));
    // Said in Portuguese, naming the field by its caption on the screen.
    QVERIFY2(f.messages.texts()[0].contains(QStringLiteral("mesmo valor em CODIGO")), qPrintable(f.messages.texts()[0]));
    QVERIFY(!f.messages.texts().contains(QStringLiteral("Registro salvo com sucesso!")));
    // Kept pending, still editing, and the window cannot be left; the totals are those of the
    // rows the grid shows, the pending one included.
    QVERIFY(ds->changeCount() > 0);
    QVERIFY(child<QPushButton>(&screen, "bntcancelar")->isEnabled());
    // 5 from row 1 plus 8 from the pending row gives 13, so the totals count the unsaved row that
    // the grid still shows.
    QCOMPARE(label(&screen, "lbqtdv"), QStringLiteral("13"));
    click(&screen, "bntfechar");
    QVERIFY(screen.isVisible());
    // "Cancela" gives it up.
    click(&screen, "bntcancelar");
    QCOMPARE(ds->changeCount(), 0);
    QCOMPARE(escolasVisiveis(ds), QStringList{"1"});
    QCOMPARE(label(&screen, "lbqtdv"), QStringLiteral("5"));
    click(&screen, "bntfechar");
    QVERIFY(!screen.isVisible());
}

// Each row names an edit box and the caption the error message must use for it.
void TstVagas::numberTooLargeNamesItsCaption_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("legenda");
    QTest::newRow("places") << "dbvagas" << "VAGAS";
    QTest::newRow("registered") << "dbquantitativo" << "QUANTITATIVO";
}

// Eleven nines is more than fits in a 32-bit integer, so the save fails. Only the first line of
// the message is checked for the caption. Column names must stay out of it. Nothing above 1000 may
// reach the server.
void TstVagas::numberTooLargeNamesItsCaption()
{
    QFETCH(QString, campo);
    QFETCH(QString, legenda);
    Fixture f;
    f.vagas();
    f.login(10);
    TFormCadastroVagas screen(*f.dm);
    screen.show();
    click(&screen, "bnteditar");
    auto *edit = child<QLineEdit>(&screen, qPrintable(campo));
    edit->clear();
    QTest::keyClicks(edit, "99999999999");
    click(&screen, "bntgravar");
    QCOMPARE(f.messages.shown.size(), 1);
    const QString texto = f.messages.texts().first();
    // The clerk's sentence first, naming the caption; the technical text only after it.
    const QString frase = texto.section(QLatin1Char('\n'), 0, 0);
    QVERIFY2(frase.startsWith(QStringLiteral("O número informado em ") + legenda), qPrintable(texto));
    QVERIFY(!frase.contains(QStringLiteral("Q_MAT_1")) && !frase.contains(QStringLiteral("QTD_VAGAS")));
    // Still editing: the clerk corrects the number.
    QVERIFY(child<QPushButton>(&screen, "bntgravar")->isEnabled());
    QCOMPARE(f.servidor("select count(*) from VAGAS where QTD_VAGAS > 1000 or Q_MAT_1 > 1000"), 0);
}

// Below level 8 the delete button is disabled. From level 8 up it is enabled, and also when nobody
// is logged in, the row passed as 0 that skips login.
void TstVagas::apagarByLevel_data()
{
    QTest::addColumn<int>("nivel"); // 0: nobody logged in
    QTest::addColumn<bool>("apagar");
    QTest::newRow("level 1") << 1 << false;
    QTest::newRow("level 5") << 5 << false;
    QTest::newRow("level 7") << 7 << false;
    QTest::newRow("level 8") << 8 << true;
    QTest::newRow("level 10") << 10 << true;
    QTest::newRow("no login") << 0 << true;
}

void TstVagas::apagarByLevel()
{
    QFETCH(int, nivel);
    QFETCH(bool, apagar);
    Fixture f;
    f.vagas();
    if (nivel)
        f.login(nivel);
    TFormCadastroVagas screen(*f.dm);
    screen.show();
    auto *excluir = child<QPushButton>(&screen, "bntexcluir");
    QCOMPARE(excluir->isEnabled(), apagar);
    // It keeps its state while editing and after it.
    click(&screen, "bnteditar");
    QVERIFY(child<QPushButton>(&screen, "bntgravar")->isEnabled());
    QCOMPARE(excluir->isEnabled(), apagar);
    click(&screen, "bntcancelar");
    QCOMPARE(excluir->isEnabled(), apagar);
}

// The cursor is moved to key 5 first. After "No" the screen re-reads to the first row. So the
// later "Yes" deletes key 1, not key 5, which the server query and remaining keys confirm.
void TstVagas::deleteAnswers()
{
    Fixture f;
    f.vagas();
    f.login(10);
    TFormCadastroVagas screen(*f.dm);
    screen.show();
    data::TableDataset *ds = f.dm->cdsvagas;
    ds->last();
    QCOMPARE(ds->asInteger("VAGA_CODIGO"), 5);

    // Queued before the click so the confirmation gets this reply.
    f.messages.answers << QMessageBox::No;
    click(&screen, "bntexcluir");
    QCOMPARE(f.messages.shown.size(), 1);
    QCOMPARE(f.messages.shown[0].text, QStringLiteral("Deseja Excluir o cadastro?"));
    QCOMPARE(f.messages.shown[0].caption, QStringLiteral("Excluir Cadastro"));
    QCOMPARE(f.servidor("select count(*) from VAGAS"), 5);
    // Re-read: the first row, the same filter.
    QCOMPARE(ds->recNo(), 0);
    QCOMPARE(ds->filter(), QStringLiteral("QTD_VAGAS > 0"));
    QCOMPARE(escolasVisiveis(ds), (QStringList{"1", "3", "5"}));

    f.messages.answers << QMessageBox::Yes;
    click(&screen, "bntexcluir");
    QCOMPARE(f.servidor("select count(*) from VAGAS where VAGA_CODIGO = 1"), 0);
    QCOMPARE(escolasVisiveis(ds), (QStringList{"3", "5"}));
    // The totals follow the rows the grid shows.
    QCOMPARE(label(&screen, "lbqtdv"), QStringLiteral("10"));
}

// The fixed clock reads 14:37:52, but HORA holds 14:37:00 and the box shows 14:37, so seconds are
// dropped. The date box uses dd/MM/yyyy. While editing, the user, hour, filter and print controls
// are locked. "Cancela" must restore 'ANTIGO' and null date and hour without writing to the
// server.
void TstVagas::stampsOnEditAndCancel()
{
    Fixture f;
    f.vagas();
    f.login(10);
    seams::FixedClock clock(QDateTime(QDate(2026, 3, 5), QTime(14, 37, 52)));
    TFormCadastroVagas screen(*f.dm);
    screen.show();
    data::TableDataset *ds = f.dm->cdsvagas;

    click(&screen, "bntbuscaavancada");
    // "Editar" of the grid's menu does what "Alterar" does, and shows "Cadastro".
    QAction *editar = child<widgets::DBGrid>(&screen, "DBGrid1")->actions().value(0);
    QVERIFY(editar);
    QCOMPARE(editar->text(), QStringLiteral("Editar"));
    editar->trigger();
    QCOMPARE(ds->state(), data::TableDataset::State::Edit);
    QVERIFY(screen.cadastroVisivel());
    QCOMPARE(ds->asString("USUARIO"), QStringLiteral("ANA"));
    QCOMPARE(ds->asDate("DATA"), QDate(2026, 3, 5));
    QCOMPARE(ds->value("HORA").toString(), QStringLiteral("14:37:00"));
    QCOMPARE(child<QLineEdit>(&screen, "dbusuario")->text(), QStringLiteral("ANA"));
    QCOMPARE(child<QLineEdit>(&screen, "dbdata")->text(), QStringLiteral("05/03/2026"));
    QCOMPARE(child<QLineEdit>(&screen, "dbhora")->text(), QStringLiteral("14:37"));
    QVERIFY(!editavel(child<QLineEdit>(&screen, "dbusuario")));
    QVERIFY(!editavel(child<QLineEdit>(&screen, "dbhora")));
    QVERIFY(editavel(child<QLineEdit>(&screen, "dbcodigo")));
    QVERIFY(!child<QPushButton>(&screen, "bntfiltro")->isEnabled());
    QVERIFY(!child<QPushButton>(&screen, "bntimprimir")->isEnabled());

    click(&screen, "bntcancelar");
    QCOMPARE(ds->asString("USUARIO"), QStringLiteral("ANTIGO"));
    QVERIFY(ds->isNull("DATA"));
    QVERIFY(ds->isNull("HORA"));
    QCOMPARE(ds->changeCount(), 0);
    QCOMPARE(f.servidor("select count(*) from VAGAS where USUARIO <> 'ANTIGO' or DATA is not null"), 0);

    // "Novo" stamps the new row the same way.
    click(&screen, "bntnovo");
    QCOMPARE(ds->asString("USUARIO"), QStringLiteral("ANA"));
    QCOMPARE(ds->asDate("DATA"), QDate(2026, 3, 5));
    QCOMPARE(ds->value("HORA").toString(), QStringLiteral("14:37:00"));
    click(&screen, "bntcancelar");
    QCOMPARE(f.servidor("select count(*) from VAGAS"), 5);
}

// Expected orders follow the seeded values among keys 1, 3 and 5. "1° PERIODO" sorts before
// "MATERNAL I" (3, 5, 1), CMEI before E.E. before E.M. (1, 5, 3), and INTEGRAL before MATUTINO (5,
// 1, 3). With no radio checked the index is empty and rows keep key order.
void TstVagas::sortStaysOnSharedDataset_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("index");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("Serie") << "RadioSerie"
                           << "SERIE" << QStringList{"3", "5", "1"};
    QTest::newRow("Escola") << "RadioEscola"
                            << "escola" << QStringList{"1", "5", "3"};
    QTest::newRow("Turno") << "RadioTurno"
                           << "turno" << QStringList{"5", "1", "3"};
    QTest::newRow("none") << QString() << QString() << QStringList{"1", "3", "5"};
}

// The sort is chosen on a screen that is then destroyed. The shared dataset must come out inactive
// yet keep its index, its zero filter and its filtering flag. Reopening it then gives the same
// order without any screen.
void TstVagas::sortStaysOnSharedDataset()
{
    QFETCH(QString, radio);
    QFETCH(QString, index);
    QFETCH(QStringList, rows);
    Fixture f;
    f.vagas();
    data::TableDataset *ds = f.dm->cdsvagas;
    {
        TFormCadastroVagas screen(*f.dm);
        screen.show();
        if (!radio.isEmpty())
            child<QRadioButton>(&screen, radio)->setChecked(true);
        click(&screen, "BtnFiltrarPor");
        // Compared exactly, so the differing case of "SERIE" against "escola" and "turno" is what
        // the screen sets.
        QCOMPARE(ds->indexFieldNames(), index);
        QCOMPARE(escolasVisiveis(ds), rows);
        click(&screen, "bntsair");
        QVERIFY(!screen.isVisible());
    }
    QVERIFY(!ds->isActive());
    QCOMPARE(ds->indexFieldNames(), index);
    QCOMPARE(ds->filter(), QStringLiteral("QTD_VAGAS > 0"));
    QVERIFY(ds->filtered());
    ds->open();
    QCOMPARE(escolasVisiveis(ds), rows);
}

// An invalid colour means the grid adds no foreground or background of its own. INTEGRAL uses the
// application's button text colour, read here when the rows are built.
void TstVagas::rowColours_data()
{
    QTest::addColumn<bool>("pesquisa");
    QTest::addColumn<QString>("turno");
    QTest::addColumn<QVariant>("qtd");
    QTest::addColumn<QColor>("cor"); // invalid: the grid's own look
    const QColor buttonText = QApplication::palette().color(QPalette::ButtonText);
    QTest::newRow("MATUTINO") << false << "MATUTINO" << QVariant(2) << QColor(0xFF, 0, 0);
    QTest::newRow("VESPERTINO") << false << "VESPERTINO" << QVariant(2) << QColor(0, 0, 0x80);
    QTest::newRow("NOTURNO") << false << "NOTURNO" << QVariant(2) << QColor(0, 0x80, 0);
    QTest::newRow("INTEGRAL") << false << "INTEGRAL" << QVariant(2) << buttonText;
    QTest::newRow("empty shift") << false << QString() << QVariant(2) << QColor();
    // A shift spelled in another case gets no colour, so the shift match is exact.
    QTest::newRow("other spelling") << false << "Matutino" << QVariant(2) << QColor();
    // The search screen shows rows with zero or null places, since it has no zero filter. Here
    // only the no-places row is coloured.
    QTest::newRow("search: no places") << true << "MATUTINO" << QVariant(0) << QColor(0xFF, 0, 0);
    QTest::newRow("search: places") << true << "NOTURNO" << QVariant(3) << QColor();
    QTest::newRow("search: no value") << true << "NOTURNO" << QVariant() << QColor();
}

// Places of 2 keep the register's single row past its QTD_VAGAS > 0 filter, so the grid always has
// one row to inspect. Every column of a coloured row must use the shift colour and the window
// background, in bold.
void TstVagas::rowColours()
{
    QFETCH(bool, pesquisa);
    QFETCH(QString, turno);
    QFETCH(QVariant, qtd);
    QFETCH(QColor, cor);
    Fixture f;
    f.vaga(1, kArco, kMaternal, turno, qtd.isValid() ? fb::Value(qint64(qtd.toInt())) : fb::Value(), 9);
    std::unique_ptr<QWidget> screen;
    if (pesquisa)
        screen = std::make_unique<TFormCadastroVagasPesquisa>(*f.dm);
    else
        screen = std::make_unique<TFormCadastroVagas>(*f.dm);
    screen->show();
    QAbstractItemModel *m = child<widgets::DBGrid>(screen.get(), "DBGrid1")->model();
    QCOMPARE(m->rowCount(), 1);
    for (int c = 0; c < m->columnCount(); ++c) {
        const QModelIndex i = m->index(0, c);
        if (!cor.isValid()) {
            QVERIFY(!i.data(Qt::ForegroundRole).isValid());
            QVERIFY(!i.data(Qt::BackgroundRole).isValid());
            continue;
        }
        QCOMPARE(i.data(Qt::ForegroundRole).value<QColor>(), cor);
        QCOMPARE(i.data(Qt::BackgroundRole).value<QColor>(), screen->palette().color(QPalette::Window));
        QVERIFY(i.data(Qt::FontRole).value<QFont>().bold());
    }
}

// The first row is current and selected on opening. The sample is taken two pixels inside the left
// edge of column 1 at its vertical centre. The centred text leaves that spot blank, so the pixel
// shows the row's background.
void TstVagas::selectedRowKeepsColours()
{
    Fixture f;
    f.vagas();
    TFormCadastroVagas screen(*f.dm);
    screen.show();
    auto *grid = child<widgets::DBGrid>(&screen, "DBGrid1");
    QCOMPARE(grid->currentIndex().row(), 0);
    QVERIFY(grid->selectionModel()->isRowSelected(0, {}));
    // Left edge of the centred "V" cell of the selected (red, MATUTINO) row: the window colour,
    // not the selection colour.
    const QRect cell = grid->visualRect(grid->model()->index(0, 1));
    const QImage shot = grid->viewport()->grab().toImage();
    const QColor seen = shot.pixelColor(cell.left() + 2, cell.center().y());
    QCOMPARE(seen, screen.palette().color(QPalette::Window));
    QVERIFY(seen != grid->palette().color(QPalette::Highlight));
}

// Opening the dataset and setting the sort before the search screen shows that the screen keeps
// both. Turno order gives INTEGRAL 5, MATUTINO 1 and 3, NOTURNO 4, then VESPERTINO 2. With no zero
// filter, all 15 places and 100 registered count.
void TstVagas::searchScreen()
{
    Fixture f;
    f.vagas();
    data::TableDataset *ds = f.dm->cdsvagas;
    ds->open();
    ds->setIndexFieldNames(QStringLiteral("turno"));
    {
        TFormCadastroVagasPesquisa screen(*f.dm);
        screen.show();
        // No zero filter: every row, in the sort left on the shared dataset.
        QVERIFY(!ds->filtered());
        QCOMPARE(escolasVisiveis(ds), (QStringList{"5", "1", "3", "4", "2"}));
        QCOMPARE(label(&screen, "lbqtdv"), QStringLiteral("15"));
        QCOMPARE(label(&screen, "lbqtq"), QStringLiteral("100"));
        // The search screen lacks the register's "Novo" button and the shift box of the "Escola"
        // group, but has the listings action.
        QVERIFY(!screen.findChild<QPushButton *>(QStringLiteral("bntnovo")));
        QVERIFY(!screen.findChild<QComboBox *>(QStringLiteral("ComboTurno4")));
        QVERIFY(screen.findChild<QAction *>(QStringLiteral("LISTASDEENCAMINHAMENTOS1")));

        QVERIFY(pick(&screen, "ComboSerie2", kPeriodo));
        click(&screen, "BtnFiltrar2");
        QCOMPARE(escolasVisiveis(ds), (QStringList{"5", "3", "4"}));
        // "Filtro" empties the lists and drops the filter.
        click(&screen, "bntfiltro");
        QVERIFY(!ds->filtered());
        QCOMPARE(ds->recordCount(), 5);
        QCOMPARE(child<QComboBox>(&screen, "ComboSerie2")->currentIndex(), -1);

        // The title bar's close does nothing; "Sair" leaves.
        QVERIFY(pick(&screen, "ComboEscolaBusca", kArco));
        click(&screen, "BtnFiltrarEscola");
        screen.close();
        QVERIFY(screen.isVisible());
        click(&screen, "bntsair");
        QVERIFY(!screen.isVisible());
    }
    // Closing closes nothing: the dataset stays open with the last filter.
    QVERIFY(ds->isActive());
    QCOMPARE(ds->filter(), QStringLiteral("escola = 'CMEI ARCO-IRIS'"));
    QCOMPARE(escolasVisiveis(ds), (QStringList{"1", "2"}));
    QVERIFY(f.messages.shown.isEmpty());
}

// The two screens blink independently: a must turn the other way and back within a second each
// time, and b must change at least once. The seeded rows are not needed, so the fixture leaves the
// table empty.
void TstVagas::labelsBlink()
{
    Fixture f;
    TFormCadastroVagas cadastro(*f.dm);
    TFormCadastroVagasPesquisa pesquisa(*f.dm);
    cadastro.show();
    pesquisa.show();
    auto *a = child<QLabel>(&cadastro, "lbpesquisarescola");
    auto *b = child<QLabel>(&pesquisa, "lbpesquisarescola");
    QCOMPARE(a->text(), QStringLiteral("Pesquisar por Escola"));
    // The text's colour comes and goes; the label itself stays shown, so nothing around it moves.
    auto aceso = [](QLabel *l) { return l->palette().color(QPalette::WindowText).alpha() > 0; };
    const bool antes = aceso(a);
    QTRY_VERIFY_WITH_TIMEOUT(aceso(a) != antes, 1000);
    QTRY_VERIFY_WITH_TIMEOUT(aceso(a) == antes, 1000);
    const bool outra = aceso(b);
    QTRY_VERIFY_WITH_TIMEOUT(aceso(b) != outra, 1000);
    QVERIFY(a->isVisible() && b->isVisible());
    click(&cadastro, "bntsair");
    click(&pesquisa, "bntsair");
}

// The first screen only chooses the school sort and closes. The listing from the second screen
// shows keys 1, 5 and 3 in that order and omits the zero rows, so it follows the shared dataset's
// sort and filter. It must be a modal preview parented to the screen, on a single landscape page,
// dated by the fixed clock.
void TstVagas::listingFromRegister()
{
    Fixture f;
    f.vagas();
    seams::FixedClock clock(QDate(2026, 3, 5));
    // The sort last chosen there, by a screen closed before.
    {
        TFormCadastroVagas screen(*f.dm);
        screen.show();
        child<QRadioButton>(&screen, "RadioEscola")->setChecked(true);
        click(&screen, "BtnFiltrarPor");
        click(&screen, "bntsair");
    }
    TFormCadastroVagas screen(*f.dm);
    screen.show();
    click(&screen, "bntimprimir");
    QCOMPARE(f.preview.shown.size(), 1);
    const auto &shown = f.preview.shown[0];
    QCOMPARE(shown.mode, reports::PreviewMode::Modal);
    QCOMPARE(shown.parent, &screen);
    QCOMPARE(shown.report->objectName(), QStringLiteral("TRelPesquisaVagas"));
    QCOMPARE(shown.report->parent(), &screen);
    const reports::PageModel &pages = shown.pages;
    QCOMPARE(pages.pageCount(), 1);
    QVERIFY(pages.pageSize.width() > pages.pageSize.height());
    const reports::Page &p = pages.pages[0];
    QVERIFY(p.textsOf(reports::BandKind::PageHeader).contains(QStringLiteral("RELATORIO GERAL -VAGAS")));
    QCOMPARE(p.textsOf(reports::BandKind::Title),
             (QStringList{"Escola", "Turno", "Serie", "Vagas", "Quantitativo"}));
    QCOMPARE(p.textsOf(reports::BandKind::Detail),
             (QStringList{kArco, "MATUTINO", kMaternal, "5", "20", kBarao, "INTEGRAL", kPeriodo, "7", "25",
                          kSantana, "MATUTINO", kPeriodo, "3", "30"}));
    QCOMPARE(p.textsOf(reports::BandKind::Summary), (QStringList{"Registro:", "3"}));
    QCOMPARE(pages.detailCount, 3);
    QCOMPARE(p.pageElementTexts(), QStringList{"05/03/2026"});
}

// The search listing counts all 5 rows, zero-place ones included. The PDF is checked with the
// external pdftotext tool: -layout keeps columns on one line, "-" sends the text to standard
// output, and " +" in the patterns allows any column spacing.
void TstVagas::listingFromSearch()
{
    Fixture f;
    f.vagas();
    TFormCadastroVagasPesquisa screen(*f.dm);
    screen.show();
    click(&screen, "bntimprimir");
    QCOMPARE(f.preview.shown.size(), 1);
    const reports::PageModel &pages = f.preview.shown[0].pages;
    QCOMPARE(pages.detailCount, 5);
    QCOMPARE(pages.pages[0].textsOf(reports::BandKind::Summary), (QStringList{"Registro:", "5"}));
    // The saved file carries the same texts.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("vagas.pdf"));
    QVERIFY(reports::ReportPainter::writePdf(pages, pdf));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY2(text.waitForFinished(30000) && text.exitCode() == 0, "pdftotext (poppler-utils) is needed");
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY(out.contains(QStringLiteral("RELATORIO GERAL -VAGAS")));
    QVERIFY(
        out.contains(QRegularExpression(QStringLiteral("E\\.M\\. SANT'ANA +NOTURNO +1° PERIODO +0 +10"))));
    QVERIFY(out.contains(QRegularExpression(QStringLiteral("Registro: +5"))));

    // A filter letting nothing through: header and column heads, no line.
    QVERIFY(pick(&screen, "ComboEscolaBusca", QStringLiteral("E.E. TIRADENTES")));
    click(&screen, "BtnFiltrarEscola");
    click(&screen, "bntimprimir");
    QCOMPARE(f.preview.shown.size(), 2);
    const reports::PageModel &empty = f.preview.shown[1].pages;
    QCOMPARE(empty.pageCount(), 1);
    QCOMPARE(empty.detailCount, 0);
    QCOMPARE(empty.pages[0].textsOf(reports::BandKind::Title).size(), 5);
    QVERIFY(empty.pages[0].textsOf(reports::BandKind::Detail).isEmpty());
    click(&screen, "bntsair");
}

// The scoped exibidor records each opened screen's class name instead of showing it, so abrir with
// no parent can be checked. Both destinations must exist, be available and open modally, in the
// order asked.
void TstVagas::navigationOpensScreens()
{
    Fixture f;
    QStringList shown;
    app::Navigation::ScopedExibidor exibidor([&](QWidget *w) { shown << w->metaObject()->className(); });
    for (const QString &classe :
         {QStringLiteral("TFormCadastroVagas"), QStringLiteral("TFormCadastroVagasPesquisa")}) {
        const app::Destino *d = app::Navigation::destino(classe);
        QVERIFY(d);
        QVERIFY(d->disponivel());
        QCOMPARE(d->abertura, app::Abertura::Modal);
        app::Navigation::abrir(classe, nullptr);
    }
    QCOMPARE(shown, (QStringList{"TFormCadastroVagas", "TFormCadastroVagasPesquisa"}));
}

// Pictures to look at: set MIRABELTA_SHOTS to a folder.
void TstVagas::artifacts()
{
    const QString dir = qEnvironmentVariable("MIRABELTA_SHOTS");
    if (dir.isEmpty())
        QSKIP("MIRABELTA_SHOTS not set");
    Fixture f;
    f.vagas();
    // Forty extra rows with keys 10..49 alternate between two schools. They cycle through 19
    // grades and 4 shifts, so the lists must hold at least that many entries. Places cycle 0, 1,
    // 2, so a third of them are hidden by the register's zero filter.
    const QStringList turnos = rules::listaTurnos();
    for (int i = 0; i < 40; ++i)
        f.vaga(10 + i, i % 2 ? kBarao : kSantana, rules::listaSeries()[i % 19], turnos[i % 4],
               fb::Value(qint64(i % 3)), 10 + i);
    f.login(10);
    {
        TFormCadastroVagas screen(*f.dm);
        screen.show();
        // A row other than the first is selected so the pictures show a selected row's colours.
        screen.painel()->grid()->selectRow(2);
        QVERIFY(screen.grab().save(dir + QStringLiteral("/cadastro.png")));
        click(&screen, "bntbuscaavancada");
        QVERIFY(pick(&screen, "ComboEscola4", kBarao));
        click(&screen, "BtnFiltrar4");
        QVERIFY(screen.grab().save(dir + QStringLiteral("/cadastro-outros.png")));
        click(&screen, "bntfiltro");
        child<QRadioButton>(&screen, "RadioSerie")->setChecked(true);
        click(&screen, "BtnFiltrarPor");
        click(&screen, "bntimprimir");
        QVERIFY(reports::ReportPainter::writePdf(f.preview.shown.last().pages,
                                                 dir + QStringLiteral("/vagas-cadastro.pdf")));
        click(&screen, "bntsair");
    }
    TFormCadastroVagasPesquisa screen(*f.dm);
    screen.show();
    screen.painel()->grid()->selectRow(1);
    QVERIFY(screen.grab().save(dir + QStringLiteral("/pesquisa.png")));
    click(&screen, "bntimprimir");
    QVERIFY(reports::ReportPainter::writePdf(f.preview.shown.last().pages,
                                             dir + QStringLiteral("/vagas-pesquisa.pdf")));
    click(&screen, "bntsair");
}

// QTEST_MAIN creates the QApplication the widgets need and runs the slots. The moc include is
// needed because TstVagas, a Q_OBJECT class, is declared in this .cpp.
QTEST_MAIN(TstVagas)
#include "tst_Vagas.moc"
