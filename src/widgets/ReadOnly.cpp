/*
 * Switches widgets between an editable and a read-only look. Text and spin controls use their own
 * read-only mode. Combo boxes and check-style buttons stay enabled but get a property and an event
 * filter that swallows mouse, wheel and key input. Push and tool buttons, and any widget of
 * another kind, are simply disabled. isReadOnlyView reads the state back and prefers a bound
 * control's writable flag.
 */
#include "widgets/ReadOnly.h"

#include "widgets/DataLink.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QVariant>

namespace widgets {
namespace {

// Read by the filter on every event, so one filter installed per widget serves both states.
constexpr char kProperty[] = "mirabelta_somenteLeitura";

// Swallows what would change a list's pick or a box's check while the control is read-only;
// Tab and the keys that only move the focus or copy still work.
class ChangeBlocker : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!watched->property(kProperty).toBool())
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const int k = static_cast<QKeyEvent *>(event)->key();
            // Every other key is swallowed, arrows and space included; only Tab and Backtab pass
            // through to move the focus.
            return k != Qt::Key_Tab && k != Qt::Key_Backtab;
        }
        default:
            return false;
        }
    }
};

bool isAction(QWidget *w)
{
    return qobject_cast<QPushButton *>(w) || qobject_cast<QToolButton *>(w);
}

} // namespace

void setReadOnlyView(QWidget *w, bool readOnly)
{
    if (!w)
        return;
    if (isAction(w) || !(qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractSpinBox *>(w) ||
                         qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w) ||
                         qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractButton *>(w))) {
        w->setEnabled(!readOnly);
        return;
    }
    // Readable controls stay enabled so they are not greyed out; the read-only mode alone stops
    // changes.
    w->setEnabled(true);
    w->setProperty(kProperty, readOnly);
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->setReadOnly(readOnly);
    else if (auto *s = qobject_cast<QAbstractSpinBox *>(w))
        s->setReadOnly(readOnly);
    else if (auto *m = qobject_cast<QPlainTextEdit *>(w))
        m->setReadOnly(readOnly);
    else if (auto *t = qobject_cast<QTextEdit *>(w))
        t->setReadOnly(readOnly);
    else {
        // An editable combo's own line edit also takes keys, so it is made read-only too.
        if (auto *c = qobject_cast<QComboBox *>(w); c && c->lineEdit())
            c->lineEdit()->setReadOnly(readOnly);
        // Installed only once, with the widget as its parent, so repeated calls do not stack
        // filters and the filter is deleted with the widget.
        if (!w->findChild<ChangeBlocker *>(QString(), Qt::FindDirectChildrenOnly))
            w->installEventFilter(new ChangeBlocker(w));
    }
}

bool isReadOnlyView(const QWidget *w)
{
    // A bound control is read-only unless its row is being edited.
    if (auto *bound = dynamic_cast<const DataControl *>(w))
        return !bound->isWritable();
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return e->isReadOnly();
    if (auto *s = qobject_cast<const QAbstractSpinBox *>(w))
        return s->isReadOnly();
    if (auto *m = qobject_cast<const QPlainTextEdit *>(w))
        return m->isReadOnly();
    if (auto *t = qobject_cast<const QTextEdit *>(w))
        return t->isReadOnly();
    // Combos and check-style buttons: an unset property reads as false, meaning editable.
    return w->property(kProperty).toBool();
}

} // namespace widgets
