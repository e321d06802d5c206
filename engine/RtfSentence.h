#pragma once
// The runs of one text item in document order. The sentence owns its runs.

#include "engine/RtfWord.h"
#include "engine/OwningList.h"

#include <cstdint>
#include <string>

class CRtfDocument;
class CRtfXmlText;

class CRtfSentence : public TOwningList<TRtfWord<void>>
{
public:
    CRtfSentence() = default;

    std::string GetRtf(int8_t raise, bool trim) const;
    std::string GetFontRtf() const;
    // The runs' m_text joined, as stored.
    std::string GetText() const;
    // Adds style bits to every run; 1 when there is a run.
    int32_t SetStyleBits(uint8_t bits);
    // The largest font size, not below 6 by its first rule, at which the runs fit the item's
    // width; sets every run to it. 0 when nothing could be measured.
    int32_t FitFontSize(CRtfDocument *document, CRtfXmlText *item);
    // The runs side by side at `fontSize` points in `face`: the widths summed, the largest
    // height. 0 x 0 without runs or when a run cannot be measured.
    CTextExtent Measure(int32_t fontSize, const std::string &face);
};

// The face an item is measured in: that of the font table entry numbered its m_fontIndex, in
// the document's tables or, without a document, in the tables the reader stored in the item.
// Empty without such an entry; the item is then left as it is.
std::string MeasuringFace(const CRtfDocument *document, const CRtfXmlText &item);
