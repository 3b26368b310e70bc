/*
 * The login dialog has a left column with the title, the support contact, the version, the local
 * and external IP addresses and the internet status, and a dark right panel with the user and
 * password fields and six buttons. Login runs DM->CDSlogin with the typed name and password as
 * parameters. It reads NIVEL, emits nivelObtido with that value (0 when no row comes back) and
 * accepts only when a row exists. Two timers run only while the dialog is shown: showEvent starts
 * them and hideEvent stops them. The other buttons open addresses taken from the installation
 * data, or end the program.
 */
#include "shell/TFrm_login.h"
#include "widgets/Botao.h"
#include "widgets/WindowBehaviours.h"

#include "app/Installation.h"
#include "app/TDM.h"
#include "shell/Terminate.h"
#include "app/Workstation.h"
#include "seams/Messages.h"
#include "seams/Shell.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A size of 0 keeps the default point size; bold is always set explicitly, so false clears any
// inherited boldness.
QLabel *rotulo(const QString &nome, const QString &texto, QWidget *pai, int tamanho = 0, bool negrito = false)
{
    auto *l = new QLabel(texto, pai);
    l->setObjectName(nome);
    QFont f = l->font();
    if (tamanho > 0)
        f.setPointSize(tamanho);
    f.setBold(negrito);
    l->setFont(f);
    return l;
}

// Forces what is typed into the box to upper case, keeping the cursor where it was.
void maiusculas(QLineEdit *edit)
{
    // textEdited fires only for user edits and not for setText, so the setText inside the lambda
    // does not call it again.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &texto) {
        const QString alto = texto.toUpper();
        if (alto != texto) {
            // setText puts the cursor at the end, so the old position is restored to let typing in
            // the middle continue in place.
            const int pos = edit->cursorPosition();
            edit->setText(alto);
            edit->setCursorPosition(pos);
        }
    });
}

} // namespace

// The connectivity check is stored as a callable and called again on every network timer tick.
TFrm_login::TFrm_login(QWidget *parent) : QDialog(parent), conectado_(app::IsConnected)
{
    setObjectName(QStringLiteral("Frm_login"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);
    setFixedSize(640, 420);
    // Loaded once for the dialog's lifetime; a missing picture leaves a null pixmap, which
    // paintEvent and the palette choice below both check.
    fundo_ = QPixmap(app::installation().picturePath(app::InstallationData::Picture::LoginBackground));
    // Light text over the dark picture; without the picture the window is light and keeps the
    // dark text.
    if (!fundo_.isNull()) {
        QPalette claro = palette();
        claro.setColor(QPalette::WindowText, Qt::white);
        setPalette(claro);
    }

    auto *raiz = new QHBoxLayout(this);
    raiz->setContentsMargins(28, 24, 28, 20);
    raiz->setSpacing(28);

    auto *esquerda = new QVBoxLayout;
    esquerda->addWidget(
        rotulo(QStringLiteral("lbltitulo"), QStringLiteral("GESTÃO DAVURUR"), this, 22, true));
    esquerda->addWidget(rotulo(QStringLiteral("lblano"), QStringLiteral("2024"), this, 14, true));
    esquerda->addSpacing(12);
    esquerda->addWidget(
        rotulo(QStringLiteral("lblsuporte"), QStringLiteral("SUPORTE TÉCNICO"), this, 11, true));
    const app::InstallationData &inst = app::installation();
    // Two lines, e-mail then telephone. Clicks on the label are caught in eventFilter rather than
    // by a link.
    contato_ = rotulo(QStringLiteral("lblcontato"),
                      inst.supportEmail() + QLatin1Char('\n') + inst.supportTelephone(), this);
    contato_->setToolTip(QStringLiteral("Clique aqui para ir para site de suporte"));
    contato_->setCursor(Qt::PointingHandCursor);
    contato_->installEventFilter(this);
    esquerda->addWidget(contato_);
    esquerda->addStretch(1);
    versao_ = rotulo(QStringLiteral("lblversao"), QString(), this);
    ipLocal_ = rotulo(QStringLiteral("lbliplocal"), QString(), this);
    ipExterno_ = rotulo(QStringLiteral("lblipexterno"), QString(), this);
    rede_ = rotulo(QStringLiteral("lbl_rede"), QString(), this);
    for (QLabel *l : {versao_, ipLocal_, ipExterno_, rede_})
        esquerda->addWidget(l);
    raiz->addLayout(esquerda, 1);

    // The fields stand on a dark panel: the picture's emblem behind them is lighter.
    auto *painel = new QFrame(this);
    painel->setObjectName(QStringLiteral("painelLogin"));
    painel->setStyleSheet(
        QStringLiteral("#painelLogin { background-color: rgba(6, 18, 40, 215); border-radius: 8px; }"
                       "#painelLogin QLabel { color: white; }"));
    auto *direita = new QVBoxLayout(painel);
    direita->setContentsMargins(16, 12, 16, 12);
    direita->addStretch(1);
    auto *campos = new QGridLayout;
    campos->addWidget(rotulo(QStringLiteral("lblusuario"), QStringLiteral("Usuário:"), this, 11, true), 0, 0);
    usuario_ = new QLineEdit(this);
    usuario_->setObjectName(QStringLiteral("edtusuario"));
    // Both fields accept at most 30 characters.
    usuario_->setMaxLength(30);
    maiusculas(usuario_);
    campos->addWidget(usuario_, 1, 0);
    campos->addWidget(rotulo(QStringLiteral("lblsenha"), QStringLiteral("Senha:"), this, 11, true), 2, 0);
    senha_ = new QLineEdit(this);
    senha_->setObjectName(QStringLiteral("edtsenha"));
    senha_->setMaxLength(30);
    senha_->setEchoMode(QLineEdit::Password);
    senha_->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    campos->addWidget(senha_, 3, 0);
    direita->addLayout(campos);
    // The filter lets Enter in either field move the focus instead of reaching the dialog.
    usuario_->installEventFilter(this);
    senha_->installEventFilter(this);

    auto *linha1 = new QHBoxLayout;
    QPushButton *login = widgets::botao(QStringLiteral("btn1"), QStringLiteral("Login"), this);
    QPushButton *fechar = widgets::botao(QStringLiteral("btn2"), QStringLiteral("Fechar"), this);
    linha1->addWidget(login);
    linha1->addWidget(fechar);
    direita->addLayout(linha1);
    auto *linha2 = new QHBoxLayout;
    QPushButton *atualizar = widgets::botao(QStringLiteral("btnatualizar"), QStringLiteral("Atualizar"), this);
    QPushButton *video = widgets::botao(QStringLiteral("btn3"), QStringLiteral("Video Aula"), this,
                               QStringLiteral("Video Aula - Ajuda"));
    linha2->addWidget(atualizar);
    linha2->addWidget(video);
    direita->addLayout(linha2);
    auto *linha3 = new QHBoxLayout;
    QPushButton *remoto = widgets::botao(QStringLiteral("bntremoto"), QStringLiteral("Remoto"), this);
    QPushButton *zap = widgets::botao(QStringLiteral("btn_zap"), QStringLiteral("Whatsapp"), this);
    linha3->addWidget(remoto);
    linha3->addWidget(zap);
    direita->addLayout(linha3);
    direita->addStretch(1);
    raiz->addWidget(painel, 1);

    connect(login, &QPushButton::clicked, this, &TFrm_login::btn1Click);
    connect(fechar, &QPushButton::clicked, this, &TFrm_login::btn2Click);
    connect(atualizar, &QPushButton::clicked, this, &TFrm_login::btnatualizarClick);
    connect(video, &QPushButton::clicked, this, &TFrm_login::btn3Click);
    connect(remoto, &QPushButton::clicked, this, &TFrm_login::bntremotoClick);
    connect(zap, &QPushButton::clicked, this, &TFrm_login::btn_zapClick);

    timerRede_ = new QTimer(this);
    timerRede_->setObjectName(QStringLiteral("rede"));
    // Every 60 milliseconds the internet status label is rewritten from a fresh call to
    // conectado_.
    timerRede_->setInterval(60);
    connect(timerRede_, &QTimer::timeout, this, &TFrm_login::redeTimer);
    timerVersao_ = new QTimer(this);
    timerVersao_->setObjectName(QStringLiteral("versao"));
    timerVersao_->setInterval(400);
    // The version text blinks by its colour: the label stays, nothing under it moves.
    widgets::BlinkingText::install(versao_, timerVersao_);
}

void TFrm_login::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Shown again after being hidden (restored after a minimise, say): the timers that the hide
    // stopped start again.
    timerRede_->start();
    timerVersao_->start();
    // Spontaneous shows return here with the timers already running, so a restore neither
    // recentres the dialog nor reruns FormShow.
    if (event->spontaneous())
        return;
    if (QScreen *tela = screen())
        move(tela->availableGeometry().center() - rect().center());
    FormShow();
}

void TFrm_login::hideEvent(QHideEvent *event)
{
    timerRede_->stop();
    timerVersao_->stop();
    QDialog::hideEvent(event);
}

void TFrm_login::FormShow()
{
    // DM is checked before CDSlogin is opened.
    if (DM)
        DM->CDSlogin->open();
    usuario_->setFocus();
    // The version and both IP addresses are read again on every show the program asks for, not
    // just once.
    versao_->setText(QStringLiteral("Versão....:") + app::VersaoExe());
    ipLocal_->setText(QStringLiteral("Ip Local.:") + app::GetLocalIP(false));
    ipExterno_->setText(QStringLiteral("Ip Externo.:") + app::GetIPReal());
}

void TFrm_login::btn1Click()
{
    data::TableDataset *login = DM->CDSlogin;
    // The dataset is closed first so that the open below runs the query again with the new
    // parameters.
    login->close();
    // Values travel as parameters: a quote in a password is part of the password, never SQL.
    login->setParam(QStringLiteral("nome"), fb::Value(usuario_->text()));
    login->setParam(QStringLiteral("senha"), fb::Value(senha_->text()));
    login->open();
    // The level stays 0 both when no row matches and when the matching row has a null NIVEL.
    // Example: a row with NIVEL null still logs in, and nivelObtido carries 0.
    int nivel = 0;
    if (!login->isEmpty()) {
        login->first();
        if (!login->isNull(QStringLiteral("NIVEL")))
            nivel = int(login->asInteger(QStringLiteral("NIVEL")));
    }
    const bool entrou = !login->isEmpty();
    if (entrou)
        seams::showMessage(QStringLiteral("Ola ") + login->asString(QStringLiteral("USUARIO")) +
                               QStringLiteral(" Bemvindo ao ") + QStringLiteral("Sistema, Bom Trabalho"),
                           this);
    else
        seams::showMessage(QStringLiteral("acesso negado"), this);
    // Both fields are cleared whatever the result, so a failed attempt starts again from an empty
    // user name.
    usuario_->clear();
    senha_->clear();
    usuario_->setFocus();
    // Emitted in both outcomes and before accept, so receivers get the level (0 on refusal) before
    // the dialog closes.
    emit nivelObtido(nivel);
    if (entrou)
        accept();
}

void TFrm_login::btn2Click()
{
    app::terminar();
}

void TFrm_login::btnatualizarClick()
{
    const auto resposta = seams::messageBox(
        this, QStringLiteral("A T E N Ç Ã O ! ! !\rDeseja fazer atualização ?"),
        QStringLiteral("Norvalis SISTEMAS"), seams::Icon::Question, QMessageBox::Yes | QMessageBox::No);
    // Any answer other than Yes, including closing the box, leaves the dialog as it was.
    if (resposta != QMessageBox::Yes)
        return;
    seams::shell().openAddress(app::installation().updateUrl());
    // The program ends right after asking the shell to open the update address.
    app::terminar();
}

void TFrm_login::btn3Click()
{
    const QString endereco = app::installation().helpVideosUrl();
#ifdef Q_OS_WIN
    // On Windows the address is passed as an argument to the named browser program.
    seams::shell().startProgram(QStringLiteral("chrome.exe"), {endereco});
#else
    // No Chrome to name here: the workstation's browser opens the playlist.
    seams::shell().openAddress(endereco);
#endif
}

void TFrm_login::bntremotoClick()
{
    seams::shell().openAddress(app::installation().remoteSupportUrl());
}

void TFrm_login::btn_zapClick()
{
    seams::shell().openAddress(app::installation().supportChatUrl());
}

void TFrm_login::redeTimer()
{
    // Rewritten on every tick, even when the status has not changed.
    rede_->setText(conectado_() ? QStringLiteral("Status Internet: Conectado")
                                : QStringLiteral("Status Internet: Desconectado"));
}

bool TFrm_login::eventFilter(QObject *watched, QEvent *event)
{
    // Releasing the mouse over the contact label does the same as the chat button; returning true
    // stops the event here.
    if (watched == contato_ && event->type() == QEvent::MouseButtonRelease) {
        btn_zapClick();
        return true;
    }
    if ((watched == usuario_ || watched == senha_) && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        // Both the main Return key and the keypad Enter move to the next widget in focus order and
        // are consumed, so Enter in these fields never presses a button.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFrm_login::keyPressEvent(QKeyEvent *event)
{
    // Escape gives up logging in: back to the main window, as before the login was asked for
    // (the way to end the program stays "Fechar").
    if (event->key() == Qt::Key_Escape) {
        // Escape rejects without emitting nivelObtido and without ending the program.
        event->accept();
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFrm_login::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The picture is stretched to the fixed 640x420 rect without keeping its proportions; without
    // it the dialog is filled with a flat light colour.
    if (!fundo_.isNull())
        p.drawPixmap(rect(), fundo_);
    else
        p.fillRect(rect(), QColor(0xDD, 0xE6, 0xF0));
}
