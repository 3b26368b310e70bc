// The sector screens and what opens what: titles, the screens that ignore their close command,
// F11, every menu item and picture routed through the navigation table, the opening modes, and
// the early-childhood screen.
#include "EntradasSemTela.h"
#include "ShellFixture.h"
#include "shell/TFormTela.h"
#include "shell/TelaSetor.h"
#include "reports/ReportSeams.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace {

// Looks the class up in the navigation table and builds it with its own factory, with no parent; a
// missing row or a row without a factory aborts the whole run with qFatal instead of failing one
// test. The caller owns the result through the unique_ptr.
std::unique_ptr<QWidget> criar(const QString &classe)
{
    const app::Destino *d = app::Navigation::destino(classe);
    if (!d || !d->criar)
        qFatal("no row for %s", qPrintable(classe));
    return std::unique_ptr<QWidget>(d->criar(nullptr));
}

// Presses a menu item or a picture of `tela` by objectName.
bool acionar(QWidget *tela, const QString &controle)
{
    // The picture button is searched before the menu item, so when both carry the same objectName
    // the button is the one pressed. A false result lets the caller report a missing control
    // instead of passing silently.
    if (auto *b = tela->findChild<QToolButton *>(controle)) {
        b->click();
        return true;
    }
    if (auto *a = tela->findChild<QAction *>(controle)) {
        a->trigger();
        return true;
    }
    return false;
}

} // namespace

// Builds one shared fixture for the whole run. Each test builds its own screens from the
// navigation table and watches what opening them requests, shows, previews or announces.
class TstSectorScreens : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void screens_data();
    void screens();
    void wiring_data();
    void wiring();
    void enturmacaoIsAnnounced();
    void openingModes_data();
    void openingModes();
    void reusedScreensKeepTheirState();
    void earlyChildhoodScreen();
    void pictureButtonsShareOneLook();

private:
    // Created once in initTestCase and reset in cleanupTestCase; init clears its recorded messages
    // so each test sees only its own boxes.
    std::unique_ptr<ShellFixture> fx;
};

void TstSectorScreens::initTestCase()
{
    fx = std::make_unique<ShellFixture>();
    ShellFixture::instalacaoAoLadoDoPrograma();
}

void TstSectorScreens::init()
{
    // Without this, a message box left by an earlier test would fail the checks on fx->mensagens
    // in the next one.
    fx->mensagens.shown.clear();
}

void TstSectorScreens::cleanupTestCase()
{
    // Releases the fixture at the end of the run instead of waiting for the test object to be
    // destroyed.
    fx.reset();
}

void TstSectorScreens::screens_data()
{
    QTest::addColumn<QString>("classe");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<bool>("fechaPelaBarra");
    QTest::addColumn<bool>("f11Fecha");
    QTest::addColumn<QString>("figuraSair"); // empty: the screen has no exit picture
    // fechaPelaBarra false means the screen stays open when told to close; f11Fecha says whether
    // F11 hides it. For example, the human resources row closes both ways, while the schools'
    // staff row closes by its bar but not by F11.
    QTest::newRow("schools") << "TFormTelaEscolas"
                             << "SME - GERENCIAMENTO DAVURUR" << false << false << "imgsair";
    QTest::newRow("school life") << "TFormTelaVidaEscolar"
                                 << "SME - GERENCIAMENTO VIDA DAVURUR" << false << true << "imgsair";
    QTest::newRow("human resources") << "TFormTelaRH"
                                     << "SME - RECURSOS HUMANOS" << true << true << "imgsair";
    QTest::newRow("schools' staff") << "TFormTelaEscolasRH"
                                    << "SME - RH ESCOLA" << true << false << "";
    QTest::newRow("pedagogical") << "TFormTelaPedagogico"
                                 << "SME - SETOR PEDAGOGICO" << false << false << "";
}

void TstSectorScreens::screens()
{
    QFETCH(QString, classe);
    QFETCH(QString, titulo);
    QFETCH(bool, fechaPelaBarra);
    QFETCH(bool, f11Fecha);
    QFETCH(QString, figuraSair);
    auto tela = criar(classe);
    // The title must match exactly, and the screen must already be maximized when built, before it
    // is first shown.
    QCOMPARE(tela->windowTitle(), titulo);
    QVERIFY(tela->windowState() & Qt::WindowMaximized);

    tela->show();
    QVERIFY(QTest::qWaitForWindowActive(tela.get()));
    // For a screen that closes, Escape then goes to a hidden window and it stays hidden. So the
    // Escape check only tells something on screens that ignore close.
    tela->close();
    QCOMPARE(tela->isVisible(), !fechaPelaBarra);
    QTest::keyClick(tela.get(), Qt::Key_Escape);
    QCOMPARE(tela->isVisible(), !fechaPelaBarra);

    tela->show();
    QVERIFY(QTest::qWaitForWindowActive(tela.get()));
    // The screen is shown again first because the close test above may have hidden it.
    QTest::keyClick(tela.get(), Qt::Key_F11);
    QCOMPARE(tela->isVisible(), !f11Fecha);

    tela->show();
    // The "Sair2" menu item must hide every sector screen. The exit picture is pressed only on
    // rows that name one.
    QVERIFY(acionar(tela.get(), "Sair2"));
    QVERIFY(!tela->isVisible());
    if (!figuraSair.isEmpty()) {
        tela->show();
        QVERIFY(acionar(tela.get(), figuraSair));
        QVERIFY(!tela->isVisible());
    }
}

void TstSectorScreens::wiring_data()
{
    QTest::addColumn<QString>("tela");
    QTest::addColumn<QString>("controle");
    QTest::addColumn<QString>("destino"); // empty: the item does nothing
    // Each row is named "screen control". An empty destino means pressing the control must request
    // no screen at all.
    auto row = [](const char *tela, const char *controle, const char *destino) {
        QTest::addRow("%s %s", tela, controle) << tela << controle << destino;
    };
    const char *p = "TFormPrincipal";
    row(p, "Cadastros2", "TFormTelaEscolas");
    row(p, "Administracao1", "TFormTelaEscolasRH");
    row(p, "SetorVidaEscolar", "TFormTelaVidaEscolar");
    row(p, "AcessoRH1", "TFormTelaRH");
    row(p, "AcessoTransportes1", "TFormCadastroControleTransporte");
    row(p, "AcessoPedaggico1", "TFormTelaPedagogico");
    row(p, "AcessoVagas1", "TFormCadastroVagas");
    row(p, "RelacaodedocumentosparaMatricula1", "TRelDocMatricula");
    row(p, "PainelVagasFila1", "TFormPainelVagasFila");
    row(p, "Presidente1", "TFormCadastroPresidente");
    row(p, "CronogramaEscolar1", "TFormCadastroCronogramaEscolar");
    row(p, "Usuarios1", "TFormCadastroUsuario");
    // Two controls of the main window, a menu item and a button, are expected to lead to the same
    // destination; the login screen below is wired the same way.
    row(p, "btn1", "TFormCadastroUsuario");
    row(p, "Logs1", "TFormCadastroLogs");
    row(p, "Folha1", "TFormImportar");
    row(p, "VerFolha1", "TFormImportarExcel");
    row(p, "ApagarDados1", "TFormManutencaoDados");
    row(p, "Login1", "TFrm_login");
    row(p, "btnacesso", "TFrm_login");
    row(p, "AlterarSenhaUsuario1", "TFormAlterarUsuario");

    const char *e = "TFormTelaEscolas";
    row(e, "Alunos1", "TFormCadastroAluno");
    row(e, "Escolas1", "TFormCadastroEscola");
    row(e, "imgescola", "TFormCadastroEscola");
    row(e, "Serie1", "TFormCadastroSerie");
    row(e, "Turno1", "TFormCadastroTurno");
    row(e, "Vagas1", "TFormCadastroVagas");
    row(e, "imgvagas", "TFormCadastroVagas");
    row(e, "Turmas1", "TFormCadastroTurmas");
    row(e, "CadastroEscolar1", "TFormCadastroAlunoAnual");
    row(e, "imgalunos", "TFormCadastroAlunoAnual");
    row(e, "CMEICRECHE1", "TFormTela");
    row(e, "ProcurarVagas1", "TFormPesquisaEncaminhamentoAvancada");
    row(e, "DocumentosparaMatricular1", "TRelDocMatricula");
    row(e, "PainelVagasFila1", "TFormPainelVagasFila");

    const char *v = "TFormTelaVidaEscolar";
    row(v, "Encaminhamento1", "TFormCadastroEncaminhamento");
    row(v, "imgencaminhamento", "TFormCadastroEncaminhamento");
    row(v, "Vagas1", "TFormCadastroVagas");
    row(v, "imgvagas", "TFormCadastroVagas");
    row(v, "Alunos1", "TFormCadastroAluno");
    row(v, "DocumentosparaMatricular1", "TRelDocMatricula");
    row(v, "PainelVagasFila1", "TFormPainelVagasFila");

    const char *r = "TFormTelaRH";
    row(r, "Patrimonio1", "TFormCadastroPatrimonio");
    row(r, "imgpatrimonio", "TFormCadastroPatrimonio");
    row(r, "Funcionario1", "TFormCadastroFuncionario");
    row(r, "imgfuncionarios", "TFormCadastroFuncionario");
    row(r, "FolhadePonto1", "TFormRHFreqCadastro");
    row(r, "imgfrequencia", "TFormRHFreqCadastro");
    row(r, "Cargo1", "TFormCadastroCargo");
    // The same objectName leads elsewhere on another screen: here Vagas1 opens the advanced
    // referral search, not the vacancy registry. This is why rows are keyed by screen and control
    // together.
    row(r, "Vagas1", "TFormPesquisaEncaminhamentoAvancada");
    row(r, "Alunos1", "TFormPesquisaCadastroEscolar");
    row(r, "Vagas2", "TFormCadastroVagasPesquisa");

    row("TFormTelaEscolasRH", "Funcionarios1", "TFormPesquisaFuncionario");

    const char *g = "TFormTelaPedagogico";
    row(g, "EquipeTecnica1", "TFormCadastroEquipeTecnica");
    row(g, "DocumentosparaMatricular1", "TRelDocMatricula");
    row(g, "Alunos1", "TFormPesquisaCadastroEscolar");
    row(g, "FiladeEspera1", "TFormPesquisaEncaminhamentoAvancada");
    row(g, "Vagas1", "TFormCadastroVagasPesquisa");

    // The entries that do nothing at all, from the one list of entries without a screen.
    for (auto it = kSemTela.cbegin(); it != kSemTela.cend(); ++it)
        if (it.value() == QLatin1String("nada")) {
            // Keys of kSemTela are "screen/control" with the screen named without its leading T.
            // For example, "FormTelaEscolas/X" becomes screen "TFormTelaEscolas" and control "X".
            // section(1) keeps everything after the first slash. Only entries listed as "nada"
            // become rows here.
            const QString tela = QLatin1Char('T') + it.key().section(QLatin1Char('/'), 0, 0);
            const QString controle = it.key().section(QLatin1Char('/'), 1);
            QTest::addRow("%s %s", qPrintable(tela), qPrintable(controle)) << tela << controle << QString();
        }
}

void TstSectorScreens::wiring()
{
    QFETCH(QString, tela);
    QFETCH(QString, controle);
    QFETCH(QString, destino);
    // The main window is built directly; every other origin is built through its row in the
    // navigation table.
    std::unique_ptr<QWidget> origem =
        tela == "TFormPrincipal" ? std::make_unique<TFormPrincipal>() : criar(tela);
    // The wiring, not the levels: every item of the main window is made available first.
    for (QAction *a : origem->findChildren<QAction *>())
        a->setEnabled(true);
    QStringList pedidos, mostradas;
    // The observer records every class name sent to navigation, and the exibidor records the class
    // of every widget navigation shows. Both are scoped to this test only.
    app::Navigation::ScopedObservador observador([&](const QString &classe) { pedidos << classe; });
    app::Navigation::ScopedExibidor exibidor([&](QWidget *w) { mostradas << w->metaObject()->className(); });
    // While the guard lives, document previews are recorded in previa, so the test can check
    // whether a preview was asked for.
    reports::RecordingPreview previa;
    reports::ScopedPreview previaGuard(&previa);
    QVERIFY2(acionar(origem.get(), controle), "no such control");
    // Exactly one request, naming the expected class, or no request at all for the empty rows.
    QCOMPARE(pedidos, destino.isEmpty() ? QStringList() : QStringList{destino});
    const app::Destino *d = app::Navigation::destino(destino);
    // The isEmpty test comes first so the table is never read for an empty destination. A row that
    // exists but has no screen in the program must be requested, yet neither shown nor previewed.
    if (destino.isEmpty() || !d->disponivel()) {
        QVERIFY(mostradas.isEmpty());
        QVERIFY(previa.shown.isEmpty());
    } else if (d->abertura == app::Abertura::Previa) {
        QCOMPARE(previa.shown.size(), 1);
        // A document preview must be parented to the window whose control asked for it.
        QCOMPARE(previa.shown.first().parent, origem.get());
    } else {
        QCOMPARE(mostradas.size(), 1);
    }
    // In every row, no message box may appear.
    QVERIFY(fx->mensagens.shown.isEmpty());
}

void TstSectorScreens::enturmacaoIsAnnounced()
{
    auto tela = criar("TFormTelaEscolas");
    // Any request to navigation fails the test: this entry only announces a message and must open
    // nothing.
    app::Navigation::ScopedObservador observador([](const QString &classe) { QFAIL(qPrintable(classe)); });
    QVERIFY(acionar(tela.get(), "Enturmacao1"));
    // The message list must hold exactly this one text and nothing else.
    QCOMPARE(fx->mensagens.texts(), QStringList{"Em construcão!!!"});
}

void TstSectorScreens::openingModes_data()
{
    QTest::addColumn<QString>("classe");
    QTest::addColumn<int>("abertura");
    QTest::addColumn<QString>("abrirAntes");
    // The column holds int, so the enum values are cast both here and in the comparison in
    // openingModes.
    const int modal = int(app::Abertura::Modal), reutilizada = int(app::Abertura::Reutilizada);
    // The third column names the dataset that is opened before the screen; an empty string means
    // none is opened.
    QTest::newRow("advanced referral search")
        << "TFormPesquisaEncaminhamentoAvancada" << reutilizada << "cdsaluno";
    for (const char *c : {"TFormCadastroPatrimonio", "TFormCadastroFuncionario", "TFormCadastroCargo",
                          "TFormPesquisaCadastroEscolar"})
        QTest::newRow(c) << c << reutilizada << "";
    QTest::newRow("enrolment documents") << "TRelDocMatricula" << int(app::Abertura::Previa) << "";
    for (const char *c : {"TFormCadastroVagas", "TFormCadastroVagasPesquisa", "TFormRHFreqCadastro",
                          "TFrm_login", "TFormCadastroLogs", "TFormTela"})
        QTest::newRow(c) << c << modal << "";
}

void TstSectorScreens::openingModes()
{
    QFETCH(QString, classe);
    QFETCH(int, abertura);
    QFETCH(QString, abrirAntes);
    const app::Destino *d = app::Navigation::destino(classe);
    QVERIFY(d);
    // Only the table's declared opening mode and prior dataset are checked here; actually opening
    // the screens is covered by reusedScreensKeepTheirState.
    QCOMPARE(int(d->abertura), abertura);
    QCOMPARE(d->abrirAntes, abrirAntes);
}

void TstSectorScreens::reusedScreensKeepTheirState()
{
    // A screen made here stands for any reused one: kept between openings with what was typed,
    // made again once it disposed of itself; a modal one is gone after its opening.
    int criadas = 0;
    // This test row counts every time its factory runs. Each run builds a dialog holding one line
    // edit, so typed text can be checked across openings.
    app::Destino reutilizada{"TFormDeTeste",
                             app::Abertura::Reutilizada,
                             "cdsaluno",
                             [&](QWidget *origem) -> QWidget * {
                                 ++criadas;
                                 auto *w = new QDialog(origem);
                                 new QLineEdit(w);
                                 return w;
                             },
                             {}};
    QList<QPointer<QWidget>> mostradas;
    app::Navigation::ScopedExibidor exibidor([&](QWidget *w) { mostradas << w; });
    // The dataset is closed first, so the isActive check below proves that abrir opened it.
    DM->cdsaluno->close();
    QWidget *primeira = app::Navigation::abrir(reutilizada, nullptr);
    QVERIFY(DM->cdsaluno->isActive()); // the referral dataset is opened first
    primeira->findChild<QLineEdit *>()->setText("MARIA");
    // A second opening must return the same widget with the typed text intact, and the factory
    // count must stay at 1.
    QWidget *segunda = app::Navigation::abrir(reutilizada, nullptr);
    QCOMPARE(segunda, primeira);
    QCOMPARE(segunda->findChild<QLineEdit *>()->text(), QStringLiteral("MARIA"));
    QCOMPARE(criadas, 1);
    delete primeira; // its own close handling disposed of it
    // After the kept screen is deleted, opening again must build a new one, so the count becomes 2
    // rather than reusing a dangling pointer.
    QVERIFY(app::Navigation::abrir(reutilizada, nullptr));
    QCOMPARE(criadas, 2);
    QVERIFY(app::Navigation::reutilizada("TFormDeTeste"));
    // Releasing clears the kept screens, so the class is no longer registered as reused.
    app::Navigation::liberarReutilizadas();
    QVERIFY(!app::Navigation::reutilizada("TFormDeTeste"));

    app::Destino modal = reutilizada;
    modal.abertura = app::Abertura::Modal;
    mostradas.clear();
    QWidget *origem = new QWidget;
    // The modal copy is shown exactly once. The QPointer is already null when abrir returns, which
    // proves the modal screen is destroyed after its single opening and never kept.
    app::Navigation::abrir(modal, origem);
    QCOMPARE(mostradas.size(), 1);
    QVERIFY(mostradas.first().isNull());
    delete origem;
}

void TstSectorScreens::earlyChildhoodScreen()
{
    TFormPrincipal p;
    // Logging in at level 2 gives the screen a user name to show in lblusuario.
    QVERIFY(ShellFixture::entrar(p, "NIVEL2", "1234").aceito);
    fx->clock.set(QDateTime(QDate(2024, 3, 5), QTime(7, 41, 9)));
    auto tela = criar("TFormTela");
    QVERIFY(tela->windowFlags() & Qt::FramelessWindowHint);
    tela->show();
    QVERIFY(QTest::qWaitForWindowExposed(tela.get()));
    QCOMPARE(tela->findChild<QLabel *>("lblusuario")->text(), QStringLiteral("USUÁRIO: NIVEL2"));
    // The clock labels read the fixture's clock: 07:41:09 becomes "07:41:09", and the date appears
    // in the long Portuguese form.
    QCOMPARE(tela->findChild<QLabel *>("painel0")->text(), QStringLiteral("07:41:09"));
    QCOMPARE(tela->findChild<QLabel *>("painel1")->text(), QStringLiteral("terça-feira, 5 de março de 2024"));
    fx->clock.set(QDateTime(QDate(2024, 3, 5), QTime(7, 41, 30)));
    // After the clock moves 21 seconds, the screen's own refresh must pick up the new time within
    // 2.5 s.
    QTRY_COMPARE_WITH_TIMEOUT(tela->findChild<QLabel *>("painel0")->text(), QStringLiteral("07:41:30"), 2500);

    QWidget *menu = tela->findChild<QWidget *>("pnlmenu");
    auto *botaoMenu = tela->findChild<QAbstractButton *>("btnmenu");
    const QList<QAbstractButton *> botoes = menu->findChildren<QAbstractButton *>();
    // The menu panel must hold exactly two buttons; the caption checks below assume no others.
    QCOMPARE(botoes.size(), 2);
    // Open or closed, no caption is cut: closed, the buttons show their pictures alone.
    auto legendasInteiras = [&](bool aberto) {
        for (QAbstractButton *b : botoes) {
            // An open menu needs captions on its buttons and a closed one needs none. In both
            // states each button keeps an icon and a tooltip.
            if (aberto != !b->text().isEmpty() || b->icon().isNull() || b->toolTip().isEmpty())
                return false;
            // A button must not be narrower than its size hint and must not reach past the panel's
            // right edge; either would cut its caption.
            if (b->sizeHint().width() > b->width() || b->x() + b->width() > menu->width())
                return false;
        }
        return true;
    };
    QCOMPARE(menu->width(), 160);
    // QTRY is used because the panel width is checked at once, but the buttons may only settle
    // after events are processed.
    QTRY_VERIFY(legendasInteiras(true));
    QCOMPARE(botaoMenu->text(), QStringLiteral("MENU"));
    botaoMenu->click();
    QCOMPARE(menu->width(), 40);
    QTRY_VERIFY(legendasInteiras(false));
    botaoMenu->click();
    QCOMPARE(menu->width(), 160);
    QTRY_VERIFY(legendasInteiras(true));
    // The tooltip and the caption differ ("Escola" against "Escolas"), so both are checked
    // separately.
    QCOMPARE(tela->findChild<QAbstractButton *>("btnescolas")->toolTip(), QStringLiteral("Escola"));
    QCOMPARE(tela->findChild<QAbstractButton *>("btnescolas")->text(), QStringLiteral("Escolas"));

    // A screenshot is saved only when MIRABELTA_SHOTS names a folder.
    if (const QString dir = qEnvironmentVariable("MIRABELTA_SHOTS"); !dir.isEmpty())
        tela->grab().save(dir + QStringLiteral("/TFormTela.png"));
    tela->findChild<QPushButton *>("btnfechar")->click();
    QVERIFY(!tela->isVisible());
}

void TstSectorScreens::pictureButtonsShareOneLook()
{
    // Whatever size the figure itself has, every picture button shows it at one size on the same
    // tile, with its caption under it.
    int botoes = 0;
    for (const char *classe :
         {"TFormTelaEscolas", "TFormTelaVidaEscolar", "TFormTelaRH", "TFormTelaEscolasRH", "TFormTelaPedagogico"}) {
        auto tela = criar(QString::fromLatin1(classe));
        if (const QString dir = qEnvironmentVariable("MIRABELTA_SHOTS"); !dir.isEmpty())
            tela->grab().save(dir + QLatin1Char('/') + QString::fromLatin1(classe) + QStringLiteral(".png"));
        for (QToolButton *b : tela->findChildren<QToolButton *>()) {
            // Only tool buttons whose objectName starts with "img" are treated as picture buttons.
            if (!b->objectName().startsWith(QLatin1String("img")))
                continue;
            ++botoes;
            const QString nome = QString::fromLatin1(classe) + QLatin1Char('/') + b->objectName();
            QCOMPARE(b->iconSize(), QSize(TelaSetor::kLadoLadrilho, TelaSetor::kLadoLadrilho));
            QCOMPARE(b->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
            // The icon rendered at the button's icon size must come out at exactly that size, or
            // the pixel probes below would read the wrong places.
            const QImage figura = b->icon().pixmap(b->iconSize()).toImage();
            QVERIFY2(figura.size() == b->iconSize(), qPrintable(nome));
            // The tile at its edge, the figure filling its middle fifth to four fifths.
            const int lado = TelaSetor::kLadoLadrilho;
            // A pixel 6 px in from the left edge, at mid-height, must show the tile colour,
            // proving the tile reaches the edge.
            QVERIFY2(figura.pixelColor(6, lado / 2) == TelaSetor::corLadrilho(), qPrintable(nome));
            int desenhados = 0;
            // Counts the non-tile pixels in the middle square. With a side of 100, that square
            // runs from 20 to 79, and more than 200 pixels must differ from the tile colour.
            for (int y = lado / 5; y < lado * 4 / 5; ++y)
                for (int x = lado / 5; x < lado * 4 / 5; ++x)
                    desenhados += figura.pixelColor(x, y) != TelaSetor::corLadrilho();
            QVERIFY2(desenhados > lado * lado / 50, qPrintable(nome));
        }
    }
    // At least ten picture buttons must exist across the five screens, so the loop cannot pass by
    // finding none.
    QVERIFY(botoes >= 10);
}

QTEST_MAIN(TstSectorScreens)
#include "tst_SectorScreens.moc"
