/*
 * Keeps the link rectangles of a page and turns link actions into destination strings. HtmlLink
 * normalises its corners, and FindForRun returns the first link in recording order that covers a
 * run. HtmlLinkDestination maps an action in a given way: a GoTo becomes "<xmlName>#<page>", a
 * GoToR becomes its file name, a URI becomes the URI itself, and any other kind becomes an empty
 * string.
 */
#include "capture/HtmlLinks.h"

#include <algorithm>
#include <memory>

#include <Catalog.h>
#include <Link.h>
#include <PDFDoc.h>

HtmlLink::HtmlLink(double x1, double y1, double x2, double y2, std::string destination)
    : m_xMin(std::min(x1, x2)), m_yMin(std::min(y1, y2)), m_xMax(std::max(x1, x2)), m_yMax(std::max(y1, y2)), m_destination(std::move(destination))
{
}

bool HtmlLink::CoversRun(double xMin, double yMin, double xMax, double yMax) const
{
    const double middle = (yMin + yMax) / 2;
    // A run from y 10 to 20 has its middle at 15. A link spanning 12 to 15 covers it, but one
    // spanning 15 to 18 does not. Edges that only touch horizontally do not overlap.
    return middle <= m_yMax && middle > m_yMin && xMin < m_xMax && xMax > m_xMin;
}

const HtmlLink *HtmlLinkList::FindForRun(double xMin, double yMin, double xMax, double yMax) const
{
    for (const HtmlLink &link : m_links) {
        if (link.CoversRun(xMin, yMin, xMax, yMax))
            return &link;
    }
    return nullptr;
}

namespace {

// Page number of a destination in this document, 0 when it cannot be resolved.
int DestinationPage(PDFDoc *doc, const LinkDest *dest)
{
    if (!dest || !dest->isOk())
        return 0;
    if (dest->isPageRef())
        return doc->getCatalog()->findPage(dest->getPageRef());
    // A destination given by number that is not positive falls back to page 1.
    return dest->getPageNum() > 0 ? dest->getPageNum() : 1;
}

std::string GoToDestination(PDFDoc *doc, const LinkGoTo *goTo, const std::string &xmlName)
{
    int page = 0;
    if (goTo->getDest()) {
        page = DestinationPage(doc, goTo->getDest());
    } else if (goTo->getNamedDest() && doc) {
        // The named destination is looked up in the document, and the unique_ptr owns the result.
        std::unique_ptr<LinkDest> named = doc->findDest(goTo->getNamedDest());
        page = DestinationPage(doc, named.get());
    }
    // An unresolved page leaves the link with an empty destination.
    if (page <= 0)
        return std::string();
    return xmlName + "#" + std::to_string(page);
}

} // namespace

std::string HtmlLinkDestination(PDFDoc *doc, const LinkAction *action, const std::string &xmlName)
{
    if (!action || !doc)
        return std::string();
    switch (action->getKind()) {
    case actionGoTo:
        return GoToDestination(doc, static_cast<const LinkGoTo *>(action), xmlName);
    case actionGoToR: {
        const GooString *file = static_cast<const LinkGoToR *>(action)->getFileName();
        // A remote GoTo keeps only the file name; its page is dropped.
        return file ? file->toStr() : std::string();
    }
    case actionURI:
        return static_cast<const LinkURI *>(action)->getURI();
    default:
        return std::string();
    }
}
