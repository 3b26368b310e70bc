#pragma once
// What a clerk reads when the server refuses something: one Portuguese sentence that says what
// happened and what to do, naming the field by its caption on the screen, then a line break and
// the server's own text for support. Every sentence lives in this one table.
#include "fb/Fb.h"

#include <QString>
#include <QStringList>

namespace data {

class TableDataset;
struct FieldDef;

enum class ServerFault {
    Other,            // no sentence of ours: the server's text alone
    DuplicateKey,     // a key value another row already uses
    StillReferenced,  // a row other rows still refer to
    MissingReference, // a value that refers to a row that does not exist
    RowLocked,        // a row another workstation holds (the lock wait ran out)
    ConnectionLost,   // the server cannot be reached
    TextTooLong,      // a text longer than its column
    NumberTooLarge,   // a number too large for its column
    InUseByAnotherCopy, // an embedded file another copy of the program on this workstation holds
};

ServerFault faultOf(const fb::Error &error);

// The sentence for `fault`, naming the field by `caption` (empty: the field is not known).
QString faultText(ServerFault fault, const QString &caption = {});

// The columns the server's message names in "Problematic key value is ("A" = 1, "B" = 2)".
QStringList columnsNamed(const QString &serverText);

// The text for an error met on `ds`: our sentence, a line break and the server's own text. The
// field is `field` when given; otherwise the columns the message names, the dataset's key field
// for a duplicate key, or the one text column as long as the server expected. Captions are the
// dataset's display labels (the column name when the field has none).
QString serverErrorText(const fb::Error &error, const TableDataset *ds = nullptr, const QString &field = {});

// The same error carrying that text, codes kept, to throw on.
fb::Error translated(const fb::Error &error, const TableDataset *ds = nullptr, const QString &field = {});

// A typed value the field cannot hold, from the conversion's own message: a text too long or a
// number too large gets our sentence; any other names the field by its caption.
QString conversionText(const FieldDef &field, const QString &caption, const fb::Value &value,
                       const QString &message);

} // namespace data
