// Conversion speed and memory, side by side with pdftotext on the same files, in one run:
//   capture  - the text capture alone (probe excluded): PDF into the intermediate XML
//   styles   - the whole conversion in the "styles" layout (capture, engine, RTF file)
//   flowing  - the whole conversion in the default flowing layout, with pictures and drawings
//   pdftotext- Poppler's text extraction, as a yardstick
// with pages per second of the flowing conversion and of pdftotext, and the peak memory of
// orvane-pdf2word converting the file.
//
//   build/bin/conversion_bench [--runs N] [FILE.pdf...]
//
// Without files it writes text PDFs of 10 and 100 pages and adds the PDFs committed for the
// tests. Equal peak memory for 10 and 100 pages shows that only the current page is held.

#include "bench/BenchFiles.h"
#include "engine/RtfDocument.h"
#include "pipeline/ConvertDoc.h"
#include "platform/Process.h"
#include "platform/RunFolder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

struct TQuietPara : CConvertPara
{
    void OnProgress(int32_t) override {}
    void OnMessage(const char *) override {}
    void OnOutputFile(const std::string &, const std::string &) override {}
};

CRtfEngine *CreateEngine(const char *xmlPath, const char *rtfPath)
{
    return CreateRtfDocument(xmlPath, rtfPath);
}

void Convert(const std::string &pdf, const std::string &outDir, TCreateRtfEngine engine, int mode = 2)
{
    TQuietPara para;
    para.m_pdfPath = pdf;
    para.m_outDir = outDir;
    para.m_mode = mode;
    para.m_imageDevice = "jpeg";
    RunPdf(&para, nullptr, engine);
}

int PageCount(const std::string &pdf)
{
    return std::max(1, ProbePdf(pdf.c_str(), nullptr));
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
        std::fprintf(stderr, "conversion_bench: cannot make a work folder\n");
        return 1;
    }
    if (files.empty()) {
        files = {WriteTextPdf(folder.Root(), 10), WriteTextPdf(folder.Root(), 100)};
        for (const char *name : {"samples/sample.pdf", "tests/fixtures/documents/form.pdf",
                                 "tests/fixtures/documents/letter.pdf", "tests/fixtures/documents/paper.pdf"})
            files.push_back(std::string(ORVANE_SOURCE_DIR) + "/" + name);
    }
    const std::string out = folder.Root();
    TProcessOptions quiet;
    quiet.m_quiet = true;

    std::printf("%-16s %5s %9s %8s %9s %8s %11s %11s %8s\n", "file", "pages", "capture s", "styles s",
                "flowing s", "pages/s", "pdftotext s", "pdftotext/s", "peak KB");
    for (const std::string &file : files) {
        const int pages = PageCount(file);
        double capture = MedianSeconds(runs, [&] { Convert(file, out, nullptr); });
        double styles = MedianSeconds(runs, [&] { Convert(file, out, CreateEngine); });
        double flowing = MedianSeconds(runs, [&] { Convert(file, out, CreateEngine, 0); });
        double yardstick = MedianSeconds(runs, [&] { RunProcess({"pdftotext", "-q", file, out + "/out.txt"}, quiet); });
        TProcessResult whole = RunProcess({std::string(ORVANE_BIN_DIR) + "/orvane-pdf2word", "-y", "-o", out, file}, quiet);
        std::string name = file.substr(file.rfind('/') + 1);
        std::printf("%-16s %5d %9.3f %8.3f %9.3f %8.0f %11.3f %11.0f %8ld%s\n", name.c_str(), pages, capture, styles,
                    flowing, pages / std::max(flowing, 1e-6), yardstick, pages / std::max(yardstick, 1e-6),
                    whole.m_peakKb, whole.Succeeded() ? "" : "  (conversion failed)");
    }
    std::printf("median of %d runs; pages/s of the flowing conversion and of pdftotext\n", runs);
    return 0;
}
