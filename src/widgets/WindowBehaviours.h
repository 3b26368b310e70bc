#pragma once
// Reusable window behaviours of the registers: Enter moving to the next control, and a window
// close command (close box, Alt+F4, Esc in dialogs) that is ignored.
#include <QColor>
#include <QObject>
#include <QPointer>
#include <functional>

class QLabel;
class QTimer;
class QWidget;

namespace widgets {

// Pressing Enter anywhere in `window` moves the focus to the next control instead of acting on
// the focused one. Multi-line texts keep Enter for their line breaks; open pop-up lists too.
class EnterMovesFocus : public QObject {
    Q_OBJECT
public:
    static EnterMovesFocus *install(QWidget *window);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit EnterMovesFocus(QWidget *window);
    QPointer<QWidget> window_;
};

// The window's close command is ignored: it is left only through its own buttons, which call
// permitClose() right before close().
class IgnoreCloseCommand : public QObject {
    Q_OBJECT
public:
    static IgnoreCloseCommand *install(QWidget *window);
    // Lets the next close through (a "Sair" button).
    void permitClose() { permitted_ = true; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit IgnoreCloseCommand(QWidget *window);
    QPointer<QWidget> window_;
    bool permitted_ = false;
};

// A window larger than the screen it opens on, its title bar counted, is made to fit (never below
// its minimum): municipal workstations often have 1366×768. Maximised windows are left alone.
void fitToScreen(QWidget *window);

// Runs `action` when the mouse presses inside `box`, before the box takes the click: the search
// boxes that start a new search (every box emptied, every row shown) when the clerk clicks into
// one of them.
void onPress(QWidget *box, std::function<void()> action);

// A label whose text blinks without giving up its place: the text's colour comes and goes, the
// label stays shown, so nothing around it moves. The timer (owned by the label's window) carries
// `timerName` so tests and screens find it.
class BlinkingText : public QObject {
    Q_OBJECT
public:
    static BlinkingText *install(QLabel *label, int intervalMs, const QString &timerName);
    // The same, turned by `timer`, which the window starts and stops itself.
    static BlinkingText *install(QLabel *label, QTimer *timer);
    QTimer *timer() const { return timer_; }
    // True while the text is drawn.
    bool lit() const { return lit_; }
    // Stops blinking with the text drawn.
    void stop();

private:
    BlinkingText(QLabel *label, QTimer *timer);
    void toggle();
    QPointer<QLabel> label_;
    QTimer *timer_ = nullptr;
    QColor colour_;
    bool lit_ = true;
};

} // namespace widgets
