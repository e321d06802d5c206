#include "engine/RtfCell.h"

#include "engine/RtfDocument.h"
#include "engine/RtfGeometry.h"
#include "engine/RtfModelWriter.h"
#include "engine/RtfReflowLine.h"
#include "engine/RtfSentence.h"
#include "engine/RtfUnits.h"
#include "engine/RtfXmlText.h"

#include <algorithm>

namespace
{

// Labels are shrunk one point at a time, down to the first size below this one.
constexpr int32_t kSmallestLabelSize = 7;
// The blocks' cell reaches this far past the blocks' right edge.
constexpr int32_t kCellSlack = 10;

enum class ELabelPlace
{
    First,
    Last,
    Dropped,
};

int32_t Twips(int64_t units)
{
    return ToTwips(static_cast<double>(units));
}

// A paragraph ending above the row's or the previous band's bottom gets automatic spacing: a
// negative exact spacing would read as "\sl-" followed by text.
TDocParagraph CellParagraph(int64_t spacing, const std::string &text)
{
    TDocParagraph paragraph;
    paragraph.m_lineSpacing = Twips(std::max<int64_t>(spacing, 0));
    paragraph.m_lineExact = true;
    paragraph.m_rtfSpelling = EDocRtfSpelling::Verbatim;
    paragraph.m_rtfText = text;
    return paragraph;
}

TDocCell Cell(int32_t widthTwips, int32_t rightTwips, std::vector<TDocParagraph> paragraphs)
{
    TDocCell cell;
    cell.m_width = widthTwips;
    cell.m_edge = rightTwips;
    cell.m_noWrap = true;
    cell.m_paragraphs = std::move(paragraphs);
    return cell;
}

void AddRuns(const CRtfXmlText &item, TDocParagraph &paragraph)
{
    for (TDocRun &run : DocRunsOf(item))
        paragraph.m_content.push_back(std::move(run));
}

// A band of the grid starts from the item's rectangle as read: items joined to a line have no
// line extent of their own.
CRtfParagraphs *NewBand(CRtfXmlText *item)
{
    auto *band = new CRtfParagraphs;
    band->m_items.AddTail(item);
    band->m_bounds = item->m_rect;
    return band;
}

// The label goes before blocks that start at or right of it, after blocks that end at or left
// of it, and nowhere when it starts inside their span.
ELabelPlace LabelPlace(const CRect &label, const CRect &blocks)
{
    if (blocks.left >= label.left)
        return ELabelPlace::First;
    if (label.left >= blocks.right)
        return ELabelPlace::Last;
    return ELabelPlace::Dropped;
}

// One paragraph per block, each spaced down from the bottom of the one before.
std::vector<TDocParagraph> BlockParagraphs(const TSafeList<CRtfParagraphs> &blocks, int32_t top)
{
    std::vector<TDocParagraph> paragraphs;
    int64_t previous = top;
    for (auto pos = blocks.GetHeadPosition(); pos;) {
        const CRtfParagraphs *block = blocks.GetNext(pos);
        paragraphs.push_back(CellParagraph(block->m_bounds.bottom - previous, block->GetRunsRtf()));
        for (auto item = block->m_items.GetHeadPosition(); item;)
            AddRuns(*block->m_items.GetNext(item), paragraphs.back());
        previous = block->m_bounds.bottom;
    }
    return paragraphs;
}

} // namespace

CRtfCell::~CRtfCell() = default;

void CRtfCell::Build(CRtfXmlText *head)
{
    if (!head->m_children || head->m_children->GetCount() < 2)
        return;
    m_top = head->m_paragraphTop;
    m_label = head;
    m_items.AddTail(head);
    for (auto pos = head->m_children->GetHeadPosition(); pos;) {
        CRtfXmlText *item = head->m_children->GetNext(pos);
        m_items.AddTail(item);
        if (RectHeight(m_label->m_rect) >= RectHeight(item->m_rect))
            m_label = item;
    }
    for (auto pos = head->m_children->GetHeadPosition(); pos;) {
        CRtfXmlText *item = head->m_children->GetNext(pos);
        if (item == m_label)
            continue;
        if (m_blocks.IsEmpty()) {
            m_blocks.AddTail(NewBand(item));
            continue;
        }
        if (!m_blocks.GetTail()->TryAddItem(item))
            m_blocks.AddTail(NewBand(item));
        const CRect rect = m_rect;
        UnionRect(m_rect, rect, item->m_rect);
    }
}

bool CRtfCell::WritesEveryItem() const
{
    const CRtfXmlText *head = m_items.GetHead();
    return m_label != nullptr && m_label == head && LabelPlace(m_label->m_rect, m_rect) != ELabelPlace::Dropped;
}

TDocRow CRtfCell::GetRow()
{
    TDocRow row;
    if (!m_label)
        return row;
    if (m_label->Document())
        FitLabelFont(m_label->Document(), m_label);
    const CRect &l = m_label->m_rect;
    CRect blocks = m_rect;
    const ELabelPlace place = LabelPlace(l, blocks);
    // Blocks before the label reach as far as the label lies from their left edge, plus slack.
    if (place == ELabelPlace::Last)
        blocks.right = static_cast<int32_t>(int64_t(l.left) - blocks.left + kCellSlack);
    TDocParagraph label = CellParagraph(int64_t(l.bottom) - m_top, m_label->m_sentence.GetRtf(0, false));
    AddRuns(*m_label, label);
    TDocCell labelCell = Cell(Twips(RectWidth(l)), ToTwips(l.right), {std::move(label)});
    TDocCell blocksCell =
        Cell(Twips(RectWidth(blocks) + kCellSlack), ToTwips(blocks.right), BlockParagraphs(m_blocks, m_top));
    row.m_keep = true;
    if (place == ELabelPlace::First)
        row.m_cells.push_back(std::move(labelCell));
    row.m_cells.push_back(std::move(blocksCell));
    if (place == ELabelPlace::Last)
        row.m_cells.push_back(std::move(labelCell));
    return row;
}

std::string CRtfCell::GetRowRtf()
{
    return RtfLayoutCells(GetRow());
}

int32_t FitLabelFont(CRtfDocument *document, CRtfXmlText *item)
{
    const std::string face = MeasuringFace(document, *item);
    if (face.empty())
        return item->m_fontSize;
    const int64_t width = RectWidth(item->m_rect);
    int32_t size = item->m_fontSize;
    for (;;) {
        int64_t measured = 0;
        for (auto pos = item->m_sentence.GetHeadPosition(); pos;)
            measured += item->m_sentence.GetNext(pos)->Measure(size, face).m_width;
        if (size < kSmallestLabelSize || width >= measured)
            break;
        --size;
    }
    for (auto pos = item->m_sentence.GetHeadPosition(); pos;)
        item->m_sentence.GetNext(pos)->m_fontSize = static_cast<uint16_t>(size);
    return size;
}
