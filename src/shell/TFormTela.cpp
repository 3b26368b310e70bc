/*
 * Builds the borderless early-childhood dialog: a white top strip with the secretariat logo, the
 * logged user's name and minimise and close buttons, a dark side column of tool buttons that folds
 * between two widths, an empty main panel and a bottom strip with hour and date labels. A
 * one-second timer, started in the constructor and parented to the dialog, rewrites the two labels
 * from seams::now(). Each show that the program asks for reopens the side menu, rereads the user
 * name, centres the dialog and refreshes the clock at once. The button-making lambda adds every
 * button to botoesMenu_, and that list is what mostraMenu walks when it folds or unfolds the
 * column.
 */
#include "shell/TFormTela.h"

#include "app/Installation.h"
#include "app/Session.h"
#include "seams/Clock.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Side column widths in pixels: open has room for captions beside the icons; closed keeps only
// 20-pixel icons inside the 4-pixel side margins.
constexpr int kMenuAberto = 160;
constexpr int kMenuFechado = 40;
} // namespace

TFormTela::TFormTela(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormTela"));
    // Without a frame there is no title bar, so the top strip's two buttons are the only minimise
    // and close controls.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);
    resize(960, 600);

    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    auto *topo = new QWidget(this);
    topo->setObjectName(QStringLiteral("pnltopo"));
    topo->setAutoFillBackground(true);
    QPalette branco = topo->palette();
    branco.setColor(QPalette::Window, Qt::white);
    topo->setPalette(branco);
    auto *linhaTopo = new QHBoxLayout(topo);
    auto *logo = new QLabel(topo);
    logo->setObjectName(QStringLiteral("imglogo"));
    // A picture that fails to load gives a null pixmap and the label stays empty; otherwise it is
    // scaled to 48 pixels high with its proportions kept.
    const QPixmap figura(app::installation().picturePath(app::InstallationData::Picture::SecretariatLogo));
    if (!figura.isNull())
        logo->setPixmap(figura.scaledToHeight(48, Qt::SmoothTransformation));
    linhaTopo->addWidget(logo);
    linhaTopo->addStretch(1);
    usuario_ = new QLabel(topo);
    usuario_->setObjectName(QStringLiteral("lblusuario"));
    QFont negrito = usuario_->font();
    negrito.setBold(true);
    usuario_->setFont(negrito);
    linhaTopo->addWidget(usuario_);
    auto *minimizar = new QPushButton(QStringLiteral("_"), topo);
    minimizar->setObjectName(QStringLiteral("btnminimizar"));
    minimizar->setFixedSize(32, 32);
    connect(minimizar, &QPushButton::clicked, this, &TFormTela::btnminimizarClick);
    linhaTopo->addWidget(minimizar);
    auto *fechar = new QPushButton(QStringLiteral("X"), topo);
    fechar->setObjectName(QStringLiteral("btnfechar"));
    fechar->setFixedSize(32, 32);
    connect(fechar, &QPushButton::clicked, this, &QDialog::close);
    linhaTopo->addWidget(fechar);
    raiz->addWidget(topo);

    auto *meio = new QHBoxLayout;
    meio->setSpacing(0);
    menuLateral_ = new QWidget(this);
    menuLateral_->setObjectName(QStringLiteral("pnlmenu"));
    menuLateral_->setAutoFillBackground(true);
    QPalette escuro = menuLateral_->palette();
    escuro.setColor(QPalette::Window, QColor(0x2F, 0x3E, 0x4E));
    menuLateral_->setPalette(escuro);
    auto *colunaMenu = new QVBoxLayout(menuLateral_);
    colunaMenu->setContentsMargins(4, 6, 4, 6);
    // The caption goes into the "legenda" property rather than only the text, so mostraMenu can
    // put it back after folding has cleared the text.
    auto botaoMenu = [&](const QString &nome, const QString &legenda, const QString &dica,
                         QStyle::StandardPixmap figura) {
        auto *b = new QToolButton(menuLateral_);
        b->setObjectName(nome);
        b->setProperty("legenda", legenda);
        b->setToolTip(dica);
        b->setIcon(style()->standardIcon(figura));
        b->setIconSize(QSize(20, 20));
        b->setAutoRaise(true);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        QPalette claro = b->palette();
        claro.setColor(QPalette::ButtonText, Qt::white);
        b->setPalette(claro);
        colunaMenu->addWidget(b);
        botoesMenu_ << b;
        return b;
    };
    // The lambda returns the button so this connect can take it directly; MENU is the only side
    // button given a handler.
    connect(botaoMenu(QStringLiteral("btnmenu"), QStringLiteral("MENU"), QStringLiteral("Menu"),
                      QStyle::SP_ToolBarHorizontalExtensionButton),
            &QToolButton::clicked, this, &TFormTela::btnmenuClick);
    // The schools screen this button was meant to place in the main panel does not exist.
    botaoMenu(QStringLiteral("btnescolas"), QStringLiteral("Escolas"), QStringLiteral("Escola"),
              QStyle::SP_DirHomeIcon);
    colunaMenu->addStretch(1);
    meio->addWidget(menuLateral_);
    auto *principal = new QWidget(this);
    principal->setObjectName(QStringLiteral("pnlprincipal"));
    meio->addWidget(principal, 1);
    raiz->addLayout(meio, 1);

    auto *barra = new QWidget(this);
    barra->setObjectName(QStringLiteral("barra"));
    auto *linhaBarra = new QHBoxLayout(barra);
    linhaBarra->setContentsMargins(6, 2, 6, 2);
    hora_ = new QLabel(barra);
    hora_->setObjectName(QStringLiteral("painel0"));
    data_ = new QLabel(barra);
    data_->setObjectName(QStringLiteral("painel1"));
    linhaBarra->addWidget(hora_);
    linhaBarra->addWidget(data_);
    linhaBarra->addStretch(1);
    raiz->addWidget(barra);

    // The timer keeps running from construction on, even while the dialog is hidden.
    relogio_ = new QTimer(this);
    relogio_->setObjectName(QStringLiteral("tmr1"));
    relogio_->setInterval(1000);
    connect(relogio_, &QTimer::timeout, this, &TFormTela::tmr1Timer);
    relogio_->start();
}

void TFormTela::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, for example a restore after minimising, so
    // they keep the user's fold state and position.
    if (event->spontaneous())
        return;
    mostraMenu(true);
    usuario_->setText(QStringLiteral("USUÁRIO: ") + app::usuarioLogado());
    // screen() can be null, and then the dialog stays where it is. Example: available area
    // 1920x1040 at 0,0 has centre (959,519); a 960x600 rect has centre (479,299); the dialog moves
    // to (480,220).
    if (QScreen *tela = screen())
        move(tela->availableGeometry().center() - rect().center());
    // Called here so the labels are filled at once instead of up to a second later on the next
    // tick.
    tmr1Timer();
}

void TFormTela::tmr1Timer()
{
    const QDateTime agora = seams::now();
    // The hour uses a 24-hour clock; the date takes the default locale's long format.
    hora_->setText(agora.time().toString(QStringLiteral("HH:mm:ss")));
    data_->setText(QLocale().toString(agora.date(), QLocale::LongFormat));
}

void TFormTela::mostraMenu(bool aberto)
{
    // Closed, the side menu is as narrow as its pictures: the captions go, and the hints stay.
    menuAberto_ = aberto;
    // A fixed width stops the layout from stretching the column into the main panel.
    menuLateral_->setFixedWidth(aberto ? kMenuAberto : kMenuFechado);
    for (QToolButton *b : std::as_const(botoesMenu_)) {
        // Folded, the text is emptied and the style is icon-only; tooltips are not touched, so
        // they still name each button.
        b->setText(aberto ? b->property("legenda").toString() : QString());
        b->setToolButtonStyle(aberto ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    }
}

void TFormTela::btnmenuClick()
{
    mostraMenu(!menuAberto_);
}

void TFormTela::btnminimizarClick()
{
    // Every visible top-level window of the application is minimised, not only this dialog, so the
    // main window goes down with it.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            w->showMinimized();
}
