// The PDF step alone, on PostScript pages written here, with the real Ghostscript and libqpdf.

#include "office2pdf/PdfStep.h"
#include "platform/RunFolder.h"
#include "tests/office2pdf/OfficeTestTools.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

namespace {

// A fresh run folder and an output folder whose name holds a space and a dollar sign. The document
// name starts with a dash and holds quotes and a percent sign. Two PostScript pages are written to
// the run's temporary folder.
class OfficePdfStep : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_run.Create());
        m_out = m_run.Root() + "/out $dir";
        mkdir(m_out.c_str(), 0700);
        m_job.m_document = "/somewhere/-My \"doc\" 50%.docx";
        m_job.m_outDir = m_out;
        m_job.m_workDir = m_run.Tmpd();
        // Each page prints "Sheet N", so the text order of the PDF shows the order of the inputs.
        for (int page = 1; page <= 2; ++page) {
            const std::string ps = m_run.Tmpd() + "/tmp_" + std::to_string(page) + ".ps";
            std::ofstream(ps) << "%!PS\n/Helvetica findfont 24 scalefont setfont 72 700 moveto (Sheet " << page
                              << ") show showpage\n";
            m_job.m_inputs.push_back(ps);
        }
    }

    CRunFolder m_run;
    std::string m_out;
    TPdfStepJob m_job;
};

TEST_F(OfficePdfStep, InformationEncryptionAndOrder)
{
    TPdfOptions o;
    o.m_title = "Plan (v2) \\ Überblick";
    o.m_author = "Zoë";
    // The subject tries to close the string and start a new Title entry; it must come back
    // literally.
    o.m_subject = ") /Title (hijack) (";
    o.m_keywords = "a, b";
    o.m_securityEnabled = true;
    o.m_ownerPassword = "own \"er\" $x";
    o.m_userPassword = "us er";
    o.m_encryptionLevel = kEncryptHigh128;
    o.m_denyCopy = true;
    o.m_denyPrint = true;
    o.m_pdfVersion = kPdf14;
    std::string pdf, error;
    // The PDF takes the document's base name, with the dash and quotes kept, in the output folder.
    ASSERT_TRUE(MakePdf(m_job, o, pdf, error)) << error;
    EXPECT_EQ(pdf, m_out + "/-My \"doc\" 50%.pdf");
    const std::string info = PdfInfo(pdf, "us er");
    EXPECT_EQ(InfoField(info, "Title"), o.m_title);
    EXPECT_EQ(InfoField(info, "Author"), o.m_author);
    EXPECT_EQ(InfoField(info, "Subject"), o.m_subject);
    EXPECT_EQ(InfoField(info, "Keywords"), o.m_keywords);
    // Denying copy and print leaves change and notes allowed, and the High-128 level is written
    // with RC4.
    EXPECT_EQ(InfoField(info, "Encrypted"), "yes (print:no copy:no change:yes addNotes:yes algorithm:RC4)");
    EXPECT_EQ(InfoField(info, "PDF version"), "1.4");
    // pdfinfo fails without the user password, and PdfInfo returns empty text on failure.
    EXPECT_TRUE(PdfInfo(pdf).empty()) << "the user password is needed to open it";
    const std::string text = PdfTextOf(pdf, "us er");
    EXPECT_LT(text.find("Sheet 1"), text.find("Sheet 2"));
    // Only the PDF is left: no temporary name, and the work folder holds no password file.
    EXPECT_EQ(FolderEntries(m_out), std::vector<std::string>{"-My \"doc\" 50%.pdf"});
    for (const std::string &name : FolderEntries(m_run.Tmpd()))
        EXPECT_TRUE(name == "gs.log" || name.substr(name.size() - 3) == ".ps") << name;
}

TEST_F(OfficePdfStep, RefusedPasswordWritesNothing)
{
    TPdfOptions o;
    o.m_securityEnabled = true;
    // A trailing backslash cannot go into the argument file, so the run fails before anything
    // reaches the output folder.
    o.m_ownerPassword = "ends with\\";
    std::string pdf, error;
    EXPECT_FALSE(MakePdf(m_job, o, pdf, error));
    EXPECT_NE(error.find("password"), std::string::npos);
    EXPECT_TRUE(FolderEntries(m_out).empty());
}

TEST_F(OfficePdfStep, MissingOrFailingGhostscript)
{
    struct TCase { const char *program; const char *message; } cases[] = {
        {"/nonexistent/gs", "/nonexistent/gs was not found"},
        {"false", "false exited with code 1"},
    };
    for (const TCase &c : cases) {
        // ORVANE_GS names the program run as Ghostscript. A missing file and a program that exits
        // with 1 each give their exact message and leave no output. The checks are non-fatal, so
        // the loop always reaches the unsetenv below.
        setenv("ORVANE_GS", c.program, 1);
        std::string pdf, error;
        EXPECT_FALSE(MakePdf(m_job, TPdfOptions(), pdf, error));
        EXPECT_EQ(error, c.message);
        EXPECT_TRUE(FolderEntries(m_out).empty()) << c.program;
    }
    unsetenv("ORVANE_GS");
}

} // namespace
