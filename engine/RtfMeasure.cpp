// Measuring text items and fitting their rectangles and font sizes.
#include "engine/RtfXmlText.h"

#include "engine/RtfDocument.h"

namespace
{

// Gives every run of the sentence the same size, so that the runs follow the item's size after it
// changes.
void SetRunSizes(CRtfSentence &sentence, int16_t size)
{
    for (auto pos = sentence.GetHeadPosition(); pos;)
        sentence.GetNext(pos)->m_fontSize = static_cast<uint16_t>(size);
}

} // namespace

// Fits the rectangle to the text measured at the item's size, in two cases only: the text is
// narrower than the rectangle, or the rectangle has no width. Text wider than a rectangle that has
// a width leaves the rectangle as it is. No measuring face, or a measured height of 0, also
// changes nothing.
void CRtfXmlText::FitRectToText(CRtfDocument *document)
{
    const std::string face = MeasuringFace(document, *this);
    if (face.empty())
        return;
    const CTextExtent text = m_sentence.Measure(m_fontSize, face);
    if (text.m_height == 0)
        return;
    const int32_t width = m_rect.right - m_rect.left;
    const CRect old = m_rect;
    if (text.m_width < width) {
        // Without a height the text is set to stand on the rectangle's bottom.
        if (old.top == old.bottom)
            m_rect = CRect{old.left, old.bottom - text.m_height, old.left + text.m_width, old.bottom};
        else
            m_rect = CRect{old.left, old.top, old.left + text.m_width, old.top + text.m_height};
    } else if (width == 0) {
        // For example, top 10, text height 12 and text width 50 give 22 < 50, so the box grows
        // right from its left edge; otherwise it ends at the old right edge.
        if (old.top + text.m_height < text.m_width)
            m_rect = CRect{old.left, old.top, old.left + text.m_width, old.top + text.m_height};
        else
            m_rect = CRect{old.right - text.m_width, old.top, old.right, old.top + text.m_height};
    }
}

// Sets the rectangle to the measured extent from its top-left corner and returns the font size. It
// returns 0, with the rectangle untouched, when there is no face, no text or no measured height.
int32_t CRtfXmlText::SetRectFromText(CRtfDocument *document)
{
    const std::string face = MeasuringFace(document, *this);
    if (face.empty() || m_sentence.IsEmpty())
        return 0;
    const CTextExtent text = m_sentence.Measure(m_fontSize, face);
    if (text.m_height == 0)
        return 0;
    m_rect.right = m_rect.left + text.m_width;
    m_rect.bottom = m_rect.top + text.m_height;
    return m_fontSize;
}

// Lowers the item's size by n, then each child's, and their runs with them. It returns 1 when the
// item has text and 0 when it has none.
int32_t CRtfXmlText::ReduceFontSize(int32_t n)
{
    // The reflowing layout keeps the page's sizes.
    if (const CRtfDocument *document = Document(); document && document->m_layoutMode == kLayoutFlowing)
        return m_sentence.IsEmpty() ? 0 : 1;
    m_fontSize = static_cast<int16_t>(m_fontSize - n);
    // The item's size is lowered even when it has no text; only the runs and children are then
    // skipped.
    if (m_sentence.IsEmpty())
        return 0;
    SetRunSizes(m_sentence, m_fontSize);
    if (m_children == nullptr)
        return 1;
    for (auto pos = m_children->GetHeadPosition(); pos;) {
        CRtfXmlText *child = m_children->GetNext(pos);
        child->m_fontSize = static_cast<int16_t>(child->m_fontSize - n);
        SetRunSizes(child->m_sentence, child->m_fontSize);
    }
    return 1;
}
