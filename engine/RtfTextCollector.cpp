#include "engine/RtfTextCollector.h"

#include "engine/RtfDocument.h"
#include "engine/RtfPage.h"
#include "engine/RtfXmlText.h"

#include <algorithm>
#include <climits>

namespace
{

int32_t Saturate(int64_t value)
{
    return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

void SetRect64(CRect &rect, int64_t left, int64_t top, int64_t right, int64_t bottom)
{
    SetRect(rect, Saturate(left), Saturate(top), Saturate(right), Saturate(bottom));
}

bool IsRotated(int32_t angle)
{
    return angle == 90 || angle == 180 || angle == 270;
}

void StartLine(DebugRtfXmlTextList &list, CRtfXmlText *item)
{
    item->m_layoutRect = item->m_rect;
    list.AddTail(item);
}

} // namespace

CRtfTextCollector::CRtfTextCollector(CRtfPage *page) : m_page(page) { }

// The lines' items go first, then the turned ones.
CRtfTextCollector::~CRtfTextCollector()
{
    DeleteAll();
}

// Text that runs across the page is kept beside the lines (written as a text box on an
// upright page, as a paragraph of its own on a turned one); text that runs with the page goes
// into the lines.
int32_t CRtfTextCollector::Place(CRtfXmlText *item)
{
    const CRect &box = m_page->m_box;
    const int64_t pageWidth = int64_t(box.right) - box.left;
    const int64_t pageHeight = int64_t(box.bottom) - box.top;
    const int64_t l = item->m_rect.left, t = item->m_rect.top;
    const int64_t r = item->m_rect.right, b = item->m_rect.bottom;
    const int64_t w = r - l, h = b - t;
    const int32_t direction = item->m_direction;
    switch (m_page->m_rotation) {
    case 90:
        if (IsRotated(direction))
            break;
        SetRect64(item->m_rect, t, pageWidth - l - h, t + w, pageWidth - l);
        return AddRotated(item);
    case 180:
        if (direction == 180)
            break;
        if (direction != 90)
            SetRect64(item->m_rect, pageWidth - l - h, pageHeight - b, pageWidth - l, pageHeight - b);
        return AddRotated(item);
    case 270:
        // Upright in the page's own frame, the text runs across the page as it is seen: a
        // sliver that no line can take, kept whole beside the lines like the other turned text.
        if (!IsRotated(direction))
            return w > 1 ? AddMain(item) : AddRotated(item);
        if (direction == 90)
            SetRect64(item->m_rect, l - w, t - h, l, t);
        return AddRotated(item);
    default:
        if (IsRotated(direction))
            return AddRotated(item);
        // The reflowing layout keeps text that the page squeezes to no width, at the width
        // its letters take.
        if (uint32_t(w) <= 1 && (!m_page->Reflows() || item->SetRectFromText(m_page->m_document) == 0))
            return 0;
        return AddMain(item);
    }
    if (w > 1)
        return AddMain(item);
    // A sliver of text may belong to a line already on the page.
    item->m_rect.right = item->m_rect.left;
    uint8_t merged = 0;
    if (!m_page->Admit(item, merged))
        return merged;
    return AddMain(item);
}

int32_t CRtfTextCollector::AddMain(CRtfXmlText *item)
{
    // The reflowing layout keeps the sizes and boxes of the page: the reader's own fonts set
    // the lines again, so nothing is fitted piece by piece.
    if (item->m_fontSize > 5 && !m_page->Reflows()) {
        const int32_t size = item->m_sentence.FitFontSize(m_page->m_document, item);
        if (size != 0)
            item->m_fontSize = int16_t(size);
    }
    CRtfXmlText *last = GetTail();
    if (!last) {
        StartLine(*this, item);
        return 1;
    }
    int32_t code = 0;
    if (last->JoinLine(item, &code))
        return 1;
    // Above the last line: the join cut the item's bottom to the line's top, so ask again.
    if (code == 1) {
        code = 0;
        if (last->JoinLine(item, &code))
            return 1;
    }
    StartLine(*this, item);
    return 1;
}

int32_t CRtfTextCollector::AddRotated(CRtfXmlText *item)
{
    item->SetRectFromText(m_page->m_document);
    m_rotated.AddTail(item);
    return 1;
}
