// Scanned pages recognised: word F1 and processor time per page on scans made here.
// Five one-page documents are written (English body text, a German page with umlauts, two
// columns), rendered by Ghostscript at 300 dpi and scanned straight, turned by 90 degrees, or
// tilted by 7 degrees with a dimmed, blurred picture as a photograph taken at an angle gives.
// Each scan converts through orvane-pdf2word (one worker, --ocr-lang deu+eng) and is read back
// by LibreOffice. Processor time is that of the whole run (the tool and its worker), with and
// without recognition; memory is the worker's peak from the JSON report.
// With --pages N, one scan of N English pages converts instead (a long scan within the limits).
//
//   build/bin/ocr_bench [--pages N]

#include "platform/Process.h"
#include "platform/RunFolder.h"
#include "tests/support/OfficeRoundTrip.h"
#include "tests/support/ScanPdf.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPdf.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

const char *const kEnglish =
    "Quarterly figures show steady growth in every region, although the pace differed between the northern and southern "
    "districts. Revenue rose against the same quarter of the previous year, while costs increased only slightly.\n"
    "Several new contracts were signed with customers in the harbour towns, and the warehouse near the river was extended "
    "by two halls to hold the additional stock for the coming season.\n"
    "Staff numbers grew by eleven people, most of them in the workshop. Training for the new machines began in March and "
    "will be finished before the summer holidays.\n";
const char *const kGerman =
    "Die Gesch\xc3\xa4" "ftsf\xc3\xbchrung berichtet \xc3\xbc" "ber ein erfreuliches Jahr. Der Umsatz stieg in allen "
    "Regionen, w\xc3\xa4hrend die Kosten nur geringf\xc3\xbcgig zunahmen.\n"
    "F\xc3\xbcr das kommende Jahr sind gr\xc3\xb6\xc3\x9f" "ere Investitionen in die Werkst\xc3\xa4tten geplant. Die "
    "Mitarbeiter erhalten Schulungen f\xc3\xbcr die neuen Maschinen.\n"
    "Die Jahresversammlung findet am zweiten Donnerstag im Juni statt. Die Unterlagen werden drei Wochen vorher "
    "verschickt.\n";

// UTF-8 to the single bytes of WinAnsiEncoding, for the letters used above.
std::string Latin1(const std::string &utf8)
{
    std::string out;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c == 0xC3 && i + 1 < utf8.size())
            out += static_cast<char>(static_cast<unsigned char>(utf8[++i]) + 0x40);
        else
            out += static_cast<char>(c);
    }
    return out;
}

std::vector<std::string> Paragraphs(const std::string &text)
{
    std::vector<std::string> paragraphs;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        paragraphs.push_back(line);
    return paragraphs;
}

// Paragraphs in the encoding of the page's font.
std::vector<std::string> Latin1Paragraphs(const std::string &text)
{
    std::vector<std::string> paragraphs = Paragraphs(text);
    for (std::string &paragraph : paragraphs)
        paragraph = Latin1(paragraph);
    return paragraphs;
}

double ChildCpuSeconds()
{
    struct rusage usage = {};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long NumberAfter(const std::string &text, const std::string &key)
{
    const size_t at = text.find("\"" + key + "\": ");
    return at == std::string::npos ? -1 : std::atol(text.c_str() + at + key.size() + 4);
}

struct SCase
{
    const char *m_name;
    const char *m_text;
    int m_columns;
    TScanPage m_scan;
};

// One scan of `pages` pages through one worker: status, seconds, processor time per page, memory.
int LongScan(const std::string &root, int pages)
{
    CTestPdf source;
    source.AddFont("F1", "Helvetica");
    for (int page = 0; page < pages; ++page)
        source.AddPage(595.276, 841.89, ParagraphColumn(Paragraphs(kEnglish), 72, 760, 80));
    source.Save(root + "/long.pdf");
    const std::string failed = MakeScanPdf(root + "/long.pdf", root + "/scan.pdf", root, {});
    if (!failed.empty()) {
        std::fprintf(stderr, "%s\n", failed.c_str());
        return 1;
    }
    TProcessOptions quiet;
    quiet.m_quiet = true;
    const double start = ChildCpuSeconds();
    RunProcess({ORVANE_BIN_DIR "/orvane-pdf2word", "-y", "-o", root, "--report", root + "/report.json", root + "/scan.pdf"}, quiet);
    const double cpu = ChildCpuSeconds() - start;
    const std::string report = ReadFile(root + "/report.json");
    const size_t status = report.find("\"status\": ");
    std::printf("%d pages: %s, %ld s, %.2f s of processor time per page, peak %.1f MB\n", pages,
                status == std::string::npos ? "no report" : report.substr(status + 10, 11).c_str(),
                NumberAfter(report, "seconds"), cpu / pages, NumberAfter(report, "peak_memory_kb") / 1024.0);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    CRunFolder folder;
    if (!folder.Create())
        return 1;
    const std::string root = folder.Root();
    if (argc == 3 && std::string(argv[1]) == "--pages")
        return LongScan(root, std::atoi(argv[2]));
    const SCase cases[] = {
        {"english, straight", kEnglish, 1, {}},
        {"german, umlauts", kGerman, 1, {}},
        {"english, turned 90", kEnglish, 1, {0, 1}},
        {"english, two columns", kEnglish, 2, {}},
        {"german, photographed at 7 degrees", kGerman, 1, {7.0, 0, true}},
    };
    std::printf("%-36s %8s %12s %12s %10s\n", "scan", "word F1", "cpu s/page", "ocr s/page", "peak MB");
    double f1Sum = 0, cpuSum = 0;
    for (const SCase &c : cases) {
        const std::vector<std::string> paragraphs = Latin1Paragraphs(c.m_text);
        CTestPdf source;
        source.AddFont("F1", "Helvetica");
        if (c.m_columns == 1)
            source.AddPage(595.276, 841.89, ParagraphColumn(paragraphs, 72, 760, 80));
        else
            source.AddPage(595.276, 841.89,
                           ParagraphColumn({paragraphs[0], paragraphs[1]}, 60, 760, 40) + " " + ParagraphColumn({paragraphs[2]}, 315, 760, 40));
        source.Save(root + "/source.pdf");
        const std::string failed = MakeScanPdf(root + "/source.pdf", root + "/scan.pdf", root, {c.m_scan});
        if (!failed.empty()) {
            std::fprintf(stderr, "%s\n", failed.c_str());
            return 1;
        }
        TProcessOptions quiet;
        quiet.m_quiet = true;
        const auto convert = [&](const char *mode) {
            const double start = ChildCpuSeconds();
            RunProcess({ORVANE_BIN_DIR "/orvane-pdf2word", "-y", "-o", root, "--ocr", mode, "--ocr-lang", "deu+eng",
                        "--report", root + "/report.json", root + "/scan.pdf"},
                       quiet);
            return ChildCpuSeconds() - start;
        };
        const double without = convert("never");
        const double with = convert("auto");
        const long peakKb = NumberAfter(ReadFile(root + "/report.json"), "peak_memory_kb");
        const std::string text = ConvertWithLibreOffice(root + "/scan.rtf", "txt:Text", root + "/back");
        const double f1 = WordF1(c.m_text, text.empty() ? std::string() : ReadFile(text));
        f1Sum += f1;
        cpuSum += with;
        std::printf("%-36s %8.3f %12.2f %12.2f %10.1f\n", c.m_name, f1, with, with - without, peakKb / 1024.0);
    }
    const double count = sizeof cases / sizeof cases[0];
    std::printf("%-36s %8.3f %12.2f\n", "mean", f1Sum / count, cpuSum / count);
    return 0;
}
