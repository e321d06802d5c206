// Runs with FONTCONFIG_FILE naming tests/support/fonts.conf: Liberation, Carlito and Caladea
// only, with the system's metric-compatible aliases.
#include "platform/FontCatalog.h"

#include <gtest/gtest.h>

TEST(PlatformFontCatalog, InstalledFamiliesAndMetricAliases)
{
    const struct
    {
        const char *name;
        bool installed;
    } cases[] = {
        {"Liberation Sans", true},
        {"liberation serif", true},     // family names compare without case
        {"Liberation Sans Narrow", true},
        {"Arial", true},                // each through its metric-compatible alias
        {"Times New Roman", true},
        {"Courier New", true},
        {"Calibri", true},
        {"Cambria", true},
        {"Quarvendel Grotesk", false},  // made up
        {"DejaVu Sans", false},         // on the system, but not in the test's font set
        {"Helvetica", false},           // its aliases lead to faces that are not there
        {"Arial Narrow ", false},       // a trailing blank never names a face
        {" Arial", false},
        {"", false},
        {"LiberationSans", false},      // a PostScript name is not a family name
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsFontInstalled(c.name), c.installed) << '"' << c.name << '"';
}

TEST(PlatformFontCatalog, FaceNamesStopAtThirtyOneCharacters)
{
    const std::string longest(31, 'x');
    EXPECT_FALSE(IsFontInstalled(longest));
    EXPECT_FALSE(IsFontInstalled("Liberation Sans" + std::string(17, ' ')));
    EXPECT_TRUE(IsFontInstalled("Liberation Sans Narrow"));
}

// Faces that are not installed lead to the installed face closest to them: a named family
// first, then the pitch, width, weight and slant that fontconfig weighs.
TEST(PlatformFontCatalog, ClosestInstalledFamilyFollowsNamesPitchAndWidth)
{
    const struct
    {
        TFaceRequest request;
        const char *family;
    } cases[] = {
        {{{"Quarvendel Grotesk", "sans-serif", "Arial"}, 700, false, 100, false}, "Liberation Sans"},
        {{{"Quarvendel", "serif", "Times New Roman"}, 400, true, 100, false}, "Liberation Serif"},
        {{{"Quarvendel", "sans-serif", "Arial Narrow"}, 700, false, 75, false}, "Liberation Sans Narrow"},
        {{{"Calibri"}, 400, false, 100, false}, "Carlito"},
        {{{"Quarvendel"}, 400, false, 100, true}, "Liberation Mono"}, // pitch alone decides
        {{{}, 700, true, 100, true}, "Liberation Mono"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ClosestInstalledFamily(c.request), c.family)
            << (c.request.m_families.empty() ? std::string("(none)") : c.request.m_families.front());
}
