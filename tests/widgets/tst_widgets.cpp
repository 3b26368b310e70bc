// The data-aware controls: what masked edits store, binding by field name, read-only browsing,
// writing on leaving, the grid kept in step with the cursor, and the two window behaviours.
#include "TestDatabase.h"
#include "app/TDM.h"
#include "rules/UFuncoes.h"
#include "seams/Messages.h"
#include "seams/Shell.h"
#include "widgets/DBComboBox.h"
#include "widgets/DBEdit.h"
#include "widgets/DBGrid.h"
#include "widgets/DBImage.h"
#include "widgets/DBMemo.h"
#include "widgets/DataLink.h"
#include "widgets/EditMask.h"
#include "widgets/WindowBehaviours.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFont>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

using widgets::DBEdit;

namespace {

// A data module on a fresh database, set as the program's one for the test's lifetime.
struct Fixture {
    // The database member is declared before dm, so it is built first and destroyed last; the data
    // module is handed a connection from connectAgain on that same database.
    TestDatabase db;
    std::unique_ptr<TDM> dm;
    // Sets the program-wide DM to this module for the fixture's life. The destructor body runs
    // before the members are destroyed, so DM is cleared while dm still exists and never points at
    // a destroyed module.
    Fixture() : dm(std::make_unique<TDM>(db.connectAgain())) { DM = dm.get(); }
    ~Fixture() { DM = nullptr; }
    // Runs SQL directly on the test database's attachment, apart from the module's datasets. Rows
    // inserted here are in place before a test opens its dataset.
    void exec(const QString &sql, const QList<fb::Value> &params = {})
    {
        db.attachment().executeOnce(sql, params);
    }
};

// Leaves the control the way the user does, so it writes what was typed.
void leave(QWidget *w)
{
    // The focus-out event goes straight to the widget and is handled before sendEvent returns. The
    // test can therefore check the row right after the call, since the control writes what was
    // typed when it loses focus.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &out);
}

} // namespace

// QtTest runs each private slot as a test. A slot ending in _data fills rows for the slot of the
// same name, which then runs once per row.
class TstWidgets : public QObject {
    Q_OBJECT
private slots:
    void maskStoredText_data();
    void maskStoredText();
    void bindingToAMissingFieldThrows();
    void browsingLeavesTheRowAlone();
    void upperCaseAndColumnLength();
    void overLongPasteIsRefusedNamingTheField_data();
    void overLongPasteIsRefusedNamingTheField();
    void typedTextReachesTheRowBeforeAnyPost_data();
    void typedTextReachesTheRowBeforeAnyPost();
    void cleanUpOnLeavingReachesTheRow();
    void maskedFieldsStoreTheirTypes_data();
    void maskedFieldsStoreTheirTypes();
    void unreadableDateIsRefusedAndKept_data();
    void unreadableDateIsRefusedAndKept();
    void pickLists();
    void gridFollowsTheCursorBothWays();
    void gridClickWhileEditingPostsAndLandsOnTheClickedRow();
    void gridCorrectionIsPostedWhenTheRowIsLeft_data();
    void gridCorrectionIsPostedWhenTheRowIsLeft();
    void gridPainterAndMaskedColumn();
    void pictureFromFile();
    void enterMovesToTheNextControl();
    void closeCommandIgnored();
};

// Each row gives a mask, the keys typed from the first position, the text the mask stores, and
// whether it counts as nothing typed. Untyped positions stay as blanks: "0102" on the date stores
// "01/02/    ". In "CPF letters refused" the letter a is dropped, so 3 takes the next digit slot.
// In the literal masks, a middle flag of 0 drops the dot ("123456"), 1 keeps literals, and a final
// '*' blank is stored as a space ("1 /  ").
void TstWidgets::maskStoredText_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("nothingTyped");
    using namespace widgets::masks;
    QTest::newRow("date") << date << "01022020"
                          << "01/02/2020" << false;
    QTest::newRow("date untouched") << date << ""
                                    << "  /  /    " << true;
    QTest::newRow("date partly typed") << date << "0102"
                                       << "01/02/    " << false;
    QTest::newRow("time") << hour << "083015"
                          << "08:30:15" << false;
    QTest::newRow("telephone") << telephone << "11987654321"
                               << "(11)98765-4321" << false;
    QTest::newRow("telephone area code only") << telephone << "11"
                                              << "(11)     -    " << false;
    QTest::newRow("CPF") << cpf << "12345678909"
                         << "123.456.789-09" << false;
    QTest::newRow("CPF letters refused") << cpf << "12a3"
                                         << "123.   .   -  " << false;
    QTest::newRow("postal code") << postalCode << "12345678"
                                 << "12345-678" << false;
    QTest::newRow("postal code without suffix") << postalCode << "12345"
                                                << "12345-   " << false;
    QTest::newRow("literals not kept") << QStringLiteral("000\\.000;0;_") << "123456"
                                       << "123456" << false;
    QTest::newRow("upper-case letters") << QStringLiteral(">LL-00;1;_") << "ab12"
                                        << "AB-12" << false;
    QTest::newRow("own blank character") << QStringLiteral("00/00;1;*") << "1"
                                         << "1 /  " << false;
}

// Tests the mask on its own, without a dataset. EditMask supplies a QLineEdit input mask, the keys
// are typed, and both answers are read from the edit's display text.
void TstWidgets::maskStoredText()
{
    QFETCH(QString, mask);
    QFETCH(QString, keys);
    QFETCH(QString, stored);
    QFETCH(bool, nothingTyped);
    const widgets::EditMask m(mask);
    QLineEdit edit;
    edit.setInputMask(m.inputMask());
    // Put at the start so the typed keys fill the mask from its first position.
    edit.setCursorPosition(0);
    QTest::keyClicks(&edit, keys);
    QCOMPARE(m.storedText(edit.displayText()), stored);
    QCOMPARE(m.nothingTyped(edit.displayText()), nothingTyped);
}

void TstWidgets::bindingToAMissingFieldThrows()
{
    // Checks both moments a field name is checked: on opening when the control was bound to a
    // closed dataset, and in the constructor when the dataset is already open.
    Fixture f;
    data::TableDataset *ds = f.dm->cds_escola;
    widgets::DataLink link(ds, QStringLiteral("dsescola"));
    // Bound while closed: the name is checked when the dataset opens.
    DBEdit later(&link, QStringLiteral("NAO_EXISTE"));
    later.setObjectName(QStringLiteral("dbnada"));
    try {
        // Opening must throw a DataError naming both the control's object name and the missing
        // field. The object name is set after the control is built, so the message has to be put
        // together when the dataset opens.
        ds->open();
        QFAIL("opening with a control on a missing field must fail");
    } catch (const data::DataError &e) {
        QVERIFY2(e.message().contains(QLatin1String("dbnada")) &&
                     e.message().contains(QLatin1String("NAO_EXISTE")),
                 qPrintable(e.message()));
    }
    // Bound while open: at once.
    widgets::DataLink open(ds, QStringLiteral("ds2"));
    // Checked first, so the next DBEdit is bound to an open dataset, where a missing name must
    // throw from the constructor itself.
    QVERIFY(ds->isActive());
    // The dataset's field is ESCOLA, so ESCOLAS names no field and building the control must
    // throw.
    QVERIFY_THROWS_EXCEPTION(data::DataError, DBEdit(&open, QStringLiteral("ESCOLAS")));
}

void TstWidgets::browsingLeavesTheRowAlone()
{
    Fixture f;
    f.exec(QStringLiteral("insert into ESCOLA (ID_ESCOLA, ESCOLA) values (1, 'ESCOLA A')"));
    data::TableDataset *ds = f.dm->cds_escola;
    ds->open();
    widgets::DataLink link(ds, QStringLiteral("dsescola"));
    DBEdit nome(&link, QStringLiteral("ESCOLA"));
    QCOMPARE(nome.text(), QStringLiteral("ESCOLA A"));
    // A control on a browsing dataset is read-only. The keys typed next change nothing, and
    // leaving writes nothing: the state stays Browse and changeCount stays 0.
    QVERIFY(nome.isReadOnly());
    QTest::keyClicks(&nome, QStringLiteral("XYZ"));
    leave(&nome);
    QCOMPARE(nome.text(), QStringLiteral("ESCOLA A"));
    QCOMPARE(ds->state(), data::TableDataset::State::Browse);
    QCOMPARE(ds->changeCount(), 0);

    // edit() makes the control writable. selectAll lets the typed text replace the old value
    // instead of adding to it.
    ds->edit();
    QVERIFY(!nome.isReadOnly());
    nome.selectAll();
    QTest::keyClicks(&nome, QStringLiteral("ESCOLA B"));
    QCOMPARE(ds->asString(QStringLiteral("ESCOLA")), QStringLiteral("ESCOLA A")); // not before leaving
    leave(&nome);
    // Leaving the control writes its text into the row buffer. It is not posted yet, so cancel can
    // still undo it.
    QCOMPARE(ds->asString(QStringLiteral("ESCOLA")), QStringLiteral("ESCOLA B"));
    // Cancelling throws the change away. The control shows the row's old value again and goes back
    // to read-only.
    ds->cancel();
    QCOMPARE(nome.text(), QStringLiteral("ESCOLA A"));
    QVERIFY(nome.isReadOnly());
}

void TstWidgets::upperCaseAndColumnLength()
{
    Fixture f;
    data::TableDataset *ds = f.dm->cds_turmas; // TURMA is 40 characters
    ds->open();
    widgets::DataLink link(ds, QStringLiteral("dsturmas"));
    DBEdit turma(&link, QStringLiteral("TURMA"));
    turma.setUpperCase(true);
    // The control takes its maximum length from the column, 40 here.
    QCOMPARE(turma.maxLength(), 40);
    ds->insert();
    QTest::keyClicks(&turma, QStringLiteral("turma "));
    // insert() bypasses key events, yet upper case still applies: "ção " arrives as "ÇÃO ".
    turma.insert(QStringLiteral("ção ")); // what a keyboard with accents sends
    // "TURMA " and "ÇÃO " fill 10 of the 40 places. Only 30 of the 40 x's fit, and the text stops
    // at exactly 40.
    QTest::keyClicks(&turma, QString(40, QLatin1Char('x')));
    QCOMPARE(turma.text().size(), 40);
    QVERIFY2(turma.text().startsWith(QStringLiteral("TURMA ÇÃO XX")), qPrintable(turma.text()));
    // setText goes through the same upper-casing as typing.
    turma.setText(QStringLiteral("colado"));
    QCOMPARE(turma.text(), QStringLiteral("COLADO")); // pasted text too
}

// A note or a line pasted longer than its column is refused whole, with a message naming the
// field and its limit; one that fits goes in whole. Typing stops at the limit.
void TstWidgets::overLongPasteIsRefusedNamingTheField_data()
{
    QTest::addColumn<bool>("nota");  // a multi-line note (OBS, 255) or a one-line edit (TURMA, 40)
    QTest::addColumn<int>("excesso"); // characters beyond what the column still holds
    // Each kind of control is tried at the limit and one character past it.
    QTest::newRow("note, one too many") << true << 1;
    QTest::newRow("note, exactly full") << true << 0;
    QTest::newRow("line, one too many") << false << 1;
    QTest::newRow("line, exactly full") << false << 0;
}

void TstWidgets::overLongPasteIsRefusedNamingTheField()
{
    QFETCH(bool, nota);
    QFETCH(int, excesso);
    Fixture f;
    // The recorder, installed by the scoped guard for this test only, collects messages in shown
    // instead of showing them, so they can be counted and read.
    seams::RecordingMessages mensagens;
    seams::ScopedMessages guarda(&mensagens);
    data::TableDataset *ds = nota ? f.dm->cdsaluno : f.dm->cds_turmas;
    const QString campo = nota ? QStringLiteral("OBS") : QStringLiteral("TURMA");
    const int limite = nota ? 255 : 40;
    ds->open();
    // The caption differs from the field name for TURMA ("Turma"). The message has to use the
    // caption.
    ds->setCaption(campo, nota ? QStringLiteral("OBS") : QStringLiteral("Turma"));
    widgets::DataLink link(ds, QStringLiteral("dslink"));
    std::unique_ptr<QWidget> w;
    if (nota)
        w = std::make_unique<widgets::DBMemo>(&link, campo);
    else
        w = std::make_unique<DBEdit>(&link, campo);
    // Inserting makes the control writable; on a browsing row the keys and paste would be refused.
    ds->insert();
    w->show();
    w->setFocus();
    QTest::keyClicks(w.get(), QStringLiteral("AB"));
    // Paste length is limite-2+excesso, so with "AB" already typed the total is limite+excesso.
    // For TURMA: excesso 1 pastes 39 characters for 41 in all, which is refused; excesso 0 pastes
    // 38 for exactly 40, which is accepted.
    QGuiApplication::clipboard()->setText(QString(limite - 2 + excesso, QChar(0x00C3))); // "Ã"
    QTest::keyClick(w.get(), Qt::Key_V, Qt::ControlModifier);
    // Both DBMemo and DBEdit are reached as DataControl, so one controlText call serves both
    // branches.
    auto *controle = dynamic_cast<widgets::DataControl *>(w.get());
    if (excesso > 0) {
        // Refused whole: the text is still just "AB", not cut down to the limit. Exactly one
        // message names the caption and the limit.
        QCOMPARE(controle->controlText(), QStringLiteral("AB"));
        QCOMPARE(mensagens.shown.size(), 1);
        QVERIFY2(mensagens.shown[0].text.contains(nota ? QStringLiteral("OBS") : QStringLiteral("Turma")) &&
                     mensagens.shown[0].text.contains(QString::number(limite)),
                 qPrintable(mensagens.shown[0].text));
    } else {
        QCOMPARE(controle->controlText().size(), limite);
        QVERIFY(mensagens.shown.isEmpty());
        // Full: one more key adds nothing.
        QTest::keyClicks(w.get(), QStringLiteral("Z"));
        QCOMPARE(controle->controlText().size(), limite);
    }
    // updateRecord writes the control's text to the row without leaving the control. In both
    // branches the row must then hold what the control shows.
    link.updateRecord();
    QCOMPARE(ds->asString(campo), controle->controlText());
}

void TstWidgets::typedTextReachesTheRowBeforeAnyPost_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("cursor move") << "next";
    QTest::newRow("filter") << "filter";
    QTest::newRow("sort") << "sort";
    QTest::newRow("apply") << "apply";
}

// Text typed but never left must be in the row before each action moves the cursor, rebuilds the
// rows or sends them to the database. Otherwise the typed name would be lost.
void TstWidgets::typedTextReachesTheRowBeforeAnyPost()
{
    QFETCH(QString, action);
    Fixture f;
    f.exec(QStringLiteral("insert into ESCOLA (ID_ESCOLA, ESCOLA) values (1, 'ESCOLA A')"));
    f.exec(QStringLiteral("insert into ESCOLA (ID_ESCOLA, ESCOLA) values (2, 'ESCOLA B')"));
    data::TableDataset *ds = f.dm->cds_escola;
    ds->open();
    widgets::DataLink link(ds, QStringLiteral("dsescola"));
    DBEdit nome(&link, QStringLiteral("ESCOLA"));
    ds->first();
    ds->edit();
    nome.selectAll();
    QTest::keyClicks(&nome, QStringLiteral("ESCOLA C")); // still in the field: never left
    if (action == QLatin1String("next")) {
        ds->next();
    } else if (action == QLatin1String("filter")) {
        ds->setFilter(QStringLiteral("ESCOLA like 'ESCOLA%'"));
        ds->setFiltered(true);
    } else if (action == QLatin1String("sort")) {
        ds->setIndexFieldNames(QStringLiteral("ID_ESCOLA"));
    } else {
        // The edit is still open here, so a successful apply shows the typed name was posted and
        // sent. The direct UPDATE on ID 1 with the new name must match one row.
        const auto r = ds->applyUpdates(0);
        QVERIFY2(r.ok(), qPrintable(r.reasons.join('\n')));
        QCOMPARE(f.db.attachment().executeOnce(QStringLiteral(
                     "update ESCOLA set EMAIL = 'x' where ID_ESCOLA = 1 and ESCOLA = 'ESCOLA C'")),
                 1);
    }
    // Each of the four actions ends the edit and leaves the dataset browsing.
    QCOMPARE(ds->state(), data::TableDataset::State::Browse);
    // Row 1 is found again by key, because next or a new sort may have moved the cursor.
    QVERIFY(ds->locate(QStringLiteral("ID_ESCOLA"), {1}));
    QCOMPARE(ds->asString(QStringLiteral("ESCOLA")), QStringLiteral("ESCOLA C"));
    QCOMPARE(nome.text(), QStringLiteral("ESCOLA C"));
}

void TstWidgets::cleanUpOnLeavingReachesTheRow()
{
    Fixture f;
    // Stored with spaces around it and with accents, so the clean-up on leaving has something to
    // change.
    f.exec(QStringLiteral("insert into FUNCIONARIO (ID, NOME) values (1, ?)"),
           {QStringLiteral("  JOSÉ CONCEIÇÃO ")});
    data::TableDataset *ds = f.dm->cds_funcionario;
    ds->open();
    widgets::DataLink link(ds, QStringLiteral("dsfuncionario"));
    DBEdit nome(&link, QStringLiteral("NOME"));
    nome.setUpperCase(true);
    // rules::instalaLimpezaAoSair hooks the control's leaving. This test shows its effect: spaces
    // trimmed and accents removed, "  JOSÉ CONCEIÇÃO " becoming "JOSE CONCEICAO".
    rules::instalaLimpezaAoSair(&nome);
    // Browsing: the field is read-only and leaving it changes nothing.
    leave(&nome);
    QCOMPARE(nome.text(), QStringLiteral("  JOSÉ CONCEIÇÃO "));
    QCOMPARE(ds->changeCount(), 0);
    // Editing, the clerk passes through the field without typing: the cleaned text is stored.
    ds->edit();
    // Nothing is typed. Leaving alone runs the clean-up, and the cleaned text is written to the
    // row.
    leave(&nome);
    QCOMPARE(nome.text(), QStringLiteral("JOSE CONCEICAO"));
    QCOMPARE(ds->asString(QStringLiteral("NOME")), QStringLiteral("JOSE CONCEICAO"));
    ds->post();
    // The post makes one pending change. After applyUpdates, an UPDATE matching the cleaned name
    // must hit one row in the database.
    QCOMPARE(ds->changeCount(), 1);
    QVERIFY(ds->applyUpdates(0).ok());
    QCOMPARE(f.db.attachment().executeOnce(
                 QStringLiteral("update FUNCIONARIO set CIDADE = 'X' where NOME = 'JOSE CONCEICAO'")),
             1);
}

// Each row names a dataset, a field, a mask, the keys, the fb::Value the row must hold, and what
// the control shows when that value is set again. Dates and times are stored as their own types,
// and untouched masks as an empty value. Text masks keep their literals, and a partly typed postal
// code keeps its blanks ("12345-   ").
void TstWidgets::maskedFieldsStoreTheirTypes_data()
{
    QTest::addColumn<QString>("dataset");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<fb::Value>("stored");
    QTest::addColumn<QString>("shownAgain");
    using namespace widgets::masks;
    QTest::newRow("date") << "cds_patrimonio"
                          << "DATA" << date << "05032024" << fb::Value(QDate(2024, 3, 5)) << "05/03/2024";
    QTest::newRow("date untouched is empty") << "cds_patrimonio"
                                             << "DATA" << date << "" << fb::Value() << "  /  /    ";
    QTest::newRow("time") << "cds_logs"
                          << "HORA" << hour << "083015" << fb::Value(fb::Time::fromHms(8, 30, 15))
                          << "08:30:15";
    QTest::newRow("telephone with literals")
        << "cds_escola"
        << "CONTATO" << telephone << "11987654321" << fb::Value(QStringLiteral("(11)98765-4321"))
        << "(11)98765-4321";
    QTest::newRow("telephone untouched is empty")
        << "cds_escola"
        << "CONTATO" << telephone << "" << fb::Value() << "(  )     -    ";
    QTest::newRow("CPF") << "cds_cad_escolar_anual"
                         << "CPF" << cpf << "12345678909" << fb::Value(QStringLiteral("123.456.789-09"))
                         << "123.456.789-09";
    QTest::newRow("postal code") << "cds_aluno_geral"
                                 << "CEP" << postalCode << "12345" << fb::Value(QStringLiteral("12345-   "))
                                 << "12345-   ";
}

void TstWidgets::maskedFieldsStoreTheirTypes()
{
    QFETCH(QString, dataset);
    QFETCH(QString, field);
    QFETCH(QString, mask);
    QFETCH(QString, keys);
    QFETCH(fb::Value, stored);
    QFETCH(QString, shownAgain);
    Fixture f;
    // The dataset is looked up by the name in the data row, so one test body covers tables of
    // several types.
    data::TableDataset *ds = f.dm->dataset(dataset);
    ds->open();
    widgets::DataLink link(ds, QStringLiteral("ds"));
    DBEdit edit(&link, field);
    edit.setEditMask(mask);
    ds->insert();
    edit.setCursorPosition(0);
    QTest::keyClicks(&edit, keys);
    leave(&edit);
    QCOMPARE(ds->value(field), stored);
    ds->cancel();
    ds->insert(); // another row shows empty, then the value comes back through the dataset
    // The new row must show blank, with nothing left over from the cancelled one.
    QVERIFY(edit.isBlank());
    ds->setValue(field, stored);
    // Underscores become spaces before comparing, so the check does not depend on the blank
    // character the edit displays.
    QCOMPARE(edit.displayText().replace(QLatin1Char('_'), QLatin1Char(' ')), shownAgain);
}

// A date no calendar has, or a year out of 1900..2100 (a typing slip such as 1212): refused,
// naming the field by its caption, and left in the box as typed to be corrected.
void TstWidgets::unreadableDateIsRefusedAndKept_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("mensagem"); // empty: accepted
    // Each message names the text as shown and the caption. The rows for 01/01/1900 and 31/12/2100
    // show both ends of the range are accepted.
    QTest::newRow("31 de fevereiro") << "31022024" << "'31/02/2024' não é uma data válida (campo DATA DA COMPRA)";
    QTest::newRow("ano 1212") << "12121212"
                              << "'12/12/1212' está fora das datas aceitas, de 01/01/1900 a 31/12/2100 (campo DATA DA COMPRA)";
    QTest::newRow("véspera de 1900") << "31121899"
                                     << "'31/12/1899' está fora das datas aceitas, de 01/01/1900 a 31/12/2100 (campo DATA DA COMPRA)";
    QTest::newRow("depois de 2100") << "01012101"
                                    << "'01/01/2101' está fora das datas aceitas, de 01/01/1900 a 31/12/2100 (campo DATA DA COMPRA)";
    QTest::newRow("primeiro dia aceito") << "01011900" << "";
    QTest::newRow("último dia aceito") << "31122100" << "";
}

void TstWidgets::unreadableDateIsRefusedAndKept()
{
    QFETCH(QString, digitado);
    QFETCH(QString, mensagem);
    Fixture f;
    data::TableDataset *ds = f.dm->cds_patrimonio;
    ds->open();
    ds->setCaption(QStringLiteral("DATA"), QStringLiteral("DATA DA COMPRA"));
    widgets::DataLink link(ds, QStringLiteral("dspatrimonio"));
    DBEdit edit(&link, QStringLiteral("DATA"));
    edit.setEditMask(widgets::masks::date);
    ds->insert();
    // A known value is set first, so a refused date can be shown to leave it unchanged.
    ds->setValue(QStringLiteral("DATA"), fb::Value(QDate(2020, 1, 1)));
    edit.setCursorPosition(0);
    QTest::keyClicks(&edit, digitado);
    // The recorder is installed after typing, so only messages from leaving the control are
    // captured.
    seams::RecordingMessages rec;
    seams::ScopedMessages guard(&rec);
    leave(&edit);
    // Rebuilds the shown text from the eight digits: "31022024" gives "31/02/2024".
    const QString mostrado = digitado.left(2) + '/' + digitado.mid(2, 2) + '/' + digitado.mid(4);
    if (mensagem.isEmpty()) {
        QVERIFY2(rec.shown.isEmpty(), qPrintable(rec.texts().join('|')));
        // An accepted date reaches the row as the same day read as dd/MM/yyyy.
        QCOMPARE(ds->asDate(QStringLiteral("DATA")), QDate::fromString(mostrado, QStringLiteral("dd/MM/yyyy")));
        return;
    }
    QCOMPARE(rec.texts(), QStringList{mensagem});
    // Refused: the row keeps 2020-01-01, while the control keeps the typed text and stays dirty
    // until corrected.
    QCOMPARE(ds->asDate(QStringLiteral("DATA")), QDate(2020, 1, 1));
    QCOMPARE(edit.displayText(), mostrado); // left as typed, to be corrected
    QVERIFY(edit.isDirty());
}

void TstWidgets::pickLists()
{
    Fixture f;
    data::TableDataset *vagas = f.dm->cdsvagas;
    vagas->open();
    widgets::DataLink link(vagas, QStringLiteral("dsvagas"));
    const QStringList turnos{"MATUTINO", "VESPERTINO", "NOTURNO", "INTEGRAL"};
    // The last argument false gives a fixed list the user cannot type into, as checked next.
    widgets::DBComboBox fixed(&link, QStringLiteral("TURNO"), turnos, false);
    QVERIFY(!fixed.isEditable());
    vagas->insert();
    fixed.setCurrentIndex(2);
    // QComboBox emits activated only for user choices, not for setCurrentIndex, so it is emitted
    // here. It is on that signal that the control writes the chosen text to the row.
    emit fixed.activated(2);
    QCOMPARE(vagas->asString(QStringLiteral("TURNO")), QStringLiteral("NOTURNO"));
    vagas->setValue(QStringLiteral("TURNO"), fb::Value(QStringLiteral("OUTRO")));
    QCOMPARE(fixed.currentIndex(), -1); // a text that is no item shows as no choice
    QVERIFY(fixed.isBlank());
    vagas->cancel();

    // The typing kind on an integer column: a level outside the list is stored as typed.
    data::TableDataset *usuarios = f.dm->CdsUsuario;
    usuarios->open();
    widgets::DataLink ul(usuarios, QStringLiteral("dsusuario"));
    // The last argument true gives a combo that can be typed into, backed by its own line edit.
    widgets::DBComboBox nivel(&ul, QStringLiteral("NIVEL"), {"1", "2", "3"}, true);
    usuarios->insert();
    // Cleared, so the typed "15" is the whole text.
    nivel.lineEdit()->clear();
    QTest::keyClicks(nivel.lineEdit(), QStringLiteral("15"));
    leave(&nivel);
    // The text is stored as the integer 15, though it is not one of the list's items.
    QCOMPARE(usuarios->value(QStringLiteral("NIVEL")), fb::Value(qint64(15)));
    usuarios->cancel();
    // Browsing: typing does not reach the row.
    QVERIFY(nivel.lineEdit()->isReadOnly());
}

void TstWidgets::gridFollowsTheCursorBothWays()
{
    Fixture f;
    // SERIE gets 'A'+i, so the five rows hold B to F. The later filter SERIE >= 'D' keeps D, E and
    // F, which are the 3 rows expected.
    for (int i = 1; i <= 5; ++i)
        f.exec(QStringLiteral("insert into SERIE values (?, ?)"),
               {fb::Value(qint64(i)), fb::Value(QString(QChar('A' + i)))});
    data::TableDataset *ds = f.dm->cds_serie;
    ds->open();
    widgets::DBGrid grid(ds);
    // Each column pairs a field with the header caption the model reports.
    grid.setColumns({{QStringLiteral("SERIE"), QStringLiteral("Série")}});
    QCOMPARE(grid.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Série"));
    QCOMPARE(grid.selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(grid.currentIndex().row(), 0);
    // From the dataset to the grid: moving the cursor to 3 makes row 3 current and selects the
    // whole row.
    ds->moveTo(3);
    QCOMPARE(grid.currentIndex().row(), 3);
    QVERIFY(grid.selectionModel()->isRowSelected(3, {}));
    QSignalSpy clicked(&grid, &widgets::DBGrid::rowClicked);
    // From the grid to the dataset: selecting row 1 moves recNo to 1 and emits rowClicked once.
    grid.selectRow(1);
    QCOMPARE(ds->recNo(), 1);
    QCOMPARE(clicked.size(), 1);
    // A filter rebuilds the rows; the selection follows the dataset's cursor again.
    ds->setFilter(QStringLiteral("SERIE >= 'D'"));
    ds->setFiltered(true);
    QCOMPARE(grid.model()->rowCount(), 3);
    // Whatever record the cursor is on after filtering, the grid's current row matches it.
    QCOMPARE(grid.currentIndex().row(), ds->recNo());
}

void TstWidgets::gridClickWhileEditingPostsAndLandsOnTheClickedRow()
{
    Fixture f;
    for (int i = 1; i <= 4; ++i)
        f.exec(QStringLiteral("insert into SERIE values (?, ?)"),
               {fb::Value(qint64(i)), fb::Value(QStringLiteral("S%1").arg(i))});
    data::TableDataset *ds = f.dm->cds_serie;
    ds->open();
    widgets::DBGrid grid(ds);
    ds->moveTo(1);
    ds->insert(); // shows at row 1 while inserted; posting puts it elsewhere
    ds->setValue(QStringLiteral("SERIE_ID"), fb::Value(qint64(9)));
    ds->setValue(QStringLiteral("SERIE"), fb::Value(QStringLiteral("NOVA")));
    grid.selectRow(3); // "S3" while the new row is shown at 1
    // Selecting another row while inserting posts the new row first. The dataset is browsing with
    // one pending change, and the cursor is on S3, the row that was clicked, even though posting
    // moved the new row away from row 1.
    QCOMPARE(ds->state(), data::TableDataset::State::Browse);
    QCOMPARE(ds->changeCount(), 1);
    QCOMPARE(ds->asString(QStringLiteral("SERIE")), QStringLiteral("S3"));
    // The grid's current row follows recNo after the move.
    QCOMPARE(grid.currentIndex().row(), ds->recNo());
}

// A count corrected in place waits in the row while the cell moves along it; leaving the row, by
// a key or a click, posts it and says so (the screen then sends it).
void TstWidgets::gridCorrectionIsPostedWhenTheRowIsLeft_data()
{
    QTest::addColumn<int>("tecla"); // 0: a click on another row
    QTest::addColumn<bool>("saiDaLinha");
    // Tab moves along the same row, so nothing is posted and the edit stays open. The other three
    // rows leave it.
    QTest::newRow("Tab: next column, same row") << int(Qt::Key_Tab) << false;
    QTest::newRow("Down: next row") << int(Qt::Key_Down) << true;
    QTest::newRow("Up: row above") << int(Qt::Key_Up) << true;
    QTest::newRow("click on another row") << 0 << true;
}

void TstWidgets::gridCorrectionIsPostedWhenTheRowIsLeft()
{
    QFETCH(int, tecla);
    QFETCH(bool, saiDaLinha);
    Fixture f;
    for (int i = 1; i <= 3; ++i)
        f.exec(QStringLiteral("insert into VAGAS (VAGA_CODIGO, ESCOLA, QTD_VAGAS) values (?, 'A', 5)"),
               {fb::Value(qint64(i))});
    data::TableDataset *ds = f.dm->cdsvagas;
    ds->open();
    widgets::DBGrid grid(ds);
    // QTD_VAGAS is column 0, so the cell edited is the count in row 1. It is checked at the end on
    // VAGA_CODIGO 2.
    grid.setColumns({{QStringLiteral("QTD_VAGAS"), {}}, {QStringLiteral("ESCOLA"), {}}});
    // Without this the grid opens no cell editor.
    grid.setEditable(true);
    // F2 editing and reading focusWidget need a real active window with keyboard focus.
    grid.show();
    grid.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&grid));
    QSignalSpy postada(&grid, &widgets::DBGrid::rowPosted);
    grid.setFocus();
    grid.setCurrentIndex(grid.model()->index(1, 0));
    // F2 opens the cell editor, which takes the focus, so it is found as the focus widget.
    QTest::keyClick(&grid, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY2(editor, "no cell editor");
    editor->selectAll();
    // selectAll then "9" replaces the stored 5 with 9.
    QTest::keyClicks(editor, QStringLiteral("9"));
    if (tecla)
        QTest::keyClick(editor, Qt::Key(tecla));
    else
        grid.setCurrentIndex(grid.model()->index(2, 0));
    // rowPosted fires only when the row is left. With Tab the dataset is still editing.
    QCOMPARE(postada.count(), saiDaLinha ? 1 : 0);
    QCOMPARE(ds->isEditing(), !saiDaLinha);
    if (saiDaLinha)
        QCOMPARE(ds->changeCount(), 1);
    // Every case ends here: after checkBrowseMode the corrected count must be 9 on the row coded
    // 2, including the Tab case that left the edit open.
    ds->checkBrowseMode();
    QVERIFY(ds->locate(QStringLiteral("VAGA_CODIGO"), {fb::Value(qint64(2))}));
    QCOMPARE(ds->asInteger(QStringLiteral("QTD_VAGAS")), 9);
}

void TstWidgets::gridPainterAndMaskedColumn()
{
    Fixture f;
    // The assertions below style ANA's row, row 0, and leave BIA's, row 1, plain.
    f.exec(QStringLiteral("insert into ACESSO values (1, 'ANA', 'ANA', 'SEGREDO', 10)"));
    f.exec(QStringLiteral("insert into ACESSO values (2, 'BIA', 'BIA', 'X1', 1)"));
    data::TableDataset *ds = f.dm->CdsUsuario;
    ds->open();
    widgets::DBGrid grid(ds);
    grid.setColumns({{QStringLiteral("USUARIO"), {}}, {QStringLiteral("SENHA"), {}}});
    // A masked column shows one '#' per character of the value: 'SEGREDO' has 7 and gives
    // "#######", 'X1' gives "##".
    grid.setMaskedColumn(QStringLiteral("SENHA"), QLatin1Char('#'));
    // The painter gets the dataset and a row index and returns that row's style. Its background,
    // text colour and bold show in every column of the row, as the checks on columns 0 and 1 show.
    grid.setRowPainter([](data::TableDataset &d, int row) {
        widgets::RowStyle s;
        if (d.visibleValue(row, d.fieldIndex(QStringLiteral("NIVEL"))).toInt() == 10) {
            s.background = QColor(Qt::red);
            s.text = QColor(Qt::white);
            s.bold = true;
        }
        return s;
    });
    QAbstractItemModel *m = grid.model();
    QCOMPARE(m->data(m->index(0, 1)).toString(), QStringLiteral("#######"));
    QCOMPARE(m->data(m->index(1, 1)).toString(), QStringLiteral("##"));
    QCOMPARE(m->data(m->index(0, 0)).toString(), QStringLiteral("ANA"));
    QCOMPARE(m->data(m->index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    QCOMPARE(m->data(m->index(0, 1), Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
    QVERIFY(m->data(m->index(0, 0), Qt::FontRole).value<QFont>().bold());
    // A default RowStyle gives no value for these roles, so the view uses its own defaults.
    QVERIFY(!m->data(m->index(1, 0), Qt::BackgroundRole).isValid());
    QVERIFY(!m->data(m->index(1, 0), Qt::FontRole).isValid());
}

void TstWidgets::pictureFromFile()
{
    Fixture f;
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("foto.png"));
    // A real 8x8 PNG and a text file that is no image, to answer the open-file dialogs.
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::blue);
    QVERIFY(img.save(png));
    const QString txt = dir.filePath(QStringLiteral("nota.txt"));
    {
        QFile t(txt);
        QVERIFY(t.open(QIODevice::WriteOnly));
        t.write("nao e imagem");
    }
    data::TableDataset *ds = f.dm->cds_funcionario;
    ds->open();
    widgets::DataLink link(ds, QStringLiteral("dsfuncionario"));
    widgets::DBImage foto(&link, QStringLiteral("FOTO"));
    // RecordingShell notes each dialog and answers open-file dialogs from openAnswers in order.
    // The scoped guards put the shell and the message recorder in place for this test.
    seams::RecordingShell shell;
    seams::ScopedShell sg(&shell);
    seams::RecordingMessages rec;
    seams::ScopedMessages mg(&rec);

    QVERIFY(!foto.loadFromFile()); // browsing: no dialog at all
    QVERIFY(shell.dialogs.isEmpty());

    ds->insert();
    // The first dialog gets the text file, the second the PNG.
    shell.openAnswers << txt << png;
    // The text file is refused with one message, and the field stays null.
    QVERIFY(!foto.loadFromFile());
    QCOMPARE(rec.shown.size(), 1);
    QVERIFY(ds->isNull(QStringLiteral("FOTO")));
    QVERIFY(foto.loadFromFile());
    QFile pf(png);
    QVERIFY(pf.open(QIODevice::ReadOnly));
    // The field holds the file's bytes exactly as read from disk.
    QCOMPARE(ds->value(QStringLiteral("FOTO")), fb::Value(pf.readAll()));
    QVERIFY(!foto.pixmap().isNull());
    // openAnswers is used up, so the dialog comes back with nothing. The load fails and the stored
    // picture is kept.
    QVERIFY(!foto.loadFromFile()); // cancelled dialog: the picture stays
    QVERIFY(!ds->isNull(QStringLiteral("FOTO")));
}

void TstWidgets::enterMovesToTheNextControl()
{
    QDialog w;
    auto *lay = new QVBoxLayout(&w);
    auto *a = new QLineEdit(&w);
    auto *b = new QLineEdit(&w);
    auto *disabled = new QLineEdit(&w);
    disabled->setEnabled(false);
    auto *memo = new QPlainTextEdit(&w);
    auto *c = new QLineEdit(&w);
    // Qt's focus chain follows creation order (a, b, disabled, memo, c). The layout only places
    // the widgets.
    for (QWidget *x : {static_cast<QWidget *>(a), static_cast<QWidget *>(b), static_cast<QWidget *>(disabled),
                       static_cast<QWidget *>(memo), static_cast<QWidget *>(c)})
        lay->addWidget(x);
    // Installed on the dialog, it turns Return and Enter in a child into a move to the next
    // control that can take focus.
    widgets::EnterMovesFocus::install(&w);
    QSignalSpy returned(a, &QLineEdit::returnPressed);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    a->setFocus();
    QTest::keyClick(a, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), b);
    QCOMPARE(returned.size(), 0); // the control itself did not act on it
    QTest::keyClick(b, Qt::Key_Enter);
    QCOMPARE(QApplication::focusWidget(), memo); // the disabled one is skipped
    QTest::keyClick(memo, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), memo); // a memo keeps its line breaks
    // In the memo, Return went in as a line break.
    QCOMPARE(memo->toPlainText(), QStringLiteral("\n"));
}

void TstWidgets::closeCommandIgnored()
{
    QDialog w;
    // install returns the guard object, later used to allow a close.
    auto *guard = widgets::IgnoreCloseCommand::install(&w);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // close() reports false while the guard is in place, and the window stays visible.
    QVERIFY(!w.close());
    QVERIFY(w.isVisible());
    // Escape, which a QDialog answers by rejecting, also leaves it open.
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(w.isVisible());
    // permitClose lets the next close through. After showing again, closing is refused once more.
    guard->permitClose();
    QVERIFY(w.close());
    QVERIFY(!w.isVisible());
    // The permission served once.
    w.show();
    QVERIFY(!w.close());
}

// QTEST_MAIN makes the QApplication and runs every slot. The moc include is needed because a
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TstWidgets)
#include "tst_widgets.moc"
