#include "widgets/WindowBehaviours.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>
#include <algorithm>

namespace widgets {

namespace {

// The next control in the window's tab order that can take the focus, as Tab would pick it.
void moveToNext(QWidget *from)
{
    QWidget *window = from->window();
    for (QWidget *w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) {
        if (w->window() == window && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
            !w->focusProxy()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

class PressAction : public QObject {
public:
    PressAction(QWidget *box, std::function<void()> action) : QObject(box), action_(std::move(action))
    {
        box->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            action_();
        return false;
    }

private:
    std::function<void()> action_;
};

} // namespace

void fitToScreen(QWidget *window)
{
    if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QScreen *tela = window->screen();
    if (!tela)
        return;
    const QRect livre = tela->availableGeometry();
    // The frame is known once the window was shown; before that a usual title bar is assumed.
    const int moldura = std::max(30, window->frameGeometry().height() - window->height());
    const QSize maximo(livre.width(), livre.height() - moldura);
    if (window->width() <= maximo.width() && window->height() <= maximo.height())
        return;
    window->resize(window->size().boundedTo(maximo).expandedTo(window->minimumSizeHint()));
}

void onPress(QWidget *box, std::function<void()> action)
{
    new PressAction(box, std::move(action));
}

EnterMovesFocus::EnterMovesFocus(QWidget *window) : QObject(window), window_(window)
{
    // The whole application is watched so that controls added later are covered too; only
    // keys aimed at this window's controls are taken.
    qApp->installEventFilter(this);
}

EnterMovesFocus *EnterMovesFocus::install(QWidget *window)
{
    return new EnterMovesFocus(window);
}

bool EnterMovesFocus::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !window_)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w || (w != window_ && !window_->isAncestorOf(w)))
        return false;
    if (qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w))
        return false;
    // The event reaches the focus widget and then its parents; act once, on the focus widget.
    if (w != QApplication::focusWidget() && w != window_)
        return true;
    moveToNext(QApplication::focusWidget() ? QApplication::focusWidget() : window_.data());
    return true;
}

IgnoreCloseCommand::IgnoreCloseCommand(QWidget *window) : QObject(window), window_(window)
{
    window->installEventFilter(this);
}

IgnoreCloseCommand *IgnoreCloseCommand::install(QWidget *window)
{
    return new IgnoreCloseCommand(window);
}

bool IgnoreCloseCommand::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != window_)
        return false;
    if (event->type() == QEvent::Close) {
        if (permitted_) {
            permitted_ = false;
            return false;
        }
        event->ignore();
        return true;
    }
    // A dialog's Esc is another way of closing it.
    if (event->type() == QEvent::KeyPress && qobject_cast<QDialog *>(window_) &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        event->accept();
        return true;
    }
    return false;
}

BlinkingText::BlinkingText(QLabel *label, QTimer *timer) : QObject(label), label_(label), timer_(timer)
{
    connect(timer_, &QTimer::timeout, this, &BlinkingText::toggle);
}

BlinkingText *BlinkingText::install(QLabel *label, int intervalMs, const QString &timerName)
{
    auto *timer = new QTimer(label->window());
    timer->setObjectName(timerName);
    timer->setInterval(intervalMs);
    auto *b = new BlinkingText(label, timer);
    timer->start();
    return b;
}

BlinkingText *BlinkingText::install(QLabel *label, QTimer *timer)
{
    return new BlinkingText(label, timer);
}

void BlinkingText::toggle()
{
    if (!label_)
        return;
    QPalette p = label_->palette();
    if (lit_) {
        // The colour the screen gave the text is kept for the next turn.
        colour_ = p.color(QPalette::WindowText);
        p.setColor(QPalette::WindowText, Qt::transparent);
    } else {
        p.setColor(QPalette::WindowText, colour_);
    }
    lit_ = !lit_;
    label_->setPalette(p);
}

void BlinkingText::stop()
{
    timer_->stop();
    if (!lit_)
        toggle();
}

} // namespace widgets
