// Decides, page by page, whether the captured text is usable, and recognises the page's
// picture when it is not, so that the recognised words take the place of the page's text.
#pragma once

#include "capture/OcrSettings.h"

#include <functional>
#include <vector>

class COcrRecogniser;
class HtmlPageText;
class PDFDoc;

struct TOcrPageResult
{
    int m_page = 0;
    int m_words = 0;
    double m_confidence = 0; // mean of the words, 0..100
    int m_rotation = 0;      // quarter turns found, in degrees clockwise
    float m_skew = 0;        // degrees
    // The page is a scan whose picture the recognised text replaces (text was found in it).
    bool m_dropPictures = false;
};

class CPageRecognition
{
public:
    // The recogniser is not owned; onPage is told the page number before it is recognised and
    // answers false when the run is being stopped (the page then keeps its own text).
    CPageRecognition(const TOcrSettings &settings, COcrRecogniser &recogniser, std::function<bool(int)> onPage);

    void StartPage();
    // One character as the page draws it: hidden (render mode 3), and whether Poppler
    // mapped it to Unicode.
    void CountChar(bool hidden, bool mapped);
    // A picture; coversPage for a picture that fills the page (a scan), with its resolution.
    void CountPicture(bool coversPage, double dpi);
    // Recognises the page when its text is not usable, replacing the page's text.
    void FinishPage(PDFDoc *doc, int pageNum, HtmlPageText &text, double deviceDpi);

    const std::vector<TOcrPageResult> &Results() const { return m_results; }

private:
    bool NeedsRecognition() const;
    double RenderDpi() const;

    TOcrSettings m_settings;
    COcrRecogniser &m_recogniser;
    std::function<bool(int)> m_onPage;
    std::vector<TOcrPageResult> m_results;
    int m_shownChars = 0;
    int m_hiddenChars = 0;
    int m_unmappedChars = 0;
    int m_pictures = 0;
    int m_scans = 0;
    double m_scanDpi = 0;
};

// Whether a code point is text Poppler could not map: nothing, a private-use code or U+FFFD.
bool IsUnmappedCode(unsigned int u);
