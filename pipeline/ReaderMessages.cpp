/*
 * Collects Poppler's error messages through a process-wide callback. The constructor makes this
 * object the receiver, and Take formats each message as "Category (position): text" for Add. Add
 * prints the first kFirstReaderMessages and keeps a rolling window of the last
 * kLastReaderMessages. A second object replaces the first as receiver, and destroying either
 * detaches both.
 */
#include "pipeline/ReaderMessages.h"

#include <Error.h>

#include <cstdio>

namespace {

CReaderMessages *g_readerMessages = nullptr;

// Poppler's own words for its categories, so the lines read as they always did.
const char *CategoryName(int category)
{
    static const char *const kNames[] = {"Syntax Warning", "Syntax Error",   "Config Error",          "Command Line Error",
                                         "I/O Error",      "Permission Error", "Unimplemented Feature", "Internal Error"};
    // Any index outside the eight known categories reads "Error".
    return category >= 0 && category < 8 ? kNames[category] : "Error";
}

void OnPopplerError(ErrorCategory category, Goffset position, const char *message)
{
    CReaderMessages::Take(category, position, message);
}

} // namespace

CReaderMessages::CReaderMessages()
{
    g_readerMessages = this;
    setErrorCallback(OnPopplerError);
}

CReaderMessages::~CReaderMessages()
{
    setErrorCallback(nullptr);
    g_readerMessages = nullptr;
    // For example, with 1000 messages, 50 were printed as they came and 950 held, of which the
    // last 50 are kept, so 900 are reported as left out.
    const long long held = m_count - static_cast<long long>(kFirstReaderMessages);
    if (held <= 0)
        return;
    const long long leftOut = held - static_cast<long long>(m_last.size());
    if (leftOut > 0)
        std::fprintf(stderr, "... %lld more messages of the PDF reader left out (%lld in all); the last %zu:\n", leftOut,
                     m_count, m_last.size());
    for (const std::string &line : m_last)
        std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

long long CReaderMessages::Count() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_count;
}

void CReaderMessages::Take(int category, long long position, const char *message)
{
    if (!g_readerMessages)
        return;
    std::string line = CategoryName(category);
    // A negative position is left out of the line.
    if (position >= 0)
        line += " (" + std::to_string(position) + ")";
    line += std::string(": ") + (message ? message : "") + "\n";
    g_readerMessages->Add(line);
}

void CReaderMessages::Add(const std::string &line)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (++m_count <= static_cast<long long>(kFirstReaderMessages)) {
        std::fputs(line.c_str(), stderr);
        return;
    }
    m_last.push_back(line);
    if (m_last.size() > kLastReaderMessages)
        m_last.pop_front();
}
