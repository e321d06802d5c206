#include "capture/HtmlTextRun.h"

#include <algorithm>
#include <cstdio>

#include <UnicodeMap.h>

namespace {

// Arrays grow 16 entries at a time, as most runs are a word or a short line; a very long
// string (a whole page in one operator) grows by half its size so appending stays linear.
const size_t s_growStep = 16;

template<typename T>
void GrowIfFull(std::vector<T> &values)
{
    if (values.size() == values.capacity())
        values.reserve(values.capacity() + std::max(s_growStep, values.capacity() / 2));
}

bool IsDigit(Unicode u)
{
    return (u >= '0' && u <= '9') || (u >= 0x0660 && u <= 0x0669) || (u >= 0x06F0 && u <= 0x06F9);
}

bool IsNumberSeparator(Unicode u)
{
    return u == '.' || u == ',' || u == ':' || u == '/' || u == 0x066B || u == 0x066C;
}

// Numbers inside right-to-left text still read left to right: after the whole run has been
// turned into reading order, each number (digits with single separators between them) is turned
// back.
void RestoreNumbers(std::vector<Unicode> &chars)
{
    const size_t count = chars.size();
    for (size_t start = 0; start < count;) {
        if (!IsDigit(chars[start])) {
            ++start;
            continue;
        }
        size_t end = start + 1;
        while (end < count && (IsDigit(chars[end]) || (IsNumberSeparator(chars[end]) && end + 1 < count && IsDigit(chars[end + 1]))))
            ++end;
        std::reverse(chars.begin() + static_cast<long>(start), chars.begin() + static_cast<long>(end));
        start = end;
    }
}

} // namespace

int HtmlLetterOrder(Unicode u)
{
    if (u < 0x80)
        return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') ? 1 : 0;
    if (u < 0xC0)
        return u == 0xAA || u == 0xB5 || u == 0xBA ? 1 : 0;
    if (u == 0xD7 || u == 0xF7 || IsDigit(u) || u == 0x066B || u == 0x066C)
        return 0;
    if ((u >= 0x0590 && u < 0x0900) || (u >= 0xFB1D && u < 0xFE00) || (u >= 0xFE70 && u < 0xFEFF) || (u >= 0x10800 && u < 0x11000)
        || (u >= 0x1E800 && u < 0x1F000))
        return 2;
    if (u >= 0x2000 && u < 0x2C00)
        return 0;
    return 1;
}

HtmlTextRun::HtmlTextRun(double yMin, double yMax, int font, const SSpacing &spacing) : m_yMin(yMin), m_yMax(yMax), m_font(font), m_spacing(spacing) { }

void HtmlTextRun::AddChar(Unicode u, int direction, int letters, double x, double width)
{
    if (m_direction == 0)
        m_direction = direction;
    if (m_letters == 0)
        m_letters = letters;
    GrowIfFull(m_chars);
    GrowIfFull(m_rightEdges);
    if (m_chars.empty())
        m_xMin = x;
    m_chars.push_back(u);
    m_rightEdges.push_back(x + width);
    m_xMax = x + width;
}

void HtmlTextRun::ReverseIfRightToLeft()
{
    // Pages draw right-to-left text from left to right, as it is seen.
    const bool rightToLeft = m_letters == 2;
    if ((m_direction == 2) == rightToLeft || m_chars.size() < 2)
        return;
    std::reverse(m_chars.begin(), m_chars.end());
    if (rightToLeft)
        RestoreNumbers(m_chars);
}

void HtmlTextRun::Encode(const UnicodeMap *latin1)
{
    m_encoded.clear();
    m_encoded.reserve(m_chars.size());
    for (Unicode u : m_chars)
        HtmlAppendEncodedChar(m_encoded, u, latin1);
}

void HtmlAppendEncodedChar(std::string &out, Unicode u, const UnicodeMap *latin1)
{
    switch (u) {
    case '"':
        out += "&quot;";
        return;
    case '&':
        out += "&amp;";
        return;
    case '<':
        out += "&lt;";
        return;
    case '>':
        out += "&gt;";
        return;
    default:
        break;
    }
    if (u > 0x100) {
        char escape[32];
        const int length = std::snprintf(escape, sizeof escape, "\\uc1\\u%uX", static_cast<unsigned>(u));
        out.append(escape, static_cast<size_t>(length));
        return;
    }
    if (!latin1)
        return;
    char bytes[8];
    const int length = latin1->mapUnicode(u, bytes, sizeof bytes);
    out.append(bytes, static_cast<size_t>(length));
}
