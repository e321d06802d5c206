// orvane-pdf2word: the command-line front end for batch conversion of PDF files.

#include "app/BatchPrinter.h"
#include "app/BatchRun.h"
#include "app/InputList.h"
#include "app/MyConvertPara.h"
#include "app/PdfBatch.h"
#include "app/Pdf2WordOptions.h"
#include "app/Pdf2WordRun.h"
#include "app/Version.h"
#include "engine/RtfDocument.h"
#include "platform/FontCatalog.h"
#include "platform/ForkServers.h"
#include "platform/Process.h"
#include "platform/SecretArguments.h"

#include <algorithm>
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

// The first Ctrl-C, SIGTERM or SIGHUP stops the run: the work in progress (a page, the office)
// gets a moment to end and is then ended, and the run cleans up on its way out. A second one
// of the same kind ends the program at once.
void OnStopSignal(int)
{
    g_para.m_stop.Raise();
}

// The batch of the call: 0 when every file converted, 1 when any did not. A child run leaves
// its file's facts in the record its parent named.
int RunBatch(const TPdf2WordOptions &options, CPdfFileWork &work, CBatchPrinter &printer, bool childRun)
{
    CPdfBatch batch(options, work, printer, g_para.m_stop);
    const std::string error = batch.Run();
    if (!error.empty()) {
        std::fprintf(stderr, "orvane-pdf2word: %s\n", error.c_str());
        return 1;
    }
    const int status = batch.NotConverted() ? 1 : 0;
    if (!childRun && g_para.m_stop.Raised())
        std::fputs("orvane-pdf2word: stopped\n", stderr);
    if (childRun) {
        if (const char *record = std::getenv(g_resultVariable))
            std::ofstream(record, std::ios::binary)
                << ResultRecord(printer.Results().empty() ? TFileResult() : printer.Results().back());
        return status;
    }
    if (options.m_reportPath.empty())
        return status;
    const std::string reportError = WriteReport(options.m_reportPath, ReportJson(printer.Results()));
    if (reportError.empty())
        return status;
    std::fprintf(stderr, "orvane-pdf2word: %s\n", reportError.c_str());
    return 1;
}

// One file of a batch, converted in this process: a child run's whole work.
int ConvertHere(const TPdf2WordOptions &options)
{
    CBatchPrinter printer(options, stdout, stderr, true);
    g_para.m_pMainDlg = &printer;
    CPdf2WordRun work(options, g_para, CreateEngine);
    return RunBatch(options, work, printer, true);
}

// The same in a forked child, from the arguments a started child would get.
int ConvertArguments(const std::vector<std::string> &args)
{
    TPdf2WordOptions options;
    std::string error;
    if (!ParsePdf2WordOptions(args, options, error)) {
        std::fprintf(stderr, "orvane-pdf2word: %s\n", error.c_str());
        return 2;
    }
    return ConvertHere(options);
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
    // Our copy is parsed: from here on, ps shows no password of ours or of our helpers.
    BlankSecretArguments(argc, argv, {"--password"});
    if (options.m_help) {
        std::fputs(Pdf2WordHelp().c_str(), stdout);
        return 0;
    }
    if (options.m_version) {
        std::printf("orvane-pdf2word %s\n", OrvaneVersion());
        return 0;
    }
    StopOnSignals(OnStopSignal, &g_para.m_stop);
    if (std::getenv(g_workerVariable))
        return ConvertHere(options);
    // Every file converts in a child run of its own, which converts it here. The children are
    // forked from copies of this process made now, while it has one thread, with the libraries
    // loaded and the fonts read: a file's child starts in a few milliseconds.
    if (error = CheckReportPath(options.m_reportPath); !error.empty() || !ExpandInputs(options, error)) {
        std::fprintf(stderr, "orvane-pdf2word: %s\n", error.c_str());
        return 2;
    }
    CBatchPrinter printer(options, stdout, stderr, false);
    CBatchRun work(options, SelfProgram(), g_para.m_stop);
    CForkServers servers;
    LoadFontConfiguration();
    if (servers.Start(std::min<size_t>(static_cast<size_t>(std::max(options.m_jobs, 1)), options.m_files.size()),
                      ConvertArguments))
        work.UsePreparedChildren(&servers);
    return RunBatch(options, work, printer, false);
}
