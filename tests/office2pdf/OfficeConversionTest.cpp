// Word and Excel documents to PDF with the real LibreOffice and the real Ghostscript. The
// documents are written by the tests through one office; one more office serves every
// conversion of the suite.

#include "office2pdf/OfficeConverter.h"
#include "platform/Process.h"
#include "platform/RunFolder.h"
#include "tests/office2pdf/OfficeTestTools.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sys/stat.h>

namespace {

const char *const kLockPassword = "s\xC3\xA9same 1";

class CScriptedObserver : public COfficeObserver
{
public:
    void OnProgress(int percent) override { m_progress.push_back(percent); }
    void OnDocument(size_t, size_t, const std::string &) override {}
    void OnResult(const std::string &, bool, const std::string &text) override { m_results.push_back(text); }
    bool AskPassword(const std::string &, std::string &password) override
    {
        ++m_asked;
        if (m_answers.empty())
            return false;
        password = m_answers.front();
        m_answers.erase(m_answers.begin());
        return true;
    }
    bool ConfirmReplace(const std::string &) override { return m_replace; }

    std::vector<std::string> m_answers;
    std::vector<std::string> m_results;
    std::vector<int> m_progress;
    int m_asked = 0;
    bool m_replace = true;
};

class OfficeConversion : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_documents = std::make_unique<CRunFolder>();
        ASSERT_TRUE(s_documents->Create());
        COfficeSession writer;
        std::string error;
        ASSERT_TRUE(writer.Start(s_documents->Tmpd(), error)) << error;
        TProcessOptions quiet;
        quiet.m_quiet = true;
        ASSERT_TRUE(RunProcess({PythonProgram(), ORVANE_MAKE_DOCUMENTS, writer.Pipe(), s_documents->Root(),
                                kLockPassword},
                               quiet)
                        .Succeeded());
        s_observer = std::make_unique<CScriptedObserver>();
        s_converter = std::make_unique<COfficeConverter>(s_options, *s_observer);
    }
    static void TearDownTestSuite()
    {
        s_converter.reset();
        s_documents.reset();
    }
    void SetUp() override
    {
        s_options = TPdfOptions();
        *s_observer = CScriptedObserver();
        ASSERT_TRUE(m_out.Create());
    }
    static std::string Document(const char *name) { return s_documents->Root() + "/" + name; }

    static std::unique_ptr<CRunFolder> s_documents;
    static TPdfOptions s_options;
    static std::unique_ptr<CScriptedObserver> s_observer;
    static std::unique_ptr<COfficeConverter> s_converter;
    CRunFolder m_out;
};

std::unique_ptr<CRunFolder> OfficeConversion::s_documents;
TPdfOptions OfficeConversion::s_options;
std::unique_ptr<CScriptedObserver> OfficeConversion::s_observer;
std::unique_ptr<COfficeConverter> OfficeConversion::s_converter;

TEST_F(OfficeConversion, BatchWithInformationEncryptionAndPasswordRetry)
{
    s_options.m_title = "Quarterly (draft) \xC3\xBC\xC3\xA9";
    s_options.m_author = "Ana \xC3\x98stergaard";
    s_options.m_subject = "Test (1)";
    s_options.m_keywords = "alpha, \xCE\xB2\xCE\xB5\xCF\x84\xCE\xB1";
    s_options.m_securityEnabled = true;
    s_options.m_ownerPassword = "owner";
    s_options.m_userPasswordEnabled = false;
    s_options.m_denyChange = true;
    s_options.m_encryptionLevel = kEncryptHigh128;
    s_options.m_pdfVersion = kPdf15;
    s_observer->m_answers = {"wrong", kLockPassword};
    const std::vector<std::string> documents = {Document("report.docx"), Document("book.xlsx"), Document("locked.doc")};
    EXPECT_EQ(s_converter->ConvertAllWorker(documents, m_out.Root()), 0);
    EXPECT_EQ(s_observer->m_asked, 2) << "asked once per failed opening";
    EXPECT_EQ(s_observer->m_progress.back(), 100);
    const std::vector<std::string> finished(s_converter->Finished().end() - 3, s_converter->Finished().end());
    EXPECT_EQ(finished, (std::vector<std::string>{"report.pdf", "book.pdf", "locked.pdf"}));
    EXPECT_EQ(s_converter->LastSheetCount(), 3);

    const std::string report = PdfInfo(m_out.Root() + "/report.pdf");
    EXPECT_EQ(InfoField(report, "Title"), s_options.m_title);
    EXPECT_EQ(InfoField(report, "Author"), s_options.m_author);
    EXPECT_EQ(InfoField(report, "Subject"), s_options.m_subject);
    EXPECT_EQ(InfoField(report, "Keywords"), s_options.m_keywords);
    EXPECT_EQ(InfoField(report, "Pages"), "2");
    EXPECT_EQ(InfoField(report, "PDF version"), "1.5");
    EXPECT_EQ(InfoField(report, "Encrypted"), "yes (print:yes copy:yes change:no addNotes:yes algorithm:RC4)");
    EXPECT_NE(ReadFile(m_out.Root() + "/report.pdf").find("/Filter /Standard /V 2 /Length 128 /R 3 "), std::string::npos);

    // Sheet k holds 12 k rows: the ink of the pages rises in sheet order.
    const std::vector<double> ink = PageInk(m_out.Root() + "/book.pdf");
    ASSERT_EQ(ink.size(), 3u);
    EXPECT_LT(ink[0], ink[1]);
    EXPECT_LT(ink[1], ink[2]);
    EXPECT_EQ(InfoField(PdfInfo(m_out.Root() + "/locked.pdf"), "Pages"), "1");
}

TEST_F(OfficeConversion, CancelledPasswordAndDeclinedReplace)
{
    const std::string existing = m_out.Root() + "/report.pdf";
    FILE *file = fopen(existing.c_str(), "w");
    fputs("old", file);
    fclose(file);
    s_observer->m_replace = false;
    EXPECT_EQ(s_converter->ConvertAllWorker({Document("locked.doc"), Document("report.docx")}, m_out.Root()), 2);
    EXPECT_EQ(s_observer->m_asked, 1);
    EXPECT_EQ(s_observer->m_results[0], "the document needs a password to open");
    EXPECT_FALSE(FileExists(m_out.Root() + "/locked.pdf"));
    EXPECT_EQ(FileSize(existing), 3) << "a declined replacement leaves the old file";
    EXPECT_EQ(s_observer->m_progress, (std::vector<int>{50, 100, 100}));
}

TEST_F(OfficeConversion, JpegQualityAndLowEncryption)
{
    s_options.m_imageCompression = kImagesJpeg;
    std::vector<long> sizes;
    for (int quality : {kJpegMinimum, kJpegMaximum}) {
        s_options.m_jpegQuality = quality;
        const std::string folder = m_out.Root() + "/q" + std::to_string(quality);
        mkdir(folder.c_str(), 0700);
        std::string text;
        ASSERT_TRUE(s_converter->ConvertDocument(Document("report.docx"), folder, text)) << text;
        sizes.push_back(FileSize(text));
    }
    EXPECT_LT(sizes[0], sizes[1]) << "Minimum makes the picture smaller than Maximum";

    s_options = TPdfOptions();
    s_options.m_securityEnabled = true;
    s_options.m_ownerPassword = "o";
    s_options.m_userPassword = "u";
    s_options.m_denyPrint = true;
    std::string text;
    ASSERT_TRUE(s_converter->ConvertDocument(Document("book.xlsx"), m_out.Root(), text)) << text;
    EXPECT_EQ(InfoField(PdfInfo(text, "u"), "Encrypted"), "yes (print:no copy:yes change:yes addNotes:yes algorithm:RC4)");
    EXPECT_TRUE(PdfInfo(text).empty()) << "opens only with the user password";
    EXPECT_NE(ReadFile(text).find("/Filter /Standard /V 1 /Length 40 /R 2 "), std::string::npos);
}

TEST(OfficeMissingPrograms, MissingOfficeIsReportedAndNothingWritten)
{
    setenv("ORVANE_SOFFICE", "/nonexistent/soffice", 1);
    CRunFolder out;
    ASSERT_TRUE(out.Create());
    CScriptedObserver observer;
    TPdfOptions options;
    COfficeConverter converter(options, observer);
    EXPECT_EQ(converter.ConvertAllWorker({"/etc/hostname.docx", "/etc/passwd"}, out.Root()), 2);
    unsetenv("ORVANE_SOFFICE");
    EXPECT_EQ(observer.m_results[0], "no such file");
    EXPECT_EQ(observer.m_results[1], "/nonexistent/soffice was not found");
    EXPECT_TRUE(converter.Finished().empty());
    EXPECT_FALSE(FileExists(out.Root() + "/passwd.pdf"));
}

} // namespace
