/*
 * Counts the Page objects alive in the process and offers queries that pick texts out of a
 * laid-out page.
 */
#include "reports/engine/PageModel.h"

#include <algorithm>
#include <atomic>

namespace reports {

namespace {
std::atomic<int> livePages{0};
}

Page::Page()
{
    ++livePages;
}

// Copies and moves each count as a new page, and a moved-from page still counts until its
// destructor runs. The defaulted assignments change no count, because they make or destroy no
// page.
Page::Page(const Page &other) : bands(other.bands), elements(other.elements)
{
    ++livePages;
}

Page::Page(Page &&other) noexcept : bands(std::move(other.bands)), elements(std::move(other.elements))
{
    ++livePages;
}

Page::~Page()
{
    --livePages;
}

int Page::live()
{
    return livePages;
}

QList<PlacedBand> Page::bandsOf(BandKind kind) const
{
    QList<PlacedBand> out;
    for (const PlacedBand &b : bands)
        if (b.kind == kind)
            out.append(b);
    return out;
}

QStringList Page::textsOf(BandKind kind) const
{
    QList<const PlacedElement *> found;
    for (const PlacedElement &e : elements)
        if (e.band == kind && !e.text.isEmpty())
            found.append(&e);
    // Elements are sorted by top, then by left. The sort is stable, so elements with an equal top
    // and left stay in painting order.
    std::stable_sort(found.begin(), found.end(), [](const PlacedElement *a, const PlacedElement *b) {
        if (!qFuzzyCompare(a->rect.top(), b->rect.top()))
            return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    QStringList out;
    for (const PlacedElement *e : found)
        out.append(e->text);
    return out;
}

QStringList Page::pageElementTexts() const
{
    QStringList out;
    for (const PlacedElement &e : elements)
        if (!e.band && !e.text.isEmpty())
            out.append(e.text);
    return out;
}

QStringList Page::texts() const
{
    QStringList out;
    for (const PlacedElement &e : elements)
        if (!e.text.isEmpty())
            out.append(e.text);
    return out;
}

} // namespace reports
