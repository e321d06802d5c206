#pragma once
// The pages a request asks for, kept as the ranges typed ("1,3,5,7-10", "5-" for page 5 to the
// end), so a list covers any number of pages without expanding it. No range means every page.

#include <cstdint>
#include <string>
#include <vector>

class CPageRanges
{
public:
    // Reads text such as "1,3,5,7-10" or "5-"; blanks and empty entries are skipped. Fails,
    // leaving no range, on a range that runs backwards, like "5-3".
    bool Parse(const std::string &text);

    bool AllPages() const { return m_ranges.empty(); }
    bool Contains(int32_t page) const;
    // How many of the pages first..last are asked for, each once.
    int32_t CountIn(int32_t first, int32_t last) const;

private:
    void Merge();

    struct TRange
    {
        int32_t m_first;
        int32_t m_last; // INT32_MAX: to the end of the document
    };
    std::vector<TRange> m_ranges;
};
