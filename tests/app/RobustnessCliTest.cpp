// orvane-pdf2word against hostile files and hostile surroundings: metadata written to break
// the RTF, names that clash, links planted under output names, killed runs.

#include "platform/Process.h"
#include "platform/RunFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPdf.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Braces balance when every group closes and nothing closes what was never opened; escaped
// braces and backslashes are text.
bool Balanced(const std::string &rtf)
{
    long depth = 0;
    for (size_t i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\')
            ++i;
        else if (rtf[i] == '{')
            ++depth;
        else if (rtf[i] == '}' && --depth < 0)
            return false;
    }
    return depth == 0;
}

// The text of the group that starts with `control` ("{\keywords "), up to its closing brace.
std::string GroupText(const std::string &rtf, const std::string &control)
{
    const size_t start = rtf.find("{" + control + " ");
    if (start == std::string::npos)
        return std::string();
    size_t i = start + control.size() + 2;
    std::string text;
    for (; i < rtf.size() && rtf[i] != '}'; ++i) {
        if (rtf[i] == '\\')
            ++i;
        text += rtf[i];
    }
    return text;
}

class RobustnessCli : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.Create()); }

    std::string Path(const std::string &name) const { return m_folder.Root() + "/" + name; }

    void WritePdf(const std::string &name, const std::string &text, int pages = 1)
    {
        CTestPdf pdf;
        pdf.AddFont("F1", "Helvetica");
        for (int page = 1; page <= pages; ++page)
            pdf.AddPage(612, 792, "BT /F1 12 Tf 72 700 Td (" + text + " " + std::to_string(page) + ") Tj ET");
        ASSERT_TRUE(pdf.Save(Path(name)));
    }

    int Run(std::vector<std::string> args, std::vector<std::string> environment = {})
    {
        args.insert(args.begin(), ORVANE_PDF2WORD);
        TProcessOptions options;
        options.m_extraEnv = environment;
        options.m_stdoutPath = Path("stdout.txt");
        options.m_stderrPath = Path("stderr.txt");
        options.m_workDir = m_folder.Root();
        TProcessResult result = RunProcess(args, options);
        m_out = ReadFile(Path("stdout.txt"));
        m_err = ReadFile(Path("stderr.txt"));
        return result.m_kind == TProcessResult::Exited ? result.m_exitCode : -1;
    }

    CRunFolder m_folder;
    std::string m_out;
    std::string m_err;
};

// The information fields arrive whole, each under its own control word, as text: the hostile
// keywords neither add a paragraph nor unbalance the document.
TEST_F(RobustnessCli, MetadataCannotWriteIntoTheDocument)
{
    const std::string keywords = "K}}{\\b\\fs48{INJECTED}\\par}{\\info{\\title X}";
    CTestPdf pdf;
    pdf.AddFont("F1", "Helvetica");
    pdf.AddPage(612, 792, "BT /F1 12 Tf 72 700 Td (Body text) Tj ET");
    pdf.SetInfo("Author", CTestPdf::Literal("Plain author"));
    pdf.SetInfo("Keywords", CTestPdf::Literal(keywords));
    pdf.SetInfo("Subject", CTestPdf::Literal("A\"><page pnumber=\"9\"> & <b>"));
    ASSERT_TRUE(pdf.Save(Path("hostile.pdf")));
    for (const char *layout : {"flowing", "plain"}) {
        SCOPED_TRACE(layout);
        ASSERT_EQ(Run({"-y", "--layout", layout, "--keep-xml", "xml", "hostile.pdf"}), 0) << m_err;
        const std::string rtf = ReadFile(Path("hostile.rtf"));
        EXPECT_TRUE(Balanced(rtf)) << rtf;
        EXPECT_EQ(GroupText(rtf, "\\keywords"), keywords);
        EXPECT_EQ(GroupText(rtf, "\\author"), "Plain author");
        EXPECT_EQ(GroupText(rtf, "\\subject"), "A\"><page pnumber=\"9\"> & <b>");
        EXPECT_EQ(rtf.find("INJECTED"), rtf.rfind("INJECTED")) << "the keywords text appears once";
        EXPECT_EQ(rtf.find("\\operator"), std::string::npos);
        EXPECT_NE(rtf.find("Body text"), std::string::npos);
        const std::string xml = ReadFile(Path("xml/hostile.xml"));
        EXPECT_EQ(xml.find("<page pnumber=\"9\""), std::string::npos) << "the subject made an element";
    }
}

TEST_F(RobustnessCli, AnUnclosedBraceInTheKeywordsKeepsTheDocumentBalanced)
{
    CTestPdf pdf;
    pdf.AddFont("F1", "Helvetica");
    pdf.AddPage(612, 792, "BT /F1 12 Tf 72 700 Td (Body) Tj ET");
    pdf.SetInfo("Keywords", CTestPdf::Literal("K}"));
    pdf.SetInfo("Author", CTestPdf::Literal("{\\"));
    ASSERT_TRUE(pdf.Save(Path("brace.pdf")));
    ASSERT_EQ(Run({"-y", "brace.pdf"}), 0) << m_err;
    const std::string rtf = ReadFile(Path("brace.rtf"));
    EXPECT_TRUE(Balanced(rtf)) << rtf;
    EXPECT_EQ(GroupText(rtf, "\\keywords"), "K}");
    EXPECT_EQ(GroupText(rtf, "\\author"), "{\\");
}

// "5-" runs to the last page, also past the list's hundred entries; a list with no page of
// the file fails the file; a bad list is a usage error before anything is converted.
TEST_F(RobustnessCli, PageListsSelectOrAreRefused)
{
    WritePdf("pages.pdf", "Sheet", 130);
    ASSERT_EQ(Run({"-y", "--layout", "plain", "-p", "5-", "pages.pdf"}), 0) << m_err;
    std::string rtf = ReadFile(Path("pages.rtf"));
    EXPECT_EQ(rtf.find("Sheet 4}"), std::string::npos);
    EXPECT_EQ(rtf.find("Sheet 4 "), std::string::npos);
    for (const char *page : {"Sheet 5", "Sheet 6", "Sheet 129", "Sheet 130"})
        EXPECT_NE(rtf.find(page), std::string::npos) << page;
    ASSERT_EQ(Run({"-y", "--layout", "plain", "-p", "2,128-", "pages.pdf"}), 0) << m_err;
    rtf = ReadFile(Path("pages.rtf"));
    for (const char *page : {"Sheet 2", "Sheet 128", "Sheet 130"})
        EXPECT_NE(rtf.find(page), std::string::npos) << page;
    EXPECT_EQ(rtf.find("Sheet 3"), std::string::npos);

    EXPECT_EQ(Run({"-y", "-p", "131-", "pages.pdf"}), 1);
    EXPECT_NE(m_err.find("pages.pdf: none of the pages asked for is in the file (it has 130)"), std::string::npos)
        << m_err;
    for (const char *list : {"abc", "0", "99999999999"}) {
        EXPECT_EQ(Run({"-y", "-p", list, "pages.pdf"}), 2) << list;
        EXPECT_EQ(m_out, "");
    }
}

// Two inputs with one base name: the second is reported before anything converts, alone and
// in a parallel run, and the first output stays the first file's.
TEST_F(RobustnessCli, TwoInputsForOneOutputAreReported)
{
    ASSERT_EQ(mkdir(Path("a").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(Path("b").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(Path("out").c_str(), 0700), 0);
    WritePdf("a/x.pdf", "First x");
    WritePdf("b/x.pdf", "Second x");
    for (const char *jobs : {"1", "2"}) {
        SCOPED_TRACE(jobs);
        EXPECT_EQ(Run({"-y", "-j", jobs, "-o", "out", "a/x.pdf", "b/x.pdf"}), 1);
        EXPECT_EQ(m_out, "a/x.pdf: written out/x.rtf\n");
        EXPECT_NE(m_err.find("b/x.pdf: not converted: 'out/x.rtf' is already the output of 'a/x.pdf'"),
                  std::string::npos)
            << m_err;
        EXPECT_NE(ReadFile(Path("out/x.rtf")).find("First x"), std::string::npos);
    }
}

// A link planted under the kept XML's name is not followed: its target keeps its content.
TEST_F(RobustnessCli, KeptXmlNeverFollowsALink)
{
    WritePdf("a.pdf", "Linked");
    ASSERT_EQ(mkdir(Path("xml").c_str(), 0700), 0);
    { std::ofstream(Path("victim.txt")) << "precious"; }
    ASSERT_EQ(symlink(Path("victim.txt").c_str(), Path("xml/a.xml").c_str()), 0);
    EXPECT_EQ(Run({"-y", "--keep-xml", "xml", "a.pdf"}), 0) << m_err;
    EXPECT_EQ(ReadFile(Path("victim.txt")), "precious");
    EXPECT_NE(m_err.find("could not be kept"), std::string::npos) << m_err;
    EXPECT_NE(ReadFile(Path("a.rtf")).find("Linked"), std::string::npos);
}

} // namespace
