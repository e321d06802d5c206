// What the office job checks before the office starts (the documents' first bytes, the output
// folder, the options), and the last check and AES encryption of a finished PDF through
// libqpdf, read back with qpdf, pdfinfo and pdftotext.

#include "office2pdf/FinishedPdf.h"
#include "office2pdf/OfficeConverter.h"
#include "platform/Process.h"
#include "platform/RunFolder.h"
#include "tests/office2pdf/OfficeTestTools.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPdf.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

// Observer that ignores progress and keeps only the text of each result, in the order reported; it
// declines every password request and allows every replacement, so no test ever waits for input.
class CRecordingObserver : public COfficeObserver
{
public:
    void OnProgress(int) override {}
    void OnDocument(size_t, size_t, const std::string &) override {}
    void OnResult(size_t, const std::string &, bool, const std::string &text) override { m_results.push_back(text); }
    bool AskPassword(const std::string &, bool, std::string &) override { return false; }
    bool ConfirmReplace(const std::string &) override { return true; }
    std::vector<std::string> m_results;
};

// Writes the bytes unchanged in binary mode; the temporary stream is closed at the end of the
// statement, so the file is complete before the caller reads it.
void Write(const std::string &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(OfficeInput, FirstBytesMustFitTheName)
{
    CRunFolder run;
    ASSERT_TRUE(run.Create());
    // The explicit length 12 takes the eight escaped bytes plus "rest" of the second string.
    const std::string zip = "PK\x03\x04rest", compound("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1rest", 12);
    // Each case pairs a file name with its first bytes and whether ContentMatchesName should
    // accept them: an upper-case extension (b.XLSX) still matches, a leading space before "<?xml"
    // is accepted, and the same rtf opening passes as d.doc but fails as i.xls.
    const struct
    {
        const char *name;
        std::string bytes;
        bool fits;
    } cases[] = {
        {"a.docx", zip, true},        {"b.XLSX", compound, true},   {"c.doc", compound, true},
        {"d.doc", "{\\rtf1 x}", true}, {"e.xls", " <?xml ?>", true}, {"f.docx", "plain text", false},
        {"g.xlsx", "a;b;c\n1;2;3", false}, {"h.doc", "Dear John", false}, {"i.xls", "{\\rtf1", false},
        {"j.docx", "", false},
    };
    for (const auto &c : cases) {
        const std::string path = run.Root() + "/" + c.name;
        Write(path, c.bytes);
        // Streaming c.name names the failing case, since every case runs in one test.
        EXPECT_EQ(ContentMatchesName(path), c.fits) << c.name;
    }
    // The message uses only the last path component and is worded by the extension.
    EXPECT_EQ(NotOfKindMessage("/in/f.docx"), "f.docx is not a Word document");
    EXPECT_EQ(NotOfKindMessage("g.xlsx"), "g.xlsx is not an Excel workbook");
}

TEST(OfficeInput, OutputFolderIsMadeOrRefused)
{
    CRunFolder run;
    ASSERT_TRUE(run.Create());
    std::string error;
    // Two missing levels are created in one call.
    EXPECT_TRUE(PrepareOutputFolder(run.Root() + "/new/deeper", error)) << error;
    EXPECT_TRUE(FileExists(run.Root() + "/new/deeper"));
    Write(run.Root() + "/file", "x");
    // A folder below a regular file cannot be made, so the call must fail; the error must begin
    // with the quoted path, which find(...) == 0 checks.
    EXPECT_FALSE(PrepareOutputFolder(run.Root() + "/file/sub", error));
    EXPECT_EQ(error.find("cannot write into the output folder '" + run.Root() + "/file/sub'"), 0u) << error;
}

// Nothing in these calls may start the office: the program named does not exist, and its
// message would be the result if it were tried.
TEST(OfficeInput, RefusalsComeBeforeTheOffice)
{
    // If any conversion below tried to start the office, the failure to run this missing program
    // would be reported instead of the expected refusals.
    setenv("ORVANE_SOFFICE", "/nonexistent/soffice", 1);
    CRunFolder run;
    ASSERT_TRUE(run.Create());
    Write(run.Root() + "/notes.docx", "just some text");
    Write(run.Root() + "/sums.xlsx", "1,2,3");
    TPdfOptions options;
    CRecordingObserver observer;
    COfficeConverter converter(options, observer);
    // In each call here the expected return equals the number of documents refused.
    EXPECT_EQ(converter.ConvertAllWorker({run.Root() + "/notes.docx", run.Root() + "/sums.xlsx"}, run.Root()), 2);
    EXPECT_EQ(observer.m_results, (std::vector<std::string>{"notes.docx is not a Word document",
                                                             "sums.xlsx is not an Excel workbook"}));
    Write(run.Root() + "/real.docx", "PK\x03\x04");
    observer.m_results.clear();
    // The output folder lies below notes.docx, which is a file, so the folder check refuses before
    // any conversion.
    EXPECT_EQ(converter.ConvertAllWorker({run.Root() + "/real.docx"}, run.Root() + "/notes.docx/out"), 1);
    EXPECT_EQ(observer.m_results[0].find("cannot write into the output folder"), 0u) << observer.m_results[0];
    // The options are changed after the converter was built, and the next call is expected to see
    // the change.
    options.m_securityEnabled = true;
    options.m_userPassword = "u";
    observer.m_results.clear();
    EXPECT_EQ(converter.ConvertAllWorker({run.Root() + "/real.docx"}, run.Root()), 1);
    // Security is on with only a user password, so the refusal names the empty owner password.
    EXPECT_EQ(observer.m_results[0].find("the owner password is empty"), 0u) << observer.m_results[0];
    // After all three refusals, the office start time is expected to be zero.
    EXPECT_EQ(converter.OfficeStartSeconds(), 0);
    unsetenv("ORVANE_SOFFICE");
}

// Each test gets a fresh run folder holding a two-page Letter-size PDF whose pages show "First
// page" and "Second page" in Helvetica.
class OfficeFinishedPdf : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_run.Create());
        CTestPdf pdf;
        pdf.AddFont("F1", "Helvetica");
        for (const char *text : {"First page", "Second page"})
            pdf.AddPage(612, 792, std::string("BT /F1 12 Tf 72 700 Td (") + text + ") Tj ET");
        m_plain = m_run.Root() + "/plain.pdf";
        pdf.Save(m_plain);
    }
    // Runs a tool with stdout and stderr sent to the same file and returns that file's text; the
    // exit status is ignored, so callers judge by what the tool printed.
    std::string Run(const std::vector<std::string> &argv)
    {
        TProcessOptions options;
        options.m_stdoutPath = m_run.Root() + "/tool.txt";
        options.m_stderrPath = options.m_stdoutPath;
        RunProcess(argv, options);
        return ReadFile(options.m_stdoutPath);
    }

    CRunFolder m_run;
    std::string m_plain;
};

TEST_F(OfficeFinishedPdf, PagesCountedAndDamageFound)
{
    std::string error;
    // An unencrypted file is opened with an empty password.
    EXPECT_EQ(PdfPageCount(m_plain, "", error), 2);
    const std::string bytes = ReadFile(m_plain);
    // Only the first half of the file is kept, which must be reported as damage (-1), not as a
    // smaller page count.
    Write(m_run.Root() + "/cut.pdf", bytes.substr(0, bytes.size() / 2));
    EXPECT_EQ(PdfPageCount(m_run.Root() + "/cut.pdf", "", error), -1);
    Write(m_run.Root() + "/text.pdf", "not a PDF at all");
    EXPECT_EQ(PdfPageCount(m_run.Root() + "/text.pdf", "", error), -1);
    EXPECT_FALSE(error.empty());
}

TEST_F(OfficeFinishedPdf, AesLevelsWithPasswordsAndPermissions)
{
    struct TCase
    {
        int level;
        const char *revision;
        const char *method;
        const char *version;
    } cases[] = {{kEncryptAes256, "R = 6", "AESv3", "1.7"}, {kEncryptAes128, "R = 4", "AESv2", "1.6"}};
    for (const TCase &c : cases) {
        TPdfOptions o;
        o.m_securityEnabled = true;
        o.m_encryptionLevel = c.level;
        o.m_ownerPassword = "owner secret";
        o.m_userPassword = "user secret";
        o.m_denyCopy = true;
        o.m_denyPrint = true;
        const std::string target = m_run.Root() + "/aes.pdf";
        std::string error;
        // Both levels write the same target, so each check reads the file from the current
        // iteration.
        ASSERT_TRUE(RewritePdf(m_plain, target, o, error)) << error;
        // The user password is enough for qpdf to open the file and print its encryption details.
        const std::string shown = Run({"qpdf", "--show-encryption", "--password=user secret", target});
        EXPECT_NE(shown.find(c.revision), std::string::npos) << shown;
        EXPECT_NE(shown.find(std::string("stream encryption method: ") + c.method), std::string::npos) << shown;
        // m_denyCopy and m_denyPrint should show up as these two denials, while modification,
        // which is not denied, stays allowed.
        EXPECT_NE(shown.find("extract for any purpose: not allowed"), std::string::npos) << shown;
        EXPECT_NE(shown.find("print high resolution: not allowed"), std::string::npos) << shown;
        EXPECT_NE(shown.find("modify other: allowed"), std::string::npos) << shown;
        EXPECT_EQ(InfoField(PdfInfo(target, "user secret"), "PDF version"), c.version);
        EXPECT_NE(PdfTextOf(target, "user secret").find("Second page"), std::string::npos);
        EXPECT_TRUE(PdfTextOf(target).empty()) << "opens only with a password";
        EXPECT_TRUE(PdfTextOf(target, "wrong").empty());
        // The owner password opens the file too; with an empty password the page count fails.
        EXPECT_EQ(PdfPageCount(target, "owner secret", error), 2);
        EXPECT_EQ(PdfPageCount(target, "", error), -1);
    }
}

// Fonts without a Unicode map get one from their glyph names; a JPEG's doubled end marker
// (Ghostscript's pass-through) is taken away, a single one stays.
TEST_F(OfficeFinishedPdf, UnicodeMapsMadeAndJpegEndsMended)
{
    CTestPdf pdf;
    // The Differences array gives codes 1 to 6 to the glyph names in order, so the codes cover a
    // plain letter, a uniXXXX name, a ligature, a uXXXXX name beyond the BMP, and a name with no
    // meaning.
    pdf.AddFont("F1", "NimbusSans", "<< /Type /Encoding /Differences [1 /H /i /uni4E2D /fi /u1F600 /g77] >>");
    pdf.AddXObject("Im1", "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
                   "/BitsPerComponent 8 /Filter /DCTDecode", std::string("DOUBLED\xFF\xD9\xFF\xD9", 11));
    pdf.AddXObject("Im2", "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
                   "/BitsPerComponent 8 /Filter /DCTDecode", std::string("SINGLE\xFF\xD9", 8));
    // The text operator shows codes 01 to 06 once each.
    pdf.AddPage(612, 792, "BT /F1 12 Tf 72 700 Td <010203040506> Tj ET q 9 0 0 9 72 72 cm /Im1 Do /Im2 Do Q");
    const std::string source = m_run.Root() + "/names.pdf";
    ASSERT_TRUE(pdf.Save(source));
    const std::string target = m_run.Root() + "/mapped.pdf";
    std::string error;
    ASSERT_TRUE(RewritePdf(source, target, TPdfOptions(), error)) << error;
    // qpdf's qdf mode with object streams disabled writes the ToUnicode maps and image data as
    // readable text, so plain string searches can find them.
    Run({"qpdf", "--qdf", "--object-streams=disable", target, m_run.Root() + "/open.pdf"});
    const std::string open = ReadFile(m_run.Root() + "/open.pdf");
    // /fi maps to U+FB01, /u1F600 maps to the surrogate pair D83D DE00, and exactly five bfchar
    // entries are written because code 6 has none.
    for (const char *entry : {"<01> <0048>", "<02> <0069>", "<03> <4E2D>", "<04> <FB01>", "<05> <D83DDE00>", "5 beginbfchar"})
        EXPECT_NE(open.find(entry), std::string::npos) << entry;
    EXPECT_EQ(open.find("<06>"), std::string::npos) << "a name without a meaning maps nothing";
    // The doubled end marker is cut to one just before endstream, and the single one is unchanged.
    EXPECT_NE(open.find(std::string("DOUBLED\xFF\xD9\nendstream")), std::string::npos);
    EXPECT_NE(open.find(std::string("SINGLE\xFF\xD9\nendstream")), std::string::npos);
    // Codes 1 and 2 map to H and i, so the extracted text starts with "Hi".
    EXPECT_EQ(PdfTextOf(target).substr(0, 2), "Hi");
}

} // namespace
