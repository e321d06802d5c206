// Capture speed and memory: orvane-pdf2word's text capture (probe, capture into the
// intermediate XML, copy of the XML) against pdftotext on the same files, in one run.
//
//   build/bin/capture_bench [--runs N] [FILE.pdf...]
//
// Without files it writes text PDFs of 10 and 100 pages. The peak memory of the 10- and
// 100-page runs shows whether memory grows with the page count (it should not: only the
// current page's runs are held).

#include "platform/Process.h"
#include "platform/RunFolder.h"
#include "tests/support/TestPdf.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct TMeasure
{
    double m_seconds = 0;
    long m_peakKb = 0;
    bool m_ok = true;
};

// A page of dense body text in a kerned TJ form, as word processors write it.
std::string TextPage(int page)
{
    std::string content = "BT /F1 10 Tf 12 TL 56 770 Td\n";
    for (int line = 0; line < 58; ++line) {
        content += "[(Page " + std::to_string(page) + " line " + std::to_string(line) +
                   ": the quick brown fox ) -20 (jumps over the lazy dog and keeps ) 15 (running far away.)] TJ T*\n";
    }
    return content + "ET";
}

std::string WriteTextPdf(const std::string &folder, int pages)
{
    CTestPdf pdf;
    pdf.AddFont("F1", "Helvetica");
    for (int page = 1; page <= pages; ++page)
        pdf.AddPage(612, 792, TextPage(page));
    std::string path = folder + "/text-" + std::to_string(pages) + ".pdf";
    pdf.Save(path);
    return path;
}

TMeasure Median(const std::vector<std::string> &argv, int runs)
{
    std::vector<TMeasure> all;
    TProcessOptions options;
    options.m_quiet = true;
    for (int i = 0; i < runs; ++i) {
        auto start = std::chrono::steady_clock::now();
        TProcessResult result = RunProcess(argv, options);
        TMeasure m;
        m.m_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        m.m_peakKb = result.m_peakKb;
        m.m_ok = result.Succeeded();
        all.push_back(m);
    }
    std::sort(all.begin(), all.end(), [](const TMeasure &a, const TMeasure &b) { return a.m_seconds < b.m_seconds; });
    return all[all.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    int runs = 5;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else
            files.push_back(arg);
    }
    CRunFolder folder;
    if (!folder.Create()) {
        std::fprintf(stderr, "capture_bench: cannot make a work folder\n");
        return 1;
    }
    if (files.empty())
        files = {WriteTextPdf(folder.Root(), 10), WriteTextPdf(folder.Root(), 100)};
    const std::string tool = std::string(ORVANE_BIN_DIR) + "/orvane-pdf2word";
    const std::string xmlDir = folder.Root() + "/xml";

    std::printf("%-28s %12s %10s %12s %10s %7s\n", "file", "capture s", "peak KB", "pdftotext s", "peak KB",
                "ratio");
    for (const std::string &file : files) {
        TMeasure ours = Median({tool, "--keep-xml", xmlDir, file}, runs);
        TMeasure theirs = Median({"pdftotext", "-q", file, folder.Root() + "/out.txt"}, runs);
        std::string name = file.substr(file.rfind('/') + 1);
        std::printf("%-28s %12.3f %10ld %12.3f %10ld %7.2f%s\n", name.c_str(), ours.m_seconds, ours.m_peakKb,
                    theirs.m_seconds, theirs.m_peakKb, ours.m_seconds / std::max(theirs.m_seconds, 1e-6),
                    ours.m_ok && theirs.m_ok ? "" : "  (a run failed)");
    }
    std::printf("median of %d runs each; ratio = capture time / pdftotext time\n", runs);
    return 0;
}
