// Pages that strain the flowing layout: lines without height or width, one-letter columns, a
// page of thousands of one-letter runs, text drawn over itself, a page of pictures only. Each
// converts and keeps every letter it shows.

#include "platform/Process.h"
#include "platform/RunFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPdf.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <vector>

namespace {

// The text of an RTF body: control words and the groups of fonts, colours, information and
// "\*" destinations left out, "\'hh" and "\uN" as one character each.
std::string RtfPlainText(const std::string &rtf)
{
    std::string text;
    // One entry per open group plus a base entry for text outside every group. A group is skipped
    // when its parent is, or when it opens with \*, the font table, the colour table or the
    // information group.
    std::vector<bool> skipping{false};
    for (size_t i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '{' || c == '}') {
            if (c == '{')
                skipping.push_back(skipping.back() || rtf.compare(i + 1, 2, "\\*") == 0 ||
                                   rtf.compare(i + 1, 8, "\\fonttbl") == 0 || rtf.compare(i + 1, 9, "\\colortbl") == 0 ||
                                   rtf.compare(i + 1, 5, "\\info") == 0);
            else if (skipping.size() > 1)
                skipping.pop_back();
            continue;
        }
        const bool skip = skipping.back();
        if (c != '\\') {
            // Line breaks in the RTF source are not text.
            if (!skip && c != '\r' && c != '\n')
                text += c;
            continue;
        }
        // A control symbol is a backslash and one non-letter. \{ gives '{' and steps one on. \'hh
        // gives one '?' and steps past the quote and both hex digits, with the loop's ++i taking
        // the last step.
        if (i + 1 < rtf.size() && !std::isalpha(static_cast<unsigned char>(rtf[i + 1]))) {
            if (!skip)
                text += rtf[i + 1] == '\'' ? '?' : rtf[i + 1];
            i += rtf[i + 1] == '\'' ? 3 : 1;
            continue;
        }
        // A control word is its letters, then an optional signed number, then one space that
        // belongs to it: "\fs24 x" gives the word "fs", with end on the x.
        size_t end = i + 1;
        while (end < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[end])))
            ++end;
        const std::string word = rtf.substr(i + 1, end - i - 1);
        while (end < rtf.size() && (std::isdigit(static_cast<unsigned char>(rtf[end])) || rtf[end] == '-'))
            ++end;
        if (end < rtf.size() && rtf[end] == ' ')
            ++end;
        // Breaks become a blank so that the words on both sides stay apart for the word checks.
        if (!skip && (word == "par" || word == "tab" || word == "column" || word == "sect" || word == "line"))
            text += ' ';
        if (!skip && word == "u") {
            text += '?';
            ++end; // the stand-in character after the escape
        }
        // The loop's ++i lands on end, the first character after the control word.
        i = end - 1;
    }
    return text;
}

// How often each character other than blanks occurs.
std::map<char, int> Letters(const std::string &text)
{
    // Blanks are left out, so the expected letters can be written without them.
    std::map<char, int> counts;
    for (char c : text)
        if (c != ' ')
            ++counts[c];
    return counts;
}

std::string OneLetterRuns(int lines, int perLine)
{
    std::string content = "BT /F1 6 Tf 30 770 Td ";
    for (int line = 0; line < lines; ++line) {
        for (int letter = 0; letter < perLine; ++letter)
            content += std::string("(") + char('a' + (line * perLine + letter) % 26) + ") Tj 5.5 0 Td ";
        content += std::to_string(-5.5 * perLine) + " -14 Td ";
    }
    return content + "ET";
}

// The same letters as OneLetterRuns, in drawing order.
std::string OneLetterRunsText(int lines, int perLine)
{
    std::string text;
    for (int i = 0; i < lines * perLine; ++i)
        text += char('a' + i % 26);
    return text;
}

std::string OneLetterColumns()
{
    std::string content;
    for (int column = 0; column < 12; ++column)
        for (int line = 0; line < 8; ++line)
            content += "BT /F1 10 Tf " + std::to_string(72 + 40 * column) + " " + std::to_string(700 - 14 * line) +
                       " Td (" + char('A' + (column + line) % 26) + ") Tj ET ";
    return content;
}

// The same letters as OneLetterColumns, column by column; only their counts are compared.
std::string OneLetterColumnsText()
{
    std::string text;
    for (int column = 0; column < 12; ++column)
        for (int line = 0; line < 8; ++line)
            text += char('A' + (column + line) % 26);
    return text;
}

const char kPicture[] = "q 200 0 0 150 72 500 cm /Im1 Do Q";

// name is the stem of both the PDF and its RTF; each string in pages is one page's content stream.
struct SBadPage
{
    const char *name;
    std::vector<std::string> pages;
    // Every letter that must come through, each as often as here.
    std::string letters;
    // Whole words that must come through as words.
    std::vector<std::string> words;
    // A control word the RTF must hold, or empty.
    const char *control;
};

class BadInputCli : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.Create()); }

    std::string Path(const std::string &name) const { return m_folder.Root() + "/" + name; }

    // Converts the pages in the flowing layout; the RTF, or empty when the run failed.
    std::string Convert(const SBadPage &page)
    {
        CTestPdf pdf;
        pdf.AddFont("F1", "Helvetica");
        std::string pixels;
        // Sixteen pixels of three bytes each, 48 bytes, as a 4 × 4 DeviceRGB image at 8 bits per
        // component needs.
        for (int i = 0; i < 4 * 4; ++i)
            pixels += std::string{char(0x20 * (i % 8)), char(0x80), char(0xF0)};
        // Every PDF carries Im1, whether or not its pages draw it.
        pdf.AddXObject("Im1", "/Type /XObject /Subtype /Image /Width 4 /Height 4 /BitsPerComponent 8 "
                              "/ColorSpace /DeviceRGB", pixels);
        for (const std::string &content : page.pages)
            pdf.AddPage(612, 792, content);
        const std::string name = std::string(page.name) + ".pdf";
        if (!pdf.Save(Path(name)))
            return std::string();
        TProcessOptions options;
        options.m_quiet = true;
        options.m_workDir = m_folder.Root();
        // The name is relative to the working folder, so the RTF is looked for there under the
        // same stem.
        const TProcessResult result = RunProcess({ORVANE_PDF2WORD, "-y", "--layout", "flowing", name}, options);
        if (result.m_kind != TProcessResult::Exited || result.m_exitCode != 0)
            return std::string();
        return ReadFile(Path(std::string(page.name) + ".rtf"));
    }

    CRunFolder m_folder;
};

TEST_F(BadInputCli, StrainedPagesConvertWithEveryLetter)
{
    // flat draws with zero vertical text scale, zero horizontal scale and zero font size. overlap
    // draws one line twice 0.4 units apart and one line across another. pictures has a first page
    // of images only.
    const SBadPage cases[] = {
        {"flat",
         {"BT /F1 12 Tf 72 700 Td (Normal line) Tj ET BT /F1 12 Tf 1 0 0 0 72 650 Tm (Flat) Tj ET "
          "BT /F1 12 Tf 0 Tz 72 600 Td (Narrow) Tj ET BT /F1 0 Tf 72 550 Td (Sizeless) Tj ET"},
         "NormallineFlatNarrowSizeless",
         {"Normal", "line", "Flat", "Narrow", "Sizeless"},
         ""},
        {"columns", {OneLetterColumns()}, OneLetterColumnsText(), {}, ""},
        {"runs", {OneLetterRuns(50, 100)}, OneLetterRunsText(50, 100), {}, ""},
        {"overlap",
         {"BT /F1 12 Tf 72 700 Td (Shadowed words) Tj ET BT /F1 12 Tf 72.4 700.4 Td (Shadowed words) Tj ET "
          "BT /F1 12 Tf 72 650 Td (Under this) Tj ET BT /F1 12 Tf 80 652 Td (Over that) Tj ET"},
         "ShadowedwordsUnderthisOverthat",
         {"Shadowed", "words", "Under", "this", "Over", "that"},
         ""},
        {"pictures", {std::string(kPicture) + " q 100 0 0 100 300 300 cm /Im1 Do Q", "BT /F1 12 Tf 72 700 Td (After) Tj ET"},
         "After",
         {"After"},
         "\\pict"},
    };
    for (const SBadPage &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string rtf = Convert(c);
        ASSERT_FALSE(rtf.empty());
        const std::string text = RtfPlainText(rtf);
        std::map<char, int> found = Letters(text);
        // The check is at least as often, not exactly, so overlapping text may come through twice;
        // found[...] counts a missing letter as 0.
        for (const auto &letter : Letters(c.letters))
            EXPECT_GE(found[letter.first], letter.second) << "'" << letter.first << "' in " << text;
        for (const std::string &word : c.words)
            EXPECT_NE((" " + text + " ").find(word), std::string::npos) << word << " in " << text;
        // With an empty control, find returns 0, so only the pictures case really checks for
        // \pict.
        EXPECT_NE(rtf.find(c.control), std::string::npos) << c.control;
    }
}

} // namespace
