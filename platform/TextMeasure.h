#pragma once
// Text measured as the layout code expects of the screen: the face that fontconfig resolves
// for a face name, weight and slant, read by FreeType at 96 dots per inch. The results depend
// only on the font files installed, never on hinting or rendering settings.

#include <cstdint>
#include <string>

struct CTextExtent
{
    int32_t m_width = 0;
    int32_t m_height = 0;
};

// The em height in pixels of a font of `points` points on the 96 dpi screen, rounded half
// away from zero.
int32_t PointsToPixels(int32_t points);

// Measures `text`, Windows-1252 bytes, set in `face` at an em height of `pixels`: the width
// is the sum of the glyph advances, each rounded to whole pixels, without kerning; the height
// is the face's ascent plus descent. Faces are opened once per process. 0 x 0 when `pixels`
// is not positive or no scalable face could be opened.
CTextExtent MeasureText(const std::string &face, int32_t pixels, bool bold, bool italic,
                        const std::string &text);
