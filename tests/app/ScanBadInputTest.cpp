// Scans that strain recognition: a 20,000 pixel square, a 1-bit fax page, a blank page, a page
// of noise. A batch of them converts file by file, each recognised or failing with a reason,
// and none takes another down.

#include "platform/Process.h"
#include "platform/RunFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPdf.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <zlib.h>

namespace {

std::string Deflated(const std::string &data)
{
    uLongf size = compressBound(data.size());
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef *>(&out[0]), &size, reinterpret_cast<const Bytef *>(data.data()), data.size(), 9);
    out.resize(size);
    return out;
}

// One page that is only the picture, its size in points the picture's at 300 dpi (capped).
void WriteScan(const std::string &path, int width, int height, int bits, const std::string &data)
{
    std::ostringstream dictionary;
    dictionary << "/Type /XObject /Subtype /Image /Width " << width << " /Height " << height
               << " /ColorSpace /DeviceGray /BitsPerComponent " << bits << " /Filter /FlateDecode";
    CTestPdf pdf;
    pdf.AddXObject("Scan", dictionary.str(), Deflated(data));
    const double w = std::min(width * 72.0 / 300, 14400.0), h = std::min(height * 72.0 / 300, 14400.0);
    std::ostringstream content;
    content << "q " << w << " 0 0 " << h << " 0 0 cm /Scan Do Q";
    pdf.AddPage(w, h, content.str());
    ASSERT_TRUE(pdf.Save(path));
}

// A fax: 1 bit, black bars as lines of writing, on white.
std::string FaxRows(int width, int height)
{
    const int rowBytes = (width + 7) / 8;
    std::string data(static_cast<size_t>(rowBytes) * height, '\xff');
    for (int y = 200; y + 30 < height - 200; y += 60)
        for (int row = y; row < y + 30; ++row)
            for (int x = 25; x < rowBytes - 25; x += 4)
                data[static_cast<size_t>(row) * rowBytes + x] = '\0';
    return data;
}

std::string Noise(size_t size)
{
    std::mt19937 random(7);
    std::string data(size, '\0');
    for (char &c : data)
        c = static_cast<char>(random() & 0xff);
    return data;
}

TEST(ScanBadInput, EveryScanConvertsOrFailsAloneWithAReason)
{
    CRunFolder folder;
    ASSERT_TRUE(folder.Create());
    const std::string root = folder.Root();
    WriteScan(root + "/huge.pdf", 20000, 20000, 1, std::string(2500u * 20000u, '\xff'));
    WriteScan(root + "/fax.pdf", 1728, 2200, 1, FaxRows(1728, 2200));
    WriteScan(root + "/blank.pdf", 2480, 3508, 8, std::string(2480u * 3508u, '\xff'));
    WriteScan(root + "/noise.pdf", 1240, 1754, 8, Noise(1240u * 1754u));
    TProcessOptions quiet;
    quiet.m_quiet = true;
    quiet.m_timeoutSeconds = 600;
    const TProcessResult result = RunProcess({ORVANE_PDF2WORD, "-y", "-j", "2", "-o", root, "--report", root + "/report.json",
                                              root + "/huge.pdf", root + "/fax.pdf", root + "/blank.pdf", root + "/noise.pdf"},
                                             quiet);
    EXPECT_TRUE(result.Succeeded());
    const std::string report = ReadFile(root + "/report.json");
    size_t at = 0;
    for (const char *name : {"huge", "fax", "blank", "noise"}) {
        at = report.find(std::string("\"input\": \"") + root + "/" + name + ".pdf\", \"status\": \"converted\"", at);
        ASSERT_NE(at, std::string::npos) << name << "\n" << report;
        // No text was found in them: their pictures stay.
        EXPECT_EQ(report.find("\"pictures_kept\": 1", at), report.find("\"pictures_kept\"", at)) << name << "\n" << report;
        EXPECT_EQ(report.find("\"recognised_pages\": [{\"page\": 1, ", at), report.find("\"recognised_pages\"", at)) << name << "\n" << report;
    }
}

} // namespace
