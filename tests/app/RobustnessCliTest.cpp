// orvane-pdf2word against hostile files and hostile surroundings: metadata written to break
// the RTF, names that clash, links planted under output names, killed runs.

#include "platform/Process.h"
#include "platform/RunFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPdf.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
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

// Recognised text over a scan (render mode 3 over a picture filling the page) is the page's
// text, with or without the pictures; hidden text elsewhere, or over a small picture, stays out.
TEST_F(RobustnessCli, InvisibleTextOverAScanIsThePagesText)
{
    const std::string scan = "q 612 0 0 792 0 0 cm BI /W 2 /H 2 /CS /G /BPC 8 ID \xF0\xE0\xD0\xC0 EI Q\n";
    const std::string logo = "q 60 0 0 60 40 40 cm BI /W 2 /H 2 /CS /G /BPC 8 ID \xF0\xE0\xD0\xC0 EI Q\n";
    const std::string hidden = "BT 3 Tr /F1 12 Tf 72 700 Td (Recognised words) Tj ET\n";
    const struct
    {
        std::string m_content;
        bool m_kept;
    } cases[] = {
        {scan + hidden, true},
        {hidden, false},
        {logo + hidden, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.m_content.substr(0, 20));
        CTestPdf pdf;
        pdf.AddFont("F1", "Helvetica");
        pdf.AddPage(612, 792, c.m_content + "BT 0 Tr /F1 12 Tf 72 600 Td (Visible) Tj ET");
        ASSERT_TRUE(pdf.Save(Path("scan.pdf")));
        for (const char *pictures : {"--overwrite", "--no-pictures"}) {
            ASSERT_EQ(Run({"-y", pictures, "scan.pdf"}), 0) << m_err;
            const std::string rtf = ReadFile(Path("scan.rtf"));
            EXPECT_EQ(rtf.find("Recognised words") != std::string::npos, c.m_kept) << pictures;
            EXPECT_NE(rtf.find("Visible"), std::string::npos) << pictures;
        }
    }
}

// An office scanner's page: the scan stored sideways on a page turned by 270 degrees, its
// recognised text hidden over it in a CID font of the reader's (Identity-H, a Unicode map), set
// upright for the turned page by the text matrix or by the transformation, or left upright in
// the page's own frame.
TEST_F(RobustnessCli, TurnedScanKeepsItsRecognisedText)
{
    const std::string unicodeMap = "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /U def "
                                   "1 begincodespacerange <0000> <FFFF> endcodespacerange "
                                   "1 beginbfrange <0020> <007E> <0020> endbfrange endcmap "
                                   "CMapName currentdict /CMap defineresource pop end end";
    const std::string font = "<< /Type /Font /Subtype /Type0 /BaseFont /Arial /Encoding /Identity-H /ToUnicode {stream} "
                             "/DescendantFonts [<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Arial /DW 500 "
                             "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> "
                             "/FontDescriptor << /Type /FontDescriptor /FontName /Arial /Flags 32 /FontBBox [0 -200 1000 900] "
                             "/ItalicAngle 0 /Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 >> >>] >>";
    std::string words;
    for (char c : std::string("Invoice paid in full"))
        words += "00" + std::string(1, "0123456789ABCDEF"[c >> 4]) + "0123456789ABCDEF"[c & 15];
    const std::string scan = "q 612 0 0 792 0 0 cm BI /W 2 /H 2 /CS /G /BPC 8 ID \xF0\xE0\xD0\xC0 EI Q\n";
    const struct
    {
        const char *m_name;
        std::string m_text;
    } cases[] = {
        {"turned by the text matrix", "BT 3 Tr /C 12 Tf 0 -1 1 0 100 700 Tm <" + words + "> Tj ET"},
        {"turned by the transformation", "q 0 -1 1 0 0 792 cm BT 3 Tr /C 12 Tf 100 100 Td <" + words + "> Tj ET Q"},
        {"upright on the page, across it as it is seen", "BT 3 Tr /C 12 Tf 100 700 Td <" + words + "> Tj ET"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.m_name);
        CTestPdf pdf;
        pdf.AddFontObject("C", font, unicodeMap);
        pdf.AddPage(612, 792, scan + c.m_text, 270);
        ASSERT_TRUE(pdf.Save(Path("turned.pdf")));
        for (const char *pictures : {"--overwrite", "--no-pictures"}) {
            ASSERT_EQ(Run({"-y", pictures, "turned.pdf"}), 0) << m_err;
            const std::string rtf = ReadFile(Path("turned.rtf"));
            EXPECT_NE(rtf.find("Invoice paid in full"), std::string::npos) << pictures;
            // The page as it is seen: turned, so wider than high.
            EXPECT_NE(rtf.find("\\paperw15840\\paperh12240"), std::string::npos) << pictures;
        }
    }
}

// The program started in the background with its streams in files; its process id.
pid_t Start(std::vector<std::string> args, const std::string &folder, const std::vector<std::string> &environment)
{
    args.insert(args.begin(), ORVANE_PDF2WORD);
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0)
            _exit(127);
        for (const std::string &entry : environment)
            putenv(const_cast<char *>(entry.c_str()));
        if (!freopen("stdout.txt", "w", stdout) || !freopen("stderr.txt", "w", stderr))
            _exit(127);
        std::vector<char *> argv;
        for (std::string &arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

// The children of a process, from every one of its threads.
std::vector<pid_t> ChildrenOf(pid_t pid)
{
    std::vector<pid_t> children;
    for (const std::string &task : FolderEntries("/proc/" + std::to_string(pid) + "/task")) {
        std::istringstream in(ReadFile("/proc/" + std::to_string(pid) + "/task/" + task + "/children"));
        for (pid_t child; in >> child;)
            children.push_back(child);
    }
    return children;
}

bool IsAlive(pid_t pid)
{
    // A zombie no longer runs.
    const std::string status = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    const size_t paren = status.rfind(')');
    return paren != std::string::npos && status.size() > paren + 2 && status[paren + 2] != 'Z';
}

template <class TCondition>
bool WaitUntil(TCondition condition)
{
    for (int tick = 0; tick < 3000; ++tick) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

bool HasEntryStarting(const std::string &folder, const std::string &prefix)
{
    for (const std::string &name : FolderEntries(folder))
        if (name.rfind(prefix, 0) == 0)
            return true;
    return false;
}

// A parallel run killed outright: its workers die with it, and the next run removes what they
// left in the output folder and the temporary folder.
TEST_F(RobustnessCli, AKilledRunTakesItsWorkersAndTheNextRunCleansUp)
{
    WritePdf("long1.pdf", "Long one", 400);
    WritePdf("long2.pdf", "Long two", 400);
    WritePdf("short.pdf", "Short");
    ASSERT_EQ(mkdir(Path("out").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(Path("tmp").c_str(), 0700), 0);
    const std::string tmp = "TMPDIR=" + Path("tmp");
    const pid_t pid = Start({"-j", "2", "-o", "out", "long1.pdf", "long2.pdf"}, m_folder.Root(), {tmp});
    ASSERT_GT(pid, 0);
    std::vector<pid_t> workers;
    ASSERT_TRUE(WaitUntil([&] {
        workers = ChildrenOf(pid);
        return workers.size() == 2 && HasEntryStarting(Path("tmp"), "orvane-run-");
    }));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsAlive(workers[0]) && !IsAlive(workers[1]); }))
        << "the workers outlived their parent";
    EXPECT_TRUE(HasEntryStarting(Path("out"), ".orvane-batch-"));
    EXPECT_TRUE(HasEntryStarting(Path("tmp"), "orvane-run-"));

    EXPECT_EQ(Run({"-o", "out", "short.pdf"}, {tmp}), 0) << m_err;
    EXPECT_EQ(FolderEntries(Path("out")), std::vector<std::string>{"short.rtf"});
    EXPECT_EQ(FolderEntries(Path("tmp")), std::vector<std::string>{});
}

// SIGINT, SIGTERM or SIGHUP to the parent alone (not its group) stops the workers after their
// page: the long files are not converted, nothing partial is left, the status is 1.
TEST_F(RobustnessCli, StopSignalsToTheParentStopTheWorkers)
{
    // Long enough that neither file can finish between the start of its pages and the signal.
    WritePdf("long1.pdf", "Long one", 3000);
    WritePdf("long2.pdf", "Long two", 3000);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        const std::string out = Path("out" + std::to_string(signal));
        ASSERT_EQ(mkdir(out.c_str(), 0700), 0);
        const pid_t pid = Start({"-j", "2", "-o", out, "long1.pdf", "long2.pdf"}, m_folder.Root(), {});
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(WaitUntil([&] { return ChildrenOf(pid).size() == 2; }));
        // Both workers are writing their pages once both part files are there.
        ASSERT_TRUE(WaitUntil([&] { return FolderEntries(out).size() == 2; }));
        kill(pid, signal);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
        const std::string err = ReadFile(Path("stderr.txt"));
        EXPECT_NE(err.find("long1.pdf: not converted: stopped"), std::string::npos) << err;
        EXPECT_NE(err.find("long2.pdf: not converted: stopped"), std::string::npos) << err;
        EXPECT_TRUE(FolderEntries(out).empty());
    }
}

// The password read once from standard input reaches every worker; none of them has it on
// its command line.
TEST_F(RobustnessCli, APasswordFromStandardInputReachesEveryWorker)
{
    const std::string locked = std::string(ORVANE_FIXTURES) + "/encrypted.pdf";
    ASSERT_EQ(symlink(locked.c_str(), Path("copy.pdf").c_str()), 0);
    TProcessOptions options;
    options.m_stdinText = "secret\n";
    options.m_stdoutPath = Path("stdout.txt");
    options.m_stderrPath = Path("stderr.txt");
    options.m_workDir = m_folder.Root();
    const TProcessResult result =
        RunProcess({ORVANE_PDF2WORD, "-j", "2", "-o", ".", "--password-file", "-", locked, "copy.pdf"}, options);
    EXPECT_TRUE(result.Succeeded()) << ReadFile(Path("stderr.txt"));
    EXPECT_NE(ReadFile(Path("encrypted.rtf")).find("Locked text"), std::string::npos);
    EXPECT_NE(ReadFile(Path("copy.rtf")).find("Locked text"), std::string::npos);
}

// A file past the time limit fails with the reason; the next file still converts.
TEST_F(RobustnessCli, AFilePastTheTimeLimitFailsAndTheBatchGoesOn)
{
    WritePdf("long.pdf", "Long", 3000);
    WritePdf("short.pdf", "Short");
    EXPECT_EQ(Run({"-y", "--timeout", "1", "long.pdf", "short.pdf"}), 1);
    EXPECT_NE(m_err.find("long.pdf: not converted: stopped at the time limit of 1 s (--timeout)"), std::string::npos)
        << m_err;
    EXPECT_NE(m_out.find("short.pdf: written ./short.rtf"), std::string::npos) << m_out;
    EXPECT_TRUE(FolderEntries(m_folder.Root()).size() > 0);
    for (const std::string &name : FolderEntries(m_folder.Root()))
        EXPECT_EQ(name.find(".part-"), std::string::npos) << name;
}

// A page of 5,000 tiny pictures converts under the default limits: they are decoded in process,
// with no program started per picture, and all of them and the text are kept.
TEST_F(RobustnessCli, APageOfThousandsOfPicturesEnds)
{
    std::string content = "BT /F1 12 Tf 72 750 Td (Many pictures) Tj ET\n";
    for (int i = 0; i < 5000; ++i)
        content += "q 4 0 0 4 " + std::to_string(20 + (i % 100) * 5) + " " + std::to_string(100 + (i / 100) * 5) +
                   " cm BI /W 2 /H 2 /CS /G /BPC 8 ID \x10\x80\xF0\x40 EI Q\n";
    CTestPdf pdf;
    pdf.AddFont("F1", "Helvetica");
    pdf.AddPage(612, 792, content);
    ASSERT_TRUE(pdf.Save(Path("many|pictures.pdf")));
    EXPECT_EQ(Run({"-y", "many|pictures.pdf"}), 0) << m_err;
    const std::string rtf = ReadFile(Path("many|pictures.rtf"));
    EXPECT_TRUE(Balanced(rtf));
    EXPECT_NE(rtf.find("Many pictures"), std::string::npos);
    size_t pictures = 0;
    for (size_t at = rtf.find("{\\pict"); at != std::string::npos; at = rtf.find("{\\pict", at + 1))
        ++pictures;
    EXPECT_EQ(pictures, 5000u) << "a name with '|' still gets its pictures";
}

} // namespace
