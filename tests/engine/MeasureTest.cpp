// Runs with FONTCONFIG_FILE naming tests/support/fonts.conf, so "Courier New" measures as
// Liberation Mono: every glyph advances 1229/2048 of the em, rounded to whole pixels.
#include "engine/RtfDocument.h"
#include "engine/RtfFontTables.h"
#include "engine/RtfPage.h"
#include "engine/RtfSentence.h"
#include "engine/RtfXmlText.h"

#include <gtest/gtest.h>

namespace
{

// SetUp makes kMono the default font before kSans is registered, so the mono face takes table
// entry 0 and the sans face entry 1.
const char kMono[] = "Courier New";
const char kSans[] = "Arial";
// At 10 points the ten glyphs measure 10 × 8 = 80 pixels in the mono face, which FitRectToText
// asserts before using the width.
const char kTenChars[] = "abcdefghij";

// The run is heap-allocated and goes straight into a sentence's AddTail; nothing here deletes it.
TRtfWord<void> *NewRun(const std::string &text, uint8_t style = 0, int16_t wordSpace = 0)
{
    auto *run = new TRtfWord<void>;
    run->m_text = text;
    run->m_style = style;
    run->m_wordSpace = wordSpace;
    return run;
}

// Font table entry 0 is the monospaced face, entry 1 the proportional one; items refer to
// them as the reader leaves them, without a document.
class EngineMeasure : public ::testing::Test
{
protected:
    // The ASSERTs end the test early if registration returns null or if FontNumber(0) does not
    // report 1.
    void SetUp() override
    {
        m_tables.SetDefaultFont(kMono);
        auto *sans = new CRtfFont;
        sans->SetName(kSans);
        ASSERT_NE(m_tables.RegisterFont(sans), nullptr);
        ASSERT_EQ(m_tables.FontNumber(0), 1);
    }

    // Items are wired to the fixture's tables with no document, so every later call passes nullptr
    // for the document. A fontIndex of 0 selects the mono face.
    void Prepare(CRtfXmlText &item, int16_t size, const CRect &rect, uint32_t fontIndex = 0)
    {
        item.m_fontTables = &m_tables;
        item.m_fontIndex = fontIndex;
        item.m_fontSize = size;
        item.m_rect = rect;
    }

    // The item's text measured as the operations measure it.
    CTextExtent Extent(CRtfXmlText &item)
    {
        // A zero height would mean the face did not resolve, which would make every rectangle
        // derived from this extent meaningless.
        const CTextExtent extent = item.m_sentence.Measure(item.m_fontSize, item.FaceName());
        EXPECT_GT(extent.m_height, 0);
        return extent;
    }

    CRtfFontTables m_tables;
};

// Rectangles are compared as "left,top,right,bottom" strings, so a failed EXPECT_EQ prints all
// four edges.
std::string Text(const CRect &r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

} // namespace

TEST(EngineRunText, PlainTextStandsInForEscapesAndDropsLinks)
{
    const struct
    {
        const char *text;
        int32_t size;
        const char *plain;
    } cases[] = {
        {"a\\uc1\\u937Xb", 11, "asb"},
        {"a\\uc1\\u937Xb", 10, "a b"},
        {"\\uc1\\u8364X\\uc1\\u65535X", 12, "ss"},
        {"\\uc1\\u123456X", 12, "\\uc1\\u123456X"}, // more than five digits
        {"\\uc1\\uX", 12, "\\uc1\\uX"},
        {"\\uc1\\u937", 12, "\\uc1\\u937"},
        {"\\{x\\}", 12, "\\{x\\}"},
        {"go <#dsAnchor#http://a/~dsAnchor#>here</~dsAnchor#>!", 10, "go here!"},
        {"end</~dsAnchor#>", 10, "end"},
        {"<#dsAnchor#t~dsAnchor#>\\uc1\\u937X</~dsAnchor#>", 12, "s"},
        // Nothing measurable left: the run's own text stands in.
        {"</~dsAnchor#>", 10, "</~dsAnchor#>"},
        {"", 10, ""},
    };
    // Each case needs a fresh run because the plain text is cached on the first call. The second
    // check shows that the cache is the value returned.
    for (const auto &c : cases) {
        TRtfWord<void> run;
        run.m_text = c.text;
        EXPECT_EQ(run.GetPlainText(c.size), c.plain) << c.text << " at " << c.size;
        EXPECT_EQ(run.m_plainText, c.plain);
    }
}

// The first call at size 8 fixes the result. Neither a later size nor a changed m_text refreshes
// it, so changing the text after a measurement has no effect on plain text.
TEST(EngineRunText, PlainTextIsCachedAtTheFirstSize)
{
    TRtfWord<void> run;
    run.m_text = "\\uc1\\u937X";
    EXPECT_EQ(run.GetPlainText(8), " ");
    EXPECT_EQ(run.GetPlainText(20), " ");
    run.m_text = "other";
    EXPECT_EQ(run.GetPlainText(20), " ");
}

TEST(EngineRunText, MeasuresOnTheScreenAtOnePointMoreFromTwelve)
{
    // Sizes and the em heights in pixels they are measured at.
    const struct
    {
        int32_t size, pixels;
    } cases[] = {{6, 8}, {9, 12}, {10, 13}, {11, 15}, {12, 17}, {14, 20}, {36, 49}};
    for (const auto &c : cases)
        for (uint8_t style = 0; style < 4; ++style) {
            TRtfWord<void> run;
            run.m_text = "Wave \\uc1\\u937X";
            run.m_style = style;
            // Measure must match MeasureText called with the converted pixel size and the run's
            // plain text, so it does both conversions itself.
            const CTextExtent got = run.Measure(c.size, kSans);
            const CTextExtent want =
                MeasureText(kSans, c.pixels, style & kStyleBold, style & kStyleItalic,
                            run.GetPlainText(c.size));
            EXPECT_EQ(got.m_width, want.m_width) << c.size << " style " << int(style);
            EXPECT_EQ(got.m_height, want.m_height) << c.size << " style " << int(style);
            EXPECT_GT(got.m_width, 0);
        }
}

TEST(EngineRunText, BoldMeasuresWiderAndMonospaceIsEven)
{
    TRtfWord<void> run;
    run.m_text = "Hello, world";
    const int32_t regular = run.Measure(10, kSans).m_width;
    run.m_style = kStyleBold;
    EXPECT_GT(run.Measure(10, kSans).m_width, regular);
    // Liberation Mono: 13 pixels per em at 10 points, 7.8 pixels per glyph rounded to 8.
    run.m_style = 0;
    // "Hello, world" has 12 glyphs. A size of 0 measures as nothing in both width and height.
    EXPECT_EQ(run.Measure(10, kMono).m_width, 12 * 8);
    EXPECT_EQ(run.Measure(0, kMono).m_width, 0);
    EXPECT_EQ(run.Measure(0, kMono).m_height, 0);
}

// Widths add across runs: 3 + 4 glyphs × 8 = 56. The height comes from the bold "defg" run alone.
// An empty sentence measures 0 wide.
TEST_F(EngineMeasure, SentenceAddsWidthsAndTakesTheTallestRun)
{
    CRtfXmlText item;
    Prepare(item, 10, CRect{});
    item.m_sentence.AddTail(NewRun("abc"));
    item.m_sentence.AddTail(NewRun("defg", kStyleBold));
    const CTextExtent total = item.m_sentence.Measure(10, kMono);
    EXPECT_EQ(total.m_width, 7 * 8);
    EXPECT_EQ(total.m_height, MeasureText(kMono, 13, true, false, "defg").m_height);
    EXPECT_EQ(CRtfSentence().Measure(10, kMono).m_width, 0);
}

// With no document, the face is read from the item's own tables. An index past the table (2) or no
// tables at all gives an empty name.
TEST_F(EngineMeasure, FaceComesFromTheFontTableEntry)
{
    CRtfXmlText item;
    Prepare(item, 10, CRect{}, 1);
    EXPECT_EQ(MeasuringFace(nullptr, item), kSans);
    item.m_fontIndex = 0;
    EXPECT_EQ(MeasuringFace(nullptr, item), kMono);
    item.m_fontIndex = 2;
    EXPECT_EQ(MeasuringFace(nullptr, item), "");
    item.m_fontTables = nullptr;
    item.m_fontIndex = 0;
    EXPECT_EQ(MeasuringFace(nullptr, item), "");
}

// The probe measures the ten characters as one run, so w is the width the split runs "abcd" +
// "efghij" must also reach.
TEST_F(EngineMeasure, FitRectToText)
{
    CRtfXmlText probe;
    Prepare(probe, 10, CRect{});
    probe.m_sentence.AddTail(NewRun(kTenChars));
    const CTextExtent e = Extent(probe);
    ASSERT_EQ(e.m_width, 80);
    const int32_t w = e.m_width, h = e.m_height;
    // The no-width cases compare top + h against w: with top 80 - h - 1 the sum is 79 < 80, so the
    // rect grows rightwards and bottom becomes 79. With top 80 - h the sum reaches 80, so it grows
    // leftwards.
    const struct
    {
        CRect rect, fitted;
    } cases[] = {
        // Narrower text: set at the top-left corner, or on the bottom of a flat rectangle.
        {{10, 20, 500, 40}, {10, 20, 10 + w, 20 + h}},
        {{10, 40, 500, 40}, {10, 40 - h, 10 + w, 40}},
        // No width: grown rightwards when the top lies above the text's width, else leftwards.
        {{10, 20, 10, 20}, {10, 20, 10 + w, 20 + h}},
        {{10, 100, 10, 100}, {10 - w, 100, 10, 100 + h}},
        {{10, 80 - h - 1, 10, 0}, {10, 80 - h - 1, 10 + w, 79}},
        {{10, 80 - h, 10, 0}, {10 - w, 80 - h, 10, 80}},
        // Text as wide or wider: unchanged.
        {{10, 20, 10 + w, 60}, {10, 20, 10 + w, 60}},
        {{10, 20, 15, 60}, {10, 20, 15, 60}},
    };
    for (const auto &c : cases) {
        CRtfXmlText item;
        Prepare(item, 10, c.rect);
        item.m_sentence.AddTail(NewRun("abcd"));
        item.m_sentence.AddTail(NewRun("efghij"));
        item.FitRectToText(nullptr);
        EXPECT_EQ(Text(item.m_rect), Text(c.fitted)) << Text(c.rect);
    }
}

// Three items cannot be measured: one has face index 5, one has no tables, and one has no runs.
// Each operation must leave both the rectangle and the item's size as they were.
TEST_F(EngineMeasure, UnmeasurableItemsKeepTheirRectangle)
{
    const CRect rect{10, 20, 500, 40};
    CRtfXmlText noFace, noTables, noRuns;
    Prepare(noFace, 10, rect, 5);
    noFace.m_sentence.AddTail(NewRun("abc"));
    Prepare(noTables, 10, rect);
    noTables.m_fontTables = nullptr;
    noTables.m_sentence.AddTail(NewRun("abc"));
    Prepare(noRuns, 10, rect);
    for (CRtfXmlText *item : {&noFace, &noTables, &noRuns}) {
        item->FitRectToText(nullptr);
        EXPECT_EQ(Text(item->m_rect), Text(rect));
        EXPECT_EQ(item->SetRectFromText(nullptr), 0);
        EXPECT_EQ(Text(item->m_rect), Text(rect));
        EXPECT_EQ(item->m_sentence.FitFontSize(nullptr, item), 0);
        EXPECT_EQ(item->m_fontSize, 10);
    }
    // The face-less item's run ends with font size 10, the item's own size.
    EXPECT_EQ(noFace.m_sentence.GetHead()->m_fontSize, 10);
}

// Entry 1 selects the sans face. The italic run checks that styled runs enter the extent. The
// return value is the font size used, and only right and bottom move.
TEST_F(EngineMeasure, SetRectFromTextKeepsTheTopLeftCorner)
{
    CRtfXmlText item;
    Prepare(item, 12, CRect{30, 40, 1000, 1000}, 1);
    item.m_sentence.AddTail(NewRun("Measured "));
    item.m_sentence.AddTail(NewRun("text", kStyleItalic));
    const CTextExtent e = Extent(item);
    EXPECT_EQ(item.SetRectFromText(nullptr), 12);
    EXPECT_EQ(Text(item.m_rect), Text(CRect{30, 40, 30 + e.m_width, 40 + e.m_height}));
}

// Ten monospaced glyphs measure 50 at 6 and 7 points, 70 at 8 and 9, 80 at 10, 90 at 11, 100
// at 12.
TEST_F(EngineMeasure, FitFontSizeShrinksUntilTheTextFits)
{
    // The text fits while its width is at most the rect width + 3: 80 fits in 77 but not in 76,
    // where 9 points (70) is the answer. From 12, the widths 100, 90 and 80 are all too wide for
    // 70 + 3, so the result is 9.
    const struct
    {
        int16_t size;
        int32_t width, fitted;
    } cases[] = {
        {10, 80, 10},  // exact
        {10, 77, 10},  // 3 wider still fits
        {10, 83, 10},  // narrower text fits
        {10, 76, 9},   // 4 wider does not
        {12, 70, 9},   // 100, 90, 80, 70
        {12, 72, 9},   // 70 is narrower
        {10, 1, 6},    // never below 6 by this rule
        {6, 1, 6},
        {5, 1, 5},     // nor below an item's own smaller size
    };
    for (const auto &c : cases) {
        CRtfXmlText item;
        Prepare(item, c.size, CRect{100, 0, 100 + c.width, 20});
        item.m_sentence.AddTail(NewRun("abcde"));
        item.m_sentence.AddTail(NewRun("fghij", kStyleBold));
        EXPECT_EQ(item.m_sentence.FitFontSize(nullptr, &item), c.fitted)
            << c.size << " in " << c.width;
        // Every run takes the fitted size, even though the item's own m_fontSize stays unchanged.
        for (auto pos = item.m_sentence.GetHeadPosition(); pos;)
            EXPECT_EQ(item.m_sentence.GetNext(pos)->m_fontSize, c.fitted);
        EXPECT_EQ(item.m_fontSize, c.size); // the caller stores the result
        EXPECT_EQ(Text(item.m_rect), Text(CRect{100, 0, 100 + c.width, 20}));
    }
}

// A rotated item on a rotated page goes on shrinking while the text fits and its width still
// changes, below 6 points too.
TEST_F(EngineMeasure, FitFontSizeOfRotatedItemsOnRotatedPages)
{
    const struct
    {
        int32_t rotation, direction;
        int16_t size;
        int32_t width, fitted;
    } cases[] = {
        {90, 90, 10, 80, 9},  // fits at 10 (0), then 70 at 9 is 10 off
        {270, 90, 10, 77, 9},
        {180, 180, 7, 51, 6}, // 50 at 7 and at 6: the same difference twice
        {90, 270, 6, 47, 5},  // 40 at 5 is 7 off
        {0, 90, 10, 80, 10},  // unrotated page
        {90, 0, 10, 80, 10},  // unrotated item
    };
    // A page rotation of 0 or an item direction of 0 falls back to the ordinary rule, as the last
    // two cases show.
    for (const auto &c : cases) {
        CRtfPage page(nullptr, 1);
        page.m_rotation = c.rotation;
        CRtfXmlText item;
        Prepare(item, c.size, CRect{100, 0, 100 + c.width, 20});
        item.m_page = &page;
        item.m_direction = c.direction;
        item.m_sentence.AddTail(NewRun(kTenChars));
        EXPECT_EQ(item.m_sentence.FitFontSize(nullptr, &item), c.fitted)
            << c.rotation << "/" << c.direction << " " << c.size << " in " << c.width;
    }
}

// The rect is 1 pixel wide. No positive size is returned, and the run keeps its size of 2.
TEST_F(EngineMeasure, FitFontSizeShrunkOutOfMeasureLeavesTheRuns)
{
    // One glyph: 2 pixels wide at 2 points, 1 at 1 point, nothing at 0.
    CRtfPage page(nullptr, 1);
    page.m_rotation = 90;
    CRtfXmlText item;
    Prepare(item, 2, CRect{0, 0, 1, 20});
    item.m_page = &page;
    item.m_direction = 90;
    item.m_sentence.AddTail(NewRun("a"));
    item.m_sentence.GetHead()->m_fontSize = 2;
    EXPECT_EQ(item.m_sentence.FitFontSize(nullptr, &item), 0);
    EXPECT_EQ(item.m_sentence.GetHead()->m_fontSize, 2);
}

// When a document is given, its tables name the face instead of the item's m_tables. Its width
// must differ from 80 so that the test can tell the two sources apart.
TEST_F(EngineMeasure, DocumentTablesNameTheFaceWhenGiven)
{
    CRtfDocument document(nullptr, "");
    CRtfXmlText item;
    Prepare(item, 10, CRect{10, 20, 10, 20});
    item.m_sentence.AddTail(NewRun(kTenChars));
    EXPECT_EQ(MeasuringFace(&document, item), "Times New Roman");
    const int32_t serif = MeasureText("Times New Roman", 13, false, false, kTenChars).m_width;
    ASSERT_NE(serif, 80);
    item.FitRectToText(&document);
    EXPECT_EQ(item.m_rect.right, 10 + serif);
    // With an index the document lacks, SetRectFromText returns 0 and the rect keeps its previous
    // right edge.
    item.m_fontIndex = 1; // the document has no such entry
    EXPECT_EQ(item.SetRectFromText(&document), 0);
    EXPECT_EQ(item.m_rect.right, 10 + serif);
}

// Edge blanks are dropped only when wordSpace is above 1000 (1001 drops, 1000 keeps), and tabs are
// never dropped. The rect takes the width measured with the blanks: " abc" + "def" is 7 glyphs × 8
// = 56. A leading blank anchors the right edge at 400, and a trailing blank anchors the left edge
// at 100.
TEST_F(EngineMeasure, FitFontSizeDropsWidelySpacedBlanksAtTheEnds)
{
    const struct
    {
        const char *first, *last;
        int16_t firstSpace, lastSpace;
        const char *firstAfter, *lastAfter;
        CRect rect;
    } cases[] = {
        {" abc", "def", 2000, 2000, "abc", "def", {400 - 56, 0, 400, 20}},
        {"abc", "def ", 2000, 1001, "abc", "def", {100, 0, 156, 20}},
        // Both: the first moves the left edge, which the last then keeps.
        {" abc", "def ", 2000, 2000, "abc", "def", {400 - 64, 0, 400, 20}},
        {" abc", "def ", 1000, 1000, " abc", "def ", {100, 0, 400, 20}},
        {"\tabc", "def\t", 2000, 2000, "\tabc", "def\t", {100, 0, 400, 20}},
    };
    for (const auto &c : cases) {
        CRtfXmlText item;
        Prepare(item, 10, CRect{100, 0, 400, 20});
        item.m_sentence.AddTail(NewRun(c.first, 0, c.firstSpace));
        item.m_sentence.AddTail(NewRun(c.last, 0, c.lastSpace));
        EXPECT_EQ(item.m_sentence.FitFontSize(nullptr, &item), 10);
        EXPECT_EQ(item.m_sentence.GetHead()->m_text, c.firstAfter);
        EXPECT_EQ(item.m_sentence.GetTail()->m_text, c.lastAfter);
        EXPECT_EQ(Text(item.m_rect), Text(c.rect)) << c.first << "|" << c.last;
    }
    // A single run loses both blanks. The width is still 4 glyphs × 8 = 32, measured from the
    // right edge.
    CRtfXmlText single;
    Prepare(single, 10, CRect{100, 0, 400, 20});
    single.m_sentence.AddTail(NewRun(" ab ", 0, 3000));
    EXPECT_EQ(single.m_sentence.FitFontSize(nullptr, &single), 10);
    EXPECT_EQ(single.m_sentence.GetHead()->m_text, "ab");
    EXPECT_EQ(Text(single.m_rect), Text(CRect{400 - 32, 0, 400, 20}));
}

// Reducing by 2 lowers the item (12 → 10), its runs, the joined line (9 → 7) with its run, and the
// empty child (14 → 12). It returns 1 for a line with runs and 0 for one without.
TEST_F(EngineMeasure, ReduceFontSizeShrinksTheLine)
{
    CRtfXmlText item;
    Prepare(item, 12, CRect{});
    item.m_sentence.AddTail(NewRun("a"));
    item.m_sentence.AddTail(NewRun("b"));
    auto *joined = new CRtfXmlText;
    joined->m_fontSize = 9;
    joined->m_sentence.AddTail(NewRun("c"));
    auto *empty = new CRtfXmlText;
    empty->m_fontSize = 14;
    item.AddChild(joined);
    item.AddChild(empty);

    EXPECT_EQ(item.ReduceFontSize(2), 1);
    EXPECT_EQ(item.m_fontSize, 10);
    EXPECT_EQ(item.m_sentence.GetHead()->m_fontSize, 10);
    EXPECT_EQ(item.m_sentence.GetTail()->m_fontSize, 10);
    EXPECT_EQ(joined->m_fontSize, 7);
    EXPECT_EQ(joined->m_sentence.GetHead()->m_fontSize, 7);
    EXPECT_EQ(empty->m_fontSize, 12);

    EXPECT_EQ(empty->ReduceFontSize(3), 0);
    EXPECT_EQ(empty->m_fontSize, 9);
}

// An item with no runs returns 0 and still lowers its own size to 11. Its joined line keeps 9, and
// that line's run is left as created.
TEST_F(EngineMeasure, ReduceFontSizeWithoutRunsLeavesTheLine)
{
    CRtfXmlText item;
    Prepare(item, 12, CRect{});
    auto *joined = new CRtfXmlText;
    joined->m_fontSize = 9;
    joined->m_sentence.AddTail(NewRun("c"));
    item.AddChild(joined);
    EXPECT_EQ(item.ReduceFontSize(1), 0);
    EXPECT_EQ(item.m_fontSize, 11);
    EXPECT_EQ(joined->m_fontSize, 9);
    EXPECT_EQ(joined->m_sentence.GetHead()->m_fontSize, 10);
}
