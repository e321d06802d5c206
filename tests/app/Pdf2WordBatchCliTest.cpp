// orvane-pdf2word as batch scripts use it: the JSON report, folder trees, lists of files,
// quiet runs.

#include "platform/Process.h"
#include "platform/RunFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPdf.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace {

// A fixture that needs a password, given by its full path, so its report record carries that full
// path as the input.
const std::string g_locked = std::string(ORVANE_FIXTURES) + "/encrypted.pdf";

// Prints one line per record of a report: input|status|reason|output|pages|kept|left out|
// fonts substituted|whether the time and memory were measured. Fails (non-zero) on anything but valid JSON.
const char *const kReadReport =
    "import json, sys\n"
    "for r in json.load(open(sys.argv[1])):\n"
    "    print('|'.join(str(r[k]) for k in ('input', 'status', 'reason', 'output', 'pages', 'pictures_kept',\n"
    "          'pictures_left_out', 'fonts_substituted')) + '|' + str(r['seconds'] > 0 and r['peak_memory_kb'] > 0))\n";

class Pdf2WordCliBatch : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.Create()); }

    std::string Path(const std::string &name) const { return m_folder.Root() + "/" + name; }

    // Page 1 carries the given text in the given font. Page 2 carries an inline 2x1 RGB picture
    // written in hex, which the reports below count as one kept picture.
    void WritePdf(const std::string &name, const std::string &text, const std::string &font = "Helvetica")
    {
        CTestPdf pdf;
        pdf.AddFont("F1", font);
        pdf.AddPage(612, 792, "BT /F1 12 Tf 72 700 Td (" + text + ") Tj ET");
        pdf.AddPage(612, 792, "BT /F1 12 Tf 72 700 Td (Second page) Tj ET q 90 0 0 60 100 100 cm "
                              "BI /W 2 /H 1 /BPC 8 /CS /RGB /F /AHx ID FF0000 0000FF > EI Q");
        ASSERT_TRUE(pdf.Save(Path(name)));
    }

    int Run(std::vector<std::string> args, const std::string &input = std::string())
    {
        // The program path is put first, so callers pass only the arguments.
        args.insert(args.begin(), ORVANE_PDF2WORD);
        TProcessOptions options;
        options.m_stdoutPath = Path("stdout.txt");
        options.m_stderrPath = Path("stderr.txt");
        // The tool runs inside the run folder, so relative names such as "./a.rtf" in the
        // expectations resolve there.
        options.m_workDir = m_folder.Root();
        options.m_stdinText = input;
        const TProcessResult result = RunProcess(args, options);
        m_out = ReadFile(Path("stdout.txt"));
        m_err = ReadFile(Path("stderr.txt"));
        // A process that did not exit normally gives -1, which no expected status matches.
        return result.m_kind == TProcessResult::Exited ? result.m_exitCode : -1;
    }

    // The report's records as kReadReport prints them; empty when it is not valid JSON.
    std::string ReadReport(const std::string &report)
    {
        // The temporary stream is flushed and closed at the end of this statement, before python
        // reads the script.
        std::ofstream(Path("read_report.py")) << kReadReport;
        TProcessOptions options;
        options.m_stdoutPath = Path("records.txt");
        options.m_stderrPath = Path("records.err");
        options.m_workDir = m_folder.Root();
        // A failure here, such as JSON that will not parse, gives an empty string, which no
        // expectation equals.
        if (!RunProcess({"python3", Path("read_report.py"), report}, options).Succeeded())
            return std::string();
        return ReadFile(Path("records.txt"));
    }

    CRunFolder m_folder;
    std::string m_out;
    std::string m_err;
};

TEST_F(Pdf2WordCliBatch, ReportHasOneRecordPerInputInOrderWithStatusAndReason)
{
    WritePdf("plain.pdf", "Plain text", "QuuxSans-Bold");
    std::ofstream(Path("garbage.pdf")) << "not a pdf";
    // The exit status is 1 because three of the four inputs fail. Records follow the order of the
    // arguments. Only missing.pdf ends in False, since no time or memory is measured for a file
    // that is not there. The unknown font face shows up as substituted in plain.pdf's record.
    EXPECT_EQ(Run({"-o", ".", "--report", "report.json", "garbage.pdf", g_locked, "plain.pdf", "missing.pdf"}), 1);
    EXPECT_EQ(ReadReport("report.json"),
              "garbage.pdf|failed|not a PDF, or damaged beyond repair|None|0|0|0|[]|True\n" + g_locked +
                  "|failed|the PDF is protected by a password (use --password)|None|0|0|0|[]|True\n"
                  "plain.pdf|converted|None|./plain.rtf|2|1|0|['QuuxSans-Bold']|True\n"
                  "missing.pdf|failed|no such file|None|0|0|0|[]|False\n")
        << ReadFile(Path("report.json"));
    // No name containing ".part" may remain in the folder after the run, even for the files that
    // failed.
    for (const std::string &entry : FolderEntries(m_folder.Root()))
        EXPECT_EQ(entry.find(".part"), std::string::npos) << entry;
}

TEST_F(Pdf2WordCliBatch, ReportOnStandardOutputLeavesItToTheJson)
{
    WritePdf("a.pdf", "Alpha");
    // "--report -" sends the JSON to standard output.
    ASSERT_EQ(Run({"-y", "--report", "-", "a.pdf"}), 0) << m_err;
    std::ofstream(Path("stdout.json")) << m_out;
    EXPECT_EQ(ReadReport("stdout.json"), "a.pdf|converted|None|./a.rtf|2|1|0|[]|True\n") << m_out;
    // The per-file line goes to standard error instead, so standard output is nothing but the JSON
    // that python parses as a whole.
    EXPECT_NE(m_err.find("a.pdf: written ./a.rtf\n"), std::string::npos) << m_err;
}

TEST_F(Pdf2WordCliBatch, FolderTreeIsMirroredUnderTheOutputFolder)
{
    // The tree contains a hidden folder and, at a lower level, a non-PDF file, and neither may
    // give any output.
    for (const char *folder : {"tree", "tree/sub", "tree/sub/deeper", "tree/.hidden", "out"})
        ASSERT_EQ(mkdir(Path(folder).c_str(), 0777), 0);
    WritePdf("tree/a.pdf", "Top");
    // An upper-case extension still counts as a PDF.
    WritePdf("tree/sub/b.PDF", "Middle");
    WritePdf("tree/sub/deeper/c.pdf", "Bottom");
    WritePdf("tree/.hidden/d.pdf", "Hidden");
    std::ofstream(Path("tree/sub/notes.txt")) << "not a pdf";

    // Without -r, a folder argument is a failure with status 1.
    EXPECT_EQ(Run({"-o", "out", "tree"}), 1);
    EXPECT_NE(m_err.find("tree: a folder (use -r to convert the PDF files below it)\n"), std::string::npos) << m_err;

    // An output folder that cannot be made stops the call before any file.
    std::ofstream(Path("blocker")) << "a file";
    // "blocker" is a file, so "blocker/out" cannot be made; standard error then holds that one
    // message and nothing about any file.
    EXPECT_EQ(Run({"-r", "-o", "blocker/out", "tree"}), 1);
    EXPECT_EQ(m_err, "orvane-pdf2word: cannot create the output folder 'blocker/out'\n");

    // The trailing slash on "tree/" does not show in the printed input paths such as "tree/a.pdf".
    ASSERT_EQ(Run({"-r", "-o", "out", "tree/"}), 0) << m_err;
    const struct
    {
        const char *m_output;
        const char *m_text;
    } kCases[] = {{"out/a.rtf", "Top"}, {"out/sub/b.rtf", "Middle"}, {"out/sub/deeper/c.rtf", "Bottom"}};
    for (const auto &c : kCases)
        EXPECT_NE(ReadFile(Path(c.m_output)).find(c.m_text), std::string::npos) << c.m_output;
    // Only a.rtf and sub are here: the hidden folder's PDF and notes.txt produced nothing.
    EXPECT_EQ(FolderEntries(Path("out")), (std::vector<std::string>{"a.rtf", "sub"}));
    EXPECT_EQ(FolderEntries(Path("out/sub")), (std::vector<std::string>{"b.rtf", "deeper"}));
    // Each written file prints one line on standard output, in the order a, sub/b, sub/deeper/c.
    EXPECT_EQ(m_out, "tree/a.pdf: written out/a.rtf\ntree/sub/b.PDF: written out/sub/b.rtf\n"
                     "tree/sub/deeper/c.pdf: written out/sub/deeper/c.rtf\n");
}

// A rerun with --skip-existing converts only what is missing: the files whose output is there
// are skipped, left as they are and counted as no failure.
TEST_F(Pdf2WordCliBatch, ARerunSkipsWhatExists)
{
    WritePdf("a.pdf", "Alpha");
    WritePdf("b.pdf", "Beta");
    ASSERT_EQ(Run({"-o", "out", "a.pdf", "b.pdf"}), 0) << m_err;
    // The existing output is replaced with a marker that must survive the rerun, and b's output is
    // removed so the rerun has one file to make.
    std::ofstream(Path("out/a.rtf")) << "left alone";
    ASSERT_EQ(unlink(Path("out/b.rtf").c_str()), 0);
    // Exit 0 shows that a skipped file does not count as a failure.
    EXPECT_EQ(Run({"--skip-existing", "-o", "out", "--report", "run.json", "a.pdf", "b.pdf"}), 0) << m_err;
    EXPECT_EQ(m_out, "a.pdf: skipped: 'out/a.rtf' exists\nb.pdf: written out/b.rtf\n");
    EXPECT_EQ(m_err, "");
    EXPECT_EQ(ReadFile(Path("out/a.rtf")), "left alone");
    EXPECT_NE(ReadFile(Path("out/b.rtf")).find("Beta"), std::string::npos);
    // The report marks the skipped file with status "skipped".
    EXPECT_NE(ReadFile(Path("run.json")).find("\"status\": \"skipped\""), std::string::npos) << ReadFile(Path("run.json"));
}

TEST_F(Pdf2WordCliBatch, ListsAreReadFromFilesAndStandardInput)
{
    ASSERT_EQ(mkdir(Path("out").c_str(), 0777), 0);
    WritePdf("one.pdf", "One");
    // This name contains a line break, which only a NUL-separated list can carry.
    WritePdf("line\nbreak.pdf", "Two");
    // The first list is NUL-separated and 23 bytes long (7 for "one.pdf", one NUL, 14 for the name
    // with the line break, one NUL). The second is line-separated with a CRLF and a blank line,
    // and its missing.pdf fails. The third is written to list.txt and read with --null.
    const struct
    {
        std::vector<std::string> m_args;
        std::string m_list;
        const char *m_expected;
        const char *m_errors;
    } kCases[] = {
        {{"--files-from", "-", "-0"}, std::string("one.pdf\0line\nbreak.pdf\0", 23),
         "one.pdf: written out/one.rtf\nline\nbreak.pdf: written out/line\nbreak.rtf\n", ""},
        {{"--files-from", "-"}, "one.pdf\r\n\nmissing.pdf\n", "one.pdf: written out/one.rtf\n",
         "missing.pdf: no such file\n"},
        {{"--files-from", "list.txt", "--null"}, std::string("one.pdf\0", 8), "one.pdf: written out/one.rtf\n", ""},
    };
    for (const auto &c : kCases) {
        std::vector<std::string> args = c.m_args;
        args.insert(args.end(), {"-y", "-o", "out"});
        std::string input = c.m_list;
        // For the list.txt case the list is written in binary so its NUL is kept, and standard
        // input is left empty.
        if (c.m_args[1] == "list.txt") {
            std::ofstream(Path("list.txt"), std::ios::binary) << c.m_list;
            input.clear();
        }
        // A case that expects errors exits with 1; every other case exits with 0.
        EXPECT_EQ(Run(args, input), *c.m_errors ? 1 : 0);
        EXPECT_EQ(m_out, c.m_expected) << m_err;
        EXPECT_EQ(m_err, c.m_errors);
    }
    EXPECT_NE(ReadFile(Path("out/line\nbreak.rtf")).find("Two"), std::string::npos);
    // A list file that cannot be read is a usage error with status 2, before any file is
    // converted.
    EXPECT_EQ(Run({"--files-from", "nowhere.txt"}), 2);
    EXPECT_EQ(m_err, "orvane-pdf2word: cannot read the list of files 'nowhere.txt'\n");
}

TEST_F(Pdf2WordCliBatch, VerbosityChoosesWhatIsPrinted)
{
    WritePdf("quux.pdf", "Unknown face", "QuuxSans-Bold");
    std::ofstream(Path("garbage.pdf")) << "not a pdf";
    const std::string written = "quux.pdf: written ./quux.rtf\n";
    // With one font, the singular "1 font is" is used.
    const std::string warning =
        "quux.pdf: 1 font is not known here and written as the closest common face: QuuxSans-Bold\n";
    const std::string failure = "garbage.pdf: not a PDF, or damaged beyond repair\n";
    const struct
    {
        const char *m_flag;
        std::string m_out;
        std::string m_err;
    } kCases[] = {{"-y", written, warning + failure}, {"-q", "", failure}};
    for (const auto &c : kCases) {
        EXPECT_EQ(Run({c.m_flag, "-y", "quux.pdf", "garbage.pdf"}), 1);
        EXPECT_EQ(m_out, c.m_out) << c.m_flag;
        EXPECT_EQ(m_err, c.m_err) << c.m_flag;
    }
    // The PDF reader's own complaints about the damaged file come with -v alone.
    EXPECT_EQ(Run({"-v", "-y", "quux.pdf", "garbage.pdf"}), 1);
    EXPECT_EQ(m_out, written);
    EXPECT_EQ(m_err.find(warning), 0u) << m_err;
    EXPECT_GT(m_err.size(), (warning + failure).size()) << m_err;
    EXPECT_EQ(m_err.substr(m_err.size() - failure.size()), failure);
}

TEST_F(Pdf2WordCliBatch, QuietPrintsErrorsAlone)
{
    WritePdf("a.pdf", "Alpha");
    // A quiet run that succeeds prints nothing at all and still writes the file.
    EXPECT_EQ(Run({"-q", "-y", "a.pdf"}), 0);
    EXPECT_EQ(m_out + m_err, "");
    EXPECT_NE(ReadFile(Path("a.rtf")).find("Alpha"), std::string::npos);
    EXPECT_EQ(Run({"--quiet", "-y", "a.pdf", "missing.pdf"}), 1);
    EXPECT_EQ(m_out, "");
    EXPECT_EQ(m_err, "missing.pdf: no such file\n");
    // -q together with -v is a usage error, status 2.
    EXPECT_EQ(Run({"-q", "-v", "a.pdf"}), 2);
}

} // namespace
