#pragma once
// The PDF reader's own messages about a file, bounded. A damaged file can make Poppler say the
// same thing millions of times (hundreds of megabytes of log); so the first kFirstReaderMessages
// go to standard error as they come, later ones are only counted with the last
// kLastReaderMessages kept, and the end of the run writes the count of those left out and the
// last ones. One object takes the reader's messages for its lifetime.

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>

constexpr size_t kFirstReaderMessages = 50;
constexpr size_t kLastReaderMessages = 50;

class CReaderMessages
{
public:
    CReaderMessages();
    // Writes what was held back and gives the messages back to Poppler.
    ~CReaderMessages();
    CReaderMessages(const CReaderMessages &) = delete;
    CReaderMessages &operator=(const CReaderMessages &) = delete;

    // Every message Poppler made while this object lived.
    long long Count() const;
    // Poppler's messages arrive here, for the object that lives.
    static void Take(int category, long long position, const char *message);

private:
    void Add(const std::string &line);

    mutable std::mutex m_mutex;
    long long m_count = 0;
    std::deque<std::string> m_last;
};
