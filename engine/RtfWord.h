#pragma once
// One text run of an item: the characters of one data line of the intermediate XML with one
// character formatting, and its RTF.
//
// Text convention of m_text: entities decoded; "{" and "}" stored as "\{" and "\}"; code
// points from 257 up as "\uc1\u<decimal>X"; links inline as
// "<#dsAnchor#" target "~dsAnchor#>" display text "</~dsAnchor#>".

#include "platform/TextMeasure.h"

#include <cstdint>
#include <string>

class CRtfXmlText;

// Style bits of m_style.
constexpr uint8_t kStyleBold = 0x01;
constexpr uint8_t kStyleItalic = 0x02;
constexpr uint8_t kStyleUnderline = 0x04;
constexpr uint8_t kStyleShadow = 0x40;

template <class T>
class TRtfWord
{
public:
    explicit TRtfWord(CRtfXmlText *owner = nullptr) : m_owner(owner) {}

    // One RTF group of the run without enclosing braces, or empty for an empty run. raise is
    // the rise above the baseline in XML units; trim strips blanks around the text.
    std::string GetRtf(int8_t raise, bool trim) const;
    // The font-only form used by the plain-text layout.
    std::string GetFontRtf() const;
    // The text as it measures: escapes as one character, link markers and targets removed.
    // Cached at the first call.
    const std::string &GetPlainText(int32_t fontSize);
    // Width and height in screen pixels of the measurable text in `face` at `fontSize` points.
    CTextExtent Measure(int32_t fontSize, const std::string &face);

    uint32_t m_colorIndex = 0;
    float m_rise = 0;
    float m_leading = 0;
    uint32_t m_fontIndex = 0;
    uint16_t m_charSpace = 0;
    int16_t m_wordSpace = 0;
    // Horizontal scaling in percent; unsigned so that scalings from 128 % up stay positive.
    uint8_t m_hScale = 0;
    uint8_t m_style = 0;
    uint16_t m_fontSize = 10;
    std::string m_text;
    std::string m_plainText;
    CRtfXmlText *m_owner = nullptr;
};

extern template class TRtfWord<void>;

// Each Unicode escape of the text convention replaced by `stand`, one character for one.
std::string ReplaceUnicodeEscapes(const std::string &text, char stand);

// The run text made RTF-safe: backslashes doubled except in the brace and Unicode escapes of
// the text convention.
std::string EscapeRunText(const std::string &text);
