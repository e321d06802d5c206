// Runs with FONTCONFIG_FILE naming tests/support/fonts.conf: Liberation, Carlito and Caladea
// only, so every unknown PDF font leads to one of them.
#include "engine/ClosestFace.h"

#include <gtest/gtest.h>

namespace {

// Each name goes through FaceRequestFor, and every field of the request is checked on its own.
// Each failure carries the name, so a broken row can be found.
TEST(EngineClosestFace, NameGivesFamilyWordsKindWeightSlantAndWidth)
{
    // Families list, in order, the words split from the name, then a generic kind, then a common
    // face of that kind. Weight follows the 200 to 900 steps the rows use, with 400 for no weight
    // word. Width 100 is normal and 75 condensed.
    const struct
    {
        const char *name;
        std::vector<std::string> families;
        int weight;
        bool italic;
        int width;
        bool fixedPitch;
    } cases[] = {
        {"Foo-Sans-Bold", {"Foo Sans", "sans-serif", "Arial"}, 700, false, 100, false},
        {"ABCDEF+QuarvendelSerif-SemiBoldItalic", {"Quarvendel Serif", "serif", "Times New Roman"}, 600, true, 100,
         false},
        {"QuuxMono-Obl", {"Quux Mono", "monospace", "Courier New"}, 400, true, 100, true},
        {"QuuxSansCondensed-Black", {"Quux Sans", "sans-serif", "Arial Narrow"}, 900, false, 75, false},
        {"Quux,ExtraLight", {"Quux", "serif", "Times New Roman"}, 200, false, 100, false},
        {"QuuxPSMT", {"Quux", "serif", "Times New Roman"}, 400, false, 100, false},
        {"CMBXTI10", {"CMBXTI10", "serif", "Times New Roman"}, 700, true, 100, false},
        {"Bold", {"Bold", "serif", "Times New Roman"}, 400, false, 100, false}, // the first word names
    };
    for (const auto &c : cases) {
        const TFaceRequest request = FaceRequestFor(c.name);
        EXPECT_EQ(request.m_families, c.families) << c.name;
        EXPECT_EQ(request.m_weight, c.weight) << c.name;
        EXPECT_EQ(request.m_italic, c.italic) << c.name;
        EXPECT_EQ(request.m_width, c.width) << c.name;
        EXPECT_EQ(request.m_fixedPitch, c.fixedPitch) << c.name;
    }
}

// Each name is looked up twice, so a repeated lookup must give the same face as the first.
TEST(EngineClosestFace, UnknownFontsMapToTheClosestInstalledFamily)
{
    const struct
    {
        const char *name;
        const char *face;
    } cases[] = {
        {"Foo-Sans-Bold", "Liberation Sans"},
        {"QuuxMono-Italic", "Liberation Mono"},
        {"Quux-Code", "Liberation Mono"},
        {"ABCDEF+Quarvendel-Regular", "Liberation Serif"},
        {"QuuxSansNarrow-Bold", "Liberation Sans Narrow"},
        {"Calibri-Light", "Carlito"}, // a family word that fontconfig knows wins over the kind
    };
    // The expected faces can only be reached because the test configuration holds just the three
    // installed families.
    for (const auto &c : cases) {
        EXPECT_EQ(ClosestFaceFor(c.name), c.face) << c.name;
        EXPECT_EQ(ClosestFaceFor(c.name), c.face) << c.name << " asked again";
    }
}

} // namespace
