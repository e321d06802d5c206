#pragma once
// What one page may cost the PDF reader. A few kilobytes of a compressed stream can unpack to
// gigabytes, and a few forms drawing each other ten times over make a page of billions of
// drawings: such a page would hold a worker until the time limit. So the content streams of a
// page (its own and the forms its resources name) may unpack to kMaxPageContentMb at most, and
// reading the page may take kMaxPageSeconds; past either the page, and with it the file, is
// refused with the reason. A stop raised meanwhile ends the page at once.

#include "platform/StopFlag.h"

#include <chrono>
#include <string>

class PDFDoc;

constexpr long kMaxPageContentMb = 256;
constexpr long kMaxPageSeconds = 30;

class CPageGuard
{
public:
    explicit CPageGuard(const CStopFlag &stop);

    // Begins page `page` of `doc`: false when the page is refused before it is read (see
    // Refusal), or a stop is raised. The content is measured unless told it was already, by
    // an earlier pass over the same page.
    bool StartPage(PDFDoc *doc, int page, bool measureContent = true);
    // Poppler's abort check for displayPage, with the guard as its data: true when the page
    // must end now.
    static bool AbortCheck(void *guard);
    // True once the page was ended early, by a bound or a stop.
    bool Ended() const { return m_ended || m_stop.Raised(); }
    // Empty while the page is within its bounds; else the reason, naming the page.
    const std::string &Refusal() const { return m_refusal; }

private:
    bool ContentWithinBound(PDFDoc *doc, int page);

    const CStopFlag &m_stop;
    int m_page = 0;
    std::chrono::steady_clock::time_point m_start;
    unsigned m_checks = 0;
    bool m_ended = false;
    std::string m_refusal;
};
