/*
 * Parses a typed page list into sorted, merged ranges and answers membership and counts without
 * expanding them. Parse splits at commas, then at dashes, and Merge runs once after every entry is
 * read, so Contains and CountIn see ranges that neither overlap nor touch.
 */
#include "pipeline/PageRanges.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

// Splits at the separator; runs of separators give no empty pieces.
std::vector<std::string> Tokens(const std::string &text, char separator)
{
    std::vector<std::string> tokens;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            tokens.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return tokens;
}

// The value of a piece as atoi reads it, without atoi's overflow behaviour.
int32_t PageValue(const std::string &piece)
{
    // strtoll skips leading blanks and stops at the first non-digit; values beyond int32_t are
    // clamped to its limits.
    long long value = std::strtoll(piece.c_str(), nullptr, 10);
    return static_cast<int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

} // namespace

bool CPageRanges::Parse(const std::string &text)
{
    m_ranges.clear();
    for (const std::string &token : Tokens(text, ',')) {
        std::vector<std::string> parts = Tokens(token, '-');
        if (parts.empty())
            continue;
        const int32_t first = PageValue(parts[0]);
        // A token without a dash splits into itself: a single page.
        if (parts[0] == token) {
            m_ranges.push_back({first, first});
            continue;
        }
        // A trailing dash with nothing after it, as in "5-", runs to the end; a leading dash, as
        // in "-5", leaves last at 0, so the order check fails.
        const bool open = parts.size() == 1 && token.back() == '-' && token.front() != '-';
        const int32_t last = open ? INT32_MAX : parts.size() > 1 ? PageValue(parts[1]) : 0;
        if (last < first) {
            m_ranges.clear();
            return false;
        }
        m_ranges.push_back({first, last});
    }
    Merge();
    return true;
}

// Sorted and joined where they overlap or touch, so each page is counted once.
void CPageRanges::Merge()
{
    std::sort(m_ranges.begin(), m_ranges.end(), [](const TRange &a, const TRange &b) { return a.m_first < b.m_first; });
    std::vector<TRange> merged;
    for (const TRange &range : m_ranges) {
        // Ranges that touch join as well: 3-5 and 6-8 become 3-8; widening to int64_t keeps
        // INT32_MAX + 1 from overflowing.
        if (!merged.empty() && static_cast<int64_t>(range.m_first) <= static_cast<int64_t>(merged.back().m_last) + 1)
            merged.back().m_last = std::max(merged.back().m_last, range.m_last);
        else
            merged.push_back(range);
    }
    m_ranges = std::move(merged);
}

bool CPageRanges::Contains(int32_t page) const
{
    if (AllPages())
        return true;
    return std::any_of(m_ranges.begin(), m_ranges.end(),
                       [page](const TRange &range) { return range.m_first <= page && page <= range.m_last; });
}

int32_t CPageRanges::CountIn(int32_t first, int32_t last) const
{
    if (AllPages())
        return std::max(last - first + 1, 0);
    int64_t count = 0;
    for (const TRange &range : m_ranges)
        count += std::max<int64_t>(std::min(last, range.m_last) - static_cast<int64_t>(std::max(first, range.m_first)) + 1, 0);
    return static_cast<int32_t>(count);
}
