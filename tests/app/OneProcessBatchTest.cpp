// Several documents converted one after the other in one process, as the desktop program does,
// give each the same bytes as the command line, which converts every file in a process of its
// own: nothing of one document reaches the next.

#include "app/Pdf2WordRun.h"
#include "engine/RtfDocument.h"
#include "platform/Process.h"
#include "platform/RunFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPdf.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Has the shape of the engine factory that CPdf2WordRun takes, and builds an RTF document from the
// XML path and RTF path it is given.
CRtfEngine *CreateEngine(const char *xmlPath, const char *rtfPath)
{
    return CreateRtfDocument(xmlPath, rtfPath);
}

class CQuietObserver : public CPdfBatchObserver
{
public:
    // Declines every password request.
    bool PasswordOf(size_t, std::string &) override { return false; }
    // Keeps each finished file's reason in the order the files finish; RunInProcess expects every
    // reason to be empty.
    void FileDone(const TBatchFile &file) override { m_reasons.push_back(file.m_result.m_reason); }

    std::vector<std::string> m_reasons;
};

class OneProcessBatch : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.Create()); }

    std::string Path(const std::string &name) const { return m_folder.Root() + "/" + name; }

    // A page with turned text (a text box placed against the one before it) and drawings
    // (shapes numbered through the document).
    std::string WritePdf(const std::string &name, int shift)
    {
        // The shift moves both pieces of turned text, so the second file (shift 40) differs from
        // the first.
        const std::string x = std::to_string(300 + shift);
        CTestPdf pdf;
        pdf.AddFont("F1", "Helvetica");
        // Both pages draw the same shapes, so shape numbering has to run on across pages and then
        // across documents.
        for (int page = 1; page <= 2; ++page)
            pdf.AddPage(612, 792,
                        "BT /F1 12 Tf 72 700 Td (Upright text of page " + std::to_string(page) + ") Tj ET "
                        "BT /F1 14 Tf 0 1 -1 0 " + x + " 300 Tm (Sideways label) Tj ET "
                        "BT /F1 10 Tf 0 -1 1 0 500 " + x + " Tm (Turned the other way) Tj ET "
                        "2 w 72 100 m 540 100 l S 0.5 0 0 rg 100 150 200 60 re f");
        const std::string path = Path(name);
        EXPECT_TRUE(pdf.Save(path));
        return path;
    }

    std::string RunCommandLine(const std::vector<std::string> &files, const char *layout)
    {
        const std::string out = Path(std::string("cli-") + layout);
        // Each layout gets its own folder, which keeps the outputs of the different layouts apart.
        mkdir(out.c_str(), 0700);
        std::vector<std::string> args = {ORVANE_PDF2WORD, "-o", out, "--layout", layout};
        args.insert(args.end(), files.begin(), files.end());
        TProcessOptions options;
        options.m_stdoutPath = Path("stdout.txt");
        options.m_stderrPath = Path("stderr.txt");
        const TProcessResult result = RunProcess(args, options);
        EXPECT_EQ(result.m_kind, TProcessResult::Exited);
        EXPECT_EQ(result.m_exitCode, 0) << ReadFile(Path("stderr.txt"));
        return out;
    }

    std::string RunInProcess(const std::vector<std::string> &files, const char *layout, int mode)
    {
        const std::string out = Path(std::string("desktop-") + layout);
        mkdir(out.c_str(), 0700);
        TPdf2WordOptions options;
        options.m_files = files;
        options.m_outDir = out;
        // The numeric mode passed in here must match the layout name given to the command line;
        // the table in the test pairs the two.
        options.m_layout = mode;
        options.m_overwrite = true;
        MyConvertPara para;
        CQuietObserver observer;
        // The run and the batch share the options and para.m_stop. The batch asks the observer for
        // passwords and tells it each file's outcome.
        CPdf2WordRun work(options, para, CreateEngine);
        CPdfBatch batch(options, work, observer, para.m_stop);
        // An empty string from Run means the batch as a whole reported no error.
        EXPECT_EQ(batch.Run(), "");
        // There must be one empty reason per input file, meaning every file converted.
        EXPECT_EQ(observer.m_reasons, std::vector<std::string>(files.size()));
        return out;
    }

    CRunFolder m_folder;
};

TEST_F(OneProcessBatch, EachDocumentEqualsTheCommandLines)
{
    const std::vector<std::string> files = {WritePdf("first.pdf", 0), WritePdf("second.pdf", 40)};
    const struct
    {
        const char *m_name;
        int m_mode;
    } kLayouts[] = {{"flowing", 0}, {"frames", 1}, {"styles", 2}, {"plain", 3}, {"lines", 5}};
    for (const auto &layout : kLayouts) {
        const std::string cli = RunCommandLine(files, layout.m_name);
        const std::string desktop = RunInProcess(files, layout.m_name, layout.m_mode);
        // The second document is converted after the first in the same process, so any state
        // carried over from the first would show up as a difference in the second.
        for (const char *name : {"first.rtf", "second.rtf"}) {
            const std::string expected = ReadFile(cli + "/" + name);
            // This ASSERT makes sure the command line really wrote the file, so the comparison
            // below is against real output.
            ASSERT_FALSE(expected.empty()) << layout.m_name << " " << name;
            // EXPECT_TRUE is used instead of EXPECT_EQ so a mismatch does not print both whole RTF
            // files.
            EXPECT_TRUE(ReadFile(desktop + "/" + name) == expected) << layout.m_name << " " << name;
        }
    }
}

} // namespace
