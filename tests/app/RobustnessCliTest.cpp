// orvane-pdf2word against hostile files and hostile surroundings: metadata written to break
// the RTF, names that clash, links planted under output names, killed runs.

#include "platform/Process.h"
#include "platform/RunFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPdf.h"

#include <gtest/gtest.h>
#include <zlib.h>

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
    EXPECT_EQ(Run({"-y", "--keep-xml", "xml", "a.pdf"}), 1) << m_err;
    EXPECT_EQ(ReadFile(Path("victim.txt")), "precious");
    EXPECT_NE(m_err.find("a.pdf: the intermediate XML could not be kept as 'xml/a.xml' (the document was written)\n"),
              std::string::npos)
        << m_err;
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

// A page that never ends: ten forms, each drawing the one before ten times over, make ten
// billion drawings of a few bytes. Nothing finishes it; only a stop or a bound ends it.
void WriteNeverEndingPdf(const std::string &path)
{
    CTestPdf pdf;
    pdf.AddFont("F1", "Helvetica");
    pdf.AddXObject("X0", "/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "q Q");
    for (int level = 1; level < 10; ++level) {
        std::string content;
        for (int i = 0; i < 10; ++i)
            content += "/X" + std::to_string(level - 1) + " Do\n";
        pdf.AddXObject("X" + std::to_string(level), "/Type /XObject /Subtype /Form /BBox [0 0 10 10]", content);
    }
    pdf.AddPage(612, 792, "BT /F1 12 Tf 72 700 Td (Endless) Tj ET /X9 Do");
    ASSERT_TRUE(pdf.Save(path));
}

// A worker is inside its file once its own run folder exists: the run folder of the file
// (made by the parent in TMPDIR) holds the worker's.
bool AWorkerConverts(const std::string &tmp)
{
    for (const std::string &fileFolder : FolderEntries(tmp))
        if (HasEntryStarting(tmp + "/" + fileFolder + "/tmpd", "orvane-run-"))
            return true;
    return false;
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A parallel run killed outright: its workers die with it, and the next run removes what they
// left in the output folder and the temporary folder.
TEST_F(RobustnessCli, AKilledRunTakesItsWorkersAndTheNextRunCleansUp)
{
    WriteNeverEndingPdf(Path("long1.pdf"));
    WriteNeverEndingPdf(Path("long2.pdf"));
    WritePdf("short.pdf", "Short");
    ASSERT_EQ(mkdir(Path("out").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(Path("tmp").c_str(), 0700), 0);
    const std::string tmp = "TMPDIR=" + Path("tmp");
    const pid_t pid = Start({"-j", "2", "-o", "out", "long1.pdf", "long2.pdf"}, m_folder.Root(), {tmp});
    ASSERT_GT(pid, 0);
    std::vector<pid_t> workers;
    ASSERT_TRUE(WaitUntil([&] {
        workers = ChildrenOf(pid);
        return workers.size() == 2 && AWorkerConverts(Path("tmp"));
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

// SIGINT, SIGTERM or SIGHUP to the parent alone (not its group), once, while both workers are
// in a page that never ends: the run ends within 2 s, says "stopped", and leaves nothing in the
// output folder or the temporary folder; the status is 1.
TEST_F(RobustnessCli, OneStopSignalEndsAPageThatNeverEnds)
{
    WriteNeverEndingPdf(Path("endless1.pdf"));
    WriteNeverEndingPdf(Path("endless2.pdf"));
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        const std::string out = Path("out" + std::to_string(signal));
        const std::string tmp = Path("tmp" + std::to_string(signal));
        ASSERT_EQ(mkdir(out.c_str(), 0700), 0);
        ASSERT_EQ(mkdir(tmp.c_str(), 0700), 0);
        const pid_t pid = Start({"-j", "2", "-o", out, "endless1.pdf", "endless2.pdf"}, m_folder.Root(),
                                {"TMPDIR=" + tmp});
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(WaitUntil([&] { return AWorkerConverts(tmp); }));
        const auto start = std::chrono::steady_clock::now();
        kill(pid, signal);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_LT(SecondsSince(start), 2.0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
        const std::string err = ReadFile(Path("stderr.txt"));
        EXPECT_NE(err.find("endless1.pdf: not converted: stopped"), std::string::npos) << err;
        EXPECT_NE(err.find("endless2.pdf: not converted: stopped"), std::string::npos) << err;
        EXPECT_NE(err.find("orvane-pdf2word: stopped"), std::string::npos) << err;
        EXPECT_EQ(FolderEntries(out), std::vector<std::string>{});
        EXPECT_EQ(FolderEntries(tmp), std::vector<std::string>{});
    }
}

// The whole command line of every process of a run, the run itself and its helpers included.
std::string CommandLinesOf(pid_t pid)
{
    std::string text = ReadFile("/proc/" + std::to_string(pid) + "/cmdline");
    for (pid_t child : ChildrenOf(pid))
        text += CommandLinesOf(child);
    return text;
}

// A password given on the command line is gone from it once the program runs: neither the
// program nor its prepared copies nor the workers show it to ps.
TEST_F(RobustnessCli, NoProcessShowsThePassword)
{
    WriteNeverEndingPdf(Path("endless.pdf"));
    ASSERT_EQ(mkdir(Path("tmp").c_str(), 0700), 0);
    for (const char *form : {"--password", "--password=Zebra-Secret-77"}) {
        SCOPED_TRACE(form);
        std::vector<std::string> args = {"-y", form};
        if (std::string(form) == "--password")
            args.push_back("Zebra-Secret-77");
        args.push_back("endless.pdf");
        const pid_t pid = Start(args, m_folder.Root(), {"TMPDIR=" + Path("tmp")});
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(WaitUntil([&] { return AWorkerConverts(Path("tmp")); }));
        const std::string lines = CommandLinesOf(pid);
        EXPECT_NE(lines.find("endless.pdf"), std::string::npos) << "the command lines were read";
        EXPECT_EQ(lines.find("Zebra-Secret"), std::string::npos) << lines;
        kill(pid, SIGTERM);
        ASSERT_EQ(waitpid(pid, nullptr, 0), pid);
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

// A file past the time limit fails with the reason; the next file still converts, and the
// killed worker's run folder (its copy of the PDF) is gone when the run ends.
TEST_F(RobustnessCli, AFilePastTheTimeLimitFailsAndTheBatchGoesOn)
{
    WriteNeverEndingPdf(Path("long.pdf"));
    WritePdf("short.pdf", "Short");
    ASSERT_EQ(mkdir(Path("tmp").c_str(), 0700), 0);
    EXPECT_EQ(Run({"-y", "--timeout", "1", "long.pdf", "short.pdf"}, {"TMPDIR=" + Path("tmp")}), 1);
    EXPECT_NE(m_err.find("long.pdf: not converted: stopped at the time limit of 1 s (--timeout)"), std::string::npos)
        << m_err;
    EXPECT_NE(m_out.find("short.pdf: written ./short.rtf"), std::string::npos) << m_out;
    EXPECT_TRUE(FolderEntries(m_folder.Root()).size() > 0);
    for (const std::string &name : FolderEntries(m_folder.Root()))
        EXPECT_EQ(name.find(".part-"), std::string::npos) << name;
    EXPECT_EQ(FolderEntries(Path("tmp")), std::vector<std::string>{});
}

// A Flate stream that unpacks to `megabytes` MB of zero bytes: one megabyte packed after a full
// flush (which makes its blocks stand alone) repeated, then the end of the stream.
std::string ZerosPacked(int megabytes)
{
    const std::string zeros(size_t{1} << 20, '\0');
    std::string out(size_t{1} << 16, '\0');
    z_stream zip = {};
    deflateInit(&zip, 9);
    const auto pack = [&](int flush) {
        zip.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zeros.data()));
        zip.avail_in = flush == Z_FINISH ? 0 : static_cast<uInt>(zeros.size());
        zip.next_out = reinterpret_cast<Bytef *>(out.data());
        zip.avail_out = static_cast<uInt>(out.size());
        deflate(&zip, flush);
        return out.substr(0, out.size() - zip.avail_out);
    };
    const std::string first = pack(Z_FULL_FLUSH);
    const std::string block = first.substr(2);
    std::string packed = first;
    for (int i = 1; i < megabytes; ++i)
        packed += block;
    packed += pack(Z_FINISH);
    deflateEnd(&zip);
    return packed;
}

// Content that unpacks to hundreds of megabytes, from a stream of a few hundred kilobytes, is refused with its
// reason long before the time limit; the reader's messages about it stay few.
TEST_F(RobustnessCli, ADecompressionBombIsRefusedWithItsReason)
{
    const std::string packed = ZerosPacked(300);
    ASSERT_LT(packed.size(), 1000000u);
    CTestPdf pdf;
    pdf.AddFont("F1", "Helvetica");
    pdf.AddXObject("B", "/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Filter /FlateDecode", packed);
    pdf.AddPage(612, 792, "BT /F1 12 Tf 72 700 Td (Bomb) Tj ET /B Do");
    ASSERT_TRUE(pdf.Save(Path("bomb.pdf")));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Run({"-y", "bomb.pdf"}), 1);
    EXPECT_LT(SecondsSince(start), 60.0);
    EXPECT_NE(m_err.find("bomb.pdf: page 1 is refused: its content unpacks to more than 256 MB"), std::string::npos)
        << m_err;
    EXPECT_NE(access(Path("bomb.rtf").c_str(), F_OK), 0);
}

// A page that makes the PDF reader complain a million times: with -v its messages are the
// first and the last ones with the count of those left out, not a million lines.
TEST_F(RobustnessCli, TheReadersMessagesAboutAFileAreCapped)
{
    std::string content = "BT /F1 12 Tf 72 700 Td (Noisy) Tj ET\n";
    for (int i = 0; i < 200000; ++i)
        content += "zz ";
    CTestPdf pdf;
    pdf.AddFont("F1", "Helvetica");
    pdf.AddPage(612, 792, content);
    ASSERT_TRUE(pdf.Save(Path("noisy.pdf")));
    EXPECT_EQ(Run({"-y", "-v", "noisy.pdf"}), 0) << m_err.substr(0, 2000);
    EXPECT_NE(m_err.find("Unknown operator 'zz'"), std::string::npos) << m_err.substr(0, 2000);
    EXPECT_NE(m_err.find("more messages of the PDF reader left out"), std::string::npos) << m_err.substr(0, 2000);
    EXPECT_LT(m_err.size(), 64u * 1024) << "the log is bounded";
    EXPECT_NE(ReadFile(Path("noisy.rtf")).find("Noisy"), std::string::npos);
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

// What is wrong with an input or a path is said plainly, and before any work: a FIFO or a
// device is no PDF file, a report that cannot be written stops the call before it converts,
// a PDF packed with a compression the reader does not know says so.
TEST_F(RobustnessCli, InputsAndPathsAreJudgedBeforeTheWork)
{
    ASSERT_EQ(mkfifo(Path("pipe.pdf").c_str(), 0600), 0);
    EXPECT_EQ(Run({"-o", ".", "pipe.pdf", "/dev/zero"}), 1);
    EXPECT_NE(m_err.find("pipe.pdf: not a regular file"), std::string::npos) << m_err;
    EXPECT_NE(m_err.find("/dev/zero: not a regular file"), std::string::npos) << m_err;

    WritePdf("a.pdf", "Kept");
    ASSERT_EQ(mkdir(Path("out").c_str(), 0700), 0);
    for (const char *report : {"missing/run.json", "out"}) {
        SCOPED_TRACE(report);
        EXPECT_EQ(Run({"-o", "out", "--report", report, "a.pdf"}), 2);
        EXPECT_NE(m_err.find(std::string("cannot write the report '") + report + "'"), std::string::npos) << m_err;
        EXPECT_EQ(FolderEntries(Path("out")), std::vector<std::string>{});
    }

    // Every object lies in an object stream packed with Brotli.
    const std::string brotli = "%PDF-1.7\n"
                               "1 0 obj << /Type /ObjStm /N 1 /First 4 /Filter /BrotliDecode /Length 8 >>\n"
                               "stream\nABCDEFGH\nendstream\nendobj\n"
                               "2 0 obj << /Type /XRef /Size 4 /W [1 2 1] /Root 3 0 R /Filter /BrotliDecode /Length 8 >>\n"
                               "stream\nIJKLMNOP\nendstream\nendobj\n"
                               "startxref\n118\n%%EOF\n";
    std::ofstream(Path("brotli.pdf"), std::ios::binary) << brotli;
    EXPECT_EQ(Run({"-y", "brotli.pdf"}), 1);
    EXPECT_NE(m_err.find("brotli.pdf: the PDF uses an unsupported compression (Brotli)"), std::string::npos) << m_err;
}

// The office step of -f doc, stopped by one signal: the office and its helper end within 2 s,
// the file is "stopped", and neither the output folder nor the temporary folder keeps
// anything (the office's own temporary files included).
class RobustnessOfficeCli : public RobustnessCli
{
};

// The office works once its helper has a request, in the run's folder.
bool TheOfficeRuns(const std::string &tmp)
{
    for (const std::string &folder : FolderEntries(tmp))
        if (access((tmp + "/" + folder + "/request").c_str(), F_OK) == 0)
            return true;
    return false;
}

TEST_F(RobustnessOfficeCli, OneStopSignalEndsTheOfficeStep)
{
    WritePdf("letter.pdf", "Dear reader");
    ASSERT_EQ(mkdir(Path("out").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(Path("tmp").c_str(), 0700), 0);
    const pid_t pid = Start({"-f", "doc", "-o", "out", "letter.pdf"}, m_folder.Root(), {"TMPDIR=" + Path("tmp")});
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitUntil([&] { return TheOfficeRuns(Path("tmp")); }));
    const auto start = std::chrono::steady_clock::now();
    kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_LT(SecondsSince(start), 2.0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    const std::string err = ReadFile(Path("stderr.txt"));
    EXPECT_NE(err.find("letter.pdf: not converted: stopped"), std::string::npos) << err;
    EXPECT_EQ(err.find("install"), std::string::npos) << err;
    EXPECT_EQ(FolderEntries(Path("out")), std::vector<std::string>{});
    EXPECT_EQ(FolderEntries(Path("tmp")), std::vector<std::string>{});
}

} // namespace
