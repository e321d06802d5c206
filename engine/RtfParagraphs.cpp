#include "engine/RtfParagraphs.h"

#include "engine/RtfDocument.h"
#include "engine/RtfModelWriter.h"
#include "engine/RtfObjects.h"
#include "engine/RtfPage.h"
#include "engine/RtfReflowLine.h"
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

// A line with an exact spacing, its text as the line writer spells it.
TDocParagraph Paragraph(int32_t indentTwips, int32_t spacingTwips, const std::string &text)
{
    TDocParagraph paragraph;
    paragraph.m_left = indentTwips;
    paragraph.m_lineSpacing = spacingTwips;
    paragraph.m_lineExact = true;
    paragraph.m_rtfSpelling = EDocRtfSpelling::Lines;
    paragraph.m_rtfText = text;
    return paragraph;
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
void AddBlankLines(int64_t left, int64_t top, SPen &pen, std::vector<TDocBlock> &blocks)
{
    const int64_t gap = top - pen.m_y;
    if (gap <= kBlankLine)
        return;
    const int64_t count = gap / kBlankLine;
    const TDocParagraph blank = Paragraph(Twips(left < pen.m_x ? 1 : left - pen.m_x), Twips(kBlankLine), kBlankLineText);
    for (int64_t i = 0; i < count; ++i)
        blocks.push_back(blank);
    pen.m_y += kBlankLine * count;
}

// One line of the block: the blank lines above it, then its text with an exact spacing that
// covers the rest of the distance and the line's own height.
void AddLineParagraphs(CRtfXmlText *item, SPen &pen, std::vector<TDocBlock> &blocks)
{
    const CRect &r = item->m_layoutRect;
    AddBlankLines(r.left, r.top, pen, blocks);
    const int64_t top = pen.m_y;
    const int64_t height = r.bottom - top;
    item->m_paragraphTop = static_cast<int32_t>(top);
    pen.m_y = r.bottom;
    const int64_t indent = r.left < pen.m_x ? 0 : r.left - pen.m_x;
    TDocRow row;
    if (item->GetLayoutRow(row)) {
        TDocTable table;
        table.m_rtfSpelling = EDocRtfTable::Layout;
        row.m_left = Twips(indent);
        table.m_rows.push_back(std::move(row));
        blocks.push_back(std::move(table));
        return;
    }
    // Turned text is a text box anchored at its paragraph; other lines keep their runs.
    TDocTextBox box;
    const bool turned = item->IsTurnedTextBox();
    const std::string line = !turned ? item->GetParagraphRtf() : item->GetTextBox(box) ? RtfTextBoxShape(box) : "";
    if (line.empty())
        return;
    // A line ending above the previous bottom gets automatic spacing: a negative exact spacing
    // would read as "\sl-" followed by text.
    TDocParagraph paragraph = Paragraph(Twips(indent), Twips(std::max<int64_t>(height, 0)), line);
    if (turned)
        paragraph.m_anchored.push_back(box);
    else
        for (TDocRun &run : CRtfReflowLine(item).DocRuns())
            paragraph.m_content.push_back(std::move(run));
    blocks.push_back(std::move(paragraph));
}

} // namespace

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

void CRtfParagraphs::AddParagraphs(CRtfPage *page, std::vector<TDocBlock> &blocks)
{
    SPen pen{m_bounds.left, m_bounds.top};
    for (auto pos = m_items.GetHeadPosition(); pos;) {
        CRtfXmlText *item = m_items.GetNext(pos);
        item->m_page = page;
        AddLineParagraphs(item, pen, blocks);
    }
}

std::string CRtfParagraphs::GetParagraphsRtf(CRtfPage *page)
{
    std::vector<TDocBlock> blocks;
    AddParagraphs(page, blocks);
    return RtfBlocks(blocks, page && page->m_document ? page->m_document->LinkPrefix() : std::string());
}
