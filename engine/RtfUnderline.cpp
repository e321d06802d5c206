// Thin lines under text taken as the text's underline.
#include "engine/RtfGeometry.h"
#include "engine/RtfXmlText.h"

#include <cstdlib>

namespace
{

// A line may reach this far beyond the item's layout rectangle on either side.
const int64_t kOverhang = 5;
// A line this much shorter or longer than the text it lies under is still its underline.
const int64_t kWidthSlack = 50;
// Underlines are lines at most this high.
const int64_t kThickest = 1;

bool CoversWidth(const CRect &rect, const CRect &covered)
{
    return std::llabs(RectWidth(rect) - RectWidth(covered)) <= kWidthSlack;
}

} // namespace

int32_t CRtfSentence::SetStyleBits(uint8_t bits)
{
    for (Position pos = GetHeadPosition(); pos;)
        GetNext(pos)->m_style |= bits;
    return IsEmpty() ? 0 : 1;
}

uint8_t CRtfXmlText::AcceptUnderline(const CRect &line)
{
    if (RectHeight(line) > kThickest)
        return 0;
    CRect along;
    if (!IntersectRect(along, line, m_layoutRect))
        return 0;
    // The line does not start above the text and sticks out little beyond it on either side.
    if (std::llabs(int64_t(along.left) - line.left) > kOverhang ||
        std::llabs(int64_t(along.right) - line.right) > kOverhang || along.top != line.top)
        return 0;
    CRect under;
    if (!IntersectRect(under, line, m_rect))
        return AcceptUnderlineInChildren(line) ? 1 : 0;
    uint8_t result = 0;
    if (CoversWidth(m_rect, under))
        result = uint8_t(m_sentence.SetStyleBits(kStyleUnderline));
    // A line that runs on past this item may belong to the items joined to it.
    if (!PtInRect(m_rect, along.right, along.bottom) && AcceptUnderlineInChildren(line) && result == 0)
        result = 1;
    return result;
}

uint8_t CRtfXmlText::AcceptUnderlineInChildren(const CRect &line)
{
    uint8_t result = 0;
    if (!HasChildren() || IsRectEmpty(line))
        return result;
    for (auto pos = m_children->GetHeadPosition(); pos;) {
        CRtfXmlText *child = m_children->GetNext(pos);
        CRect under;
        if (!IntersectRect(under, line, child->m_rect))
            continue;
        if (CoversWidth(child->m_rect, under))
            result = uint8_t(child->m_sentence.SetStyleBits(kStyleUnderline));
        if (PtInRect(child->m_rect, under.right, under.bottom))
            break;
    }
    return result;
}
