// The driver against real PDFs and a recording engine: order of the engine calls, loop
// results, page selection, stop, reports, probe, and the run folder.

#include "RecordingEngine.h"

#include "pipeline/ConvertDoc.h"
#include "platform/RunFolder.h"
#include "tests/support/TestPdf.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace {

// A request that records every progress value, message and announced output, so tests can compare
// them with the engine calls.
struct TRecordingPara : CConvertPara
{
    void OnProgress(int32_t percent) override { m_progress.push_back(percent); }
    void OnMessage(const char *text) override { m_messages.push_back(text); }
    void OnOutputFile(const std::string &source, const std::string &output) override
    {
        m_outputs.push_back(source + " -> " + output);
    }
    std::vector<int32_t> m_progress;
    std::vector<std::string> m_messages;
    std::vector<std::string> m_outputs;
};

bool Exists(const std::string &path)
{
    // lstat, so a symbolic link counts as present even when its target is gone.
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// The page number in the text lets the captured XML show which page a line came from.
std::string PageText(int page)
{
    return "BT /F1 12 Tf 72 700 Td (Page " + std::to_string(page) + " text) Tj ET";
}

class DriverTest : public testing::Test
{
protected:
    // The recording engine reads its script through the global g_engineScript. SetUp points it at
    // this test's script and the script at this request. TearDown clears it so no later test
    // reaches a finished fixture.
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.Create());
        m_dir = m_folder.Root();
        g_engineScript = &m_script;
        m_script.m_para = &m_para;
    }
    void TearDown() override { g_engineScript = nullptr; }

    std::string WritePdf(const std::string &name, int pages)
    {
        CTestPdf pdf;
        pdf.AddFont("F1", "Helvetica");
        for (int page = 1; page <= pages; ++page)
            pdf.AddPage(612, 792, PageText(page));
        std::string path = m_dir + "/" + name;
        EXPECT_TRUE(pdf.Save(path));
        return path;
    }

    // Runs one conversion and checks what every run must keep: the request fields unchanged, the
    // run folder (the parent of the XML path) removed, and the engine deleted exactly once. The
    // output folder is given with a trailing slash, yet the expected paths below have a single
    // slash.
    void Convert(const std::string &pdf, int mode = 0)
    {
        m_para.m_pdfPath = pdf;
        m_para.m_outDir = m_dir + "/";
        m_para.m_mode = mode;
        m_para.m_imageDevice = "jpeg";
        const std::string pdfBefore = m_para.m_pdfPath;
        const std::string outBefore = m_para.m_outDir;
        m_run = RunPdf(&m_para, nullptr, CreateRecordingEngine);
        EXPECT_EQ(m_para.m_pdfPath, pdfBefore) << "the request is only read";
        EXPECT_EQ(m_para.m_outDir, outBefore) << "the request is only read";
        if (!m_script.m_xmlPath.empty())
            EXPECT_FALSE(Exists(FolderOf(m_script.m_xmlPath))) << "the run folder outlived the run";
        EXPECT_EQ(m_script.m_alive, 0) << "the engine was not deleted exactly once";
    }

    // Everything before the last slash; a path without a slash comes back whole.
    static std::string FolderOf(const std::string &path) { return path.substr(0, path.rfind('/')); }

    CRunFolder m_folder;
    std::string m_dir;
    TEngineScript m_script;
    TRecordingPara m_para;
    TPdfRun m_run;
};

using TCalls = std::vector<std::string>;

TEST_F(DriverTest, FeedsTheEnginePageByPageAndSaves)
{
    const std::string pdf = WritePdf("three pages.pdf", 3);
    Convert(pdf);
    const std::string rtf = m_dir + "/three pages.rtf";
    // Flow mode calls Init and SetLayoutMode, then ConvertPage, AddPageGraphics and FinishPage for
    // each page, then SaveAs and delete. FinishPage gets 1 for the first page, 2 for the last and
    // 0 in between.
    EXPECT_EQ(m_script.m_calls, (TCalls{"Init", "SetLayoutMode 0",
                                        "ConvertPage 1", "AddPageGraphics 0", "FinishPage 1",
                                        "ConvertPage 2", "AddPageGraphics 0", "FinishPage 0",
                                        "ConvertPage 3", "AddPageGraphics 0", "FinishPage 2",
                                        "SaveAs " + rtf, "delete"}));
    EXPECT_EQ(m_para.m_messages, (TCalls{"Reading the text of the PDF.",
                                         "Converting page 1.",
                                         "Converting page 2.",
                                         "Converting page 3."}));
    // Progress is pages done times 100 over the page count, truncated: 100/3 gives 33 and 200/3
    // gives 66.
    EXPECT_EQ(m_para.m_progress, (std::vector<int32_t>{33, 66, 100}));
    EXPECT_EQ(m_para.m_outputs, (TCalls{pdf + " -> " + m_dir + "/three pages.rtf"}));
    EXPECT_EQ(m_run.m_lastPage, 3);
    // A completed run reports one past the last page converted.
    EXPECT_EQ(m_run.m_pageReached, 4);
    EXPECT_EQ(m_run.m_result, 0);
    // The XML lies in a folder named tmpd and is named after the PDF.
    EXPECT_EQ(FolderOf(m_script.m_xmlPath).substr(FolderOf(m_script.m_xmlPath).rfind('/')), "/tmpd");
    EXPECT_EQ(m_script.m_xmlPath.substr(m_script.m_xmlPath.rfind('/')), "/three pages.xml");
    // The engine was made on the finished capture of the whole document.
    EXPECT_NE(m_script.m_xmlSeen.find("<page pnumber=\"3\""), std::string::npos);
    EXPECT_NE(m_script.m_xmlSeen.find("</pdf2xml>"), std::string::npos);
}

TEST_F(DriverTest, StylesModesSkipTheGraphicsAndOnePageIsFirstAndLast)
{
    const std::string pdf = WritePdf("one.pdf", 1);
    m_para.m_docOutput = 1;
    Convert(pdf, 2);
    // Mode 2 leaves out AddPageGraphics, and a single page gets FinishPage 3, first and last at
    // once. With m_docOutput set, the announced output ends in .doc while the engine is still
    // asked to save .rtf.
    EXPECT_EQ(m_script.m_calls, (TCalls{"Init", "SetLayoutMode 2", "ConvertPage 1", "FinishPage 3",
                                        "SaveAs " + m_dir + "/one.rtf", "delete"}));
    EXPECT_EQ(m_para.m_progress, (std::vector<int32_t>{100}));
    EXPECT_EQ(m_para.m_outputs, (TCalls{pdf + " -> " + m_dir + "/one.doc"}));
}

TEST_F(DriverTest, ConvertsOnlyTheListedPagesOnce)
{
    const std::string pdf = WritePdf("list.pdf", 4);
    // The repeated 3 is converted once, the pages run in ascending order, and page 9, past the
    // four pages, is dropped. Progress counts over the two pages converted, and in mode 3 with
    // this list both FinishPage calls get 0.
    ASSERT_TRUE(m_para.m_pages.Parse("3,2,3,9"));
    Convert(pdf, 3);
    EXPECT_EQ(m_script.m_calls, (TCalls{"Init", "SetLayoutMode 3", "ConvertPage 2", "FinishPage 0",
                                        "ConvertPage 3", "FinishPage 0", "SaveAs " + m_dir + "/list.rtf",
                                        "delete"}));
    EXPECT_EQ(m_para.m_progress, (std::vector<int32_t>{50, 100}));
}

// A list as long as a book's: every page asked for is converted, none past the list.
TEST_F(DriverTest, PageRangesCoverAnyNumberOfPages)
{
    const std::string pdf = WritePdf("book.pdf", 300);
    const struct
    {
        const char *m_list;
        int m_first;
        int m_last;
    } kCases[] = {{"1-200", 1, 200}, {"250-", 250, 300}, {"", 1, 300}};
    for (const auto &c : kCases) {
        ASSERT_TRUE(m_para.m_pages.Parse(c.m_list));
        // The fixture keeps calls and progress across runs, so they are cleared for each case.
        m_script.m_calls.clear();
        m_para.m_progress.clear();
        Convert(pdf, 3);
        TCalls converted;
        for (const std::string &call : m_script.m_calls)
            if (call.rfind("ConvertPage ", 0) == 0)
                converted.push_back(call);
        ASSERT_EQ(converted.size(), static_cast<size_t>(c.m_last - c.m_first + 1)) << c.m_list;
        EXPECT_EQ(converted.front(), "ConvertPage " + std::to_string(c.m_first)) << c.m_list;
        EXPECT_EQ(converted.back(), "ConvertPage " + std::to_string(c.m_last)) << c.m_list;
        EXPECT_EQ(m_para.m_progress.back(), 100) << c.m_list;
    }
}

TEST_F(DriverTest, AListOfNoPageOfTheFileConvertsNothingButStillSaves)
{
    const std::string pdf = WritePdf("none.pdf", 2);
    // "0" parses but names no page of the file. The engine is still made and asked to save, and
    // the run counts as complete. RunPdf is called directly, so Convert's checks do not apply
    // here.
    ASSERT_TRUE(m_para.m_pages.Parse("0"));
    m_para.m_pdfPath = pdf;
    m_para.m_outDir = m_dir;
    EXPECT_TRUE(RunPdf(&m_para, nullptr, CreateRecordingEngine).Complete());
    EXPECT_EQ(m_script.m_calls, (TCalls{"Init", "SetLayoutMode 0", "SaveAs " + m_dir + "/none.rtf", "delete"}));
}

TEST_F(DriverTest, StopBetweenPagesKeepsThePagesDone)
{
    const std::string pdf = WritePdf("stop.pdf", 10);
    // With m_stopAt at 3, the expected calls end after the third page and are followed by the
    // usual SaveAs and delete.
    m_script.m_stopAt = 3;
    Convert(pdf);
    TCalls expected{"Init", "SetLayoutMode 0"};
    for (int page = 1; page <= 3; ++page) {
        expected.push_back("ConvertPage " + std::to_string(page));
        expected.push_back("AddPageGraphics 0");
        expected.push_back(page == 1 ? "FinishPage 1" : "FinishPage 0");
    }
    expected.push_back("SaveAs " + m_dir + "/stop.rtf");
    expected.push_back("delete");
    EXPECT_EQ(m_script.m_calls, expected);
}

struct TFailureCase
{
    const char *m_name;
    TEngineScript m_script;
    TCalls m_calls;
};

TEST_F(DriverTest, EngineFailuresEndTheRunWithoutSaving)
{
    const std::string pdf = WritePdf("fail.pdf", 3);
    TEngineScript noEngine;
    noEngine.m_create = false;
    TEngineScript noInit;
    noInit.m_init = false;
    TEngineScript badPage;
    badPage.m_failConvertAt = 2;
    TEngineScript badFinish;
    badFinish.m_failFinishAt = 2;
    // Without an engine no call is made at all. A failed Init, ConvertPage or FinishPage deletes
    // the engine without SaveAs. Mode 2 keeps AddPageGraphics out of these lists.
    const TFailureCase cases[] = {
        {"no engine", noEngine, {}},
        {"no init", noInit, {"Init", "delete"}},
        {"page fails", badPage,
         {"Init", "SetLayoutMode 2", "ConvertPage 1", "FinishPage 1", "ConvertPage 2", "delete"}},
        {"finish fails", badFinish,
         {"Init", "SetLayoutMode 2", "ConvertPage 1", "FinishPage 1", "ConvertPage 2", "FinishPage 0", "delete"}},
    };
    for (const TFailureCase &c : cases) {
        // Copying the case's script also replaces m_para, so it is pointed back at this request.
        m_script = c.m_script;
        m_script.m_para = &m_para;
        Convert(pdf, 2);
        EXPECT_EQ(m_script.m_calls, c.m_calls) << c.m_name;
    }
}

// What the run says of itself: the loop's result, the page it reached and the engine's fonts.
TEST_F(DriverTest, TheRunSaysHowFarItGot)
{
    const std::string pdf = WritePdf("far.pdf", 3);
    TEngineScript whole;
    // Only the complete run reports substituted fonts: one report per font, in the engine's order.
    whole.m_substitutedFonts = {"QuuxSans", "Odd"};
    TEngineScript stopped;
    stopped.m_stopAt = 2;
    TEngineScript badPage;
    badPage.m_failConvertAt = 2;
    TEngineScript noEngine;
    noEngine.m_create = false;
    const struct
    {
        const char *m_name;
        TEngineScript m_script;
        int32_t m_mode;
        int m_result;
        int32_t m_pageReached;
        size_t m_reports;
    } kCases[] = {
        {"whole", whole, eRunFlowing, 0, 4, 2},
        {"stopped", stopped, eRunFlowing, 0, 3, 0},
        {"page fails", badPage, eRunPlain, kLoopPageFailed, 2, 0},
        {"no engine", noEngine, eRunFlowing, kLoopNoPdfOrEngine, 0, 0},
        {"no such mode", whole, 7, kLoopUnknownMode, 0, 0},
    };
    for (const auto &c : kCases) {
        m_script = c.m_script;
        m_script.m_para = &m_para;
        // m_stop is cleared so every case starts without a pending stop.
        m_para.m_stop.Clear();
        m_para.m_pdfPath = pdf;
        m_para.m_outDir = m_dir;
        m_para.m_mode = c.m_mode;
        const TPdfRun run = RunPdf(&m_para, nullptr, CreateRecordingEngine);
        EXPECT_EQ(run.m_result, c.m_result) << c.m_name;
        EXPECT_EQ(run.m_pageReached, c.m_pageReached) << c.m_name;
        // Complete needs a zero result and a page reached of 4, one past the last of three pages.
        // The stopped run has result 0 but reached only 3, so it is not complete.
        EXPECT_EQ(run.Complete(), c.m_result == 0 && c.m_pageReached == 4) << c.m_name;
        ASSERT_EQ(run.m_reports.size(), c.m_reports) << c.m_name;
        for (size_t i = 0; i < c.m_reports; ++i) {
            EXPECT_EQ(run.m_reports[i].m_kind, TRunReport::eFontSubstituted);
            EXPECT_EQ(run.m_reports[i].m_text, whole.m_substitutedFonts[i]);
        }
    }
}

TEST_F(DriverTest, GraphicsOnlyModeAnnouncesTheFolderAndMakesNoEngine)
{
    const std::string pdf = WritePdf("graphics.pdf", 2);
    // Mode 4 makes no engine and announces the output folder instead of a file. It reports each
    // page without the text-reading message.
    Convert(pdf, 4);
    EXPECT_TRUE(m_script.m_calls.empty());
    EXPECT_EQ(m_para.m_outputs, (TCalls{pdf + " -> " + m_dir}));
    EXPECT_EQ(m_para.m_messages, (TCalls{"Converting page 1.", "Converting page 2."}));
}

TEST_F(DriverTest, OddFileNamesWorkEndToEnd)
{
    // The leading dash, quotes, dollar sign, extra dot and bytes beyond ASCII must all survive
    // into the saved name; only the extension changes.
    const std::string name = "-lead 'q' \"d\" $HOME a.b \xC3\xA9.pdf";
    const std::string pdf = WritePdf(name, 1);
    Convert(pdf);
    // SaveAs is the call just before delete.
    EXPECT_EQ(m_script.m_calls[m_script.m_calls.size() - 2], "SaveAs " + m_dir + "/-lead 'q' \"d\" $HOME a.b \xC3\xA9.rtf");
    EXPECT_NE(m_script.m_xmlSeen.find("Page 1 text"), std::string::npos);
    EXPECT_TRUE(Exists(pdf)) << "the source is only copied";
}

TEST_F(DriverTest, AnUnreadablePdfEndsBeforeTheEngine)
{
    const std::string path = m_dir + "/broken.pdf";
    std::ofstream(path) << "%PDF-1.4\nthis is not a PDF at all\n";
    // The run stops after the reading message, before any engine is made.
    Convert(path);
    EXPECT_TRUE(m_script.m_calls.empty());
    EXPECT_EQ(m_para.m_messages, (TCalls{"Reading the text of the PDF."}));
}

TEST_F(DriverTest, TwoRunsInARowUseFreshFolders)
{
    const std::string pdf = WritePdf("twice.pdf", 1);
    Convert(pdf);
    const std::string first = FolderOf(m_script.m_xmlPath);
    m_script.m_calls.clear();
    Convert(pdf);
    // Each run gets its own run folder. A one-page flow run makes 7 calls: Init, SetLayoutMode,
    // the three page calls, SaveAs and delete.
    EXPECT_NE(FolderOf(m_script.m_xmlPath), first);
    EXPECT_EQ(m_script.m_calls.size(), 7u);
}

TEST_F(DriverTest, ProbeCountsPagesAndChecksPasswords)
{
    const std::string pdf = WritePdf("probe.pdf", 4);
    const std::string locked = std::string(ORVANE_FIXTURES) + "/encrypted.pdf";
    const std::string garbage = m_dir + "/garbage.pdf";
    std::ofstream(garbage) << "GIF89a not a pdf";
    struct
    {
        std::string m_path;
        const char *m_password;
        int m_result;
    } cases[] = {
        {pdf, nullptr, 4},
        {pdf, "any", 4},
        {locked, nullptr, -1},
        {locked, "wrong", -1},
        {locked, "secret", 1},   // user password
        {locked, "owner-pw", 1}, // owner password
        {m_dir + "/missing.pdf", nullptr, -1},
        {garbage, nullptr, 0},
    };
    // A readable PDF probes as its page count, whatever password is given. The locked fixture
    // gives -1 without the right password and 1 with its user or owner password. A missing file
    // gives -1, and a file that is not a PDF gives 0.
    for (const auto &c : cases)
        EXPECT_EQ(ProbePdf(c.m_path.c_str(), c.m_password), c.m_result) << c.m_path << " " << (c.m_password ? c.m_password : "");
}

TEST_F(DriverTest, CapturesTheDocumentInformationIntoTheRoot)
{
    CTestPdf pdf;
    pdf.AddFont("F1", "Helvetica");
    pdf.AddPage(612, 792, PageText(1));
    pdf.SetInfo("Author", "(Jane Doe)");
    pdf.SetInfo("Keywords", "(maps)");
    pdf.SetInfo("Subject", "(Field notes)");
    pdf.SetInfo("CreationDate", "(D:20240131120000+01'00')");
    const std::string path = m_dir + "/info.pdf";
    ASSERT_TRUE(pdf.Save(path));
    // The Info entries become attributes of the pdf2xml root in the order author, keywords, date,
    // subject. The creation date is rewritten in the ISO-style form expected below.
    Convert(path);
    EXPECT_NE(m_script.m_xmlSeen.find("<pdf2xml author=\"Jane Doe\" keywords=\"maps\" "
                                      "date=\"2024-01-31T12:00:00+00:00\" subject=\"Field notes\">\n"),
              std::string::npos)
        << m_script.m_xmlSeen.substr(0, 300);
}

} // namespace
