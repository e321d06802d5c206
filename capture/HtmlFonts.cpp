#include "capture/HtmlFonts.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

const char *const g_defaultFontName = "Times New Roman";

namespace {

std::string LowerCase(const std::string &text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

bool SameColor(HtmlColor a, HtmlColor b)
{
    return a.m_red == b.m_red && a.m_green == b.m_green && a.m_blue == b.m_blue;
}

} // namespace

HtmlFont::HtmlFont(const std::optional<std::string> &name, int size, HtmlColor color) : m_size(size), m_name(name), m_color(color)
{
    if (m_name) {
        const std::string lower = LowerCase(*m_name);
        m_italic = lower.find("italic") != std::string::npos || lower.find("oblique") != std::string::npos;
        m_bold = lower.find("bold") != std::string::npos || lower.find("black") != std::string::npos;
    }
}

bool HtmlFont::Matches(const std::optional<std::string> &name, int size, HtmlColor color) const
{
    // Bold and italic follow from the name, so comparing the name covers them.
    return m_size == size && m_position == 0 && m_name == name && SameColor(m_color, color);
}

std::string HtmlFont::Family() const
{
    static const char *const s_symbolFamilies[][2] = {
        { "symbolmt", "Symbol" },
        { "wingdings", "Wingdings" },
        { "wingdings3", "Wingdings 3" },
        { "wingdings2", "Wingdings 2" },
    };
    if (!m_name)
        return g_defaultFontName;
    for (const auto &entry : s_symbolFamilies) {
        if (*m_name == entry[0])
            return entry[1];
    }
    return *m_name;
}

std::string HtmlFont::ColorHex() const
{
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02x%02x%02x", m_color.m_red & 0xff, m_color.m_green & 0xff, m_color.m_blue & 0xff);
    return hex;
}

int HtmlFontList::AddFont(const std::optional<std::string> &name, int size, HtmlColor color)
{
    for (size_t i = 0; i < m_fonts.size(); ++i) {
        if (m_fonts[i].Matches(name, size, color))
            return static_cast<int>(i);
    }
    m_fonts.emplace_back(name, size, color);
    return static_cast<int>(m_fonts.size()) - 1;
}

const HtmlFont *HtmlFontList::Find(int index) const
{
    if (index < 0 || index >= Size())
        return nullptr;
    return &m_fonts[index];
}
