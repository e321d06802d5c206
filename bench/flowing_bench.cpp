// Time of the flowing layout per page against the number of text items on the page. The
// analysis compares items with each other, so it grows with the square of the item count;
// a page of 5,000 items must still take well under a second.
//
//   build/bin/flowing_bench [--runs N]
//
// Pages are written as intermediate XML: a dense table (a grid of short words) and a page of
// tiny glyph runs (single characters drawn one by one), of 100, 1,000 and 5,000 items.

#include "engine/RtfDocument.h"
#include "platform/RunFolder.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

const char kHeader[] = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                       "<pdf2xml author=\"\" keywords=\"\" date=\"\" subject=\"\">\n"
                       "<page pnumber=\"1\" pposition=\"absolute\" ptop=\"0\" pleft=\"0\" pheight=\"1188\" "
                       "pwidth=\"918\" protation=\"0\">\n"
                       "\t<fontspec id=\"0\" size=\"8\" family=\"ArialMT\" alternate=\"\" color=\"#000000\">\n"
                       "<margin mleft=\"0010\" mtop=\"0010\" mbottom=\"0010\" mright=\"0010\">\n";

// Items on a grid filling the page; `glyphs` makes them single characters touching each other.
std::string PageXml(int items, bool glyphs)
{
    const int columns = glyphs ? std::max(10, int(std::sqrt(items * 1.6))) : std::max(5, int(std::sqrt(items / 2.0)));
    const int rows = (items + columns - 1) / columns;
    const int width = 890 / columns;
    const int height = std::max(2, 1150 / rows);
    std::string xml = kHeader;
    for (int i = 0; i < items; ++i) {
        const int left = 10 + (i % columns) * width;
        const int top = 10 + (i / columns) * height;
        const int itemWidth = glyphs ? width : width - 6;
        xml += "<text top=\"" + std::to_string(top) + "\" left=\"" + std::to_string(left) + "\" width=\"" +
               std::to_string(itemWidth) + "\" height=\"" + std::to_string(height - 1) +
               "\" font=\"0\" direction=\"1\" toc=\"0\" Angle=\"0\">\n"
               "<data cSpace=\"+000.00\" wSpace=\"+0000.00\" hScal=\"100\" style=\"0\" cRise=\"+0000.00\" "
               "cLeading=\"+0000.00\">" +
               (glyphs ? std::string(1, char('a' + i % 26)) : "w" + std::to_string(i)) + "\n</text>\n";
    }
    return xml + "</page>\n</pdf2xml>\n";
}

double SecondsPerPage(const std::string &xmlPath, const std::string &rtfPath, int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        auto start = std::chrono::steady_clock::now();
        std::unique_ptr<CRtfDocument> document(CreateRtfDocument(xmlPath.c_str(), rtfPath.c_str()));
        if (!document || !document->Init())
            return -1;
        document->SetLayoutMode(0);
        document->ConvertPage(1);
        document->FinishPage(3);
        document.reset();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    int runs = 3;
    if (argc == 3 && std::string(argv[1]) == "--runs")
        runs = std::max(1, std::atoi(argv[2]));
    CRunFolder folder;
    if (!folder.Create())
        return 1;
    std::printf("%-14s %7s %12s %14s\n", "page", "items", "s/page", "us/item");
    for (bool glyphs : {false, true}) {
        for (int items : {100, 1000, 5000}) {
            const std::string xml = folder.Root() + "/page.xml";
            if (FILE *file = std::fopen(xml.c_str(), "wb")) {
                const std::string text = PageXml(items, glyphs);
                std::fwrite(text.data(), 1, text.size(), file);
                std::fclose(file);
            }
            const double seconds = SecondsPerPage(xml, folder.Root() + "/page.rtf", runs);
            std::printf("%-14s %7d %12.4f %14.1f\n", glyphs ? "tiny glyphs" : "dense table", items, seconds,
                        1e6 * seconds / items);
        }
    }
    std::printf("flowing layout, reading and writing included; median of %d runs\n", runs);
    return 0;
}
