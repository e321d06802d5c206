#include "pipeline/PdfDate.h"

#include <cstdio>
#include <ctime>

std::string ConvertPdfDate(const std::string &pdfDate)
{
    std::string text = pdfDate.compare(0, 2, "D:") == 0 ? pdfDate.substr(2) : pdfDate;
    std::tm tm = {};
    int year = 0;
    int month = 0;
    if (std::sscanf(text.c_str(), "%4d%2d%2d%2d%2d%2d", &year, &month, &tm.tm_mday, &tm.tm_hour,
                    &tm.tm_min, &tm.tm_sec) != 6)
        return text;
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    // Normalise in UTC: the result is labelled +00:00 and must not move with the local zone.
    std::time_t seconds = timegm(&tm);
    std::tm normal = {};
    char buffer[64];
    if (!gmtime_r(&seconds, &normal) ||
        std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S+00:00", &normal) == 0)
        return text;
    return buffer;
}
