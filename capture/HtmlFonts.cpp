/*
 * Interns the fonts of captured text so that each distinct name, size and colour gets one index
 * that stays stable. AddFont scans the list through Matches and appends a new HtmlFont only when
 * no entry matches. The constructor fixes bold and italic once, from the descriptor's bits
 * combined with those HtmlStyleFromName reads from the name. Family and ColorHex format an entry
 * for output.
 */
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

bool EndsWith(const std::string &text, const char *end)
{
    const std::string tail(end);
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool SameColor(HtmlColor a, HtmlColor b)
{
    return a.m_red == b.m_red && a.m_green == b.m_green && a.m_blue == b.m_blue;
}

} // namespace

HtmlFont::HtmlFont(const std::optional<std::string> &name, int size, HtmlColor color, int descriptorStyle)
    : m_size(size), m_name(name), m_color(color)
{
    // The bits are OR'd together: a descriptor giving 2 with the name "Arial-Bold" giving 1 yields
    // 3, bold and italic. An absent name adds nothing.
    const int style = descriptorStyle | (m_name ? HtmlStyleFromName(*m_name) : 0);
    m_bold = (style & 1) != 0;
    m_italic = (style & 2) != 0;
}

int HtmlStyleFromName(const std::string &name)
{
    std::string lower = LowerCase(name);
    // A subset prefix ("ABCDEF+") says nothing about the face.
    const size_t plus = lower.find('+');
    // Only the text up to the first '+' is removed, so "abcdef+helvetica-oblique" becomes
    // "helvetica-oblique".
    if (plus != std::string::npos)
        lower.erase(0, plus + 1);
    const auto has = [&lower](const char *word) { return lower.find(word) != std::string::npos; };
    const auto starts = [&lower](const char *prefix) { return lower.rfind(prefix, 0) == 0; };
    // The style part follows the family after a hyphen or comma; TeX names have none.
    const size_t cut = lower.find_first_of("-,");
    // "times-bolditalic" gives the style "bolditalic". A name with no hyphen or comma leaves the
    // style empty, so styleHas and the "it" ending never fire, and TeX names depend on the prefix
    // tests alone.
    const std::string style = cut == std::string::npos ? std::string() : lower.substr(cut + 1);
    const auto styleHas = [&style](const char *word) { return style.find(word) != std::string::npos; };
    int bits = 0;
    // The weight words are searched in the whole name, but "medi" only in the style part.
    if (has("bold") || has("black") || has("heavy") || has("demi") || styleHas("medi")
        || starts("cmbx") || starts("cmb1") || starts("cmssbx") || starts("sfbx") || starts("sfb1"))
        bits |= 1;
    // A style part ending in "it", such as "minion-it", counts as italic.
    if (has("italic") || has("oblique") || has("ital") || has("slanted") || styleHas("obl") || EndsWith(style, "it")
        || starts("cmti") || starts("cmsl") || starts("cmmi") || starts("cmbxti") || starts("cmbxsl")
        || starts("cmssi") || starts("cmitt") || starts("sfti") || starts("sfsl"))
        bits |= 2;
    return bits;
}

// Only entries whose m_position is 0 can match, so an entry with another position is never reused.
bool HtmlFont::Matches(const std::optional<std::string> &name, int size, HtmlColor color) const
{
    // Bold and italic follow from the name and its font's descriptor, so comparing the name covers them.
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
        // The comparison is exact and case-sensitive against the whole name.
        if (*m_name == entry[0])
            return entry[1];
    }
    return *m_name;
}

std::string HtmlFont::ColorHex() const
{
    char hex[8];
    // Each component is masked to its low byte, so there are always six hex digits plus the
    // terminator in hex[8]. For example, 255, 128, 0 gives "ff8000".
    std::snprintf(hex, sizeof hex, "%02x%02x%02x", m_color.m_red & 0xff, m_color.m_green & 0xff, m_color.m_blue & 0xff);
    return hex;
}

int HtmlFontList::AddFont(const std::optional<std::string> &name, int size, HtmlColor color, int descriptorStyle)
{
    // The first match wins, so a repeated font returns its earlier index and nothing is appended.
    for (size_t i = 0; i < m_fonts.size(); ++i) {
        if (m_fonts[i].Matches(name, size, color))
            return static_cast<int>(i);
    }
    m_fonts.emplace_back(name, size, color, descriptorStyle);
    return static_cast<int>(m_fonts.size()) - 1;
}

const HtmlFont *HtmlFontList::Find(int index) const
{
    // A negative index, or one at or past Size(), gives null instead of indexing.
    if (index < 0 || index >= Size())
        return nullptr;
    return &m_fonts[index];
}
