// The RTF saved as a word-processor document by LibreOffice, and the report when there is no
// office at all.

#include "pipeline/Rtf2Doc.h"
#include "platform/RunFolder.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

// A small RTF with one font and two paragraphs, compared byte for byte after each conversion to
// show that the source is never changed.
const char *const kRtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 "
                         "Harbour works begin in April.\\par Second paragraph\\par}";

class Rtf2Doc : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.Create());
        // A working name such as the converter uses: the office must recognise RTF by content.
        m_rtf = m_folder.Root() + "/.odd name $x.rtf.part-AbC123";
        std::ofstream(m_rtf, std::ios::binary) << kRtf;
    }

    std::string Path(const std::string &name) const { return m_folder.Root() + "/" + name; }

    CRunFolder m_folder;
    std::string m_rtf;
};

TEST_F(Rtf2Doc, SavesEveryFormatAndLeavesTheRtfAsItWas)
{
    const struct
    {
        EWordFormat m_format;
        const char *m_name;
        // A std::string, so its size gives how many leading bytes to compare: the compound-file
        // signature for .doc, and "PK" (a zip archive) for .docx and .odt.
        std::string m_magic;
    } cases[] = {
        {kWordDoc, "out.doc", "\xD0\xCF\x11\xE0"},
        {kWordDocx, "out.docx", "PK"},
        {kWordOdt, "out.odt", "PK"},
    };
    CRtf2Doc rtf2doc;
    for (const auto &c : cases) {
        // A result of 1 means the file was saved; the error text is streamed with the failure so a
        // failing format shows its reason.
        EXPECT_EQ(rtf2doc.SaveRtfAsDoc(m_rtf.c_str(), Path(c.m_name).c_str(), c.m_format), 1)
            << c.m_name << ": " << rtf2doc.LastError();
        // One CRtf2Doc serves all three formats, and LastError is empty after each success.
        EXPECT_EQ(rtf2doc.LastError(), "");
        EXPECT_EQ(ReadFile(Path(c.m_name)).substr(0, c.m_magic.size()), c.m_magic) << c.m_name;
    }
    EXPECT_GT(rtf2doc.OfficeStartSeconds(), 0.0);
    EXPECT_EQ(ReadFile(m_rtf), kRtf);

    // A Word 97 document cut short: recognised by its content, then refused.
    const std::string broken = Path("broken.rtf.part-Zz9");
    std::ofstream(broken, std::ios::binary) << std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) << std::string(600, '\0');
    EXPECT_EQ(rtf2doc.SaveRtfAsDoc(broken.c_str(), Path("broken.doc").c_str()), 0);
    EXPECT_EQ(rtf2doc.LastError(), "LibreOffice could not open the RTF");
    // The office was found and ran, so only the input was refused and OfficeMissing stays false.
    EXPECT_FALSE(rtf2doc.OfficeMissing());
}

TEST_F(Rtf2Doc, WithoutTheOfficeEveryFileSaysSoAndNothingIsWritten)
{
    // Set before the CRtf2Doc is made, pointing at a program that does not exist.
    setenv("ORVANE_SOFFICE", "/nonexistent/soffice", 1);
    CRtf2Doc rtf2doc;
    const std::string expected = "Please install Microsoft Word first!\n"
                                 "LibreOffice (the /nonexistent/soffice program) is needed for Word documents: "
                                 "/nonexistent/soffice was not found";
    // Two files in turn show that the message and the missing flag also hold for the second call,
    // not only the first.
    for (const char *name : {"a.doc", "b.doc"}) {
        EXPECT_EQ(rtf2doc.SaveRtfAsDoc(m_rtf.c_str(), Path(name).c_str()), 0);
        EXPECT_EQ(rtf2doc.LastError(), expected);
        EXPECT_TRUE(rtf2doc.OfficeMissing());
        EXPECT_EQ(ReadFile(Path(name)), "");
    }
    // Every check in the loop is an EXPECT, which never returns early, so this line is always
    // reached.
    unsetenv("ORVANE_SOFFICE");
    EXPECT_EQ(ReadFile(m_rtf), kRtf);
}

TEST(Rtf2DocFormat, NamesOfTheFormats)
{
    const struct
    {
        const char *m_name;
        bool m_known;
        EWordFormat m_format;
    } cases[] = {{"doc", true, kWordDoc}, {"docx", true, kWordDocx}, {"odt", true, kWordOdt},
                 {"rtf", false, kWordDoc}, {"DOC", false, kWordDoc}, {"", false, kWordDoc}};
    for (const auto &c : cases) {
        // Preset to kWordDoc so the check after the call shows that an unknown name leaves the
        // format as it was.
        EWordFormat format = kWordDoc;
        EXPECT_EQ(WordFormatOf(c.m_name, format), c.m_known) << c.m_name;
        EXPECT_EQ(format, c.m_format) << c.m_name;
    }
}

} // namespace
