// orvane-pdf2word: the command-line front end for batch conversion of PDF files.

#include "app/BatchRun.h"
#include "app/InputList.h"
#include "app/MyConvertPara.h"
#include "app/Pdf2WordOptions.h"
#include "app/Pdf2WordRun.h"
#include "app/TerminalObserver.h"
#include "app/Version.h"
#include "engine/RtfDocument.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

MyConvertPara g_para;

CRtfEngine *CreateEngine(const char *xmlPath, const char *rtfPath)
{
    return CreateRtfDocument(xmlPath, rtfPath);
}

// The first Ctrl-C, SIGTERM or SIGHUP lets the current page finish and stops (the run cleans
// up on its way out); a second one of the same kind ends the program.
void OnStopSignal(int)
{
    g_para.m_stop.Raise();
}

void HandleStopSignals()
{
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

} // namespace

int main(int argc, char **argv)
{
    TPdf2WordOptions options;
    std::string error;
    if (!ParsePdf2WordOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "orvane-pdf2word: %s\nTry 'orvane-pdf2word --help'.\n", error.c_str());
        return 2;
    }
    if (options.m_help) {
        std::fputs(Pdf2WordHelp().c_str(), stdout);
        return 0;
    }
    if (options.m_version) {
        std::printf("orvane-pdf2word %s\n", OrvaneVersion());
        return 0;
    }
    HandleStopSignals();
    // Every file converts in a child run of its own, which converts it here.
    if (!std::getenv(g_workerVariable)) {
        if (!ExpandInputs(options, error)) {
            std::fprintf(stderr, "orvane-pdf2word: %s\n", error.c_str());
            return 2;
        }
        CBatchRun batch(options, SelfProgram(), g_para.m_stop);
        return batch.Run(stdout, stderr);
    }
    CTerminalObserver observer(stderr);
    g_para.m_pMainDlg = &observer;
    CPdf2WordRun run(options, g_para, CreateEngine);
    const int status = run.Run(stdout, stderr, &observer);
    if (const char *record = std::getenv(g_resultVariable))
        std::ofstream(record, std::ios::binary) << ResultRecord(run.LastFacts());
    return status;
}
