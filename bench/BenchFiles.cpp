/*
 * Builds a Helvetica text PDF through CTestPdf and times repeated work by its median run.
 */
#include "bench/BenchFiles.h"

#include "tests/support/TestPdf.h"

#include <algorithm>
#include <chrono>
#include <vector>

std::string TextPage(int page)
{
    std::string content = "BT /F1 10 Tf 12 TL 56 770 Td\n";
    // 58 lines at the 12-point leading from 770 put the last baseline at 770 − 57 × 12 = 86, still
    // on the 792-point page.
    for (int line = 0; line < 58; ++line)
        content += "[(Page " + std::to_string(page) + " line " + std::to_string(line) +
                   ": the quick brown fox ) -20 (jumps over the lazy dog and keeps ) 15 (running far away.)] TJ T*\n";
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

double MedianSeconds(int runs, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    // With an even count the upper middle time is taken: 4 runs give index 2.
    return times[times.size() / 2];
}
