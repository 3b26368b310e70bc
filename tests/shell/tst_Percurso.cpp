// Every entry alive: logged in at level 10 through the login window, every menu entry and picture
// of the main window and of each sector screen is pressed as the clerk presses it; each one opens
// its window (shown modally, as the program shows it, then closed) or its document preview,
// without an error box, and every screen of the navigation table is reached this way. The entries
// that do something other than open a screen, and those that do nothing, are listed below.
#include "EntradasSemTela.h"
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
        if (!a->objectName().isEmpty() && !a->objectName().startsWith(QLatin1String("qt_")) && !a->menu() &&
            !a->isSeparator() && !a->text().isEmpty())
            out << a;
    for (QToolButton *b : tela->findChildren<QToolButton *>())
        if (!b->objectName().isEmpty() && !b->objectName().startsWith(QLatin1String("qt_")) && !b->defaultAction() &&
            !b->menu())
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
            if (!w->isVisible())
                return true;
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
    ShellFixture::instalacaoAoLadoDoPrograma();
}

void TstPercurso::percorrer(QWidget *tela)
{
    const QString nomeTela = tela->objectName();
    percorridas << nomeTela;
    for (QObject *entrada : entradasDe(tela)) {
        const QString chave = nomeTela + QLatin1Char('/') + entrada->objectName();
        if (saiDaTela(entrada->objectName()) || kSemTela.value(chave) == QLatin1String("encerra"))
            continue; // leaving is how the walk closes the screen; ending the session ends the walk
        if (auto *a = qobject_cast<QAction *>(entrada); a && (!a->isEnabled() || !a->isVisible()))
            continue; // not offered at this level
        fx->mensagens.shown.clear();
        const qsizetype enderecosAntes = fx->shell.opened.size(), programasAntes = fx->shell.started.size();
        QStringList pedidos;
        app::Navigation::ScopedObservador observador([&](const QString &classe) { pedidos << classe; });
        reports::RecordingPreview previa;
        reports::ScopedPreview previaGuard(&previa);
        bool mostrada = false; // the screen is destroyed once closed
        bool fechou = true;
        // The screen the entry opens is modal: what follows runs inside its own event loop.
        QTimer::singleShot(0, this, [&] {
            QWidget *w = QApplication::activeModalWidget();
            if (!w || w == tela)
                return;
            mostrada = true;
            if (qobject_cast<TelaSetor *>(w))
                percorrer(w);
            fechou = fechar(w);
            if (!fechou)
                w->hide();
        });
        acionar(entrada);
        QApplication::processEvents();

        const QString esperado = kSemTela.value(chave);
        if (!esperado.isEmpty()) {
            QString feito = QStringLiteral("nada");
            if (fx->shell.opened.size() > enderecosAntes)
                feito = QStringLiteral("endereço");
            else if (fx->shell.started.size() > programasAntes)
                feito = QStringLiteral("programa");
            else if (!fx->mensagens.shown.isEmpty())
                feito = QStringLiteral("aviso: ") + fx->mensagens.texts().join(" | ");
            if (!pedidos.isEmpty() || mostrada || !previa.shown.isEmpty())
                feito = QStringLiteral("abriu ") + pedidos.join(',');
            if (feito != esperado)
                problemas << chave + QStringLiteral(": listada como \"%1\", fez \"%2\"").arg(esperado, feito);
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

    for (const QString &p : std::as_const(problemas))
        qWarning("%s", qPrintable(p));
    QVERIFY2(problemas.isEmpty(), "entries above");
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
