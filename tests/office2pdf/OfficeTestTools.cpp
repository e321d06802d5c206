/*
 * Runs the PDF tools the office tests use to read results (qpdf, pdfinfo, pdftotext and
 * Ghostscript's inkcov device) and parses what they print. Every tool run goes through Captured,
 * which sends the output to a fresh temporary file, reads it back and deletes it. Most helpers get
 * empty text when the tool fails, while ToolOutput keeps the output either way. CodePoints backs
 * CharacterRecall, which compares two texts character by character without regard to order.
 */
#include "tests/office2pdf/OfficeTestTools.h"

#include "platform/Process.h"
#include "tests/support/TestFiles.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// mkstemp only reserves a unique name; its descriptor is closed at once and the name is handed to
// RunProcess as the standard output path. Standard error goes to the same file only when output is
// wanted even on failure.
std::string Captured(std::vector<std::string> argv, bool evenOnFailure = false)
{
    char name[] = "/tmp/orvane-office-test-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0)
        return std::string();
    close(fd);
    TProcessOptions options;
    options.m_stdoutPath = name;
    options.m_stderrPath = evenOnFailure ? name : "-";
    const bool ok = RunProcess(argv, options).Succeeded();
    const std::string text = ok || evenOnFailure ? ReadFile(name) : std::string();
    unlink(name);
    return text;
}

// Code points of UTF-8 text; a byte that starts no valid sequence counts as itself.
std::vector<unsigned> CodePoints(const std::string &text)
{
    std::vector<unsigned> points;
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = text[i];
        // The lead byte gives the sequence length, and the mask keeps its payload bits. For
        // example, 0xD0 0x90 gives ((0xD0 & 0x1F) << 6) | 0x10 = 0x410. If a continuation byte is
        // missing, the lead is pushed on its own and scanning resumes at the next byte.
        const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        unsigned point = extra ? lead & (0x3F >> extra) : lead;
        int k = 1;
        for (; k <= extra && i + k < text.size() && (text[i + k] & 0xC0) == 0x80; ++k)
            point = (point << 6) | (text[i + k] & 0x3F);
        points.push_back(k == extra + 1 ? point : lead);
        i += k == extra + 1 ? extra + 1 : 1;
    }
    return points;
}

} // namespace

std::string ToolOutput(const std::vector<std::string> &argv)
{
    return Captured(argv, true);
}

std::vector<std::string> BookmarkTitles(const std::string &pdf, const std::string &password)
{
    std::vector<std::string> argv = {"qpdf", "--json", "--json-key=outlines", pdf};
    // The password goes right after the program name, before the JSON options.
    if (!password.empty())
        argv.insert(argv.begin() + 1, "--password=" + password);
    std::istringstream in(Captured(argv));
    std::vector<std::string> titles;
    std::string line;
    const std::string key = "\"title\": \"";
    while (std::getline(in, line)) {
        const size_t at = line.find(key);
        if (at != std::string::npos)
            titles.push_back(line.substr(at + key.size(), line.rfind('"') - at - key.size()));
    }
    // Sorting keeps the result independent of the outline order.
    std::sort(titles.begin(), titles.end());
    return titles;
}

double CharacterRecall(const std::string &expected, const std::string &actual)
{
    std::map<unsigned, int> found;
    for (unsigned point : CodePoints(actual))
        ++found[point];
    int total = 0, matched = 0;
    for (unsigned point : CodePoints(expected)) {
        if (point == ' ' || point == '\n' || point == '\t' || point == '\r')
            continue;
        ++total;
        // Each character of actual can match at most one occurrence in expected. For example,
        // expected "aab" against actual "ab" matches 2 of 3, about 0.67. An expected text that is
        // empty or blank-only gives 0.
        if (found[point]-- > 0)
            ++matched;
    }
    return total ? static_cast<double>(matched) / total : 0;
}

std::string PdfInfo(const std::string &pdf, const std::string &userPassword)
{
    if (userPassword.empty())
        return Captured({"pdfinfo", "-enc", "UTF-8", pdf});
    return Captured({"pdfinfo", "-enc", "UTF-8", "-upw", userPassword, pdf});
}

std::string InfoField(const std::string &info, const std::string &name)
{
    std::istringstream in(info);
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, name.size() + 1, name + ":") == 0)
            return line.substr(line.find_first_not_of(' ', name.size() + 1));
    return std::string();
}

std::string PdfTextOf(const std::string &pdf, const std::string &userPassword)
{
    if (userPassword.empty())
        return Captured({"pdftotext", "-q", pdf, "-"});
    return Captured({"pdftotext", "-q", "-upw", userPassword, pdf, "-"});
}

std::vector<double> PageInk(const std::string &pdf)
{
    std::istringstream in(Captured({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=inkcov", "-o", "-", pdf}));
    std::vector<double> ink;
    double c, m, y, k;
    std::string rest;
    // inkcov prints C, M, Y and K and then the rest of the line for each page. Only K is kept, and
    // reading stops at the first line that does not start with four numbers.
    while (in >> c >> m >> y >> k && std::getline(in, rest))
        ink.push_back(k);
    return ink;
}

bool FileExists(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

long FileSize(const std::string &path)
{
    struct stat st;
    // -1 when the file cannot be examined.
    return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}
