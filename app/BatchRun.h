#pragma once
// Converts the files of one orvane-pdf2word call, N at once. The pipeline keeps process-wide
// state, so every file runs in a child run of this program of its own, under the call's time
// and memory limits; a damaged or hostile file that brings its child down or past a limit
// stops nothing else. The password reaches the child through a pipe. A child writes the RTF into a private folder
// inside the output folder (so the same file system); this process gives each output its
// final name, has the one office of the whole call make the Word documents, and reports the
// files in input order.

#include "app/DocumentOutput.h"
#include "app/FileResult.h"
#include "app/Pdf2WordOptions.h"
#include "platform/Process.h"
#include "platform/StopFlag.h"

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

class CBatchRun
{
public:
    // `program` is this program, started for each file; `stop` is raised by Ctrl-C.
    CBatchRun(const TPdf2WordOptions &options, const std::string &program, const CStopFlag &stop);

    // Prints one result line per file, in input order, to out (errors to err) and writes the
    // report when asked; returns 0 when every file converted, 1 when any did not.
    int Run(std::FILE *out, std::FILE *err);

private:
    struct TJob
    {
        std::string m_file;
        std::string m_outDir;
        std::string m_workDir; // empty when the file never reached a child
        std::string m_error;   // set before the child when the file cannot be converted
        TProcessResult m_result;
        TFileResult m_facts;
        bool m_done = false;
    };

    void Prepare(TJob &job, size_t index);
    // The file's result line and the messages before it, as -q and -v ask.
    void Print(const TJob &job, const std::string &log, const std::string &notice, std::FILE *out,
               std::FILE *err) const;
    void Work();
    void RunChild(TJob &job) const;
    // Empty on success with `written`; else the reason.
    std::string Finish(TJob &job, std::string &written, std::string &notice, std::string &log);

    const TPdf2WordOptions &m_options;
    std::string m_program;
    const CStopFlag &m_stop;
    CDocumentOutput m_output;
    std::vector<TJob> m_jobs;
    size_t m_next = 0;
    std::mutex m_mutex;
    std::condition_variable m_changed;
};

// Set in the environment of the child run that converts one file of a batch.
extern const char *const g_workerVariable;
// Names, in the child's environment, the file where it leaves its result record.
extern const char *const g_resultVariable;

// This program as the system started it (through /proc/self/exe); empty if unknown.
std::string SelfProgram();
