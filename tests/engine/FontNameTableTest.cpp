/*
 * Checks the table that turns PostScript font names into family names: FindFontNameRow keeps the
 * last row whose PostScript name occurs, case-sensitively, inside the given name, and
 * LookUpFontName replaces its argument with that row's family. Row 0 has an empty name and the
 * default family, so a non-empty name that matches nothing falls back to it, and the order of the
 * rows decides which of several matches wins.
 */
#include "engine/FontNameTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

std::string Family(std::string value)
{
    // LookUpFontName rewrites its argument in place, so the parameter is taken by value and handed
    // back changed.
    LookUpFontName(value);
    return value;
}

std::vector<int32_t> RowsNamed(const char *postScript)
{
    std::vector<int32_t> rows;
    // Rows are pushed in ascending order, so back() is the last row with that exact name.
    for (int32_t row = 0; row < FontNameTableSize; ++row)
        if (std::string(FontNameTable[row].m_postScript) == postScript)
            rows.push_back(row);
    return rows;
}

} // namespace

TEST(EngineFontNameTable, FirstPairIsTheDefaultFace)
{
    EXPECT_STREQ(FontNameTable[0].m_postScript, "");
    EXPECT_STREQ(FontNameTable[0].m_family, "Times New Roman");
    for (int32_t row = 1; row < FontNameTableSize; ++row) {
        EXPECT_STRNE(FontNameTable[row].m_postScript, "") << row;
        EXPECT_STRNE(FontNameTable[row].m_family, "") << row;
    }
}

// These pairs keep this order; the search from the end depends on it.
TEST(EngineFontNameTable, KnownPairsInOrder)
{
    const struct
    {
        const char *postScript, *family;
        size_t count;
    } pairs[] = {
        {"Arial Narrow Bold", "Arial Narrow ", 1},
        {"Arial", "Arial", 1},
        {"Arial,Bold", "Arial", 1},
        {"Arial-BoldMT", "Arial", 1},
        {"ArialMT", "Arial", 2},
        {"Courier", "Courier New", 1},
        {"Courier-Bold", "Courier New", 1},
        {"CourierNewPSMT", "Courier New", 1},
        {"Helvetica", "Helvetica", 1},
        {"Helvetica-Bold", "Helvetica", 1},
        {"Symbol", "Symbol", 1},
        {"Times-Bold", "Times New Roman", 1},
        {"Times-Roman", "Times New Roman", 1},
        {"TimesNewRomanPSMT", "Times New Roman", 1},
        {"Wingdings", "Wingdings", 1},
        {"ZapfDingbats", "Zapf Dingbats", 2},
        {"ZurichBT", "Zurich BT", 1},
    };
    // The previous row carries across pairs, so the listed names must also appear in this relative
    // order, all above the default row 0.
    int32_t previous = 0;
    for (const auto &pair : pairs) {
        const std::vector<int32_t> rows = RowsNamed(pair.postScript);
        ASSERT_EQ(rows.size(), pair.count) << pair.postScript;
        for (int32_t row : rows) {
            EXPECT_GT(row, previous) << pair.postScript;
            EXPECT_STREQ(FontNameTable[row].m_family, pair.family) << pair.postScript;
            previous = row;
        }
    }
    EXPECT_EQ(previous, FontNameTableSize - 1); // ZurichBT closes the table
}

TEST(EngineFontNameTable, LaterPairsWinWithCaseSensitiveSubstrings)
{
    const struct
    {
        const char *value, *family;
    } cases[] = {
        {"ArialMT", "Arial"},
        {"ABCDEF+TimesNewRomanPSMT", "Times New Roman"},
        {"XYZABC+Helvetica-BoldOblique", "Helvetica"},
        {"Courier-Oblique", "Courier New"},
        {"Arial,BoldItalic", "Arial"},
        {"Arial Narrow Bold", "Arial Narrow"}, // "Arial Narrow" stands later
        {"ArialNarrow-Bold", "Arial Narrow"},
        {"Calibri-Bold", "Calibri"},
        {"CambriaMath", "Cambria Math"},
        {"NotoSansSymbols-Regular", "Noto Sans Symbols"}, // not "Symbol"
        {"AGaramondPro-Regular", "Adobe Garamond Pro"},   // not "Garamond"
        {"NimbusSans-Regular", "Arial"},
        {"NimbusRomNo9L-Medi", "Times New Roman"},
        {"CMR10", "CMU Serif"},
        {"CMTT10", "CMU Typewriter Text"},
        {"LMRoman10-Regular", "LM Roman 10"},
        {"DejaVuSansMono-Bold", "DejaVu Sans Mono"},
        {"LiberationSansNarrow-Bold", "Liberation Sans Narrow"},
        {"arialmt", "Times New Roman"}, // case matters
        {"Quarvendel-Bold", "Times New Roman"},
        {"", ""},
    };
    // "Quarvendel-Bold" and "arialmt" match no row and take row 0's family; an empty value stays
    // empty.
    for (const auto &c : cases)
        EXPECT_EQ(Family(c.value), c.family) << c.value;
}

TEST(EngineFontNameTable, RowFoundIsTheLastThatMatches)
{
    // An empty name gives -1, a name nothing matches gives the default row 0, and "ArialMT",
    // listed twice, gives its later row.
    EXPECT_EQ(FindFontNameRow(""), -1);
    EXPECT_EQ(FindFontNameRow("Quarvendel"), 0);
    EXPECT_EQ(FindFontNameRow("ArialMT"), RowsNamed("ArialMT").back());
    EXPECT_EQ(FindFontNameRow("ZurichBT"), FontNameTableSize - 1);
}

// Every pair decides its own name, except the one known to stand before "Arial".
TEST(EngineFontNameTable, EveryPairIsReachable)
{
    for (int32_t row = 1; row < FontNameTableSize; ++row) {
        const std::string name = FontNameTable[row].m_postScript;
        // "Arial Narrow Bold" is skipped because later rows whose names it contains decide it and
        // give another family, as the substring test shows.
        if (name == "Arial Narrow Bold")
            continue;
        EXPECT_STREQ(FontNameTable[FindFontNameRow(name)].m_family, FontNameTable[row].m_family)
            << name << " at " << row;
    }
}
