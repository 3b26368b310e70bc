/*
 * Routes every message box and question through one replaceable seam. The free functions build a
 * MessageRequest and pass it to messages(), which uses whatever seam current() points at: by
 * default a DialogMessages showing a modal QMessageBox. ScopedMessages swaps that pointer and
 * restores it on destruction, so guards must die in reverse order of creation.
 */
#include "seams/Messages.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace seams {
namespace {

// A question that offers "Não" answers "Não" to Enter unless its caller chose otherwise: what
// deletes or gives something up never happens by a key pressed out of habit.
QMessageBox::StandardButton defaultFor(QMessageBox::StandardButtons buttons, QMessageBox::StandardButton chosen)
{
    // Only an unset default is replaced: a caller that names Yes keeps Yes even when No is
    // offered.
    if (chosen == QMessageBox::NoButton && (buttons & QMessageBox::No))
        return QMessageBox::No;
    return chosen;
}

class DialogMessages : public MessageSeam {
public:
    QMessageBox::StandardButton ask(QWidget *parent, const MessageRequest &r) override
    {
        QMessageBox box(parent);
        box.setWindowTitle(r.caption);
        box.setText(r.text);
        box.setStandardButtons(r.buttons);
        if (const auto d = defaultFor(r.buttons, r.defaultButton); d != QMessageBox::NoButton)
            box.setDefaultButton(d);
        switch (r.icon) {
        case Icon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
        case Icon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case Icon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case Icon::Error:
            box.setIcon(QMessageBox::Critical);
            break;
        case Icon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        }
        // exec() runs the modal loop and yields the standard button pressed, cast back to its
        // enum.
        return static_cast<QMessageBox::StandardButton>(box.exec());
    }
};

// One pointer slot, set on first use to a function-local dialog seam; returning a reference lets
// the guards overwrite it.
MessageSeam *&current()
{
    static DialogMessages dialogs;
    static MessageSeam *seam = &dialogs;
    return seam;
}

} // namespace

QString programTitle()
{
    const QString path = QCoreApplication::applicationFilePath();
    // completeBaseName drops only the last extension: a path ending in prog.exe gives prog.
    return path.isEmpty() ? QStringLiteral("mirabelta") : QFileInfo(path).completeBaseName();
}

void showMessage(const QString &text, QWidget *parent)
{
    messages().ask(parent, {programTitle(), text, Icon::None, QMessageBox::Ok});
}

QMessageBox::StandardButton messageBox(QWidget *parent, const QString &text, const QString &caption,
                                       Icon icon, QMessageBox::StandardButtons buttons,
                                       QMessageBox::StandardButton defaultButton)
{
    return messages().ask(parent, {caption, text, icon, buttons, defaultFor(buttons, defaultButton)});
}

void showError(const QString &text, QWidget *parent)
{
    messages().ask(parent, {programTitle(), text, Icon::Error, QMessageBox::Ok});
}

MessageSeam &messages()
{
    return *current();
}

MessageSeam &dialogMessages()
{
    // A separate instance from the one current() starts with, so it shows real dialogs even while
    // a test seam is installed.
    static DialogMessages dialogs;
    return dialogs;
}

ScopedMessages::ScopedMessages(MessageSeam *seam) : previous_(current())
{
    // A null seam leaves whatever is installed in place; the destructor still restores the saved
    // pointer.
    if (seam)
        current() = seam;
}
ScopedMessages::~ScopedMessages()
{
    current() = previous_;
}

QMessageBox::StandardButton RecordingMessages::ask(QWidget *, const MessageRequest &request)
{
    shown.append(request);
    // Queued answers are used in order, one per message; once they run out, Yes is given when
    // offered and Ok otherwise, even when Ok was not among the buttons.
    if (!answers.isEmpty())
        return answers.takeFirst();
    if (request.buttons & QMessageBox::Yes)
        return QMessageBox::Yes;
    return QMessageBox::Ok;
}

QStringList RecordingMessages::texts() const
{
    QStringList out;
    for (const auto &m : shown)
        out << m.text;
    return out;
}

} // namespace seams
