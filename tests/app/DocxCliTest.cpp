// `orvane-pdf2word -f docx` writes the Word document itself: no other program starts, the
// package is sound, and a batch of files in child runs delivers the same.

#include "platform/Process.h"
#include "platform/RunFolder.h"
#include "tests/support/DocxCheck.h"
#include "tests/support/OfficeRoundTrip.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPdf.h"

#include <gtest/gtest.h>

#include <sstream>
#include <sys/stat.h>

namespace {

class DocxCli : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.Create());
        CTestPdf pdf;
        pdf.AddFont("F1", "Helvetica");
        pdf.AddPage(612, 792, "BT /F1 12 Tf 72 700 Td (Pier seven opens in May.) Tj ET "
                              "0 0 1 RG 2 w 72 650 m 540 650 l S");
        ASSERT_TRUE(pdf.Save(m_folder.Root() + "/a.pdf"));
        ASSERT_TRUE(pdf.Save(m_folder.Root() + "/b.pdf"));
        ASSERT_EQ(mkdir((m_folder.Root() + "/out").c_str(), 0700), 0);
    }

    // stdout and stderr go to files in the run folder, which are read back when a check fails.
    TProcessResult Run(const std::vector<std::string> &argv) const
    {
        TProcessOptions options;
        options.m_workDir = m_folder.Root();
        options.m_stdoutPath = m_folder.Root() + "/stdout";
        options.m_stderrPath = m_folder.Root() + "/stderr";
        // Without an office, so that a docx made through it could not succeed.
        options.m_extraEnv = {"ORVANE_SOFFICE=/nonexistent/soffice"};
        return RunProcess(argv, options);
    }

    CRunFolder m_folder;
};

// Every program that execve started, by the trace strace wrote.
std::vector<std::string> StartedPrograms(const std::string &trace)
{
    // Only lines that end a call with "= 0", the execve calls that succeeded, are kept. A line
    // holding execve("/x", ...) = 0 gives /x.
    std::vector<std::string> programs;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        const size_t call = line.find("execve(\"");
        if (call == std::string::npos || line.find(") = 0") == std::string::npos)
            continue;
        // 8 is the length of execve(" so from is the first character of the path.
        const size_t from = call + 8;
        programs.push_back(line.substr(from, line.find('"', from) - from));
    }
    return programs;
}

TEST_F(DocxCli, TheWordDocumentIsWrittenWithoutAnyOtherProgram)
{
    // strace -f follows every child process, so a program started by any of them would appear too.
    const TProcessResult result = Run({"strace", "-f", "-qq", "-e", "trace=execve", "-o", m_folder.Root() + "/trace",
                                       ORVANE_PDF2WORD, "-f", "docx", "-o", "out", "a.pdf"});
    ASSERT_TRUE(result.Succeeded()) << ReadFile(m_folder.Root() + "/stderr");
    const std::vector<std::string> programs = StartedPrograms(ReadFile(m_folder.Root() + "/trace"));
    // At least the converter's own start must appear in the trace.
    ASSERT_FALSE(programs.empty());
    // Every program started is the converter itself, with no office and no helper.
    for (const std::string &program : programs)
        EXPECT_EQ(program, ORVANE_PDF2WORD);
    const std::string docx = m_folder.Root() + "/out/a.docx";
    EXPECT_EQ(CheckDocxPackage(docx), "");
    EXPECT_NE(DocxEntry(docx, "word/document.xml").find("Pier seven opens in May."), std::string::npos);
    // Only the document is left, with no RTF or other working file beside it.
    EXPECT_EQ(FolderEntries(m_folder.Root() + "/out"), std::vector<std::string>{"a.docx"});
}

TEST_F(DocxCli, ChildRunsDeliverTheirDocuments)
{
    // Two jobs, so the files are converted in child runs.
    const TProcessResult result = Run({ORVANE_PDF2WORD, "-f", "docx", "-j", "2", "-o", "out", "a.pdf", "b.pdf"});
    ASSERT_TRUE(result.Succeeded()) << ReadFile(m_folder.Root() + "/stderr");
    EXPECT_EQ(FolderEntries(m_folder.Root() + "/out"), (std::vector<std::string>{"a.docx", "b.docx"}));
    for (const char *name : {"/out/a.docx", "/out/b.docx"})
        EXPECT_EQ(CheckDocxPackage(m_folder.Root() + name), "") << name;
}

// The words of document.xml's text elements, in order.
std::string DocumentWords(const std::string &docx)
{
    const std::string xml = DocxEntry(docx, "word/document.xml");
    std::string text;
    // "<w:t" followed by '>' or a blank is a text element; this test skips other names that start
    // with w:t, such as w:tab or w:tbl.
    for (size_t at = xml.find("<w:t"); at != std::string::npos; at = xml.find("<w:t", at + 1)) {
        if (xml[at + 4] != '>' && xml[at + 4] != ' ')
            continue;
        const size_t from = xml.find('>', at) + 1;
        text += xml.substr(from, xml.find("</w:t>", from) - from);
    }
    return NormalizedWords(text);
}

// Every layout gives its text to the Word document.
TEST_F(DocxCli, EveryLayoutKeepsTheText)
{
    for (const char *layout : {"flowing", "lines", "frames", "styles", "plain"}) {
        // Each layout writes out/a.docx again, and the checks read the one just written.
        const TProcessResult result = Run({ORVANE_PDF2WORD, "-y", "-f", "docx", "--layout", layout, "-o", "out", "a.pdf"});
        ASSERT_TRUE(result.Succeeded()) << layout << ": " << ReadFile(m_folder.Root() + "/stderr");
        const std::string docx = m_folder.Root() + "/out/a.docx";
        EXPECT_EQ(CheckDocxPackage(docx), "") << layout;
        EXPECT_EQ(DocumentWords(docx), "Pier seven opens in May") << layout;
    }
}

// The older route still goes through the office: without one, the RTF is kept.
TEST_F(DocxCli, ViaOfficeKeepsTheOfficeRoute)
{
    // With the office path pointing nowhere, --via-office fails with 1 and keeps the RTF it made.
    const TProcessResult result = Run({ORVANE_PDF2WORD, "-f", "docx", "--via-office", "-o", "out", "a.pdf"});
    EXPECT_EQ(result.m_exitCode, 1);
    EXPECT_EQ(FolderEntries(m_folder.Root() + "/out"), std::vector<std::string>{"a.rtf"});
}

} // namespace
