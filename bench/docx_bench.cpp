// The .docx the converter writes itself against its RTF, on the same PDFs: the whole program
// (orvane-pdf2word -f rtf, -f docx) timed as a user runs it, median of N runs, with the peak
// memory of each, and the ratios the Word writer is held to (time within 1.3, memory within
// 1.5 times the RTF's). `--via-office` adds the older route through LibreOffice for comparison.
//
//   build/bin/docx_bench [--runs N] [--via-office] [FILE.pdf...]
//
// Without files it writes a text PDF of 100 pages and adds the illustrated and paper PDFs
// committed for the tests.

#include "bench/BenchFiles.h"
#include "platform/Process.h"
#include "platform/RunFolder.h"
#include "tests/support/TestFiles.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct TMeasure
{
    double m_seconds = 0;
    long m_peakKb = 0;
    bool m_ok = true;
};

// The peak memory of the file's conversion, which runs in a child of the program: the
// report's peak_memory_kb.
long ReportedPeakKb(const std::string &report)
{
    const std::string text = ReadFile(report);
    const size_t at = text.find("\"peak_memory_kb\": ");
    return at == std::string::npos ? 0 : std::atol(text.c_str() + at + 18);
}

TMeasure Measure(int runs, const std::string &pdf, const std::string &out, const std::vector<std::string> &format)
{
    TProcessOptions quiet;
    quiet.m_quiet = true;
    const std::string report = out + "/report.json";
    std::vector<std::string> argv{std::string(ORVANE_BIN_DIR) + "/orvane-pdf2word", "-y", "-o", out, "--report", report};
    argv.insert(argv.end(), format.begin(), format.end());
    argv.push_back(pdf);
    TMeasure measure;
    measure.m_seconds = MedianSeconds(runs, [&] {
        const TProcessResult result = RunProcess(argv, quiet);
        measure.m_peakKb = std::max(measure.m_peakKb, ReportedPeakKb(report));
        measure.m_ok = measure.m_ok && result.Succeeded();
    });
    return measure;
}

} // namespace

int main(int argc, char **argv)
{
    int runs = 5;
    bool viaOffice = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--via-office")
            viaOffice = true;
        else
            files.push_back(arg);
    }
    CRunFolder folder;
    if (!folder.Create()) {
        std::fprintf(stderr, "docx_bench: cannot make a work folder\n");
        return 1;
    }
    if (files.empty()) {
        files = {WriteTextPdf(folder.Root(), 100)};
        for (const char *name : {"tests/fixtures/documents/illustrated.pdf", "tests/fixtures/documents/paper.pdf"})
            files.push_back(std::string(ORVANE_SOURCE_DIR) + "/" + name);
    }
    std::printf("%-16s %8s %8s %6s %9s %9s %6s %10s\n", "file", "rtf s", "docx s", "time", "rtf KB", "docx KB",
                "memory", viaOffice ? "office s" : "");
    for (const std::string &file : files) {
        const TMeasure rtf = Measure(runs, file, folder.Root(), {"-f", "rtf"});
        const TMeasure docx = Measure(runs, file, folder.Root(), {"-f", "docx"});
        std::string office;
        if (viaOffice) {
            const TMeasure old = Measure(1, file, folder.Root(), {"-f", "docx", "--via-office"});
            office = std::to_string(old.m_seconds).substr(0, 6);
        }
        const std::string name = file.substr(file.rfind('/') + 1);
        std::printf("%-16s %8.3f %8.3f %6.2f %9ld %9ld %6.2f %10s%s\n", name.c_str(), rtf.m_seconds, docx.m_seconds,
                    docx.m_seconds / std::max(rtf.m_seconds, 1e-6), rtf.m_peakKb, docx.m_peakKb,
                    static_cast<double>(docx.m_peakKb) / std::max(rtf.m_peakKb, 1L), office.c_str(),
                    rtf.m_ok && docx.m_ok ? "" : "  (a conversion failed)");
    }
    std::printf("median of %d runs of the whole program; time and memory as docx / rtf\n", runs);
    return 0;
}
