// One string of characters drawn by one text-showing operation, in device pixels.
#pragma once

#include <string>
#include <vector>

#include <CharTypes.h>

class HtmlLink;
class UnicodeMap;

class HtmlTextRun
{
public:
    struct SSpacing
    {
        double m_charSpace = 0;
        double m_wordSpace = 0;
        double m_horizScaling = 1;
        double m_rise = 0;
        double m_leading = 0;
    };

    HtmlTextRun(double yMin, double yMax, int font, const SSpacing &spacing);

    // Appends one character whose left edge is x and whose advance is width; letters is the
    // character's writing order (HtmlLetterOrder).
    void AddChar(Unicode u, int direction, int letters, double x, double width);
    // Whether a character of this writing order may join the run: blanks, punctuation and
    // digits join any run, letters only a run without letters of the other order.
    bool Admits(int letters) const { return letters == 0 || m_letters == 0 || letters == m_letters; }
    // Right-to-left and upside-down text is stored in reading order.
    void ReverseIfRightToLeft();
    // Fills the encoded text (entities, Latin-1 bytes, RTF escapes) for the page writer.
    void Encode(const UnicodeMap *latin1);

    int Length() const { return static_cast<int>(m_chars.size()); }
    double LastRightEdge() const { return m_rightEdges.back(); }

    double m_xMin = 0;
    double m_xMax = 0;
    double m_yMin;
    double m_yMax;
    std::vector<Unicode> m_chars;
    std::vector<double> m_rightEdges;
    int m_font;
    std::string m_encoded;
    const HtmlLink *m_link = nullptr;
    HtmlTextRun *m_next = nullptr;
    int m_direction = 0;
    // 0 no letters yet, 1 left-to-right letters, 2 right-to-left letters.
    int m_letters = 0;
    SSpacing m_spacing;
};

// Writing order of a code point: 2 right-to-left letters (Hebrew, Arabic and its presentation
// forms, Syriac, Thaana, N'Ko and the other right-to-left scripts), 0 characters that take the
// order of the text around them (blanks, punctuation, symbols, digits), 1 every other letter.
int HtmlLetterOrder(Unicode u);

// Appends the XML form of one code point: entities for markup characters, Latin-1 bytes up
// to 0x100, "\uc1\u<decimal>X" above.
void HtmlAppendEncodedChar(std::string &out, Unicode u, const UnicodeMap *latin1);
