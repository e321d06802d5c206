#pragma once
// The one loop over the PDF files of a run, for every front end: the checks that need no PDF
// reader, the question before an existing output is replaced, the stop, and the results in
// the order the files were given. How a file converts is the work's business (in this
// process, or in a child run of its own, several at once); what is shown is the observer's.

#include "app/DocumentOutput.h"
#include "app/FileResult.h"
#include "app/MyConvertPara.h"
#include "app/Pdf2WordOptions.h"
#include "platform/StopFlag.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

// One file of a batch on its way through.
struct TBatchFile
{
    size_t m_index = 0;
    std::string m_file;
    std::string m_outDir;
    bool m_hasPassword = false;
    std::string m_password;
    // A folder of the file's own conversion, when its work makes one.
    std::string m_workDir;
    // The facts; a reason set before the conversion spares the file its conversion.
    TFileResult m_result;
    // Lines to show before the file's own result (the office is missing).
    std::string m_notice;
    // The PDF reader's reports of a child run, shown when asked.
    std::string m_log;
    // Not converted because the user kept the existing output, or because a stop was asked;
    // neither counts as a failure.
    bool m_kept = false;
    bool m_stopped = false;
};

// How the files of a batch are converted.
class CPdfFileWork
{
public:
    virtual ~CPdfFileWork() = default;
    // Files that may convert at the same time; 1 converts them one by one on the batch's thread.
    virtual size_t Parallel() const { return 1; }
    // On the batch's thread before any file converts, for each file that passed the checks.
    virtual void Prepare(TBatchFile &) {}
    // Sets the reason when the file was not converted; may run on a thread of its own.
    virtual void Convert(TBatchFile &file) = 0;
    // On the batch's thread, in input order, for every file, once its conversion has ended or
    // was never needed.
    virtual void Finish(TBatchFile &) {}
};

// Answers the batch; the progress of a file converting in this process arrives through the
// request's observer, which this is.
class CPdfBatchObserver : public CConvertObserver
{
public:
    void ShowProgress(int32_t) override {}
    void ShowStatus(const std::string &) override {}
    // The password to open file `index` with; false when there is none.
    virtual bool PasswordOf(size_t index, std::string &password) = 0;
    // Asked before an existing output is replaced, where the options allow replacing.
    virtual bool ConfirmReplace(const std::string &) { return true; }
    // On the thread that converts the file, before it converts.
    virtual void FileStarted(const TBatchFile &) {}
    // On the batch's thread, in input order.
    virtual void FileDone(const TBatchFile &file) = 0;
};

class CPdfBatch
{
public:
    CPdfBatch(const TPdf2WordOptions &options, CPdfFileWork &work, CPdfBatchObserver &observer,
              const CStopFlag &stop);

    // Converts every file of the options. Empty when the batch ran, else the reason it could
    // not start.
    std::string Run();
    // Files that were not converted, those kept or stopped included, those skipped not.
    size_t NotConverted() const { return m_notConverted; }

private:
    void Check(TBatchFile &file, const std::string &sharedOutput);
    void ConvertOne(TBatchFile &file);
    void Report(TBatchFile &file);
    void RunInParallel(size_t count);
    void Work();

    const TPdf2WordOptions &m_options;
    CPdfFileWork &m_work;
    CPdfBatchObserver &m_observer;
    const CStopFlag &m_stop;
    // Names the outputs and says whether one may be replaced; delivers nothing.
    CDocumentOutput m_target;
    std::vector<TBatchFile> m_files;
    // Whether each file's conversion has ended, or was never needed.
    std::vector<bool> m_done;
    size_t m_next = 0;
    size_t m_notConverted = 0;
    std::mutex m_mutex;
    std::condition_variable m_changed;
};

// The checks of a file that need no PDF reader; each gives an empty text when it passes,
// else the reason.
std::string CheckInputFile(const std::string &file);
std::string CheckOutputFolder(const std::string &outDir);
// Makes the -o folder, and the folders above it, when it does not exist yet.
std::string PrepareOutputFolder(const std::string &folder);
// Makes the --keep-xml folder when it does not exist yet.
std::string PrepareKeepXmlFolder(const std::string &folder);
// For each file of the call, empty, or the reason it is not converted: an earlier file has
// the same output (same folder, same base name).
std::vector<std::string> SharedOutputs(const TPdf2WordOptions &options);
// The output folder of a PDF: the option's, else the PDF's own.
std::string OutputFolderOf(const TPdf2WordOptions &options, const std::string &file);
// The output folder of the call's file number `index`: below the option's, a file found in a
// folder given with -r keeps its place in that folder's tree.
std::string OutputFolderOf(const TPdf2WordOptions &options, size_t index);
