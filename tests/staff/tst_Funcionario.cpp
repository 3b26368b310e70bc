// The employee register, the staff list and their two documents, driven through their controls
// over a throw-away database, as a clerk uses them.
#include "../reports/ReportFixture.h"
#include "StaffFixture.h"
#include "reports/Document.h"
#include "reports/engine/ReportPainter.h"
#include "rules/UFuncoes.h"
#include "seams/Clock.h"
#include "shell/Navigation.h"
#include "staff/TFormCadastroFuncionario.h"
#include "staff/TFormPesquisaFuncionario.h"
#include "staff/TFormRelFuncionario.h"
#include "staff/TFrm_Rel_Contato_SME.h"
#include "widgets/DBImage.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTemporaryDir>

using reports::BandKind;
using reports::ElementKind;

namespace {

// Only id and name are required. The other members default to empty, so the brace lists below can
// stop early, as the six-item lists do.
struct Employee {
    int id;
    QString nome;
    QDate dn = {};
    QString funcao = {};
    QString contato = {};
    QString matricula = {};
    QString local = {};
};

// Inserts directly with bound parameters, so the rows exist before any screen opens its list.
// Empty texts and dates go through StaffFixture's text and date helpers.
void funcionario(StaffFixture &f, const Employee &e)
{
    f.db.attachment().executeOnce(
        QStringLiteral("insert into FUNCIONARIO (ID, NOME, DN, FUNCAO, CONTATO, MATRICULA, LOCAL) "
                       "values (?, ?, ?, ?, ?, ?, ?)"),
        {fb::Value(qint64(e.id)), StaffFixture::text(e.nome), StaffFixture::date(e.dn),
         StaffFixture::text(e.funcao), StaffFixture::text(e.contato), StaffFixture::text(e.matricula),
         StaffFixture::text(e.local)});
}

// Four employees whose name order gives keys 1, 3, 2, 4. Two names start with ANA, which the
// search test relies on. Key 3 has no birth date. Key 2's place is in mixed case.
void equipe(StaffFixture &f)
{
    funcionario(f, {1, "ANA PAULA SOUZA", QDate(1980, 3, 10), "PROFESSORA", "(38)99911-0001", "1001",
                    "E.M. SANTA LUZIA"});
    funcionario(
        f, {2, "BRUNO LIMA", QDate(1975, 8, 2), "MOTORISTA", "(38)99911-0002", "1002", "Garagem Central"});
    funcionario(f, {3, "ANALICE ROCHA", {}, "MERENDEIRA", "(38)99911-0003", "1003", "CMEI GIRASSOL"});
    funcionario(f, {4, "CARLOS DIAS", QDate(1990, 12, 25), "VIGIA", "(38)99911-0004", "1004", "SEC. OBRAS"});
}

// Types into a box that has the focus, then moves the focus on as Tab would.
void typeAndLeave(QWidget *screen, const QString &name, const QString &typed)
{
    // typeText enters the text into the box, replacing the selection.
    auto *box = child<QLineEdit>(screen, name);
    box->setFocus();
    box->selectAll();
    typeText(box, typed);
    // Moving the focus to dbmatricula is what makes the box lose it. When the box is dbmatricula
    // itself, the focus goes on to dbnome, so the box is always left.
    child<QWidget>(screen, QStringLiteral("dbmatricula"))->setFocus();
    if (name == QLatin1String("dbmatricula"))
        child<QWidget>(screen, QStringLiteral("dbnome"))->setFocus();
    // Lets the focus-out cleaning run before the caller reads the box.
    QApplication::processEvents();
}

} // namespace

// Each slot builds its own StaffFixture over a fresh database, so no slot depends on another.
// Every _data slot feeds its rows to the slot of the same name.
class TstFuncionario : public QObject {
    Q_OBJECT
private slots:
    void openingBrowsesSortedByName();
    void novoDrawsKeyAndStampsUser_data();
    void novoDrawsKeyAndStampsUser();
    void salvarRequiresMatricula_data();
    void salvarRequiresMatricula();
    void cleanUpOnExit_data();
    void cleanUpOnExit();
    void pickLists();
    void cpfOnExit_data();
    void cpfOnExit();
    void cpfOfAnotherEmployee_data();
    void cpfOfAnotherEmployee();
    void photoLoadedWhileEditing();
    void ageLabel();
    void blankOrImpossibleBirthDate_data();
    void blankOrImpossibleBirthDate();
    void enterMovesOn();
    void closeGuardAndOwnButtons();
    void navigationOpensAnewEachTime();
    void staffListIsReadOnly();
    void searchAndPrintedListAgree();
    void printedListPageModel();
    void printedListPdf();
    void contactCards_data();
    void contactCards();
    void contactCardsPdf();
    void artifacts();
};

void TstFuncionario::openingBrowsesSortedByName()
{
    StaffFixture f;
    equipe(f);
    TFormCadastroFuncionario screen(*f.dm);
    screen.show();
    QCOMPARE(screen.windowTitle(), QStringLiteral("SME - RH - CADASTRO FUNCIONARIO"));
    QVERIFY(screen.windowFlags() & Qt::FramelessWindowHint);
    data::TableDataset *ds = f.dm->cds_funcionario;
    QVERIFY(ds->isActive());
    // The list opens in name order, so keys read 1, 3, 2, 4, with the two ANA names first.
    QCOMPARE(chaves(ds), (QStringList{"1", "3", "2", "4"}));
    // While browsing, the buttons that start work or leave are on, and save, cancel and photo are
    // off. Every data box refuses typing, but the search box stays usable.
    for (const char *on : {"bntnovo", "bnteditar", "bntexcluir", "bntsair", "bntimprimir", "BitBtn1"})
        QVERIFY2(child<QPushButton>(&screen, on)->isEnabled(), on);
    for (const char *off : {"bntgravar", "bntcancelar", "bntfoto"})
        QVERIFY2(!child<QPushButton>(&screen, off)->isEnabled(), off);
    for (const char *box :
         {"dbnome", "dbmatricula", "dbsexo", "dbvinculo", "dbdpto", "dblocal", "dbfoto", "dbusuario"})
        QVERIFY2(!editavel(child<QWidget>(&screen, box)), box);
    QVERIFY(child<QLineEdit>(&screen, "Editbusca")->isEnabled());
    // The first row in name order is current when the screen opens.
    QCOMPARE(child<QLineEdit>(&screen, "dbnome")->text(), QStringLiteral("ANA PAULA SOUZA"));
}

void TstFuncionario::novoDrawsKeyAndStampsUser_data()
{
    QTest::addColumn<bool>("novo");
    QTest::newRow("Novo") << true;
    QTest::newRow("Alterar") << false;
}

void TstFuncionario::novoDrawsKeyAndStampsUser()
{
    QFETCH(bool, novo);
    StaffFixture f;
    // login sets the user whose name must be stamped into USUARIO, both on a new row and on an
    // edited one.
    f.login();
    funcionario(f, {1, "ANA PAULA SOUZA", {}, {}, {}, "1001"});
    TFormCadastroFuncionario screen(*f.dm);
    screen.show();
    data::TableDataset *ds = f.dm->cds_funcionario;
    // chave stays 1 in the edit case, the row inserted above.
    int chave = 1;
    if (novo) {
        click(&screen, "bntnovo");
        // Novo draws a key at once, before anything is typed.
        const int primeira = ds->asInteger("ID");
        QVERIFY(primeira > 0);
        click(&screen, "bntcancelar");
        // A cancelled record leaves its key unused; the next one draws another.
        click(&screen, "bntnovo");
        chave = ds->asInteger("ID");
        QVERIFY(chave > primeira);
        QCOMPARE(ds->state(), data::TableDataset::State::Insert);
        // The key box shows the drawn key.
        QCOMPARE(child<QLineEdit>(&screen, "dbid")->text(), QString::number(chave));
    } else {
        click(&screen, "bnteditar");
        // End puts the cursor after the existing 1001, so the typing below adds to it. An edited
        // row therefore stores 10012002, while a new row stores 2002.
        QTest::keyClick(child<QLineEdit>(&screen, "dbmatricula"), Qt::Key_End);
    }
    // Before anything is typed: the user is stamped and the registration number has the focus.
    QCOMPARE(child<QLineEdit>(&screen, "dbusuario")->text(), QStringLiteral("ANA"));
    QVERIFY(!editavel(child<QWidget>(&screen, "dbusuario")));
    QCOMPARE(screen.focusWidget(), child<QWidget>(&screen, "dbmatricula"));
    QVERIFY(child<QPushButton>(&screen, "bntfoto")->isEnabled());
    // Sair is off while editing, so leaving needs Gravar or Cancelar first.
    QVERIFY(!child<QPushButton>(&screen, "bntsair")->isEnabled());
    QTest::keyClicks(child<QLineEdit>(&screen, "dbmatricula"), "2002");
    click(&screen, "bntgravar");
    // Exactly one message is shown, the success one.
    QCOMPARE(f.messages.texts(), QStringList{"Registro salvo com sucesso!"});
    const QString where = QStringLiteral(" from FUNCIONARIO where ID = %1").arg(chave);
    QCOMPARE(f.servidor("select USUARIO" + where), QStringLiteral("ANA"));
    QCOMPARE(f.servidor("select MATRICULA" + where),
             novo ? QStringLiteral("2002") : QStringLiteral("10012002"));
}

void TstFuncionario::salvarRequiresMatricula_data()
{
    QTest::addColumn<QString>("matricula");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<bool>("saved");
    // A registration of blanks counts as empty and is refused, like an empty one. An empty name
    // does not block the save.
    QTest::newRow("blanks only") << "   "
                                 << "JOSE" << false;
    QTest::newRow("empty") << ""
                           << "JOSE" << false;
    QTest::newRow("empty name accepted") << "3003"
                                         << "" << true;
}

void TstFuncionario::salvarRequiresMatricula()
{
    QFETCH(QString, matricula);
    QFETCH(QString, nome);
    QFETCH(bool, saved);
    StaffFixture f;
    TFormCadastroFuncionario screen(*f.dm);
    screen.show();
    click(&screen, "bntnovo");
    // The key is read before saving so the queries below can find the row, or confirm it is
    // absent.
    const int chave = f.dm->cds_funcionario->asInteger("ID");
    QTest::keyClicks(child<QLineEdit>(&screen, "dbmatricula"), matricula);
    QTest::keyClicks(child<QLineEdit>(&screen, "dbnome"), nome);
    click(&screen, "bntgravar");
    const QString where = QStringLiteral(" from FUNCIONARIO where ID = %1").arg(chave);
    if (saved) {
        QCOMPARE(f.messages.texts(), QStringList{"Registro salvo com sucesso!"});
        QCOMPARE(f.servidor("select MATRICULA" + where), matricula);
        // The empty name must come back from the table as <null>.
        QCOMPARE(f.servidor("select NOME" + where), QStringLiteral("<null>"));
        // After a save the screen returns to browsing, with Novo available again.
        QVERIFY(child<QPushButton>(&screen, "bntnovo")->isEnabled());
    } else {
        // The empty required box is MATRICULA, and the message says so.
        QCOMPARE(f.messages.texts(), QStringList{QString::fromUtf8("O campo MATRICULA é obrigatório")});
        // After a refusal the row stays in insert, the focus returns to the registration box and
        // nothing reaches the table.
        QCOMPARE(f.dm->cds_funcionario->state(), data::TableDataset::State::Insert);
        QCOMPARE(screen.focusWidget(), child<QWidget>(&screen, "dbmatricula"));
        QCOMPARE(f.servidor("select count(*)" + where), QStringLiteral("0"));
    }
}

void TstFuncionario::cleanUpOnExit_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    const QString jose = QString::fromUtf8("  josé  ");
    // The ten cleaned boxes (the pick list among them is checked in pickLists).
    QTest::newRow("NOME") << "dbnome"
                          << "NOME" << jose << "JOSE";
    // stored is what must be in the box after leaving and in the column after saving. The cleaned
    // boxes are trimmed, lose their accents and become upper case, so " rua são joão " gives "RUA
    // SAO JOAO".
    QTest::newRow("ENDERECO") << "dbendereco"
                              << "ENDERECO" << QString::fromUtf8(" rua são joão ") << "RUA SAO JOAO";
    QTest::newRow("BAIRRO") << "dbbairro"
                            << "BAIRRO" << QString::fromUtf8(" açude ") << "ACUDE";
    QTest::newRow("CIDADE") << "dbcidade"
                            << "CIDADE" << QString::fromUtf8(" vargedo ") << "VARGEDO";
    QTest::newRow("FUNCAO") << "dbcargo"
                            << "FUNCAO" << QString::fromUtf8(" técnica ") << "TECNICA";
    QTest::newRow("NATURALIDADE") << "dbnatural"
                                  << "NATURALIDADE" << QString::fromUtf8(" goiás ") << "GOIAS";
    QTest::newRow("MAE") << "dbmae"
                         << "MAE" << jose << "JOSE";
    QTest::newRow("PAI") << "dbpai"
                         << "PAI" << jose << "JOSE";
    // The place is trimmed and loses its accents but keeps its letter case: "  Escola São José "
    // gives "Escola Sao Jose".
    QTest::newRow("LOCAL keeps its letter case")
        << "dblocal"
        << "LOCAL" << QString::fromUtf8("  Escola São José ") << "Escola Sao Jose";
    // Boxes outside the ten keep what was typed.
    QTest::newRow("NUMERO not cleaned") << "dbendnum"
                                        << "NUMERO"
                                        << " 12 "
                                        << " 12 ";
    QTest::newRow("PASSAPORTE not cleaned")
        << "dbpassaporte"
        << "PASSAPORTE" << QString::fromUtf8(" ÁB12 ") << QString::fromUtf8(" ÁB12 ");
    // Here only the case changes: " ssp " is stored as " SSP ", with its spaces kept.
    QTest::newRow("RG_ORGAO upper case, not cleaned") << "dbrgorgao"
                                                      << "RG_ORGAO" << QString::fromUtf8(" ssp ") << " SSP ";
}

void TstFuncionario::cleanUpOnExit()
{
    QFETCH(QString, box);
    QFETCH(QString, column);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    StaffFixture f;
    TFormCadastroFuncionario screen(*f.dm);
    screen.show();
    screen.activateWindow();
    // An active window is needed for typeAndLeave's focus changes to raise the focus-out that does
    // the cleaning.
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    click(&screen, "bntnovo");
    const int chave = f.dm->cds_funcionario->asInteger("ID");
    // A registration is typed first because saving refuses an empty one.
    QTest::keyClicks(child<QLineEdit>(&screen, "dbmatricula"), "1");
    typeAndLeave(&screen, box, typed);
    // The box itself must show the cleaned text before saving, and the column must hold the same
    // text afterwards.
    QCOMPARE(child<QLineEdit>(&screen, box)->text(), stored);
    click(&screen, "bntgravar");
    QCOMPARE(f.servidor(QStringLiteral("select %1 from FUNCIONARIO where ID = %2").arg(column).arg(chave)),
             stored);
}

void TstFuncionario::pickLists()
{
    StaffFixture f;
    TFormCadastroFuncionario screen(*f.dm);
    // Lists a combo's items and adds a marker when the combo accepts typing. The comparisons below
    // therefore also require each list to be closed to free text.
    auto itens = [&](const char *name) {
        auto *c = child<QComboBox>(&screen, name);
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        if (c->isEditable()) // only its items
            out << QStringLiteral("<typing allowed>");
        return out;
    };
    QCOMPARE(itens("dbsexo"), (QStringList{"FEMININO", "MASCULINO", "OUTROS"}));
    QCOMPARE(itens("dbvinculo"),
             (QStringList{"COMISSIONADO RECRUTAMENTO AMPLO", "COMISSIONADO RECRUTAMENTO LIMITADO",
                          "CONTRATO ADMINISTRATIVO", "REG. JURIDICO UNICO - EST. EFETIVO", "OUTROS"}));
    const QStringList dpto = itens("dbdpto");
    // There are 33 departments: 11 CMEI entries in sorted order, 10 E.M. entries in sorted order,
    // then twelve fixed entries in the order listed, since 11 + 10 + 12 = 33.
    QCOMPARE(dpto.size(), 33);
    const QStringList cmei = dpto.mid(0, 11), em = dpto.mid(11, 10);
    for (const QString &s : cmei)
        QVERIFY2(s.startsWith(QLatin1String("CMEI ")), qPrintable(s));
    for (const QString &s : em)
        QVERIFY2(s.startsWith(QLatin1String("E.M. ")), qPrintable(s));
    QStringList sorted = cmei;
    sorted.sort();
    QCOMPARE(cmei, sorted);
    sorted = em;
    sorted.sort();
    QCOMPARE(em, sorted);
    QCOMPARE(dpto.mid(21),
             (QStringList{"SEC. ADMINISTRACAO", "SEC. ASSISTENCIA SOCIAL", "SEC. COMPRAS",
                          "SEC. CULTURA E LAZER", "SEC. VEZEDUDE", "SEC. GABINETE", "SEC. MEIO AMBIENTE",
                          "SEC. OBRAS", "SEC. PLANEJAMENTO", "SEC. SAUDE", "SEC. TRANSPORTE", "OUTRO(A)S"}));
    // Picked texts are what is stored.
    screen.show();
    click(&screen, "bntnovo");
    const int chave = f.dm->cds_funcionario->asInteger("ID");
    // A registration is typed so that the save is not refused.
    QTest::keyClicks(child<QLineEdit>(&screen, "dbmatricula"), "7");
    for (const auto &[name, text] :
         {std::pair{"dbsexo", "OUTROS"}, std::pair{"dbvinculo", "CONTRATO ADMINISTRATIVO"},
          std::pair{"dbdpto", "SEC. VEZEDUDE"}}) {
        // Each pick is made with the focus on the box and activated emitted by hand, as a user's
        // choice would do.
        auto *c = child<QComboBox>(&screen, name);
        c->setFocus();
        const int i = c->findText(QString::fromUtf8(text));
        QVERIFY(i >= 0);
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    // Moves the focus off the last box before saving.
    child<QWidget>(&screen, "dbnome")->setFocus();
    click(&screen, "bntgravar");
    const QString where = QStringLiteral(" from FUNCIONARIO where ID = %1").arg(chave);
    QCOMPARE(f.servidor("select SEXO" + where), QStringLiteral("OUTROS"));
    QCOMPARE(f.servidor("select VINCULO" + where), QStringLiteral("CONTRATO ADMINISTRATIVO"));
    QCOMPARE(f.servidor("select DPTO" + where), QStringLiteral("SEC. VEZEDUDE"));
}

void TstFuncionario::cpfOnExit_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("escape");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("kept");
    // kept is the box text including its mask. A valid CPF shows no message. Wrong check digits
    // give one message and keep the digits. Ten digits leave the last place blank. Escape clears
    // the box back to the bare mask.
    QTest::newRow("valid") << "12345678909" << false << QStringList{} << "123.456.789-09";
    QTest::newRow("wrong check digits")
        << "12345678908" << false << QStringList{QString::fromUtf8("CPF INVÁLIDO")} << "123.456.789-08";
    QTest::newRow("last place unfilled") << "1234567890" << false << QStringList{} << "123.456.789-0 ";
    QTest::newRow("escape empties") << "12345678908" << true << QStringList{} << "   .   .   -  ";
}

void TstFuncionario::cpfOnExit()
{
    QFETCH(QString, typed);
    QFETCH(bool, escape);
    QFETCH(QStringList, messages);
    QFETCH(QString, kept);
    StaffFixture f;
    TFormCadastroFuncionario screen(*f.dm);
    screen.show();
    screen.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    click(&screen, "bntnovo");
    const int chave = f.dm->cds_funcionario->asInteger("ID");
    QTest::keyClicks(child<QLineEdit>(&screen, "dbmatricula"), "5");
    auto *cpf = child<QLineEdit>(&screen, "dbcpf");
    cpf->setFocus();
    // Starting at position 0 makes the typed digits fill the mask from the beginning.
    cpf->setCursorPosition(0);
    QTest::keyClicks(cpf, typed);
    if (escape)
        QTest::keyClick(cpf, Qt::Key_Escape);
    // Escape must not close the screen.
    QVERIFY(screen.isVisible());
    // Leaving for dbrg is what triggers the CPF check.
    child<QWidget>(&screen, "dbrg")->setFocus();
    QApplication::processEvents();
    QCOMPARE(f.messages.texts(), messages);
    QCOMPARE(rules::textoDoCampo(cpf), kept);
    // When the warning is shown, the focus is sent back to the CPF box.
    if (!messages.isEmpty())
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(cpf));
    // An invalid CPF does not hold the save.
    f.messages.shown.clear();
    // Even a CPF with wrong check digits is saved: the success message is shown and the row
    // exists.
    click(&screen, "bntgravar");
    QCOMPARE(f.messages.texts(), QStringList{"Registro salvo com sucesso!"});
    QCOMPARE(f.servidor(QStringLiteral("select count(*) from FUNCIONARIO where ID = %1").arg(chave)),
             QStringLiteral("1"));
}

// A valid CPF another employee already has (stored with its mask or as digits): a warning naming
// that employee, once, and the save goes on. The employee's own CPF, or a CPF nobody has, says
// nothing.
void TstFuncionario::cpfOfAnotherEmployee_data()
{
    QTest::addColumn<QString>("gravadoNoOutro"); // CPF of employee 1 as stored
    QTest::addColumn<int>("editado");            // 0: a new employee; else the one edited
    QTest::addColumn<bool>("avisa");
    QTest::newRow("novo, CPF de outro com máscara") << "123.456.789-09" << 0 << true;
    QTest::newRow("novo, CPF de outro só dígitos") << "12345678909" << 0 << true;
    QTest::newRow("novo, CPF de ninguém") << "111.444.777-35" << 0 << false;
    // Editing 101 itself, which already holds that CPF, gives no warning. Editing 102 does warn,
    // because the CPF belongs to 101.
    QTest::newRow("o próprio funcionário") << "123.456.789-09" << 101 << false;
    QTest::newRow("outro funcionário alterado") << "123.456.789-09" << 102 << true;
}

void TstFuncionario::cpfOfAnotherEmployee()
{
    QFETCH(QString, gravadoNoOutro);
    QFETCH(int, editado);
    QFETCH(bool, avisa);
    StaffFixture f;
    // Keys past the ones "Novo" draws.
    funcionario(f, {101, "ANA PAULA SOUZA", QDate(1980, 3, 10), "PROFESSORA", {}, "1001", {}});
    funcionario(f, {102, "BRUNO LIMA", QDate(1975, 8, 2), "MOTORISTA", {}, "1002", {}});
    // The CPF of 101 is stored either with its mask or as digits only, so the check must match
    // both forms.
    f.db.attachment().executeOnce(QStringLiteral("update FUNCIONARIO set CPF = ? where ID = 101"),
                                  {fb::Value(gravadoNoOutro)});
    TFormCadastroFuncionario screen(*f.dm);
    screen.show();
    screen.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    if (editado == 0) {
        click(&screen, "bntnovo");
        QTest::keyClicks(child<QLineEdit>(&screen, "dbmatricula"), "5");
    } else {
        // locate makes the employee to edit current before Alterar.
        QVERIFY(f.dm->cds_funcionario->locate("ID", {fb::Value(qint64(editado))}));
        click(&screen, "bnteditar");
    }
    auto *cpf = child<QLineEdit>(&screen, "dbcpf");
    cpf->setFocus();
    cpf->setCursorPosition(0);
    // Every row types the same digits. The expected warning uses their masked form.
    QTest::keyClicks(cpf, "12345678909");
    for (int vez = 0; vez < 2; ++vez) { // left twice: one warning at most
        // Leaving and entering the box twice must still give no more than one warning.
        child<QWidget>(&screen, "dbrg")->setFocus();
        QApplication::processEvents();
        cpf->setFocus();
        QApplication::processEvents();
    }
    // The expected text is built by msgCpfDeOutro itself, from the masked CPF and employee 101's
    // name and registration.
    const QStringList aviso{TFormCadastroFuncionario::msgCpfDeOutro("123.456.789-09", "ANA PAULA SOUZA", "1001")};
    QCOMPARE(f.messages.texts(), avisa ? aviso : QStringList{});
    f.messages.shown.clear();
    // The warning does not hold up the save.
    click(&screen, "bntgravar");
    QCOMPARE(f.messages.texts(), QStringList{"Registro salvo com sucesso!"});
}

void TstFuncionario::photoLoadedWhileEditing()
{
    StaffFixture f;
    funcionario(f, {1, "ANA PAULA SOUZA", {}, {}, {}, "1001"});
    TFormCadastroFuncionario screen(*f.dm);
    screen.show();
    auto *foto = child<widgets::DBImage>(&screen, "dbfoto");
    QVERIFY(foto->isBlank());
    // A real image from the source tree is queued as the answer to the open dialog, which must be
    // shown exactly once.
    const QString picture = QStringLiteral(MIRABELTA_SOURCE_DIR "/installation/fundo_cartao.png");
    f.shell.openAnswers << picture;
    click(&screen, "bnteditar");
    click(&screen, "bntfoto");
    QCOMPARE(f.shell.dialogs.size(), 1);
    // The picture is loaded into the box as soon as the dialog answers, before the save.
    QVERIFY(!foto->pixmap().isNull());
    click(&screen, "bntgravar");
    QFile file(picture);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The stored FOTO must have the same length in bytes as the image file.
    QCOMPARE(f.servidor("select octet_length(FOTO) from FUNCIONARIO where ID = 1"),
             QString::number(file.size()));
    // Browsing: the button is off.
    QVERIFY(!child<QPushButton>(&screen, "bntfoto")->isEnabled());
}

void TstFuncionario::ageLabel()
{
    StaffFixture f;
    // All ages below are counted up to the fixed day, 2024-06-01.
    seams::FixedClock clock(QDate(2024, 6, 1));
    equipe(f);
    TFormCadastroFuncionario screen(*f.dm);
    // At creation, from the first row (ANA PAULA, 1980).
    QCOMPARE(label(&screen, "lb_idade"), rules::fnc_idade_anos(QDate(1980, 3, 10)));
    // From 1980-03-10 to 2024-06-01 is 44 years, shown as "44 Anos " with a trailing space.
    QCOMPARE(label(&screen, "lb_idade"), QStringLiteral("44 Anos "));
    screen.show();
    screen.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    QCOMPARE(label(&screen, "lb_idade"), QStringLiteral("44 Anos "));
    // clickRow counts from 1 here: row 4 is the fourth in name order, key 4, born 1990.
    clickRow(&screen, 4);
    QCOMPARE(label(&screen, "lb_idade"), rules::fnc_idade_anos(QDate(1990, 12, 25)));
    // The arrow keys: the label is that of the row arrived at.
    auto *grid = child<widgets::DBGrid>(&screen, "DBGrid1");
    grid->setFocus();
    // From row 1, Down moves to key 3 and then key 2, and Up moves back to key 3. Each arrival
    // must refresh the label.
    clickRow(&screen, 1);
    QTest::keyClick(grid, Qt::Key_Down); // ANALICE, no birth date
    QCOMPARE(f.dm->cds_funcionario->asInteger("ID"), 3);
    QCOMPARE(label(&screen, "lb_idade"), QString());
    QTest::keyClick(grid, Qt::Key_Down); // BRUNO
    QCOMPARE(label(&screen, "lb_idade"), rules::fnc_idade_anos(QDate(1975, 8, 2)));
    QTest::keyClick(grid, Qt::Key_Up);
    QCOMPARE(label(&screen, "lb_idade"), QString());
    // Leaving the date box with a new date.
    QTest::keyClick(grid, Qt::Key_Up);
    // The second Up has brought the grid back to key 1, which is the record edited here.
    click(&screen, "bnteditar");
    auto *dn = child<QLineEdit>(&screen, "dbdn");
    dn->setFocus();
    dn->setCursorPosition(0);
    // 01062004 is 2004-06-01, twenty years to the day before the clock, so the birthday itself
    // counts and the label reads 20.
    QTest::keyClicks(dn, "01062004");
    child<QWidget>(&screen, "dbnome")->setFocus();
    QCOMPARE(label(&screen, "lb_idade"), QStringLiteral("20 Anos "));
    QVERIFY2(f.messages.shown.isEmpty(), qPrintable(f.messages.texts().join('|')));
}

void TstFuncionario::blankOrImpossibleBirthDate_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("blank") << ""
                           << "<null>";
    // 31 February and month 13 are not dates. Like a blank box, both must leave the age label
    // empty.
    QTest::newRow("no such day") << "31022000"
                                 << "<null>";
    QTest::newRow("no such month") << "10132000"
                                   << "<null>";
}

void TstFuncionario::blankOrImpossibleBirthDate()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    StaffFixture f;
    seams::FixedClock clock(QDate(2024, 6, 1));
    // The first row has no birth date: creating and showing the window say nothing.
    funcionario(f, {1, "ALDA", {}, {}, {}, "1"});
    funcionario(f, {2, "BETO", QDate(2000, 1, 1), {}, {}, "2"});
    TFormCadastroFuncionario screen(*f.dm);
    QCOMPARE(label(&screen, "lb_idade"), QString());
    screen.show();
    screen.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    QCOMPARE(label(&screen, "lb_idade"), QString());
    // Row 2 was born 2000-01-01, which gives 24 on 2024-06-01.
    clickRow(&screen, 2);
    QCOMPARE(label(&screen, "lb_idade"), QStringLiteral("24 Anos "));
    click(&screen, "bnteditar");
    auto *dn = child<QLineEdit>(&screen, "dbdn");
    dn->setFocus();
    // Selecting and deleting empties the masked box. The cursor then goes back to 0 so the digits
    // fill the mask from the start.
    dn->selectAll();
    QTest::keyClick(dn, Qt::Key_Delete);
    dn->setCursorPosition(0);
    QTest::keyClicks(dn, typed);
    child<QWidget>(&screen, "dbnome")->setFocus();
    QApplication::processEvents();
    // Leaving the box must empty the label and show no message.
    QCOMPARE(label(&screen, "lb_idade"), QString());
    QVERIFY2(f.messages.shown.isEmpty(), qPrintable(f.messages.texts().join('|')));
    if (typed.isEmpty()) {
        click(&screen, "bntgravar");
        // A blank date is saved as null.
        QCOMPARE(f.servidor("select DN from FUNCIONARIO where ID = 2"), stored);
    } else {
        // What is no date stays in the box as typed for the clerk to put right; saving it is
        // refused by the date box and the row stays being edited.
        QCOMPARE(dn->text().remove(QLatin1Char('/')), typed);
        // An impossible date stays in the box and is refused only when saving.
        click(&screen, "bntgravar");
        QCOMPARE(f.messages.shown.size(), 1);
        QVERIFY2(f.messages.texts()[0].contains(QString::fromUtf8("não é uma data válida")),
                 qPrintable(f.messages.texts()[0]));
        QCOMPARE(f.dm->cds_funcionario->state(), data::TableDataset::State::Edit);
        // The stored date keeps its old value.
        QCOMPARE(f.servidor("select DN from FUNCIONARIO where ID = 2"), QStringLiteral("01/01/2000"));
    }
}

void TstFuncionario::enterMovesOn()
{
    StaffFixture f;
    TFormCadastroFuncionario screen(*f.dm);
    screen.show();
    screen.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    click(&screen, "bntnovo");
    auto *matricula = child<QLineEdit>(&screen, "dbmatricula");
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(matricula));
    // Return moves the focus to the next box. It must not close the screen or end the insert.
    QTest::keyClick(matricula, Qt::Key_Return);
    QVERIFY(QApplication::focusWidget() != matricula);
    QVERIFY(screen.isVisible());
    QCOMPARE(f.dm->cds_funcionario->state(), data::TableDataset::State::Insert);
}

void TstFuncionario::closeGuardAndOwnButtons()
{
    StaffFixture f;
    funcionario(f, {1, "ANA", {}, {}, {}, "1"});
    TFormCadastroFuncionario screen(*f.dm);
    screen.show();
    // The system close command is ignored.
    screen.close();
    QVERIFY(screen.isVisible());
    QVERIFY(f.messages.shown.isEmpty());
    click(&screen, "bntnovo");
    // The window's own close button is "Sair": refused while a row is being inserted.
    click(&screen, "bntfechar");
    QVERIFY(screen.isVisible());
    QCOMPARE(f.messages.texts(),
             QStringList{QString::fromUtf8("Salve ou cancele as operações antes de sair")});
    // Cancelling ends the insert so the screen can be closed.
    click(&screen, "bntcancelar");
    // The minimise button sends the whole program to the task bar.
    click(&screen, "bntminimizar");
    QVERIFY(screen.windowState() & Qt::WindowMinimized);
    screen.showNormal();
    // Closing with the window's own button hides the screen and closes the employee list.
    click(&screen, "bntfechar");
    QVERIFY(!screen.isVisible());
    QVERIFY(!f.dm->cds_funcionario->isActive());
}

void TstFuncionario::navigationOpensAnewEachTime()
{
    StaffFixture f;
    funcionario(f, {1, "ANA", {}, {}, {}, "1"});
    QList<QPointer<QWidget>> shown;
    // ScopedExibidor routes every screen Navigation opens to the lambda, which records it.
    // QPointer becomes null once the screen is deleted.
    app::Navigation::ScopedExibidor exibidor([&](QWidget *w) { shown << w; });
    app::Navigation::abrir(QStringLiteral("TFormCadastroFuncionario"), nullptr);
    QCOMPARE(shown.size(), 1);
    QVERIFY(qobject_cast<TFormCadastroFuncionario *>(shown[0].data()));
    // reutilizada returns the instance Navigation keeps under that name.
    QCOMPARE(app::Navigation::reutilizada(QStringLiteral("TFormCadastroFuncionario")), shown[0].data());
    shown[0]->show();
    click(shown[0], "bntsair");
    QTRY_VERIFY(shown[0].isNull()); // disposed of when it closed
    // After the first screen is gone, opening the same name again must give a new screen.
    app::Navigation::abrir(QStringLiteral("TFormCadastroFuncionario"), nullptr);
    QCOMPARE(shown.size(), 2);
    QVERIFY(shown[1]);
    // A modal screen is the third one recorded.
    app::Navigation::abrir(QStringLiteral("TFormPesquisaFuncionario"), nullptr);
    QCOMPARE(shown.size(), 3);
    QVERIFY(shown[2].isNull()); // a modal screen is gone once it was shown
    // Releases whatever Navigation still keeps.
    app::Navigation::liberarReutilizadas();
}

void TstFuncionario::staffListIsReadOnly()
{
    StaffFixture f;
    equipe(f);
    {
        TFormPesquisaFuncionario screen(*f.dm);
        screen.show();
        QCOMPARE(screen.windowTitle(), QStringLiteral("SME - LISTA DE FUNCIONARIOS"));
        QVERIFY(f.dm->cds_funcionario->isActive());
        // The list screen has one button, Sair, and no way to change data.
        const QList<QPushButton *> buttons = screen.findChildren<QPushButton *>();
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons[0]->text(), QStringLiteral("Sair"));
        for (const char *box :
             {"dbid",     "dbnome",   "dbmatricula", "dbusuario",    "dbsexo",    "dbdn",      "dbendereco",
              "dbendnum", "dbbairro", "dbcidade",    "dbcontato",    "dbcargo",   "dbdataadm", "dbcpf",
              "dbrg",     "dbrgdata", "dbrgorgao",   "dbpassaporte", "dbcnh",     "dbcnhcat",  "dbtitulo",
              "dbzona",   "dbsecao",  "dbmae",       "dbpai",        "dbnatural", "dbfoto"})
            QVERIFY2(!editavel(child<QWidget>(&screen, box)), box);
        // Sex is a plain line edit here, not a pick list. Four widgets of the register do not
        // exist on this screen.
        QVERIFY(qobject_cast<QLineEdit *>(child<QWidget>(&screen, "dbsexo")));
        for (const char *none : {"dbvinculo", "dbdpto", "dblocal", "lb_idade"})
            QVERIFY2(!screen.findChild<QWidget *>(none), none);
        QCOMPARE(child<QLineEdit>(&screen, "dbnome")->text(), QStringLiteral("ANA PAULA SOUZA"));
        // Typing c filters by name prefix in upper case, NOME like 'C%', and only key 4 matches.
        QTest::keyClicks(child<QLineEdit>(&screen, "Editbusca"), "c");
        QCOMPARE(f.dm->cds_funcionario->filter(), QStringLiteral("NOME like 'C%'"));
        QCOMPARE(chaves(f.dm->cds_funcionario), QStringList{"4"});
        QCOMPARE(child<QLineEdit>(&screen, "dbnome")->text(), QStringLiteral("CARLOS DIAS"));
        click(&screen, "bntsair");
        QVERIFY(!screen.isVisible());
    }
    // Destroying the list screen closes the employee list.
    QVERIFY(!f.dm->cds_funcionario->isActive());
}

void TstFuncionario::searchAndPrintedListAgree()
{
    StaffFixture f;
    equipe(f);
    TFormCadastroFuncionario screen(*f.dm);
    screen.show();
    QTest::keyClicks(child<QLineEdit>(&screen, "Editbusca"), "ANA");
    data::TableDataset *ds = f.dm->cds_funcionario;
    // The search filter carries into the printed list, which holds the same two keys in name
    // order.
    QCOMPARE(ds->filter(), QStringLiteral("NOME like 'ANA%'"));
    QCOMPARE(chaves(ds), (QStringList{"1", "3"}));
    click(&screen, "bntimprimir");
    click(&screen, "bntimprimir"); // kept: the same document, prepared again
    QCOMPARE(f.preview.shown.size(), 2);
    QCOMPARE(f.preview.shown[0].mode, reports::PreviewMode::Modeless);
    // Both previews show one shared document, the one Document::shared returns for
    // TFormRelFuncionario.
    QCOMPARE(f.preview.shown[0].report.data(), f.preview.shown[1].report.data());
    QCOMPARE(f.preview.shown[0].report.data(), reports::Document::shared(staff::TFormRelFuncionario).data());
    const reports::PageModel &pages = f.preview.shown[1].pages;
    QCOMPARE(pages.pageCount(), 1);
    // detailCount counts only the filtered rows, two.
    QCOMPARE(pages.detailCount, 2);
    QCOMPARE(fieldTexts(pages.pages[0], BandKind::Detail),
             (QStringList{"1001", "ANA PAULA SOUZA", "PROFESSORA", "E.M. SANTA LUZIA", "1003",
                          "ANALICE ROCHA", "MERENDEIRA", "CMEI GIRASSOL"}));
    QCOMPARE(pages.pages[0].textsOf(BandKind::Summary), (QStringList{"Registro:", "2"}));
    QVERIFY(f.messages.shown.isEmpty());
    delete reports::Document::shared(staff::TFormRelFuncionario).data();
}

void TstFuncionario::printedListPageModel()
{
    StaffFixture f;
    seams::FixedClock clock(QDate(2026, 5, 20));
    // Forty employees with names padded to two digits, SERVIDOR 01 to 40, so name order matches id
    // order.
    for (int i = 1; i <= 40; ++i)
        funcionario(f, {i,
                        QStringLiteral("SERVIDOR %1").arg(i, 2, 10, QLatin1Char('0')),
                        {},
                        "AUXILIAR",
                        {},
                        QString::number(5000 + i),
                        "Sede"});
    f.dm->cds_funcionario->open();
    reports::Document rel(staff::TFormRelFuncionario);
    rel.setInstallation(f.installationData);
    const reports::PageModel &pages = rel.prepare();
    // 297 by 210 is A4 landscape, and 40 lines need at least two pages.
    QCOMPARE(pages.pageSize, QSizeF(297, 210));
    QVERIFY(pages.pageCount() >= 2);
    QCOMPARE(pages.detailCount, 40);
    for (const reports::Page &page : pages.pages) {
        // Banner and red bold title on every page, the date at the top right outside the bands.
        const QStringList header = page.textsOf(BandKind::PageHeader);
        QCOMPARE(header, QStringList{"RELATORIO FUNCIONARIOS"});
        QCOMPARE(page.pageElementTexts(), QStringList{"20/05/2026"});
        for (const reports::PlacedElement &e : page.elements) {
            // The system date sits outside every band, to the right of 250, and no lower than the
            // bottom of the page header.
            if (!e.band && e.kind == ElementKind::SystemDate)
                QVERIFY(e.rect.right() > 250 &&
                        e.rect.bottom() <= page.bandsOf(BandKind::PageHeader)[0].rect.bottom());
            if (e.band == BandKind::PageHeader && e.kind == ElementKind::Text) {
                QCOMPARE(e.color, QColor(Qt::red));
                QVERIFY(e.font.bold());
            }
            if (e.band == BandKind::Detail || e.band == BandKind::Title)
                QCOMPARE(e.font.pointSizeF(), 8.0);
        }
        for (const reports::PlacedBand &b : page.bandsOf(BandKind::Detail))
            QCOMPARE(b.frame, int(reports::FrameNone));
        for (const reports::PlacedBand &b : page.bandsOf(BandKind::PageHeader))
            QCOMPARE(b.frame, int(reports::FrameNone));
    }
    // Captions once, framed, on the first page; the count once, after the last line.
    QCOMPARE(pages.pages[0].textsOf(BandKind::Title), (QStringList{"ID", "Funcionario", "CARGO", "SETOR"}));
    // The caption band is framed on all sides and its texts are not bold.
    QCOMPARE(pages.pages[0].bandsOf(BandKind::Title)[0].frame, int(reports::FrameAll));
    for (const reports::PlacedElement &e : pages.pages[0].elements)
        if (e.band == BandKind::Title)
            QVERIFY(!e.font.bold());
    // Captions appear only on the first page, and the count only on the last.
    QVERIFY(pages.pages[1].textsOf(BandKind::Title).isEmpty());
    QVERIFY(pages.pages[0].textsOf(BandKind::Summary).isEmpty());
    QCOMPARE(pages.pages.last().textsOf(BandKind::Summary), (QStringList{"Registro:", "40"}));
}

void TstFuncionario::printedListPdf()
{
    StaffFixture f;
    seams::FixedClock clock(QDate(2026, 5, 20));
    equipe(f);
    f.dm->cds_funcionario->open();
    reports::Document rel(staff::TFormRelFuncionario);
    rel.setInstallation(f.installationData);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("relatorio_funcionarios.pdf"));
    QString error;
    QVERIFY2(reports::ReportPainter::writePdf(rel.prepare(), pdf, rel.title(), &error), qPrintable(error));
    keep(pdf);
    const QString text =
        ReportFixture::poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}, &error);
    // When pdftotext is missing, the helper's error ends with the install hint, and the test is
    // skipped rather than failed.
    if (text.isEmpty() && error.endsWith(QLatin1String("install poppler-utils")))
        QSKIP(qPrintable(error));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    for (const char *expected : {"RELATORIO FUNCIONARIOS", "20/05/2026", "Funcionario", "CARGO", "SETOR",
                                 "ANA PAULA SOUZA", "Garagem Central", "MOTORISTA", "1004"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    // \s* allows any spacing in the layout text, and \b stops a 4 from matching the start of a
    // longer number.
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("Registro:\\s*4\\b"))), qPrintable(text));
}

void TstFuncionario::contactCards_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("card");
    // Each card prints the current employee's name, job title and contact. A search that matches
    // nobody leaves no current row, so every field is empty.
    QTest::newRow("current employee") << "BRUNO" << QStringList{"BRUNO LIMA", "MOTORISTA", "(38)99911-0002"};
    QTest::newRow("no current row") << "ZZZ" << QStringList{"", "", ""};
}

void TstFuncionario::contactCards()
{
    QFETCH(QString, search);
    QFETCH(QStringList, card);
    StaffFixture f;
    equipe(f);
    TFormCadastroFuncionario screen(*f.dm);
    screen.show();
    QTest::keyClicks(child<QLineEdit>(&screen, "Editbusca"), search);
    click(&screen, "BitBtn1");
    QCOMPARE(f.preview.shown.size(), 1);
    // The cards preview is modal, while the list preview is modeless.
    QCOMPARE(f.preview.shown[0].mode, reports::PreviewMode::Modal);
    // Fresh: owned by the register, a new one at each use.
    QCOMPARE(f.preview.shown[0].report->parent(), &screen);
    click(&screen, "BitBtn1");
    QCOMPARE(f.preview.shown.size(), 2);
    // Two clicks give two different documents.
    QVERIFY(f.preview.shown[0].report.data() != f.preview.shown[1].report.data());

    const reports::PageModel &pages = f.preview.shown[1].pages;
    QCOMPARE(pages.pageCount(), 1);
    // One A4 portrait page with one band framed on all sides.
    QCOMPARE(pages.pageSize, QSizeF(210, 297));
    const reports::Page &page = pages.pages[0];
    QCOMPARE(page.bands.size(), 1);
    QCOMPARE(page.bands[0].frame, int(reports::FrameAll));
    int pictures = 0;
    QStringList expected;
    for (int i = 0; i < 15; ++i)
        expected << card;
    for (const reports::PlacedElement &e : page.elements)
        if (e.kind == ElementKind::Image) {
            ++pictures;
            QVERIFY(!e.image.isNull());
        }
    // Fifteen cards, each with a picture.
    QCOMPARE(pictures, 15);
    // Each card carries the same three fields, so the expected list is the card repeated fifteen
    // times.
    QCOMPARE(fieldTexts(page, BandKind::Title), expected);
    // Each card's texts are centred inside its picture.
    QList<QRectF> cards;
    for (const reports::PlacedElement &e : page.elements)
        if (e.kind == ElementKind::Image)
            cards << e.rect;
    int inside = 0;
    for (const reports::PlacedElement &e : page.elements)
        if (e.kind == ElementKind::Field) {
            QVERIFY(e.alignment & Qt::AlignHCenter);
            for (const QRectF &c : cards)
                if (c.contains(e.rect))
                    ++inside;
        }
    // 15 cards × 3 fields = 45 fields. Each must be centred and lie inside a card's picture.
    QCOMPARE(inside, 45);
}

void TstFuncionario::contactCardsPdf()
{
    StaffFixture f;
    equipe(f);
    f.dm->cds_funcionario->open();
    // locate makes key 4 current. The cards print only the current employee, fifteen times, so
    // each text appears 15 times.
    f.dm->cds_funcionario->locate(QStringLiteral("ID"), {fb::Value(qint64(4))});
    reports::Document rel(staff::TFrm_Rel_Contato_SME);
    rel.setInstallation(f.installationData);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("cartoes_contato.pdf"));
    QString error;
    QVERIFY2(reports::ReportPainter::writePdf(rel.prepare(), pdf, rel.title(), &error), qPrintable(error));
    keep(pdf);
    const QString text = ReportFixture::poppler(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}, &error);
    if (text.isEmpty() && error.endsWith(QLatin1String("install poppler-utils")))
        QSKIP(qPrintable(error));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(text.count(QStringLiteral("CARLOS DIAS")), 15);
    QCOMPARE(text.count(QStringLiteral("VIGIA")), 15);
    QCOMPARE(text.count(QStringLiteral("(38)99911-0004")), 15);
}

void TstFuncionario::artifacts()
{
    // Runs only when the environment names a directory for the screenshots.
    const QString dir = qEnvironmentVariable("MIRABELTA_SHOTS");
    if (dir.isEmpty())
        QSKIP("MIRABELTA_SHOTS not set");
    StaffFixture f;
    seams::FixedClock clock(QDate(2024, 6, 1));
    equipe(f);
    {
        TFormCadastroFuncionario screen(*f.dm);
        screen.show();
        // Grabs the register on row 2, the same row while it is being edited, and then the staff
        // list.
        clickRow(&screen, 2);
        QVERIFY(screen.grab().save(dir + QStringLiteral("/funcionario.png")));
        click(&screen, "bnteditar");
        QVERIFY(screen.grab().save(dir + QStringLiteral("/funcionario-editando.png")));
        click(&screen, "bntcancelar");
        click(&screen, "bntsair");
    }
    TFormPesquisaFuncionario lista(*f.dm);
    lista.show();
    QVERIFY(lista.grab().save(dir + QStringLiteral("/lista-funcionarios.png")));
}

QTEST_MAIN(TstFuncionario)
#include "tst_Funcionario.moc"
