// The drawing budget: a chart of many paths becomes one picture of its region with its labels
// inside, while rules and a few paths stay drawing shapes and the text around stays text.

#include "engine/RtfDocument.h"
#include "pipeline/ConvertDoc.h"
#include "pipeline/DrawingBudget.h"
#include "platform/RunFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPdf.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TQuietPara : CConvertPara
{
    void OnProgress(int32_t) override {}
    void OnMessage(const char *) override {}
    void OnOutputFile(const std::string &, const std::string &) override {}
};

CRtfEngine *CreateEngine(const char *xmlPath, const char *rtfPath)
{
    return CreateRtfDocument(xmlPath, rtfPath);
}

size_t Count(const std::string &text, const std::string &needle)
{
    size_t count = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++count;
    return count;
}

// A chart of `paths` short strokes between x 100..500 and y 300..600, labelled inside, with a
// paragraph above it and a rule under the paragraph.
std::string ChartPage(int paths)
{
    std::string content = "BT /F1 12 Tf 72 720 Td (Outside paragraph above the chart) Tj ET "
                          "0.5 w 72 700 m 540 700 l S ";
    for (int i = 0; i < paths; ++i) {
        const int x = 100 + (i * 7) % 400, y = 300 + (i * 13) % 300;
        content += std::to_string(x) + " " + std::to_string(y) + " m " + std::to_string(x + 5) + " " +
                   std::to_string(y + 3) + " l S ";
    }
    return content + "BT /F1 10 Tf 200 450 Td (Alphalabel) Tj ET BT /F1 10 Tf 350 320 Td (Betalabel) Tj ET";
}

std::string Convert(const CTestPdf &pdf, const CRunFolder &folder)
{
    const std::string pdfPath = folder.Root() + "/chart.pdf";
    EXPECT_TRUE(pdf.Save(pdfPath));
    TQuietPara para;
    para.m_pdfPath = pdfPath;
    para.m_outDir = folder.Root();
    para.m_imageDevice = "jpeg";
    EXPECT_EQ(RunPdf(&para, nullptr, CreateEngine).m_result, 0);
    return ReadFile(folder.Root() + "/chart.rtf");
}

TEST(DrawingBudgetTest, ChartOfManyPathsBecomesOnePictureWithItsLabels)
{
    CRunFolder folder;
    ASSERT_TRUE(folder.Create());
    CTestPdf pdf;
    pdf.AddFont("F1", "Helvetica");
    pdf.AddPage(612, 792, ChartPage(2000));
    const std::string rtf = Convert(pdf, folder);
    ASSERT_FALSE(rtf.empty());
    EXPECT_EQ(Count(rtf, "\\pngblip"), 1u);
    // The picture and the rule under the paragraph.
    EXPECT_EQ(Count(rtf, "{\\shp"), 2u);
    EXPECT_EQ(rtf.find("Alphalabel"), std::string::npos);
    EXPECT_EQ(rtf.find("Betalabel"), std::string::npos);
    EXPECT_NE(rtf.find("Outside paragraph"), std::string::npos);
}

TEST(DrawingBudgetTest, FewPathsStayShapesAndTheirLabelsText)
{
    CRunFolder folder;
    ASSERT_TRUE(folder.Create());
    CTestPdf pdf;
    pdf.AddFont("F1", "Helvetica");
    pdf.AddPage(612, 792, ChartPage(40));
    const std::string rtf = Convert(pdf, folder);
    EXPECT_EQ(Count(rtf, "\\pngblip"), 0u);
    EXPECT_EQ(Count(rtf, "{\\shp"), 41u);
    EXPECT_NE(rtf.find("Alphalabel"), std::string::npos);
}

// Regions from boxes alone: one crowded cluster, a small one beside it, and a page frame that
// joins neither.
TEST(DrawingBudgetTest, CrowdedRegionsLeaveFramesAndSmallClustersAlone)
{
    std::vector<TPageBox> boxes;
    boxes.push_back(TPageBox{0, 0, 900, 1180}); // frame around the page
    for (int i = 0; i < 200; ++i)
        boxes.push_back(TPageBox{100.0 + i, 100, 104.0 + i, 104});
    for (int i = 0; i < 10; ++i)
        boxes.push_back(TPageBox{600.0 + 2 * i, 900, 601.0 + 2 * i, 901});
    const std::vector<TCrowdedRegion> regions = CrowdedRegions(boxes, 918, 1188);
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_EQ(regions[0].m_members.size(), 200u);
    EXPECT_EQ(regions[0].m_members.front(), 1);
    EXPECT_DOUBLE_EQ(regions[0].m_box.m_left, 100);
    EXPECT_DOUBLE_EQ(regions[0].m_box.m_right, 303);
}

TEST(DrawingBudgetTest, NoPageKeepsMoreThanTheShapeBudget)
{
    // 1,200 clusters of 2 far apart: none is crowded, but the page is over its budget.
    std::vector<TPageBox> boxes;
    for (int i = 0; i < 1200; ++i) {
        const double x = (i % 40) * 20.0, y = (i / 40) * 20.0;
        boxes.push_back(TPageBox{x, y, x + 1, y + 1});
        boxes.push_back(TPageBox{x + 2, y, x + 3, y + 1});
    }
    int64_t kept = static_cast<int64_t>(boxes.size());
    for (const TCrowdedRegion &region : CrowdedRegions(boxes, 918, 1188))
        kept -= static_cast<int64_t>(region.m_members.size()) - 1;
    EXPECT_LE(kept, kMaxPageShapes);
}

} // namespace
