// Pictures are converted without a process per picture and leave nothing anywhere after the
// run; every picture a PDF draws is in its RTF.

#include "platform/Process.h"
#include "platform/RunFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPdf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

size_t Count(const std::string &text, const std::string &needle)
{
    size_t count = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++count;
    return count;
}

// Two pages, each with a line of text, two pictures and a rule.
std::string PicturesPdf(const std::string &path)
{
    CTestPdf pdf;
    pdf.AddFont("F1", "Helvetica");
    const std::string picture = "BI /W 2 /H 2 /BPC 8 /CS /RGB /F /AHx ID FF0000 FF0000 0000FF 0000FF > EI";
    for (int page = 0; page < 2; ++page)
        pdf.AddPage(612, 792, "BT /F1 12 Tf 72 720 Td (Pictures and a rule) Tj ET q 120 0 0 80 72 500 cm " + picture +
                                  " Q q 60 0 0 60 300 500 cm " + picture + " Q 1 w 72 450 m 540 450 l S");
    return pdf.Save(path) ? path : std::string();
}

// The temporary root given to the program holds a dot, as "/home/u/.cache/tmp" does: no file
// may land beside it by cutting a path at that dot.
TEST(PictureFiles, LiveOnlyInTheRunFolderAndAreGoneAfterTheRun)
{
    CRunFolder folder;
    ASSERT_TRUE(folder.Create());
    const std::string root = folder.Tmpd();
    for (const char *sub : {"in", "out", "work", "tmp.d"})
        ASSERT_EQ(mkdir((root + "/" + sub).c_str(), 0700), 0);
    const std::string tmp = root + "/tmp.d";
    const std::string pdf = PicturesPdf(root + "/in/annual.report.pdf");
    ASSERT_FALSE(pdf.empty());

    // Ghostscript is asked through a script that notes every command line.
    const std::string gs = FindProgram("gs");
    ASSERT_FALSE(gs.empty()) << "Ghostscript is needed";
    const std::string log = root + "/gs.log";
    const std::string wrapper = root + "/noting-gs";
    std::ofstream(wrapper) << "#!/bin/sh\necho \"$*\" >> '" << log << "'\nexec '" << gs << "' \"$@\"\n";
    ASSERT_EQ(chmod(wrapper.c_str(), 0700), 0);

    TProcessOptions options;
    options.m_quiet = true;
    options.m_workDir = root + "/work";
    options.m_extraEnv = {"TMPDIR=" + tmp, "ORVANE_GS=" + wrapper};
    ASSERT_TRUE(RunProcess({ORVANE_PDF2WORD, "-o", root + "/out", pdf}, options).Succeeded());

    const std::string rtf = ReadFile(root + "/out/annual.report.rtf");
    EXPECT_EQ(Count(rtf, "\\pngblip"), 4u) << "the pictures were not made";
    std::istringstream calls(ReadFile(log));
    int runs = 0;
    for (std::string call; std::getline(calls, call); ++runs) {
        std::istringstream words(call);
        for (std::string word; words >> word;) {
            if (word.rfind("-sOutputFile=", 0) == 0)
                word.erase(0, 13);
            if (word[0] != '-') {
                EXPECT_EQ(word.rfind(tmp + "/orvane-run-", 0), 0u) << word << " is outside the run folder";
            }
        }
    }
    EXPECT_EQ(runs, 0) << "Ghostscript was started for pictures Poppler decodes";
    EXPECT_EQ(FolderEntries(tmp), std::vector<std::string>{}) << "the run folder was left behind";
    EXPECT_EQ(FolderEntries(root + "/work"), std::vector<std::string>{});
    EXPECT_EQ(FolderEntries(root + "/out"), std::vector<std::string>{"annual.report.rtf"});
    EXPECT_EQ(FolderEntries(root + "/in"), std::vector<std::string>{"annual.report.pdf"});
    EXPECT_EQ(FolderEntries(root), (std::vector<std::string>{"in", "noting-gs", "out", "tmp.d", "work"}));
}

// As many pictures in the RTF as the PDF draws (image masks of soft-masked pictures are part of
// their picture), for the committed documents and the sample.
TEST(PictureFiles, EveryPictureThePdfDrawsIsInTheRtf)
{
    CRunFolder folder;
    ASSERT_TRUE(folder.Create());
    std::vector<std::string> pdfs = {std::string(ORVANE_SAMPLES) + "/sample.pdf"};
    for (const std::string &name : FolderEntries(std::string(ORVANE_FIXTURES) + "/documents"))
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".pdf") == 0)
            pdfs.push_back(std::string(ORVANE_FIXTURES) + "/documents/" + name);
    pdfs.push_back(PicturesPdf(folder.Tmpd() + "/generated.pdf"));
    for (const std::string &pdf : pdfs) {
        TProcessOptions options;
        options.m_stdoutPath = folder.Tmpd() + "/list.txt";
        options.m_stderrPath = "-";
        ASSERT_TRUE(RunProcess({"pdfimages", "-list", pdf}, options).Succeeded());
        std::istringstream rows(ReadFile(options.m_stdoutPath));
        size_t drawn = 0;
        std::string row;
        for (int header = 0; header < 2 && std::getline(rows, row); ++header) {
        }
        while (std::getline(rows, row))
            drawn += row.find(" smask ") == std::string::npos;
        options.m_stdoutPath = options.m_stderrPath = "-";
        ASSERT_TRUE(RunProcess({ORVANE_PDF2WORD, "-y", "-o", folder.Tmpd(), pdf}, options).Succeeded()) << pdf;
        std::string name = pdf.substr(pdf.rfind('/') + 1);
        const std::string rtf = ReadFile(folder.Tmpd() + "/" + name.substr(0, name.size() - 4) + ".rtf");
        EXPECT_EQ(Count(rtf, "{\\pict"), drawn) << pdf;
    }
}

} // namespace
