#pragma once
// Converts each file of an orvane-pdf2word call in a child run of this program, N at once. The
// pipeline keeps process-wide state, so every file runs in a child of its own, under the
// call's time and memory limits; a damaged or hostile file that brings its child down or past
// a limit stops nothing else. The password reaches the child through a pipe. A child writes
// the RTF into a private folder inside the output folder (so the same file system) and leaves
// its facts there as a record; this process gives each output its final name and has the one
// office of the whole call make the Word documents. Everything else of the child (its copy of
// the PDF, its work files, its messages) lies in a run folder of the file's own in the
// temporary folder, which goes when the child has ended, however it ended.

#include "app/DocumentOutput.h"
#include "app/PdfBatch.h"
#include "app/Pdf2WordOptions.h"
#include "platform/ForkServers.h"
#include "platform/Process.h"
#include "platform/RunFolder.h"
#include "platform/StopFlag.h"

#include <memory>
#include <string>
#include <vector>

class CBatchRun : public CPdfFileWork
{
public:
    // `program` is this program, started for each file; `stop` is raised by Ctrl-C.
    CBatchRun(const TPdf2WordOptions &options, const std::string &program, const CStopFlag &stop);

    size_t Parallel() const override { return static_cast<size_t>(m_options.m_jobs); }
    // Makes the file's private folder.
    void Prepare(TBatchFile &file) override;
    // The child run, on a thread of the batch.
    void Convert(TBatchFile &file) override;
    // Reads the child's record and delivers its RTF; removes the private folder.
    void Finish(TBatchFile &file) override;
    // The children are forked by `servers` (already started) instead of starting the program.
    void UsePreparedChildren(CForkServers *servers) { m_servers = servers; }

private:
    // Empty on success; else the reason.
    std::string Deliver(TBatchFile &file, const TProcessResult &r);
    // The child's standard error, in its run folder.
    std::string LogOf(const TBatchFile &file) const;

    const TPdf2WordOptions &m_options;
    std::string m_program;
    const CStopFlag &m_stop;
    CForkServers *m_servers = nullptr;
    CDocumentOutput m_output;
    // One per file of the call; each is written by the thread that converts its file.
    std::vector<TProcessResult> m_results;
    std::vector<std::unique_ptr<CRunFolder>> m_runFolders;
};

// Set in the environment of the child run that converts one file of a batch.
extern const char *const g_workerVariable;
// Names, in the child's environment, the file where it leaves its result record.
extern const char *const g_resultVariable;

// This program as the system started it (through /proc/self/exe); empty if unknown.
std::string SelfProgram();
