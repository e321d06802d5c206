// Link annotations of the page being captured, in device pixels.
#pragma once

#include <string>
#include <vector>

class LinkAction;
class PDFDoc;

class HtmlLink
{
public:
    // Corners in any order; the rectangle is normalised.
    HtmlLink(double x1, double y1, double x2, double y2, std::string destination);

    // A run belongs to the link when its vertical middle lies inside and it overlaps horizontally.
    bool CoversRun(double xMin, double yMin, double xMax, double yMax) const;

    double m_xMin;
    double m_yMin;
    double m_xMax;
    double m_yMax;
    std::string m_destination;
};

class HtmlLinkList
{
public:
    void Add(HtmlLink link) { m_links.push_back(std::move(link)); }
    // First link in recording order that covers the run, or null.
    const HtmlLink *FindForRun(double xMin, double yMin, double xMax, double yMax) const;
    int Size() const { return static_cast<int>(m_links.size()); }

private:
    std::vector<HtmlLink> m_links;
};

// Destination string of a link action as the page text carries it; links into this
// document point at "<xmlName>#<page>".
std::string HtmlLinkDestination(PDFDoc *doc, const LinkAction *action, const std::string &xmlName);
