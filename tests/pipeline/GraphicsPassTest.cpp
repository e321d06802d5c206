// The graphics pass of a page against real Poppler and real Ghostscript: the records of the
// PostScript pass, the picture jobs and their rasters, the prologue, and a run without
// Ghostscript.

#include "RecordingEngine.h"

#include "engine/RtfImage.h"
#include "engine/RtfLine.h"
#include "pipeline/ConvertDoc.h"
#include "pipeline/PsGraphicsRecorder.h"
#include "pipeline/PsImageFilter.h"
#include "pipeline/PsPrologue.h"
#include "platform/Process.h"
#include "platform/RunFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPdf.h"

#include <GlobalParams.h>
#include <PDFDoc.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

// Stands in for the conversion's callback object: progress and output-file notices are ignored,
// and each message is kept in arrival order so a test can compare exactly what a filter or a run
// reported.
struct TMessagePara : CConvertPara
{
    void OnProgress(int32_t) override {}
    // The text is copied into a std::string at the call, so the caller's buffer may change or go
    // away afterwards.
    void OnMessage(const char *text) override { m_messages.push_back(text); }
    void OnOutputFile(const std::string &, const std::string &) override {}
    std::vector<std::string> m_messages;
};

// A 3 x 2 picture: top row red, green, green; bottom row blue, white, white.
const char kPicture[] = "BI /W 3 /H 2 /BPC 8 /CS /RGB /F /AHx ID "
                        "FF0000 00FF00 00FF00 0000FF FFFFFF FFFFFF > EI";

// Unknown catches every pixel that is not clearly one of the four colours, so a smeared or wrong
// colour fails the comparison instead of matching by chance.
enum EColour { Red, Green, Blue, White, Unknown };

struct TRaster
{
    int m_width = 0;
    int m_height = 0;
    std::vector<unsigned char> m_rgb;
    EColour At(int x, int y) const
    {
        // Rows of m_width pixels, three bytes each: in a 3-wide raster, x 2 and y 1 start at byte
        // 3 * (3 + 2) = 15. There is no bounds check, so x and y must lie inside the raster.
        const unsigned char *p = &m_rgb[3 * (y * m_width + x)];
        // Values from 96 to 160 count as neither high nor low, so a channel must sit clearly on
        // one side for a colour to be named.
        auto high = [](unsigned char v) { return v > 160; };
        auto low = [](unsigned char v) { return v < 96; };
        if (high(p[0]) && high(p[1]) && high(p[2]))
            return White;
        if (high(p[0]) && low(p[1]) && low(p[2]))
            return Red;
        if (low(p[0]) && high(p[1]) && low(p[2]))
            return Green;
        if (low(p[0]) && low(p[1]) && high(p[2]))
            return Blue;
        return Unknown;
    }
    // Top left, top right, bottom left, bottom right.
    std::vector<EColour> Corners() const
    {
        // Needs a raster at least one pixel wide and high; a 1 x 1 raster returns the same pixel
        // four times.
        return {At(0, 0), At(m_width - 1, 0), At(0, m_height - 1), At(m_width - 1, m_height - 1)};
    }
};

// The next header number of a PPM file, past comment lines.
int PpmNumber(std::istream &in)
{
    in >> std::ws;
    // PPM headers may carry comment lines between numbers; getline drops the rest of such a line,
    // then whitespace is skipped again.
    while (in.peek() == '#') {
        std::string comment;
        std::getline(in, comment);
        in >> std::ws;
    }
    // Stays 0 if no number can be read, which ReadPpm rejects as a width or height.
    int value = 0;
    in >> value;
    return value;
}

bool ReadPpm(const std::string &path, TRaster &raster)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    in >> magic;
    raster.m_width = PpmNumber(in);
    raster.m_height = PpmNumber(in);
    const int maxValue = PpmNumber(in);
    // Exactly one whitespace byte separates the header from the pixels; skipping more with >>
    // could eat pixel bytes that happen to look like whitespace.
    in.get();
    // Only binary P6 with 8-bit samples is accepted, since the read below assumes three bytes per
    // pixel.
    if (magic != "P6" || raster.m_width <= 0 || raster.m_height <= 0 || maxValue != 255)
        return false;
    raster.m_rgb.resize(3u * raster.m_width * raster.m_height);
    in.read(reinterpret_cast<char *>(raster.m_rgb.data()), static_cast<std::streamsize>(raster.m_rgb.size()));
    // False when the file ends before width x height x 3 bytes were read.
    return static_cast<bool>(in);
}

// Each test gets a fresh run folder, Poppler's global parameters and a prologue file written once
// in SetUp for the filters to read.
class GraphicsPassTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.Create());
        m_dir = m_folder.Tmpd();
        // Poppler needs its global parameters before any PDFDoc is opened, so they are created
        // before a test draws a page.
        globalParams = std::make_unique<GlobalParams>();
        m_prologue = m_dir + "/starttext.ps";
        ASSERT_TRUE(WritePsPrologue(m_prologue));
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the records go first, then Poppler's global parameters.
        m_records.clear();
        globalParams.reset();
    }

    // Writes page 1 of a one-page PDF as PostScript through the recorder, every picture into the
    // PostScript as for the fallback; the PostScript path.
    std::string RecordPage(const std::string &content, int rotate = 0)
    {
        CTestPdf pdf;
        // A US Letter page, 612 x 792 points, with the given /Rotate.
        pdf.AddPage(612, 792, content, rotate);
        const std::string pdfPath = m_dir + "/page.pdf";
        EXPECT_TRUE(pdf.Save(pdfPath));
        PDFDoc doc(std::make_unique<GooString>(pdfPath));
        EXPECT_TRUE(doc.isOk());
        const std::string psPath = m_dir + "/page.ps";
        // Owner-only file; the descriptor is handed to the recorder, which writes the PostScript
        // into it.
        int fd = open(psPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        EXPECT_GE(fd, 0);
        {
            // The device lives only in this block, so it is destroyed before the path is returned
            // and the file is read.
            CPsGraphicsRecorder device(fd, &doc, 1, 612, 792, m_records, false);
            EXPECT_TRUE(device.isOk());
            // Drawn at 108 dots an inch, unrotated, cropped, not for printing; 108 / 72 = 1.5,
            // which is the 1.5 scale that appears in every recorded matrix and coordinate.
            doc.displayPage(&device, 1, 108, 108, 0, false, true, false);
        }
        return psPath;
    }

    // Keeps record order; the pointers belong to m_records and are valid only until it is cleared.
    std::vector<CRtfLine *> Lines() const
    {
        std::vector<CRtfLine *> lines;
        for (const auto &record : m_records)
            if (auto *line = dynamic_cast<CRtfLine *>(record.get()))
                lines.push_back(line);
        return lines;
    }
    std::vector<CRtfImage *> Images() const
    {
        std::vector<CRtfImage *> images;
        for (const auto &record : m_records)
            if (auto *image = dynamic_cast<CRtfImage *>(record.get()))
                images.push_back(image);
        return images;
    }

    CRunFolder m_folder;
    std::string m_dir;
    std::string m_prologue;
    CRtfShpObjectArray m_records;
    // Collects run counts such as m_picturesLeftOut across filter calls.
    TPdfRun m_run;
    TMessagePara m_para;
};

TEST_F(GraphicsPassTest, RecordsEveryStrokeAndFillWithItsFragment)
{
    RecordPage("0.5 g 1 0 0 RG 2 w [3 1] 0 d 10 20 100 50 re S "
               "30 40 m 60 70 l 80 10 90 30 100 40 c h f "
               "0 0 1 rg 0 0 0 1 K 10 10 50 50 re f*");
    const std::vector<CRtfLine *> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(Images().empty());
    // Every fragment repeats the whole graphics state so it can be drawn on its own: the 1.5
    // matrix from 108 dots an inch, the dash and width from the content, and flatness, join, cap
    // and miter values the content never set.
    const std::string state = "[1.5 0 0 1.5 0 0] cm\n[3 1] 0 d\n1 i\n0 j\n0 J\n10 M\n2 w\n";
    EXPECT_EQ(lines[0]->m_pathText, state + "0.5 g\n1 0 0 RG\n10 20 100 50 re\nS\n");
    // Closing the subpath records an explicit line back to its start, 30 40, before h.
    EXPECT_EQ(lines[1]->m_pathText, state + "0.5 g\n1 0 0 RG\n30 40 m\n60 70 l\n80 10 90 30 100 40 c\n30 40 l\nh\nf\n");
    // The third fragment carries the new fill colour and a CMYK stroke colour in place of 0.5 g
    // and the RGB stroke.
    EXPECT_EQ(lines[2]->m_pathText, state + "0 0 1 rg\n0 0 0 1 K\n10 10 50 50 re\nf*\n");
    // Objects and drawings are both numbered from 0 in record order; the width 2 comes from "2 w".
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[i]->m_objectNumber, i);
        EXPECT_EQ(lines[i]->m_drawingNumber, i);
        EXPECT_EQ(lines[i]->m_lineWidth, 2);
    }
}

TEST_F(GraphicsPassTest, ClipsPrecedeStrokesAndFillsAndPicturesCarryTheirClip)
{
    RecordPage("q 0 0 300 300 re W n 1 w 0 0 m 100 0 l S "
               "q 200 0 0 100 50 500 cm " + std::string(kPicture) + " Q Q");
    const std::vector<CRtfLine *> lines = Lines();
    const std::vector<CRtfImage *> images = Images();
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(images.size(), 1u);
    // The first 21 characters are the clip path and W, then the start of the state; the clip comes
    // before the matrix and the stroke.
    EXPECT_EQ(lines[0]->m_pathText.substr(0, 21), "0 0 300 300 re\nW\n[1.5");
    // The placement 200 0 0 100 50 500 scaled by 1.5 gives 300 0 0 150 75 750.
    EXPECT_EQ(images[0]->m_matrixText, "[300 0 0 150 75 750]");
    // The picture keeps the fill colour in effect where it is drawn, here the default black.
    EXPECT_EQ(images[0]->m_imageText, "0 g\n");
    EXPECT_EQ(images[0]->m_clipText, "1.5 1.5 3 2 ctm\n0 0 300 300 re\nW\n");
    // The line took object number 0, so the picture is object 1, while pictures have a count of
    // their own starting at 0.
    EXPECT_EQ(images[0]->m_objectNumber, 1);
    EXPECT_EQ(images[0]->m_imageNumber, 0);
}

TEST_F(GraphicsPassTest, RendersTwoPicturesIntoJpegFiles)
{
    const std::string ps = RecordPage("q 0.25 0.5 0.75 rg 640 0 0 480 0 0 cm " + std::string(kPicture) +
                                      " Q q 90 0 0 60 300 600 cm " + kPicture + " Q");
    ASSERT_EQ(Images().size(), 2u);
    EXPECT_EQ(Images()[0]->m_imageText, "0.25 0.5 0.75 rg\n");
    CPsImageFilter filter(m_para, m_run, m_records, 0, m_prologue);
    // 0 means the page filtered without a skewed picture.
    EXPECT_EQ(filter.FilterPage(ps, 1, "jpeg"), 0);
    EXPECT_EQ(m_para.m_messages, (std::vector<std::string>{"Processing #1 page...(Filtering image #1)",
                                                            "Processing #1 page...(Filtering image #2)"}));
    for (int n = 1; n <= 2; ++n) {
        // Each picture's file is page-<page>/imagefile<n>.<device>, with n counted from 1.
        const std::string file = m_dir + "/page-1/imagefile" + std::to_string(n) + ".jpeg";
        EXPECT_EQ(Images()[n - 1]->m_file, file);
        EXPECT_EQ(ReadFile(file).substr(0, 3), "\xFF\xD8\xFF") << "not a JPEG file";
        EXPECT_EQ(Images()[n - 1]->m_orientation, kOrientUpright);
    }
    // 640 x 480 points times 1.5 are 960 x 720.
    EXPECT_FLOAT_EQ(Images()[0]->m_a, 960);
    EXPECT_FLOAT_EQ(Images()[0]->m_d, 720);
    // The second picture's origin 300, 600 times 1.5 gives 450, 900.
    EXPECT_DOUBLE_EQ(Images()[1]->m_x, 450);
    EXPECT_DOUBLE_EQ(Images()[1]->m_y, 900);
    EXPECT_EQ(Images()[1]->m_pageNumber, 1);
    struct stat st;
    // The per-picture PostScript file is deleted once its picture is rendered.
    EXPECT_NE(stat((m_dir + "/page-1/finalfile1.ps").c_str(), &st), 0) << "the jobs are removed";
}

// One placement: the cm operands, the page's /Rotate, the expected orientation class, the raster
// size, and its corners.
struct TOrientationCase
{
    const char *m_cm;
    int m_rotate;
    int32_t m_class;
    int m_width, m_height;
    std::vector<EColour> m_corners;
};

// The raster shows the picture as the displayed page shows it.
TEST_F(GraphicsPassTest, RastersShowPicturesUpright)
{
    // The corners of kPicture itself: red, green, blue, white.
    const std::vector<EColour> upright{Red, Green, Blue, White};
    const std::vector<EColour> right{Blue, Red, White, Green};     // a quarter turn clockwise
    const std::vector<EColour> half{White, Blue, Green, Red};
    const std::vector<EColour> left{Green, White, Red, Blue};      // a quarter turn the other way
    // Worked case: 0 -90 60 0 100 400 maps the picture's top row to x 160 and its left column to y
    // 400, so the page shows blue at top left, red at top right, white and green below, in a 2 x 3
    // raster, the quarter turn right.
    const TOrientationCase cases[] = {
        {"90 0 0 60 100 100", 0, kOrientUpright, 3, 2, upright},
        {"90 0 0 60 100 100", 90, kOrientUpright, 2, 3, right},
        {"90 0 0 60 100 100", 180, kOrientUpright, 3, 2, half},
        {"90 0 0 60 100 100", 270, kOrientUpright, 2, 3, left},
        {"0 -90 60 0 100 400", 0, kOrientTurnedRight, 2, 3, right},
        {"0 -90 60 0 100 400", 90, kOrientTurnedRight, 3, 2, half},
        {"0 90 -60 0 300 100", 0, kOrientTurnedLeft, 2, 3, left},
        {"0 90 -60 0 300 100", 90, kOrientTurnedLeft, 3, 2, upright},
        {"0 90 -60 0 300 100", 180, kOrientTurnedLeft, 2, 3, right},
        {"0 90 60 0 100 100", 0, kOrientTransposed, 3, 2, upright},
    };
    for (const TOrientationCase &c : cases) {
        SCOPED_TRACE(std::string(c.m_cm) + " on a page turned by " + std::to_string(c.m_rotate));
        // Cleared for each case so Images() finds only this case's picture.
        m_records.clear();
        const std::string ps = RecordPage(std::string("q ") + c.m_cm + " cm " + kPicture + " Q", c.m_rotate);
        CPsImageFilter filter(m_para, m_run, m_records, c.m_rotate, m_prologue);
        // The ppmraw device writes a PPM raster; the file still gets the imagefile1.jpeg name read
        // below.
        EXPECT_EQ(filter.FilterPage(ps, 1, "ppmraw"), 0);
        ASSERT_EQ(Images().size(), 1u);
        EXPECT_EQ(Images()[0]->m_orientation, c.m_class);
        TRaster raster;
        ASSERT_TRUE(ReadPpm(m_dir + "/page-1/imagefile1.jpeg", raster));
        EXPECT_EQ(raster.m_width, c.m_width);
        EXPECT_EQ(raster.m_height, c.m_height);
        EXPECT_EQ(raster.Corners(), c.m_corners);
    }
}

TEST_F(GraphicsPassTest, PictureGhostscriptCannotWriteIsLeftOutAlone)
{
    const std::string ps = RecordPage("q 90 0 0 60 100 100 cm " + std::string(kPicture) +
                                      " Q 1 w 0 0 m 10 0 l S");
    CPsImageFilter filter(m_para, m_run, m_records, 0, m_prologue);
    // An unwritable device still returns 0: the picture is left without a file, and no skew is
    // involved.
    EXPECT_EQ(filter.FilterPage(ps, 1, "no-such-device"), 0);
    ASSERT_EQ(Images().size(), 1u);
    EXPECT_TRUE(Images()[0]->m_file.empty());
    // The stroke after the picture is still recorded.
    EXPECT_EQ(Lines().size(), 1u);
    struct stat st;
    EXPECT_NE(stat((m_dir + "/page-1/imagefile1.jpeg").c_str(), &st), 0);
}

// The filter cannot place a skewed picture: it is reported and counted, and the next picture
// of the page still renders.
TEST_F(GraphicsPassTest, SkewedPictureIsReportedAndThePageGoesOn)
{
    // 90 30 0 60 has a vertical shear term with no matching turn, so the picture is neither
    // upright, flipped nor turned a quarter.
    const std::string ps = RecordPage("q 90 30 0 60 100 100 cm " + std::string(kPicture) +
                                      " Q q 90 0 0 60 300 300 cm " + kPicture + " Q");
    CPsImageFilter filter(m_para, m_run, m_records, 0, m_prologue);
    EXPECT_EQ(filter.FilterPage(ps, 1, "jpeg"), kFilterSkewed);
    ASSERT_EQ(Images().size(), 2u);
    EXPECT_TRUE(Images()[0]->m_file.empty());
    EXPECT_FALSE(Images()[1]->m_file.empty());
    // Numbering counts every picture, so the one after the skipped picture is still #2.
    EXPECT_EQ(m_para.m_messages, (std::vector<std::string>{"page 1: a picture could not be converted: the picture is drawn at an angle",
                                                            "Processing #1 page...(Filtering image #2)"}));
    EXPECT_EQ(m_run.m_picturesLeftOut, 1);
}

// A job Ghostscript rejects is reported once, with its page and Ghostscript's own words.
TEST_F(GraphicsPassTest, FailingPictureJobIsReportedOnceWithItsPage)
{
    const std::string ps = RecordPage("q 90 0 0 60 100 100 cm " + std::string(kPicture) + " Q");
    // Appended after the page is recorded but before the filter reads the prologue, so every
    // picture job fails inside Ghostscript with the /undefined error checked below.
    std::ofstream(m_prologue, std::ios::app) << "/pdfIm { pdfLastFill } def\n";
    CPsImageFilter filter(m_para, m_run, m_records, 0, m_prologue);
    EXPECT_EQ(filter.FilterPage(ps, 1, "jpeg"), 0);
    ASSERT_EQ(m_para.m_messages.size(), 2u);
    // rfind at position 0 tests that the message starts with this text.
    EXPECT_EQ(m_para.m_messages[1].rfind("page 1: a picture could not be converted: Ghostscript: /undefined in ", 0), 0u)
        << m_para.m_messages[1];
    EXPECT_EQ(m_run.m_picturesLeftOut, 1);
    EXPECT_TRUE(Images()[0]->m_file.empty());
}

// Every operator the recording device writes (matrix, dash, flatness, joins, caps, miter,
// width, the three colour forms for fill and stroke, paths, rectangles, every painting
// operator, clips and the clip fragment of a picture) is defined in the jobs' prologue: a job
// holding all of them runs through the real Ghostscript without an error.
TEST_F(GraphicsPassTest, FragmentOfEveryRecordedOperatorRunsThroughGhostscript)
{
    RecordPage("q 0 0 300 300 re W n 0.5 g 1 0 0 RG 2 w [3 1] 0 d 10 20 100 50 re S "
               "30 40 m 60 70 l 80 10 90 30 100 40 c h f 0 0 1 rg 0 0 0 1 K 10 10 50 50 re f* "
               "0 0 0 1 k 1 0 0 1 K 10 10 m 200 10 l S Q q 0 0 200 200 re W* n "
               "q 200 0 0 100 50 500 cm " + std::string(kPicture) + " Q Q");
    std::string fragments;
    for (const CRtfLine *line : Lines())
        fragments += "q\n" + line->m_pathText + "Q\n";
    for (const CRtfImage *image : Images())
        fragments += "q\n" + image->m_imageText + image->m_clipText + "newpath\nQ\n";
    // Each operator must appear at least once, or the Ghostscript run below would not exercise it.
    for (const char *op : {"\nW\n", "\nW*\n", " re\n", " c\n", "\nh\n", "\nf*\n", "\nS\n", " rg\n", " K\n", " ctm\n"})
        EXPECT_NE(fragments.find(op), std::string::npos) << "no fragment uses" << op;
    std::string prologue = MakePsPrologue();
    // 13 is the length of %%PageSizeTag; the tag becomes the setup call for a 612 x 792 page.
    prologue.replace(prologue.find("%%PageSizeTag"), 13, "612 792 false pdfSetup");
    const std::string job = m_dir + "/operators.ps";
    // The job closes with end, matching the xpdf begin the prologue opens in its setup.
    std::ofstream(job) << prologue << "%%EndSetup\n%%Page: 1 1\npdfStartPage\n" << fragments
                       << "showpage\npdfEndPage\nend\n";
    TProcessOptions options;
    options.m_stdoutPath = options.m_stderrPath = m_dir + "/gs.log";
    const TProcessResult result = RunProcess({GhostscriptProgram(), "-q", "-dBATCH", "-dNOPAUSE", "-sDEVICE=ppmraw",
                                              "-sOutputFile=" + m_dir + "/operators.ppm", job}, options);
    EXPECT_TRUE(result.Succeeded()) << ReadFile(m_dir + "/gs.log");
    // Beyond the exit status, the log must not mention an Error.
    EXPECT_EQ(ReadFile(m_dir + "/gs.log").find("Error"), std::string::npos) << ReadFile(m_dir + "/gs.log");
}

TEST(PsPrologueTest, HoldsPopplersProceduresAndThePageSizeTag)
{
    const std::string prologue = MakePsPrologue();
    for (const char *needle : {"%!PS-Adobe", "/pdfStartPage", "/pdfEndPage", "/pdfIm ", "/pdfSetupPaper",
                               "%%BeginSetup\nxpdf begin\n"})
        EXPECT_NE(prologue.find(needle), std::string::npos) << needle;
    // 14 characters are the tag and its newline, so the tag is the prologue's last line.
    EXPECT_EQ(prologue.substr(prologue.size() - 14), "%%PageSizeTag\n");
    EXPECT_EQ(prologue.find("true pdfSetup"), std::string::npos);
    // Each job supplies its own pdfSetup call and %%EndSetup, as the test above does.
    EXPECT_EQ(prologue.find("%%EndSetup"), std::string::npos);
}

// Poppler decodes the pictures: Ghostscript is only needed for what it cannot.
TEST(GraphicsRunTest, WithoutGhostscriptThePicturesStillConvert)
{
    CRunFolder folder;
    ASSERT_TRUE(folder.Create());
    CTestPdf pdf;
    pdf.AddFont("F1", "Helvetica");
    for (int page = 0; page < 2; ++page)
        pdf.AddPage(612, 792, "BT /F1 12 Tf 72 700 Td (Text) Tj ET q 90 0 0 60 100 100 cm " +
                                  std::string(kPicture) + " Q q 90 0 0 60 300 100 cm " + kPicture + " Q");
    const std::string pdfPath = folder.Root() + "/pictures.pdf";
    ASSERT_TRUE(pdf.Save(pdfPath));
    TEngineScript script;
    // The recording engine reads the script through this global; it is reset right after the run.
    g_engineScript = &script;
    TMessagePara para;
    script.m_para = &para;
    para.m_pdfPath = pdfPath;
    para.m_outDir = folder.Root();
    para.m_imageDevice = "jpeg";
    // ORVANE_GS names a path that does not exist for this run, and is unset again right after.
    setenv("ORVANE_GS", "/nonexistent/gs", 1);
    const TPdfRun run = RunPdf(&para, nullptr, CreateRecordingEngine);
    unsetenv("ORVANE_GS");
    g_engineScript = nullptr;
    for (const std::string &message : para.m_messages)
        EXPECT_EQ(message.find("picture"), std::string::npos) << message;
    EXPECT_EQ(run.m_picturesLeftOut, 0);
    // The engine's last calls are the save to pictures.rtf and then delete.
    EXPECT_EQ(script.m_calls.back(), "delete");
    EXPECT_EQ(script.m_calls[script.m_calls.size() - 2], "SaveAs " + folder.Root() + "/pictures.rtf");
    // Shows the second page's graphics reached the engine.
    EXPECT_NE(std::find(script.m_calls.begin(), script.m_calls.end(), "AddPageGraphics 2"), script.m_calls.end());
}

} // namespace
