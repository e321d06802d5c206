#include "capture/PageRecognition.h"

#include "capture/HtmlPageText.h"
#include "capture/OcrPageText.h"
#include "capture/OcrRecogniser.h"
#include "capture/ScanImage.h"

#include <algorithm>

#include <PDFDoc.h>

namespace {

constexpr double kDefaultDpi = 300;
// A single scan is read at its own resolution: more pixels than it has add nothing but memory.
constexpr double kMinScanDpi = 50;
constexpr double kMaxScanDpi = 600;
// A scan is left out for its recognised text only when that is text: a photograph or a blank
// sheet gives few words, and Tesseract is unsure of them.
constexpr int kMinWordsForScan = 5;
constexpr double kMinConfidenceForScan = 50;
} // namespace

bool IsUnmappedCode(unsigned int u)
{
    return u == 0 || u == 0xFFFD || (u >= 0xE000 && u <= 0xF8FF);
}

CPageRecognition::CPageRecognition(const TOcrSettings &settings, COcrRecogniser &recogniser, std::function<bool(int)> onPage)
    : m_settings(settings), m_recogniser(recogniser), m_onPage(std::move(onPage))
{
}

void CPageRecognition::StartPage()
{
    m_shownChars = m_hiddenChars = m_unmappedChars = m_pictures = m_scans = 0;
    m_scanDpi = 0;
}

void CPageRecognition::CountChar(bool hidden, bool mapped)
{
    if (!mapped)
        ++m_unmappedChars;
    else if (hidden)
        ++m_hiddenChars;
    else
        ++m_shownChars;
}

void CPageRecognition::CountPicture(bool coversPage, double dpi)
{
    ++m_pictures;
    if (coversPage) {
        ++m_scans;
        m_scanDpi = dpi;
    }
}

bool CPageRecognition::NeedsRecognition() const
{
    switch (m_settings.m_mode) {
    case eOcrNever:
        return false;
    case eOcrAlways:
        return true;
    default:
        break;
    }
    if (m_shownChars > m_unmappedChars)
        return false;
    if (m_unmappedChars > 0)
        return true;
    if (m_pictures == 0)
        return false;
    // The hidden text a scanner lays over its picture is the page's text; hidden text over
    // smaller pictures is not shown, and the page has none.
    return m_hiddenChars == 0 || m_scans == 0;
}

double CPageRecognition::RenderDpi() const
{
    if (m_scans == 1 && m_pictures == 1 && m_scanDpi > 0)
        return std::clamp(m_scanDpi, kMinScanDpi, kMaxScanDpi);
    return kDefaultDpi;
}

void CPageRecognition::FinishPage(PDFDoc *doc, int pageNum, HtmlPageText &text, double deviceDpi)
{
    if (!doc || !NeedsRecognition() || (m_onPage && !m_onPage(pageNum)))
        return;
    TOcrPageResult result;
    result.m_page = pageNum;
    TPix gray = RenderPageGray(doc, pageNum, RenderDpi());
    TOcrPage ocr;
    if (gray) {
        gray = StraightenScan(std::move(gray), &result.m_rotation, &result.m_skew);
        m_recogniser.Recognise(gray.get(), ocr);
    }
    result.m_words = ocr.m_words;
    result.m_confidence = ocr.m_confidence;
    result.m_dropPictures = m_scans > 0 && !m_settings.m_keepImage && ocr.m_words >= kMinWordsForScan && ocr.m_confidence >= kMinConfidenceForScan;
    text.DropText();
    AddRecognisedText(text, ocr, deviceDpi);
    m_results.push_back(result);
}
