// The job that renders one picture, read as Ghostscript receives it: a Ghostscript that keeps a
// copy of every job it is given stands in front of the real one, so the jobs come from the real
// recorder and filter and are rendered by the real Ghostscript.

#include "engine/RtfImage.h"
#include "pipeline/ConvertDoc.h"
#include "pipeline/PsGraphicsRecorder.h"
#include "pipeline/PsImageFilter.h"
#include "pipeline/PsPrologue.h"
#include "platform/RunFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPdf.h"

#include <GlobalParams.h>
#include <PDFDoc.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/stat.h>

namespace {

struct TQuietPara : CConvertPara
{
    void OnProgress(int32_t) override {}
    void OnMessage(const char *) override {}
    void OnOutputFile(const std::string &, const std::string &) override {}
};

// A 640 x 480 picture, its upper half red and its lower half blue: one bit a sample over a
// two-colour palette, every row one run.
std::string HalvesPicture()
{
    std::string rows;
    for (int row = 0; row < 480; ++row)
        rows += row < 240 ? "B100" : "B1FF";
    return "BI /W 640 /H 480 /BPC 1 /CS [/I /RGB 1 <FF00000000FF>] /F [/AHx /RL] ID " + rows + "80> EI";
}

// The lines of a text that contain `needle`.
std::vector<std::string> LinesWith(const std::string &text, const std::string &needle)
{
    std::vector<std::string> found;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.find(needle) != std::string::npos)
            found.push_back(line);
    return found;
}

// A raster read from a binary PPM file, with the picture's two colours told apart.
struct TPpm
{
    int m_width = 0;
    int m_height = 0;
    std::string m_pixels;
    bool Read(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        std::string magic;
        in >> magic >> std::ws;
        while (in.peek() == '#')
            in.ignore(1 << 20, '\n');
        int maxValue = 0;
        in >> m_width >> m_height >> maxValue;
        in.get();
        m_pixels.assign(std::istreambuf_iterator<char>(in), {});
        return magic == "P6" && maxValue == 255 && m_pixels.size() == 3u * m_width * m_height;
    }
    bool RedAt(int x, int y) const
    {
        const unsigned char *p = reinterpret_cast<const unsigned char *>(&m_pixels[3 * (y * m_width + x)]);
        return p[0] > 160 && p[2] < 96;
    }
    bool BlueAt(int x, int y) const
    {
        const unsigned char *p = reinterpret_cast<const unsigned char *>(&m_pixels[3 * (y * m_width + x)]);
        return p[2] > 160 && p[0] < 96;
    }
};

class PictureJobTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.Create());
        m_dir = m_folder.Tmpd();
        globalParams = std::make_unique<GlobalParams>();
        m_prologue = m_dir + "/starttext.ps";
        ASSERT_TRUE(WritePsPrologue(m_prologue));
        const std::string gs = GhostscriptProgram();
        ASSERT_FALSE(gs.empty()) << "Ghostscript is needed";
        m_kept = m_dir + "/kept";
        ASSERT_EQ(mkdir(m_kept.c_str(), 0700), 0);
        const std::string wrapper = m_dir + "/keeping-gs";
        std::ofstream(wrapper) << "#!/bin/sh\nfor job; do :; done\ncp \"$job\" '" << m_kept << "/'\nexec '" << gs
                               << "' \"$@\"\n";
        ASSERT_EQ(chmod(wrapper.c_str(), 0700), 0);
        setenv("ORVANE_GS", wrapper.c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("ORVANE_GS");
        m_records.clear();
        globalParams.reset();
    }

    // Records and filters page 1 of a one-page PDF drawing `content`; the job of picture 1.
    std::string FilterPage(const std::string &content)
    {
        CTestPdf pdf;
        pdf.AddPage(612, 792, content);
        const std::string pdfPath = m_dir + "/page.pdf";
        EXPECT_TRUE(pdf.Save(pdfPath));
        PDFDoc doc(std::make_unique<GooString>(pdfPath));
        EXPECT_TRUE(doc.isOk());
        const std::string psPath = m_dir + "/page.ps";
        const int fd = open(psPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        EXPECT_GE(fd, 0);
        {
            CPsGraphicsRecorder device(fd, &doc, 1, 612, 792, m_records, false);
            EXPECT_TRUE(device.isOk());
            doc.displayPage(&device, 1, 108, 108, 0, false, true, false);
        }
        CPsImageFilter filter(m_para, m_run, m_records, 0, m_prologue);
        EXPECT_EQ(filter.FilterPage(psPath, 1, "ppmraw"), 0);
        return ReadFile(m_kept + "/finalfile1.ps");
    }

    CRunFolder m_folder;
    std::string m_dir;
    std::string m_kept;
    std::string m_prologue;
    TQuietPara m_para;
    CRtfShpObjectArray m_records;
    TPdfRun m_run;
};

struct TJobCase
{
    const char *m_cm;
    const char *m_imageMatrix;
    bool m_redOnTop;
};

// The job's page is the picture, 640 by 480 points, and the picture fills it; a picture the page
// draws flipped keeps its flip through a positive vertical scale of its image matrix, so the
// raster shows what the page shows.
TEST_F(PictureJobTest, UprightAndFlippedPicturesFillTheirJobPage)
{
    const TJobCase cases[] = {
        {"640 0 0 480 0 0", "  /ImageMatrix [640 0 0 -480 0 480]", true},
        {"640 0 0 -480 0 480", "/ImageMatrix [640 0 0 480 0 0]", false},
    };
    for (const TJobCase &c : cases) {
        SCOPED_TRACE(c.m_cm);
        m_records.clear();
        const std::string job = FilterPage(std::string("q ") + c.m_cm + " cm " + HalvesPicture() + " Q");
        ASSERT_FALSE(job.empty()) << "Ghostscript was given no job";
        EXPECT_EQ(LinesWith(job, " false pdfSetup"), std::vector<std::string>{"640 480 false pdfSetup"});
        EXPECT_NE(job.find("\n640 480 false pdfSetup\n%%PageSizeTag\n"), std::string::npos);
        EXPECT_NE(job.find("\n[640 0 0 480 0 0] cm\n%%ImageMatrixTag1\n"), std::string::npos);
        EXPECT_EQ(LinesWith(job, "/ImageMatrix"), std::vector<std::string>{c.m_imageMatrix});

        ASSERT_EQ(m_records.size(), 1u);
        const CRtfImage *image = dynamic_cast<const CRtfImage *>(m_records[0].get());
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->m_orientation, c.m_redOnTop ? kOrientUpright : kOrientOther);
        EXPECT_EQ(image->m_d < 0, !c.m_redOnTop) << "the flip is the page's vertical scale";
        TPpm raster;
        ASSERT_TRUE(raster.Read(image->m_file));
        ASSERT_EQ(raster.m_width, 640);
        ASSERT_EQ(raster.m_height, 480);
        for (int x : {0, 320, 639}) {
            EXPECT_EQ(raster.RedAt(x, 10), c.m_redOnTop);
            EXPECT_EQ(raster.BlueAt(x, 470), c.m_redOnTop);
            EXPECT_EQ(raster.BlueAt(x, 10), !c.m_redOnTop);
            EXPECT_EQ(raster.RedAt(x, 470), !c.m_redOnTop);
        }
    }
}

} // namespace
