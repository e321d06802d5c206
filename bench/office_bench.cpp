// Seconds of orvane-office2pdf against the office's own "soffice --convert-to pdf" on the same
// files. Each side is called once to warm up as a user would call it, then timed (the median of
// N calls): by then orvane-office2pdf has its kept office profile, and the plain office its
// profile too. The documents are written here: the 13-page report (headings, a link, Greek
// text), the three-sheet workbook, and a batch of six documents given to one call of each.
//
//   office_bench [--runs N]

#include "bench/BenchFiles.h"
#include "office2pdf/OfficeSession.h"
#include "platform/Process.h"
#include "platform/RunFolder.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

namespace {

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

// The median seconds of `runs` calls of `argv` after one call to warm up; negative when a call
// failed.
double WarmMedian(const std::vector<std::string> &argv, const TProcessOptions &options, int runs)
{
    bool ok = RunProcess(argv, options).Succeeded();
    const double seconds = MedianSeconds(runs, [&] { ok = RunProcess(argv, options).Succeeded() && ok; });
    return ok ? seconds : -1;
}

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc == 3 && std::string(argv[1]) == "--runs" ? std::max(1, std::atoi(argv[2])) : 1;
    CRunFolder work;
    if (!work.Create() || !MakeDocuments(work.Root()))
        return 1;
    TProcessOptions ours;
    // A failed call says why on standard error.
    ours.m_stdoutPath = "-";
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
        std::vector<std::string> mine = {ORVANE_OFFICE2PDF, "-q", "-y", "-o", work.Tmpd() + "/ours"};
        std::vector<std::string> theirs = {OfficeProgram(), "--headless", "--norestore", profile, "--convert-to",
                                           "pdf", "--outdir", work.Tmpd() + "/plain"};
        for (const std::string &name : c.m_names) {
            mine.push_back(work.Root() + "/" + name);
            theirs.push_back(work.Root() + "/" + name);
        }
        const double ourSeconds = WarmMedian(mine, ours, runs);
        const double theirSeconds = WarmMedian(theirs, plain, runs);
        std::printf("| %s | %.2f | %.2f | %.2f |\n", c.m_label, ourSeconds, theirSeconds,
                    theirSeconds > 0 ? ourSeconds / theirSeconds : 0.0);
    }
    std::printf("\nMedian of %d warm call(s) each; a negative time is a failed call.\n", runs);
    return 0;
}
