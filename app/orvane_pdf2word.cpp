// orvane-pdf2word: the command-line front end for batch conversion of PDF files.

#include "app/BatchRun.h"
#include "app/MyConvertPara.h"
#include "app/Pdf2WordOptions.h"
#include "app/Pdf2WordRun.h"
#include "app/TerminalObserver.h"
#include "app/Version.h"
#include "engine/RtfDocument.h"

#include <csignal>
#include <cstdio>

namespace {

MyConvertPara g_para;

CRtfEngine *CreateEngine(const char *xmlPath, const char *rtfPath)
{
    return CreateRtfDocument(xmlPath, rtfPath);
}

// The first Ctrl-C lets the current page finish and stops; a second one ends the program.
void OnInterrupt(int)
{
    g_para.m_stop = 1;
    std::signal(SIGINT, SIG_DFL);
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
    CTerminalObserver observer(stderr);
    g_para.m_pMainDlg = &observer;
    std::signal(SIGINT, OnInterrupt);
    if (options.m_jobs > 1 && options.m_files.size() > 1) {
        CBatchRun batch(options, SelfProgram(), g_para.m_stop);
        return batch.Run(stdout, stderr);
    }
    CPdf2WordRun run(options, g_para, CreateEngine);
    return run.Run(stdout, stderr, &observer);
}
