// orvane-office2pdf: the command-line front end for batch conversion of Word and Excel
// documents into PDF.

#include "app/Office2PdfOptions.h"
#include "app/Office2PdfRun.h"
#include "app/Version.h"
#include "platform/Process.h"
#include "platform/SecretArguments.h"
#include "platform/StopFlag.h"

#include <csignal>
#include <cstdio>

namespace {

COffice2PdfRun *g_run = nullptr;
CStopFlag g_stop;

// The first Ctrl-C, SIGTERM or SIGHUP converts no further document and ends the office and
// its helpers (they get a moment, then are killed); a second one ends the program.
void OnStopSignal(int)
{
    g_stop.Raise();
    if (g_run)
        g_run->RequestStop();
}

} // namespace

int main(int argc, char **argv)
{
    TOffice2PdfOptions options;
    std::string error;
    if (!ParseOffice2PdfOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "orvane-office2pdf: %s\nTry 'orvane-office2pdf --help'.\n", error.c_str());
        return 2;
    }
    // Our copy is parsed: from here on, ps shows no password of ours or of our helpers.
    BlankSecretArguments(argc, argv, {"--owner-password", "--user-password"});
    if (options.m_help) {
        std::fputs(Office2PdfHelp().c_str(), stdout);
        return 0;
    }
    if (options.m_version) {
        std::printf("orvane-office2pdf %s\n", OrvaneVersion());
        return 0;
    }
    COffice2PdfRun run(options, stdout, stderr);
    g_run = &run;
    StopOnSignals(OnStopSignal, &g_stop);
    return run.Run();
}
