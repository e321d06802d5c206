// Seconds per document of the office job: the office start apart, then each document through
// the office stand-in and Ghostscript, and the same documents through a plain
// "soffice --convert-to pdf" (one office start per call, as a user would run it).
//
//   office_bench [--runs N]     (writes its own documents: text, workbook, password)

#include "office2pdf/OfficeConverter.h"
#include "platform/Process.h"
#include "platform/RunFolder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char *const kPassword = "bench";

class CBenchObserver : public COfficeObserver
{
public:
    void OnProgress(int) override {}
    void OnDocument(size_t, size_t, const std::string &) override {}
    void OnResult(const std::string &document, bool converted, const std::string &text) override
    {
        if (!converted)
            std::fprintf(stderr, "%s: %s\n", document.c_str(), text.c_str());
    }
    bool AskPassword(const std::string &, std::string &password) override
    {
        password = kPassword;
        return true;
    }
    bool ConfirmReplace(const std::string &) override { return true; }
};

double Since(std::chrono::steady_clock::time_point begin)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

bool MakeDocuments(const std::string &folder)
{
    CRunFolder office;
    COfficeSession writer;
    std::string error;
    if (!office.Create() || !writer.Start(office.Root(), error)) {
        std::fprintf(stderr, "office_bench: %s\n", error.c_str());
        return false;
    }
    TProcessOptions quiet;
    quiet.m_quiet = true;
    return RunProcess({PythonProgram(), ORVANE_MAKE_DOCUMENTS, writer.Pipe(), folder, kPassword}, quiet).Succeeded();
}

double PlainConvert(const std::string &document, const std::string &outDir)
{
    CRunFolder profile;
    profile.Create();
    TProcessOptions quiet;
    quiet.m_quiet = true;
    const auto begin = std::chrono::steady_clock::now();
    RunProcess({OfficeProgram(), "--headless", "--norestore", "-env:UserInstallation=" + FileUrl(profile.Root()),
                "--convert-to", "pdf", "--outdir", outDir, document},
               quiet);
    return Since(begin);
}

} // namespace

int main(int argc, char **argv)
{
    int runs = 3;
    if (argc == 3 && std::strcmp(argv[1], "--runs") == 0)
        runs = std::max(1, std::atoi(argv[2]));
    CRunFolder work;
    if (!work.Create() || !MakeDocuments(work.Root()))
        return 1;
    const std::vector<std::string> names = {"report.docx", "book.xlsx", "locked.doc"};
    std::vector<double> starts;
    std::vector<std::vector<double>> ours(names.size()), plain(names.size());
    for (int run = 0; run < runs; ++run) {
        CBenchObserver observer;
        TPdfOptions options;
        COfficeConverter converter(options, observer);
        for (size_t i = 0; i < names.size(); ++i) {
            const auto begin = std::chrono::steady_clock::now();
            std::string text;
            converter.ConvertDocument(work.Root() + "/" + names[i], work.Tmpd(), text);
            ours[i].push_back(Since(begin) - (i == 0 ? converter.OfficeStartSeconds() : 0));
        }
        starts.push_back(converter.OfficeStartSeconds());
        converter.Finish();
        for (size_t i = 0; i < names.size(); ++i)
            plain[i].push_back(PlainConvert(work.Root() + "/" + names[i], work.Tmpd()));
    }
    std::printf("office start: %.2f s (median of %d)\n\n", Median(starts), runs);
    std::printf("| document | orvane-office2pdf s | soffice --convert-to pdf s |\n|---|---|---|\n");
    for (size_t i = 0; i < names.size(); ++i)
        std::printf("| %s | %.2f | %.2f |\n", names[i].c_str(), Median(ours[i]), Median(plain[i]));
    std::printf("\nThe plain conversion starts the office for every call and cannot open %s without\n"
                "a password prompt; its figure is the time until it gave up.\n", names[2].c_str());
    return 0;
}
