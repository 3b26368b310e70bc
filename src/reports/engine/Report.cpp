/*
 * Holds a document's last laid-out pages and its installation data, and loads the installation
 * data only when it is first asked for.
 */
#include "reports/engine/Report.h"

#include "reports/engine/ReportLayout.h"

#include <stdexcept>

namespace reports {

Report::Report(QObject *parent) : QObject(parent) {}

Report::~Report() = default;

const PageModel &Report::prepare()
{
    // Each call lays the document out afresh from definition() and replaces the pages kept before.
    pages_ = layOut();
    prepared_ = true;
    return pages_;
}

PageModel Report::layOut() const
{
    return ReportLayout::layout(definition());
}

void Report::releasePages()
{
    pages_ = PageModel();
    prepared_ = false;
}

void Report::setInstallation(const app::InstallationData &data)
{
    installation_ = std::make_unique<app::InstallationData>(data);
}

const app::InstallationData &Report::installation() const
{
    if (!installation_) {
        // The data is loaded into a local first, so a failed load throws, leaves installation_
        // empty, and lets the next call try again.
        auto data = std::make_unique<app::InstallationData>();
        if (!data->load())
            throw std::runtime_error(data->errorString().toStdString());
        installation_ = std::move(data);
    }
    return *installation_;
}

} // namespace reports
