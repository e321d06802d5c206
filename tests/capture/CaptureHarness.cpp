/*
 * Writes PDF bytes into a fresh temporary folder, renders every page into an HtmlOutputDev, then
 * reads back the XML it wrote and deletes the files. The other helpers work on that XML as text.
 * They split it into lines, cut out one page or just its text elements, and pull attribute values
 * or data text out of single lines. EnsureGlobalParams must run before any device or document is
 * made, because both rely on the global settings it creates.
 */
#include "tests/capture/CaptureHarness.h"

#include "tests/support/TestFiles.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include <unistd.h>

#include <GlobalParams.h>
#include <PDFDoc.h>

#include "capture/HtmlOutputDev.h"

namespace {

// mkdtemp replaces the XXXXXX of the pattern in place and creates the folder. On failure an empty
// string is returned, and CaptureXml then returns "".
std::string MakeFolder()
{
    const char *tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/orvane-capture-XXXXXX";
    return mkdtemp(&pattern[0]) ? pattern : std::string();
}

// A document that does not open writes no XML, so the caller reads "". Pages render at 108 DPI,
// 1.5 px per point, which is why a 612 pt page appears 918 px wide.
void Display(const std::string &pdfPath, const std::string &stem, const SCaptureInfo &info)
{
    EnsureGlobalParams();
    PDFDoc doc(std::make_unique<GooString>(pdfPath));
    if (!doc.isOk())
        return;
    HtmlOutputDev device(&doc, stem.c_str(), "", info.m_author, info.m_keywords, info.m_subject, info.m_date, "jpeg", true, 1, false);
    device.SetRecognition(info.m_recognition);
    if (device.isOk())
        doc.displayPages(&device, 1, doc.getNumPages(), 108, 108, 0, false, true, true);
}

} // namespace

void EnsureGlobalParams()
{
    if (globalParams)
        return;
    globalParams = std::make_unique<GlobalParams>();
    // Broken fixtures are expected; their complaints would only clutter the test log.
    globalParams->setErrQuiet(true);
    // Latin1 makes characters that have a Latin-1 byte appear as raw bytes in the data text, which
    // the encoding tests expect.
    globalParams->setTextEncoding("Latin1");
}

std::string CaptureXml(const std::string &pdfBytes, const std::string &stem, const SCaptureInfo &info)
{
    const std::string folder = MakeFolder();
    if (folder.empty())
        return std::string();
    const std::string base = folder + "/" + stem;
    {
        // The stream lives in its own block so it is flushed and closed before the core opens the
        // file.
        std::ofstream pdf(base + ".pdf", std::ios::binary);
        pdf.write(pdfBytes.data(), static_cast<std::streamsize>(pdfBytes.size()));
    }
    Display(base + ".pdf", base, info);
    const std::string xml = ReadFile(base + ".xml");
    // The files and the folder are removed even when the capture failed. rmdir removes the folder
    // only if it is empty.
    std::remove((base + ".pdf").c_str());
    std::remove((base + ".xml").c_str());
    rmdir(folder.c_str());
    return xml;
}

std::vector<std::string> SplitLines(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> PageLines(const std::string &xml, int page)
{
    // The closing quote in the prefix keeps page 1 from also matching pages 10 to 19.
    const std::string start = "<page pnumber=\"" + std::to_string(page) + "\"";
    std::vector<std::string> lines;
    bool inside = false;
    for (const std::string &line : SplitLines(xml)) {
        if (line.compare(0, start.size(), start) == 0)
            inside = true;
        if (inside)
            lines.push_back(line);
        // Collection stops at the first "</page>" after the start, so lines of later pages are
        // left out.
        if (inside && line == "</page>")
            break;
    }
    return lines;
}

std::vector<std::string> TextLines(const std::string &xml, int page)
{
    std::vector<std::string> lines;
    for (const std::string &line : PageLines(xml, page)) {
        if (line.compare(0, 5, "<text") == 0 || line.compare(0, 5, "<data") == 0 || line == "</text>")
            lines.push_back(line);
    }
    return lines;
}

std::string Attribute(const std::string &line, const std::string &name)
{
    // The leading blank keeps a search for "width" from matching inside "pwidth".
    const std::string key = " " + name + "=\"";
    const size_t start = line.find(key);
    if (start == std::string::npos)
        return std::string();
    const size_t value = start + key.size();
    return line.substr(value, line.find('"', value) - value);
}

std::string DataText(const std::string &dataLine)
{
    // The text starts right after the first quote-and-bracket, which ends the data element's
    // opening tag. A line without one gives "".
    const size_t end = dataLine.find("\">");
    return end == std::string::npos ? std::string() : dataLine.substr(end + 2);
}
