/*
 * Measures single-byte text as a 96-DPI screen would. Each byte is mapped to a Unicode code point,
 * or to a symbol-font code. Its unscaled advance is read with FreeType and scaled to the pixel
 * size with rounding, and the line height comes from the face's vertical metrics. Faces are found
 * through fontconfig and opened once into a process-wide cache keyed both by request and by file.
 * MeasureText holds the cache's mutex for the whole lookup and measurement, since the FreeType
 * library and faces are shared.
 */
#include "platform/TextMeasure.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <map>
#include <mutex>
#include <tuple>

namespace
{

const int32_t kScreenDpi = 96;
const int32_t kPointsPerInch = 72;

// Windows-1252 in the range where it differs from Latin-1; 0 marks the unassigned bytes,
// which are looked up as they are.
const uint16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

FT_ULong CodePoint(unsigned char byte)
{
    // Bytes below 0x80 and from 0xA0 up are used as they are; 0x80 to 0x9F go through the table,
    // and a zero entry leaves the byte itself.
    if (byte < 0x80 || byte > 0x9F || kCp1252High[byte - 0x80] == 0)
        return byte;
    return kCp1252High[byte - 0x80];
}

// Symbol fonts carry only a Microsoft symbol map, which puts the byte codes at U+F0xx.
FT_UInt GlyphIndex(FT_Face face, unsigned char byte)
{
    // When the face's selected map is the symbol map, byte 0x41 is looked up as U+F041.
    if (face->charmap != nullptr && face->charmap->encoding == FT_ENCODING_MS_SYMBOL)
        return FT_Get_Char_Index(face, 0xF000 + byte);
    return FT_Get_Char_Index(face, CodePoint(byte));
}

int32_t Scale(int64_t units, int32_t pixels, int32_t unitsPerEm)
{
    // Rounds to nearest by adding half an em before dividing: 1000 units at 16 pixels with 2048
    // units per em gives (32000 + 2048) / 4096 = 8.31, so 8.
    return int32_t((units * pixels * 2 + unitsPerEm) / (int64_t(unitsPerEm) * 2));
}

// The Windows ascent and descent where the face has them, since those set a line's height
// on the screen the layout was made for.
int32_t FaceHeight(FT_Face face, int32_t pixels)
{
    const int32_t unitsPerEm = face->units_per_EM;
    const auto *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // Version 0xFFFF marks an OS/2 table without usable data; FreeType's descender is negative,
    // hence the sign flip in the fallback.
    if (os2 != nullptr && os2->version != 0xFFFF)
        return Scale(os2->usWinAscent, pixels, unitsPerEm) +
               Scale(os2->usWinDescent, pixels, unitsPerEm);
    return Scale(face->ascender, pixels, unitsPerEm) + Scale(-face->descender, pixels, unitsPerEm);
}

int32_t TextWidth(FT_Face face, int32_t pixels, const std::string &text)
{
    int32_t width = 0;
    for (unsigned char byte : text) {
        FT_Fixed advance = 0;
        // Each advance is scaled and rounded on its own before summing; a byte whose advance
        // cannot be read adds nothing.
        if (FT_Get_Advance(face, GlyphIndex(face, byte), FT_LOAD_NO_SCALE, &advance) == 0)
            width += Scale(advance, pixels, face->units_per_EM);
    }
    return width;
}

class CFaceCache
{
public:
    // Faces are released before the library that owns them.
    ~CFaceCache()
    {
        for (auto &opened : m_byFile)
            if (opened.second != nullptr)
                FT_Done_Face(opened.second);
        if (m_library != nullptr)
            FT_Done_FreeType(m_library);
    }

    std::mutex &Mutex() { return m_mutex; }

    // Null when fontconfig finds nothing or FreeType cannot open a scalable face.
    FT_Face Get(const std::string &face, bool bold, bool italic)
    {
        // A failed lookup is cached as null too, so fontconfig is asked at most once per face,
        // weight and slant.
        const auto request = std::make_tuple(face, bold, italic);
        auto found = m_byRequest.find(request);
        if (found == m_byRequest.end())
            found = m_byRequest.emplace(request, Resolve(face, bold, italic)).first;
        return found->second;
    }

private:
    FT_Face Resolve(const std::string &face, bool bold, bool italic)
    {
        if (!FcInit())
            return nullptr;
        FcPattern *pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(face.c_str()));
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        // Configuration and default substitutions fill in aliases and missing properties, so
        // FcFontMatch returns the closest installed font, not necessarily the named family.
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        FcPattern *match = FcFontMatch(nullptr, pattern, &result);
        FT_Face opened = match != nullptr ? OpenMatch(match) : nullptr;
        if (match != nullptr)
            FcPatternDestroy(match);
        FcPatternDestroy(pattern);
        return opened;
    }

    FT_Face OpenMatch(FcPattern *match)
    {
        FcChar8 *file = nullptr;
        int index = 0;
        if (FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch)
            return nullptr;
        // The index picks a font within a collection file; it stays 0 when the match carries none.
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        return Open(reinterpret_cast<const char *>(file), index);
    }

    FT_Face Open(const std::string &file, int index)
    {
        // Several requests can resolve to the same file and index, so each font is opened once and
        // shared; a failed open is cached as null too.
        const auto key = std::make_pair(file, index);
        auto found = m_byFile.find(key);
        if (found != m_byFile.end())
            return found->second;
        FT_Face face = nullptr;
        // The FreeType library is set up on the first open and kept for the cache's lifetime.
        if (m_library != nullptr || FT_Init_FreeType(&m_library) == 0)
            if (FT_New_Face(m_library, file.c_str(), index, &face) != 0)
                face = nullptr;
        // Faces that are not scalable are refused, since advances are scaled from font units.
        if (face != nullptr && !FT_IS_SCALABLE(face)) {
            FT_Done_Face(face);
            face = nullptr;
        }
        // A face without a selected map gets the symbol map where it has one, so GlyphIndex's
        // symbol branch applies.
        if (face != nullptr && face->charmap == nullptr)
            FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL);
        m_byFile.emplace(key, face);
        return face;
    }

    std::mutex m_mutex;
    FT_Library m_library = nullptr;
    std::map<std::pair<std::string, int>, FT_Face> m_byFile;
    std::map<std::tuple<std::string, bool, bool>, FT_Face> m_byRequest;
};

// Made on first use, so measuring works from any point of the program's start.
CFaceCache &Faces()
{
    // A function-local static is built on the first call, thread-safely, and destroyed at exit.
    static CFaceCache faces;
    return faces;
}

} // namespace

int32_t PointsToPixels(int32_t points)
{
    // Rounds half away from zero: 12 points give 1152, and (1152 + 36) / 72 = 16 pixels; -9 points
    // give -12.
    const int64_t product = int64_t(points) * kScreenDpi;
    const int64_t half = kPointsPerInch / 2;
    return int32_t(product >= 0 ? (product + half) / kPointsPerInch
                                : -((-product + half) / kPointsPerInch));
}

CTextExtent MeasureText(const std::string &face, int32_t pixels, bool bold, bool italic,
                        const std::string &text)
{
    CTextExtent extent;
    // A zero or negative size gives an empty extent without touching fonts, as does a face that
    // cannot be found.
    if (pixels <= 0)
        return extent;
    CFaceCache &faces = Faces();
    // The lock covers measuring as well, since a FreeType face must not be used by several threads
    // at once.
    std::lock_guard<std::mutex> lock(faces.Mutex());
    FT_Face opened = faces.Get(face, bold, italic);
    if (opened == nullptr)
        return extent;
    extent.m_width = TextWidth(opened, pixels, text);
    extent.m_height = FaceHeight(opened, pixels);
    return extent;
}
