/*
 * Runs the named generator procedure for one new key, rethrowing server errors translated and
 * refusing a NULL result.
 */
#include "data/KeyGenerator.h"

#include "data/ServerErrors.h"

namespace data {

qint64 drawKey(fb::Attachment &attachment, const QString &generator)
{
    fb::Value id;
    try {
        id = attachment.executeProcedure(generator, QStringLiteral("ID"));
    } catch (const fb::Error &e) {
        throw translated(e);
    }
    if (id.isNull())
        throw fb::Error(QStringLiteral("O gerador %1 não devolveu um valor").arg(generator));
    return id.toInt();
}

} // namespace data
