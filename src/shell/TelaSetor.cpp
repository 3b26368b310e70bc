/*
 * Builds a maximised modal sector window: the constructor puts a menu bar over one panel whose
 * horizontal row of picture buttons ends in a stretch, and the protected helpers add menus, items
 * and pictures that either open a destination of the navigation table or call sair(). sair()
 * raises saindo_ only while done() runs, which is how closeEvent tells that exit from the window's
 * own close command when semFecharPelaBarra_ is set. Escape is swallowed here, and background
 * painting goes through the virtual pintarFundo, so a subclass changes the background without
 * touching paintEvent.
 */
#include "shell/TelaSetor.h"

#include "shell/Navigation.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

TelaSetor::TelaSetor(const QString &nome, const QString &titulo, bool semFecharPelaBarra, QWidget *parent)
    : QDialog(parent), semFecharPelaBarra_(semFecharPelaBarra)
{
    setObjectName(nome);
    setWindowTitle(titulo);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    // Without a window manager the maximised state is not honoured: start at the screen's size,
    // less a title bar, which is also the size it returns to when restored.
    if (QScreen *tela = QGuiApplication::primaryScreen())
        setGeometry(tela->availableGeometry().adjusted(0, 0, 0, -30));
    setWindowState(Qt::WindowMaximized);
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    barraMenu_ = new QMenuBar(this);
    barraMenu_->setObjectName(QStringLiteral("MainMenu1"));
    layout->setMenuBar(barraMenu_);

    auto *painel = new QWidget(this);
    painel->setObjectName(QStringLiteral("pnl1"));
    figuras_ = new QHBoxLayout(painel);
    figuras_->setContentsMargins(24, 24, 24, 24);
    figuras_->setSpacing(24);
    // This stretch stays the last item of the row: figura inserts each button at count() - 1, just
    // before it, so the buttons pack to the left in the order they are created.
    figuras_->addStretch(1);
    layout->addWidget(painel);
    // The stretch below the panel keeps the picture row right under the menu bar instead of
    // centred in the window.
    layout->addStretch(1);
}

void TelaSetor::sair()
{
    // saindo_ is true only while done() runs, so any close event raised by this exit passes
    // closeEvent, while the close box and Alt+F4 stay refused outside it.
    saindo_ = true;
    done(QDialog::Accepted);
    saindo_ = false;
}

QMenu *TelaSetor::menu(const QString &nome, const QString &texto)
{
    QMenu *m = barraMenu_->addMenu(texto);
    // The name goes on both the menu and the action that shows it in the bar, so a lookup by name
    // finds either one.
    m->setObjectName(nome);
    m->menuAction()->setObjectName(nome);
    return m;
}

QMenu *TelaSetor::submenu(QMenu *pai, const QString &nome, const QString &texto)
{
    QMenu *m = pai->addMenu(texto);
    m->setObjectName(nome);
    m->menuAction()->setObjectName(nome);
    return m;
}

QAction *TelaSetor::item(QMenu *menu, const QString &nome, const QString &texto, const QString &destino)
{
    QAction *a = menu->addAction(texto);
    a->setObjectName(nome);
    // With an empty destino nothing is connected, and the item is shown but does nothing when
    // chosen.
    if (!destino.isEmpty())
        connect(a, &QAction::triggered, this, [this, destino] { abrir(destino); });
    return a;
}

QAction *TelaSetor::itemSair(QMenu *menu, const QString &nome)
{
    QAction *a = menu->addAction(QStringLiteral("Sair"));
    a->setObjectName(nome);
    connect(a, &QAction::triggered, this, &TelaSetor::sair);
    return a;
}

QIcon TelaSetor::ladrilho(const QIcon &icone)
{
    // Every picture button looks the same: the figure, whatever its own size, drawn at one size
    // on one rounded tile.
    QPixmap tile(kLadoLadrilho, kLadoLadrilho);
    tile.fill(Qt::transparent);
    QPainter p(&tile);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setPen(Qt::NoPen);
    p.setBrush(corLadrilho());
    // Inset by one pixel so the antialiased edge of the rounded rectangle stays inside the pixmap;
    // the corner radius is 12.
    p.drawRoundedRect(QRectF(tile.rect()).adjusted(1, 1, -1, -1), 12, 12);
    // With the tile at 72 pixels the margin is 72 / 5 = 14 in integer division, so the figure
    // fills a 44 by 44 square centred on the tile.
    const int margem = kLadoLadrilho / 5;
    const QRect alvo = tile.rect().adjusted(margem, margem, -margem, -margem);
    // drawPixmap into a rectangle scales the source to it, so a figure whose pixmap comes back
    // smaller than asked still fills the same square.
    p.drawPixmap(alvo, icone.pixmap(alvo.size()));
    return QIcon(tile);
}

QColor TelaSetor::corLadrilho()
{
    return QColor(0xDD, 0xE8, 0xF4);
}

QToolButton *TelaSetor::figura(const QString &nome, const QString &legenda, QStyle::StandardPixmap imagem,
                               const QString &destino, const QString &dica)
{
    auto *b = new QToolButton(this);
    b->setObjectName(nome);
    b->setText(legenda);
    b->setToolTip(dica);
    b->setIcon(ladrilho(style()->standardIcon(imagem)));
    b->setIconSize(QSize(kLadoLadrilho, kLadoLadrilho));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setMinimumWidth(120);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    // Inserted before the trailing stretch, never after it.
    figuras_->insertWidget(figuras_->count() - 1, b);
    if (!destino.isEmpty())
        connect(b, &QToolButton::clicked, this, [this, destino] { abrir(destino); });
    return b;
}

QToolButton *TelaSetor::figuraSair(const QString &nome, const QString &legenda)
{
    // No destino is passed, so the only action of this button is the sair connection below.
    QToolButton *b = figura(nome, legenda, QStyle::SP_DialogCloseButton);
    connect(b, &QToolButton::clicked, this, &TelaSetor::sair);
    return b;
}

void TelaSetor::abrir(const QString &destino)
{
    app::Navigation::abrir(destino, this);
}

void TelaSetor::pintarFundo(QPainter &painter)
{
    painter.fillRect(rect(), QColor(0xE8, 0xEE, 0xF4));
}

void TelaSetor::closeEvent(QCloseEvent *event)
{
    // Refused only when the screen was built without the bar's close and the close does not come
    // from sair().
    if (semFecharPelaBarra_ && !saindo_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TelaSetor::keyPressEvent(QKeyEvent *event)
{
    // Escape is no way out of a sector screen: only its "Sair" (or, where it works, the close box).
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TelaSetor::paintEvent(QPaintEvent *)
{
    // Only the background is painted here; the panel and buttons paint themselves over it.
    QPainter painter(this);
    pintarFundo(painter);
}
