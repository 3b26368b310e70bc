#include "widgets/DBMemo.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

namespace widgets {

DBMemo::DBMemo(DataLink *link, const QString &field, QWidget *parent) : QPlainTextEdit(parent)
{
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!loading_)
            markDirty();
    });
    bind(this, link, field);
}

void DBMemo::fieldResolved(const data::FieldDef &)
{
    maxLength_ = textLimit();
}

qsizetype DBMemo::lengthAfter(qsizetype inserted) const
{
    return toPlainText().size() - textCursor().selectedText().size() + inserted;
}

void DBMemo::insertFromMimeData(const QMimeData *source)
{
    if (source && !isReadOnly() && !acceptsLength(lengthAfter(source->text().size())))
        return;
    // A pasted text is upper-cased like a typed one.
    if (upper_ && source && !isReadOnly()) {
        insertPlainText(source->text().toUpper());
        return;
    }
    QPlainTextEdit::insertFromMimeData(source);
}

void DBMemo::showValue(const fb::Value &value)
{
    loading_ = true;
    setPlainText(value.isNull() ? QString() : value.toString());
    loading_ = false;
}

fb::Value DBMemo::typedValue() const
{
    // Never cut here: a text the column cannot hold is refused when it is written into the row.
    const QString t = toPlainText();
    return t.isEmpty() ? fb::Value() : fb::Value(t);
}

void DBMemo::keyPressEvent(QKeyEvent *event)
{
    // Typing stops at the column's length, as a one-line edit's does.
    const QString typed = event->text();
    if (maxLength_ > 0 && !isReadOnly() && !typed.isEmpty() && (typed.at(0).isPrint() || typed == QLatin1String("\r")) &&
        !event->matches(QKeySequence::Paste) && lengthAfter(typed.size()) > maxLength_)
        return;
    if (upper_ && !isReadOnly() && !event->text().isEmpty() && event->text() != event->text().toUpper()) {
        QKeyEvent up(event->type(), event->key(), event->modifiers(), event->text().toUpper(),
                     event->isAutoRepeat(), ushort(event->count()));
        QPlainTextEdit::keyPressEvent(&up);
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void DBMemo::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    leaveControl();
}

} // namespace widgets
