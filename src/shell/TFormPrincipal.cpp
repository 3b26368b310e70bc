/*
 * Builds the main window, with its background, menus, toolbar, five-panel status bar and two
 * timers, and keeps every menu, submenu and toolbar action in a map by object name. Right after
 * building them, the constructor records each action's enabled and visible state. Each level sent
 * by the login, which is opened from this window through the navigation table, first restores that
 * record and then applies that level's row of on, off and keep marks to the named columns. The
 * vacancy panel entry is then adjusted to follow the vacancy register. Items with a destination
 * open that screen by name; the rest are wired to the click slots below or do nothing.
 */
#include "shell/TFormPrincipal.h"

#include "app/Installation.h"
#include "shell/Navigation.h"
#include "app/Session.h"
#include "app/TLog.h"
#include "app/TLogSemaphor.h"
#include "shell/Terminate.h"
#include "app/Workstation.h"
#include "seams/Clock.h"
#include "seams/Messages.h"
#include "seams/Shell.h"

#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <stdexcept>

namespace {

// The client area: the installation's background picture stretched over it.
class Fundo : public QWidget {
public:
    explicit Fundo(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("img1"));
        // The picture is loaded once; a missing or unreadable file leaves a null pixmap, which is
        // painted as a solid fill.
        figura_ = QPixmap(app::installation().picturePath(app::InstallationData::Picture::MainBackground));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The pixmap is stretched over the whole client area, without keeping its proportions.
        if (figura_.isNull())
            p.fillRect(rect(), QColor(0x3A, 0x5F, 0x8A));
        else
            p.drawPixmap(rect(), figura_);
    }

private:
    QPixmap figura_;
};

// What each level does to the main window, column by column: menus Setor, Relatórios,
// Administração, Ajuda, Utilitarios, Sair; Setor's items Escolas, Escolas > Administracao, Vida
// Escolar, RH, Transportes, Pedagógico, Vagas; Alterar Senha, Usuarios; toolbar Senha de Acesso,
// Cadastro de Usuarios, Calculadora, Logoff; the 20:00 timer. '1' on, '0' off, '-' left as it is.
struct LinhaNivel {
    int nivel;
    // One mark per kColunas entry, with spaces serving only to separate groups.
    const char *efeito;
};
// Each string needs exactly one non-space mark per kColunas entry, twenty in all. In level 1's row
// the seventh mark, for "Administracao1", is '-', so that item keeps the state restored from the
// start-up record.
constexpr LinhaNivel kNiveis[] = {
    {1, "110111 0-0010- 1- 0-11 1"}, {2, "110111 1-0000- 1- 0-11 1"},  {3, "110111 0-0001- 1- 0-11 -"},
    {4, "110111 110001- 1- 0-11 1"}, {5, "110111 0-0100- 10 0-11 1"},  {6, "100101 0000001 1- 0-11 1"},
    {7, "110111 001000- 1- 1010 0"}, {10, "111111 -1----- -- 0111 0"},
};
// Object names of the columns, in the order above ("hora_func" is the timer).
const char *const kColunas[] = {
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

// Joins a fixed warning headline to the question with a carriage return.
QString pergunta(const QString &linha2)
{
    return QStringLiteral("A T E N Ç Ã O ! ! !\r") + linha2;
}

} // namespace

TFormPrincipal::TFormPrincipal(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FormPrincipal"));
    setWindowTitle(QStringLiteral("SISTEMA GESTAO SME"));
    setCentralWidget(new Fundo(this));
    // Menus and toolbar are built before the recording loop below, so that loop covers all their
    // actions.
    criarMenus();
    criarBarraFerramentas();
    criarBarraStatus();

    tmr1_ = new QTimer(this);
    tmr1_->setObjectName(QStringLiteral("tmr1"));
    // Ticks every second and is started at once; each tick refreshes the status panels.
    tmr1_->setInterval(1000);
    connect(tmr1_, &QTimer::timeout, this, &TFormPrincipal::tmr1Timer);
    tmr1_->start();
    horaFunc_ = new QTimer(this);
    horaFunc_->setObjectName(QStringLiteral("hora_func"));
    // Checked every 100 ms, but not started here: only a level whose timer mark is '1' starts it.
    horaFunc_->setInterval(100);
    connect(horaFunc_, &QTimer::timeout, this, &TFormPrincipal::hora_funcTimer);
    for (QAction *a : std::as_const(acoes_)) {
        // A hidden action also reads as disabled: its own enabled state is read while shown.
        const bool visivel = a->isVisible();
        a->setVisible(true);
        inicio_.insert(a, {a->isEnabled(), visivel});
        a->setVisible(visivel);
    }

    // Without a window manager the maximised state is not honoured: start at the screen's size.
    if (QScreen *tela = QGuiApplication::primaryScreen())
        setGeometry(tela->availableGeometry());
    setWindowState(Qt::WindowMaximized);
    escreverLog(QStringLiteral("Criando o formulário."));
}

TFormPrincipal::~TFormPrincipal()
{
    escreverLog(QStringLiteral("Destruindo o formulário."));
}

// Only TLog::IoError is caught; any other exception from writing goes on to the caller.
void TFormPrincipal::escreverLog(const QString &mensagem)
{
    // A log that cannot be written is reported and the program goes on.
    try {
        TLogSemaphor::WriteLog(TLog::caminhoPadrao(), mensagem, true, false, true);
    } catch (const TLog::IoError &e) {
        seams::showError(e.message(), this);
    }
}

QAction *TFormPrincipal::acao(QMenu *menu, const QString &nome, const QString &texto, const QString &destino)
{
    QAction *a = menu->addAction(texto);
    a->setObjectName(nome);
    // The name becomes the lookup key; a second action with the same name would replace the first
    // in the map.
    acoes_.insert(nome, a);
    // Without a destination no connection is made: the caller wires the action itself, or it does
    // nothing.
    if (!destino.isEmpty())
        connect(a, &QAction::triggered, this, [this, destino] { app::Navigation::abrir(destino, this); });
    return a;
}

QAction *TFormPrincipal::acaoPorNome(const QString &nome) const
{
    QAction *a = acoes_.value(nome);
    // An unknown name throws std::logic_error, so a misspelt column or item name fails at its
    // first use instead of being ignored.
    if (!a)
        throw std::logic_error("ação inexistente: " + nome.toStdString());
    return a;
}

void TFormPrincipal::criarMenus()
{
    auto novoMenu = [this](QMenu *pai, const QString &nome, const QString &texto) {
        QMenu *m = pai ? pai->addMenu(texto) : menuBar()->addMenu(texto);
        m->setObjectName(nome + QStringLiteral("Menu"));
        // The submenu's own action carries the bare name and goes into the map, so enabling or
        // disabling it governs the whole submenu.
        m->menuAction()->setObjectName(nome);
        acoes_.insert(nome, m->menuAction());
        return m;
    };

    QMenu *setor = novoMenu(nullptr, QStringLiteral("Setor"), QStringLiteral("Se&tor"));
    QMenu *escolas = novoMenu(setor, QStringLiteral("AcessoEscolas1"), QStringLiteral("Acesso Escolas"));
    acao(escolas, QStringLiteral("Cadastros2"), QStringLiteral("Cadastros"),
         QStringLiteral("TFormTelaEscolas"));
    // "Administracao1" is a plain action inside "Acesso Escolas", and it is also one of the level
    // columns.
    acao(escolas, QStringLiteral("Administracao1"), QStringLiteral("Administracao"),
         QStringLiteral("TFormTelaEscolasRH"));
    acao(setor, QStringLiteral("SetorVidaEscolar"), QStringLiteral("Acesso Vida Escolar"),
         QStringLiteral("TFormTelaVidaEscolar"));
    acao(setor, QStringLiteral("AcessoRH1"), QStringLiteral("Acesso RH"), QStringLiteral("TFormTelaRH"));
    acao(setor, QStringLiteral("AcessoTransportes1"), QStringLiteral("Acesso Transportes"),
         QStringLiteral("TFormCadastroControleTransporte"));
    acao(setor, QStringLiteral("AcessoPedaggico1"), QStringLiteral("Acesso Pedagógico"),
         QStringLiteral("TFormTelaPedagogico"));
    acao(setor, QStringLiteral("AcessoVagas1"), QStringLiteral("Acesso Vagas"),
         QStringLiteral("TFormCadastroVagas"));

    QMenu *relatorios = novoMenu(nullptr, QStringLiteral("Relatorios1"), QStringLiteral("&Relatórios"));
    // An action given neither a destination nor a slot here shows in the menu but opens nothing.
    acao(relatorios, QStringLiteral("Atendimentos1"), QStringLiteral("Atendimentos"));
    QMenu *formularios = novoMenu(relatorios, QStringLiteral("Formularios1"), QStringLiteral("Formularios"));
    // This item opens an address from the installation data rather than a screen.
    connect(acao(formularios, QStringLiteral("FichadeMatricula1"), QStringLiteral("Ficha de Matricula")),
            &QAction::triggered, this, &TFormPrincipal::FichadeMatricula1Click);
    acao(formularios, QStringLiteral("RelacaodedocumentosparaMatricula1"),
         QStringLiteral("Relacao de documentos para Matricula"), QStringLiteral("TRelDocMatricula"));
    QMenu *pesquisas = novoMenu(relatorios, QStringLiteral("Pesquisas1"), QStringLiteral("Pesquisas"));
    acao(pesquisas, QStringLiteral("Encaminhamento1"), QStringLiteral("Encaminhamento"));
    acao(relatorios, QStringLiteral("PainelVagasFila1"), QStringLiteral("Painel de Vagas e Fila"),
         QStringLiteral("TFormPainelVagasFila"));

    QMenu *adm = novoMenu(nullptr, QStringLiteral("Administracao2"), QStringLiteral("&Administração"));
    acao(adm, QStringLiteral("Suporte1"), QStringLiteral("Suporte"));
    QMenu *cadastros = novoMenu(adm, QStringLiteral("Cadastros1"), QStringLiteral("Cadastros"));
    acao(cadastros, QStringLiteral("Presidente1"), QStringLiteral("Presidente"),
         QStringLiteral("TFormCadastroPresidente"));
    acao(cadastros, QStringLiteral("CronogramaEscolar1"), QStringLiteral("Cronograma Escolar"),
         QStringLiteral("TFormCadastroCronogramaEscolar"));
    acao(cadastros, QStringLiteral("Usuarios1"), QStringLiteral("Usuarios"),
         QStringLiteral("TFormCadastroUsuario"));
    acao(adm, QStringLiteral("Logs1"), QStringLiteral("Logs"), QStringLiteral("TFormCadastroLogs"));
    QMenu *importar = novoMenu(adm, QStringLiteral("Importar1"), QStringLiteral("Importar"));
    acao(importar, QStringLiteral("Folha1"), QStringLiteral("Folha"), QStringLiteral("TFormImportar"));
    acao(importar, QStringLiteral("VerFolha1"), QStringLiteral("Ver Folha"),
         QStringLiteral("TFormImportarExcel"));
    acao(importar, QStringLiteral("ApagarDados1"), QStringLiteral("Apagar Dados"),
         QStringLiteral("TFormManutencaoDados"));

    QMenu *ajuda = novoMenu(nullptr, QStringLiteral("Ajuda1"), QStringLiteral("A&juda?"));
    acao(ajuda, QStringLiteral("Versao1"), QStringLiteral("Versao"));
    QAction *login = acao(ajuda, QStringLiteral("Login1"), QStringLiteral("Login"));
    // F11 is the key that the status panel's login hint names.
    login->setShortcut(QKeySequence(Qt::Key_F11));
    connect(login, &QAction::triggered, this, &TFormPrincipal::Login1Click);
    QMenu *remoto = novoMenu(ajuda, QStringLiteral("Remoto1"), QStringLiteral("Remoto"));
    connect(acao(remoto, QStringLiteral("Anydesk1"), QStringLiteral("Anydesk")), &QAction::triggered, this,
            &TFormPrincipal::Anydesk1Click);

    QMenu *util = novoMenu(nullptr, QStringLiteral("Utilitarios1"), QStringLiteral("Utilitarios"));
    acao(util, QStringLiteral("Rede1"), QStringLiteral("Rede"));
    acao(util, QStringLiteral("AlterarSenhaUsuario1"), QStringLiteral("Alterar Senha Usuario"),
         QStringLiteral("TFormAlterarUsuario"));

    QMenu *sair = novoMenu(nullptr, QStringLiteral("Sair1"), QStringLiteral("Sair"));
    connect(acao(sair, QStringLiteral("Logoff1"), QStringLiteral("Logoff")), &QAction::triggered, this,
            &TFormPrincipal::Logoff1Click);
    connect(acao(sair, QStringLiteral("SairdoSistema1"), QStringLiteral("Sair do Sistema")),
            &QAction::triggered, this, &TFormPrincipal::SairdoSistema1Click);

    // Before any login only "Ajuda?" and the two shown toolbar buttons work.
    for (const char *nome :
         {"Setor", "Relatorios1", "Administracao2", "Utilitarios1", "Sair1", "Administracao1"})
        acaoPorNome(QString::fromLatin1(nome))->setEnabled(false);
}

void TFormPrincipal::criarBarraFerramentas()
{
    QToolBar *barra = addToolBar(QStringLiteral("Ferramentas"));
    barra->setObjectName(QStringLiteral("tlb1"));
    barra->setMovable(false);
    barra->setIconSize(QSize(32, 32));
    // Toolbar actions join the same map, so the level columns can hide or show them by name.
    auto botao = [&](const char *nome, const QString &dica, QStyle::StandardPixmap figura, bool visivel) {
        QAction *a = barra->addAction(style()->standardIcon(figura), dica);
        a->setObjectName(QString::fromLatin1(nome));
        acoes_.insert(a->objectName(), a);
        a->setToolTip(dica);
        a->setVisible(visivel);
        return a;
    };
    // "btnacesso" and "btnsair" start visible; the other three appear only when a level shows
    // them.
    connect(botao("btnacesso", QStringLiteral("Senha de Acesso"), QStyle::SP_DialogYesButton, true),
            &QAction::triggered, this, &TFormPrincipal::Login1Click);
    connect(botao("btn1", QStringLiteral("Cadastro de Usuarios"), QStyle::SP_FileDialogDetailedView, false),
            &QAction::triggered, this,
            [this] { app::Navigation::abrir(QStringLiteral("TFormCadastroUsuario"), this); });
    connect(botao("btn4", QStringLiteral("Calculadora"), QStyle::SP_ComputerIcon, false), &QAction::triggered,
            this, &TFormPrincipal::btn4Click);
    connect(botao("btn5", QStringLiteral("Fazer Logoof"), QStyle::SP_BrowserReload, false),
            &QAction::triggered, this, &TFormPrincipal::Logoff1Click);
    connect(botao("btnsair", QStringLiteral("Sair do Sistema"), QStyle::SP_DialogCloseButton, true),
            &QAction::triggered, this, &TFormPrincipal::SairdoSistema1Click);
}

void TFormPrincipal::criarBarraStatus()
{
    QStatusBar *barra = statusBar();
    barra->setObjectName(QStringLiteral("barra"));
    barra->setSizeGripEnabled(false);
    QFont fonte = barra->font();
    fonte.setPointSize(11);
    barra->setFont(fonte);
    // Zero means no minimum width; the last panel takes stretch 1 and fills the rest of the bar.
    const int larguras[5] = {120, 300, 260, 60, 0};
    for (int i = 0; i < 5; ++i) {
        paineis_[i] = new QLabel(barra);
        paineis_[i]->setObjectName(QStringLiteral("painel%1").arg(i));
        paineis_[i]->setFont(fonte);
        paineis_[i]->setFrameShape(QFrame::Panel);
        paineis_[i]->setFrameShadow(QFrame::Sunken);
        if (i < 3)
            paineis_[i]->setAlignment(Qt::AlignCenter);
        if (larguras[i] > 0)
            paineis_[i]->setMinimumWidth(larguras[i]);
        barra->addWidget(paineis_[i], i == 4 ? 1 : 0);
    }
}

QString TFormPrincipal::msgComoEntrar()
{
    return QStringLiteral("Para entrar: tecle F11 ou clique em \"Senha de Acesso\"");
}

void TFormPrincipal::tmr1Timer()
{
    // One clock reading feeds both the time and the date, so the two panels always agree.
    const QDateTime agora = seams::now();
    paineis_[0]->setText(agora.time().toString(QStringLiteral("HH:mm:ss")));
    // The long date format of the default locale.
    paineis_[1]->setText(QLocale().toString(agora.date(), QLocale::LongFormat));
    // Before any login the panel says how to log in.
    const QString usuario = app::usuarioLogado();
    paineis_[2]->setText(usuario.isEmpty() ? msgComoEntrar() : QStringLiteral("Usuario: ") + usuario);
    // The last panel, the one that stretches, shows the executable's version.
    paineis_[4]->setText(QStringLiteral("Versão....:") + app::VersaoExe());
}

void TFormPrincipal::hora_funcTimer()
{
    // This is true from 20:00:00 until midnight. A reading of 19:59:59 leaves the program running,
    // and one of 20:00:00 or later ends it; the check runs every 100 ms once the timer is started.
    if (seams::now().time() >= QTime::fromString(QStringLiteral("20:00:00"), QStringLiteral("HH:mm:ss")))
        app::terminar();
}

void TFormPrincipal::voltarAoInicio()
{
    // Restores each recorded action the same way its state was read: shown, enabled as recorded,
    // then given its recorded visibility.
    for (auto it = inicio_.cbegin(); it != inicio_.cend(); ++it) {
        it.key()->setVisible(true);
        it.key()->setEnabled(it->habilitada);
        it.key()->setVisible(it->visivel);
    }
    // Because of this stop, a level whose timer mark is '-', such as level 3, runs without the
    // closing-time timer.
    horaFunc_->stop();
}

void TFormPrincipal::aplicarNivel(int nivel)
{
    // Nothing of the previous user's access is carried over: every login, and every failed
    // attempt, starts from the window as it started; a level the table does not name keeps it.
    voltarAoInicio();
    const LinhaNivel *linha = nullptr;
    // The loop does not break, so if two rows shared a level the later one would win.
    for (const LinhaNivel &l : kNiveis)
        if (l.nivel == nivel)
            linha = &l;
    int coluna = 0;
    // An unknown level walks an empty string, so nothing changes beyond the restored start-up
    // state; the vacancy adjustment below still runs.
    for (const char *c = linha ? linha->efeito : ""; *c; ++c) {
        // Spaces do not advance the column.
        if (*c == ' ')
            continue;
        const QString nome = QString::fromLatin1(kColunas[coluna++]);
        // A '-' uses up its column but leaves that column as it was restored.
        if (*c == '-')
            continue;
        const bool ligado = *c == '1';
        // There are three kinds of column. The timer is started or stopped, names beginning with
        // "btn" are shown or hidden, and every other column is enabled or disabled.
        if (nome == QLatin1String("hora_func")) {
            if (ligado)
                horaFunc_->start();
            else
                horaFunc_->stop();
        } else if (nome.startsWith(QLatin1String("btn"))) {
            acaoPorNome(nome)->setVisible(ligado);
        } else {
            acaoPorNome(nome)->setEnabled(ligado);
        }
    }
    // Runs after the level's marks, so it sees their final enabled states.
    ajustaPainelVagas();
}

void TFormPrincipal::ajustaPainelVagas()
{
    // The vacancy panel goes with the vacancy register: whoever opens "Acesso Vagas" has it. A
    // level whose "Relatórios" is closed gets the menu with the panel alone in it.
    const bool vagas = acaoPorNome(QStringLiteral("Setor"))->isEnabled() &&
                       acaoPorNome(QStringLiteral("AcessoVagas1"))->isEnabled();
    // Unless both "Setor" and "Acesso Vagas" are enabled, the panel item is disabled, even under
    // an enabled "Relatórios".
    acaoPorNome(QStringLiteral("PainelVagasFila1"))->setEnabled(vagas);
    QAction *relatorios = acaoPorNome(QStringLiteral("Relatorios1"));
    // When "Relatórios" is already enabled, its other items keep the states the level gave them.
    if (!vagas || relatorios->isEnabled())
        return;
    // Level 6, for example, enables "Setor" and "Acesso Vagas" but disables "Relatórios". Here the
    // menu is enabled again and its three other entries are disabled, which leaves the panel item
    // as its only working entry.
    relatorios->setEnabled(true);
    for (const char *nome : {"Atendimentos1", "Formularios1", "Pesquisas1"})
        acaoPorNome(QString::fromLatin1(nome))->setEnabled(false);
}

void TFormPrincipal::Login1Click()
{
    // Opened with this window as origin, so the login's level signal reaches aplicarNivel.
    app::Navigation::abrir(QStringLiteral("TFrm_login"), this);
}

void TFormPrincipal::SairdoSistema1Click()
{
    // No is the default button, so pressing Enter does not end the program.
    const auto resposta = seams::messageBox(this, QStringLiteral("Deseja Realmente Sair do Sistema?"),
                                            QStringLiteral("DAVURUR"), seams::Icon::Question,
                                            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (resposta == QMessageBox::Yes)
        app::terminar();
}

void TFormPrincipal::closeEvent(QCloseEvent *event)
{
    // The window itself never closes here: Yes ends the program, which then destroys it.
    event->ignore();
    const auto resposta = seams::messageBox(
        this, pergunta(QStringLiteral("Realmente deseja encerrar o sistema ? ? ?")),
        QStringLiteral("DAVURUR"), seams::Icon::Question, QMessageBox::Yes | QMessageBox::No);
    if (resposta == QMessageBox::Yes)
        app::terminar();
}

// A fixed launcher path for each platform: an absolute path on Windows, a path under the home
// directory elsewhere.
QString TFormPrincipal::caminhoLancador()
{
#ifdef Q_OS_WIN
    return QStringLiteral("c:\\REDUROZ\\Norvalis.exe");
#else
    return QDir::home().filePath(QStringLiteral("REDUROZ/Norvalis"));
#endif
}

void TFormPrincipal::Logoff1Click()
{
    const auto resposta = seams::messageBox(this, pergunta(QStringLiteral("Deseja Fechar o sistema ?")),
                                            QStringLiteral("DAVURUR"), seams::Icon::Question,
                                            QMessageBox::Yes | QMessageBox::No);
    if (resposta != QMessageBox::Yes)
        return;
    // The launcher is started only after terminar() has been called.
    app::terminar();
    // A missing launcher is not reported.
    seams::shell().startProgram(caminhoLancador(), {});
}

// The platform comes in as a parameter, so both branches can run on any system.
QString TFormPrincipal::programaCalculadora(bool windows)
{
    // Windows' calculator is a program to start, never an address to open.
    if (windows)
        return QStringLiteral("calc.exe");
    // The desktop's own calculator, whichever is installed.
    for (const char *nome : {"gnome-calculator", "kcalc", "galculator", "mate-calc", "xcalc"}) {
        // The first name found on the executable search path wins, in the listed order.
        const QString caminho = QStandardPaths::findExecutable(QString::fromLatin1(nome));
        if (!caminho.isEmpty())
            return caminho;
    }
    // When none is found, the bare name is returned and the start is left to the shell.
    return QStringLiteral("gnome-calculator");
}

void TFormPrincipal::btn4Click()
{
#ifdef Q_OS_WIN
    // Fixed at compile time for the platform being built.
    constexpr bool windows = true;
#else
    constexpr bool windows = false;
#endif
    seams::shell().startProgram(programaCalculadora(windows), {});
}

void TFormPrincipal::FichadeMatricula1Click()
{
    // Opens the installation's enrolment-form address through seams::shell().
    seams::shell().openAddress(app::installation().enrolmentFormUrl());
}

void TFormPrincipal::Anydesk1Click()
{
    // The same, for the installation's remote-support address.
    seams::shell().openAddress(app::installation().remoteSupportUrl());
}

void TFormPrincipal::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The maximised flag is added again once the window is actually shown.
    setWindowState(windowState() | Qt::WindowMaximized);
    // Filling the panels at once avoids an empty status bar until the first one-second tick.
    tmr1Timer();
}
