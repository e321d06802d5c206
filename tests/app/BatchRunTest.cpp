// Batches: files converted in separate processes at once, reported in input order, bad files
// alone, and no partial output after Ctrl-C.

#include "app/Pdf2WordOptions.h"
#include "platform/Process.h"
#include "platform/RunFolder.h"
#include "tests/support/OfficeRoundTrip.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPdf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Working files are hidden; the final ones are not.
bool HasFinalFile(const std::string &folder)
{
    // Stops at the first name that does not start with a dot.
    for (const std::string &name : FolderEntries(folder))
        if (name[0] != '.')
            return true;
    return false;
}

// The stem, the number in two digits, and .pdf: ("locked", 13) gives locked13.pdf and ("file", 7)
// gives file07.pdf. Up to 99, the padding keeps input order and name order the same.
std::string Numbered(const char *stem, int n)
{
    char name[64];
    std::snprintf(name, sizeof name, "%s%02d.pdf", stem, n);
    return name;
}

class BatchRun : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.Create());
        ASSERT_EQ(mkdir(Path("out").c_str(), 0700), 0);
    }

    std::string Path(const std::string &name) const { return m_folder.Root() + "/" + name; }

    // A single page gets one line; with more pages, each page gets 50 lines at 12-unit leading, so
    // the output grows with the page count.
    void WritePdf(const std::string &name, const std::string &text, int pages = 1) const
    {
        CTestPdf pdf;
        pdf.AddFont("F1", "Helvetica");
        for (int page = 0; page < pages; ++page) {
            std::string content = "BT /F1 10 Tf 12 TL 56 770 Td\n";
            for (int line = 0; line < (pages > 1 ? 50 : 1); ++line)
                content += "(" + text + " line " + std::to_string(line) + ") Tj T*\n";
            pdf.AddPage(612, 792, content + "ET");
        }
        ASSERT_TRUE(pdf.Save(Path(name)));
    }

    CRunFolder m_folder;
};

TEST_F(BatchRun, TwentyFilesConvertBesideADamagedAndALockedOne)
{
    std::vector<std::string> args{ORVANE_PDF2WORD, "-j", "4", "-f", "doc", "-o", "out"};
    std::vector<std::string> good;
    for (int n = 1; n <= 20; ++n) {
        // File 6 is damaged and file 13 is locked; the other 18 must convert around them.
        const std::string name = Numbered(n == 6 ? "damaged" : n == 13 ? "locked" : "file", n);
        if (n == 6)
            std::ofstream(Path(name), std::ios::binary) << ReadFile(std::string(ORVANE_SAMPLES) + "/sample.pdf").substr(0, 400);
        else if (n == 13)
            std::ofstream(Path(name), std::ios::binary) << ReadFile(std::string(ORVANE_FIXTURES) + "/encrypted.pdf");
        else
            WritePdf(name, "Body of file " + std::to_string(n));
        if (n != 6 && n != 13)
            good.push_back(name);
        args.push_back(name);
    }
    TProcessOptions options;
    options.m_workDir = m_folder.Root();
    options.m_stdoutPath = Path("stdout");
    options.m_stderrPath = Path("stderr");
    // Two failures among 18 successes still exit with 1.
    EXPECT_EQ(RunProcess(args, options).m_exitCode, 1);
    const std::string out = ReadFile(Path("stdout"));
    const std::string err = ReadFile(Path("stderr"));
    std::string expected;
    std::vector<std::string> documents;
    for (const std::string &name : good) {
        const std::string base = name.substr(0, name.size() - 4);
        // One line per converted file, in input order even though four jobs run at once; the
        // failures go to stderr.
        expected += name + ": written out/" + base + ".doc\n";
        documents.push_back(base + ".doc");
    }
    EXPECT_EQ(out, expected);
    EXPECT_NE(err.find("damaged06.pdf: not a PDF, or damaged beyond repair\n"), std::string::npos) << err;
    EXPECT_NE(err.find("locked13.pdf: the PDF is protected by a password (use --password)\n"), std::string::npos) << err;
    // The output folder holds exactly the 18 documents, in the same order as the input.
    EXPECT_EQ(FolderEntries(Path("out")), documents) << "only the documents, nothing half-made or left over";

    // LibreOffice reads file07.doc back as text, so the file is a readable document and not just
    // something with that name.
    const std::string text = ConvertWithLibreOffice(Path("out/file07.doc"), "txt:Text", m_folder.Root());
    EXPECT_NE(NormalizedWords(ReadFile(text)).find("Body of file 7 line 0"), std::string::npos);
}

// Whenever Ctrl-C lands, every file under a final name is complete and nothing else is left.
TEST_F(BatchRun, CtrlCLeavesNoPartialOutput)
{
    for (int n = 1; n <= 8; ++n)
        WritePdf(Numbered("long", n), "Long file " + std::to_string(n), 150);
    // The batch runs once with one job and once with three at a time.
    for (const char *jobs : {"1", "3"}) {
        const std::string out = Path(std::string("out") + jobs);
        ASSERT_EQ(mkdir(out.c_str(), 0700), 0);
        std::vector<std::string> args{ORVANE_PDF2WORD, "-j", jobs, "-o", out};
        for (int n = 1; n <= 8; ++n)
            args.push_back(Path(Numbered("long", n)));
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // A group of its own, as a terminal's foreground job: Ctrl-C reaches every process in it.
            setpgid(0, 0);
            // stdout is discarded; stderr goes to the .err file for the "stopped" check.
            freopen("/dev/null", "w", stdout);
            freopen((out + ".err").c_str(), "w", stderr);
            std::vector<char *> argv;
            for (std::string &arg : args)
                argv.push_back(arg.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            // Reached only if execv fails.
            _exit(127);
        }
        // The group is set in the parent too, so it exists before kill(-pid) whichever process
        // runs first.
        setpgid(pid, pid);
        // Interrupted once the first file is out, with the others in progress or waiting.
        for (int tick = 0; tick < 6000 && !HasFinalFile(out); ++tick)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // SIGINT is sent as soon as a final file appears, or after at most 6000 × 10 ms, one
        // minute. The negative pid sends it to the whole group: the batch and each of its child
        // runs.
        kill(-pid, SIGINT);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // An interrupted batch exits with status 1 rather than dying by the signal.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << jobs << ": status " << status;
        const std::vector<std::string> names = FolderEntries(out);
        EXPECT_FALSE(names.empty()) << jobs;
        for (const std::string &name : names) {
            const std::string rtf = ReadFile(out + "/" + name);
            // Only names like long03.rtf may remain; a hidden working file left behind would fail
            // here.
            EXPECT_EQ(name.substr(0, 4) + name.substr(name.size() - 4), "long.rtf") << jobs << ": " << name;
            EXPECT_EQ(rtf.rfind("{\\rtf", 0), 0u) << name;
            // The text reaches the last 4000 bytes, so the file was not cut short after its start.
            EXPECT_NE(rtf.find("Long file", rtf.size() > 4000 ? rtf.size() - 4000 : 0), std::string::npos) << name;
            // The last character other than a line break must be the last '}', the one that closes
            // the document.
            EXPECT_EQ(rtf.find_last_not_of("\r\n"), rtf.rfind('}')) << name << " is not complete";
        }
        // The run reports that it stopped.
        EXPECT_NE(ReadFile(out + ".err").find(": not converted: stopped\n"), std::string::npos) << jobs;
    }
}

TEST(BatchRunOptions, ChildRunsGetTheOptionsWithoutTheFiles)
{
    TPdf2WordOptions options;
    std::string error;
    // "--layout=plain" is split into two arguments, both passwords are left out, and "--" makes
    // "-b.pdf" a file name.
    ASSERT_TRUE(ParsePdf2WordOptions({"-o", "x", "a.pdf", "--layout=plain", "--password=pw", "-j", "2", "-y",
                                      "--password", "pw2", "--", "-b.pdf"},
                                     options, error));
    // The password goes to the children through a pipe, never on their command line.
    EXPECT_EQ(options.m_optionArgs, (std::vector<std::string>{"-o", "x", "--layout", "plain", "-j", "2", "-y"}));
    // The later --password wins.
    EXPECT_EQ(options.m_password, "pw2");
    EXPECT_EQ(options.m_files, (std::vector<std::string>{"a.pdf", "-b.pdf"}));
    EXPECT_EQ(options.m_jobs, 2);
}

} // namespace
