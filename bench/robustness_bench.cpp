// What the safety measures cost:
//   checks - the checked writes and the sync of the RTF, and the search for stale work, against
//            the whole conversion of a 100-page text PDF (the same bytes written with plain
//            buffered writes and no sync are the baseline of the writes), and the bounds of a page
//            (its content unpacked once more before the first pass reads it)
//   limits - one file converted under the limits (a worker process of its own) against the
//            same file converted in the calling process, for a one-page and a 100-page PDF,
//            and a batch of one-page files converted both ways
//
//   build/bin/robustness_bench [--runs N]

#include "bench/BenchFiles.h"
#include "pipeline/PageGuard.h"
#include "platform/CheckedFile.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/RunFolder.h"
#include "platform/StaleWork.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>

#include <GlobalParams.h>
#include <PDFDoc.h>

namespace {

const int kBatchFiles = 10;

// The processor time of the children `work` waited for (user and system), median of `runs`:
// what a loaded machine does not inflate.
double MedianChildCpuSeconds(int runs, const std::function<void()> &work)
{
    const auto seconds = [] {
        struct rusage usage = {};
        getrusage(RUSAGE_CHILDREN, &usage);
        return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    };
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double start = seconds();
        work();
        times.push_back(seconds() - start);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

std::string ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The RTF in page-sized pieces, as the engine writes it.
std::vector<std::string> Pieces(const std::string &rtf, size_t count)
{
    std::vector<std::string> pieces;
    const size_t size = rtf.size() / count + 1;
    for (size_t at = 0; at < rtf.size(); at += size)
        pieces.push_back(rtf.substr(at, size));
    return pieces;
}

bool Convert(const std::vector<std::string> &pdfs, const std::string &out, bool worker)
{
    TProcessOptions options;
    options.m_quiet = true;
    if (!worker)
        options.m_extraEnv = {"ORVANE_PDF2WORD_WORKER=1"};
    std::vector<std::string> argv = {std::string(ORVANE_BIN_DIR) + "/orvane-pdf2word", "-y", "-o", out};
    argv.insert(argv.end(), pdfs.begin(), pdfs.end());
    return RunProcess(argv, options).Succeeded();
}

// What the page bounds add to a conversion: before its first pass reads a page, the page's
// content is unpacked once more and measured; the second pass only starts the page's clock.
void GuardEveryPage(const std::string &pdf)
{
    PDFDoc doc(std::make_unique<GooString>(pdf));
    const CStopFlag stop;
    CPageGuard guard(stop);
    for (int pass = 0; pass < 2; ++pass)
        for (int page = 1; page <= doc.getNumPages(); ++page)
            guard.StartPage(&doc, page, pass == 0);
}

} // namespace

int main(int argc, char **argv)
{
    int runs = 5;
    if (argc == 3 && std::strcmp(argv[1], "--runs") == 0)
        runs = std::max(1, std::atoi(argv[2]));
    CRunFolder folder;
    if (!folder.Create())
        return 1;
    const std::string out = folder.Root();
    const std::string book = WriteTextPdf(out, 100);
    const std::string leaf = WriteTextPdf(out, 1);

    const double whole = MedianSeconds(runs, [&] { Convert({book}, out, false); });
    const std::vector<std::string> pieces = Pieces(ReadFile(out + "/text-100.rtf"), 100);
    const std::string target = out + "/timing.rtf";
    const double checked = MedianSeconds(runs, [&] {
        CCheckedFile file;
        file.Open(target);
        for (const std::string &piece : pieces)
            file.Write(piece);
        file.Close();
    });
    const double plain = MedianSeconds(runs, [&] {
        std::FILE *file = std::fopen(target.c_str(), "wb");
        for (const std::string &piece : pieces)
            std::fwrite(piece.data(), 1, piece.size(), file);
        std::fclose(file);
    });
    const double stale = MedianSeconds(runs, [&] { RemoveStaleWork(TempRoot()); RemoveStaleWork(out); });
    const double checks = checked - plain + stale;
    std::printf("checks: 100-page text PDF %.3f s in process; checked writes + sync %.4f s, plain writes %.4f s, "
                "stale-work search %.4f s: %+.2f %%\n",
                whole, checked, plain, stale, 100.0 * checks / whole);
    globalParams = std::make_unique<GlobalParams>();
    const double guard = MedianSeconds(runs, [&] { GuardEveryPage(book); });
    globalParams.reset();
    std::printf("checks: page bounds on the 100-page text PDF %.4f s: %+.2f %%\n", guard, 100.0 * guard / whole);

    for (const std::string &pdf : {leaf, book}) {
        const double inside = MedianSeconds(runs, [&] { Convert({pdf}, out, false); });
        const double limited = MedianSeconds(runs, [&] { Convert({pdf}, out, true); });
        std::printf("limits: %s %.3f s in process, %.3f s in a worker under the limits: %+.1f ms per file\n",
                    pdf.substr(pdf.rfind('/') + 1).c_str(), inside, limited, 1000 * (limited - inside));
    }
    // A batch, where the start of the program itself is shared by its files.
    std::vector<std::string> leaves;
    for (int i = 0; i < kBatchFiles; ++i) {
        leaves.push_back(out + "/leaf-" + std::to_string(i) + ".pdf");
        std::ofstream(leaves.back(), std::ios::binary) << ReadFile(leaf);
    }
    const double inside = MedianSeconds(runs, [&] { Convert(leaves, out, false); });
    const double limited = MedianSeconds(runs, [&] { Convert(leaves, out, true); });
    std::printf("limits: %d one-page files %.3f s in process, %.3f s each in a worker under the limits: "
                "%+.1f ms per file\n",
                kBatchFiles, inside, limited, 1000 * (limited - inside) / kBatchFiles);
    const double insideCpu = MedianChildCpuSeconds(runs, [&] { Convert(leaves, out, false); });
    const double limitedCpu = MedianChildCpuSeconds(runs, [&] { Convert(leaves, out, true); });
    std::printf("limits: %d one-page files, processor time %.3f s in process, %.3f s in workers: %+.1f ms per file\n",
                kBatchFiles, insideCpu, limitedCpu, 1000 * (limitedCpu - insideCpu) / kBatchFiles);
    return 0;
}
