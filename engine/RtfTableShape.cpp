#include "engine/RtfXmlText.h"

#include "engine/RtfGeometry.h"

namespace
{

// The item's horizontal centre lies within the span, its left edge excluded.
bool CentredIn(const CRtfXmlText *item, const CRect &span)
{
    const int64_t centre = (int64_t(item->m_rect.left) + item->m_rect.right) / 2;
    return centre > span.left && centre <= span.right;
}

// The line's item of least height; among equal heights the last one.
const CRtfXmlText *Shortest(const CRtfXmlText *head)
{
    const CRtfXmlText *shortest = head;
    for (auto pos = head->m_children->GetHeadPosition(); pos;) {
        const CRtfXmlText *item = head->m_children->GetNext(pos);
        if (RectHeight(shortest->m_rect) >= RectHeight(item->m_rect))
            shortest = item;
    }
    return shortest;
}

// The widest joined item other than the label, starting from the label's own extent.
CRect ReferenceSpan(const CRtfXmlText *head, const CRtfXmlText *label)
{
    CRect span = label != head && !IsRectEmpty(label->m_rect) ? label->m_rect : head->m_children->GetHead()->m_rect;
    for (auto pos = head->m_children->GetHeadPosition(); pos;) {
        const CRtfXmlText *item = head->m_children->GetNext(pos);
        if (item != label && RectWidth(item->m_rect) > RectWidth(span))
            span = item->m_rect;
    }
    return span;
}

} // namespace

// A label beside a stack: besides the label, two items of the line share one horizontal band.
bool CRtfXmlText::IsTableLike() const
{
    if (!m_children || m_children->GetCount() < 2)
        return false;
    const CRtfXmlText *label = Shortest(this);
    const CRect span = ReferenceSpan(this, label);
    int32_t stacked = label != this && CentredIn(this, span) ? 1 : 0;
    for (auto pos = m_children->GetHeadPosition(); pos;) {
        const CRtfXmlText *item = m_children->GetNext(pos);
        if (item != label && CentredIn(item, span) && ++stacked >= 2)
            return true;
    }
    return false;
}
