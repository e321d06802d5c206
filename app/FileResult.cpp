/*
 * Carries a file's result from the child to its parent and into the user's report. The child
 * writes a line-based record of key=value pairs with ResultRecord, and the parent reads it back
 * with ReadResultRecord. TakeReports splits a run's reports into substituted fonts and other
 * reports, and WarningLines turns them into text lines. ReportJson renders all results as a JSON
 * array, and CheckReportPath and WriteReport test and write the report file through a reserved
 * working name.
 */
#include "app/FileResult.h"

#include "platform/PartFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Only backslash and newline are escaped, which is enough to keep each value on one line of the
// record.
std::string Escaped(const std::string &value)
{
    std::string text;
    for (char c : value) {
        if (c == '\\')
            text += "\\\\";
        else if (c == '\n')
            text += "\\n";
        else
            text += c;
    }
    return text;
}

std::string Unescaped(const std::string &text)
{
    std::string value;
    for (size_t i = 0; i < text.size(); ++i) {
        // Each escaped character other than n stands for itself, so a doubled backslash gives one.
        // A lone backslash at the end is kept as it is.
        if (text[i] == '\\' && i + 1 < text.size()) {
            ++i;
            value += text[i] == 'n' ? '\n' : text[i];
        } else {
            value += text[i];
        }
    }
    return value;
}

int Count(const std::string &text)
{
    // strtol with base 10 gives 0 for a text that does not begin with a number.
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

// "KIND,PAGE,TEXT"; a kind this program does not know is read as a notice.
void ReadReport(const std::string &value, TRunReports &reports)
{
    const size_t first = value.find(',');
    const size_t second = first == std::string::npos ? first : value.find(',', first + 1);
    // A value with fewer than two commas is dropped. Commas after the second belong to the text,
    // so "1,3,a,b" reads page 3 with text "a,b".
    if (second == std::string::npos)
        return;
    TRunReport report;
    const int kind = Count(value.substr(0, first));
    // A kind outside the known range keeps the default kind of TRunReport.
    if (kind >= TRunReport::ePictureLeftOut && kind <= TRunReport::ePageRecognised)
        report.m_kind = static_cast<TRunReport::EKind>(kind);
    report.m_page = Count(value.substr(first + 1, second - first - 1));
    report.m_text = Unescaped(value.substr(second + 1));
    reports.push_back(report);
}

// A JSON string; control characters as \u escapes, other bytes as they are (file names are
// UTF-8 on the systems we serve).
std::string JsonString(const std::string &value)
{
    std::string text = "\"";
    for (unsigned char c : value) {
        if (c == '"' || c == '\\') {
            text += '\\';
            text += static_cast<char>(c);
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            text += escape;
        } else {
            text += static_cast<char>(c);
        }
    }
    return text + "\"";
}

// The pages whose text was recognised, with the mean confidence of their words.
std::string JsonRecognisedPages(const TRunReports &reports)
{
    std::string pages = "[";
    for (const TRunReport &report : reports) {
        if (report.m_kind != TRunReport::ePageRecognised)
            continue;
        char page[80];
        // The separator is added once the text holds more than its opening bracket. The report's
        // text holds the confidence, which is parsed with strtod and printed with one decimal, so
        // "91.47" shows as 91.5.
        std::snprintf(page, sizeof page, "%s{\"page\": %d, \"confidence\": %.1f}", pages.size() > 1 ? ", " : "", report.m_page,
                      std::strtod(report.m_text.c_str(), nullptr));
        pages += page;
    }
    return pages + "]";
}

std::string JsonRecord(const TFileResult &r)
{
    std::string fonts = "[";
    for (size_t i = 0; i < r.m_fontsSubstituted.size(); ++i)
        fonts += (i ? ", " : "") + JsonString(r.m_fontsSubstituted[i]);
    char figures[160];
    std::snprintf(figures, sizeof figures,
                  "\"pages\": %d, \"pictures_kept\": %d, \"pictures_left_out\": %d, \"seconds\": %.3f, "
                  "\"peak_memory_kb\": %ld",
                  r.m_pages, r.m_picturesKept, r.m_picturesLeftOut, r.m_seconds, r.m_peakMemoryKb);
    // A converted file has a null reason and its output path; a skipped or failed one has its
    // reason and a null output.
    return std::string("  {\"input\": ") + JsonString(r.m_input) + ", \"status\": " +
           (r.m_converted ? "\"converted\"" : r.m_skipped ? "\"skipped\"" : "\"failed\"") +
           ", \"reason\": " + (r.m_converted ? "null" : JsonString(r.m_reason)) +
           ", \"output\": " + (r.m_converted ? JsonString(r.m_output) : "null") + ", " + figures +
           ", \"fonts_substituted\": " + fonts + "], \"recognised_pages\": " + JsonRecognisedPages(r.m_reports) + "}";
}

} // namespace

std::string FontWarning(const TFileResult &result)
{
    const size_t count = result.m_fontsSubstituted.size();
    if (count == 0)
        return std::string();
    std::string names;
    for (const std::string &name : result.m_fontsSubstituted)
        names += (names.empty() ? "" : ", ") + name;
    return std::to_string(count) + (count == 1 ? " font is" : " fonts are") +
           " not known here and written as the closest common face: " + names;
}

void TakeReports(const TRunReports &reports, TFileResult &result)
{
    // Both lists are cleared first, so a second call replaces them rather than adding to them.
    result.m_fontsSubstituted.clear();
    result.m_reports.clear();
    for (const TRunReport &report : reports) {
        // A refused page and a lost copy of the XML are the file's reason, said once.
        if (report.m_kind == TRunReport::eFontSubstituted)
            result.m_fontsSubstituted.push_back(report.m_text);
        else if (report.m_kind != TRunReport::ePageRefused && report.m_kind != TRunReport::eXmlNotKept)
            result.m_reports.push_back(report);
    }
}

std::vector<std::string> WarningLines(const TFileResult &result)
{
    std::vector<std::string> lines;
    for (const TRunReport &report : result.m_reports)
        if (report.m_kind != TRunReport::ePageRecognised)
            lines.push_back(report.m_text);
    const std::string fonts = FontWarning(result);
    if (!fonts.empty())
        lines.push_back(fonts);
    return lines;
}

std::string ResultRecord(const TFileResult &result)
{
    std::string fonts;
    // Fonts and reports are written before the fixed keys; the reader accepts keys in any order.
    for (const std::string &name : result.m_fontsSubstituted)
        fonts += "font_substituted=" + Escaped(name) + "\n";
    for (const TRunReport &report : result.m_reports)
        fonts += "report=" + std::to_string(report.m_kind) + "," + std::to_string(report.m_page) + "," +
                 Escaped(report.m_text) + "\n";
    return fonts + "pages=" + std::to_string(result.m_pages) + "\npictures_kept=" + std::to_string(result.m_picturesKept) +
           "\npictures_left_out=" + std::to_string(result.m_picturesLeftOut) + "\nreason=" + Escaped(result.m_reason) +
           "\n";
}

void ReadResultRecord(const std::string &record, TFileResult &result)
{
    std::istringstream lines(record);
    std::string line;
    // Lines without '=' and unknown keys are skipped. The value is everything after the first '=',
    // so it may itself contain '='. Fonts and reports are appended to what the result already
    // holds.
    while (std::getline(lines, line)) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        if (key == "pages")
            result.m_pages = Count(value);
        else if (key == "pictures_kept")
            result.m_picturesKept = Count(value);
        else if (key == "pictures_left_out")
            result.m_picturesLeftOut = Count(value);
        else if (key == "reason")
            result.m_reason = Unescaped(value);
        else if (key == "font_substituted")
            result.m_fontsSubstituted.push_back(Unescaped(value));
        else if (key == "report")
            ReadReport(value, result.m_reports);
    }
}

std::string ReportJson(const std::vector<TFileResult> &results)
{
    std::string text = "[";
    for (size_t i = 0; i < results.size(); ++i)
        text += (i ? ",\n" : "\n") + JsonRecord(results[i]);
    // An empty list gives "[]" on one line; otherwise each record has its own line between the
    // brackets.
    return text + (results.empty() ? "]\n" : "\n]\n");
}

std::string CheckReportPath(const std::string &path)
{
    if (path.empty() || path == "-")
        return std::string();
    // Writability is tested by reserving a working file beside the path and removing it. A folder
    // at the path is caught separately, because the reservation does not test the path itself.
    const std::string part = ReservePartFile(path);
    if (part.empty())
        return "cannot write the report '" + path + "': " + std::strerror(errno);
    unlink(part.c_str());
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return "cannot write the report '" + path + "': " + std::strerror(EISDIR);
    return std::string();
}

std::string WriteReport(const std::string &path, const std::string &text)
{
    // "-" sends the report to standard output, where only a failed flush counts as an error.
    if (path == "-") {
        std::fputs(text.c_str(), stdout);
        return std::fflush(stdout) == 0 ? std::string() : "cannot write the report to standard output";
    }
    const std::string part = ReservePartFile(path);
    if (!part.empty()) {
        // The report is committed over any existing file only after the stream has closed without
        // error; otherwise the working file is removed.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (out && CommitPartFile(part, path, true))
            return std::string();
        unlink(part.c_str());
    }
    return "cannot write the report '" + path + "': " + std::strerror(errno);
}
