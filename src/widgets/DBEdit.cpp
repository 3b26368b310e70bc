/*
 * Implements a line edit bound to a dataset field through DataControl. showValue writes a field's
 * value as text, and typedValue reads the text back as a typed value, throwing ConversionError for
 * bad dates and times. Upper case, integer-only and an edit mask meet in updateValidator, which
 * picks one validator from the three settings. A mask is either set directly or taken from the
 * field's definition once the field is resolved, and pastes or drops that would exceed the column
 * are refused whole.
 */
#include "widgets/DBEdit.h"

#include "data/DatasetModel.h"
#include "rules/UFuncoes.h"
#include "widgets/UpperCaseValidator.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpressionValidator>
#include <QValidator>

namespace widgets {
namespace {

// "HH:mm:ss" with blanks in unfilled places, as a masked time field shows it.
fb::Value readTime(const QString &text, const QString &shown)
{
    // Blank parts count as zero: "08:  :  " reads as 08:00:00, while "25:00:00" or a text without
    // exactly two colons is rejected.
    const QStringList parts = text.split(QLatin1Char(':'));
    bool ok = parts.size() == 3;
    int hms[3] = {0, 0, 0};
    for (int i = 0; ok && i < 3; ++i) {
        const QString p = parts[i].trimmed();
        hms[i] = p.isEmpty() ? 0 : p.toInt(&ok);
    }
    if (!ok || !QTime::isValid(hms[0], hms[1], hms[2]))
        throw fb::ConversionError(QStringLiteral("'%1' não é uma hora válida").arg(shown));
    return fb::Value(fb::Time::fromHms(hms[0], hms[1], hms[2]));
}

} // namespace

DBEdit::DBEdit(DataLink *link, const QString &field, QWidget *parent) : QLineEdit(parent)
{
    // textEdited fires only for user typing, so the setText in showValue never marks the control
    // dirty.
    connect(this, &QLineEdit::textEdited, this, [this] { markDirty(); });
    bind(this, link, field);
}

void DBEdit::setUpperCase(bool on)
{
    upper_ = on;
    updateValidator();
}

void DBEdit::setIntegerOnly(bool on)
{
    integerOnly_ = on;
    updateValidator();
}

void DBEdit::updateValidator()
{
    // The old validator is deleted only after the new one is installed, so the edit never points
    // at a freed validator.
    QValidator *old = const_cast<QValidator *>(validator());
    // Integer-only wins over upper case; the pattern also accepts an empty text or a lone sign.
    if (integerOnly_)
        setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-+]?[0-9]*")), this));
    else if (upper_ && mask_.isEmpty())
        setValidator(new UpperCaseValidator(this));
    else
        setValidator(nullptr);
    delete old;
}

void DBEdit::setPasswordChar(QChar c)
{
    setEchoMode(QLineEdit::Password);
    // The style sheet property takes the character's numeric code, not the character itself.
    setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: %1; }").arg(c.unicode()));
}

void DBEdit::setEditMask(const QString &declared)
{
    mask_ = EditMask(declared);
    setInputMask(mask_.inputMask());
    updateValidator();
}

bool DBEdit::isBlank() const
{
    // A masked field shows placeholders even when nothing is typed, so the mask judges blankness.
    if (!mask_.isEmpty())
        return mask_.nothingTyped(displayText());
    return text().trimmed().isEmpty();
}

QString DBEdit::controlText() const
{
    return mask_.isEmpty() ? text() : mask_.storedText(displayText());
}

void DBEdit::showValue(const fb::Value &value)
{
    const data::FieldDef *f = fieldDef();
    QString shown;
    if (!value.isNull()) {
        if (f && f->type == data::FieldType::Date)
            shown = rules::escreverData(value.toDate());
        else if (f)
            shown = data::DatasetModel::displayText(*f, value);
        else
            shown = value.toString();
    }
    // A null value shows as empty; dates use the program's own date writing instead of the model's
    // display text.
    setText(shown);
    // The cursor goes to the start, so a long value shows its beginning.
    setCursorPosition(0);
}

fb::Value DBEdit::typedValue() const
{
    const data::FieldDef *f = fieldDef();
    // A blank edit gives null, except for an unmasked text field, which goes on so that its own
    // empty-text rule below applies.
    if (isBlank() && (!f || !f->isText() || !mask_.isEmpty()))
        return fb::Value();
    const QString stored = controlText();
    if (!f)
        return fb::Value(stored);
    switch (f->type) {
    case data::FieldType::Date: {
        const auto d = rules::lerData(stored);
        if (!d)
            throw fb::ConversionError(
                QStringLiteral("'%1' não é uma data válida (campo %2)").arg(displayText(), caption()));
        // Years outside these are typing slips (1212 for 2012), never a pupil's or a clerk's date.
        if (d->year() < kPrimeiroAno || d->year() > kUltimoAno)
            throw fb::ConversionError(QStringLiteral("'%1' está fora das datas aceitas, de 01/01/%3 a 31/12/%4 (campo %2)")
                                          .arg(displayText(), caption())
                                          .arg(kPrimeiroAno)
                                          .arg(kUltimoAno));
        return fb::Value(*d);
    }
    case data::FieldType::Time:
        return readTime(stored, displayText());
    default:
        if (f->isText() && stored.isEmpty())
            return fb::Value();
        return fb::Value(stored);
    }
}

void DBEdit::setWritable(bool writable)
{
    setReadOnly(!writable);
}

void DBEdit::fieldResolved(const data::FieldDef &field)
{
    // A mask declared on the dataset's field applies when the control has none of its own.
    if (mask_.isEmpty() && !field.editMask.isEmpty())
        setEditMask(field.editMask);
    // A masked field is as long as its mask; a text field as its column.
    if (mask_.isEmpty() && field.isText() && field.size > 0)
        setMaxLength(field.size);
}

void DBEdit::focusOutEvent(QFocusEvent *event)
{
    // The base handler runs first, so leaveControl runs with focus already gone.
    QLineEdit::focusOutEvent(event);
    leaveControl();
}

bool DBEdit::insertFits(const QString &inserted) const
{
    // A masked field is as long as its mask, which places the text itself.
    if (!mask_.isEmpty() || isReadOnly())
        return true;
    // Length after the insert: 10 characters with 3 selected plus a 5-character paste checks 12.
    return acceptsLength(text().size() - selectedText().size() + inserted.size());
}

void DBEdit::keyPressEvent(QKeyEvent *event)
{
    // An over-long paste is dropped entirely; every other key goes to the base editor.
    if (event->matches(QKeySequence::Paste) && !insertFits(QGuiApplication::clipboard()->text()))
        return;
    QLineEdit::keyPressEvent(event);
}

void DBEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    // popup returns at once, so the menu deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction *a : menu->actions())
        if (a->objectName() == QLatin1String("edit-paste")) {
            // The standard paste is cut off and replaced by one that checks the length first.
            a->disconnect();
            connect(a, &QAction::triggered, this, [this] {
                if (insertFits(QGuiApplication::clipboard()->text()))
                    paste();
            });
        }
    menu->popup(event->globalPos());
}

void DBEdit::dropEvent(QDropEvent *event)
{
    if (event->mimeData() && !insertFits(event->mimeData()->text())) {
        // An ignored drop leaves the text unchanged.
        event->ignore();
        return;
    }
    QLineEdit::dropEvent(event);
}

} // namespace widgets
