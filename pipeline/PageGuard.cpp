/*
 * Bounds the cost of one page. StartPage resets the per-page state and, unless told otherwise,
 * unpacks the page's content and its named forms against one shared byte budget. AbortCheck, given
 * to Poppler with the guard as its data, then ends the page on a raised stop or once the time
 * bound passes. A refusal text is set only when a bound is crossed, not on a stop.
 */
#include "pipeline/PageGuard.h"

#include <PDFDoc.h>
#include <Page.h>
#include <Stream.h>

namespace {

// Unpacks `stream` until it ends or `budget` bytes are used up; false when it went past.
bool UnpacksWithin(Stream *stream, long long &budget)
{
    unsigned char buffer[1 << 14];
    stream->reset();
    int got;
    // The budget is checked before each read, so a stream ending exactly at the budget passes,
    // while any byte beyond it makes the budget negative and fails.
    while (budget >= 0 && (got = stream->doGetChars(static_cast<int>(sizeof buffer), buffer)) > 0)
        budget -= got;
    stream->close();
    return budget >= 0;
}

// The page's content, one stream or an array of them.
bool ContentWithin(Object &content, long long &budget)
{
    if (content.isStream())
        return UnpacksWithin(content.getStream(), budget);
    // Content that is neither a stream nor an array, as on a page with no content, costs nothing.
    if (!content.isArray())
        return true;
    for (int i = 0; i < content.arrayGetLength(); ++i) {
        Object part = content.arrayGet(i);
        if (part.isStream() && !UnpacksWithin(part.getStream(), budget))
            return false;
    }
    return true;
}

// The forms the page's resources name, each once.
bool FormsWithin(Dict *resources, long long &budget)
{
    if (!resources)
        return true;
    Object xobjects = resources->lookup("XObject");
    if (!xobjects.isDict())
        return true;
    // Only forms in the page's own resources are unpacked, each once however often the page draws
    // it.
    for (int i = 0; i < xobjects.dictGetLength(); ++i) {
        Object xobject = xobjects.dictGetVal(i);
        if (xobject.isStream() && xobject.streamGetDict()->lookup("Subtype").isName("Form") &&
            !UnpacksWithin(xobject.getStream(), budget))
            return false;
    }
    return true;
}

} // namespace

CPageGuard::CPageGuard(const CStopFlag &stop) : m_stop(stop) {}

bool CPageGuard::StartPage(PDFDoc *doc, int page, bool measureContent)
{
    m_page = page;
    m_ended = false;
    m_checks = 0;
    m_refusal.clear();
    if (m_stop.Raised())
        return false;
    if (measureContent && !ContentWithinBound(doc, page)) {
        m_ended = true;
        m_refusal = "page " + std::to_string(page) + " is refused: its content unpacks to more than " +
                    std::to_string(kMaxPageContentMb) + " MB";
        return false;
    }
    // The clock starts after the measuring, so unpacking time is not charged to the page's
    // seconds.
    m_start = std::chrono::steady_clock::now();
    return true;
}

bool CPageGuard::ContentWithinBound(PDFDoc *doc, int page)
{
    Page *pdfPage = doc->getPage(page);
    if (!pdfPage)
        return true;
    long long budget = static_cast<long long>(kMaxPageContentMb) * 1024 * 1024;
    Object content = pdfPage->getContents();
    return ContentWithin(content, budget) && FormsWithin(pdfPage->getResourceDict(), budget);
}

bool CPageGuard::AbortCheck(void *data)
{
    CPageGuard &guard = *static_cast<CPageGuard *>(data);
    if (guard.m_ended || guard.m_stop.Raised())
        return true;
    // The clock is read now and then: Poppler asks every few drawing operations.
    if (++guard.m_checks % 64 != 0)
        return false;
    if (std::chrono::steady_clock::now() - guard.m_start < std::chrono::seconds(kMaxPageSeconds))
        return false;
    guard.m_ended = true;
    guard.m_refusal = "page " + std::to_string(guard.m_page) + " is refused: reading it takes more than " +
                      std::to_string(kMaxPageSeconds) + " s";
    return true;
}
