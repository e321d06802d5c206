#include "office2pdf/PdfToPs.h"

#include <GlobalParams.h>
#include <PDFDoc.h>
#include <PSOutputDev.h>

#include <memory>
#include <sys/stat.h>
#include <vector>

namespace
{

bool NotEmpty(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && st.st_size > 0;
}

} // namespace

bool WritePostScript(const std::string &pdf, const std::string &ps)
{
    if (!globalParams)
        globalParams = std::make_unique<GlobalParams>();
    PDFDoc doc(std::make_unique<GooString>(pdf));
    if (!doc.isOk() || doc.getNumPages() < 1)
        return false;
    std::vector<int> pages;
    for (int page = 1; page <= doc.getNumPages(); ++page)
        pages.push_back(page);
    {
        // No title: a "%%Title" comment would override the title of the user's options. Each
        // page keeps its own size; nothing is scaled to a paper size.
        PSOutputDev out(ps.c_str(), &doc, nullptr, pages, psModePS, -1, -1, false, false, 0, 0, 0, 0,
                        psRasterizeWhenNeeded, false, nullptr, nullptr, psLevel3);
        if (!out.isOk())
            return false;
        doc.displayPages(&out, 1, doc.getNumPages(), 72, 72, 0, true, false, true);
    } // the destructor writes the trailer
    return NotEmpty(ps);
}
