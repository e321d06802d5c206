// Line drawings: the PostScript fragment of one stroke or fill turned into drawing shapes, and
// the shapes written into the page by the whole engine.

#include "EngineGraphicsRun.h"
#include "EngineXmlFixture.h"
#include "engine/EngineState.h"
#include "engine/RtfDocument.h"
#include "engine/RtfImage.h"
#include "engine/RtfLine.h"
#include "engine/RtfPage.h"

#include <gtest/gtest.h>


#include <memory>
#include <string>
#include <vector>

namespace
{

// The value of the first property `name` of a shape text, or empty.
std::string Property(const std::string &rtf, const std::string &name, size_t from = 0)
{
    // Looks for the first {\sn name}{\sv at or after `from` and returns the text up to the next
    // closing brace; with no brace after it, npos minus the offset still exceeds the remaining
    // length, so the value runs to the end.
    const std::string key = "{\\sn " + name + "}{\\sv ";
    const size_t start = rtf.find(key, from);
    if (start == std::string::npos)
        return std::string();
    const size_t value = start + key.size();
    return rtf.substr(value, rtf.find('}', value) - value);
}

// Each search resumes one character after the last hit, so overlapping matches are each counted.
size_t Count(const std::string &text, const std::string &part)
{
    size_t count = 0;
    for (size_t pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + 1))
        ++count;
    return count;
}

// Each Prepared call builds a new CRtfLine on one shared page that has no document, so nothing a
// previous fragment left in the line, such as a narrowed clip, carries over.
class EngineLineDrawing : public testing::Test
{
protected:
    // The drawing of a fragment prepared on the page; its RTF, empty when it writes nothing.
    std::string Prepared(const std::string &fragment, int32_t objectNumber = 0)
    {
        m_line = std::make_unique<CRtfLine>();
        m_line->m_pathText = fragment;
        m_line->m_objectNumber = objectNumber;
        // Prepare's result must agree with whether any RTF was produced, so callers can read an
        // empty string as nothing prepared.
        const bool prepared = m_line->Prepare(&m_page);
        EXPECT_EQ(prepared, !m_line->m_rtf.empty());
        return m_line->m_rtf;
    }

    CRtfPage m_page{nullptr, 1};
    std::unique_ptr<CRtfLine> m_line;
};

// A fresh line assumes a 612 by 792 page, and its clip spans that whole page until a W narrows it.
TEST_F(EngineLineDrawing, NewRecord)
{
    const CRtfLine line;
    EXPECT_EQ(line.m_kind, kShapeLine);
    EXPECT_EQ(line.m_pageWidth, 612);
    EXPECT_EQ(line.m_pageHeight, 792);
    EXPECT_EQ(line.m_clipRect.m_maxX, 612.0);
    EXPECT_EQ(line.m_clipRect.m_maxY, 792.0);
}

TEST_F(EngineLineDrawing, FilledRectangle)
{
    // Every test starts as a new process: its first shape takes the first number.
    const int32_t id = kFirstShapeId;
    // The shape id is kFirstShapeId, not the object number 6 passed in. The twips match the
    // unscaled fragment on a page 792 / 1.5 = 528 high: left 10 × 20 = 200, right 110 × 20 = 2200,
    // top (528 − 70) × 20 = 9160, bottom (528 − 20) × 20 = 10160, and the 100 by 50 size gives
    // geoRight 2000 and geoBottom 1000.
    EXPECT_EQ(Prepared("0 g\n10 20 100 50 re\nf\n", 6),
              "\n{\\shp{\\*\\shpinst\\shpleft200\\shptop9160\\shpright2200\\shpbottom10160\\shpfhdr0\\shpwr3"
              "\\shpwrk0\\shpfblwtxt1\\shplid" +
                  std::to_string(id) + "\\shpz" + std::to_string(StackingOf(id)) +
                  "\\shpbxpage\\shpbypage\n"
                  "{\\sp{\\sn shapeType}{\\sv 0}}\n{\\sp{\\sn fFlipH}{\\sv 0}}\n{\\sp{\\sn fFlipV}{\\sv 0}}\n"
                  "{\\sp{\\sn rotation}{\\sv 0}}\n{\\sp{\\sn geoRight}{\\sv 2000}}\n"
                  "{\\sp{\\sn geoBottom}{\\sv 1000}}\n{\\sp{\\sn shapePath}{\\sv 4}}\n"
                  "{\\sp{\\sn pVerticies}{\\sv 8;5;(0,0);(0,1000);(2000,1000);(2000,0);(0,0);}}\n"
                  "{\\sp{\\sn pSegmentInfo}{\\sv 2;12;16384;45824;1;45824;1;45824;1;45824;1;45824;24577;32768}}\n"
                  "{\\sp{\\sn fFillOK}{\\sv 1}}\n{\\sp{\\sn fFilled}{\\sv 1}}\n{\\sp{\\sn fillColor}{\\sv 0}}\n"
                  "{\\sp{\\sn fLine}{\\sv 0}}{\\sp{\\sn lineColor}{\\sv 0}}\n{\\sp{\\sn lineType}{\\sv 0}}\n"
                  "{\\sp{\\sn fArrowheadsOK}{\\sv 0}}\n{\\sp{\\sn fBehindDocument}{\\sv 1}}\n"
                  "{\\sp{\\sn fLayoutInCell}{\\sv 1}}}}");
    // The bounds are page points scaled by 1.5 and measured from the top: left 10 × 1.5 = 15,
    // right 110 × 1.5 = 165, top 792 − 70 × 1.5 = 687, bottom 792 − 20 × 1.5 = 762.
    EXPECT_EQ(m_line->m_bounds.left, 15);
    EXPECT_EQ(m_line->m_bounds.top, 687);
    EXPECT_EQ(m_line->m_bounds.right, 165);
    EXPECT_EQ(m_line->m_bounds.bottom, 762);
    EXPECT_EQ(m_line->m_paintOp, "f");
}

TEST_F(EngineLineDrawing, StrokedLine)
{
    const std::string rtf = Prepared("1 w\n10 20 m\n110 20 l\nS\n");
    // The 100-unit segment becomes 2000 twips wide with no height, and a width of 1 point is 12700
    // EMU.
    EXPECT_EQ(Property(rtf, "pVerticies"), "8;2;(0,0);(2000,0);");
    EXPECT_EQ(Property(rtf, "pSegmentInfo"), "2;5;16384;45824;1;45824;32768");
    EXPECT_EQ(Property(rtf, "fFilled"), "0");
    EXPECT_EQ(Property(rtf, "fillColor"), "");
    EXPECT_EQ(Property(rtf, "lineWidth"), "12700");
    EXPECT_EQ(Property(rtf, "lineDashing"), "0");
    EXPECT_NE(rtf.find("{\\sp{\\sn fLine}{\\sv 1}}{\\sp{\\sn lineColor}{\\sv 0}}"), std::string::npos);
    EXPECT_EQ(m_line->m_bounds.left, 15);
    // Top equals bottom because the segment is horizontal: both are 792 − 20 × 1.5 = 762.
    EXPECT_EQ(m_line->m_bounds.top, 762);
    EXPECT_EQ(m_line->m_bounds.right, 165);
    EXPECT_EQ(m_line->m_bounds.bottom, 762);
}

TEST_F(EngineLineDrawing, SubpathsSplitStrokesButNotFills)
{
    const std::string path = "10 20 m\n110 20 l\n110 60 l\nh\n200 200 m\n300 200 l\n300 300 l\nh\n";
    // Every test starts as a new process: its first shape takes the first number.
    const int32_t id = kFirstShapeId;
    // A stroke gives one shape per closed subpath, with consecutive ids; the first triangle spans
    // 100 by 40 units, so its points sit 2000 wide and 800 high, with y = 20 on the bottom edge.
    const std::string stroked = Prepared(path + "S\n", 9);
    EXPECT_EQ(Count(stroked, "{\\shp{"), 2u);
    EXPECT_NE(stroked.find("\\shplid" + std::to_string(id) + "\\shpz" + std::to_string(StackingOf(id)) + "\\"),
              std::string::npos);
    EXPECT_NE(stroked.find("\\shplid" + std::to_string(id + 1) + "\\shpz" + std::to_string(StackingOf(id + 1)) + "\\"),
              std::string::npos);
    EXPECT_EQ(Property(stroked, "pVerticies"), "8;4;(0,800);(2000,800);(2000,0);(0,800);");
    // The second shape's bounds are left for the underline test.
    EXPECT_EQ(m_line->m_bounds.left, 300);

    // A fill keeps both subpaths in one shape: each triangle plus its closing point gives 4
    // vertices, 8 in all.
    const std::string filled = Prepared(path + "f\n");
    EXPECT_EQ(Count(filled, "{\\shp{"), 1u);
    EXPECT_EQ(Property(filled, "pVerticies").substr(0, 5), "8;8;(");
    EXPECT_EQ(Property(filled, "pSegmentInfo"),
              "2;18;16384;45824;1;45824;1;45824;1;45824;1;45824;1;45824;1;45824;1;45824;24577;32768");
}

TEST_F(EngineLineDrawing, OpenSubpathsSplitEveryPaint)
{
    // Two open subpaths under one fill still give two shapes; the first, a flat segment, gets its
    // start appended as a third vertex.
    const std::string rtf = Prepared("10 20 m\n110 20 l\n10 40 m\n110 40 l\nf\n");
    EXPECT_EQ(Count(rtf, "{\\shp{"), 2u);
    // A filled shape is closed back to its start.
    EXPECT_EQ(Property(rtf, "pVerticies"), "8;3;(0,0);(2000,0);(0,0);");
}

TEST_F(EngineLineDrawing, CurvesBecomeTwentyPoints)
{
    // One Bézier is flattened into 20 segments, hence 21 vertices with the start. Its peak at t =
    // 0.5 is 0.75 × 100 = 75 units up; scaled by 1.5 that is 112.5, and 792 − 112.5 = 679.5 comes
    // out as 680.
    const std::string rtf = Prepared("1 w\n0 0 m\n0 100 100 100 100 0 c\nS\n");
    const std::string vertices = Property(rtf, "pVerticies");
    EXPECT_EQ(vertices.substr(0, 5), "8;21;");
    EXPECT_EQ(Count(vertices, "("), 21u);
    // The curve ends exactly on its end point, at the start's height.
    EXPECT_EQ(vertices.substr(vertices.size() - 12), "(2000,1506);");
    EXPECT_EQ(vertices.substr(5, 9), "(0,1506);");
    // Its top lies halfway, at 792 - 112.5.
    EXPECT_EQ(m_line->m_bounds.top, 680);
}

// Colours are packed as red + 256 × green + 65536 × blue: 1 0 0 rg gives 255, 0 0 1 RG gives
// 16711680. A 0.5 grey gives 127 per channel, 8355711. After 0 0 0 0.5 k, the lone number of 1 k
// replaces cyan and black 0.5 stays, so red is 0 and green and blue 128, packed 8421376.
TEST_F(EngineLineDrawing, Colours)
{
    struct TCase
    {
        const char *fragment, *property, *expected;
    } cases[] = {
        {"0.5 g\n", "fillColor", "8355711"},
        {"1 g\n", "fillColor", "16777215"},
        {"1 0 0 rg\n", "fillColor", "255"},
        {"0 0.5 1 rg\n", "fillColor", "16744448"},
        {"1 0 0 0 k\n", "fillColor", "16776960"},
        {"0.2 0.4 0.6 0.1 k\n", "fillColor", "6064824"},
        // A CMYK line short of numbers keeps the missing ones from the line before.
        {"0 0 0 0.5 k\n1 k\n", "fillColor", "8421376"},
        // A separation colour leaves the colour before it in force.
        {"0.5 g\n0 0 0 1 1 (Spot Blue) ck\n", "fillColor", "8355711"},
        {"0 G\n0 0 1 RG\n", "lineColor", "16711680"},
        {"0 1 0 0 K\n", "lineColor", "16711935"},
    };
    for (const TCase &c : cases) {
        const bool stroke = std::string(c.property) == "lineColor";
        // Stroke colours need an S paint and fill colours an f paint, over the same rectangle.
        const std::string rtf = Prepared(std::string(c.fragment) + "10 20 100 50 re\n" + (stroke ? "S\n" : "f\n"));
        EXPECT_EQ(Property(rtf, c.property), c.expected) << c.fragment;
    }
}

TEST_F(EngineLineDrawing, CmykToRgb)
{
    struct TCase
    {
        float c, m, y, k;
        int red, green, blue;
    } cases[] = {
        {1, 0, 0, 0, 0, 255, 255},
        {0, 0, 0, 1, 0, 0, 0},
        {0, 0, 0, 0, 255, 255, 255},
        {0.5f, 0.25f, 0, 0, 128, 191, 255},
    };
    // The cases fit 255 × (1 − ink) × (1 − black) rounded to nearest; 0.2 0.4 0.6 0.1 gives 183.6
    // → 184 red, 137.7 → 138 green and 91.8 → 92 blue.
    for (const TCase &c : cases) {
        // The outputs start at −1 so a channel the call leaves unset fails.
        int red = -1, green = -1, blue = -1;
        CmykToRgb(c.c, c.m, c.y, c.k, red, green, blue);
        EXPECT_EQ(red, c.red);
        EXPECT_EQ(green, c.green);
        EXPECT_EQ(blue, c.blue);
    }
}

// Widths are EMU at 12700 per point: 2 w gives 25400 and 0.5 w gives 6350, and with no w the 9525
// default appears. A matrix factor of 3 doubles a 1-point width, 3 being twice the 1.5 scale that
// bounds show without a matrix.
TEST_F(EngineLineDrawing, LineWidthAndDashing)
{
    struct TCase
    {
        const char *state, *width, *dashing;
    } cases[] = {
        {"[] 0 d\n2 w\n", "25400", "0"},
        {"[3 2] 0 d\n0.5 w\n", "6350", "6"},
        {"[0 1] 0 d\n1 w\n", "12700", "0"},
        // Turned by 90: the width is scaled by the matrix's b.
        {"[0 3 1.5 0 0 0] cm\n1 w\n", "25400", "0"},
        {"[3 0 0 3 0 0] cm\n1 w\n", "25400", "0"},
        // No width line: the Office default.
        {"", "9525", "0"},
    };
    for (const TCase &c : cases) {
        const std::string rtf = Prepared(std::string(c.state) + "10 20 m\n110 20 l\nS\n");
        EXPECT_EQ(Property(rtf, "lineWidth"), c.width) << c.state;
        EXPECT_EQ(Property(rtf, "lineDashing"), c.dashing) << c.state;
    }
}

TEST_F(EngineLineDrawing, ThinFilledRectangleIsOutlinedInItsColour)
{
    const std::string rtf = Prepared("0 0 1 rg\n10 20 0.8 50 re\nf\n");
    EXPECT_NE(rtf.find("{\\sp{\\sn fLine}{\\sv 1}}{\\sp{\\sn lineColor}{\\sv 16711680}}"), std::string::npos) << rtf;
    // A rectangle of no width is no rule.
    const std::string flat = Prepared("0 0 1 rg\n10 20 0 50 re\nf\n");
    EXPECT_NE(flat.find("{\\sp{\\sn fLine}{\\sv 0}}{\\sp{\\sn lineColor}{\\sv 0}}"), std::string::npos) << flat;
}

TEST_F(EngineLineDrawing, RectanglesOnTurnedMatrices)
{
    struct TCase
    {
        const char *matrix;
        int32_t rotation;
        CRect bounds;
    } cases[] = {
        {"", 0, {15, 687, 165, 762}},
        // A negative width or height counts from the other corner.
        {"", 0, {15, 687, 165, 762}},
        {"[0 1.5 1.5 0 0 0] cm\n", 90, {30, 777, 105, 927}},
        {"[1.5 0 0 -1.5 0 792] cm\n", 0, {15, 30, 165, 105}},
    };
    // Each matrix in cases pairs with the rectangle at the same index; the second rectangle is the
    // first given from its opposite corner.
    const char *rects[] = {"10 20 100 50 re\n", "110 70 -100 -50 re\n", "10 20 100 50 re\n", "10 20 100 50 re\n"};
    // With [1.5 0 0 -1.5 0 792], y values 20 and 70 map to 762 and 687, which measured from the
    // top become 30 and 105.
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const TCase &c = cases[i];
        EXPECT_FALSE(Prepared(std::string(c.matrix) + rects[i] + "f\n").empty()) << i;
        EXPECT_EQ(m_line->m_rotation, c.rotation) << i;
        EXPECT_EQ(m_line->m_bounds.left, c.bounds.left) << i;
        EXPECT_EQ(m_line->m_bounds.top, c.bounds.top) << i;
        EXPECT_EQ(m_line->m_bounds.right, c.bounds.right) << i;
        EXPECT_EQ(m_line->m_bounds.bottom, c.bounds.bottom) << i;
    }
}

TEST_F(EngineLineDrawing, ClipPathSetAfterTheMatrixBoundsTheCorners)
{
    // After the 1.5 matrix the clip covers x 0 to 150 and y 792 − 150 = 642 to 792; the 50 50 200
    // 200 fill is cut to x 75 to 150, a 50-unit square, 1000 twips each way.
    const std::string clip = "[1.5 0 0 1.5 0 0] cm\n0 0 100 100 re\nW\n0 g\n50 50 200 200 re\n";
    // A fill is pulled into the clip rectangle.
    const std::string filled = Prepared(clip + "f\n");
    EXPECT_EQ(Count(filled, "{\\shp{"), 1u);
    EXPECT_EQ(Property(filled, "pVerticies"), "8;5;(0,0);(0,1000);(1000,1000);(1000,0);(0,0);");
    EXPECT_EQ(m_line->m_clipRect.m_minX, 0);
    EXPECT_EQ(m_line->m_clipRect.m_minY, 642);
    EXPECT_EQ(m_line->m_clipRect.m_maxX, 150);
    EXPECT_EQ(m_line->m_clipRect.m_maxY, 792);
    EXPECT_EQ(m_line->m_bounds.left, 75);
    EXPECT_EQ(m_line->m_bounds.top, 642);
    // A stroke loses the corner outside on both axes.
    const std::string stroked = Prepared(clip + "S\n");
    EXPECT_EQ(Property(stroked, "pVerticies"), "8;4;(0,0);(0,1000);(1000,1000);(0,0);");
    // Preparing again starts from the whole page.
    Prepared("0 g\n10 20 100 50 re\nf\n");
    EXPECT_EQ(m_line->m_clipRect.m_minY, 0);
    EXPECT_EQ(m_line->m_clipRect.m_maxY, 792);
}

// The PostScript pass writes the clip before the matrix: the clip path is neither drawn nor
// applied.
TEST_F(EngineLineDrawing, ClipPathBeforeTheMatrixIsIgnored)
{
    // Unclipped, the fill keeps its full size: 50 × 1.5 = 75 to 250 × 1.5 = 375 across, and 792 −
    // 375 = 417 to 792 − 75 = 717 down.
    const std::string rtf = Prepared("0 0 10 10 re\nW\n[1.5 0 0 1.5 0 0] cm\n0 g\n50 50 200 200 re\nf\n");
    EXPECT_EQ(Count(rtf, "{\\shp{"), 1u);
    EXPECT_EQ(m_line->m_bounds.left, 75);
    EXPECT_EQ(m_line->m_bounds.top, 417);
    EXPECT_EQ(m_line->m_bounds.right, 375);
    EXPECT_EQ(m_line->m_bounds.bottom, 717);
}

TEST_F(EngineLineDrawing, WhatPreparesNothing)
{
    CRtfLine line;
    EXPECT_FALSE(line.Prepare(&m_page));
    line.m_pathText = "0 g\n10 20 100 50 re\nf\n";
    EXPECT_FALSE(line.Prepare(nullptr));
    // A white even-odd fill only shows the page's own white; a white plain fill is written.
    EXPECT_EQ(Prepared("1 g\n10 20 100 50 re\nf*\n"), "");
    EXPECT_NE(Prepared("1 g\n10 20 100 50 re\nf\n"), "");
    EXPECT_NE(Prepared("0 g\n10 20 100 50 re\nf*\n"), "");
    // Nothing to draw.
    EXPECT_EQ(Prepared("0 g\nf\n"), "");
    EXPECT_EQ(Prepared("\n\n"), "");
}

TEST_F(EngineLineDrawing, FieldsThatAreNotNumbersReadAsZero)
{
    // x as a grey reads 0, black; 1e999 and nan read 0 for x and y, so the rectangle starts at 0
    // and ends at 100 × 1.5 = 150.
    const std::string rtf = Prepared("x g\n1e999 nan 100 50 re\nf\n");
    EXPECT_EQ(Property(rtf, "fillColor"), "0");
    EXPECT_EQ(m_line->m_bounds.left, 0);
    EXPECT_EQ(m_line->m_bounds.right, 150);
}

TEST_F(EngineLineDrawing, PageBoxSetsTheClipPage)
{
    // An all-zero page box leaves the 612 by 792 default; a 918 by 1188 box replaces the page size
    // and the clip's bottom, so the top becomes 1188 − 70 × 1.5.
    m_page.m_box = CRect{0, 0, 0, 0};
    EXPECT_NE(Prepared("0 g\n10 20 100 50 re\nf\n"), "");
    EXPECT_EQ(m_line->m_pageWidth, 612);
    EXPECT_EQ(m_line->m_pageHeight, 792);
    m_page.m_box = CRect{0, 0, 918, 1188};
    Prepared("0 g\n10 20 100 50 re\nf\n");
    EXPECT_EQ(m_line->m_pageWidth, 918);
    EXPECT_EQ(m_line->m_clipRect.m_maxY, 1188.0);
    EXPECT_EQ(m_line->m_bounds.top, 1188 - 105);
}

TEST_F(EngineLineDrawing, ClearedDrawingWritesNothing)
{
    Prepared("0 g\n10 20 100 50 re\nf\n");
    // Clear empties both the path and the written RTF, after which Prepare has nothing to work
    // from.
    m_line->Clear();
    EXPECT_EQ(m_line->m_pathText, "");
    EXPECT_EQ(m_line->m_rtf, "");
    EXPECT_FALSE(m_line->Prepare(&m_page));
}

TEST_F(EngineGraphicsRun, DrawingIsWrittenBeforeThePageSetup)
{
    // In both layout modes the shape must come before \paperw, the page setup, and the page text
    // must still be written.
    for (uint8_t mode : {kLayoutLines, kLayoutFrames}) {
        CRtfShpObjectArray graphics;
        auto line = std::make_unique<CRtfLine>();
        line->m_pathText = "[1.5 0 0 1.5 0 0] cm\n0 g\n400 100 100 50 re\nf\n";
        graphics.push_back(std::move(line));
        const std::string rtf = Convert(mode, graphics);
        const size_t shape = rtf.find("{\\shp{\\*\\shpinst");
        ASSERT_NE(shape, std::string::npos) << rtf;
        EXPECT_NE(rtf.find("{\\sp{\\sn shapeType}{\\sv 0}}", shape), std::string::npos);
        EXPECT_NE(rtf.find("{\\sp{\\sn pVerticies}{\\sv 8;5;", shape), std::string::npos);
        EXPECT_NE(rtf.find("{\\sp{\\sn pSegmentInfo}{\\sv 2;12;", shape), std::string::npos);
        EXPECT_LT(shape, rtf.find("\\paperw"));
        EXPECT_NE(rtf.find("Hello"), std::string::npos);
    }
}

TEST_F(EngineGraphicsRun, GraphicsAloneMakeAPage)
{
    using namespace engine_xml;
    // A page holding nothing but a font spec, so only the graphic can give the page content.
    const std::string xml = Root() + Page(1) + FontSpec(0, 12, "ArialMT") + PageEnd() + End();
    m_run.WriteXml(xml);
    std::unique_ptr<CRtfDocument> document(CreateRtfDocument(m_run.XmlPath().c_str(), m_run.RtfPath().c_str()));
    ASSERT_TRUE(document && document->Init());
    CRtfShpObjectArray graphics;
    auto skipped = std::make_unique<CRtfLine>();
    skipped->m_pathText = "1 g\n10 20 100 50 re\nf*\n";
    graphics.push_back(std::move(skipped));
    auto line = std::make_unique<CRtfLine>();
    line->m_pathText = "0 g\n10 20 100 50 re\nf\n";
    graphics.push_back(std::move(line));
    document->ConvertPage(1);
    // The white even-odd fill is dropped and the page keeps a pointer to the second graphic, which
    // the graphics array still holds.
    document->AddPageGraphics(graphics);
    ASSERT_EQ(document->m_page->m_graphics.size(), 1u);
    EXPECT_EQ(document->m_page->m_graphics[0], graphics[1].get());
    document->FinishPage(3);
    document.reset();
    const std::string rtf = ReadFile(m_run.RtfPath());
    EXPECT_EQ(Count(rtf, "{\\shp{"), 1u);
    // 12240 by 15840 twips are 612 by 792 points times 20.
    EXPECT_NE(rtf.find("\\paperw12240\\paperh15840"), std::string::npos) << rtf;
}

} // namespace
