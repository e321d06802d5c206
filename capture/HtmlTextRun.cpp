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

} // namespace

HtmlTextRun::HtmlTextRun(double yMin, double yMax, int font, const SSpacing &spacing) : m_yMin(yMin), m_yMax(yMax), m_font(font), m_spacing(spacing) { }

void HtmlTextRun::AddChar(Unicode u, int direction, double x, double width)
{
    if (m_direction == 0)
        m_direction = direction;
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
    if (m_direction == 2 && m_chars.size() > 1)
        std::reverse(m_chars.begin(), m_chars.end());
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
