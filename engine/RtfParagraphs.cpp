#include "engine/RtfParagraphs.h"

#include "engine/RtfUnits.h"
#include "engine/RtfXmlText.h"

#include <algorithm>

namespace
{

// Vertical distances are kept as blank lines of this height plus an exact line spacing for
// the rest.
constexpr int64_t kBlankLine = 16;
const char kBlankLineText[] = "\\fs18\\cf0";

// Distances are taken in 64 bits: coordinates of broken input reach far apart.
int32_t Twips(int64_t units)
{
    return ToTwips(static_cast<double>(units));
}

std::string Paragraph(int32_t indentTwips, int32_t spacingTwips, const std::string &text)
{
    return "\\pard\\li" + std::to_string(indentTwips) + "\\ri0\\sl-" + std::to_string(spacingTwips) + "\\slmult0 " +
           text + "\\par";
}

std::string TableRow(int32_t indentTwips, const std::string &cells)
{
    return "{\\trowd\\trleft" + std::to_string(static_cast<uint32_t>(indentTwips)) +
           "\\trkeep\\trftsWidth1\\trpaddl0\\trpaddr0\\trpaddfl3\\trpaddfr3 " + cells + "\\row}";
}

// The running position of the paragraph writer: x stays at the block's left edge, y is the
// bottom of the line written last.
struct SPen
{
    int64_t m_x;
    int64_t m_y;
};

// Blank lines for the whole 16-unit steps of the distance down to `top`, the pen moved past
// them. A blank line before a line that starts left of the block is indented one unit.
std::string BlankLines(int64_t left, int64_t top, SPen &pen)
{
    const int64_t gap = top - pen.m_y;
    if (gap <= kBlankLine)
        return std::string();
    const int64_t count = gap / kBlankLine;
    const std::string blank = Paragraph(Twips(left < pen.m_x ? 1 : left - pen.m_x), Twips(kBlankLine), kBlankLineText);
    std::string text;
    text.reserve(blank.size() * static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i)
        text += blank;
    pen.m_y += kBlankLine * count;
    return text;
}

// One line of the block: the blank lines above it, then its text with an exact spacing that
// covers the rest of the distance and the line's own height.
std::string LineParagraphs(CRtfXmlText *item, SPen &pen)
{
    const CRect &r = item->m_layoutRect;
    std::string text = BlankLines(r.left, r.top, pen);
    const int64_t top = pen.m_y;
    const int64_t height = r.bottom - top;
    item->m_paragraphTop = static_cast<int32_t>(top);
    pen.m_y = r.bottom;
    const int64_t indent = r.left < pen.m_x ? 0 : r.left - pen.m_x;
    const std::string line = item->GetParagraphRtf();
    if (line.empty())
        return text;
    if (item->m_layoutFlags & kFlagTable)
        return text + TableRow(Twips(indent), line);
    // A line ending above the previous bottom gets automatic spacing: a negative exact spacing
    // would read as "\sl-" followed by text.
    return text + Paragraph(Twips(indent), Twips(std::max<int64_t>(height, 0)), line);
}

} // namespace

std::string TableRowRtf(int32_t indentTwips, const std::string &cells)
{
    return TableRow(indentTwips, cells);
}

CRtfParagraphs::CRtfParagraphs(CRtfXmlText *item) : m_bounds(item->m_layoutRect)
{
    m_items.AddTail(item);
}

void CRtfParagraphs::AddItem(CRtfXmlText *item)
{
    m_items.AddTail(item);
    const CRect bounds = m_bounds;
    UnionRect(m_bounds, bounds, item->m_layoutRect);
}

uint8_t CRtfParagraphs::TryAddItem(CRtfXmlText *item)
{
    const CRect &r = item->m_rect;
    const int64_t bottom = m_bounds.bottom;
    if (!(bottom - r.top > r.bottom - bottom))
        return 0;
    m_items.AddTail(item);
    const CRect bounds = m_bounds;
    UnionRect(m_bounds, bounds, r);
    return 1;
}

std::string CRtfParagraphs::GetRunsRtf() const
{
    std::string rtf;
    for (auto pos = m_items.GetHeadPosition(); pos;)
        rtf += m_items.GetNext(pos)->m_sentence.GetRtf(0, false);
    return rtf;
}

std::string CRtfParagraphs::GetParagraphsRtf(CRtfPage *page)
{
    std::string rtf;
    SPen pen{m_bounds.left, m_bounds.top};
    for (auto pos = m_items.GetHeadPosition(); pos;) {
        CRtfXmlText *item = m_items.GetNext(pos);
        item->m_page = page;
        rtf += LineParagraphs(item, pen);
    }
    return rtf;
}
