// The lists of files a batch reads, and the record and report it writes.

#include "app/FileResult.h"
#include "app/InputList.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(InputList, ListsSplitByLinesOrNuls)
{
    // Each case pairs raw list text with its separator mode and the names ReadFileList must give
    // back. The second case shows that a CRLF line loses its \r and that blank lines are dropped.
    // The third case is built with an explicit length of 20 (12 for "new\nline.pdf", two NULs, 5
    // for "b.pdf", one NUL) because the embedded NULs would otherwise end the literal early. It
    // shows that in NUL mode a newline stays inside a name and an empty entry between two NULs is
    // dropped. Empty text gives no names at all.
    const struct
    {
        std::string m_text;
        // True when names are separated by NUL bytes, false when they are separated by line ends.
        bool m_nul;
        std::vector<std::string> m_files;
    } kCases[] = {
        {"a.pdf\nb c.pdf\n", false, {"a.pdf", "b c.pdf"}},
        {"a.pdf\r\n\n\nlast.pdf", false, {"a.pdf", "last.pdf"}},
        {std::string("new\nline.pdf\0\0b.pdf\0", 20), true, {"new\nline.pdf", "b.pdf"}},
        {"", false, {}},
    };
    for (const auto &c : kCases) {
        std::istringstream in(c.m_text);
        std::vector<std::string> files;
        ReadFileList(in, c.m_nul, files);
        // The case's text is streamed with a failure so the failing case names itself.
        EXPECT_EQ(files, c.m_files) << c.m_text;
    }
}

TEST(FileResult, RecordCarriesReasonsWithAnyCharacters)
{
    TFileResult written;
    written.m_pages = 12;
    written.m_picturesKept = 3;
    written.m_picturesLeftOut = 2;
    // The reason holds a real line break, the two characters backslash and n, a lone backslash and
    // an '=', so it reads back equal only if the record keeps all four apart from each other and
    // from its own separators.
    written.m_reason = "two\nlines \\n and a back\\slash=";
    written.m_fontsSubstituted = {"QuuxSans-Bold", "Odd\nName"};
    // The first report's text has commas and a line break, the notice is on page 0 with empty
    // text, and the recognised page carries its confidence figure as its text.
    written.m_reports = {{TRunReport::ePictureLeftOut, 4, "page 4: a picture, with, commas\nand a line"},
                         {TRunReport::eNotice, 0, ""}, {TRunReport::ePageRecognised, 7, "88.5"}};
    TFileResult read;
    // A key the reader does not know is appended to the record, so the read must pass over it and
    // still fill every field checked below.
    ReadResultRecord(ResultRecord(written) + "unknown=later\n", read);
    EXPECT_EQ(read.m_pages, 12);
    EXPECT_EQ(read.m_picturesKept, 3);
    EXPECT_EQ(read.m_picturesLeftOut, 2);
    EXPECT_EQ(read.m_reason, written.m_reason);
    EXPECT_EQ(read.m_fontsSubstituted, written.m_fontsSubstituted);
    // The warning gives the count (2 here) and joins the names with ", " exactly as they were
    // read, line break included.
    EXPECT_EQ(FontWarning(read), "2 fonts are not known here and written as the closest common face: "
                                 "QuuxSans-Bold, Odd\nName");
    // A result with no substituted fonts gives an empty warning, not a sentence about zero fonts.
    EXPECT_EQ(FontWarning(TFileResult()), "");
    // This is an ASSERT so the loop below never indexes past the reports that were read.
    ASSERT_EQ(read.m_reports.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(read.m_reports[i].m_kind, written.m_reports[i].m_kind);
        EXPECT_EQ(read.m_reports[i].m_page, written.m_reports[i].m_page);
        EXPECT_EQ(read.m_reports[i].m_text, written.m_reports[i].m_text);
    }
    // What every front end shows: the reports in order, then the fonts; recognised pages are
    // the report's alone.
    EXPECT_EQ(WarningLines(read), (std::vector<std::string>{written.m_reports[0].m_text, "", FontWarning(read)}));
}

TEST(FileResult, ReportEscapesJsonStrings)
{
    TFileResult failed;
    failed.m_input = "q\"uote\\\n\x01.pdf";
    failed.m_reason = "no such file";
    TFileResult done;
    done.m_input = "a.pdf";
    done.m_converted = true;
    done.m_output = "out/a.rtf";
    done.m_pages = 2;
    done.m_seconds = 1.5;
    done.m_peakMemoryKb = 2048;
    done.m_fontsSubstituted = {"QuuxSans-Bold"};
    done.m_reports = {{TRunReport::ePageRecognised, 2, "91.3"}, {TRunReport::eNotice, 0, "a notice"}};
    EXPECT_EQ(ReportJson({failed, done}),
              "[\n  {\"input\": \"q\\\"uote\\\\\\u000a\\u0001.pdf\", \"status\": \"failed\", \"reason\": \"no such file\", "
              "\"output\": null, \"pages\": 0, \"pictures_kept\": 0, \"pictures_left_out\": 0, \"seconds\": 0.000, "
              "\"peak_memory_kb\": 0, \"fonts_substituted\": [], \"recognised_pages\": []},\n"
              "  {\"input\": \"a.pdf\", \"status\": \"converted\", \"reason\": null, \"output\": \"out/a.rtf\", "
              "\"pages\": 2, \"pictures_kept\": 0, \"pictures_left_out\": 0, \"seconds\": 1.500, "
              "\"peak_memory_kb\": 2048, \"fonts_substituted\": [\"QuuxSans-Bold\"], "
              "\"recognised_pages\": [{\"page\": 2, \"confidence\": 91.3}]}\n]\n");
    EXPECT_EQ(ReportJson({}), "[]\n");
}

} // namespace
