// The attribute names of the intermediate XML, in one place for the capture that writes them
// and the engine that reads them: a name changed or added here reaches both sides at once.
// docs/intermediate-xml.md describes the values, their units and formats.
#pragma once

#include <cstddef>

enum class EXmlAttribute
{
    // the declaration line
    kVersion,
    kEncoding,
    // the root: document information
    kAuthor,
    kKeywords,
    kDate,
    kSubject,
    // page
    kPageNumber,
    kPagePosition,
    kPageTop,
    kPageLeft,
    kPageHeight,
    kPageWidth,
    kPageRotation,
    kPaperWidth,
    kPaperHeight,
    // fontspec
    kId,
    kSize,
    kFamily,
    kAlternate,
    kColor,
    // margin
    kMarginLeft,
    kMarginTop,
    kMarginBottom,
    kMarginRight,
    // text
    kTop,
    kLeft,
    kWidth,
    kHeight,
    kFont,
    kDirection,
    kToc,
    kAngle,
    // data
    kCharSpace,
    kWordSpace,
    kHorizontalScale,
    kStyle,
    kRise,
    kLeading,
    kCount
};

// Indexed by EXmlAttribute.
inline constexpr const char *kXmlAttributeNames[] = {
    "version", "encoding",
    "author", "keywords", "date", "subject",
    "pnumber", "pposition", "ptop", "pleft", "pheight", "pwidth", "protation", "ppaperw", "ppaperh",
    "id", "size", "family", "alternate", "color",
    "mleft", "mtop", "mbottom", "mright",
    "top", "left", "width", "height", "font", "direction", "toc", "Angle",
    "cSpace", "wSpace", "hScal", "style", "cRise", "cLeading",
};
static_assert(sizeof kXmlAttributeNames / sizeof kXmlAttributeNames[0] == static_cast<size_t>(EXmlAttribute::kCount),
              "every attribute needs exactly one name");

constexpr const char *XmlName(EXmlAttribute attribute)
{
    return kXmlAttributeNames[static_cast<size_t>(attribute)];
}
