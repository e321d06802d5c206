// Admission of a newly read item to the page: repeats of text already on the page and text
// off the page are dropped, a piece that belongs inside a line already read is merged into it.
#include "engine/RtfPage.h"

#include "engine/RtfGeometry.h"
#include "engine/RtfTextCollector.h"
#include "engine/RtfXmlText.h"

#include <algorithm>

namespace
{

// Share of the new item's area that its overlaps with the lines may reach before the
// thinness of the last overlap decides.
constexpr float kCoveredLimit = 0.6f;
// An overlap thinner than this share of the line's height is a neighbour, not a repeat.
constexpr double kThinLimit = 0.2;
// Overlapping by more than this share of its area, also after fitting, makes a repeat.
constexpr double kRepeatLimit = 0.55;
// An item ending with a piece of a line is a neighbour of the piece when the overlap is lower
// than this share of the item's height, or spans more than this share of either width.
constexpr double kLowLimit = 0.3;
constexpr double kSpanLimit = 0.7;
// An item in front of a piece that shares no more than this of its height with the line
// stands apart from the line.
constexpr double kApartLimit = 0.6;

// The text without its blanks.
std::string Compact(const CRtfXmlText &item)
{
    std::string text = item.m_sentence.GetText();
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

// Whether the line (its head and pieces) says what the item says.
bool HoldsText(const CRtfXmlText &line, const std::string &text)
{
    std::string all = Compact(line);
    if (line.HasChildren())
        for (auto pos = line.m_children->GetHeadPosition(); pos;)
            all += Compact(*line.m_children->GetNext(pos));
    return all.find(text) != std::string::npos;
}

// One admission in progress: the new item, its working rectangle m and the share of its area
// covered so far. In the reflowing layout only a line that says what the item says can be
// repeated by it: other text drawn over a line is kept.
struct SAdmission
{
    CRtfPage *m_page;
    CRtfXmlText *m_item;
    CRect m_rect;
    float m_covered = 0;

    int32_t WalkLines(const DebugRtfXmlTextList &lines, uint8_t &merged);
    int32_t WalkChildren(CRtfXmlText *head, bool held, uint8_t &merged);

    // Whether the item may repeat the line at all.
    bool MayRepeat(const CRtfXmlText &line) const
    {
        return !m_page->Reflows() || HoldsText(line, Compact(*m_item));
    }

    // The item repeats `other`: one holds the other, or most of the item lies on it. `f` is the
    // working rectangle of `other` and `cut` the overlap of the two working rectangles.
    bool Repeats(CRtfXmlText *other, bool held, CRect &f, CRect &cut)
    {
        return held && (Contains(other, f, cut) || Overlaps(other, f, cut));
    }

    // One rectangle holds the other, also once both are fitted to their text. The items keep
    // their rectangles; the working ones keep the fitted values.
    bool Contains(CRtfXmlText *other, CRect &f, CRect &cut)
    {
        if (!EqualRect(cut, m_rect) && !EqualRect(cut, f))
            return false;
        if (m_item->m_direction != other->m_direction)
            return false;
        const CRect enteredM = m_rect, enteredF = f;
        Fit(other, f, cut);
        m_item->m_rect = enteredM;
        other->m_rect = enteredF;
        return EqualRect(cut, m_rect) || EqualRect(cut, f);
    }

    // Most of the item lies on the other one, also once both are fitted (they stay fitted).
    bool Overlaps(CRtfXmlText *other, CRect &f, CRect &cut)
    {
        if (IsRectEmpty(cut) || LayoutRatio(RectArea(cut), RectArea(m_rect)) <= kRepeatLimit)
            return false;
        Fit(other, f, cut);
        return !IsRectEmpty(cut) && LayoutRatio(RectArea(cut), RectArea(m_rect)) > kRepeatLimit;
    }

    void Fit(CRtfXmlText *other, CRect &f, CRect &cut)
    {
        m_item->FitRectToText(m_page->m_document);
        other->FitRectToText(m_page->m_document);
        m_rect = m_item->m_rect;
        f = other->m_rect;
        IntersectRect(cut, m_rect, f);
    }

    // Adds an overlap to the covered share: true when the share has grown too large, and
    // `admit` then says whether the overlap is thin against the line's rectangle `line`.
    bool Covers(const CRect &cut, const CRect &line, bool held, int32_t &admit)
    {
        m_covered += float(LayoutRatio(RectArea(cut), RectArea(m_rect)));
        if (m_covered <= kCoveredLimit || !held)
            return false;
        admit = LayoutRatio(RectHeight(cut), RectHeight(line)) < kThinLimit ? 1 : 0;
        return true;
    }

    // The item ends in the gap between the line's start and the piece `f` of it, and shares
    // little of the line's height: it stands apart from the line.
    bool StandsApart(const CRect &f, const CRect &line) const
    {
        if (m_rect.right <= line.left || m_rect.right > f.left)
            return false;
        const double overlap = double(std::min(m_rect.bottom, line.bottom)) - std::max(m_rect.top, line.top);
        return LayoutRatio(std::max(overlap, 0.0), RectHeight(m_rect)) <= kApartLimit;
    }

    // Puts the item into the head's line in front of the piece at `before`.
    void Merge(CRtfXmlText *head, TNode<CRtfXmlText> *before, uint8_t &merged)
    {
        head->m_children->InsertBefore(before, m_item);
        const CRect layout = m_item->m_layoutRect;
        UnionRect(m_item->m_layoutRect, layout, before->m_element->m_rect);
        m_item->m_page = m_page;
        merged = 1;
    }
};

int32_t SAdmission::WalkLines(const DebugRtfXmlTextList &lines, uint8_t &merged)
{
    for (auto pos = lines.GetHeadPosition(); pos;) {
        CRtfXmlText *head = lines.GetNext(pos);
        CRect f = head->m_rect;
        CRect cut;
        IntersectRect(cut, m_rect, f);
        if (m_item->m_direction != head->m_direction)
            continue;
        // Only a line that the item touches is read for its text.
        CRect near;
        IntersectRect(near, m_rect, head->m_layoutRect);
        const bool held = IsRectEmpty(near) || MayRepeat(*head);
        if (Repeats(head, held, f, cut))
            return 0;
        if (!IsRectEmpty(cut) && cut.right == m_rect.right)
            return 1;
        if (!IsRectEmpty(cut) && cut.right < m_rect.right) {
            int32_t admit = 0;
            if (Covers(cut, head->m_layoutRect, held, admit))
                return admit;
            if (!head->HasChildren())
                return 1;
        }
        if (head->HasChildren())
            return WalkChildren(head, held, merged);
    }
    return 1;
}

// An overlap lies inside the item: its right edge is left of the item's or on it.
int32_t SAdmission::WalkChildren(CRtfXmlText *head, bool held, uint8_t &merged)
{
    const CRect line = head->m_layoutRect;
    for (auto pos = head->m_children->GetHeadPosition(); pos; pos = pos->m_next) {
        CRect f = pos->m_element->m_rect;
        CRect cut;
        IntersectRect(cut, m_rect, f);
        if (Repeats(pos->m_element, held, f, cut))
            return 0;
        if (IsRectEmpty(cut)) {
            if (StandsApart(f, line))
                return 1;
            continue;
        }
        int32_t admit = 0;
        if (Covers(cut, line, held, admit))
            return admit;
        if (cut.right < m_rect.right)
            continue;
        // The item ends where the piece ends: unless it is low against the piece or spans
        // most of it, it is a part of the line drawn in front of that piece.
        if (LayoutRatio(RectHeight(cut), RectHeight(m_rect)) < kLowLimit)
            return 1;
        const double span = double(std::min(f.right, m_rect.right)) - std::max(f.left, m_rect.left);
        if (LayoutRatio(span, RectWidth(m_rect)) > kSpanLimit || LayoutRatio(span, RectWidth(f)) > kSpanLimit)
            return 1;
        Merge(head, pos, merged);
        return 0;
    }
    return 1;
}

} // namespace

int32_t CRtfPage::Admit(CRtfXmlText *item, uint8_t &merged)
{
    const uint32_t pageWidth = uint32_t(int64_t(m_box.right) - m_box.left);
    const uint32_t pageHeight = uint32_t(int64_t(m_box.bottom) - m_box.top);
    const auto beyond = [&]() {
        return uint32_t(item->m_rect.bottom) > pageHeight || uint32_t(item->m_rect.right) > pageWidth;
    };
    if (item->m_rect.bottom == item->m_rect.top)
        item->FitRectToText(m_document);
    if (item->m_rect.right == item->m_rect.left)
        return 1;
    if (beyond()) {
        item->FitRectToText(m_document);
        if (beyond())
            return 0;
    }
    if (!m_collector || m_collector->IsEmpty())
        return 1;
    SAdmission admission{this, item, item->m_rect};
    return admission.WalkLines(*m_collector, merged);
}
