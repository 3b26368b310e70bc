/*
 * Checks the main window (TFormPrincipal) and the login window (TFrm_login) against a shared
 * ShellFixture whose seams record what the program does: messages shown and answers queued,
 * addresses opened and programs started, HTTP requests, a settable clock and a count of
 * terminations. Every test builds its own window, and init() clears those records and sets the
 * clock to a fixed morning before each one. Access is read as a text of '1' and '0' over kColunas
 * through estado(), then compared with the start state or with a level's pattern, where '-' means
 * as the window started. Logins go through ShellFixture::entrar, whose result says whether the
 * login was accepted, what the user box showed and whether the boxes were emptied.
 */
#include <cmath>
#include <optional>
// The main window and the login: what each level opens, successive logins in one run, the status
// bar, the 20:00 shutdown, F11, the exit paths and their questions, the login window's identity
// labels, timers and support buttons.
#include "ShellFixture.h"
#include "DialogoComEnter.h"
#include "app/Session.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>

namespace {

// The columns of the level table, in its order: the six menus, Setor's seven items, "Alterar Senha
// Usuario", "Usuarios", the four toolbar buttons, the 20:00 timer.
const QStringList kColunas = {
    "Setor",
    "Relatorios1",
    "Administracao2",
    "Ajuda1",
    "Utilitarios1",
    "Sair1",
    "AcessoEscolas1",
    "Administracao1",
    "SetorVidaEscolar",
    "AcessoRH1",
    "AcessoTransportes1",
    "AcessoPedaggico1",
    "AcessoVagas1",
    "AlterarSenhaUsuario1",
    "Usuarios1",
    "btnacesso",
    "btn1",
    "btn4",
    "btn5",
    "hora_func",
};

// The timer column counts as on while its timer is active, btn columns by the toolbar action's
// visibility, and the rest by whether the action is enabled. A missing action aborts the whole
// run.
bool ligado(TFormPrincipal &p, const QString &coluna)
{
    if (coluna == "hora_func")
        return p.findChild<QTimer *>(coluna)->isActive();
    QAction *a = p.findChild<QAction *>(coluna);
    if (!a)
        qFatal("no action %s", qPrintable(coluna));
    return coluna.startsWith("btn") ? a->isVisible() : a->isEnabled();
}

// The counterpart of ligado, setting the same property ligado reads for each kind of column.
void ligar(TFormPrincipal &p, const QString &coluna, bool on)
{
    if (coluna == "hora_func") {
        QTimer *t = p.findChild<QTimer *>(coluna);
        on ? t->start() : t->stop();
    } else if (coluna.startsWith("btn")) {
        p.findChild<QAction *>(coluna)->setVisible(on);
    } else {
        p.findChild<QAction *>(coluna)->setEnabled(on);
    }
}

// The whole state as a text of '1' and '0', one per column.
QString estado(TFormPrincipal &p)
{
    // Twenty columns give twenty characters, in kColunas order.
    QString s;
    for (const QString &c : kColunas)
        s += ligado(p, c) ? '1' : '0';
    return s;
}

// The spaces in the tables only group the columns: "000100 1011111 11 1000 0" becomes a
// twenty-character text.
QString semEspacos(QString s)
{
    return s.remove(' ');
}

// The text of the status bar label named painel followed by i.
QString painel(TFormPrincipal &p, int i)
{
    return p.findChild<QLabel *>(QStringLiteral("painel%1").arg(i))->text();
}

} // namespace

class TstMainWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void startState();
    void escInTheLoginReturns();
    void levels_data();
    void levels();
    void vacancyPanelFollowsTheVacancyRegister_data();
    void vacancyPanelFollowsTheVacancyRegister();
    void accessIsNotCarriedToTheNextUser_data();
    void accessIsNotCarriedToTheNextUser();
    void failureAfterSuccessReturnsToTheStartState();
    void credentialsAreValues_data();
    void credentialsAreValues();
    void statusBar();
    void shutdownTimer_data();
    void shutdownTimer();
    void f11OpensTheLogin();
    void exitPaths_data();
    void exitPaths();
    void addresses_data();
    void addresses();

    void loginShowsTheWorkstation_data();
    void loginShowsTheWorkstation();
    void loginTimers();
    void loginTextsAreReadable();
    void enterMovesOn();
    void supportButtons_data();
    void supportButtons();

private:
    // Built once for the whole run; every test reads and resets its records.
    std::unique_ptr<ShellFixture> fx;
};

void TstMainWindow::initTestCase()
{
    fx = std::make_unique<ShellFixture>();
}

void TstMainWindow::init()
{
    fx->mensagens.shown.clear();
    // Queued answers are dropped too, so each test answers only its own questions.
    fx->mensagens.answers.clear();
    fx->shell.opened.clear();
    fx->shell.started.clear();
    fx->http.urls.clear();
    fx->http.ok = true;
    fx->terminou = 0;
    // A fixed 10:00, well before the 20:00 shutdown.
    fx->clock.set(QDateTime(QDate(2024, 3, 5), QTime(10, 0, 0)));
}

void TstMainWindow::cleanupTestCase()
{
    fx.reset();
}

void TstMainWindow::startState()
{
    TFormPrincipal p;
    QCOMPARE(p.windowTitle(), QStringLiteral("SISTEMA GESTAO SME"));
    // Only Ajuda1 among the menus, Setor's items except Administracao1, both user entries, only
    // btnacesso visible, and the 20:00 timer stopped.
    QCOMPARE(estado(p), semEspacos("000100 1011111 11 1000 0"));
    QStringList menus;
    for (QAction *a : p.menuBar()->actions())
        menus << a->text();
    QCOMPARE(menus,
             (QStringList{"Se&tor", "&Relatórios", "&Administração", "A&juda?", "Utilitarios", "Sair"}));
    QCOMPARE(p.findChild<QAction *>("Login1")->shortcut(), QKeySequence(Qt::Key_F11));
    QStringList dicas;
    for (const char *b : {"btnacesso", "btn1", "btn4", "btn5", "btnsair"})
        dicas << p.findChild<QAction *>(b)->toolTip();
    QCOMPARE(dicas, (QStringList{"Senha de Acesso", "Cadastro de Usuarios", "Calculadora", "Fazer Logoof",
                                 "Sair do Sistema"}));
    QVERIFY(p.findChild<QAction *>("btnsair")->isVisible());
    QCOMPARE(p.findChild<QTimer *>("hora_func")->interval(), 100);
    // Nobody logged in yet: the status bar says how to.
    p.tmr1Timer();
    QCOMPARE(painel(p, 2), TFormPrincipal::msgComoEntrar());
}

// Esc in the login window gives up logging in and goes back to the main window: nothing ends,
// nobody is logged in, the window can be asked for again.
void TstMainWindow::escInTheLoginReturns()
{
    TFormPrincipal p;
    p.show();
    // visivelDepois starts true, so it can only become false if it is measured after Esc.
    bool mostrado = false, visivelDepois = true;
    app::Navigation::ScopedExibidor exibidor([&](QWidget *tela) {
        auto *login = qobject_cast<TFrm_login *>(tela);
        QVERIFY(login);
        login->show();
        mostrado = true;
        QTest::keyClicks(login->findChild<QLineEdit *>("edtusuario"), "NIVEL10");
        QTest::keyClick(login, Qt::Key_Escape);
        visivelDepois = login->isVisible();
        // A QCOMPARE here returns from the lambda, not from the test; the failure is still
        // recorded.
        QCOMPARE(login->result(), int(QDialog::Rejected));
    });
    p.Login1Click();
    QVERIFY(mostrado);
    QVERIFY(!visivelDepois);
    QCOMPARE(fx->terminou, 0);
    QVERIFY(p.isVisible());
    QCOMPARE(app::usuarioLogado(), QString());
}

void TstMainWindow::levels_data()
{
    QTest::addColumn<int>("nivel");
    QTest::addColumn<QString>("efeito"); // '1' on, '0' off, '-' as the window started
    // For example, level 1: every menu but Utilitarios1, the fourth Setor item, btn4 and btn5
    // shown, btn1 hidden, and the shutdown timer running.
    QTest::newRow("1") << 1 << "110111 0-0010- 1- 0-11 1";
    QTest::newRow("2") << 2 << "110111 1-0000- 1- 0-11 1";
    QTest::newRow("3") << 3 << "110111 0-0001- 1- 0-11 -";
    QTest::newRow("4") << 4 << "110111 110001- 1- 0-11 1";
    QTest::newRow("5") << 5 << "110111 0-0100- 10 0-11 1";
    // "Relatórios" opens for the vacancy panel alone (see vacancyPanelFollowsTheVacancyRegister).
    QTest::newRow("6") << 6 << "110101 0000001 1- 0-11 1";
    QTest::newRow("7") << 7 << "110111 001000- 1- 1010 0";
    QTest::newRow("8") << 8 << "------ ------- -- ---- -";
    QTest::newRow("9") << 9 << "------ ------- -- ---- -";
    QTest::newRow("10") << 10 << "111111 -1----- -- 0111 0";
}

void TstMainWindow::levels()
{
    QFETCH(int, nivel);
    QFETCH(QString, efeito);
    efeito = semEspacos(efeito);
    TFormPrincipal p;
    const QString inicio = estado(p);
    QString esperado = efeito;
    // Each '-' takes the start state's character at the same column. Level 8's pattern, all '-',
    // therefore expects the start state itself.
    for (int i = 0; i < esperado.size(); ++i)
        if (esperado[i] == '-')
            esperado[i] = inicio[i];

    const auto t = ShellFixture::entrar(p, QStringLiteral("NIVEL%1").arg(nivel), "1234");
    QVERIFY(t.aceito);
    QCOMPARE(fx->mensagens.texts(),
             QStringList{QStringLiteral("Ola NIVEL%1 Bemvindo ao Sistema, Bom Trabalho").arg(nivel)});
    QCOMPARE(estado(p), esperado);
    QCOMPARE(app::nivelLogado(), nivel);
    QCOMPARE(app::usuarioLogado(), QStringLiteral("NIVEL%1").arg(nivel));

    // Nothing set before the login is carried: every column turned the other way, a second
    // login gives the same state again.
    for (int i = 0; i < efeito.size(); ++i)
        ligar(p, kColunas[i], estado(p)[i] == '0');
    QVERIFY(ShellFixture::entrar(p, QStringLiteral("NIVEL%1").arg(nivel), "1234").aceito);
    // The same state after flipping shows that the login sets every column again instead of
    // keeping what was there.
    QCOMPARE(estado(p), esperado);
}

void TstMainWindow::vacancyPanelFollowsTheVacancyRegister_data()
{
    QTest::addColumn<int>("nivel");
    QTest::addColumn<bool>("painel");   // "Painel de Vagas e Fila" enabled
    QTest::addColumn<bool>("restantes"); // the other entries of "Relatórios" enabled
    QTest::newRow("1: reports open") << 1 << true << true;
    QTest::newRow("6: reports closed, the panel alone") << 6 << true << false;
    QTest::newRow("8: no sector, no panel") << 8 << false << true;
    QTest::newRow("10") << 10 << true << true;
}

void TstMainWindow::vacancyPanelFollowsTheVacancyRegister()
{
    QFETCH(int, nivel);
    QFETCH(bool, painel);
    QFETCH(bool, restantes);
    TFormPrincipal p;
    QVERIFY(ShellFixture::entrar(p, QStringLiteral("NIVEL%1").arg(nivel), "1234").aceito);
    auto acao = [&p](const char *nome) { return p.findChild<QAction *>(QString::fromLatin1(nome)); };
    QCOMPARE(acao("PainelVagasFila1")->isEnabled(), painel);
    // The panel is enabled exactly when both Setor and AcessoVagas1 are.
    QCOMPARE(acao("PainelVagasFila1")->isEnabled(),
             acao("Setor")->isEnabled() && acao("AcessoVagas1")->isEnabled());
    for (const char *nome : {"Atendimentos1", "Formularios1", "Pesquisas1"})
        QCOMPARE(acao(nome)->isEnabled(), restantes);
    // The next user starts again from the window as it started.
    if (nivel == 6) {
        // After level 6 closed the other report entries, a level 1 login opens them again.
        QVERIFY(ShellFixture::entrar(p, QStringLiteral("NIVEL1"), "1234").aceito);
        QVERIFY(acao("Formularios1")->isEnabled());
    }
}

void TstMainWindow::accessIsNotCarriedToTheNextUser_data()
{
    QTest::addColumn<QString>("antes");
    QTest::addColumn<QString>("depois"); // empty: a failed attempt
    QTest::addColumn<int>("nivelDepois");
    QTest::newRow("administrator, then transport") << "NIVEL10" << "NIVEL1" << 1;
    QTest::newRow("administrator, then read-only") << "NIVEL10" << "NIVEL8" << 8;
    QTest::newRow("administrator, then a failure") << "NIVEL10" << QString() << 0;
    QTest::newRow("transport, then technical team") << "NIVEL1" << "NIVEL3" << 3;
}

void TstMainWindow::accessIsNotCarriedToTheNextUser()
{
    QFETCH(QString, antes);
    QFETCH(QString, depois);
    QFETCH(int, nivelDepois);
    // What the second user would have had as the first user of the run.
    QString esperado;
    {
        // A fresh window with only the second login, or none for a failed attempt, gives the
        // expected state.
        TFormPrincipal sozinho;
        if (!depois.isEmpty())
            QVERIFY(ShellFixture::entrar(sozinho, depois, "1234").aceito);
        esperado = estado(sozinho);
    }
    TFormPrincipal p;
    QVERIFY(ShellFixture::entrar(p, antes, "1234").aceito);
    // "NINGUEM" stands for a user who is not accepted, for the failed attempt.
    const auto t = ShellFixture::entrar(p, depois.isEmpty() ? QStringLiteral("NINGUEM") : depois, "1234");
    QCOMPARE(t.aceito, !depois.isEmpty());
    QCOMPARE(estado(p), esperado);
    QCOMPARE(app::nivelLogado(), nivelDepois);
    // Users other than levels 1 and 10 must not see the user register's toolbar button.
    if (nivelDepois != 1 && nivelDepois != 10)
        QVERIFY(!p.findChild<QAction *>("btn1")->isVisible()); // "Cadastro de Usuarios"
}

void TstMainWindow::failureAfterSuccessReturnsToTheStartState()
{
    TFormPrincipal p;
    const QString inicio = estado(p);
    QVERIFY(ShellFixture::entrar(p, "NIVEL4", "1234").aceito);
    p.tmr1Timer();
    QCOMPARE(painel(p, 2), QStringLiteral("Usuario: NIVEL4"));
    const QString depoisDoSucesso = estado(p);
    fx->mensagens.shown.clear();

    // A wrong password for the same user denies access, empties the boxes and takes the window
    // back to its start state, with nobody logged in.
    const auto t = ShellFixture::entrar(p, "NIVEL4", "errada");
    QVERIFY(!t.aceito); // the window stays open for another try
    QVERIFY(t.caixasVazias);
    QCOMPARE(fx->mensagens.texts(), QStringList{"acesso negado"});
    QVERIFY(estado(p) != depoisDoSucesso);
    QCOMPARE(estado(p), inicio);
    QCOMPARE(app::nivelLogado(), 0);
    QCOMPARE(app::usuarioLogado(), QString());
    p.tmr1Timer();
    QCOMPARE(painel(p, 2), TFormPrincipal::msgComoEntrar());
}

void TstMainWindow::credentialsAreValues_data()
{
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<bool>("aceito");
    // digitado is what the user box shows after typing; the box upper-cases, so "nivel3" shows as
    // "NIVEL3".
    QTest::newRow("quote in the password") << "ASPAS"
                                           << "A'B"
                                           << "ASPAS" << true;
    QTest::newRow("quote trick in the password") << "ASPAS"
                                                 << "' or '1'='1"
                                                 << "ASPAS" << false;
    QTest::newRow("quote trick in the user") << "x' or 'a'='a"
                                             << "1234"
                                             << "X' OR 'A'='A" << false;
    QTest::newRow("typed in lower case") << "nivel3"
                                         << "1234"
                                         << "NIVEL3" << true;
    QTest::newRow("stored in lower case") << "minusc"
                                          << "x"
                                          << "MINUSC" << false;
    QTest::newRow("password is exact") << "NIVEL3"
                                       << "12345"
                                       << "NIVEL3" << false;
}

void TstMainWindow::credentialsAreValues()
{
    QFETCH(QString, usuario);
    QFETCH(QString, senha);
    QFETCH(QString, digitado);
    QFETCH(bool, aceito);
    TFormPrincipal p;
    const auto t = ShellFixture::entrar(p, usuario, senha);
    QCOMPARE(t.usuarioDigitado, digitado);
    QCOMPARE(t.aceito, aceito);
    // Exactly one message per attempt: the greeting, or "acesso negado" when the login is refused.
    QCOMPARE(fx->mensagens.texts().size(), 1);
    QCOMPARE(fx->mensagens.texts().first() == "acesso negado", !aceito);
}

void TstMainWindow::statusBar()
{
    TFormPrincipal p;
    // Set before the login, so the first tick shows that time and the date in the Portuguese long
    // form.
    fx->clock.set(QDateTime(QDate(2024, 3, 5), QTime(7, 41, 9)));
    QVERIFY(ShellFixture::entrar(p, "NIVEL7", "1234").aceito);
    p.tmr1Timer();
    QCOMPARE(painel(p, 0), QStringLiteral("07:41:09"));
    QCOMPARE(painel(p, 1), QStringLiteral("terça-feira, 5 de março de 2024"));
    QCOMPARE(painel(p, 2), QStringLiteral("Usuario: NIVEL7"));
    QCOMPARE(painel(p, 3), QString());
    QCOMPARE(painel(p, 4), QStringLiteral("Versão....:") + QStringLiteral(MIRABELTA_VERSION));
    QCOMPARE(p.findChild<QLabel *>("painel0")->alignment(), Qt::AlignCenter);
    QCOMPARE(p.statusBar()->font().pointSize(), 11);
    // The clock runs by itself, once a second.
    QTimer *tmr1 = p.findChild<QTimer *>("tmr1");
    QVERIFY(tmr1->isActive());
    QCOMPARE(tmr1->interval(), 1000);
    // Just past midnight on the next day. The 2.5 s wait covers two ticks of the 1000 ms clock
    // timer, and the date panel follows too.
    fx->clock.set(QDateTime(QDate(2024, 3, 6), QTime(0, 0, 1)));
    QTRY_COMPARE_WITH_TIMEOUT(painel(p, 0), QStringLiteral("00:00:01"), 2500);
    QCOMPARE(painel(p, 1), QStringLiteral("quarta-feira, 6 de março de 2024"));
}

void TstMainWindow::shutdownTimer_data()
{
    QTest::addColumn<QList<int>>("niveis");
    QTest::addColumn<QTime>("hora");
    QTest::addColumn<bool>("termina");
    // Levels 1, 2, 4, 5 and 6 shut down from 20:00:00 on, as late as 23:59:59. Levels 3, 7 and 10
    // never do, and the last login decides: 1 followed by 3, 7 or a failure does not.
    for (int n : {1, 2, 4, 5, 6})
        QTest::addRow("level %d at 20:00:00", n) << QList<int>{n} << QTime(20, 0, 0) << true;
    QTest::newRow("level 1 at 19:59:59") << QList<int>{1} << QTime(19, 59, 59) << false;
    QTest::newRow("level 6 at 23:59:59") << QList<int>{6} << QTime(23, 59, 59) << true;
    QTest::newRow("level 7 at 21:00") << QList<int>{7} << QTime(21, 0) << false;
    QTest::newRow("level 10 at 20:00") << QList<int>{10} << QTime(20, 0) << false;
    QTest::newRow("level 3 at 20:30") << QList<int>{3} << QTime(20, 30) << false;
    QTest::newRow("level 1 then 3 at 20:30") << QList<int>{1, 3} << QTime(20, 30) << false;
    QTest::newRow("level 1 then 7 at 20:30") << QList<int>{1, 7} << QTime(20, 30) << false;
    QTest::newRow("level 1 then a failure at 20:30") << QList<int>{1, 0} << QTime(20, 30) << false;
}

void TstMainWindow::shutdownTimer()
{
    QFETCH(QList<int>, niveis);
    QFETCH(QTime, hora);
    QFETCH(bool, termina);
    TFormPrincipal p;
    // Results are not checked here; level 0 logs in as "NINGUEM", a failed attempt.
    for (int n : niveis)
        ShellFixture::entrar(p, n ? QStringLiteral("NIVEL%1").arg(n) : QStringLiteral("NINGUEM"), "1234");
    QCOMPARE(fx->terminou, 0);
    fx->clock.set(QDateTime(QDate(2024, 3, 5), hora));
    if (termina) {
        // hora_func ticks every 100 ms, so 1 s leaves room for several ticks.
        QTRY_VERIFY_WITH_TIMEOUT(fx->terminou > 0, 1000);
    } else {
        // 400 ms is four ticks of hora_func with no termination.
        QTest::qWait(400);
        QCOMPARE(fx->terminou, 0);
    }
    QVERIFY(fx->mensagens.texts().size() == niveis.size()); // greetings only: the shutdown says nothing
}

void TstMainWindow::f11OpensTheLogin()
{
    TFormPrincipal p;
    p.show();
    QVERIFY(QTest::qWaitForWindowActive(&p));
    QStringList abertas;
    app::Navigation::ScopedExibidor exibidor(
        [&](QWidget *tela) { abertas << tela->metaObject()->className(); });
    QTest::keyClick(&p, Qt::Key_F11);
    QCOMPARE(abertas, QStringList{"TFrm_login"});
}

void TstMainWindow::exitPaths_data()
{
    QTest::addColumn<QString>("caminho");
    QTest::addColumn<int>("resposta");
    QTest::addColumn<QString>("pergunta"); // empty: none asked
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<bool>("termina");
    QTest::addColumn<bool>("lancador");

    const QString sair = "Deseja Realmente Sair do Sistema?";
    // \r splits each question's heading from its sentence.
    const QString fechar = "A T E N Ç Ã O ! ! !\rRealmente deseja encerrar o sistema ? ? ?";
    const QString logoff = "A T E N Ç Ã O ! ! !\rDeseja Fechar o sistema ?";
    const QString atualizar = "A T E N Ç Ã O ! ! !\rDeseja fazer atualização ?";
    // kEnter is not a button the fixture returns. It means the real question is shown and Enter is
    // pressed on it.
    const int sim = QMessageBox::Yes, nao = QMessageBox::No, enter = kEnter;
    // Enter on the real question answers "Não" wherever the question ends or gives up something.
    QTest::newRow("Sair do Sistema, menu, Enter") << "SairdoSistema1" << enter << sair << "DAVURUR" << false << false;
    QTest::newRow("close box, Enter") << "close" << enter << fechar << "DAVURUR" << false << false;
    QTest::newRow("Logoff, menu, Enter") << "Logoff1" << enter << logoff << "DAVURUR" << false << false;
    QTest::newRow("Fazer Logoof, toolbar, Enter") << "btn5" << enter << logoff << "DAVURUR" << false << false;
    QTest::newRow("login Atualizar, Enter")
        << "btnatualizar" << enter << atualizar << "Norvalis SISTEMAS" << false << false;
    QTest::newRow("Sair do Sistema, menu, Yes")
        << "SairdoSistema1" << sim << sair << "DAVURUR" << true << false;
    QTest::newRow("Sair do Sistema, menu, No")
        << "SairdoSistema1" << nao << sair << "DAVURUR" << false << false;
    QTest::newRow("Sair do Sistema, toolbar, Yes") << "btnsair" << sim << sair << "DAVURUR" << true << false;
    QTest::newRow("close box, Yes") << "close" << sim << fechar << "DAVURUR" << true << false;
    QTest::newRow("close box, No") << "close" << nao << fechar << "DAVURUR" << false << false;
    QTest::newRow("Logoff, menu, Yes") << "Logoff1" << sim << logoff << "DAVURUR" << true << true;
    QTest::newRow("Logoff, menu, No") << "Logoff1" << nao << logoff << "DAVURUR" << false << false;
    QTest::newRow("Fazer Logoof, toolbar, Yes") << "btn5" << sim << logoff << "DAVURUR" << true << true;
    QTest::newRow("login Fechar") << "btn2" << sim << ""
                                  << "" << true << false;
    QTest::newRow("login Atualizar, Yes")
        << "btnatualizar" << sim << atualizar << "Norvalis SISTEMAS" << true << false;
    QTest::newRow("login Atualizar, No")
        << "btnatualizar" << nao << atualizar << "Norvalis SISTEMAS" << false << false;
}

void TstMainWindow::exitPaths()
{
    QFETCH(QString, caminho);
    QFETCH(int, resposta);
    QFETCH(QString, pergunta);
    QFETCH(QString, titulo);
    QFETCH(bool, termina);
    QFETCH(bool, lancador);
    TFormPrincipal p;
    QVERIFY(ShellFixture::entrar(p, "NIVEL10", "1234").aceito);
    p.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    const QString antes = estado(p);
    fx->mensagens.shown.clear();
    // The answer for the one question this path asks.
    fx->mensagens.answers << QMessageBox::StandardButton(resposta);
    // kEnter: the real question is shown and Enter pressed on it.
    DialogoComEnter dialogo(fx->mensagens);
    // The Enter dialog is put in front of the fixture only for kEnter; leaving scope removes it.
    std::optional<seams::ScopedMessages> comDialogo;
    if (resposta == kEnter)
        comDialogo.emplace(&dialogo);

    // The close box calls close(). A named action on the window is triggered. Anything else is a
    // login window button, found by name on a login built as a child of p.
    if (caminho == "close") {
        p.close();
    } else if (caminho.startsWith("btn") && p.findChild<QAction *>(caminho)) {
        p.findChild<QAction *>(caminho)->trigger();
    } else if (QAction *a = p.findChild<QAction *>(caminho)) {
        a->trigger();
    } else {
        TFrm_login login(&p);
        login.findChild<QPushButton *>(caminho)->click();
    }

    if (pergunta.isEmpty()) {
        QVERIFY(fx->mensagens.shown.isEmpty());
    } else {
        QCOMPARE(fx->mensagens.shown.size(), 1);
        const seams::MessageRequest &m = fx->mensagens.shown.first();
        QCOMPARE(m.text, pergunta);
        QCOMPARE(m.caption, titulo);
        QCOMPARE(m.icon, seams::Icon::Question);
        QCOMPARE(m.buttons, QMessageBox::Yes | QMessageBox::No);
        // No as the default is what makes Enter answer "Não", as dialogo.respostas confirms.
        QCOMPARE(m.defaultButton, QMessageBox::No);
        if (resposta == kEnter)
            QCOMPARE(dialogo.respostas, QList<QMessageBox::StandardButton>{QMessageBox::No});
    }
    QCOMPARE(fx->terminou, termina ? 1 : 0);
    // The launcher is started only when a logoff is confirmed.
    QCOMPARE(fx->shell.started, lancador ? QStringList{TFormPrincipal::caminhoLancador()} : QStringList());
    if (caminho == "btnatualizar")
        QCOMPARE(fx->shell.opened, termina ? QStringList{fx->inst.updateUrl()} : QStringList());
    // Nothing else changed: the window is still there with its menus.
    QVERIFY(p.isVisible());
    // Even when a termination was counted, the window stays with the access it had: the seam
    // counts without closing anything.
    QCOMPARE(estado(p), antes);
}

void TstMainWindow::addresses_data()
{
    QTest::addColumn<QString>("acao");
    QTest::addColumn<QString>("endereco");
    // _data functions run after initTestCase, so fx already exists here.
    QTest::newRow("Ficha de Matricula") << "FichadeMatricula1" << fx->inst.enrolmentFormUrl();
    QTest::newRow("Anydesk") << "Anydesk1" << fx->inst.remoteSupportUrl();
}

void TstMainWindow::addresses()
{
    QFETCH(QString, acao);
    QFETCH(QString, endereco);
    QVERIFY(!endereco.isEmpty());
    TFormPrincipal p;
    p.findChild<QAction *>(acao)->trigger();
    QCOMPARE(fx->shell.opened, QStringList{endereco});
    if (acao == "Anydesk1")
        QVERIFY(endereco.endsWith("/vodo/programas/tecnico/AnyDesk-5-3-3.exe"));
    // The calculator is a program started through the same seam, never an address (an opened
    // "calc.exe" would become http://calc.exe).
    fx->shell.opened.clear();
    p.findChild<QAction *>("btn4")->trigger();
    QCOMPARE(fx->shell.started.size(), 1);
    QVERIFY(fx->shell.opened.isEmpty());
    QCOMPARE(TFormPrincipal::programaCalculadora(true), QStringLiteral("calc.exe"));
#ifdef Q_OS_WIN
    const bool windows = true;
#else
    const bool windows = false;
#endif
    // On each platform, the single started command begins with that platform's calculator program.
    QVERIFY(fx->shell.started.first().startsWith(TFormPrincipal::programaCalculadora(windows)));
}

void TstMainWindow::loginShowsTheWorkstation_data()
{
    QTest::addColumn<bool>("ecoResponde");
    QTest::addColumn<QString>("ipExterno");
    // When the echo service answers, its address text is shown; when it fails, the label gives the
    // fixed error text.
    QTest::newRow("echo answers") << true << "Ip Externo.:203.0.113.9";
    QTest::newRow("echo fails") << false << "Ip Externo.:ERRO AO RECUPERAR IP";
}

void TstMainWindow::loginShowsTheWorkstation()
{
    QFETCH(bool, ecoResponde);
    QFETCH(QString, ipExterno);
    fx->http.ok = ecoResponde;
    // Closed first, so the test shows that opening the login reopens the dataset.
    DM->CDSlogin->close();
    TFrm_login login;
    login.show();
    QVERIFY(QTest::qWaitForWindowExposed(&login));
    QVERIFY(DM->CDSlogin->isActive());
    QCOMPARE(login.findChild<QLabel *>("lblversao")->text(),
             QStringLiteral("Versão....:") + MIRABELTA_VERSION);
    QVERIFY(login.findChild<QLabel *>("lbliplocal")->text().startsWith("Ip Local.:"));
    QCOMPARE(login.findChild<QLabel *>("lblipexterno")->text(), ipExterno);
    QCOMPARE(fx->http.urls, QStringList{fx->inst.ipEchoUrl()});
    // One request to the echo address, with a timeout above zero and at most 10 s.
    QVERIFY(fx->http.timeouts.first() > 0 && fx->http.timeouts.first() <= 10000);
    QVERIFY(login.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(login.findChild<QLineEdit *>("edtsenha")->echoMode(), QLineEdit::Password);
}

void TstMainWindow::loginTimers()
{
    TFrm_login login;
    bool conectado = false;
    // The connection check is replaced by the flag, so the status label can be driven both ways.
    login.setVerificadorConexao([&] { return conectado; });
    QTimer *rede = login.findChild<QTimer *>("rede");
    QTimer *versao = login.findChild<QTimer *>("versao");
    // 60 ms for the network check and 400 ms for the blink. Neither timer runs before the window
    // is shown.
    QCOMPARE(rede->interval(), 60);
    QCOMPARE(versao->interval(), 400);
    QVERIFY(!rede->isActive());
    login.show();
    QVERIFY(QTest::qWaitForWindowExposed(&login));
    QLabel *status = login.findChild<QLabel *>("lbl_rede");
    QTRY_COMPARE_WITH_TIMEOUT(status->text(), QStringLiteral("Status Internet: Desconectado"), 1000);
    conectado = true;
    QTRY_COMPARE_WITH_TIMEOUT(status->text(), QStringLiteral("Status Internet: Conectado"), 1000);
    // The version text blinks by its colour; the label stays shown, so nothing under it moves.
    QLabel *lblversao = login.findChild<QLabel *>("lblversao");
    // Lit while the text colour's alpha is above zero. The blink changes only the colour, never
    // the label's visibility.
    auto aceso = [lblversao] { return lblversao->palette().color(QPalette::WindowText).alpha() > 0; };
    QTRY_VERIFY_WITH_TIMEOUT(!aceso(), 1500);
    QTRY_VERIFY_WITH_TIMEOUT(aceso(), 1500);
    QVERIFY(!lblversao->isHidden());
    login.hide();
    // Hiding stops both timers; showing again starts both.
    QVERIFY(!rede->isActive());
    QVERIFY(!versao->isActive());
    // Shown again, by the program or by the window system (restored after a minimise), the
    // timers run again.
    login.show();
    QVERIFY(rede->isActive());
    QVERIFY(versao->isActive());
    // A minimise stops the network timer, and a restore runs both again.
    login.showMinimized();
    QTRY_VERIFY_WITH_TIMEOUT(!rede->isActive(), 1000);
    login.showNormal();
    QTRY_VERIFY_WITH_TIMEOUT(rede->isActive() && versao->isActive(), 1000);
    conectado = false;
    QTRY_COMPARE_WITH_TIMEOUT(status->text(), QStringLiteral("Status Internet: Desconectado"), 1000);
}

namespace {
double luminancia(QColor c)
{
    // Linearises an sRGB channel. Values up to 0.03928 are divided by 12.92; larger ones follow
    // the 2.4 power curve. The weights then give relative luminance: white is 1.0 and black is
    // 0.0.
    auto canal = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * canal(c.redF()) + 0.7152 * canal(c.greenF()) + 0.0722 * canal(c.blueF());
}
double contraste(QColor a, QColor b)
{
    const double la = luminancia(a), lb = luminancia(b);
    // (lighter + 0.05) / (darker + 0.05): white on black gives 1.05 / 0.05 = 21, and equal colours
    // give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
} // namespace

void TstMainWindow::loginTextsAreReadable()
{
    // Every text of the login window against what is painted behind it, at the worst 5 % of the
    // background pixels under it: a contrast of at least 4.5:1.
    TFrm_login login;
    login.show();
    QVERIFY(QTest::qWaitForWindowExposed(&login));
    QList<QLabel *> rotulos;
    QStringList textos;
    // Only labels shown with text are measured.
    for (QLabel *l : login.findChildren<QLabel *>())
        if (l->isVisible() && !l->text().isEmpty()) {
            rotulos << l;
            textos << l->text();
        }
    // Guards against the search finding fewer labels than the window shows.
    QVERIFY(rotulos.size() >= 6);
    // Texts are blanked to a space, so the grab shows only what is painted behind them. They are
    // restored right after.
    for (QLabel *l : std::as_const(rotulos))
        l->setText(QStringLiteral(" "));
    const QImage fundo = login.grab().toImage();
    for (int i = 0; i < rotulos.size(); ++i)
        rotulos[i]->setText(textos[i]);
    // When the variable names a directory, a screenshot of the finished window is saved there.
    if (const QString dir = qEnvironmentVariable("MIRABELTA_SHOTS"); !dir.isEmpty())
        login.grab().save(dir + QStringLiteral("/login.png"));
    for (int i = 0; i < rotulos.size(); ++i) {
        QLabel *l = rotulos[i];
        const QColor texto = l->palette().color(QPalette::WindowText);
        // The label's rectangle in login coordinates. Each pixel is scaled by the image-to-widget
        // size ratio, which covers a device pixel ratio other than 1.
        const QRect area(l->mapTo(&login, QPoint(0, 0)), l->size());
        QList<double> contrastes;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                contrastes << contraste(texto, fundo.pixelColor(x * fundo.width() / login.width(),
                                                                  y * fundo.height() / login.height()));
        std::sort(contrastes.begin(), contrastes.end());
        // Sorted ascending, index size/20 is the 5 % point of the worst contrasts; a label over
        // 400 pixels uses the 21st lowest.
        const double pior = contrastes[contrastes.size() / 20];
        QVERIFY2(pior >= 4.5, qPrintable(QStringLiteral("%1 (%2): %3:1").arg(l->objectName(), textos[i]).arg(pior)));
    }
}

void TstMainWindow::enterMovesOn()
{
    TFrm_login login;
    login.show();
    QVERIFY(QTest::qWaitForWindowActive(&login));
    auto *usuario = login.findChild<QLineEdit *>("edtusuario");
    auto *senha = login.findChild<QLineEdit *>("edtsenha");
    // The user box must hold the focus once the window is active.
    QTRY_VERIFY(usuario->hasFocus());
    QTest::keyClicks(usuario, "nivel2");
    // Return in the user box moves the focus to the password.
    QTest::keyClick(usuario, Qt::Key_Return);
    QVERIFY(senha->hasFocus());
    QTest::keyClicks(senha, "1234");
    QTest::keyClick(senha, Qt::Key_Enter);
    // Enter in the password box moves the focus on without pressing Login: no message, the window
    // stays, and the user text is upper-cased.
    QVERIFY(!senha->hasFocus());
    QVERIFY(fx->mensagens.shown.isEmpty()); // Enter never pressed "Login"
    QVERIFY(login.isVisible());
    QCOMPARE(usuario->text(), QStringLiteral("NIVEL2"));
}

void TstMainWindow::supportButtons_data()
{
    QTest::addColumn<QString>("controle");
    QTest::addColumn<QString>("endereco");
    QTest::newRow("Remoto") << "bntremoto" << fx->inst.remoteSupportUrl();
    QTest::newRow("Whatsapp") << "btn_zap" << fx->inst.supportChatUrl();
    QTest::newRow("contact label") << "lblcontato" << fx->inst.supportChatUrl();
    QTest::newRow("Video Aula") << "btn3" << fx->inst.helpVideosUrl();
}

void TstMainWindow::supportButtons()
{
    QFETCH(QString, controle);
    QFETCH(QString, endereco);
    TFrm_login login;
    login.show();
    QVERIFY(QTest::qWaitForWindowExposed(&login));
    // Most support controls are push buttons. The contact label has none, so it gets a mouse
    // click.
    if (auto *b = login.findChild<QPushButton *>(controle))
        b->click();
    else
        QTest::mouseClick(login.findChild<QLabel *>(controle), Qt::LeftButton);
#ifdef Q_OS_WIN
    // On Windows the help videos are started as a browser command with the address, not opened as
    // an address.
    if (controle == "btn3") {
        QCOMPARE(fx->shell.started, QStringList{"chrome.exe " + endereco});
        return;
    }
#endif
    QCOMPARE(fx->shell.opened, QStringList{endereco});
    QVERIFY(fx->terminou == 0);
    if (controle == "btn_zap")
        QVERIFY(endereco.contains("/send?phone="));
    // The contact label's tool tip is checked on every row, whatever control was clicked.
    QCOMPARE(login.findChild<QLabel *>("lblcontato")->toolTip(),
             QStringLiteral("Clique aqui para ir para site de suporte"));
}

QTEST_MAIN(TstMainWindow)
#include "tst_MainWindow.moc"
