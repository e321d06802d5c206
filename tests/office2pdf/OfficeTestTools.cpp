#include "tests/office2pdf/OfficeTestTools.h"

#include "platform/Process.h"
#include "tests/support/TestFiles.h"

#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Captured(std::vector<std::string> argv)
{
    char name[] = "/tmp/orvane-office-test-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0)
        return std::string();
    close(fd);
    TProcessOptions options;
    options.m_stdoutPath = name;
    options.m_stderrPath = "-";
    const bool ok = RunProcess(argv, options).Succeeded();
    const std::string text = ok ? ReadFile(name) : std::string();
    unlink(name);
    return text;
}

} // namespace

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
    return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}
