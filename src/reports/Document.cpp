#include "reports/Document.h"

#include <QHash>
#include <stdexcept>

namespace reports {

Document::Document(const Declaration &declaration, QObject *parent)
    : Report(parent), declaration_(declaration)
{
    setObjectName(declaration.name);
}

ReportDefinition Document::definition() const
{
    if (!declaration_.define)
        throw std::logic_error(declaration_.name.toStdString() + ": documento sem definição");
    return declaration_.define(*this);
}

QPointer<Document> &Document::shared(const QString &name)
{
    // Entries are never removed, so the references handed out stay valid for the run.
    static QHash<QString, QPointer<Document>> references;
    return references[name];
}

} // namespace reports
