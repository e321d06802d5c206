// Pictures and drawings: per file, the pictures the PDF draws (as pdfimages lists them, soft
// masks not counted apart), the pictures and shapes in the RTF, the sizes, and the time of
// orvane-pdf2word with and without pictures beside pdftotext on the same file, program starts
// included.
//
//   build/bin/graphics_bench [--runs N] [FILE.pdf...]
//
// Without files it writes its own: 20 illustrated pages (text, a 160 x 120 picture, a ruled
// table and a shaded box on each), the same 20 pages with their text only, 100 pages of
// diagrams (a labelled chart of 2,000 strokes on each) and 20 pages of transparent pictures
// (a soft-masked picture and a JPEG on each), and adds the committed test documents.

#include "platform/Process.h"
#include "platform/RunFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPdf.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kPages = 20;

// A 160 x 120 picture shading from blue at the top to green at the bottom, in hexadecimal.
std::string Picture()
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string data;
    for (int row = 0; row < 120; ++row)
        for (int column = 0; column < 160; ++column)
            for (int value : {column * 255 / 159, row * 255 / 119, 255 - row * 255 / 119}) {
                data += kDigits[value >> 4];
                data += kDigits[value & 15];
            }
    return "BI /W 160 /H 120 /BPC 8 /CS /RGB /F /AHx ID " + data + "> EI";
}

std::string TextLines(int page)
{
    std::string content = "BT /F1 10 Tf 12 TL 72 740 Td\n";
    for (int line = 0; line < 20; ++line)
        content += "(Page " + std::to_string(page) + " line " + std::to_string(line) +
                   ": the quick brown fox jumps over the lazy dog.) Tj T*\n";
    return content + "ET\n";
}

// A ruled table of 5 rows and 4 columns below the text, with a shaded head row.
std::string Drawings()
{
    std::string content = "0.85 g 72 330 468 24 re f 0 G 0.75 w\n";
    for (int row = 0; row <= 5; ++row)
        content += "72 " + std::to_string(354 - row * 24) + " m 540 " + std::to_string(354 - row * 24) + " l S\n";
    for (int x : {72, 259, 353, 446, 540})
        content += std::to_string(x) + " 354 m " + std::to_string(x) + " 234 l S\n";
    return content;
}

std::string WritePdf(const std::string &path, bool illustrated)
{
    CTestPdf pdf;
    pdf.AddFont("F1", "Helvetica");
    const std::string picture = Picture();
    for (int page = 1; page <= kPages; ++page)
        pdf.AddPage(612, 792, TextLines(page) +
                                  (illustrated ? "q 240 0 0 180 72 400 cm " + picture + " Q\n" + Drawings() : ""));
    return pdf.Save(path) ? path : std::string();
}

// 100 pages, each a chart of 2,000 short strokes with labels inside it and a caption below.
std::string WriteDiagrams(const std::string &path)
{
    CTestPdf pdf;
    pdf.AddFont("F1", "Helvetica");
    for (int page = 1; page <= 100; ++page) {
        std::string content = TextLines(page) + "0.4 w\n";
        for (int i = 0; i < 2000; ++i) {
            const int x = 80 + (i * 7 + page) % 440, y = 200 + (i * 13) % 260;
            content += std::to_string(x) + " " + std::to_string(y) + " m " + std::to_string(x + 6) + " " +
                       std::to_string(y + (i % 5)) + " l S\n";
        }
        content += "BT /F1 9 Tf 150 330 Td (Series A) Tj ET BT /F1 9 Tf 380 220 Td (Series B) Tj ET\n"
                   "BT /F1 10 Tf 72 170 Td (Figure " + std::to_string(page) + ": two series.) Tj ET\n";
        pdf.AddPage(612, 792, content);
    }
    return pdf.Save(path) ? path : std::string();
}

// 20 pages, each with a soft-masked picture (a round opaque centre) over a coloured box.
std::string WriteTransparent(const std::string &path)
{
    CTestPdf pdf;
    pdf.AddFont("F1", "Helvetica");
    std::string colours, opacity;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            colours += static_cast<char>(x * 2), colours += static_cast<char>(y * 2), colours += '\x80';
            const int dx = x - 64, dy = y - 64;
            opacity += static_cast<char>(dx * dx + dy * dy < 48 * 48 ? 255 : 0);
        }
    pdf.AddXObject("Mask", "/Type /XObject /Subtype /Image /Width 128 /Height 128 /BitsPerComponent 8 "
                           "/ColorSpace /DeviceGray", opacity);
    pdf.AddXObject("Im1", "/Type /XObject /Subtype /Image /Width 128 /Height 128 /BitsPerComponent 8 "
                          "/ColorSpace /DeviceRGB /SMask {xobject:Mask}", colours);
    for (int page = 1; page <= 20; ++page)
        pdf.AddPage(612, 792, TextLines(page) + "0.9 0.8 0.2 rg 72 300 300 200 re f q 200 0 0 200 120 300 cm /Im1 Do Q\n");
    return pdf.Save(path) ? path : std::string();
}

double MedianSeconds(int runs, const std::function<bool()> &work, bool &failed)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        failed = !work() || failed;
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

size_t Count(const std::string &text, const std::string &needle)
{
    size_t count = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++count;
    return count;
}

long FileKb(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<long>((st.st_size + 1023) / 1024) : -1;
}

// Pictures the PDF draws and its pages, from pdfimages and pdfinfo.
void ListPdf(const std::string &file, const std::string &folder, int &pages, size_t &pictures)
{
    TProcessOptions options;
    options.m_stdoutPath = folder + "/list.txt";
    options.m_stderrPath = "-";
    RunProcess({"pdfimages", "-list", file}, options);
    std::istringstream rows(ReadFile(options.m_stdoutPath));
    std::string row;
    pictures = 0;
    for (int line = 0; std::getline(rows, row); ++line)
        pictures += line >= 2 && row.find(" smask ") == std::string::npos;
    RunProcess({"pdfinfo", file}, options);
    const std::string info = ReadFile(options.m_stdoutPath);
    const size_t at = info.find("Pages:");
    pages = at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
}

} // namespace

int main(int argc, char **argv)
{
    int runs = 3;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else
            files.push_back(argv[i]);
    }
    CRunFolder folder;
    if (!folder.Create()) {
        std::fprintf(stderr, "graphics_bench: cannot make a work folder\n");
        return 1;
    }
    const std::string out = folder.Root();
    if (files.empty()) {
        files = {WritePdf(out + "/illustrated-20.pdf", true), WritePdf(out + "/text-20.pdf", false),
                 WriteDiagrams(out + "/diagrams-100.pdf"), WriteTransparent(out + "/transparent-20.pdf")};
        for (const std::string &name : FolderEntries(std::string(ORVANE_SOURCE_DIR) + "/tests/fixtures/documents"))
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".pdf") == 0)
                files.push_back(std::string(ORVANE_SOURCE_DIR) + "/tests/fixtures/documents/" + name);
    }
    const std::string program = std::string(ORVANE_BIN_DIR) + "/orvane-pdf2word";
    TProcessOptions quiet;
    quiet.m_quiet = true;

    std::printf("| file | pages | pictures in PDF | pictures in RTF | shapes | PDF KB | RTF KB | s | --no-pictures s | "
                "pdftotext s | ratio |\n|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (const std::string &file : files) {
        if (file.empty()) {
            std::fprintf(stderr, "graphics_bench: cannot write a test PDF\n");
            return 1;
        }
        bool failed = false;
        const std::string work = out + "/out";
        mkdir(work.c_str(), 0700);
        auto convert = [&](std::vector<std::string> options) {
            std::vector<std::string> argv{program, "-y", "-o", work};
            argv.insert(argv.end(), options.begin(), options.end());
            argv.push_back(file);
            return RunProcess(argv, quiet).Succeeded();
        };
        const double plain = MedianSeconds(runs, [&] { return convert({"--no-pictures"}); }, failed);
        const double pictures = MedianSeconds(runs, [&] { return convert({}); }, failed);
        const double yardstick = MedianSeconds(
            runs, [&] { return RunProcess({"pdftotext", file, out + "/text.txt"}, quiet).Succeeded(); }, failed);
        std::string name = file.substr(file.rfind('/') + 1);
        const std::string rtfPath = work + "/" + name.substr(0, name.size() - 4) + ".rtf";
        const std::string rtf = ReadFile(rtfPath);
        int pages = 0;
        size_t drawn = 0;
        ListPdf(file, out, pages, drawn);
        std::printf("| %s | %d | %zu | %zu | %zu | %ld | %ld | %.3f | %.3f | %.3f | %.1f |%s\n", name.c_str(), pages, drawn,
                    Count(rtf, "{\\pict"), Count(rtf, "{\\shp"), FileKb(file), FileKb(rtfPath), pictures, plain,
                    yardstick, yardstick > 0 ? pictures / yardstick : 0.0, failed ? "  (a run failed)" : "");
    }
    std::printf("median of %d runs, program starts included\n", runs);
    return 0;
}
