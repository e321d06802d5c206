// orvane-pdf2word run as a program: per-file results, exit status, odd file names.

#include "platform/Process.h"
#include "platform/RunFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPdf.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

class Pdf2WordCli : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.Create()); }

    std::string Path(const std::string &name) const { return m_folder.Root() + "/" + name; }

    // Writes a single-page PDF with the text in Helvetica.
    void WritePdf(const std::string &name, const std::string &text)
    {
        CTestPdf pdf;
        pdf.AddFont("F1", "Helvetica");
        pdf.AddPage(612, 792, "BT /F1 12 Tf 72 700 Td (" + text + ") Tj ET");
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

TEST_F(Pdf2WordCli, BadFilesFailAloneWhileTheOthersConvert)
{
    // The name starts with '-' and contains quotes, a shell variable and two non-ASCII bytes. The
    // "--" before the names stops "-odd ..." from being read as an option, and the expected line
    // shows the name passed through untouched, with $HOME not expanded.
    const std::string odd = "-odd 'name' \"q\" $HOME \xC3\xA9.pdf";
    WritePdf(odd, "Odd name text");
    WritePdf("plain.pdf", "Plain text");
    std::ofstream(Path("garbage.pdf")) << "not a pdf";
    const std::string locked = std::string(ORVANE_FIXTURES) + "/encrypted.pdf";

    // The exit status is 1 because three inputs fail while the other two convert. "--keep-xml xml"
    // keeps each file's intermediate XML in the folder "xml".
    EXPECT_EQ(Run({"--keep-xml", "xml", "-o", ".", "--", odd, "missing.pdf", "garbage.pdf", locked, "plain.pdf"}), 1);
    EXPECT_NE(m_out.find(odd + ": written ./-odd 'name' \"q\" $HOME \xC3\xA9.rtf\n"), std::string::npos) << m_out;
    EXPECT_NE(m_out.find("plain.pdf: written ./plain.rtf\n"), std::string::npos) << m_out;
    EXPECT_NE(ReadFile(Path("plain.rtf")).find("Plain text"), std::string::npos);
    EXPECT_NE(m_err.find("missing.pdf: no such file\n"), std::string::npos) << m_err;
    EXPECT_NE(m_err.find("garbage.pdf: not a PDF, or damaged beyond repair\n"), std::string::npos) << m_err;
    EXPECT_NE(m_err.find(locked + ": the PDF is protected by a password (use --password)\n"), std::string::npos)
        << m_err;
    EXPECT_NE(ReadFile(Path("xml/plain.xml")).find(">Plain text\n"), std::string::npos);
    // The kept XML's name is the PDF name with its last four characters, ".pdf", dropped and
    // ".xml" added.
    EXPECT_NE(ReadFile(Path("xml/" + odd.substr(0, odd.size() - 4) + ".xml")).find(">Odd name text\n"),
              std::string::npos);
}

TEST_F(Pdf2WordCli, PasswordsOpenLockedFiles)
{
    const std::string locked = std::string(ORVANE_FIXTURES) + "/encrypted.pdf";
    // A wrong password fails that file with status 1 and says so.
    EXPECT_EQ(Run({"-o", ".", "--password", "wrong", locked}), 1);
    EXPECT_NE(m_err.find(locked + ": wrong password\n"), std::string::npos) << m_err;
    std::ofstream(Path("pw")) << "secret\n";
    // The same file opens when its password comes from a file given with --password-file.
    EXPECT_EQ(Run({"--keep-xml", "xml", "-o", ".", "--password-file", "pw", locked}), 0) << m_err;
    EXPECT_NE(ReadFile(Path("xml/encrypted.xml")).find(">Locked text\n"), std::string::npos);
}

TEST_F(Pdf2WordCli, ExistingOutputIsReplacedOnlyWhenAsked)
{
    WritePdf("a.pdf", "First");
    // Neither out nor out/new exists beforehand, so both levels are created.
    ASSERT_EQ(Run({"-o", "out/new", "a.pdf"}), 0) << "a missing output folder is made: " << m_err;
    EXPECT_NE(ReadFile(Path("out/new/a.rtf")).find("First"), std::string::npos);
    // A file is put where the next run's output would go.
    std::ofstream(Path("out/a.rtf")) << "precious";
    // "--output=out" works the same way as "-o out". Without -y the existing file is kept and the
    // run exits with 1.
    EXPECT_EQ(Run({"--output=out", "a.pdf"}), 1);
    EXPECT_NE(m_err.find("a.pdf: 'out/a.rtf' exists and was not replaced (use -y to overwrite)"), std::string::npos)
        << m_err;
    EXPECT_EQ(ReadFile(Path("out/a.rtf")), "precious");
    EXPECT_EQ(Run({"-y", "-o", "out", "--layout", "plain", "a.pdf"}), 0) << m_err;
    // rfind from position 0 checks that the replaced file now starts with "{\rtf".
    EXPECT_EQ(ReadFile(Path("out/a.rtf")).rfind("{\\rtf", 0), 0u);
}

TEST_F(Pdf2WordCli, UsageErrorsExitWithTwo)
{
    // No arguments at all is a usage error with status 2; --help prints the usage on standard
    // output and exits with 0.
    EXPECT_EQ(Run({}), 2);
    EXPECT_NE(m_err.find("orvane-pdf2word: no PDF file given"), std::string::npos);
    EXPECT_EQ(Run({"--help"}), 0);
    EXPECT_NE(m_out.find("Usage: orvane-pdf2word"), std::string::npos);
}

TEST_F(Pdf2WordCli, NoRunFolderIsLeftBehind)
{
    WritePdf("a.pdf", "A");
    // TMPDIR points at an empty folder made here. The rmdir at the end succeeds only if the run,
    // including the failed missing.pdf, left nothing inside it.
    std::vector<std::string> env{"TMPDIR=" + Path("tmp")};
    ASSERT_EQ(mkdir(Path("tmp").c_str(), 0700), 0);
    TProcessOptions options;
    options.m_quiet = true;
    options.m_workDir = m_folder.Root();
    options.m_extraEnv = env;
    ASSERT_TRUE(RunProcess({ORVANE_PDF2WORD, "--keep-xml", "xml", "a.pdf", "missing.pdf"}, options).m_kind ==
                TProcessResult::Exited);
    EXPECT_EQ(rmdir(Path("tmp").c_str()), 0) << "the temporary root is not empty";
}

} // namespace

TEST_F(Pdf2WordCli, FontsWithoutOrWithOddNamesConvert)
{
    CTestPdf pdf;
    // The fonts are one with an empty name, one with a subset prefix plus punctuation, braces and
    // '#', and one with a 40-character name.
    pdf.AddFont("F1", "");
    pdf.AddFont("F2", "ABCDEF+Odd,Name-With#Hash (and) {braces}");
    pdf.AddFont("F3", std::string(40, 'X'));
    pdf.AddPage(612, 792,
                "BT /F1 12 Tf 72 700 Td (Nameless) Tj ET BT /F2 12 Tf 72 680 Td (Oddly) Tj ET "
                "BT /F3 12 Tf 72 660 Td (Longname) Tj ET");
    ASSERT_TRUE(pdf.Save(Path("fonts.pdf")));
    // Each layout overwrites fonts.rtf with -y, and the file is read back before the next layout
    // runs.
    for (const char *layout : {"flowing", "frames", "styles", "plain"}) {
        EXPECT_EQ(Run({"-y", "--layout", layout, "fonts.pdf"}), 0) << layout << ": " << m_err;
        const std::string rtf = ReadFile(Path("fonts.rtf"));
        for (const char *word : {"Nameless", "Oddly", "Longname"})
            EXPECT_NE(rtf.find(word), std::string::npos) << layout << ": " << word;
    }
}

// Pictures are decoded in process: without Ghostscript they still convert, without a word.
TEST_F(Pdf2WordCli, WithoutGhostscriptPicturesStillConvert)
{
    CTestPdf pdf;
    pdf.AddFont("F1", "Helvetica");
    pdf.AddPage(612, 792, "BT /F1 12 Tf 72 700 Td (Words stay) Tj ET q 90 60 0 0 100 100 cm "
                          "BI /W 2 /H 1 /BPC 8 /CS /RGB /F /AHx ID FF0000 0000FF > EI Q");
    ASSERT_TRUE(pdf.Save(Path("a.pdf")));
    // The environment points the program at a gs path that does not exist. The run must still exit
    // with 0, say nothing about pictures and write a PNG picture into the RTF.
    EXPECT_EQ(Run({"-y", "a.pdf"}, {"ORVANE_GS=/nonexistent/gs"}), 0) << m_err;
    EXPECT_EQ(m_err.find("picture"), std::string::npos) << m_err;
    const std::string rtf = ReadFile(Path("a.rtf"));
    EXPECT_NE(rtf.find("Words stay"), std::string::npos);
    EXPECT_NE(rtf.find("\\pngblip"), std::string::npos);
}

// A picture that cannot be converted is named once with its page, and the run counts it.
TEST_F(Pdf2WordCli, LostPictureIsReportedOnceWithItsPageAndCounted)
{
    CTestPdf pdf;
    pdf.AddFont("F1", "Helvetica");
    pdf.AddPage(612, 792, "BT /F1 12 Tf 72 700 Td (First) Tj ET");
    // The picture claims a width of 2000000000 pixels while its data holds one pixel, so it cannot
    // be converted; the page's text must still come through.
    pdf.AddPage(612, 792, "BT /F1 12 Tf 72 700 Td (Second) Tj ET q 90 0 0 60 100 100 cm "
                          "BI /W 2000000000 /H 1 /BPC 8 /CS /RGB /F /AHx ID FF0000 > EI Q");
    ASSERT_TRUE(pdf.Save(Path("lost.pdf")));
    // A left-out picture does not fail the file, so the exit status is 0.
    EXPECT_EQ(Run({"-y", "lost.pdf"}), 0) << m_err;
    const std::string report = "lost.pdf: page 2: a picture could not be converted: ";
    ASSERT_NE(m_err.find(report), std::string::npos) << m_err;
    // The first and last matches fall at the same place only when the page report appears exactly
    // once.
    EXPECT_EQ(m_err.find(report), m_err.rfind(report)) << "said more than once: " << m_err;
    EXPECT_NE(m_err.find("lost.pdf: 1 picture could not be converted and is left out.\n"), std::string::npos) << m_err;
    EXPECT_NE(ReadFile(Path("lost.rtf")).find("Second"), std::string::npos);
}

TEST_F(Pdf2WordCli, ShapesOfARunAreNumberedFrom2028)
{
    CTestPdf pdf;
    pdf.AddFont("F1", "Helvetica");
    // A stroked rectangle and a line give two drawings.
    pdf.AddPage(612, 792, "BT /F1 12 Tf 72 700 Td (Boxed) Tj ET 1 w 60 680 200 40 re S 60 600 m 400 600 l S");
    ASSERT_TRUE(pdf.Save(Path("shapes.pdf")));
    EXPECT_EQ(Run({"-y", "shapes.pdf"}), 0) << m_err;
    const std::string rtf = ReadFile(Path("shapes.rtf"));
    const size_t first = rtf.find("\\shplid");
    ASSERT_NE(first, std::string::npos) << rtf;
    // 11 is the length of "\shplid2028", so this checks the number at the first \shplid.
    EXPECT_EQ(rtf.compare(first, 11, "\\shplid2028"), 0) << rtf.substr(first, 20);
    EXPECT_NE(rtf.find("\\shplid2029"), std::string::npos) << "the second drawing takes the next number";
}
