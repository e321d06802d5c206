// Word and Excel documents to PDF with the real LibreOffice and the real Ghostscript, read back
// with pdftotext, pdfinfo, pdffonts, pdfimages and qpdf. The documents are written by the tests
// through one office; one more office, on a kept profile in a cache folder of the suite's own,
// serves every conversion of the suite.

#include "office2pdf/OfficeConverter.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/RunFolder.h"
#include "tests/office2pdf/OfficeTestTools.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// A password with a non-ASCII character. The document script locks locked.doc with it, and the
// password tests answer with it.
const char *const kLockPassword = "s\xC3\xA9same 1";

// Plays the user. It records progress, results and whether each prompt followed a refused
// password, answers prompts from m_answers in order, and answers every replace question with
// m_replace.
class CScriptedObserver : public COfficeObserver
{
public:
    void OnProgress(int percent) override { m_progress.push_back(percent); }
    void OnDocument(size_t, size_t, const std::string &) override {}
    void OnResult(size_t, const std::string &, bool, const std::string &text) override { m_results.push_back(text); }
    // Takes the first queued answer and removes it. With none left it returns false, which the
    // tests treat as cancelling the prompt.
    bool AskPassword(const std::string &, bool refused, std::string &password) override
    {
        m_refused.push_back(refused);
        if (m_answers.empty())
            return false;
        password = m_answers.front();
        m_answers.erase(m_answers.begin());
        return true;
    }
    bool ConfirmReplace(const std::string &) override { return m_replace; }

    // Answers for the password prompts, used front first.
    std::vector<std::string> m_answers;
    // The text each document ended with, in order: the PDF's path on success, otherwise the reason
    // it failed.
    std::vector<std::string> m_results;
    // Every percentage reported, in order.
    std::vector<int> m_progress;
    // Whether each password prompt was told that the last password did not open the document.
    std::vector<bool> m_refused;
    // Returned for every question about replacing an existing PDF.
    bool m_replace = true;
};

// The children of process `parent`.
std::vector<pid_t> ChildrenOf(pid_t parent)
{
    // Only numeric /proc entries are processes. The stat line is cut after its last ')' because
    // the command name inside the parentheses may itself hold spaces or a ')'. The next two fields
    // are the state and the parent's id.
    std::vector<pid_t> children;
    for (const std::string &pid : FolderEntries("/proc")) {
        if (pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const std::string stat = ReadFile("/proc/" + pid + "/stat");
        std::istringstream fields(stat.substr(stat.rfind(')') + 1));
        std::string state;
        pid_t ppid = 0;
        if (fields >> state >> ppid && ppid == parent)
            children.push_back(std::stoi(pid));
    }
    return children;
}

// An office program that notes the process id of each start in `log` and then becomes the
// real office, so that the tests count the offices a batch starts.
std::string CountingOffice(const std::string &folder, const std::string &log)
{
    // The script appends its own process id and then execs the office, so the logged id stays the
    // id of the office process itself. Each line in the log is one start.
    const std::string program = folder + "/counting-soffice";
    std::ofstream(program) << "#!/bin/sh\necho $$ >> '" << log << "'\nexec " << FindProgram("soffice") << " \"$@\"\n";
    chmod(program.c_str(), 0700);
    return program;
}

// One id per start, in start order.
std::vector<pid_t> OfficeStarts(const std::string &log)
{
    std::istringstream in(ReadFile(log));
    return std::vector<pid_t>{std::istream_iterator<pid_t>(in), {}};
}

class OfficeConversion : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The suite folder holds the documents and, through XDG_CACHE_HOME, the cache folder where
        // the converter keeps its office profile.
        s_documents = std::make_unique<CRunFolder>();
        ASSERT_TRUE(s_documents->Create());
        setenv("XDG_CACHE_HOME", (s_documents->Root() + "/cache").c_str(), 1);
        // A separate office whose pipe is passed to the document script. It ends with this scope,
        // before any test converts.
        COfficeSession writer;
        std::string error;
        ASSERT_TRUE(writer.Start(s_documents->Tmpd(), error)) << error;
        TProcessOptions quiet;
        quiet.m_quiet = true;
        ASSERT_TRUE(RunProcess({PythonProgram(), ORVANE_MAKE_DOCUMENTS, writer.Pipe(), s_documents->Root(),
                                kLockPassword},
                               quiet)
                        .Succeeded());
        // The converter is built once on s_options and the observer. The tests change these
        // objects in place, and every conversion of the suite goes through its office.
        s_observer = std::make_unique<CScriptedObserver>();
        s_converter = std::make_unique<COfficeConverter>(s_options, *s_observer);
    }
    static void TearDownTestSuite()
    {
        // The converter goes before the folder that holds its documents.
        s_converter.reset();
        s_documents.reset();
    }
    void SetUp() override
    {
        // Assigned, not replaced: the shared converter was built on these two objects.
        s_options = TPdfOptions();
        *s_observer = CScriptedObserver();
        ASSERT_TRUE(m_out.Create());
    }
    static std::string Document(const char *name) { return s_documents->Root() + "/" + name; }
    // Converts one document with the current options into the test's folder; its PDF's path.
    std::string Convert(const char *name, const std::string &subfolder = "")
    {
        // mkdir's result is ignored, so an existing folder is fine. The returned text is the PDF's
        // path when the conversion succeeded, and otherwise the reason.
        std::string text;
        const std::string folder = m_out.Root() + (subfolder.empty() ? "" : "/" + subfolder);
        mkdir(folder.c_str(), 0700);
        EXPECT_TRUE(s_converter->ConvertDocument(Document(name), folder, text)) << text;
        return text;
    }
    // The value in column `column` (from 0) of each image row of `pdfimages -list`.
    static std::vector<std::string> ImageColumn(const std::string &pdf, size_t column)
    {
        std::istringstream in(ToolOutput({"pdfimages", "-list", pdf}));
        std::vector<std::string> values;
        std::string line;
        // The first two lines of pdfimages -list are its header. Column 8 is the encoding: "jpeg"
        // for a JPEG stream, and "image" after Flate, as the tests read it.
        for (int row = 0; std::getline(in, line); ++row) {
            std::istringstream fields(line);
            std::vector<std::string> cells{std::istream_iterator<std::string>(fields), {}};
            if (row >= 2 && cells.size() > column)
                values.push_back(cells[column]);
        }
        return values;
    }

    static std::unique_ptr<CRunFolder> s_documents;
    static TPdfOptions s_options;
    static std::unique_ptr<CScriptedObserver> s_observer;
    static std::unique_ptr<COfficeConverter> s_converter;
    // A fresh output folder for each test.
    CRunFolder m_out;
};

std::unique_ptr<CRunFolder> OfficeConversion::s_documents;
TPdfOptions OfficeConversion::s_options;
std::unique_ptr<CScriptedObserver> OfficeConversion::s_observer;
std::unique_ptr<COfficeConverter> OfficeConversion::s_converter;

TEST_F(OfficeConversion, BatchWithInformationEncryptionAndPasswordRetry)
{
    // Non-ASCII information, an owner password only, changes denied, 128-bit encryption and PDF
    // 1.5.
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
    // The first answer is refused; the second opens locked.doc.
    s_observer->m_answers = {"wrong", kLockPassword};
    const std::vector<std::string> documents = {Document("report.docx"), Document("book.xlsx"), Document("locked.doc")};
    // The return value is the number of documents that failed; all three convert here.
    EXPECT_EQ(s_converter->ConvertAllWorker(documents, m_out.Root()), 0);
    EXPECT_EQ(s_observer->m_refused, (std::vector<bool>{false, true})) << "asked once per failed opening";
    EXPECT_EQ(s_observer->m_progress.back(), 100);
    // Finished collects over the whole suite on the shared converter, so only its last three names
    // belong to this batch.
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
    // 128-bit encryption at PDF 1.5 shows as RC4 with /V 2 and /R 3, and only changing is denied.
    EXPECT_EQ(InfoField(report, "Encrypted"), "yes (print:yes copy:yes change:no addNotes:yes algorithm:RC4)");
    EXPECT_NE(ReadFile(m_out.Root() + "/report.pdf").find("/Filter /Standard /V 2 /Length 128 /R 3 "), std::string::npos);

    // Sheet k holds 12 k rows: the ink of the pages rises in sheet order; the footers number
    // the pages through the workbook, and each sheet has its bookmark.
    const std::string book = m_out.Root() + "/book.pdf";
    const std::vector<double> ink = PageInk(book);
    ASSERT_EQ(ink.size(), 3u);
    EXPECT_LT(ink[0], ink[1]);
    EXPECT_LT(ink[1], ink[2]);
    const std::string bookText = PdfTextOf(book);
    // The footers must appear in the order 1, 2, 3. A missing "Page 2" would still pass the first
    // comparison, since npos is the largest size_t, so the check that follows makes sure it is
    // there.
    const size_t page2 = bookText.find("Page 2");
    EXPECT_LT(bookText.find("Page 1"), page2);
    EXPECT_LT(page2, bookText.find("Page 3"));
    EXPECT_NE(page2, std::string::npos) << bookText;
    EXPECT_EQ(BookmarkTitles(book), (std::vector<std::string>{"Sheet1", "Sheet2", "Sheet3"}));
    EXPECT_EQ(InfoField(PdfInfo(m_out.Root() + "/locked.pdf"), "Pages"), "1");
}

// A wrong password and then Cancel: the document fails saying so.
TEST_F(OfficeConversion, WrongPasswordCancelledAndDeclinedReplace)
{
    // A three-byte file already sits where report.docx's PDF goes.
    const std::string existing = m_out.Root() + "/report.pdf";
    FILE *file = fopen(existing.c_str(), "w");
    fputs("old", file);
    fclose(file);
    // Replacement is declined, and there is only one answer, so the second prompt gets none and
    // locked.doc is cancelled.
    s_observer->m_replace = false;
    s_observer->m_answers = {"wrong"};
    // Both documents fail: locked.doc after its prompts, and report.docx because its PDF is not
    // replaced.
    EXPECT_EQ(s_converter->ConvertAllWorker({Document("locked.doc"), Document("report.docx")}, m_out.Root()), 2);
    EXPECT_EQ(s_observer->m_refused, (std::vector<bool>{false, true}));
    EXPECT_EQ(s_observer->m_results[0], "the password was not correct");
    EXPECT_FALSE(FileExists(m_out.Root() + "/locked.pdf"));
    EXPECT_EQ(FileSize(existing), 3) << "a declined replacement leaves the old file";
    // 50 after the first document, then 100 reported twice.
    EXPECT_EQ(s_observer->m_progress, (std::vector<int>{50, 100, 100}));
}

TEST_F(OfficeConversion, LowEncryption)
{
    s_options.m_securityEnabled = true;
    s_options.m_ownerPassword = "o";
    s_options.m_userPassword = "u";
    s_options.m_denyPrint = true;
    std::string text;
    // The level is left at TPdfOptions' default, which gives 40-bit RC4 with /V 1 and /R 2.
    ASSERT_TRUE(s_converter->ConvertDocument(Document("book.xlsx"), m_out.Root(), text)) << text;
    EXPECT_EQ(InfoField(PdfInfo(text, "u"), "Encrypted"), "yes (print:no copy:yes change:yes addNotes:yes algorithm:RC4)");
    EXPECT_TRUE(PdfInfo(text).empty()) << "opens only with the user password";
    EXPECT_NE(ReadFile(text).find("/Filter /Standard /V 1 /Length 40 /R 2 "), std::string::npos);
}

// The document's own text comes back with pdftotext (ligatures and Greek included), with its
// link, its headings as bookmarks, and every font embedded, subset and with a Unicode map.
TEST_F(OfficeConversion, ArticleKeepsTextLinksBookmarksAndFonts)
{
    const std::string pdf = Convert("article.docx");
    EXPECT_EQ(InfoField(PdfInfo(pdf), "Pages"), "3");
    const std::string text = PdfTextOf(pdf);
    // Recall is measured against article.txt from the document folder.
    EXPECT_GE(CharacterRecall(ReadFile(Document("article.txt")), text), 0.99) << text;
    EXPECT_NE(text.find("efficient workflow of the settlement"), std::string::npos) << text;
    EXPECT_NE(ToolOutput({"pdfinfo", "-url", pdf}).find("https://example.org/orvane/report"), std::string::npos);
    EXPECT_EQ(BookmarkTitles(pdf), (std::vector<std::string>{"Annual findings", "Conclusion", "Greek summary",
                                                             "Methods and attention", "Sources"}));
    // pdffonts prints two header lines. Each later line is one font, and its emb, sub and uni
    // columns must all read yes.
    std::istringstream fonts(ToolOutput({"pdffonts", pdf}));
    std::string line;
    int count = 0;
    for (int row = 0; std::getline(fonts, line); ++row) {
        if (row < 2)
            continue;
        ++count;
        EXPECT_NE(line.find(" yes yes yes "), std::string::npos) << "embedded, subset, Unicode map: " << line;
    }
    // At least one font must be listed, so an empty table does not pass.
    EXPECT_GT(count, 0);
}

// Each option changes what the tools report about the PDF.
TEST_F(OfficeConversion, OptionsChangeWhatTheToolsReport)
{
    s_options.m_imageCompression = kImagesFlate;
    const std::string flate = Convert("photo.docx", "flate");
    EXPECT_EQ(ImageColumn(flate, 8), (std::vector<std::string>{"image"})) << "the JPEG photo is Flate now";
    s_options.m_imageCompression = kImagesJpeg;
    s_options.m_pdfVersion = kPdf14;
    std::vector<long> sizes;
    // Each quality goes to its own subfolder, so both PDFs remain for comparing sizes.
    for (int quality : {kJpegMinimum, kJpegMaximum}) {
        s_options.m_jpegQuality = quality;
        const std::string pdf = Convert("photo.docx", "q" + std::to_string(quality));
        EXPECT_EQ(ImageColumn(pdf, 8), (std::vector<std::string>{"jpeg"}));
        EXPECT_EQ(InfoField(PdfInfo(pdf), "PDF version"), "1.4");
        sizes.push_back(FileSize(pdf));
    }
    EXPECT_LT(sizes[0], sizes[1]) << "Minimum quality makes the photo smaller than Maximum";

    // Options are reset for the AES-256 part, so no image setting carries over.
    s_options = TPdfOptions();
    s_options.m_securityEnabled = true;
    s_options.m_encryptionLevel = kEncryptAes256;
    s_options.m_ownerPassword = "owner \xCF\x80";
    s_options.m_userPassword = "user \xCF\x80";
    s_options.m_denyChange = true;
    const std::string locked = Convert("article.docx", "aes");
    // Opened with the user password, qpdf reports revision 6 and AESv3. Without a password it
    // refuses.
    const std::string shown = ToolOutput({"qpdf", "--show-encryption", "--password=user \xCF\x80", locked});
    EXPECT_NE(shown.find("R = 6"), std::string::npos) << shown;
    EXPECT_NE(shown.find("file encryption method: AESv3"), std::string::npos) << shown;
    EXPECT_NE(shown.find("modify other: not allowed"), std::string::npos) << shown;
    EXPECT_NE(ToolOutput({"qpdf", "--show-encryption", locked}).find("Incorrect password supplied"), std::string::npos);
    // Without the user password, or with a wrong one, no text comes out.
    EXPECT_TRUE(PdfTextOf(locked).empty());
    EXPECT_TRUE(PdfTextOf(locked, "wrong").empty());
    EXPECT_GE(CharacterRecall(ReadFile(Document("article.txt")), PdfTextOf(locked, "user \xCF\x80")), 0.99);
    EXPECT_EQ(BookmarkTitles(locked, "user \xCF\x80").size(), 5u);
}

// Bad documents fail with one line naming them, leave nothing behind, and do not stop the rest.
TEST_F(OfficeConversion, BadDocumentsFailAloneAndLeaveNothing)
{
    // A package with the zip signature and nothing valid after it.
    FILE *damaged = fopen(Document("damaged.docx").c_str(), "wb");
    fputs("PK\x03\x04 this package ends here", damaged);
    fclose(damaged);
    // A Word document under an Excel name.
    ASSERT_TRUE(CopyFileTo(Document("article.docx"), Document("article as book.xlsx")));
    const std::vector<std::string> documents = {Document("damaged.docx"), Document("article as book.xlsx"),
                                                Document("locked.doc"), Document("report.docx")};
    // The output folder does not exist yet. The one success shows it is made, and three documents
    // fail.
    EXPECT_EQ(s_converter->ConvertAllWorker(documents, m_out.Root() + "/made/here"), 3);
    EXPECT_EQ(s_observer->m_results[0], "damaged.docx is damaged or not a Word document the office can open");
    EXPECT_EQ(s_observer->m_results[1], "article as book.xlsx is not an Excel workbook");
    EXPECT_EQ(s_observer->m_results[2], "the document needs a password to open");
    // Only report.pdf is in the folder; the failures leave no file behind.
    EXPECT_EQ(FolderEntries(m_out.Root() + "/made/here"), std::vector<std::string>{"report.pdf"});
}

// The profile stays in the cache folder between offices; one the office cannot start on is made anew.
TEST_F(OfficeConversion, KeptProfileIsRemadeWhenDamaged)
{
    // One conversion makes sure a profile exists before the office is finished.
    Convert("report.docx");
    s_converter->Finish();
    const std::string profile = std::string(std::getenv("XDG_CACHE_HOME")) + "/orvane/office-profile";
    ASSERT_TRUE(FileExists(profile + "/user")) << "kept after the office ended";
    // The profile folder is replaced by a plain file, on which no office can start.
    ASSERT_TRUE(RemoveTree(profile));
    FILE *junk = fopen(profile.c_str(), "w");
    fputs("not a profile", junk);
    fclose(junk);
    // The next conversion starts a new office, which must make the profile again.
    Convert("report.docx", "again");
    EXPECT_TRUE(FileExists(profile + "/user"));
}

// One office for a whole batch in every front end: the office tool's documents going to two
// folders, then the PDF tool's Word output of the three PDFs made.
TEST_F(OfficeConversion, OneOfficeServesEachBatch)
{
    const std::string log = m_out.Root() + "/starts";
    TProcessOptions run;
    run.m_quiet = true;
    // Only the child processes get the counting script, through m_extraEnv; each office start they
    // make is logged.
    run.m_extraEnv = {"ORVANE_SOFFICE=" + CountingOffice(m_out.Root(), log)};
    // Each PDF beside its document.
    const std::string other = m_out.Root() + "/other";
    ASSERT_EQ(mkdir(other.c_str(), 0700), 0);
    // Two documents in the test folder and one in another, with no output folder given.
    const std::vector<std::string> documents = {m_out.Root() + "/report.docx", m_out.Root() + "/book.xlsx",
                                                other + "/photo.docx"};
    for (const std::string &document : documents)
        ASSERT_TRUE(CopyFileTo(Document(LastComponent(document).c_str()), document));
    EXPECT_EQ(RunProcess({ORVANE_OFFICE2PDF, documents[0], documents[1], documents[2]}, run).m_exitCode, 0);
    // Three documents, one office.
    EXPECT_EQ(OfficeStarts(log).size(), 1u);
    const std::vector<std::string> pdfs = {m_out.Root() + "/report.pdf", m_out.Root() + "/book.pdf",
                                           other + "/photo.pdf"};
    for (const std::string &pdf : pdfs)
        EXPECT_TRUE(FileExists(pdf)) << pdf;

    ASSERT_EQ(mkdir((m_out.Root() + "/word").c_str(), 0700), 0);
    std::vector<std::string> argv = {ORVANE_PDF2WORD, "-f", "doc", "-o", m_out.Root() + "/word"};
    argv.insert(argv.end(), pdfs.begin(), pdfs.end());
    EXPECT_EQ(RunProcess(argv, run).m_exitCode, 0);
    // The second program adds exactly one more start.
    EXPECT_EQ(OfficeStarts(log).size(), 2u);
    EXPECT_EQ(FolderEntries(m_out.Root() + "/word"), (std::vector<std::string>{"book.doc", "photo.doc", "report.doc"}));
}

// The office of a batch hangs (stopped) or crashes (killed) while it opens the second
// document: that one fails saying so, a new office converts the third.
TEST_F(OfficeConversion, HungOrCrashedOfficeFailsOneDocumentAndIsStartedAgain)
{
    // SIGSTOP leaves the office stopped, so the 30 s limit runs out; SIGKILL ends it.
    const struct
    {
        int m_signal;
        std::string m_reason;
    } cases[] = {{SIGSTOP, "the office did not finish it within 30 s"}, {SIGKILL, "the office crashed on it"}};
    for (const auto &c : cases) {
        const std::string log = m_out.Root() + "/starts-" + std::to_string(c.m_signal);
        // Set in this process, because the converter below starts its office from here.
        setenv("ORVANE_SOFFICE", CountingOffice(m_out.Root(), log).c_str(), 1);
        struct CSabotage : CScriptedObserver
        {
            void OnDocument(size_t index, size_t, const std::string &) override
            {
                // Acts only when the second document (index 1) is reported, and signals every
                // child of the first logged office process.
                if (index != 1)
                    return;
                for (pid_t office : ChildrenOf(OfficeStarts(m_log).at(0)))
                    kill(office, m_signal);
            }
            std::string m_log;
            int m_signal = 0;
        } observer;
        observer.m_log = log;
        observer.m_signal = c.m_signal;
        const std::string out = m_out.Root() + "/" + std::to_string(c.m_signal);
        {
            // A converter of its own with a 30 s limit. Its scope ends before the environment is
            // restored.
            COfficeConverter converter(s_options, observer);
            converter.SetTimeLimit(30);
            EXPECT_EQ(converter.ConvertAllWorker({Document("report.docx"), Document("photo.docx"),
                                                  Document("article.docx")},
                                                 out),
                      1);
        }
        unsetenv("ORVANE_SOFFICE");
        // Three results, the second starting with the reason. Only report.pdf and article.pdf are
        // written, and the office was started twice.
        ASSERT_EQ(observer.m_results.size(), 3u);
        EXPECT_EQ(observer.m_results[1].substr(0, c.m_reason.size()), c.m_reason) << observer.m_results[1];
        EXPECT_EQ(FolderEntries(out), (std::vector<std::string>{"article.pdf", "report.pdf"}));
        EXPECT_EQ(OfficeStarts(log).size(), 2u);
    }
}

// Two documents of a batch for one PDF: the second is asked about the first one's PDF.
TEST_F(OfficeConversion, SecondDocumentForOnePdfSeesTheFirstOnesPdf)
{
    // report.doc and report.docx both give report.pdf.
    const std::string twin = m_out.Root() + "/report.doc";
    ASSERT_TRUE(CopyFileTo(Document("report.docx"), twin));
    // With replacement declined, the second document fails, which makes one failure.
    s_observer->m_replace = false;
    EXPECT_EQ(s_converter->ConvertAllWorker({Document("report.docx"), twin}, m_out.Root()), 1);
    EXPECT_EQ(s_observer->m_results, (std::vector<std::string>{m_out.Root() + "/report.pdf", "'" + m_out.Root() +
                                                               "/report.pdf' exists and was not replaced"}));
}

// A Word 97 document with footnotes: its text and every footnote reach the PDF.
TEST_F(OfficeConversion, Word97FootnotesConvert)
{
    const std::string text = PdfTextOf(Convert("footnote.doc"));
    for (int n = 1; n <= 3; ++n) {
        EXPECT_NE(text.find("Statement number " + std::to_string(n) + " of the paper."), std::string::npos) << text;
        EXPECT_NE(text.find("Footnote " + std::to_string(n) + " gives the source."), std::string::npos) << text;
    }
}

// By default a JPEG photo reaches the PDF as the very bytes the document holds.
TEST_F(OfficeConversion, JpegPhotoKeepsItsBytes)
{
    const std::string pdf = Convert("photo.docx");
    EXPECT_EQ(ImageColumn(pdf, 8), (std::vector<std::string>{"jpeg"}));
    // Extracts the image in its own encoding; the single image lands in photo-000.jpg.
    ToolOutput({"pdfimages", "-j", pdf, m_out.Root() + "/photo"});
    const std::string kept = ReadFile(m_out.Root() + "/photo-000.jpg");
    EXPECT_FALSE(kept.empty());
    EXPECT_TRUE(kept == ReadFile(Document("photo.jpg"))) << "the JPEG's bytes changed";
}

// The title and author given win over the document's own; what is not given stays its own.
TEST_F(OfficeConversion, GivenInformationWinsOverTheDocumentsOwn)
{
    // Each conversion goes to its own subfolder, so every PDF keeps its own path.
    const std::string own = PdfInfo(Convert("titled.docx", "own"));
    EXPECT_EQ(InfoField(own, "Title"), "Own title of the document");
    EXPECT_EQ(InfoField(own, "Author"), "Own author");
    s_options.m_title = "Given title";
    const std::string titled = PdfInfo(Convert("titled.docx", "title"));
    EXPECT_EQ(InfoField(titled, "Title"), "Given title");
    // Only the title was given, so the author stays the document's own.
    EXPECT_EQ(InfoField(titled, "Author"), "Own author");
    s_options.m_author = "Given author";
    EXPECT_EQ(InfoField(PdfInfo(Convert("titled.docx", "both")), "Author"), "Given author");
}

// An empty answer to the password prompt is no password: the prompting ends.
TEST_F(OfficeConversion, EmptyPasswordAnswerEndsThePrompting)
{
    // The empty second answer ends the prompting, so the third is never used.
    s_observer->m_answers = {"wrong", "", "never asked for"};
    EXPECT_EQ(s_converter->ConvertAllWorker({Document("locked.doc")}, m_out.Root()), 1);
    EXPECT_EQ(s_observer->m_refused, (std::vector<bool>{false, true}));
    EXPECT_EQ(s_observer->m_results, std::vector<std::string>{kNoPasswordGiven});
    EXPECT_TRUE(FolderEntries(m_out.Root()).size() == 1u) << "only the work folder";
}

// A full output folder is named as such, and nothing is left on it.
TEST_F(OfficeConversion, FullDiskIsSaid)
{
    const std::string disk = m_out.Root() + "/disk";
    ASSERT_EQ(mkdir(disk.c_str(), 0700), 0);
    // A 16 KB tmpfs, too small for the PDF. Mounting needs privileges, and the test is skipped
    // without them.
    if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=16k") != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    EXPECT_EQ(s_converter->ConvertAllWorker({Document("report.docx")}, disk), 1);
    EXPECT_EQ(s_observer->m_results, std::vector<std::string>{"cannot write '" + disk +
                                                              "/report.pdf': No space left on device"});
    // Nothing is left on the full disk.
    EXPECT_TRUE(FolderEntries(disk).empty());
    umount(disk.c_str());
}

// Chinese text in the CJK font of the setup reads back exactly; so do lines for which the
// office takes Type 1 faces, and every font has a Unicode map.
TEST_F(OfficeConversion, ChineseAndType1TextReadBackExactly)
{
    const char *chosen = std::getenv("FONTCONFIG_FILE");
    const std::string saved = chosen ? chosen : "";
    // The converter built inside the scope below starts its office with this font configuration.
    // The previous value is put back once it ends.
    setenv("FONTCONFIG_FILE", ORVANE_OFFICE_FONTS, 1);
    std::string text;
    {
        COfficeConverter converter(s_options, *s_observer);
        EXPECT_TRUE(converter.ConvertDocument(Document("chinese.docx"), m_out.Root(), text)) << text;
    }
    setenv("FONTCONFIG_FILE", saved.c_str(), 1);
    std::string read = PdfTextOf(text);
    // Trailing blanks, line feeds and form feeds from pdftotext are cut, and one line feed is put
    // back to match chinese.txt.
    read.erase(read.find_last_not_of(" \n\f") + 1);
    EXPECT_EQ(read + "\n", ReadFile(Document("chinese.txt")));
    const std::string fontList = ToolOutput({"pdffonts", text});
    // Both the CJK face and a Type 1 face must be among the fonts.
    EXPECT_NE(fontList.find("NotoSansCJK"), std::string::npos) << fontList;
    EXPECT_NE(fontList.find("NimbusSans"), std::string::npos) << fontList;
    std::istringstream fonts(fontList);
    std::string line;
    for (int row = 0; std::getline(fonts, line); ++row) {
        if (row < 2)
            continue;
        EXPECT_NE(line.find(" yes yes yes "), std::string::npos) << "embedded, subset, Unicode map: " << line;
    }
}

TEST(OfficeMissingPrograms, MissingOfficeIsReportedAndNothingWritten)
{
    // No fixture here: a converter of its own, with the office path pointing nowhere.
    setenv("ORVANE_SOFFICE", "/nonexistent/soffice", 1);
    CRunFolder out;
    ASSERT_TRUE(out.Create());
    CScriptedObserver observer;
    TPdfOptions options;
    COfficeConverter converter(options, observer);
    const std::string package = out.Root() + "/letter.docx";
    FILE *file = fopen(package.c_str(), "wb");
    fputs("PK\x03\x04", file);
    fclose(file);
    // /etc/hostname.docx has no file behind it. The zip stub reaches the office start, which
    // fails.
    EXPECT_EQ(converter.ConvertAllWorker({"/etc/hostname.docx", package}, out.Root()), 2);
    unsetenv("ORVANE_SOFFICE");
    EXPECT_EQ(observer.m_results[0], "no such file");
    EXPECT_EQ(observer.m_results[1], "/nonexistent/soffice was not found");
    // Neither document finished.
    EXPECT_TRUE(converter.Finished().empty());
    EXPECT_FALSE(FileExists(out.Root() + "/letter.pdf"));
}

} // namespace
