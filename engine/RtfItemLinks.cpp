// The links of an item's assembled RTF.
#include "engine/RtfDocument.h"
#include "engine/RtfHyperlinks.h"
#include "engine/RtfXmlText.h"

// Takes the link prefix from the owning document; without a document the prefix is empty, so
// targets stay whole.
std::string CRtfXmlText::ApplyHyperlinks(const std::string &fragment) const
{
    if (fragment.empty())
        return fragment;
    const CRtfDocument *document = Document();
    return ::ApplyHyperlinks(fragment, document ? document->LinkPrefix() : std::string());
}

// Needs no document, since only display texts are kept.
std::string CRtfXmlText::StripHyperlinks(const std::string &fragment) const
{
    return ::StripHyperlinks(fragment);
}
