// The recipe of docs/batch.md for archives larger than one machine: GNU parallel spreads the
// files over "machines" (here two slots on this one), and running it again after a job was
// killed converts only that file.

#include "platform/Process.h"
#include "platform/RunFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPdf.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace {

bool Exists(const std::string &path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

class ArchiveRecipe : public testing::Test
{
protected:
    void SetUp() override
    {
        if (FindProgram("parallel").empty())
            GTEST_SKIP() << "GNU parallel is not installed (scripts/setup.sh installs it)";
        ASSERT_TRUE(m_folder.Create());
        ASSERT_EQ(mkdir(Path("archive").c_str(), 0700), 0);
        ASSERT_EQ(mkdir(Path("archive/2026").c_str(), 0700), 0);
        ASSERT_EQ(mkdir(Path("failing").c_str(), 0700), 0);
    }

    std::string Path(const std::string &name) const { return m_folder.Root() + "/" + name; }

    void WritePdf(const std::string &name, const std::string &text)
    {
        CTestPdf pdf;
        pdf.AddFont("F1", "Helvetica");
        pdf.AddPage(612, 792, "BT /F1 12 Tf 72 700 Td (" + text + ") Tj ET");
        ASSERT_TRUE(pdf.Save(Path("archive/" + name)));
    }

    // The recipe run from the archive's root, with `binDir` first on PATH.
    int RunRecipe(const std::string &binDir)
    {
        TProcessOptions options;
        options.m_workDir = Path("archive");
        options.m_stdoutPath = Path("recipe.out");
        options.m_stderrPath = Path("recipe.err");
        options.m_extraEnv = {"PATH=" + binDir + ":" + std::getenv("PATH")};
        const TProcessResult result = RunProcess(
            {"bash", ORVANE_SCRIPTS "/convert-archive.sh", Path("machines.txt"), "files.txt", Path("jobs.log")}, options);
        return result.m_kind == TProcessResult::Exited ? result.m_exitCode : -1;
    }

    // Jobs of the log whose command line names `file`.
    int JobsFor(const std::string &file) const
    {
        std::ifstream log(Path("jobs.log"));
        int count = 0;
        for (std::string line; std::getline(log, line);)
            count += line.find(" " + file) != std::string::npos ? 1 : 0;
        return count;
    }

    CRunFolder m_folder;
};

TEST_F(ArchiveRecipe, TwoSlotsConvertAndAKilledJobIsResumed)
{
    WritePdf("a.pdf", "First");
    WritePdf("2026/b.pdf", "Second");
    WritePdf("c d.pdf", "Third");
    std::ofstream(Path("archive/files.txt")) << "a.pdf\n2026/b.pdf\nc d.pdf\n";
    std::ofstream(Path("machines.txt")) << "2/:\n";
    // A machine that loses the job of b.pdf: the converter there is killed.
    const std::string wrapper = Path("failing/orvane-pdf2word");
    std::ofstream(wrapper) << "#!/bin/sh\ncase \"$*\" in *b.pdf*) kill -9 $$;; esac\nexec " << ORVANE_PDF2WORD << " \"$@\"\n";
    ASSERT_EQ(chmod(wrapper.c_str(), 0755), 0);

    EXPECT_EQ(RunRecipe(Path("failing")), 1) << ReadFile(Path("recipe.err"));
    EXPECT_TRUE(Exists(Path("archive/a.rtf")));
    EXPECT_TRUE(Exists(Path("archive/c d.rtf")));
    EXPECT_FALSE(Exists(Path("archive/2026/b.rtf")));

    const std::string programDir = std::string(ORVANE_PDF2WORD).substr(0, std::string(ORVANE_PDF2WORD).rfind('/'));
    EXPECT_EQ(RunRecipe(programDir), 0) << ReadFile(Path("recipe.err"));
    EXPECT_NE(ReadFile(Path("archive/2026/b.rtf")).find("Second"), std::string::npos);
    EXPECT_EQ(JobsFor("2026/b.pdf"), 2);
    EXPECT_EQ(JobsFor("a.pdf"), 1);
    EXPECT_EQ(JobsFor("d.pdf"), 1); // "c d.pdf", quoted in the log
}

} // namespace
