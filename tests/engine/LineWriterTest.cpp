/*
 * Checks how CRtfXmlText writes one line of text: GetScriptKind tells raised or lowered items from
 * their predecessor, GetGapFiller turns a horizontal gap into blanks, and GetParagraphRtf sorts a
 * head's members left to right, fills gaps, wraps scripts in super or sub groups, joins a link
 * across runs and puts text across the page into a shape. Items come from MakeItem;
 * GetParagraphRtf writes nothing for an item without a page, so the fixture supplies one, and
 * members passed to AddChild belong to the head.
 */
#include "engine/RtfPage.h"
#include "engine/RtfXmlText.h"

#include "tests/engine/TextItemFactory.h"

#include <gtest/gtest.h>

namespace
{

// The previous item of the script and gap cases: 20 units high, ending at x = 150.
constexpr CRect kPrevious{100, 100, 150, 120};

class EngineLineWriter : public ::testing::Test
{
protected:

    // A member of `head`'s line, owned by the head from now on.
    CRtfXmlText *Join(CRtfXmlText &head, const CRect &rect, const std::string &text)
    {
        CRtfXmlText *member = MakeItem(rect, text, &m_page).release();
        head.AddChild(member);
        return member;
    }

    // A page with no document, shared by every case of a test; the rotated-box test changes its
    // rotation in place.
    CRtfPage m_page{nullptr, 1};
};

} // namespace

TEST_F(EngineLineWriter, ScriptsAreShortItemsRaisedOrLoweredRightAfterThePreviousOne)
{
    const struct
    {
        const char *what;
        CRect rect;
        const char *text;
        int32_t kind;
    } cases[] = {
        {"raised, touching", {150, 96, 156, 110}, "2", 1},
        {"raised, 2 units after", {152, 96, 158, 110}, "2", 1},
        {"raised, 3 units after", {153, 96, 159, 110}, "2", 0},
        {"raised, three characters", {150, 96, 170, 110}, "th)", 1},
        {"raised, four characters", {150, 96, 176, 110}, "2345", 0},
        {"bottom a third above the middle", {150, 100, 156, 116}, "2", 1},
        {"bottom more than a third from the middle", {150, 100, 156, 117}, "2", 0},
        {"top above the previous top by more than a third", {150, 93, 156, 110}, "2", 0},
        {"lowered", {150, 112, 156, 124}, "2", 2},
        {"lowered past a third", {150, 112, 156, 127}, "2", 0},
        {"on the same line", {150, 100, 156, 120}, "2", 0},
    };
    const auto previous = MakeItem(kPrevious, "x");
    for (const auto &c : cases) {
        const auto item = MakeItem(c.rect, c.text);
        // Kind 1 is raised, 2 lowered, 0 neither. Against kPrevious, a start up to 2 units after x
        // 150 still counts and 3 does not; three characters count and four do not; a raised bottom
        // at 116 counts and 117 does not.
        EXPECT_EQ(item->GetScriptKind(previous.get()), c.kind) << c.what;
    }
    // No previous item means no script.
    EXPECT_EQ(MakeItem(kPrevious, "2")->GetScriptKind(nullptr), 0);
}

TEST_F(EngineLineWriter, GapsBecomeOneBlankPerHalfFontSize)
{
    const struct
    {
        int32_t left;
        int16_t previousSize;
        bool filled;
        int32_t blanks;
    } cases[] = {
        {157, 10, true, 2}, // 7 units after a 10-point item
        {151, 10, true, 1},
        {160, 10, true, 2},
        {161, 10, true, 3},
        {157, 5, true, 3},
        {157, 266, true, 2}, // only the low byte of the size counts
        {157, 256, false, 0}, // no measure for a blank: left unfilled
        {150, 10, false, 0},
        {140, 10, false, 0},
    };
    // The cases fit ceil(2 × gap / size): 7 units after a 10-point item give 1.4 → 2 blanks, 11
    // give 2.2 → 3, and size 5 gives 2.8 → 3. A gap of zero or less fills nothing and leaves
    // blanks at 0.
    for (const auto &c : cases) {
        const auto previous = MakeItem(kPrevious, "x", nullptr, c.previousSize);
        const auto item = MakeItem({c.left, 100, c.left + 30, 120}, "y");
        int32_t blanks = -1;
        EXPECT_EQ(item->GetGapFiller(previous.get(), blanks), c.filled) << c.left << " " << c.previousSize;
        EXPECT_EQ(blanks, c.blanks) << c.left << " " << c.previousSize;
    }
}

TEST_F(EngineLineWriter, AnItemWithoutPageOrMembersWritesItsOwnRuns)
{
    EXPECT_EQ(MakeItem(kPrevious, "Hello")->GetParagraphRtf(), "");
    auto alone = MakeItem(kPrevious, "Hello", &m_page);
    AddRun(*alone, " there");
    EXPECT_EQ(alone->GetParagraphRtf(), RunRtf("Hello") + RunRtf(" there"));
}

TEST_F(EngineLineWriter, MembersAreWrittenLeftToRightWithGapsFilled)
{
    auto head = MakeItem({100, 100, 150, 120}, "Hello", &m_page);
    Join(*head, {207, 100, 250, 120}, "again");
    Join(*head, {157, 100, 200, 120}, "world");
    Join(*head, {-5, 100, 20, 120}, "off"); // lefts compare unsigned: this one sorts last
    // The gaps 150 to 157 and 200 to 207 after 10-point items each become two blanks in {  }.
    EXPECT_EQ(head->GetParagraphRtf(),
              RunRtf("Hello") + "{  }" + RunRtf("world") + "{  }" + RunRtf("again") + RunRtf("off"));
    // Every member is flagged kFlagOrdered after writing, which is why the second call writes only
    // the head.
    for (auto pos = head->m_children->GetHeadPosition(); pos;)
        EXPECT_TRUE(head->m_children->GetNext(pos)->m_layoutFlags & kFlagOrdered);
    // A line is ordered once: its members are not taken again.
    EXPECT_EQ(head->GetParagraphRtf(), RunRtf("Hello"));
}

TEST_F(EngineLineWriter, MembersAtTheHeadsLeftKeepJoiningOrderBeforeTheHead)
{
    auto head = MakeItem({100, 100, 150, 120}, "head", &m_page);
    Join(*head, {100, 100, 150, 120}, "first");
    Join(*head, {100, 100, 150, 120}, "second");
    // Members sharing the head's left edge come first, in the order they joined, and the head
    // follows them.
    EXPECT_EQ(head->GetParagraphRtf(), RunRtf("first") + RunRtf("second") + RunRtf("head"));
}

TEST_F(EngineLineWriter, RaisedAndLoweredItemsBecomeScriptGroups)
{
    auto power = MakeItem({100, 100, 150, 120}, "E = mc", &m_page);
    // The 2 sits at x 150, y 96 to 110, right after mc, so it is written raised.
    CRtfXmlText *two = Join(*power, {150, 96, 156, 110}, "2");
    Join(*power, {165, 100, 200, 120}, " is"); // after a script: no blanks for the gap
    // The rise is 120 - 110 - 1 = 9 units, and a raised run is set 2.5 points larger.
    EXPECT_EQ(power->GetParagraphRtf(),
              RunRtf("E = mc") + "{\\super \\fs25\\up4\\cf0\\f0\\charscalex100 {2}}" + RunRtf(" is"));
    EXPECT_TRUE(two->m_layoutFlags & kFlagScript);

    auto water = MakeItem({100, 100, 110, 120}, "H", &m_page);
    // A run from 112 to 124 drops below the H and is wrapped in a sub group around its ordinary
    // run.
    Join(*water, {110, 112, 116, 124}, "2");
    Join(*water, {116, 100, 126, 120}, "O");
    EXPECT_EQ(water->GetParagraphRtf(), RunRtf("H") + "{\\sub " + RunRtf("2") + "}" + RunRtf("O"));

    auto number = MakeItem({100, 100, 150, 120}, "x", &m_page);
    Join(*number, {150, 96, 176, 110}, "2345");
    // Four characters are too many for a script, so 2345 stays an ordinary run.
    EXPECT_EQ(number->GetParagraphRtf(), RunRtf("x") + RunRtf("2345"));
}

TEST_F(EngineLineWriter, ALinkSpanningMembersBecomesOneField)
{
    auto head = MakeItem({100, 100, 150, 120}, "<#dsAnchor#http://a.example~dsAnchor#>Read", &m_page);
    Join(*head, {150, 100, 200, 120}, " more</~dsAnchor#>");
    // The link opened in the head's run and closed in the member's becomes one field whose result
    // holds both runs.
    EXPECT_EQ(head->GetParagraphRtf(), "\\fs20\\cf0\\f0\\charscalex100 {{\\field{\\*\\fldinst{HYPERLINK "
                                       "\"http://a.example\"}}{\\fldrslt {Read}\\fs20\\cf0\\f0\\charscalex100 { "
                                       "more}}}}");
}

TEST_F(EngineLineWriter, TextAcrossThePageGoesIntoARotatedBox)
{
    const struct
    {
        int32_t rotation;
        int32_t direction;
        bool box;  // written as a text box
        bool text; // anything written at all
    } cases[] = {
        {0, 90, true, true},  {0, 270, true, true},  {0, 0, false, true},
        // A turned page draws no boxes: its text across the page stays a paragraph.
        {90, 0, false, true}, {90, 90, false, true}, {270, 90, false, true},
    };
    // m_page is shared, so each case sets the rotation it needs; only an unturned page with
    // direction 90 or 270 yields a text box starting \n{\shp, and every other case writes the
    // plain run.
    for (const auto &c : cases) {
        m_page.m_rotation = c.rotation;
        auto item = MakeItem({100, 300, 140, 312}, "Up", &m_page);
        item->m_direction = c.direction;
        item->m_angle = 90;
        const std::string rtf = item->GetParagraphRtf();
        EXPECT_EQ(rtf.rfind("\n{\\shp", 0) == 0, c.box && c.text) << c.rotation << " " << c.direction;
        EXPECT_EQ(rtf.empty(), !c.text) << c.rotation << " " << c.direction;
        if (!c.box) {
            EXPECT_EQ(rtf, RunRtf("Up")) << c.rotation << " " << c.direction;
        }
    }
}
