#include "engine/RtfXmlText.h"

#include "engine/RtfGeometry.h"

namespace
{

// The overlap thresholds were single-precision constants compared in double precision, so a
// ratio of exactly 3/10 counts as below kLowOverlap; the other two were double all along.
constexpr double kLowOverlap = 0.3f;
constexpr double kHighOverlap = 0.6f;
constexpr double kThinOverlap = 0.2;
constexpr double kMemberOverlap = 0.31;
// Items further apart than this horizontally belong to different lines.
constexpr int32_t kMaxGap = 30;

// A member of the line that already reaches the item's left and shares too little of the
// item's height keeps the item out of the line: the item overlaps it from above, or from below.
bool MemberBlocksFromAbove(const DebugRtfXmlTextList *members, const CRect &n, double h)
{
    if (!members)
        return false;
    for (auto pos = members->GetHeadPosition(); pos;) {
        const CRect &j = members->GetNext(pos)->m_rect;
        if (LayoutRatio(n.bottom - j.top, h) < kLowOverlap && j.right >= n.left)
            return true;
    }
    return false;
}

bool MemberBlocksFromBelow(const DebugRtfXmlTextList *members, const CRect &n, double h)
{
    if (!members)
        return false;
    for (auto pos = members->GetHeadPosition(); pos;) {
        const CRect &j = members->GetNext(pos)->m_rect;
        if (LayoutRatio(j.bottom - n.top, h) < kMemberOverlap && j.right >= n.left)
            return true;
    }
    return false;
}

void Report(int32_t *code, int32_t value)
{
    if (code)
        *code = value;
}

// An item reaching into the line from above: one that barely dips into it lies above the
// line, and its overhang is cut off at the line's top.
bool FitsFromAbove(const CRtfXmlText &head, CRtfXmlText &item, int32_t *code)
{
    const CRect n = item.m_rect;
    const double h = n.bottom - n.top;
    if (LayoutRatio(n.bottom - head.m_layoutRect.top, h) < kLowOverlap) {
        item.m_rect.bottom = head.m_layoutRect.top;
        Report(code, 1);
        return false;
    }
    return LayoutRatio(n.bottom - head.m_rect.top, h) >= kLowOverlap && !MemberBlocksFromAbove(head.m_children.get(), n, h);
}

// An item reaching out of the line downwards. Mostly inside a much taller line it starts a
// line of its own below.
bool FitsFromBelow(const CRtfXmlText &head, const CRect &n, int32_t *code)
{
    const CRect &line = head.m_layoutRect;
    const double h = n.bottom - n.top;
    const int32_t d = line.bottom - n.top;
    const double r = LayoutRatio(d, h);
    if (r > kHighOverlap) {
        if (LayoutRatio(d, RectHeight(line)) >= kThinOverlap)
            return true;
        Report(code, 2);
        return false;
    }
    if (r < kLowOverlap)
        return false;
    const bool centreBelow = (n.top + n.bottom) / 2 > line.bottom;
    const bool notRightOfLine = n.right <= line.right || n.left < line.right;
    if (centreBelow && notRightOfLine)
        return false;
    const int32_t v = head.m_rect.bottom - n.top;
    return LayoutRatio(v, h) >= kLowOverlap && LayoutRatio(v, RectHeight(head.m_rect)) >= kLowOverlap &&
           !MemberBlocksFromBelow(head.m_children.get(), n, h);
}

// Whether the heights let the item into the line; the horizontal test then decides.
bool FitsVertically(const CRtfXmlText &head, CRtfXmlText &item, int32_t *code)
{
    const CRect &line = head.m_layoutRect;
    const CRect n = item.m_rect;
    if (!(n.bottom > line.top && n.top < line.bottom)) {
        Report(code, n.bottom <= line.top ? 1 : 2);
        return false;
    }
    if (n.top <= line.top && n.bottom <= line.bottom)
        return FitsFromAbove(head, item, code);
    if (n.top < line.top || n.bottom < line.bottom)
        return true; // covers the line's height, or lies within it
    return FitsFromBelow(head, n, code);
}

// Close enough to the line so far, or to the head alone while it has no members.
bool FitsHorizontally(const CRtfXmlText &head, const CRect &n, int32_t *code)
{
    const CRect &q = head.HasChildren() ? head.m_layoutRect : head.m_rect;
    if (q.left <= n.left)
        return n.left - q.right <= kMaxGap;
    if (q.left - n.left <= kMaxGap)
        return true;
    CRect common;
    if (IntersectRect(common, n, q) || q.left - n.right <= kMaxGap)
        return true;
    Report(code, 2);
    return false;
}

} // namespace

TNode<CRtfXmlText> *CRtfXmlText::JoinLine(CRtfXmlText *item, int32_t *code)
{
    if (!item)
        return nullptr;
    const CRect n = item->m_rect;
    if (!FitsVertically(*this, *item, code) || !FitsHorizontally(*this, n, code))
        return nullptr;
    TNode<CRtfXmlText> *pos = AddChild(item);
    CRect widened;
    if (UnionRect(widened, m_layoutRect, n))
        m_layoutRect = widened;
    return pos;
}
