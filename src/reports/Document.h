#pragma once
// A document as a declaration: its name, its title and the function that lays it out from the
// datasets as they are when it is prepared. One object type serves every document; the name is
// the key of the document's shared reference.
#include "reports/engine/Report.h"

#include <QPointer>
#include <functional>

namespace reports {

class Document;

struct Declaration {
    QString name;  // the document's class name in the screens' terms, e.g. "TRelEncaminhamento"
    QString title; // the preview's caption and the suggested name of the saved file
    std::function<ReportDefinition(const Document &)> define;
};

class Document : public Report {
    Q_OBJECT
public:
    explicit Document(const Declaration &declaration, QObject *parent = nullptr);

    QString name() const { return declaration_.name; }
    QString title() const override { return declaration_.title; }
    ReportDefinition definition() const override;

    // The reference a document of this name is kept in between requests; it empties itself when
    // the object is destroyed.
    static QPointer<Document> &shared(const QString &name);
    static QPointer<Document> &shared(const Declaration &declaration) { return shared(declaration.name); }

private:
    Declaration declaration_;
};

} // namespace reports
