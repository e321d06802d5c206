// Runs with FONTCONFIG_FILE naming tests/support/fonts.conf: Liberation, Carlito and Caladea
// are installed, and Arial, Times New Roman, Courier New, Calibri and Cambria through their
// metric-compatible aliases.
#include "FontMapFolder.h"
#include "engine/FontNameTable.h"
#include "engine/RtfColor.h"
#include "engine/RtfFont.h"
#include "engine/RtfFontTables.h"

#include <gtest/gtest.h>

namespace
{

// A document's tables as the document sets them up: black and the default face.
class EngineFontTables : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AddColor(m_colors, 0, 0, 0);
        m_tables.SetDefaultFont("Times New Roman");
    }

    // What the reader does with one fontspec element.
    CRtfFont *Read(int32_t id, int32_t size, std::string family, const char *alternate = "",
                   const char *color = "")
    {
        auto *font = new CRtfFont;
        font->m_number = id;
        font->SetSize(size);
        LookUpFontName(family);
        font->SetName(family);
        font->SetAlternate(alternate);
        font->m_color = ColorFromHex(m_colors, color);
        EXPECT_NE(m_tables.RegisterFont(font), nullptr) << family;
        return font;
    }

    // A face name that bypasses the name table, as a mapped family would arrive.
    CRtfFont *Named(const char *name, const char *alternate = "")
    {
        auto *font = new CRtfFont;
        font->SetName(name);
        font->SetAlternate(alternate);
        EXPECT_NE(m_tables.RegisterFont(font), nullptr) << name;
        return font;
    }

    std::vector<std::string> Faces() const
    {
        std::vector<std::string> faces;
        for (auto pos = m_tables.m_fontTable.GetHeadPosition(); pos;) {
            const TRtfFontData<void> *entry = m_tables.m_fontTable.GetNext(pos);
            faces.push_back(entry->m_name + "=" + std::to_string(entry->m_number));
        }
        return faces;
    }

    CRtfColorList m_colors;
    CRtfFontTables m_tables;
};

using FaceList = std::vector<std::string>;

} // namespace

TEST(EngineFont, SetNameDropsTheSubsetPrefixAndCommas)
{
    const struct
    {
        const char *text, *name;
        int32_t result;
    } cases[] = {
        {"ABCDEF+Arial", "Arial", 1},
        {"ABCDEF+Arial,Bold", "Arial-Bold", 1},
        {"A+B+C", "B+C", 1},    // only up to the first plus
        {"+Arial", "+Arial", 1}, // a plus in front is no prefix
        {"ABCDEF+", "", 0},
        {"", "", 0},
    };
    for (const auto &c : cases) {
        CRtfFont font;
        EXPECT_EQ(font.SetName(c.text), c.result) << c.text;
        EXPECT_EQ(font.m_name, c.name) << c.text;
    }
}

TEST(EngineFont, SizeKeepsTheLowSixteenBitsAndDefaultsToTen)
{
    const struct
    {
        int32_t value, size;
    } cases[] = {{12, 12}, {0, 10}, {0x10000, 10}, {0x1000C, 12}, {-1, 0xFFFF}};
    for (const auto &c : cases) {
        CRtfFont font;
        font.SetSize(c.value);
        EXPECT_EQ(font.m_size, c.size) << c.value;
    }
    EXPECT_EQ(CRtfFont().m_size, 10);
}

TEST(EngineFont, ResolveNameTakesInstalledFacesOnly)
{
    TRtfFontData<void> entry;
    uint8_t substituted = 7;
    EXPECT_EQ(entry.ResolveName("Arial", substituted), 1);
    EXPECT_EQ(entry.m_name, "Arial");
    EXPECT_EQ(substituted, 0);
    substituted = 7;
    EXPECT_EQ(entry.ResolveName("Quarvendel Grotesk", substituted), 0);
    EXPECT_EQ(entry.m_name, "Arial");
    EXPECT_EQ(substituted, 0);
    EXPECT_EQ(entry.ResolveName("", substituted), 0);
}

TEST_F(EngineFontTables, DefaultFaceIsEntryZero)
{
    EXPECT_EQ(Faces(), (FaceList{"Times New Roman=0"}));
    m_tables.SetDefaultFont("Quarvendel Grotesk"); // not installed: entry 0 keeps its face
    m_tables.SetDefaultFont("Liberation Serif");
    EXPECT_EQ(Faces(), (FaceList{"Liberation Serif=0"}));

    CRtfFontTables unnamed;
    unnamed.SetDefaultFont("Quarvendel Grotesk");
    ASSERT_EQ(unnamed.m_fontTable.GetCount(), 1);
    EXPECT_EQ(unnamed.m_fontTable.GetHead()->m_name, "");
}

TEST_F(EngineFontTables, FontSpecsShareEntriesByFace)
{
    CRtfFont *regular = Read(1, 10, "ABCDEF+ArialMT");
    CRtfFont *large = Read(2, 14, "ArialMT");
    CRtfFont *bold = Read(3, 10, "Arial,Bold");
    CRtfFont *lower = Named("arial"); // another name, the same face ignoring case
    CRtfFont *serif = Read(5, 10, "TimesNewRomanPS-BoldMT");
    CRtfFont *mono = Read(6, 10, "CourierNewPSMT");

    EXPECT_EQ(Faces(), (FaceList{"Times New Roman=0", "Arial=1", "Courier New=2"}));
    EXPECT_EQ(m_tables.m_fontSpecs.GetCount(), 6);
    for (const CRtfFont *font : {regular, large, bold, lower})
        EXPECT_EQ(font->m_entry, regular->m_entry);
    EXPECT_EQ(serif->m_entry, m_tables.m_fontTable.GetHead());
    EXPECT_EQ(mono->m_entry->m_number, 2);
    for (const CRtfFont *font : {regular, large, bold, lower, serif, mono})
        EXPECT_EQ(font->m_substituted, 0);
}

TEST_F(EngineFontTables, UnlistedFamiliesBecomeTheDefaultFace)
{
    CRtfFont *font = Read(1, 10, "XYZABC+Quarvendel-Bold");
    EXPECT_EQ(font->m_name, "Times New Roman");
    EXPECT_EQ(font->m_entry, m_tables.m_fontTable.GetHead());
    EXPECT_EQ(font->m_substituted, 0); // the default face itself is installed
}

TEST_F(EngineFontTables, AlternateThenDefaultWhenTheFaceIsMissing)
{
    // The trailing blank is what the name table gives for "Arial Narrow Bold".
    CRtfFont *alternate = Named("Arial Narrow ", "Liberation Sans Narrow");
    CRtfFont *fallback = Named("Arial Narrow ");
    EXPECT_EQ(alternate->m_entry->m_name, "Liberation Sans Narrow");
    EXPECT_EQ(alternate->m_substituted, 0);
    // The same name again takes the earlier font spec's entry and flag.
    EXPECT_EQ(fallback->m_entry, alternate->m_entry);
    EXPECT_EQ(fallback->m_substituted, 0);

    CRtfFont *missing = Named("Quarvendel Grotesk");
    EXPECT_EQ(missing->m_entry, m_tables.m_fontTable.GetHead());
    EXPECT_EQ(missing->m_substituted, 1);
    CRtfFont *again = Named("Quarvendel Grotesk", "Liberation Mono");
    EXPECT_EQ(again->m_entry, missing->m_entry); // decided by the earlier font spec
    EXPECT_EQ(again->m_substituted, 1);
    EXPECT_EQ(Faces(), (FaceList{"Times New Roman=0", "Liberation Sans Narrow=1"}));
}

TEST_F(EngineFontTables, MappingFileSuppliesSubstitutes)
{
    CFontMapFolder::WriteMap("Quarvendel Grotesk=  Liberation Mono \n"
                             "Foo=Arial\n"
                             "Foo=Bar\n");
    CRtfFont *mapped = Named("Quarvendel Grotesk");
    EXPECT_EQ(mapped->m_entry->m_name, "Liberation Mono");
    EXPECT_EQ(mapped->m_substituted, 1);
    CRtfFont *joined = Named("Foo"); // maps to "ArialBar", which is not installed
    EXPECT_EQ(joined->m_entry, m_tables.m_fontTable.GetHead());
    EXPECT_EQ(joined->m_substituted, 1);
    CFontMapFolder::WriteMap("");
}

TEST_F(EngineFontTables, LookupsByFontId)
{
    Read(4, 9, "Quarvendel", "", "#FF0000");
    Read(7, 0, "ArialMT", "", "red");
    Read(4, 20, "ArialMT", "", "#00FF00"); // a second id 4: the first one counts
    const struct
    {
        int32_t id, number, size, color;
        bool found;
    } cases[] = {
        {4, 0, 9, 1, true},
        {7, 1, 10, 0, true},
        {99, 0, 10, 0, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(m_tables.FindFontSpec(c.id) != nullptr, c.found) << c.id;
        EXPECT_EQ(m_tables.FontNumber(c.id), c.number) << c.id;
        EXPECT_EQ(m_tables.FontSize(c.id), c.size) << c.id;
        EXPECT_EQ(m_tables.ColorIndex(c.id), c.color) << c.id;
    }
    EXPECT_EQ(m_tables.FindFontEntry(1)->m_name, "Arial");
    EXPECT_EQ(m_tables.FindFontEntry(2), nullptr);
}

TEST(EngineFontTablesEmpty, NothingToAttachToWithoutTheDefaultEntry)
{
    CRtfFontTables tables;
    auto *font = new CRtfFont;
    font->SetName("Quarvendel Grotesk");
    EXPECT_EQ(tables.RegisterFont(font), nullptr);
    EXPECT_EQ(tables.m_fontSpecs.GetCount(), 0);
    delete font; // not taken
    EXPECT_EQ(tables.RegisterFont(nullptr), nullptr);
}
