// The last step of a file: the RTF renamed, or a Word document made from it by the office, and
// the RTF kept with a clear report whenever no document could be made.

#include "app/DocumentOutput.h"
#include "platform/Process.h"
#include "platform/RunFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPdf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {

// A minimal RTF document with one paragraph.
const char *const kRtf = "{\\rtf1\\ansi Pier seven opens in May.\\par}";

class WordOutput : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.Create()); }

    std::string Write(const std::string &name, const std::string &content) const
    {
        const std::string path = m_folder.Root() + "/" + name;
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    CRunFolder m_folder;
};

TEST_F(WordOutput, TheDocumentReplacesTheRtfOrTheRtfIsKept)
{
    const std::string out = m_folder.Root();
    // With false as the second argument, an existing target is not replaced, as CheckTarget shows
    // below. With true, in RtfOutputIsRenamedWithTheUsualMode, an old a.rtf is overwritten.
    CDocumentOutput output("doc", false);
    std::string written, notice;
    // The input is a temporary .part file. Deliver returns an error text, empty on success, and
    // sets written to the final document path.
    EXPECT_EQ(output.Deliver(Write(".good.rtf.part-1", kRtf), out, "good", written, notice), "");
    EXPECT_EQ(written, out + "/good.doc");
    EXPECT_EQ(notice, "");

    // Recognised as a Word 97 file by its content, and too short to open.
    const std::string broken = std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(600, '\0');
    written.clear();
    // When the office cannot open the input, the error names the kept RTF, and the input's bytes
    // are saved under name.rtf unchanged.
    EXPECT_EQ(output.Deliver(Write(".bad.rtf.part-2", broken), out, "bad", written, notice),
              "LibreOffice could not open the RTF; the RTF is kept as " + out + "/bad.rtf");
    EXPECT_EQ(written, "");
    EXPECT_EQ(ReadFile(out + "/bad.rtf"), broken);
    // good.doc now exists, so with overwriting off, a new delivery to it would be refused.
    EXPECT_EQ(output.CheckTarget(out + "/good.doc"), "'" + out + "/good.doc' exists and was not replaced (use -y to overwrite)");
    // Finished lists only the documents made; the kept bad.rtf is not among them.
    EXPECT_EQ(output.Finished(), std::vector<std::string>{"good.doc"});
    // Neither .part input is left: each was either turned into a document or kept as an RTF.
    EXPECT_EQ(FolderEntries(out), (std::vector<std::string>{"bad.rtf", "good.doc", "tmpd"}));
}

// The converter writes .docx itself: it is renamed as the RTF is; through the office only when
// asked.
TEST_F(WordOutput, NativeDocxIsRenamedAndTheOfficeRouteStaysOnRequest)
{
    CDocumentOutput native("docx", false);
    // The docx is written directly unless the third argument is true or another format is asked
    // for. In those cases RTF is written and handed to the office.
    EXPECT_EQ(native.WrittenFormat(), "docx");
    EXPECT_EQ(CDocumentOutput("docx", false, true).WrittenFormat(), "rtf");
    EXPECT_EQ(CDocumentOutput("odt", false).WrittenFormat(), "rtf");
    std::string written, notice;
    EXPECT_EQ(native.Deliver(Write(".a.docx.part-4", "PK zip"), m_folder.Root(), "a", written, notice), "");
    EXPECT_EQ(written, m_folder.Root() + "/a.docx");
    EXPECT_EQ(ReadFile(written), "PK zip");
    EXPECT_EQ(native.Finished(), std::vector<std::string>{"a.docx"});
    // With overwriting off, a second delivery to an existing a.docx fails with the system's error
    // text.
    EXPECT_EQ(native.Deliver(Write(".a.docx.part-5", "PK zip"), m_folder.Root(), "a", written, notice),
              "cannot name the document '" + m_folder.Root() + "/a.docx': File exists");
}

TEST_F(WordOutput, RtfOutputIsRenamedWithTheUsualMode)
{
    CDocumentOutput output("rtf", true);
    // The old a.rtf is replaced, because the second argument is true.
    Write("a.rtf", "old");
    std::string written, notice;
    EXPECT_EQ(output.Deliver(Write(".a.rtf.part-3", kRtf), m_folder.Root(), "a", written, notice), "");
    EXPECT_EQ(ReadFile(written), kRtf);
    EXPECT_EQ(output.Finished(), std::vector<std::string>{"a.rtf"});
    EXPECT_EQ(FolderEntries(m_folder.Root()), (std::vector<std::string>{"a.rtf", "tmpd"}));
}

// The program without an office: the message, the missing piece, the RTF kept, exit 1.
TEST_F(WordOutput, WithoutTheOfficeTheRtfIsKeptAndTheFileDoesNotCount)
{
    CTestPdf pdf;
    pdf.AddFont("F1", "Helvetica");
    pdf.AddPage(612, 792, "BT /F1 12 Tf 72 700 Td (Kept text) Tj ET");
    ASSERT_TRUE(pdf.Save(m_folder.Root() + "/a.pdf"));
    TProcessOptions options;
    options.m_workDir = m_folder.Root();
    options.m_stdoutPath = m_folder.Root() + "/stdout";
    options.m_stderrPath = m_folder.Root() + "/stderr";
    // The office program is pointed at a path that does not exist, so no .doc can be made.
    options.m_extraEnv = {"ORVANE_SOFFICE=/nonexistent/soffice"};
    const TProcessResult result = RunProcess({ORVANE_PDF2WORD, "-f", "doc", "-o", "tmpd", "a.pdf"}, options);
    // The run exits with 1 even though the RTF is kept, because a file without its document does
    // not count as converted.
    EXPECT_EQ(result.m_exitCode, 1);
    EXPECT_EQ(ReadFile(m_folder.Root() + "/stdout"), "");
    EXPECT_EQ(ReadFile(m_folder.Root() + "/stderr"),
              "Please install Microsoft Word first!\n"
              "LibreOffice (the /nonexistent/soffice program) is needed for Word documents: /nonexistent/soffice was "
              "not found\n"
              "a.pdf: no .doc file was made; the RTF is kept as tmpd/a.rtf\n");
    EXPECT_NE(ReadFile(m_folder.Root() + "/tmpd/a.rtf").find("Kept text"), std::string::npos);
    // Only the RTF is left in tmpd; no temporary .part file remains.
    EXPECT_EQ(FolderEntries(m_folder.Root() + "/tmpd"), std::vector<std::string>{"a.rtf"});
}

} // namespace
