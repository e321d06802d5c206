// Rows of a page: the items that stand side by side on one band, taken from the page item list
// top to bottom, ordered left to right, with touching pieces of one line glued together.
#include "engine/RtfPage.h"

#include "engine/RtfGeometry.h"
#include "engine/RtfTextCollector.h"
#include "engine/RtfXmlText.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

namespace
{

// An item that dips into the anchor's line by no more than this share of its own height starts
// the next line.
constexpr double kDipShare = 0.1;
// Beside an item of the row but sharing less than this of its height: the item stands below it.
constexpr double kSideShare = 0.1;
// Pieces closer than this horizontally that share this much of the second one's height are one
// piece of text. The share is the single-precision 0.6, a hair above three fifths, so a share of
// exactly three fifths keeps the pieces apart.
constexpr int64_t kGlueGap = 10;
constexpr double kGlueShare = 0.6f;

using TItemPosition = TNode<CRtfXmlText> *;

int32_t Mid(int32_t a, int32_t b)
{
    return int32_t((int64_t(a) + b) / 2);
}

bool Within(int32_t value, int32_t low, int32_t high)
{
    return low <= value && value <= high;
}

// The share of `height` that lies between `top` and `bottom`.
double Share(int32_t bottom, int32_t top, int64_t height)
{
    return LayoutRatio(double(int64_t(bottom) - top), double(height));
}

bool OverlapHorizontally(const CRect &a, const CRect &b)
{
    return a.left < b.right && b.left < a.right;
}

// Whether item m cannot stand in one row with the taken item x: one stands over the other (the
// horizontal middle of one lies within the other), m stands higher or lower than x, or m sits
// beside x just at its bottom edge.
bool Conflicts(const CRect &m, const CRect &x)
{
    const int32_t midX = Mid(m.left, m.right);
    const int32_t midY = Mid(m.top, m.bottom);
    if (Within(midX, x.left, x.right) || Within(Mid(x.left, x.right), m.left, m.right))
        return true;
    if (midY < x.top && m.bottom < x.bottom)
        return true;
    if (midY > x.bottom && m.top > x.top)
        return true;
    return Within(midY, x.top, x.bottom) && !OverlapHorizontally(m, x) &&
           Share(x.bottom, m.top, RectHeight(x)) < kSideShare;
}

// Whether the item joins the row of the taken items. An item that barely dips into the
// anchor's line is moved down to start at the anchor's bottom, ready for the next row.
bool JoinsRow(const DebugRtfXmlTextList &taken, CRtfXmlText &item)
{
    const CRect &anchor = taken.GetHead()->m_layoutRect;
    CRect &m = item.m_layoutRect;
    if (m.top >= anchor.bottom)
        return false;
    const int64_t height = RectHeight(m);
    if (Share(anchor.bottom, m.top, height) <= kDipShare) {
        const int64_t bottom = std::clamp<int64_t>(int64_t(anchor.bottom) + height, INT32_MIN, INT32_MAX);
        SetRect(m, m.left, anchor.bottom, m.right, int32_t(bottom));
        return false;
    }
    for (auto pos = taken.GetHeadPosition(); pos;)
        if (Conflicts(m, taken.GetNext(pos)->m_layoutRect))
            return false;
    return true;
}

// Stable insertion by left edge: equal left edges keep the order of taking.
void InsertByLeft(DebugRtfXmlTextList &row, CRtfXmlText *item)
{
    TItemPosition pos = row.GetHeadPosition();
    while (pos && pos->m_element->m_layoutRect.left <= item->m_layoutRect.left)
        pos = pos->m_next;
    if (pos)
        row.InsertBefore(pos, item);
    else
        row.AddTail(item);
}

// Whether q, which starts at p's right edge, shares enough of its height with p to be one piece.
bool SharesHeight(const CRect &p, const CRect &q)
{
    if (q.top > p.top)
        return Share(p.bottom, q.top, RectHeight(q)) >= kGlueShare;
    if (q.top < p.top)
        return Share(q.bottom, p.top, RectHeight(q)) >= kGlueShare;
    return true;
}

// q comes first among p's pieces, then p's own, then those q had brought; p owns them all now.
void Glue(CRtfXmlText &p, CRtfXmlText &q)
{
    if (!p.m_children)
        p.m_children = std::make_unique<COwnedRtfXmlTextList>();
    p.m_children->AddHead(&q);
    if (q.m_children) {
        p.m_children->AppendList(*q.m_children);
        q.m_children->RemoveAll();
    }
    const CRect grown = p.m_layoutRect;
    UnionRect(p.m_layoutRect, grown, q.m_layoutRect);
}

// Taking: walks from the cursor and takes items while they stand beside those taken. The first
// free item is always taken, so every walk moves the cursor on while any free item is left.
void TakeItems(TItemPosition &cursor, DebugRtfXmlTextList &taken)
{
    for (TItemPosition pos = cursor; pos; pos = pos->m_next) {
        CRtfXmlText *item = pos->m_element;
        if (item->m_layoutFlags & kFlagInRow)
            continue;
        if (!taken.IsEmpty() && !JoinsRow(taken, *item))
            break;
        taken.AddTail(item);
        item->m_layoutFlags |= kFlagInRow;
        cursor = pos->m_next;
    }
}

// Gluing, left to right: a glued piece leaves the row, the page item list and the item store,
// and the piece it was glued to owns it from then on.
void GlueTouching(DebugRtfXmlTextList &row, DebugRtfXmlTextList *pageItems, DebugRtfXmlTextList *store)
{
    TItemPosition head = row.GetHeadPosition();
    if (!head)
        return;
    CRtfXmlText *p = head->m_element;
    for (TItemPosition pos = head->m_next; pos;) {
        TItemPosition at = pos;
        CRtfXmlText *q = row.GetNext(pos);
        if (std::llabs(int64_t(p->m_layoutRect.right) - q->m_layoutRect.left) >= kGlueGap) {
            p = q;
            continue;
        }
        if (!SharesHeight(p->m_layoutRect, q->m_layoutRect))
            continue;
        if (pageItems)
            pageItems->FindRemove(q);
        if (store)
            store->FindRemove(q);
        row.RemoveAt(at);
        Glue(*p, *q);
    }
}

} // namespace

void CRtfPage::ExtractRow(TNode<CRtfXmlText> *&cursor, DebugRtfXmlTextList *pageItems, DebugRtfXmlTextList &row)
{
    row.RemoveAll();
    DebugRtfXmlTextList taken;
    TakeItems(cursor, taken);
    for (auto pos = taken.GetHeadPosition(); pos;)
        InsertByLeft(row, taken.GetNext(pos));
    GlueTouching(row, pageItems, m_collector.get());
}

int CRtfPage::BuildSections(DebugRtfXmlTextList *pageItems)
{
    if (!pageItems || pageItems->IsEmpty())
        return 0;
    for (TItemPosition cursor = pageItems->GetHeadPosition(); cursor;) {
        DebugRtfXmlTextList row;
        ExtractRow(cursor, pageItems, row);
        // Only items taken before are left from the cursor on.
        if (row.IsEmpty())
            break;
        m_flowingText.AddRow(&row, pageItems, this);
    }
    return 1;
}
