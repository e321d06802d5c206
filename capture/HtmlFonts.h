// Fonts of the captured document: one entry per distinct name, size and colour.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct HtmlColor
{
    int m_red = 0;
    int m_green = 0;
    int m_blue = 0;
};

// Family written for a font whose PDF dictionary carries no name.
extern const char *const g_defaultFontName;

class HtmlFont
{
public:
    // descriptorStyle: bold (1) and italic (2) bits the font's descriptor asks for; the name
    // adds its own.
    HtmlFont(const std::optional<std::string> &name, int size, HtmlColor color, int descriptorStyle = 0);

    bool Matches(const std::optional<std::string> &name, int size, HtmlColor color) const;
    // Family as the fontspec line carries it: the name, with a few symbol fonts renamed.
    std::string Family() const;
    // Hexadecimal "rrggbb" of the colour.
    std::string ColorHex() const;

    int m_size;
    int m_lineSize = -1;
    bool m_italic = false;
    bool m_bold = false;
    int m_position = 0;
    std::optional<std::string> m_name;
    HtmlColor m_color;
};

// Indices are stable for the whole document: pages refer to fonts of earlier pages.
class HtmlFontList
{
public:
    // Index of the first equal font, appending a new one when there is none.
    int AddFont(const std::optional<std::string> &name, int size, HtmlColor color, int descriptorStyle = 0);
    int Size() const { return static_cast<int>(m_fonts.size()); }
    const HtmlFont &Get(int index) const { return m_fonts[index]; }
    // Font for a run index, tolerating an index from an empty list.
    const HtmlFont *Find(int index) const;

private:
    std::vector<HtmlFont> m_fonts;
};

// Bold (1) and italic (2) bits a font name says: weight and slant words of the style part
// ("Semibold", "Medi", "Oblique", "Ital") and the families of TeX fonts ("CMBX10", "CMTI10").
int HtmlStyleFromName(const std::string &name);
