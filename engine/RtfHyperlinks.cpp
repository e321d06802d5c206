#include "engine/RtfHyperlinks.h"

namespace
{

const std::string kLinkStart = "<#dsAnchor#";
const std::string kLinkMiddle = "~dsAnchor#>";
const std::string kLinkEnd = "</~dsAnchor#>";

void RemoveAll(std::string &text, const std::string &marker)
{
    for (size_t found; (found = text.find(marker)) != std::string::npos;)
        text.erase(found, marker.size());
}

// What one complete link is written as: its target (without a start or middle marker in it)
// and its display text.
using LinkWriter = std::string (*)(std::string target, const std::string &display,
                                   const std::string &prefix);

// Replaces each complete link by what `write` makes of it. A start marker without an end
// marker ends the walk; the rest is copied as it stands, apart from stray end markers.
std::string ResolveLinks(const std::string &fragment, const std::string &prefix, LinkWriter write)
{
    std::string result;
    size_t pos = 0;
    bool found = false;
    for (;;) {
        const size_t start = fragment.find(kLinkStart, pos);
        if (start == std::string::npos)
            break;
        const size_t targetPos = start + kLinkStart.size();
        const size_t end = fragment.find(kLinkEnd, targetPos);
        if (end == std::string::npos)
            break;
        result.append(fragment, pos, start - pos);
        const size_t middle = fragment.find(kLinkMiddle, targetPos);
        if (middle != std::string::npos && middle < end) {
            std::string target = fragment.substr(targetPos, middle - targetPos);
            RemoveAll(target, kLinkStart);
            RemoveAll(target, kLinkMiddle);
            const size_t displayPos = middle + kLinkMiddle.size();
            result += write(target, fragment.substr(displayPos, end - displayPos), prefix);
        }
        pos = end + kLinkEnd.size();
        found = true;
    }
    if (!found)
        result = fragment;
    else
        result.append(fragment, pos, std::string::npos);
    RemoveAll(result, kLinkEnd);
    return result;
}

std::string HyperlinkField(std::string target, const std::string &display,
                           const std::string &prefix)
{
    // Links into the converted file itself keep only their anchor.
    if (!prefix.empty() && target.compare(0, prefix.size(), prefix) == 0)
        target.erase(0, prefix.size());
    if (target.empty())
        return display;
    // A quote would end the field's argument early: the field syntax takes it as \".
    for (size_t at = target.find('"'); at != std::string::npos; at = target.find('"', at + 3))
        target.replace(at, 1, "\\\\\"");
    return "{\\field{\\*\\fldinst{HYPERLINK \"" + target + "\"}}{\\fldrslt {" + display + "}}}";
}

std::string DisplayText(std::string, const std::string &display, const std::string &)
{
    return display;
}

} // namespace

std::string ApplyHyperlinks(const std::string &fragment, const std::string &prefix)
{
    if (fragment.empty())
        return fragment;
    return ResolveLinks(fragment, prefix, HyperlinkField);
}

std::string StripHyperlinks(const std::string &fragment)
{
    return ResolveLinks(fragment, std::string(), DisplayText);
}
