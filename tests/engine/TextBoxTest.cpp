/*
 * Tests how a turned text item gets its box, with GetTextBoxRect, and how that box is written as
 * an RTF shape, with GetTextBoxRtf. Each test sends its items through the fixture in a fixed
 * order, and the expected boxes show that where a box lands depends on the boxes placed before it
 * in the same test. Upward items (direction 90) stack on the previous box, or continue along their
 * angle from it. Downward items (direction 270) continue from the previous box. Items that get an
 * empty box leave nothing to continue from. Shapes take a running number that empty boxes do not
 * use up.
 */
#include "engine/RtfColor.h"
#include "engine/RtfFontTables.h"
#include "engine/RtfPage.h"
#include "engine/RtfXmlText.h"

#include "tests/engine/TextItemFactory.h"

#include <gtest/gtest.h>

namespace
{

// The first upward box of the process: x = 100, y = 300, 40 wide, 12 high.
constexpr CRect kFirstItem{100, 300, 140, 312};
// The box that kFirstItem gets as an upward item at angle 90 when no box came before it. Most
// tests place it first, so their later expectations are measured from it.
constexpr CRect kFirstBox{1245, 3466, 1405, 4026};

// Each test builds a new fixture, and each test's first upward item lands on kFirstBox again, so
// no placed box carries over from one test to the next.
class EngineTextBox : public ::testing::Test
{
protected:

    // The item is built on m_page with a single run "t" and is destroyed when the call returns.
    // What a later call continues from must therefore be kept outside the item.
    CRect Box(const CRect &rect, int32_t direction, int32_t angle)
    {
        auto item = MakeItem(rect, "t", &m_page);
        item->m_direction = direction;
        item->m_angle = angle;
        return item->GetTextBoxRect();
    }

    CRtfPage m_page{nullptr, 1};
    // Starts empty. Items given this list only find colours that a test has added with AddColor;
    // any other index falls back.
    CRtfColorList m_colors;
};

::testing::AssertionResult SameBox(const CRect &actual, const CRect &expected)
{
    // On a mismatch, the failure message carries the actual rectangle, so the log shows which
    // coordinates moved.
    if (EqualRect(actual, expected))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.left << ", " << actual.top << ", " << actual.right << ", "
                                         << actual.bottom << ")";
}

} // namespace

TEST_F(EngineTextBox, UpwardItemsStackOnThePreviousBox)
{
    // 40 by 12 units of item become a box 160 wide and 560 high, taller than wide, as befits text
    // turned upward.
    EXPECT_TRUE(SameBox(Box(kFirstItem, 90, 90), kFirstBox));
    // Starts higher up: its bottom is moved to the first box's top.
    EXPECT_TRUE(SameBox(Box({100, 200, 140, 212}, 90, 90), {1245, 2906, 1405, 3466}));
    // Starts where the one before it started: stays where it is.
    EXPECT_TRUE(SameBox(Box({100, 200, 140, 212}, 90, 90), {1245, 2133, 1405, 2693}));
}

TEST_F(EngineTextBox, SteepUpwardItemsContinueAlongTheirAngle)
{
    // Asserted so the next expectation is measured against a known previous box.
    ASSERT_TRUE(SameBox(Box(kFirstItem, 90, 90), kFirstBox));
    // At angle 60 the box keeps the 160 by 560 size, but it lies 280 to the right of kFirstBox
    // with its bottom at 3541, below that box's top at 3466. It follows the angle instead of
    // sitting directly on the box as at 90.
    EXPECT_TRUE(SameBox(Box({100, 200, 140, 212}, 90, 60), {1525, 2981, 1685, 3541}));
}

TEST_F(EngineTextBox, FlatUpwardItemsAreSqueezedAndNeverContinue)
{
    ASSERT_TRUE(SameBox(Box(kFirstItem, 90, 90), kFirstBox));
    // At angle 30 the box is 533 wide and 139 high, wider than high, and it takes its place from
    // the item alone rather than from kFirstBox.
    EXPECT_TRUE(SameBox(Box(kFirstItem, 90, 30), {1333, 3480, 1866, 3619}));
}

TEST_F(EngineTextBox, AnUpwardItemWithoutAngleWritesNothingAndEndsTheRun)
{
    ASSERT_TRUE(SameBox(Box(kFirstItem, 90, 90), kFirstBox));
    // With angle 0 an upward item gets an empty box.
    EXPECT_TRUE(IsRectEmpty(Box(kFirstItem, 90, 0)));
    // The same item that would stack onto kFirstBox in the first test lands at 2133 here, where it
    // would be with nothing before it, so the empty box ended the run.
    EXPECT_TRUE(SameBox(Box({100, 200, 140, 212}, 90, 90), {1245, 2133, 1405, 2693}));
}

TEST_F(EngineTextBox, DownwardItemsContinueFromThePreviousBox)
{
    // The first downward box has nothing to continue from.
    EXPECT_TRUE(SameBox(Box(kFirstItem, 270, -60), {1333, 4000, 1519, 4773}));
    // The second box keeps the first one's 186 by 772 size. It starts 386 further right, and its
    // top at 4669 is above the first box's bottom at 4773, so it continues from the first box
    // rather than standing alone.
    EXPECT_TRUE(SameBox(Box({100, 400, 140, 412}, 270, -60), {1719, 4669, 1905, 5441}));
}

TEST_F(EngineTextBox, OtherDownwardItemsKeepTheirPlaceUnlessABoxCameBefore)
{
    // A downward item at angle 0 gets a 533 by 160 box at the item's own place.
    EXPECT_TRUE(SameBox(Box(kFirstItem, 270, 0), {1333, 4000, 1866, 4160}));
    // Nothing was remembered, so the same item lands in the same place.
    EXPECT_TRUE(SameBox(Box(kFirstItem, 270, 0), {1333, 4000, 1866, 4160}));
    ASSERT_TRUE(SameBox(Box(kFirstItem, 90, 90), kFirstBox));
    // After an upward box, the same item is moved from 1333, 4000 to 1404, 3666.
    EXPECT_TRUE(SameBox(Box(kFirstItem, 270, 0), {1404, 3666, 1936, 3826}));
}

TEST_F(EngineTextBox, UpsideDownItemsMoveLeftByTheirWidthAndTheMargin)
{
    // Left, top, right and bottom margins of the page. The expected box shows a move to the left
    // that depends on them.
    m_page.m_margins = {20, 30, 20, 30};
    // An item at x = 300 ends up with a box from 2400 to 3733, 1333 wide.
    EXPECT_TRUE(SameBox(Box({300, 300, 340, 312}, 180, 180), {2400, 4000, 3733, 4160}));
    // Nothing remembered: the next upward box is a first one.
    EXPECT_TRUE(SameBox(Box(kFirstItem, 90, 90), kFirstBox));
}

TEST_F(EngineTextBox, NoBoxOnRotatedPagesForUnrotatedItemsOrWithoutPage)
{
    for (int32_t rotation : {90, 180, 270}) {
        m_page.m_rotation = rotation;
        // Any page rotation other than 0 gives an empty box, even for an item that would get
        // kFirstBox on an upright page.
        EXPECT_TRUE(IsRectEmpty(Box(kFirstItem, 90, 90))) << rotation;
    }
    m_page.m_rotation = 0;
    // Direction 0 is not turned text, so there is no box.
    EXPECT_TRUE(IsRectEmpty(Box(kFirstItem, 0, 90)));
    // Built with no page at all.
    auto orphan = MakeItem(kFirstItem, "t");
    orphan->m_direction = 90;
    orphan->m_angle = 90;
    EXPECT_TRUE(IsRectEmpty(orphan->GetTextBoxRect()));
    // None of these was a box to continue from.
    EXPECT_TRUE(SameBox(Box({100, 200, 140, 212}, 90, 90), {1245, 2133, 1405, 2693}));
}

TEST_F(EngineTextBox, TheShapeDrawsTheTextInTheItemsFaceAndColour)
{
    // Two font entries, numbered 0 and 1. With m_fontIndex 1, the item's face is the second one,
    // which the shape writes as gtextFont.
    CRtfFontTables fonts;
    const char *faces[] = {"Arial", "Courier New"};
    for (int32_t number = 0; number < 2; ++number) {
        auto *entry = new TRtfFontData<void>;
        entry->m_name = faces[number];
        entry->m_number = number;
        fonts.m_fontTable.AddTail(entry);
    }
    // Colour indexes 0, 1 and 2. With m_colorIndex 2, the fill is the (1, 2, 3) entry.
    AddColor(m_colors, 0, 0, 0);
    AddColor(m_colors, 255, 0, 0);
    AddColor(m_colors, 1, 2, 3);

    // Built without text, so the run added next, "Up", is the item's only run and becomes
    // gtextUNICODE.
    auto item = MakeItem(kFirstItem, std::string(), &m_page);
    item->m_direction = 90;
    item->m_angle = 90;
    item->m_fontTables = &fonts;
    item->m_colors = &m_colors;
    item->m_fontIndex = 1;
    item->m_colorIndex = 2;
    AddRun(*item, "Up");
    // The box (1276, 3553, 1439, 4126) where the turned text lies is written as the shape
    // before turning: the same centre, width and height exchanged.
    EXPECT_EQ(item->GetTextBoxRtf(), "\n{\\shp{\\*\\shpinst\\shpleft1045\\shptop3666\\shpright1605\\shpbottom3826"
                                     "\\shpbxpage\\shpbypage\\shpwr3\\shpfblwtxt1\\shpz0\\shplid1\n"
                                     "{\\sp{\\sn fBehindDocument}{\\sv 1}}\n"
                                     "{\\sp{\\sn shapeType}{\\sv 136}}\n"
                                     "{\\sp{\\sn fFlipH}{\\sv 0}}\n"
                                     "{\\sp{\\sn fFlipV}{\\sv 0}}\n"
                                     "{\\sp{\\sn rotation}{\\sv 17694720}}\n"
                                     "{\\sp{\\sn gtextUNICODE}{\\sv Up}}\n"
                                     "{\\sp{\\sn gtextFont}{\\sv Courier New}}\n"
                                     "{\\sp{\\sn fGtext}{\\sv 1}}\n"
                                     "{\\sp{\\sn gtextFVertical}{\\sv 0}}\n"
                                     "{\\sp{\\sn gtextFKern}{\\sv 1}}\n"
                                     "{\\sp{\\sn gtextFTight}{\\sv 0}}\n"
                                     "{\\sp{\\sn gtextFStretch}{\\sv 1}}\n"
                                     "{\\sp{\\sn gtextFShrinkFit}{\\sv 0}}\n"
                                     "{\\sp{\\sn gtextFBestFit}{\\sv 0}}\n"
                                     "{\\sp{\\sn gtextFNormalize}{\\sv 0}}\n"
                                     "{\\sp{\\sn gtextFDxMeasure}{\\sv 0}}\n"
                                     "{\\sp{\\sn gtextFBold}{\\sv 0}}\n"
                                     "{\\sp{\\sn gtextFItalic}{\\sv 0}}\n"
                                     "{\\sp{\\sn gtextFUnderline}{\\sv 0}}\n"
                                     "{\\sp{\\sn gtextFShadow}{\\sv 0}}\n"
                                     "{\\sp{\\sn gtextFSmallcaps}{\\sv 0}}\n"
                                     "{\\sp{\\sn gtextFStrikethrough}{\\sv 0}}\n"
                                     "{\\sp{\\sn fColumnLineOK}{\\sv 0}}\n"
                                     "{\\sp{\\sn fillColor}{\\sv 197121}}\n"
                                     "{\\sp{\\sn fRecolorFillAsPicture}{\\sv 0}}\n"
                                     "{\\sp{\\sn fUseShapeAnchor}{\\sv 0}}\n"
                                     "{\\sp{\\sn fFilled}{\\sv 1}}\n"
                                     "{\\sp{\\sn fHitTestFill}{\\sv 1}}\n"
                                     "{\\sp{\\sn fillShape}{\\sv 1}}\n"
                                     "{\\sp{\\sn fillUseRect}{\\sv 0}}\n"
                                     "{\\sp{\\sn fLineUseShapeAnchor}{\\sv 0}}\n"
                                     "{\\sp{\\sn fLine}{\\sv 0}}\n"
                                     "{\\sp{\\sn shadowColor}{\\sv 8816262}}\n"
                                     "{\\sp{\\sn fShadow}{\\sv 0}}\n"
                                     "{\\sp{\\sn fshadowObscured}{\\sv 0}}\n"
                                     "{\\sp{\\sn fc3DConstrainRotation}{\\sv 1}}\n"
                                     "{\\sp{\\sn fc3DRotationCenterAuto}{\\sv 1}}\n"
                                     "{\\sp{\\sn fAllowOverlap}{\\sv 1}}}}\n");
}

TEST_F(EngineTextBox, ShapesAreNumberedAcrossPagesAndMissingEntriesFallBack)
{
    AddColor(m_colors, 255, 0, 0);
    // Each case gives a page rotation, an angle and a colour index, and the fragments that the
    // shape must contain.
    const struct
    {
        int32_t rotation;
        int32_t angle;
        uint32_t colorIndex;
        const char *lid; // empty: nothing written
        const char *rotationValue;
        const char *fill;
    } cases[] = {
        {0, 90, 0, "\\shplid1\n", "{\\sv 17694720}", "{\\sv 255}"},
        {90, 90, 0, "", "", ""}, // an empty box takes no number
        {0, 60, 7, "\\shplid2\n", "{\\sv 19660800}", "{\\sv 0}}"}, // no colour 7: black
        {0, 90, 0, "\\shplid3\n", "{\\sv 17694720}", "{\\sv 255}"},
    };
    // The cases run in order on one fixture. The second case writes nothing, so the third shape
    // takes number 2 and the fourth takes 3.
    for (const auto &c : cases) {
        m_page.m_rotation = c.rotation;
        auto item = MakeItem(kFirstItem, "Up", &m_page);
        item->m_direction = 90;
        item->m_angle = c.angle;
        item->m_colors = &m_colors;
        item->m_colorIndex = c.colorIndex;
        const std::string rtf = item->GetTextBoxRtf();
        // An empty lid marks the rotated-page case, where no shape is written at all.
        if (!*c.lid) {
            EXPECT_EQ(rtf, "");
            continue;
        }
        EXPECT_NE(rtf.find(c.lid), std::string::npos) << c.lid;
        EXPECT_NE(rtf.find(std::string("{\\sn rotation}") + c.rotationValue), std::string::npos) << c.lid;
        // Colour index 0 is the only colour added, the red one, and gives 255. Index 7 has no
        // entry and gives 0.
        EXPECT_NE(rtf.find(std::string("{\\sn fillColor}") + c.fill), std::string::npos) << c.lid;
        // Without font tables the face is empty.
        EXPECT_NE(rtf.find("{\\sn gtextFont}{\\sv }"), std::string::npos) << c.lid;
    }
}

TEST_F(EngineTextBox, ShapeTextIsPlainWithLinksReducedToTheirText)
{
    auto item = MakeItem(kFirstItem, std::string(), &m_page);
    item->m_direction = 90;
    item->m_angle = 90;
    // The run holds escaped braces, a link in anchor markup and a Unicode escape. The expected
    // text keeps the escapes and keeps only the link's visible text.
    AddRun(*item, "a\\{b\\} <#dsAnchor#http://x~dsAnchor#>link</~dsAnchor#> \\uc1\\u8364X");
    EXPECT_NE(item->GetTextBoxRtf().find("{\\sn gtextUNICODE}{\\sv a\\{b\\} link \\uc1\\u8364X}}"), std::string::npos);
}
