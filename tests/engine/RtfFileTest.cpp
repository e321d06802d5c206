// The RTF file as the writer lays it out: header, page setup and the separation of pages. The
// whole-engine cases convert small intermediate XML files; Arial and Times New Roman are
// installed through the metric aliases of tests/support/fonts.conf.

#include "EngineXmlFixture.h"
#include "engine/RtfFile.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

namespace
{

using namespace engine_xml;

const char kView[] = "\\jexpand\\viewkind1\\viewscale100\n";
const char kPageBreak[] = "\\pard\\sect\\sectd\\sbkpage";
const char kLetterSetup[] = "\\paperw12240\\paperh15840\\margl666\\margr666\\margt666\\margb666\n";
const char kLetterSection[] = "\\pgwsxn12240\\pghsxn15840\\marglsxn666\\margrsxn666\\margtsxn666\\margbsxn666";
const char kDefaultSection[] = "\\pgwsxn8160\\pghsxn10560\\marglsxn0\\margrsxn0\\margtsxn0\\margbsxn0";

std::string Plain(const std::string &text)
{
    return "\\pard \\f1 {" + text + "}\\par";
}

// A US Letter page with margins of 50 and one line of text, or without text when `text` is
// empty.
std::string LetterPage(int number, const std::string &text)
{
    std::string page = Page(number);
    if (number == 1)
        page += FontSpec(0, 12, "ArialMT");
    if (!text.empty())
        page += Margin("0050", "+050", "+050", "+050") + Text(100, 100, 200, 20, 0, text);
    return page + PageEnd();
}

// A page without size attributes (the default box) and zero margins.
std::string DefaultPage(int number, const std::string &text)
{
    return Page(number, 0, 0) + Margin("0000", "+000", "+000", "+000") + Text(100, 100, 200, 20, 0, text) +
           PageEnd();
}

TEST(EngineRtfFile, FamilyKeywordsMatchWholeLowerCasedNames)
{
    const struct
    {
        const char *face;
        const char *keyword;
    } cases[] = {
        {"Times New Roman", "\\froman"}, {"TIMES NEW ROMAN", "\\froman"}, {"Palatino", "\\froman"},
        {"Symbol", "\\ftech"},           {"Wingdings", "\\ftech"},        {"Wingdings 2", "\\ftech"},
        {"Wingdings 3", "\\ftech"},      {"Old English", "\\fdecor"},     {"ITC Zapf", "\\fdecor"},
        {"Zapf ITC", "\\fdecor"},        {"Courier", "\\fmodern"},        {"Pica", "\\fmodern"},
        {"Serif", "\\fserif"},           {"Helvetica", "\\fswiss"},       {"Arial", "\\fswiss"},
        {"TrebuchetMS", "\\fswiss"},     {"Cursive", "\\fscript"},        {"Miriam", "\\fbidi"},
        // Only whole names: longer faces, spaced variants and the empty name get nothing.
        {"Courier New", ""},             {"Arial Black", ""},             {"Arial Narrow", ""},
        {"Trebuchet MS", ""},            {"Times", ""},                   {" arial", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FontFamilyKeyword(c.face), c.keyword) << c.face;
}

// The header from the document's tables as they stand when Init runs, and the closing brace
// when the document goes.
TEST(EngineRtfFile, HeaderListsFontsColoursAndInformation)
{
    CRunFolder folder;
    ASSERT_TRUE(folder.Create());
    const std::string path = folder.Root() + "/header.rtf";
    auto *document = new CRtfDocument(nullptr, path);
    for (const char *face : {"Garamond", "Symbol", "Arial", "Arial Narrow"}) {
        auto *entry = new TRtfFontData<void>;
        entry->m_name = face;
        entry->m_number = document->m_fontTables.m_fontTable.GetCount();
        document->m_fontTables.m_fontTable.AddTail(entry);
    }
    AddColor(document->m_colors, 255, 0, 0);
    AddColor(document->m_colors, 1, 2, 3);
    document->m_info = RtfDocInfo{"A", "K", "D", "S"};
    ASSERT_EQ(document->Init(), 1);
    delete document;

    EXPECT_EQ(ReadFile(path), "{\\rtf\\ansi\\deff0\\ansicpg1252\n"
                              "{\\fonttbl\n"
                              "{\\f0\\froman Times New Roman;}{\\f1 Garamond;}{\\f2\\ftech Symbol;}"
                              "{\\f3\\fswiss Arial;}{\\f4 Arial Narrow;}}\n"
                              "{\\colortbl\\red0\\green0\\blue0;\\red255\\green0\\blue0;\\red1\\green2\\blue3;}\n"
                              "{\\info{\\author A}{\\subject S}{\\keywords K}}\n" +
                                  std::string(kView) + "}");
}

// Colours that the pages add (the borders of tables) reach the header's table when the file is
// closed; the body stays as written, and no other file is left beside it.
TEST(EngineRtfFile, ColoursAddedByThePagesJoinTheHeader)
{
    CRunFolder folder;
    ASSERT_TRUE(folder.Create());
    const std::string path = folder.Root() + "/grown.rtf";
    auto *document = new CRtfDocument(nullptr, path);
    ASSERT_EQ(document->Init(), 1);
    const std::string body(100000, 'x');
    ASSERT_EQ(document->m_file->WriteString(body), 1);
    EXPECT_EQ(AddColor(document->m_colors, 0, 0, 255)->m_index, 1);
    EXPECT_EQ(document->SaveAs(path.c_str()), 1);
    delete document;

    const std::string expected = "{\\rtf\\ansi\\deff0\\ansicpg1252\n{\\fonttbl\n{\\f0\\froman Times New Roman;}}\n"
                                 "{\\colortbl\\red0\\green0\\blue0;\\red0\\green0\\blue255;}\n" +
                                 std::string(kView) + body + "}";
    const std::string written = ReadFile(path);
    EXPECT_TRUE(written == expected) << written.substr(0, 200);
    for (const std::string &entry : FolderEntries(folder.Root()))
        EXPECT_NE(entry[0], '.') << entry;
}

// The fonts and colours come from the fontspecs of the whole file, pages not yet converted
// included; the information from the root's attributes.
TEST(EngineRtfFile, HeaderFromTheIntermediateXml)
{
    const struct
    {
        const char *author, *keywords, *date, *subject;
        const char *info;
    } cases[] = {
        {"", "", "", "X", "{\\info{\\subject X}}\n"},
        {"", "", "", "", ""},
        {"", "", "2009-01-02", "", ""},
        {"", "Report", "", "", "{\\info{\\keywords Report}}\n"},
        {"Ann", "Report", "D", "X", "{\\info{\\author Ann}{\\subject X}{\\keywords Report}}\n"},
    };
    for (const auto &c : cases) {
        CXmlConversion run;
        const std::string xml = Root(c.author, c.keywords, c.date, c.subject) + Page(1) + FontSpec(0, 12, "ArialMT") +
                                FontSpec(1, 10, "CourierNewPSMT", "#FF0000") + FontSpec(2, 10, "Times-Bold") +
                                PageEnd() + Page(2) + FontSpec(3, 10, "Arial,Bold", "#ff0000") + PageEnd() + End();
        EXPECT_EQ(run.Convert(xml, kLayoutPlain, {}),
                  "{\\rtf\\ansi\\deff0\\ansicpg1252\n"
                  "{\\fonttbl\n{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}{\\f2 Courier New;}}\n"
                  "{\\colortbl\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\n" +
                      std::string(c.info) + kView + "}")
            << "subject " << c.subject << ", keywords " << c.keywords;
    }
}

// Document-level setup of the first page written, from its box and margins in twips.
TEST(EngineRtfFile, FirstPageSetsUpTheDocument)
{
    const struct
    {
        int width, height;
        const char *left, *top, *bottom, *right;
        const char *setup;
    } cases[] = {
        {918, 1188, "0050", "+050", "+050", "+050", kLetterSetup},
        // No size attributes: the default box of 612 x 792 units.
        {0, 0, "0000", "+000", "+000", "+000", "\\paperw8160\\paperh10560\\margl0\\margr0\\margt0\\margb0\n"},
        // Extents are capped at 2375 units and margins at 50, negative ones included.
        {3000, 1188, "0080", "-005", "+010", "+020",
         "\\paperw31666\\paperh15840\\margl666\\margr266\\margt666\\margb133\n"},
    };
    for (const auto &c : cases) {
        CXmlConversion run;
        const std::string xml = Root() + Page(1, c.width, c.height) + FontSpec(0, 12, "ArialMT") +
                                Margin(c.left, c.top, c.bottom, c.right) + Text(100, 100, 200, 20, 0, "Hello") +
                                PageEnd() + End();
        EXPECT_EQ(run.Convert(xml, kLayoutStyles, {1}),
                  ArialHeader() + c.setup + "\\pard \\fs24\\cf0\\f1\\charscalex100 {Hello}\\par}")
            << c.width << " x " << c.height;
    }
}

// Page breaks stand only between pages written; a page with nothing to write sets up nothing,
// and after the first page written every page sets itself up in its section.
TEST(EngineRtfFile, PagesAreSeparatedAndSetUp)
{
    const std::string pages = LetterPage(1, "One") + DefaultPage(2, "Two") + LetterPage(3, "") +
                              LetterPage(4, "Four") + LetterPage(5, "");
    const std::string setupOne = kLetterSetup + Plain("One");
    const struct
    {
        std::vector<int32_t> range;
        std::string body;
    } cases[] = {
        {{1}, setupOne},
        {{1, 2}, setupOne + kPageBreak + kDefaultSection + Plain("Two")},
        {{1, 2, 3, 4}, setupOne + kPageBreak + kDefaultSection + Plain("Two") + kPageBreak + kPageBreak +
                           kLetterSection + Plain("Four")},
        // A range that starts later opens the document with its own first page.
        {{2, 4}, "\\paperw8160\\paperh10560\\margl0\\margr0\\margt0\\margb0\n" + Plain("Two") + kPageBreak +
                     kLetterSection + Plain("Four")},
        // An empty first page writes nothing, not even its setup; the next one is a section.
        {{3, 4}, kPageBreak + std::string(kLetterSection) + Plain("Four")},
        {{4, 5}, kLetterSetup + Plain("Four") + kPageBreak},
        {{5}, ""},
    };
    for (const auto &c : cases) {
        CXmlConversion run;
        EXPECT_EQ(run.Convert(Root() + pages + End(), kLayoutPlain, c.range), ArialHeader() + c.body + "}")
            << "from page " << c.range.front() << ", " << c.range.size() << " pages";
    }
}

} // namespace
