// Collector of the current page: runs in drawing order, the document's fonts, the page's links.
#pragma once

#include <memory>
#include <string>

#include <CharTypes.h>

#include "capture/HtmlFonts.h"
#include "capture/HtmlLinks.h"
#include "capture/HtmlTextRun.h"

class GfxFont;
class GfxState;
class UnicodeMap;

class HtmlPageText
{
public:
    explicit HtmlPageText(std::string pictureExtension);
    ~HtmlPageText();
    HtmlPageText(const HtmlPageText &) = delete;
    HtmlPageText &operator=(const HtmlPageText &) = delete;

    // Drops the previous page's runs and links; fonts stay, their count is remembered.
    void StartPage(int width, int height, int rotation);
    void SetPaperTwips(int width, int height)
    {
        m_paperTwipsWidth = width;
        m_paperTwipsHeight = height;
    }
    void UpdateFont(GfxState *state);
    void BeginString(GfxState *state);
    void EndString();
    // Finishes the page's last run.
    void EndPage() { FinishRun(); }
    // One character code with its Unicode values; x, y, dx, dy in user space.
    void AddChar(GfxState *state, double x, double y, double dx, double dy, const Unicode *u, int uLen);
    void AddLink(HtmlLink link) { m_links->Add(std::move(link)); }
    // Recognised text: the page's own runs are dropped before it is added.
    void DropText() { DeleteRuns(); }
    int AddRecognisedFont(const std::string &name, int size) { return m_fonts.AddFont(name, size, HtmlColor()); }
    void AddRecognisedRun(std::unique_ptr<HtmlTextRun> run) { AppendRun(run.release()); }
    // Encodes every run's text and attaches its link, ready for the page writer.
    void ConvertRuns(const UnicodeMap *latin1);

    const HtmlTextRun *FirstRun() const { return m_first; }
    const HtmlFontList &Fonts() const { return m_fonts; }
    int FontsBeforePage() const { return m_fontsBeforePage; }
    int PageWidth() const { return m_pageWidth; }
    int PageHeight() const { return m_pageHeight; }
    int PageTop() const { return m_pageTop; }
    int PageLeft() const { return m_pageLeft; }
    int Rotation() const { return m_rotation; }
    int PaperTwipsWidth() const { return m_paperTwipsWidth; }
    int PaperTwipsHeight() const { return m_paperTwipsHeight; }

private:
    void DeleteRuns();
    void StartRun(GfxState *state);
    // Appends the held run, then the current one, to the page's runs.
    void FinishRun();
    void AppendRun(HtmlTextRun *run);
    // Whether the next character, at x in a fresh run, continues the held right-to-left run.
    bool ContinuesHeld(int direction, int letters, double x) const;
    int FontIndex(GfxState *state, const GfxFont &font);

    double m_fontSize = 0;
    HtmlTextRun *m_current = nullptr;
    // The last string's run while it may continue right to left into the next string.
    HtmlTextRun *m_held = nullptr;
    HtmlTextRun *m_first = nullptr;
    HtmlTextRun *m_last = nullptr;
    HtmlFontList m_fonts;
    int m_fontsBeforePage = 0;
    std::unique_ptr<HtmlLinkList> m_links;
    int m_pageWidth = 0;
    int m_pageHeight = 0;
    int m_pageTop = 0;
    int m_pageLeft = 0;
    int m_rotation = 0;
    int m_paperTwipsWidth = 0;
    int m_paperTwipsHeight = 0;
    // Kept for the driver's record; this device writes no pictures.
    std::string m_pictureExtension;
};

// Direction of the text as drawn: 1 upright, 2 upside down, 3 and 4 turned by a quarter. The
// order of letters (right-to-left scripts) is the run's own (HtmlLetterOrder) and leaves the
// direction upright, so that a right-to-left line joins the other text of its line.
int HtmlTextDirection(const GfxState *state);
// Truncation toward zero, clamped to the int range (hostile files carry absurd numbers).
int HtmlTrunc(double value);
