#include "pipeline/PsPrologue.h"

#include <GlobalParams.h>
#include <PDFDoc.h>
#include <PSOutputDev.h>
#include <Stream.h>

#include <cstdio>
#include <memory>
#include <sstream>

namespace {

// The picture jobs set colours with the short operators and call "W H duplex pdfSetup", which
// Poppler's level 2 procedures spell differently; these bridge the two.
const char kJobOperators[] =
    "/g { 1 array astore /DeviceGray {} cs sc } def\n"
    "/G { 1 array astore /DeviceGray {} CS SC } def\n"
    "/rg { 3 array astore /DeviceRGB {} cs sc } def\n"
    "/RG { 3 array astore /DeviceRGB {} CS SC } def\n"
    "/k { 4 array astore /DeviceCMYK {} cs sc } def\n"
    "/K { 4 array astore /DeviceCMYK {} CS SC } def\n"
    "/pdfSetup { pop pdfSetupPaper } def\n"
    // A picture's clip fragment opens with the scales and size the clip was recorded at; the
    // job's page is the picture already, so they are only taken off the stack.
    "/ctm { pop pop pop pop } def\n"
    "%%PageSizeTag\n";

// An empty one-page PDF, built with exact cross-reference offsets.
std::string EmptyPdf()
{
    const char *const objects[] = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << >> /Contents 4 0 R >>",
        "<< /Length 0 >>\nstream\n\nendstream",
    };
    std::string pdf = "%PDF-1.4\n";
    std::string xref = "xref\n0 5\n0000000000 65535 f \n";
    for (int i = 0; i < 4; ++i) {
        char entry[32];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", pdf.size());
        xref += entry;
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xrefOffset = pdf.size();
    return pdf + xref + "trailer\n<< /Size 5 /Root 1 0 R >>\nstartxref\n" + std::to_string(xrefOffset) + "\n%%EOF\n";
}

void AppendOutput(void *stream, const char *data, size_t length)
{
    static_cast<std::string *>(stream)->append(data, length);
}

std::string PopplerPostScript()
{
    const std::string pdf = EmptyPdf();
    PDFDoc doc(new MemStream(pdf.data(), 0, static_cast<Goffset>(pdf.size()), Object(objNull)));
    std::string output;
    if (!doc.isOk())
        return output;
    {
        char title[] = "starttext";
        PSOutputDev device(AppendOutput, &output, title, &doc, std::vector<int>{1}, psModePS, 612, 792);
        if (!device.isOk())
            return std::string();
        doc.displayPage(&device, 1, 72, 72, 0, false, true, false);
    }
    return output;
}

} // namespace

std::string MakePsPrologue()
{
    const bool ownParams = !globalParams;
    if (ownParams)
        globalParams = std::make_unique<GlobalParams>();
    const std::string ps = PopplerPostScript();
    if (ownParams)
        globalParams.reset();
    const size_t setup = ps.find("%%BeginSetup\n");
    const size_t end = ps.find("%%EndSetup", setup);
    if (setup == std::string::npos || end == std::string::npos)
        return std::string();
    std::string prologue = ps.substr(0, setup + 13);
    std::istringstream lines(ps.substr(setup + 13, end - setup - 13));
    std::string line;
    // Poppler's own paper calls are dropped: each job sets its page to its picture.
    while (std::getline(lines, line))
        if (line.find("pdfSetup") == std::string::npos)
            prologue += line + "\n";
    return prologue + kJobOperators;
}

bool WritePsPrologue(const std::string &path)
{
    const std::string prologue = MakePsPrologue();
    if (prologue.empty())
        return false;
    FILE *file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(prologue.data(), 1, prologue.size(), file) == prologue.size();
    return std::fclose(file) == 0 && written;
}
