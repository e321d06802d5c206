/*
 * Checks how text runs become RTF: the unit conversion to twips, backslash escaping, each run's
 * formatting group, the face-only group, and how a sentence joins its runs. NewRun gives every run
 * colour 3, font 2 and scaling 100, which appear as \cf3, \f2 and \charscalex100 in the expected
 * strings. Single-run tests hold runs in unique_ptr, while the sentence tests hand them to the
 * sentence, which deletes them.
 */
#include "engine/RtfSentence.h"
#include "engine/RtfUnits.h"
#include "engine/RtfWord.h"

#include <gtest/gtest.h>

namespace
{

// Returns a heap run that the caller must delete or hand over. The size is in points and is
// written as \fs at twice its value, so 12 gives \fs24.
TRtfWord<void> *NewRun(const std::string &text, uint16_t size = 12, uint8_t style = 0)
{
    auto *run = new TRtfWord<void>;
    run->m_text = text;
    run->m_fontSize = size;
    run->m_style = style;
    run->m_colorIndex = 3;
    run->m_fontIndex = 2;
    run->m_hScale = 100;
    return run;
}

// Builds a throwaway run and returns its GetRtf output; the run is freed when the unique_ptr goes
// out of scope.
std::string RunRtf(const std::string &text, uint16_t size, uint8_t style, int8_t raise,
                   bool trim)
{
    std::unique_ptr<TRtfWord<void>> run(NewRun(text, size, style));
    return run->GetRtf(raise, trim);
}

} // namespace

TEST(EngineUnits, ToTwipsTruncatesTowardZero)
{
    // The factor is 40/3 twips per unit, as 3 giving 40 shows. 100 gives 1333.33 and -1 gives
    // -13.33, and both are cut toward zero, not rounded.
    EXPECT_EQ(ToTwips(100), 1333);
    EXPECT_EQ(ToTwips(-1), -13);
    EXPECT_EQ(ToTwips(0), 0);
    EXPECT_EQ(ToTwips(3), 40); // whole points come out whole
    EXPECT_EQ(ToTwips(1.5), 20);
    EXPECT_EQ(ToTwips(-1.5), -20);
    EXPECT_EQ(ToTwips(2375), 31666);
}

TEST(EngineRuns, EscapingDoublesOnlyLiteralBackslashes)
{
    const struct
    {
        const char *text, *escaped;
    } cases[] = {
        {"plain", "plain"},
        {"a\\b", "a\\\\b"},
        {"C:\\dir\\", "C:\\\\dir\\\\"},
        {"\\{x\\}", "\\{x\\}"},
        {"\\uc1\\u8364X", "\\uc1\\u8364X"},
        {"\\uc1\\u937X and \\uc1\\u8364X", "\\uc1\\u937X and \\uc1\\u8364X"},
        // A literal backslash in front of a stored brace stays a literal one.
        {"\\\\{", "\\\\\\{"},
        {"\\u937X", "\\\\u937X"}, // not the escape the capture writes
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(EscapeRunText(c.text), c.escaped) << c.text;
}

TEST(EngineRuns, GroupCarriesSizeColourFontScalingAndStyles)
{
    const struct
    {
        const char *text;
        uint16_t size;
        uint8_t style;
        int8_t raise;
        bool trim;
        const char *rtf;
    } cases[] = {
        {"A\\{B\\}", 12, kStyleBold, 0, false, "\\fs24\\cf3\\f2\\charscalex100\\b {A\\{B\\}}\\b0 "},
        {"x", 10, 0, 0, false, "\\fs20\\cf3\\f2\\charscalex100 {x}"},
        {"x", 10, kStyleBold | kStyleUnderline, 0, false,
         "\\fs20\\cf3\\f2\\charscalex100\\b \\ul {x}\\b0 \\ul0 "},
        {"x", 10, kStyleItalic | kStyleShadow, 0, false,
         "\\fs20\\cf3\\f2\\charscalex100\\i \\shad {x}\\i0 \\shad0 "},
        {"x", 10, 0x47, 0, false,
         "\\fs20\\cf3\\f2\\charscalex100\\b \\i \\ul \\shad {x}\\b0 \\i0 \\ul0 \\shad0 "},
        {"x", 10, 0x18, 0, false, "\\fs20\\cf3\\f2\\charscalex100 {x}"}, // unknown bits
        {"x", 9, 0, 0, false, "\\fs18\\cf3\\f2\\charscalex100 {x}"},
        {"x", 9, 0, 7, false, "\\fs23\\up3\\cf3\\f2\\charscalex100 {x}"},
        {"x", 9, 0, -7, false, "\\fs23\\up-3\\cf3\\f2\\charscalex100 {x}"},
        {"x", 9, 0, 1, false, "\\fs23\\up0\\cf3\\f2\\charscalex100 {x}"},
        {"  two words \t", 10, 0, 0, true, "\\fs20\\cf3\\f2\\charscalex100 {two words}"},
        {"  two words ", 10, 0, 0, false, "\\fs20\\cf3\\f2\\charscalex100 {  two words }"},
        {"   ", 10, kStyleBold, 0, true, "\\fs20\\cf3\\f2\\charscalex100\\b {}\\b0 "},
        {"a\\b", 10, 0, 0, false, "\\fs20\\cf3\\f2\\charscalex100 {a\\\\b}"},
        {"", 10, kStyleBold, 5, true, ""},
    };
    // Trimming strips leading and trailing spaces and tabs. Whitespace-only text trims to an empty
    // group that keeps its styles, while empty text yields nothing at all.
    for (const auto &c : cases)
        EXPECT_EQ(RunRtf(c.text, c.size, c.style, c.raise, c.trim), c.rtf)
            << c.text << " raise " << int(c.raise);
}

TEST(EngineRuns, FontOnlyGroupKeepsFaceAndText)
{
    // Size 30 and bold are set but absent from the expected output: the face-only group carries
    // just the font index and the escaped text.
    std::unique_ptr<TRtfWord<void>> run(NewRun("a\\b \\{", 30, kStyleBold));
    EXPECT_EQ(run->GetFontRtf(), "\\f2 {a\\\\b \\{}");
    // Empty text yields no group at all, not even the font control.
    run->m_text.clear();
    EXPECT_EQ(run->GetFontRtf(), "");
}

TEST(EngineRuns, ANewRunIsEmptyAtTenPoints)
{
    TRtfWord<void> run;
    EXPECT_EQ(run.m_fontSize, 10);
    EXPECT_EQ(run.m_colorIndex, 0u);
    EXPECT_EQ(run.m_hScale, 0);
    EXPECT_EQ(run.m_owner, nullptr);
    EXPECT_EQ(run.GetRtf(0, false), "");
}

TEST(EngineSentence, JoinsItsRunsInOrder)
{
    CRtfSentence sentence;
    sentence.AddTail(NewRun("Hello ", 10));
    // The empty run in the middle contributes nothing to either kind of RTF.
    sentence.AddTail(NewRun("", 10));
    sentence.AddTail(NewRun("world", 10, kStyleItalic));
    EXPECT_EQ(sentence.GetRtf(0, false), "\\fs20\\cf3\\f2\\charscalex100 {Hello }"
                                         "\\fs20\\cf3\\f2\\charscalex100\\i {world}\\i0 ");
    EXPECT_EQ(sentence.GetRtf(4, true), "\\fs25\\up2\\cf3\\f2\\charscalex100 {Hello}"
                                        "\\fs25\\up2\\cf3\\f2\\charscalex100\\i {world}\\i0 ");
    EXPECT_EQ(sentence.GetFontRtf(), "\\f2 {Hello }\\f2 {world}");
    // GetText joins the stored texts untrimmed, so the space survives here.
    EXPECT_EQ(sentence.GetText(), "Hello world");
}

TEST(EngineSentence, AllEmptyRunsGiveAnEmptyFragment)
{
    CRtfSentence sentence;
    EXPECT_EQ(sentence.GetRtf(0, false), "");
    sentence.AddTail(NewRun(""));
    sentence.AddTail(NewRun(""));
    EXPECT_EQ(sentence.GetRtf(0, false), "");
    EXPECT_EQ(sentence.GetFontRtf(), "");
    EXPECT_EQ(sentence.GetText(), "");
}

TEST(EngineSentence, TextIsJoinedAsStored)
{
    CRtfSentence sentence;
    sentence.AddTail(NewRun("\\{a\\uc1\\u937X"));
    sentence.AddTail(NewRun("<#dsAnchor#t~dsAnchor#>d</~dsAnchor#>"));
    // Stored escapes and markup pass through GetText unchanged, with no escaping either way.
    EXPECT_EQ(sentence.GetText(), "\\{a\\uc1\\u937X<#dsAnchor#t~dsAnchor#>d</~dsAnchor#>");
}

TEST(EngineSentence, DeleteAllEmptiesTheSentence)
{
    CRtfSentence sentence;
    sentence.AddTail(NewRun("a"));
    sentence.AddTail(NewRun("b"));
    // DeleteAll must leave the sentence empty yet still usable for more AddTail calls.
    sentence.DeleteAll();
    EXPECT_TRUE(sentence.IsEmpty());
    sentence.AddTail(NewRun("c")); // and the destructor deletes what is added afterwards
    EXPECT_EQ(sentence.GetText(), "c");
}

TEST(EngineRuns, WideScalingStaysPositive)
{
    std::unique_ptr<TRtfWord<void>> run(NewRun("wide"));
    run->m_hScale = 150;
    EXPECT_EQ(run->GetRtf(0, false), "\\fs24\\cf3\\f2\\charscalex150 {wide}");
}
