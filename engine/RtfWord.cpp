#include "engine/RtfWord.h"

#include "engine/RtfHyperlinks.h"

#include <cctype>
#include <cstdio>

namespace
{

const char kUnicodeEscape[] = "\\uc1\\u";
const size_t kUnicodeEscapeLength = sizeof(kUnicodeEscape) - 1;
// Longer code points are not ones the capture writes; such text is left as it stands.
const size_t kMaxEscapeDigits = 5;

void ReplaceAll(std::string &text, const std::string &from, const std::string &to)
{
    std::string result;
    size_t start = 0;
    for (size_t found; (found = text.find(from, start)) != std::string::npos;
         start = found + from.size())
        result.append(text, start, found - start).append(to);
    text = result.append(text, start, std::string::npos);
}

bool IsWhiteSpace(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::string Trimmed(const std::string &text)
{
    size_t first = 0;
    size_t last = text.size();
    while (first < last && IsWhiteSpace(text[first]))
        ++first;
    while (last > first && IsWhiteSpace(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

// The switches that turn the run's styles on, without surrounding blanks, and off again.
void StyleSwitches(uint8_t style, std::string &on, std::string &off)
{
    const struct
    {
        uint8_t bit;
        const char *on, *off;
    } switches[] = {
        {kStyleBold, "\\b ", "\\b0 "},
        {kStyleItalic, "\\i ", "\\i0 "},
        {kStyleUnderline, "\\ul ", "\\ul0 "},
        {kStyleShadow, "\\shad ", "\\shad0 "},
    };
    on.clear();
    off.clear();
    for (const auto &entry : switches)
        if (style & entry.bit) {
            on += entry.on;
            off += entry.off;
        }
    on = Trimmed(on);
}

// The length of the Unicode escape at `pos` (digits and the closing "X"), or 0 when there is
// none to replace.
size_t EscapeLength(const std::string &text, size_t pos)
{
    if (text.compare(pos, kUnicodeEscapeLength, kUnicodeEscape) != 0)
        return 0;
    size_t end = pos + kUnicodeEscapeLength;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
        ++end;
    const size_t digits = end - pos - kUnicodeEscapeLength;
    if (digits == 0 || digits > kMaxEscapeDigits || end >= text.size() || text[end] != 'X')
        return 0;
    return end + 1 - pos;
}

} // namespace

std::string ReplaceUnicodeEscapes(const std::string &text, char stand)
{
    std::string result;
    for (size_t pos = 0; pos < text.size();) {
        const size_t length = EscapeLength(text, pos);
        if (length != 0) {
            result += stand;
            pos += length;
        } else {
            result += text[pos++];
        }
    }
    return result;
}

std::string EscapeRunText(const std::string &text)
{
    std::string escaped = text;
    ReplaceAll(escaped, "\\", "\\\\");
    ReplaceAll(escaped, "\\\\{", "\\{");
    ReplaceAll(escaped, "\\\\}", "\\}");
    ReplaceAll(escaped, "\\\\uc1\\\\u", kUnicodeEscape);
    return escaped;
}

template <class T>
std::string TRtfWord<T>::GetRtf(int8_t raise, bool trim) const
{
    if (m_text.empty())
        return std::string();
    std::string text = EscapeRunText(m_text);
    if (trim)
        text = Trimmed(text);
    std::string on, off;
    StyleSwitches(m_style, on, off);
    const unsigned scale = m_hScale;
    char head[128];
    if (raise == 0)
        std::snprintf(head, sizeof(head), "\\fs%u\\cf%u\\f%u\\charscalex%u", m_fontSize * 2u,
                      m_colorIndex, m_fontIndex, scale);
    else
        std::snprintf(head, sizeof(head), "\\fs%u\\up%d\\cf%u\\f%u\\charscalex%u",
                      m_fontSize * 2u + 5, raise / 2, m_colorIndex, m_fontIndex, scale);
    return head + on + " {" + text + "}" + off;
}

template <class T>
std::string TRtfWord<T>::GetFontRtf() const
{
    if (m_text.empty())
        return std::string();
    return "\\f" + std::to_string(m_fontIndex) + " {" + EscapeRunText(m_text) + "}";
}

template <class T>
const std::string &TRtfWord<T>::GetPlainText(int32_t fontSize)
{
    if (!m_plainText.empty())
        return m_plainText;
    // Small sizes keep a narrow stand-in, larger ones a letter-wide one.
    const char stand = fontSize > 10 ? 's' : ' ';
    m_plainText = StripHyperlinks(ReplaceUnicodeEscapes(m_text, stand));
    if (m_plainText.empty())
        m_plainText = m_text;
    return m_plainText;
}

template <class T>
CTextExtent TRtfWord<T>::Measure(int32_t fontSize, const std::string &face)
{
    // Sizes from 12 points up are set one point larger on the screen than recorded; the
    // em height is the size scaled to the screen's 96 dpi, rounded half away from zero.
    const int32_t points = fontSize >= 12 ? fontSize + 1 : fontSize;
    return MeasureText(face, PointsToPixels(points), (m_style & kStyleBold) != 0,
                       (m_style & kStyleItalic) != 0, GetPlainText(fontSize));
}

template class TRtfWord<void>;
