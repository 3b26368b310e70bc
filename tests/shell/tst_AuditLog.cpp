// The audit-log screen: what "Novo" records and that it reaches the server at once, the external
// address it keeps, refusals reported instead of a false success, the restricted delete, and the
// buttons and search box that do nothing.
#include "ShellFixture.h"

#include <QLabel>
#include "registers/TFormCadastroLogs.h"
#include "data/TableDataset.h"

#include <QMenuBar>
#include <QPushButton>

namespace {

// The LOGS rows as the server holds them, read on the test's own connection.
QList<QStringList> linhasNoServidor(fb::Attachment &att)
{
    // The rows are read through a dataset of the test's own on the given attachment, not through
    // DM->cds_logs, so they show what the server holds rather than what the screen has cached;
    // ordering by ID gives the first/last and consecutive-key checks a stable order.
    data::TableDataset logs("check", "LOGS", "select * from LOGS order by ID");
    logs.setConnection(&att);
    logs.open();
    QList<QStringList> out;
    // Each row becomes five strings in a fixed order (ID, USUARIO, DATA, HORA, IP), so callers
    // take first() for the key and last() for the address.
    for (logs.first(); !logs.eof(); logs.next())
        out << QStringList{logs.asString("ID"), logs.asString("USUARIO"), logs.asString("DATA"),
                           logs.asString("HORA"), logs.asString("IP")};
    return out;
}

} // namespace

// Qt Test runs these private slots in their declared order against one fixture built in
// initTestCase, so the database, its users and whoever last logged in carry from one test to the
// next; init puts back only the messages, echo page, clock and LOGS rows.
class TstAuditLog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void showingKeepsTheExternalAddress_data();
    void showingKeepsTheExternalAddress();
    void novoRecordsAndSendsAtOnce_data();
    void novoRecordsAndSendsAtOnce();
    void novoTwiceGivesConsecutiveKeys();
    void refusedRowIsReportedAndGivenUp();
    void restrictedDelete_data();
    void restrictedDelete();
    void alterarAndSearchDoNothing();
    // Declared after every test that saves a row, because it drops the key generator for good; the
    // one test after it only shows the screen and never draws a key.
    void failingKeyDrawIsReported();
    void fieldsStandApartAndWhole();

private:
    std::unique_ptr<ShellFixture> fx;
    std::unique_ptr<TFormPrincipal> principal;
};

void TstAuditLog::initTestCase()
{
    // The fixture comes first because its constructor sets DM, and the main window is only built
    // once DM points at a live data module.
    fx = std::make_unique<ShellFixture>();
    principal = std::make_unique<TFormPrincipal>();
}

void TstAuditLog::init()
{
    fx->mensagens.shown.clear();
    fx->mensagens.answers.clear();
    fx->http.ok = true;
    fx->http.body = "203.0.113.9\n";
    // 2024-03-05 14:30:15 is the moment novoRecordsAndSendsAtOnce expects back as "05/03/2024" and
    // "14:30:15" under the Brazilian locale the fixture sets.
    fx->clock.set(QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15)));
    fx->db.attachment().executeOnce("delete from LOGS");
    // Closing cds_logs after emptying LOGS makes the next screen reopen it from the server instead
    // of showing rows cached by an earlier test.
    DM->cds_logs->close();
}

void TstAuditLog::fieldsStandApartAndWhole()
{
    // Each field and its caption inside the window, whole, and clear of the others.
    TFormCadastroLogs tela(*DM);
    tela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tela));
    QList<QRect> caixas;
    QStringList nomes;
    for (const char *campo : {"dbid", "dbusuario", "dbdata", "dbhora", "dbip"}) {
        auto *w = tela.findChild<QWidget *>(campo);
        QVERIFY2(w, campo);
        QLabel *legenda = nullptr;
        for (QLabel *l : tela.findChildren<QLabel *>())
            if (l->buddy() == w)
                legenda = l;
        QVERIFY2(legenda, campo);
        // A field and its caption are stored under the same name, so the overlap check below lets
        // a field touch its own caption but nothing else.
        for (QWidget *parte : {w, static_cast<QWidget *>(legenda)}) {
            const QRect r(parte->mapTo(&tela, QPoint(0, 0)), parte->size());
            QVERIFY2(tela.rect().contains(r), campo);
            caixas << r;
            nomes << QString::fromLatin1(campo);
        }
        // A caption narrower than its size hint would cut its text short.
        QVERIFY2(legenda->width() >= legenda->sizeHint().width(), qPrintable(legenda->text()));
    }
    // Each pair of boxes is compared once; adjusted(-2, -1, 2, 1) widens a box by 2 pixels on each
    // side and 1 above and below, so a box whose right edge is x=99 clashes with one starting at
    // x=101 but not with one starting at x=102.
    for (int i = 0; i < caixas.size(); ++i)
        for (int j = i + 1; j < caixas.size(); ++j)
            QVERIFY2(!caixas[i].adjusted(-2, -1, 2, 1).intersects(caixas[j]) || nomes[i] == nomes[j],
                     qPrintable(nomes[i] + QStringLiteral(" / ") + nomes[j]));
}

void TstAuditLog::cleanupTestCase()
{
    // The main window goes before the fixture, so it is destroyed while DM still points at the
    // data module; the fixture's destructor then sets DM to null.
    principal.reset();
    fx.reset();
}

void TstAuditLog::showingKeepsTheExternalAddress_data()
{
    QTest::addColumn<bool>("ecoResponde");
    QTest::addColumn<QString>("ip");
    QTest::newRow("echo answers") << true << "203.0.113.9";
    // When the echo page fails, the fixed text "ERRO AO RECUPERAR IP" is kept in place of an
    // address.
    QTest::newRow("echo fails") << false << "ERRO AO RECUPERAR IP";
}

void TstAuditLog::showingKeepsTheExternalAddress()
{
    QFETCH(bool, ecoResponde);
    QFETCH(QString, ip);
    fx->http.ok = ecoResponde;
    TFormCadastroLogs tela(*DM);
    tela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tela));
    QCOMPARE(tela.windowTitle(), QStringLiteral("LOGS"));
    QVERIFY(DM->cds_logs->isActive());
    QCOMPARE(tela.ipGuardado(), ip);
    for (const char *campo : {"dbid", "dbusuario", "dbdata", "dbhora", "dbip"})
        QVERIFY2(!editavel(tela.findChild<QWidget *>(campo)), campo);
    QVERIFY(!tela.button(registers::Button::Gravar)->isEnabled());
    QVERIFY(!tela.button(registers::Button::Cancelar)->isEnabled());
    QVERIFY(tela.button(registers::Button::Novo)->isEnabled());

    // The login comes after the screen is shown, so the saved row's IP must be the address kept at
    // that moment, not one fetched again.
    QVERIFY(ShellFixture::entrar(*principal, "NIVEL5", "1234").aceito);
    fx->mensagens.shown.clear();
    tela.button(registers::Button::Novo)->click();
    const auto linhas = linhasNoServidor(fx->db.attachment());
    QCOMPARE(linhas.size(), 1);
    QCOMPARE(linhas.first().last(), ip);
}

void TstAuditLog::novoRecordsAndSendsAtOnce_data()
{
    // An empty user is tried as the unknown login "NINGUEM", whose result is not checked; the
    // saved row is then expected to carry an empty USUARIO.
    QTest::addColumn<QString>("usuario"); // empty: nobody logged in
    QTest::addColumn<bool>("pelaMenu");
    QTest::newRow("logged in, button") << "NIVEL5" << false;
    QTest::newRow("logged in, menu Log > Novo") << "NIVEL7" << true;
    QTest::newRow("nobody logged in") << "" << false;
}

void TstAuditLog::novoRecordsAndSendsAtOnce()
{
    QFETCH(QString, usuario);
    QFETCH(bool, pelaMenu);
    if (usuario.isEmpty())
        ShellFixture::entrar(*principal, "NINGUEM", "x");
    else
        QVERIFY(ShellFixture::entrar(*principal, usuario, "1234").aceito);
    fx->mensagens.shown.clear();
    {
        TFormCadastroLogs tela(*DM);
        tela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tela));
        if (pelaMenu)
            tela.findChild<QAction *>("Novo1")->trigger();
        else
            tela.button(registers::Button::Novo)->click();
        // One success message, no pending changes and no edit in progress together show the row
        // was applied to the server within Novo itself.
        QCOMPARE(fx->mensagens.texts(), QStringList{"Registro de log salvo com sucesso."});
        QCOMPARE(DM->cds_logs->changeCount(), 0);
        QVERIFY(!DM->cds_logs->isEditing());
    }
    // Already on the server: closing the dataset (as the end of the program does) loses nothing.
    DM->cds_logs->close();
    const auto linhas = linhasNoServidor(fx->db.attachment());
    QCOMPARE(linhas.size(), 1);
    // mid(1) skips the ID, which depends on the generator's earlier draws in this database.
    QCOMPARE(linhas.first().mid(1), (QStringList{usuario, "05/03/2024", "14:30:15", "203.0.113.9"}));
}

void TstAuditLog::novoTwiceGivesConsecutiveKeys()
{
    TFormCadastroLogs tela(*DM);
    tela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tela));
    tela.SaveLogToDatabase();
    tela.SaveLogToDatabase();
    const auto linhas = linhasNoServidor(fx->db.attachment());
    QCOMPARE(linhas.size(), 2);
    // The second save's key is the first's plus one, e.g. 7 then 8.
    QCOMPARE(linhas.at(1).first().toLongLong(), linhas.at(0).first().toLongLong() + 1);
}

void TstAuditLog::refusedRowIsReportedAndGivenUp()
{
    // An echo page that answers with more digits and dots than the column holds.
    fx->http.body = "203.0.113.9 198.51.100.200 192.0.2.1";
    TFormCadastroLogs tela(*DM);
    tela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tela));
    // The screen keeps the whole echo answer, more than 20 characters, so the insert is refused by
    // the server.
    QVERIFY(tela.ipGuardado().size() > 20);
    tela.SaveLogToDatabase();
    QCOMPARE(fx->mensagens.shown.size(), 1);
    QVERIFY2(fx->mensagens.texts().first().startsWith("Erro ao salvar o registro de log: "),
             qPrintable(fx->mensagens.texts().first()));
    // After the refusal nothing is pending, cached or stored, which is what lets Sair close the
    // screen below.
    QCOMPARE(DM->cds_logs->changeCount(), 0);
    QCOMPARE(DM->cds_logs->recordCount(), 0);
    QVERIFY(linhasNoServidor(fx->db.attachment()).isEmpty());
    // The screen can be left: nothing is pending behind the close guard.
    tela.button(registers::Button::Sair)->click();
    QVERIFY(!tela.isVisible());
}

void TstAuditLog::restrictedDelete_data()
{
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<bool>("apaga");
    QTest::newRow("level 2 is refused") << "NIVEL2" << false;
    QTest::newRow("level 1 is refused") << "NIVEL1" << false;
    QTest::newRow("level 3 deletes") << "NIVEL3" << true;
}

void TstAuditLog::restrictedDelete()
{
    QFETCH(QString, usuario);
    QFETCH(bool, apaga);
    QVERIFY(ShellFixture::entrar(*principal, usuario, "1234").aceito);
    TFormCadastroLogs tela(*DM);
    tela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tela));
    tela.SaveLogToDatabase();
    fx->mensagens.shown.clear();
    // The queued Yes answers the delete confirmation; exactly one message is expected either way,
    // so levels 1 and 2 get only the refusal and are never asked to confirm.
    fx->mensagens.answers << QMessageBox::Yes;
    tela.button(registers::Button::Excluir)->click();
    QCOMPARE(fx->mensagens.shown.size(), 1);
    if (apaga) {
        QCOMPARE(fx->mensagens.shown.first().text, QStringLiteral("Deseja Excluir o cadastro?"));
        QVERIFY(linhasNoServidor(fx->db.attachment()).isEmpty());
    } else {
        QCOMPARE(fx->mensagens.shown.first().text,
                 QStringLiteral("Voce Nao tem Permissão\nChame o Administrador "));
        QCOMPARE(fx->mensagens.shown.first().caption, QStringLiteral("Sem Permissão"));
        QCOMPARE(linhasNoServidor(fx->db.attachment()).size(), 1);
    }
}

void TstAuditLog::alterarAndSearchDoNothing()
{
    // Level 10 is used so that a do-nothing Editar or search cannot be put down to a permission
    // refusal.
    QVERIFY(ShellFixture::entrar(*principal, "NIVEL10", "1234").aceito);
    TFormCadastroLogs tela(*DM);
    tela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tela));
    tela.SaveLogToDatabase();
    tela.SaveLogToDatabase();
    fx->mensagens.shown.clear();
    tela.button(registers::Button::Editar)->click();
    QVERIFY(!DM->cds_logs->isEditing());
    QVERIFY(!tela.button(registers::Button::Gravar)->isEnabled());
    // Typing into the search box must neither filter the two rows nor raise any message.
    QTest::keyClicks(tela.searchBox(), "ZZZ");
    QCOMPARE(DM->cds_logs->recordCount(), 2);
    QVERIFY(fx->mensagens.shown.isEmpty());
}

void TstAuditLog::failingKeyDrawIsReported()
{
    // Last: the generator is gone for the rest of this database's life.
    fx->db.attachment().executeOnce("drop procedure SP_GEN_LOGS_ID");
    TFormCadastroLogs tela(*DM);
    tela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tela));
    tela.SaveLogToDatabase();
    QCOMPARE(fx->mensagens.shown.size(), 1);
    QVERIFY(fx->mensagens.texts().first().startsWith("Erro ao salvar o registro de log: "));
    // The error text must be longer than its prefix, so the reason for the failure is appended to
    // it.
    QVERIFY(fx->mensagens.texts().first().size() >
            QStringLiteral("Erro ao salvar o registro de log: ").size());
    QVERIFY(!DM->cds_logs->isEditing());
    QCOMPARE(DM->cds_logs->recordCount(), 0);
}

QTEST_MAIN(TstAuditLog)
#include "tst_AuditLog.moc"
