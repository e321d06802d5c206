#include "engine/RtfSentence.h"

#include "engine/RtfDocument.h"
#include "engine/RtfPage.h"
#include "engine/RtfXmlText.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace
{

// Shrinking by the width rule stops here.
const int32_t kSmallestFittedSize = 6;
// A measured width this far or farther from the item's width does not fit it.
const int32_t kMisfit = 4;
// Word spacing beyond this marks a blank at a run's end as spacing the rectangle already holds.
const int16_t kWideWordSpace = 1000;

void StripWhiteSpace(std::string &text)
{
    const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    text.erase(std::find_if_not(text.rbegin(), text.rend(), isSpace).base(), text.end());
    text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), isSpace));
}

bool HasWideBlank(const TRtfWord<void> &run, bool atStart)
{
    if (run.m_text.empty() || run.m_wordSpace <= kWideWordSpace)
        return false;
    return (atStart ? run.m_text.front() : run.m_text.back()) == ' ';
}

// A widely spaced blank at either end of the item is dropped, and the rectangle keeps the
// fitted width against the opposite edge.
void DropWideBlanks(CRtfSentence &sentence, CRtfXmlText &item, int32_t width)
{
    CRect &rect = item.m_rect;
    TRtfWord<void> *first = sentence.GetHead();
    if (HasWideBlank(*first, true)) {
        StripWhiteSpace(first->m_text);
        rect = CRect{rect.right - width, rect.top, rect.right, rect.bottom};
    }
    TRtfWord<void> *last = sentence.GetTail();
    if (HasWideBlank(*last, false)) {
        StripWhiteSpace(last->m_text);
        rect = CRect{rect.left, rect.top, rect.left + width, rect.bottom};
    }
}

} // namespace

std::string CRtfSentence::GetRtf(int8_t raise, bool trim) const
{
    std::string rtf;
    for (Position pos = GetHeadPosition(); pos;)
        rtf += GetNext(pos)->GetRtf(raise, trim);
    return rtf;
}

std::string CRtfSentence::GetFontRtf() const
{
    std::string rtf;
    for (Position pos = GetHeadPosition(); pos;)
        rtf += GetNext(pos)->GetFontRtf();
    return rtf;
}

std::string CRtfSentence::GetText() const
{
    std::string text;
    for (Position pos = GetHeadPosition(); pos;)
        text += GetNext(pos)->m_text;
    return text;
}

CTextExtent CRtfSentence::Measure(int32_t fontSize, const std::string &face)
{
    CTextExtent total;
    for (Position pos = GetHeadPosition(); pos;) {
        const CTextExtent run = GetNext(pos)->Measure(fontSize, face);
        if (run.m_height == 0)
            return CTextExtent();
        total.m_width += run.m_width;
        total.m_height = std::max(total.m_height, run.m_height);
    }
    return total;
}

int32_t CRtfSentence::FitFontSize(CRtfDocument *document, CRtfXmlText *item)
{
    const std::string face = MeasuringFace(document, *item);
    if (face.empty() || IsEmpty())
        return 0;
    const int32_t itemWidth = item->m_rect.right - item->m_rect.left;
    // A rotated item on a rotated page goes on shrinking while its text fits and its width
    // still changes from one size to the next.
    const bool crosswise = item->m_direction != 0 && item->m_page != nullptr &&
                           item->m_page->m_rotation != 0;
    int32_t size = item->m_fontSize;
    int32_t previous = -1;
    CTextExtent extent;
    for (;; --size) {
        // Shrinking below a measurable size fails here and leaves the item as it was.
        extent = Measure(size, face);
        if (extent.m_height == 0)
            return 0;
        const int32_t difference = std::abs(extent.m_width - itemWidth);
        if (size - 1 >= kSmallestFittedSize && extent.m_width >= itemWidth &&
            difference >= kMisfit)
            continue;
        if (!crosswise || difference >= kMisfit || difference == previous)
            break;
        previous = difference;
    }
    DropWideBlanks(*this, *item, extent.m_width);
    for (Position pos = GetHeadPosition(); pos;)
        GetNext(pos)->m_fontSize = static_cast<uint16_t>(size);
    return size;
}

std::string MeasuringFace(const CRtfDocument *document, const CRtfXmlText &item)
{
    if (document == nullptr)
        return item.FaceName();
    const TRtfFontData<void> *entry =
        document->m_fontTables.FindFontEntry(static_cast<int32_t>(item.m_fontIndex));
    return entry ? entry->m_name : std::string();
}
