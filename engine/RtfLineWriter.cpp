#include "engine/RtfXmlText.h"

#include "engine/RtfCell.h"
#include "engine/RtfModelWriter.h"
#include "engine/RtfPage.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace
{

// Scripts are short: a footnote mark, an exponent, an ordinal suffix.
constexpr size_t kMaxScriptLength = 3;
// A script starts right where the previous item ends.
constexpr int32_t kMaxScriptGap = 2;

bool IsQuarterTurn(int32_t angle)
{
    return angle == 90 || angle == 180 || angle == 270;
}

// Text running across the page's own direction goes into a rotated text box.
bool RunsAcrossPage(int32_t direction, int32_t rotation)
{
    if (IsQuarterTurn(rotation))
        return direction != rotation;
    return rotation == 0 && IsQuarterTurn(direction);
}

// Lefts compare as unsigned numbers, so an item reaching past the page's left edge sorts last.
uint32_t UnsignedLeft(const CRtfXmlText *item)
{
    return static_cast<uint32_t>(item->m_rect.left);
}

// The members of the line not yet ordered, left to right (joining order among equal lefts),
// with the head before the first member starting right of it. Each member is ordered once.
std::vector<CRtfXmlText *> OrderLine(CRtfXmlText *head)
{
    std::vector<CRtfXmlText *> line;
    for (auto pos = head->m_children->GetHeadPosition(); pos;) {
        CRtfXmlText *member = head->m_children->GetNext(pos);
        if (!(member->m_layoutFlags & kFlagOrdered))
            line.push_back(member);
    }
    std::stable_sort(line.begin(), line.end(), [](const CRtfXmlText *a, const CRtfXmlText *b) {
        return UnsignedLeft(a) < UnsignedLeft(b);
    });
    for (CRtfXmlText *member : line)
        member->m_layoutFlags |= kFlagOrdered;
    auto after = std::find_if(line.begin(), line.end(),
                              [head](const CRtfXmlText *m) { return UnsignedLeft(m) > UnsignedLeft(head); });
    line.insert(after, head);
    return line;
}

// One member's contribution after `previous`: a script group, or its runs after the blanks
// that stand for the gap between them.
std::string MemberRtf(CRtfXmlText *item, const CRtfXmlText *previous)
{
    switch (item->GetScriptKind(previous)) {
    case 1:
        item->m_layoutFlags |= kFlagScript;
        return "{\\super " +
               item->m_sentence.GetRtf(static_cast<int8_t>(previous->m_rect.bottom - item->m_rect.bottom - 1), false) +
               "}";
    case 2:
        item->m_layoutFlags |= kFlagScript;
        return "{\\sub " + item->m_sentence.GetRtf(0, false) + "}";
    default:
        break;
    }
    std::string text;
    int32_t blanks = 0;
    if (!(previous->m_layoutFlags & kFlagScript) && item->GetGapFiller(previous, blanks) && blanks > 0)
        text = "{" + std::string(static_cast<size_t>(blanks), ' ') + "}";
    return text + item->m_sentence.GetRtf(0, false);
}

} // namespace

bool CRtfXmlText::IsTurnedTextBox() const
{
    // A turned page draws no text boxes: text across it stays a paragraph of its own.
    return m_page && RunsAcrossPage(m_direction, m_page->m_rotation) && m_page->m_rotation == 0;
}

std::string CRtfXmlText::GetParagraphRtf()
{
    if (!m_page)
        return std::string();
    if (IsTurnedTextBox())
        return GetTextBoxRtf();
    if (!HasChildren())
        return ApplyHyperlinks(m_sentence.GetRtf(0, false));
    TDocRow row;
    if (GetLayoutRow(row))
        return ApplyHyperlinks(RtfLayoutCells(row));

    std::string text;
    const CRtfXmlText *previous = nullptr;
    for (CRtfXmlText *item : OrderLine(this)) {
        text += previous ? MemberRtf(item, previous) : item->m_sentence.GetRtf(0, false);
        previous = item;
    }
    return ApplyHyperlinks(text);
}

bool CRtfXmlText::GetLayoutRow(TDocRow &row)
{
    if (!m_page || IsTurnedTextBox() || !HasChildren() || !IsTableLike())
        return false;
    CRtfCell grid;
    grid.Build(this);
    // A row without the head's or the label's text would lose it: such a line stays text.
    if (grid.GetBlockCount() <= 1 || !grid.WritesEveryItem())
        return false;
    m_layoutFlags |= kFlagTable;
    row = grid.GetRow();
    return true;
}

int32_t CRtfXmlText::GetScriptKind(const CRtfXmlText *previous) const
{
    if (!previous || m_sentence.GetText().size() > kMaxScriptLength ||
        m_rect.left - previous->m_rect.right > kMaxScriptGap)
        return 0;
    const CRect &p = previous->m_rect;
    const int32_t mid = (p.top + p.bottom) / 2;
    const int32_t third = (p.bottom - p.top) / 3;
    const int32_t below = m_rect.bottom - p.bottom;
    const int32_t above = p.top - m_rect.top;
    if (below < 0 && above >= 0 && above <= third && std::abs(mid - m_rect.bottom) <= third)
        return 1;
    if (above < 0 && below >= 0 && below <= third && std::abs(m_rect.top - mid) <= third)
        return 2;
    return 0;
}

bool CRtfXmlText::GetGapFiller(const CRtfXmlText *previous, int32_t &blanks) const
{
    blanks = 0;
    if (!previous || m_rect.left <= previous->m_rect.right)
        return false;
    // Only the low byte of the size counts; a size of 0 there gives no measure for a blank,
    // so the gap is left unfilled.
    const int32_t size = static_cast<uint8_t>(previous->m_fontSize);
    if (size == 0)
        return false;
    const int64_t gap = int64_t(m_rect.left) - previous->m_rect.right;
    blanks = static_cast<int32_t>((size + 2 * gap - 1) / size);
    return true;
}
