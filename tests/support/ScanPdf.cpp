/*
 * Builds a PDF that looks like a scan of another one. Ghostscript renders each page into workDir
 * as a grey PNG. Leptonica then optionally blurs and greys each page, turns it and skews it, and
 * the result is encoded as JPEG to become the only content of a page in a new CTestPdf. The page
 * PNGs are deleted as they are read. ParagraphColumn writes PDF text operators for such source
 * pages, and WordF1 scores recognised text against the expected text.
 */
#include "tests/support/ScanPdf.h"

#include "platform/Process.h"
#include "tests/support/OfficeRoundTrip.h"
#include "tests/support/TestPdf.h"

#include <leptonica/allheaders.h>

#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace {

struct SPixFree
{
    // pixDestroy takes the pointer's address, so the deleter passes its own copy.
    void operator()(Pix *pix) const { pixDestroy(&pix); }
};
using TPixOwner = std::unique_ptr<Pix, SPixFree>;

// A softer focus and a grey paper under grey ink.
TPixOwner Photographed(TPixOwner page)
{
    // A half-width and half-height of 1 averages each 3 by 3 block of pixels.
    TPixOwner blurred(pixBlockconv(page.get(), 1, 1));
    // Only an 8-bit grey result gets the paper tint; anything else comes back just blurred.
    if (!blurred || pixGetDepth(blurred.get()) != 8)
        return blurred;
    const int width = pixGetWidth(blurred.get()), height = pixGetHeight(blurred.get()), wpl = pixGetWpl(blurred.get());
    l_uint32 *line = pixGetData(blurred.get());
    for (int y = 0; y < height; ++y, line += wpl)
        for (int x = 0; x < width; ++x)
            SET_DATA_BYTE(line, x, 50 + GET_DATA_BYTE(line, x) * 3 / 4);
    return blurred;
}

TPixOwner Scanned(TPixOwner page, const TScanPage &how)
{
    if (how.m_photographed)
        page = Photographed(std::move(page));
    // Only the remainder of four quarter turns is applied.
    if (how.m_quarterTurns % 4 != 0)
        page.reset(pixRotateOrth(page.get(), how.m_quarterTurns % 4));
    if (page && how.m_skewDegrees != 0)
        page.reset(pixRotate(page.get(), static_cast<float>(how.m_skewDegrees * M_PI / 180), L_ROTATE_AREA_MAP, L_BRING_IN_WHITE, 0, 0));
    return page;
}

// The picture as the page's only content, a JPEG as scanners write them.
bool AddScanPage(CTestPdf &pdf, Pix *picture, int number, int dpi)
{
    l_uint8 *jpeg = nullptr;
    size_t size = 0;
    // JPEG quality is 85; a failed encode returns false.
    if (pixWriteMemJpeg(&jpeg, &size, picture, 85, 0) != 0)
        return false;
    // The JPEG bytes are copied into a string so the Leptonica buffer can be freed at once.
    const std::string data(reinterpret_cast<const char *>(jpeg), size);
    lept_free(jpeg);
    const int width = pixGetWidth(picture), height = pixGetHeight(picture);
    const std::string name = "Scan" + std::to_string(number);
    std::ostringstream dictionary;
    dictionary << "/Type /XObject /Subtype /Image /Width " << width << " /Height " << height
               << " /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /DCTDecode";
    pdf.AddXObject(name, dictionary.str(), data);
    // Pixels become points at 72 per inch, so 2550 pixels at 300 dpi give 612 points.
    const double w = width * 72.0 / dpi, h = height * 72.0 / dpi;
    std::ostringstream content;
    // The cm operator scales the unit image square up to the whole page.
    content << "q " << w << " 0 0 " << h << " 0 0 cm /" << name << " Do Q";
    pdf.AddPage(w, h, content.str());
    return true;
}

std::map<std::string, int> WordCounts(const std::string &text)
{
    std::map<std::string, int> counts;
    std::istringstream words(NormalizedWords(text));
    for (std::string word; words >> word;)
        ++counts[word];
    return counts;
}

} // namespace

std::string MakeScanPdf(const std::string &pdf, const std::string &scanPdf, const std::string &workDir,
                        const std::vector<TScanPage> &pages, int dpi)
{
    const std::string pattern = workDir + "/scan-%d.png";
    TProcessOptions quiet;
    quiet.m_quiet = true;
    if (!RunProcess({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pnggray", "-r" + std::to_string(dpi),
                     "-dTextAlphaBits=4", "-dGraphicsAlphaBits=4", "-sOutputFile=" + pattern, pdf},
                    quiet)
             .Succeeded())
        return "Ghostscript could not render '" + pdf + "'";
    CTestPdf scan;
    // Pages are read from scan-1.png onwards until a number has no file. Pages past the end of
    // `pages` get a default TScanPage.
    for (int number = 1;; ++number) {
        const std::string png = workDir + "/scan-" + std::to_string(number) + ".png";
        if (access(png.c_str(), R_OK) != 0) {
            if (number == 1)
                return "Ghostscript wrote no page";
            break;
        }
        const TScanPage how = number <= static_cast<int>(pages.size()) ? pages[number - 1] : TScanPage();
        TPixOwner picture = Scanned(TPixOwner(pixRead(png.c_str())), how);
        // Deleting each PNG once it is read keeps a later, shorter document from picking up this
        // run's pages as extra ones.
        unlink(png.c_str());
        if (!picture || !AddScanPage(scan, picture.get(), number, dpi))
            return "page " + std::to_string(number) + " could not be scanned";
    }
    // An empty string means success; otherwise the text says what failed.
    return scan.Save(scanPdf) ? std::string() : "cannot write '" + scanPdf + "'";
}

std::string ParagraphColumn(const std::vector<std::string> &paragraphs, double left, double top, size_t chars)
{
    std::ostringstream content;
    // The text uses font F1 at 11 points with 14 points of leading, starting at (left, top).
    content << "BT /F1 11 Tf 14 TL " << left << " " << top << " Td";
    for (const std::string &paragraph : paragraphs) {
        std::istringstream words(paragraph);
        std::string line;
        for (std::string word; words >> word;) {
            // Words fill each line greedily up to `chars` characters, and a longer word stands
            // alone. With chars 10, "aaaa bbbb cc" gives "aaaa bbbb" and then "cc".
            if (!line.empty() && line.size() + 1 + word.size() > chars) {
                content << " (" << line << ") Tj T*";
                line.clear();
            }
            line += (line.empty() ? "" : " ") + word;
        }
        // Each paragraph ends its last line and moves a further 10 points down.
        content << " (" << line << ") Tj T* 0 -10 Td";
    }
    return content.str() + " ET";
}

// Compares the two texts as bags of words, where a word matches at most as often as it occurs in
// both. For example, expected "a a b" and got "a c" give wanted 3, had 2 and matched 1, so
// precision 0.5 and recall 1/3 give 0.4.
double WordF1(const std::string &expected, const std::string &got)
{
    const std::map<std::string, int> want = WordCounts(expected), have = WordCounts(got);
    int wanted = 0, had = 0, matched = 0;
    for (const auto &[word, count] : want)
        wanted += count;
    for (const auto &[word, count] : have) {
        had += count;
        const auto found = want.find(word);
        if (found != want.end())
            matched += std::min(count, found->second);
    }
    if (wanted == 0 || had == 0)
        return wanted == had ? 1.0 : 0.0;
    const double precision = static_cast<double>(matched) / had, recall = static_cast<double>(matched) / wanted;
    return matched == 0 ? 0.0 : 2 * precision * recall / (precision + recall);
}
