#include "pipeline/ConvertPara.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

bool CConvertPara::IsPageSelected(int32_t page) const
{
    if (m_flags & kAllPages)
        return true;
    return std::find(std::begin(m_pageList), std::end(m_pageList), page) != std::end(m_pageList);
}

namespace {

// Splits at any of the separators; runs of separators give no empty pieces.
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
    long long value = std::strtoll(piece.c_str(), nullptr, 10);
    return static_cast<int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

} // namespace

bool ParsePageRange(CConvertPara &para, const std::string &text)
{
    return ParsePageList(text, para.m_pageList);
}

bool ParsePageList(const std::string &text, TPageList &pageList)
{
    std::fill(std::begin(pageList), std::end(pageList), 0);
    int n = 0;
    for (const std::string &token : Tokens(text, ',')) {
        if (n >= kPageListSize)
            break;
        std::vector<std::string> parts = Tokens(token, '-');
        if (parts.empty())
            continue;
        if (parts[0] == token) {
            pageList[n++] = PageValue(token);
            continue;
        }
        int32_t first = PageValue(parts[0]);
        int32_t last = parts.size() > 1 ? PageValue(parts[1]) : 0;
        if (last < first) {
            std::fill(std::begin(pageList), std::end(pageList), 0);
            return false;
        }
        for (int64_t page = first; page <= last && n < kPageListSize; ++page)
            pageList[n++] = static_cast<int32_t>(page);
    }
    return true;
}

void CConvertPara::Report(TRunReport::EKind kind, int32_t page, const std::string &text)
{
    m_reports.push_back({kind, page, text});
    OnReport(m_reports.back());
}
