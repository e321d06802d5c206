// Cost of the graphics pass: each page is written once more as PostScript, and each picture is
// rendered by one Ghostscript run. Times, in one run and per page, orvane-pdf2word with its
// pictures, the same with --no-pictures, and pdftoppm rendering the pages at 108 dpi (the
// resolution of the graphics pass) as a yardstick.
//
//   build/bin/graphics_bench [--runs N]
//
// The files are written by the benchmark: 20 illustrated pages (text, a 160 x 120 picture, a
// ruled table and a shaded box on each) and the same 20 pages with their text only.

#include "platform/Process.h"
#include "platform/RunFolder.h"
#include "tests/support/TestPdf.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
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

} // namespace

int main(int argc, char **argv)
{
    int runs = 3;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--runs")
            runs = std::max(1, std::atoi(argv[++i]));
    CRunFolder folder;
    if (!folder.Create()) {
        std::fprintf(stderr, "graphics_bench: cannot make a work folder\n");
        return 1;
    }
    const std::string out = folder.Root();
    const std::string files[] = {WritePdf(out + "/illustrated-20.pdf", true), WritePdf(out + "/text-20.pdf", false)};
    const std::string program = std::string(ORVANE_BIN_DIR) + "/orvane-pdf2word";
    TProcessOptions quiet;
    quiet.m_quiet = true;

    std::printf("%-18s %5s %14s %19s %21s\n", "file", "pages", "pictures s/pg", "--no-pictures s/pg",
                "pdftoppm -r 108 s/pg");
    for (const std::string &file : files) {
        if (file.empty()) {
            std::fprintf(stderr, "graphics_bench: cannot write the test PDF\n");
            return 1;
        }
        bool failed = false;
        auto convert = [&](std::vector<std::string> options) {
            std::vector<std::string> argv{program, "-y", "-o", out};
            argv.insert(argv.end(), options.begin(), options.end());
            argv.push_back(file);
            return RunProcess(argv, quiet).Succeeded();
        };
        const double pictures = MedianSeconds(runs, [&] { return convert({}); }, failed);
        const double noPictures = MedianSeconds(runs, [&] { return convert({"--no-pictures"}); }, failed);
        const double yardstick = MedianSeconds(
            runs, [&] { return RunProcess({"pdftoppm", "-r", "108", file, out + "/page"}, quiet).Succeeded(); },
            failed);
        const std::string name = file.substr(file.rfind('/') + 1);
        std::printf("%-18s %5d %14.4f %19.4f %21.4f%s\n", name.c_str(), kPages, pictures / kPages,
                    noPictures / kPages, yardstick / kPages, failed ? "  (a run failed)" : "");
    }
    std::printf("median of %d runs, program starts included\n", runs);
    return 0;
}
