// Every entry alive: logged in at level 10 through the login window, every menu entry and picture
// of the main window and of each sector screen is pressed as the clerk presses it; each one opens
// its window (shown modally, as the program shows it, then closed) or its document preview,
// without an error box, and every screen of the navigation table is reached this way. The entries
// that do something other than open a screen, and those that do nothing, are listed below.
#include "ShellFixture.h"
#include "reports/ReportSeams.h"
#include "shell/TelaSetor.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace {

// Entries that open no screen: "window objectName/entry objectName" and what they do instead.
const QHash<QString, QString> kSemTela = {
    // The main window.
    {"FormPrincipal/Atendimentos1", "nada"},
    {"FormPrincipal/Encaminhamento1", "nada"},
    {"FormPrincipal/Suporte1", "nada"},
    {"FormPrincipal/Versao1", "nada"},
    {"FormPrincipal/Rede1", "nada"},
    {"FormPrincipal/Anydesk1", "programa de acesso remoto"},
    {"FormPrincipal/btn4", "calculadora"},
    {"FormPrincipal/Logoff1", "encerra a sessão"},
    {"FormPrincipal/btn5", "encerra a sessão"},
    {"FormPrincipal/SairdoSistema1", "encerra o programa"},
    {"FormPrincipal/btnsair", "encerra o programa"},
    // The sector screens.
    {"FormTelaEscolas/ESCOLASMUNICIPAIS1", "nada"},
    {"FormTelaEscolas/Enturmacao1", "aviso \"Em construcão!!!\""},
    {"FormTelaVidaEscolar/Atendimento1", "nada"},
    {"FormTelaVidaEscolar/imgatendimento", "nada"},
    {"FormTelaVidaEscolar/Pesquisas1", "nada"},
    {"FormTelaVidaEscolar/FolhaparaAssinar1", "nada"},
    {"FormTelaVidaEscolar/PesquisarEscolas1", "nada"},
};

// The entries that leave a sector screen.
bool saiDaTela(const QString &entrada)
{
    return entrada == QLatin1String("Sair2") || entrada == QLatin1String("imgsair");
}

// The entries of a window: menu items (not the submenus that hold them) and picture buttons,
// by objectName, in the order they were made.
QList<QObject *> entradasDe(QWidget *tela)
{
    QList<QObject *> out;
    for (QAction *a : tela->findChildren<QAction *>())
        if (!a->objectName().isEmpty() && !a->menu() && !a->isSeparator() && !a->text().isEmpty())
            out << a;
    for (QToolButton *b : tela->findChildren<QToolButton *>())
        if (!b->objectName().isEmpty() && !b->defaultAction() && !qobject_cast<QMenu *>(b->parent()))
            out << b;
    return out;
}

void acionar(QObject *entrada)
{
    if (auto *a = qobject_cast<QAction *>(entrada))
        a->trigger();
    else
        static_cast<QToolButton *>(entrada)->click();
}

// Closes a window as the clerk would: its close box, else its own "Sair".
bool fechar(QWidget *w)
{
    w->close();
    QApplication::processEvents();
    if (!w->isVisible())
        return true;
    for (QAction *a : w->findChildren<QAction *>())
        if (saiDaTela(a->objectName()) || a->objectName() == QLatin1String("bntsair")) {
            a->trigger();
            QApplication::processEvents();
            return !w->isVisible();
        }
    for (QPushButton *b : w->findChildren<QPushButton *>())
        if (b->text().remove(QLatin1Char('&')).compare(QLatin1String("Sair"), Qt::CaseInsensitive) == 0) {
            b->click();
            QApplication::processEvents();
            return !w->isVisible();
        }
    return false;
}

} // namespace

class TstPercurso : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void everyEntryOpensAndCloses();

private:
    // Presses every entry of `tela` and checks what each did; `tela` is open meanwhile.
    void percorrer(QWidget *tela);

    std::unique_ptr<ShellFixture> fx;
    QStringList abertas;     // the screens and documents opened, by table row
    QStringList problemas;   // what went wrong, entry by entry
    QStringList percorridas; // the windows walked
};

void TstPercurso::initTestCase()
{
    fx = std::make_unique<ShellFixture>();
    // The documents read the installation data beside the program, as the installed program does.
    const QDir origem(QStringLiteral(MIRABELTA_SOURCE_DIR "/installation"));
    const QDir destino(QCoreApplication::applicationDirPath());
    for (const QString &nome : origem.entryList({"*.json", "*.png"}, QDir::Files))
        if (!destino.exists(nome))
            QVERIFY(QFile::copy(origem.filePath(nome), destino.filePath(nome)));
}

void TstPercurso::percorrer(QWidget *tela)
{
    const QString nomeTela = tela->objectName();
    percorridas << nomeTela;
    for (QObject *entrada : entradasDe(tela)) {
        const QString chave = nomeTela + QLatin1Char('/') + entrada->objectName();
        if (saiDaTela(entrada->objectName()) || kSemTela.value(chave).startsWith(QLatin1String("encerra")))
            continue; // leaving is how the walk closes the screen; ending the session ends the walk
        fx->mensagens.shown.clear();
        const int abertosAntes = fx->shell.opened.size() + fx->shell.started.size();
        QStringList pedidos;
        app::Navigation::ScopedObservador observador([&](const QString &classe) { pedidos << classe; });
        reports::RecordingPreview previa;
        reports::ScopedPreview previaGuard(&previa);
        QPointer<QWidget> mostrada;
        bool fechou = true;
        // The screen the entry opens is modal: what follows runs inside its own event loop.
        QTimer::singleShot(0, this, [&] {
            QWidget *w = QApplication::activeModalWidget();
            if (!w || w == tela)
                return;
            mostrada = w;
            if (qobject_cast<TelaSetor *>(w))
                percorrer(w);
            fechou = fechar(w);
            if (!fechou)
                w->hide();
        });
        if (auto *a = qobject_cast<QAction *>(entrada); a && !a->isEnabled()) {
            problemas << chave + QStringLiteral(": desabilitada no nível 10");
            continue;
        }
        acionar(entrada);
        QApplication::processEvents();

        const QString esperado = kSemTela.value(chave);
        const bool outraAcao = fx->shell.opened.size() + fx->shell.started.size() > abertosAntes;
        if (!esperado.isEmpty()) {
            if (!pedidos.isEmpty() || mostrada || !previa.shown.isEmpty())
                problemas << chave + QStringLiteral(": listada sem tela, mas abriu ") + pedidos.join(',');
            if (esperado == QLatin1String("nada") && (outraAcao || !fx->mensagens.shown.isEmpty()))
                problemas << chave + QStringLiteral(": listada sem ação, mas fez algo");
            continue;
        }
        if (pedidos.size() != 1) {
            problemas << chave + QStringLiteral(": pediu %1").arg(pedidos.join(',')).trimmed();
            continue;
        }
        abertas << pedidos.first();
        const app::Destino *d = app::Navigation::destino(pedidos.first());
        if (!d || !d->disponivel())
            problemas << chave + QStringLiteral(": ") + pedidos.first() + QStringLiteral(" sem tela no programa");
        else if (d->abertura == app::Abertura::Previa ? previa.shown.size() != 1 : !mostrada)
            problemas << chave + QStringLiteral(": ") + pedidos.first() + QStringLiteral(" não foi mostrada");
        if (!fechou)
            problemas << chave + QStringLiteral(": não fechou");
        if (!fx->mensagens.shown.isEmpty())
            problemas << chave + QStringLiteral(": mensagem \"") + fx->mensagens.texts().join(" | ") +
                             QLatin1Char('"');
    }
}

void TstPercurso::everyEntryOpensAndCloses()
{
    TFormPrincipal principal;
    principal.show();
    const ShellFixture::Tentativa login = ShellFixture::entrar(principal, "NIVEL10", "1234");
    QVERIFY(login.aceito);
    QVERIFY(principal.findChild<QAction *>("Administracao2")->isEnabled());
    fx->mensagens.shown.clear();

    percorrer(&principal);

    QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join('\n')));
    // Every sector screen was walked, and every row of the table was reached through them.
    for (const char *setor : {"FormTelaEscolas", "FormTelaEscolasRH", "FormTelaVidaEscolar", "FormTelaRH",
                              "FormTelaPedagogico"})
        QVERIFY2(percorridas.contains(QString::fromLatin1(setor)), setor);
    QStringList naoAlcancadas;
    for (const app::Destino &d : app::Navigation::destinos())
        if (!abertas.contains(d.classe))
            naoAlcancadas << d.classe;
    QVERIFY2(naoAlcancadas.isEmpty(), qPrintable(naoAlcancadas.join(", ")));
    QCOMPARE(fx->terminou, 0);
}

QTEST_MAIN(TstPercurso)
#include "tst_Percurso.moc"
