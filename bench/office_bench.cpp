// Seconds of orvane-office2pdf against the office's own "soffice --convert-to pdf" on the same
// files, one run. Each side is called twice as a user would call it, and the second call is the
// figure: by then orvane-office2pdf has its kept office profile, and the plain office its
// profile too. The documents are written here: the 13-page report (headings, a link, Greek
// text), the three-sheet workbook, and a batch of six documents given to one call of each.
//
//   office_bench

#include "office2pdf/OfficeSession.h"
#include "platform/Process.h"
#include "platform/RunFolder.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

double Since(std::chrono::steady_clock::time_point begin)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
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
    return RunProcess({PythonProgram(), ORVANE_MAKE_DOCUMENTS, writer.Pipe(), folder, "bench"}, quiet).Succeeded();
}

// Seconds of the second of two runs of `argv`; negative when a run failed.
double SecondOfTwo(const std::vector<std::string> &argv, const TProcessOptions &options)
{
    double seconds = -1;
    for (int call = 0; call < 2; ++call) {
        const auto begin = std::chrono::steady_clock::now();
        const bool ok = RunProcess(argv, options).Succeeded();
        seconds = ok ? Since(begin) : -1;
    }
    return seconds;
}

} // namespace

int main()
{
    CRunFolder work;
    if (!work.Create() || !MakeDocuments(work.Root()))
        return 1;
    TProcessOptions ours;
    ours.m_quiet = true;
    ours.m_extraEnv = {"XDG_CACHE_HOME=" + work.Root() + "/cache"};
    TProcessOptions plain;
    plain.m_quiet = true;
    const std::string profile = "-env:UserInstallation=" + FileUrl(work.Root() + "/plain-profile");
    const struct
    {
        const char *m_label;
        std::vector<std::string> m_names;
    } cases[] = {{"long.docx (13 pages)", {"long.docx"}},
                 {"book.xlsx (3 sheets)", {"book.xlsx"}},
                 {"batch of 6", {"report.docx", "article.docx", "long.docx", "photo.docx", "titled.docx", "book.xlsx"}}};
    std::printf("| documents | orvane-office2pdf s | soffice --convert-to pdf s | ratio |\n|---|---|---|---|\n");
    for (const auto &c : cases) {
        std::vector<std::string> mine = {ORVANE_OFFICE2PDF, "-y", "-o", work.Tmpd() + "/ours"};
        std::vector<std::string> theirs = {OfficeProgram(), "--headless", "--norestore", profile, "--convert-to",
                                           "pdf", "--outdir", work.Tmpd() + "/plain"};
        for (const std::string &name : c.m_names) {
            mine.push_back(work.Root() + "/" + name);
            theirs.push_back(work.Root() + "/" + name);
        }
        const double ourSeconds = SecondOfTwo(mine, ours);
        const double theirSeconds = SecondOfTwo(theirs, plain);
        std::printf("| %s | %.2f | %.2f | %.2f |\n", c.m_label, ourSeconds, theirSeconds,
                    theirSeconds > 0 ? ourSeconds / theirSeconds : 0.0);
    }
    std::printf("\nSecond of two calls each, one run; a negative time is a failed call.\n");
    return 0;
}
