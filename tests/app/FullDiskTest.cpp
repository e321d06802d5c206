// A full disk fails the file: the output never appears under its final name, no part file is
// left, the message names the output and the cause, and the exit status is 1. Once in this
// process through the platform's write limit, once with the real program on a small tmpfs.

#include "app/BatchPrinter.h"
#include "app/MyConvertPara.h"
#include "app/PdfBatch.h"
#include "app/Pdf2WordRun.h"
#include "engine/RtfDocument.h"
#include "platform/CheckedFile.h"
#include "platform/Process.h"
#include "platform/RunFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPdf.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <dirent.h>
#include <sys/mount.h>
#include <sys/stat.h>

namespace {

CRtfEngine *CreateEngine(const char *xmlPath, const char *rtfPath)
{
    return CreateRtfDocument(xmlPath, rtfPath);
}

// Pages of many lines, so that the RTF runs to some hundred kilobytes.
bool WriteBook(const std::string &path, int pages)
{
    CTestPdf pdf;
    pdf.AddFont("F1", "Helvetica");
    for (int page = 1; page <= pages; ++page) {
        std::string content = "BT /F1 10 Tf 12 TL 72 760 Td";
        for (int line = 0; line < 55; ++line)
            content += " (Page " + std::to_string(page) + " line " + std::to_string(line) +
                       ": words that fill a line of the book for the test) '";
        pdf.AddPage(612, 792, content + " ET");
    }
    return pdf.Save(path);
}

std::vector<std::string> EntriesOf(const std::string &folder)
{
    std::vector<std::string> names;
    if (DIR *dir = opendir(folder.c_str())) {
        while (dirent *entry = readdir(dir))
            if (entry->d_name[0] != '.' || (entry->d_name[1] != '\0' && entry->d_name[1] != '.'))
                names.push_back(entry->d_name);
        closedir(dir);
    }
    return names;
}

// A stream whose text can be read back.
class CCaptured
{
public:
    CCaptured() : m_file(std::tmpfile()) {}
    ~CCaptured() { std::fclose(m_file); }
    std::FILE *Stream() const { return m_file; }
    std::string Text() const
    {
        std::fflush(m_file);
        std::string text(static_cast<size_t>(std::ftell(m_file)), '\0');
        std::rewind(m_file);
        text.resize(std::fread(text.data(), 1, text.size(), m_file));
        return text;
    }

private:
    std::FILE *m_file;
};

// The command line's batch, converting in this process: 0 when every file converted, else 1.
int RunInProcess(const TPdf2WordOptions &options, const CCaptured &out, const CCaptured &err)
{
    MyConvertPara para;
    CPdf2WordRun work(options, para, CreateEngine);
    CBatchPrinter printer(options, out.Stream(), err.Stream(), false);
    CPdfBatch batch(options, work, printer, para.m_stop);
    EXPECT_EQ(batch.Run(), "");
    return batch.NotConverted() ? 1 : 0;
}

class FullDisk : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.Create());
        ASSERT_EQ(mkdir(Path("out").c_str(), 0700), 0);
        ASSERT_TRUE(WriteBook(Path("book.pdf"), 8));
    }
    void TearDown() override { SetCheckedWriteLimit(-1); }

    std::string Path(const std::string &name) const { return m_folder.Root() + "/" + name; }

    CRunFolder m_folder;
};

// Limits that stop the header, the first pages and the closing sync.
TEST_F(FullDisk, AFailedWriteFailsTheFileAndLeavesNothing)
{
    for (long long limit : {0LL, 600LL, 20000LL}) {
        SCOPED_TRACE(limit);
        TPdf2WordOptions options;
        options.m_outDir = Path("out");
        options.m_files = {Path("book.pdf")};
        SetCheckedWriteLimit(limit);
        CCaptured out, err;
        const int status = RunInProcess(options, out, err);
        SetCheckedWriteLimit(-1);
        EXPECT_EQ(status, 1);
        EXPECT_NE(err.Text().find("book.pdf: cannot write '" + Path("out") + "/book.rtf': No space left on device"),
                  std::string::npos)
            << err.Text();
        EXPECT_EQ(out.Text(), "");
        EXPECT_TRUE(EntriesOf(Path("out")).empty()) << EntriesOf(Path("out")).front();
    }
}

TEST_F(FullDisk, TheSameBookConvertsWithoutTheLimit)
{
    TPdf2WordOptions options;
    options.m_outDir = Path("out");
    options.m_files = {Path("book.pdf")};
    CCaptured out, err;
    EXPECT_EQ(RunInProcess(options, out, err), 0) << err.Text();
    const std::string rtf = ReadFile(Path("out/book.rtf"));
    EXPECT_GT(rtf.size(), 20000u);
    EXPECT_NE(rtf.find("Page 8 line 54"), std::string::npos);
}

// The real program on a 200 kB file system, alone and with two workers.
TEST_F(FullDisk, TheProgramOnASmallFileSystemExitsWithOne)
{
    const std::string disk = Path("disk");
    ASSERT_EQ(mkdir(disk.c_str(), 0700), 0);
    if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=200k") != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    ASSERT_TRUE(WriteBook(Path("big.pdf"), 60));
    ASSERT_TRUE(WriteBook(Path("small.pdf"), 1));
    struct SCase
    {
        std::vector<std::string> m_args;
    };
    const SCase cases[] = {{{"-o", disk, Path("big.pdf")}},
                           {{"-j", "2", "-o", disk, Path("big.pdf"), Path("small.pdf")}}};
    for (const SCase &c : cases) {
        std::vector<std::string> argv{ORVANE_PDF2WORD};
        argv.insert(argv.end(), c.m_args.begin(), c.m_args.end());
        TProcessOptions options;
        options.m_stdoutPath = Path("stdout.txt");
        options.m_stderrPath = Path("stderr.txt");
        const TProcessResult result = RunProcess(argv, options);
        const std::string err = ReadFile(Path("stderr.txt"));
        EXPECT_TRUE(result.m_kind == TProcessResult::Exited && result.m_exitCode == 1) << err;
        EXPECT_NE(err.find("big.pdf: cannot write '" + disk + "/big.rtf': No space left on device"),
                  std::string::npos)
            << err;
        EXPECT_EQ(ReadFile(Path("stdout.txt")).find("big.pdf: written"), std::string::npos);
        for (const std::string &name : EntriesOf(disk))
            EXPECT_EQ(name, "small.rtf") << "left behind on the full disk";
    }
    umount(disk.c_str());
}

} // namespace
