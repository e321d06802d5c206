/*
 * Runs a batch. It prepares the output and --keep-xml folders, checks each file without a PDF
 * reader, then passes the files that pass to a CPdfFileWork and reports every file to a
 * CPdfBatchObserver in input order. Files refused by the checks are marked done before any
 * conversion starts, so workers skip them and the reporting loop reports them at once. With more
 * than one parallel slot, worker threads take files from a shared index under m_mutex and mark
 * them done, while the calling thread waits on m_changed for each file in turn.
 */
#include "app/PdfBatch.h"

#include "pipeline/ConvertDoc.h"
#include "platform/Paths.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsFolder(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Makes `sub` and the folders above it inside `base`, which must exist already.
bool MakeFoldersBelow(const std::string &base, const std::string &sub)
{
    struct stat st;
    // base must already be a folder; otherwise nothing is made.
    if (stat(base.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    // Makes each ancestor in turn and ignores failures, since an ancestor that already exists is
    // expected. With base "out" and sub "a/b/c", it makes out/a and out/a/b, and then out/a/b/c
    // must be made or already exist.
    for (size_t slash = sub.find('/'); slash != std::string::npos; slash = sub.find('/', slash + 1))
        mkdir((base + "/" + sub.substr(0, slash)).c_str(), 0777);
    return mkdir((base + "/" + sub).c_str(), 0777) == 0 || errno == EEXIST;
}

const char *const kStopped = "not converted: stopped";

} // namespace

std::vector<std::string> SharedOutputs(const TPdf2WordOptions &options)
{
    // One reason per input. It stays empty for the first input that claims an output, and for
    // inputs that share no output.
    std::vector<std::string> reasons(options.m_files.size());
    std::map<std::string, size_t> firstOwner;
    for (size_t i = 0; i < options.m_files.size(); ++i) {
        const std::string &file = options.m_files[i];
        const std::string folder = OutputFolderOf(options, i);
        // realpath resolves links and relative parts, so "out" and "./out" meet on one key. A
        // folder that does not exist yet keeps its text as given.
        char *real = realpath(folder.c_str(), nullptr);
        // The key has no extension because the whole batch writes one format. With -o out, x/r.pdf
        // and y/r.pdf both key on out/r, and y/r.pdf is refused with a reason that names x/r.pdf.
        const std::string key = (real ? real : folder) + ("/" + PdfBaseName(file));
        std::free(real);
        // emplace keeps the first owner and reports a clash for every later input with the same
        // key.
        const auto known = firstOwner.emplace(key, i);
        if (!known.second)
            reasons[i] = "not converted: '" + folder + "/" + PdfBaseName(file) + "." + options.m_format +
                         "' is already the output of '" + options.m_files[known.first->second] + "'";
    }
    return reasons;
}

std::string PrepareKeepXmlFolder(const std::string &folder)
{
    // Makes only the last level of the path, so its parent must already exist.
    if (folder.empty() || IsFolder(folder) || mkdir(folder.c_str(), 0777) == 0)
        return std::string();
    return "cannot create the folder '" + folder + "'";
}

std::string PrepareOutputFolder(const std::string &folder)
{
    if (folder.empty() || IsFolder(folder))
        return std::string();
    // Absolute paths are made below "/" and relative ones below ".": "/tmp/out" is made as
    // "tmp/out" below "/". A path made only of slashes is the root and needs nothing.
    const size_t start = folder.find_first_not_of('/');
    const bool made = start == std::string::npos ||
                      MakeFoldersBelow(start == 0 ? "." : "/", WithoutTrailingSlashes(folder.substr(start)));
    return made ? std::string() : "cannot create the output folder '" + folder + "'";
}

std::string OutputFolderOf(const TPdf2WordOptions &options, const std::string &file)
{
    // -o takes precedence; otherwise the PDF's own folder is used, or "." for a bare file name.
    if (!options.m_outDir.empty())
        return options.m_outDir;
    std::string folder = ParentFolder(file);
    return folder.empty() ? "." : folder;
}

std::string OutputFolderOf(const TPdf2WordOptions &options, size_t index)
{
    const std::string folder = OutputFolderOf(options, options.m_files[index]);
    // The -r subfolder is added only under -o. Without -o, the PDF's own folder already is its
    // place in the tree.
    if (options.m_outDir.empty() || index >= options.m_subFolders.size() || options.m_subFolders[index].empty())
        return folder;
    return folder + "/" + options.m_subFolders[index];
}

std::string CheckInputFile(const std::string &file)
{
    struct stat st;
    if (stat(file.c_str(), &st) != 0)
        return "no such file";
    // A folder gets its own reason, which points to -r.
    if (S_ISDIR(st.st_mode))
        return "a folder (use -r to convert the PDF files below it)";
    // A FIFO or a device would be read for ever, or block.
    if (!S_ISREG(st.st_mode))
        return "not a regular file";
    // The file must also be readable by this process, not just exist.
    return access(file.c_str(), R_OK) == 0 ? std::string() : "cannot read the file";
}

std::string CheckOutputFolder(const std::string &outDir)
{
    // The folder must exist and be writable; this check never creates it.
    if (IsFolder(outDir) && access(outDir.c_str(), W_OK) == 0)
        return std::string();
    return "cannot write into the output folder '" + outDir + "'";
}

// m_target is built from the format and overwrite choice only; the checks use it to find and test
// final paths.
CPdfBatch::CPdfBatch(const TPdf2WordOptions &options, CPdfFileWork &work, CPdfBatchObserver &observer,
                     const CStopFlag &stop)
    : m_options(options), m_work(work), m_observer(observer), m_stop(stop),
      m_target(options.m_format, options.m_overwrite)
{
}

std::string CPdfBatch::Run()
{
    // Both folders are prepared before any file is checked. A failure ends the run with that
    // reason and no file is reported.
    std::string folderError = PrepareOutputFolder(m_options.m_outDir);
    if (folderError.empty())
        folderError = PrepareKeepXmlFolder(m_options.m_keepXmlDir);
    if (!folderError.empty())
        return folderError;
    const std::vector<std::string> shared = SharedOutputs(m_options);
    m_files.assign(m_options.m_files.size(), TBatchFile());
    m_done.assign(m_files.size(), false);
    for (size_t i = 0; i < m_files.size(); ++i) {
        TBatchFile &file = m_files[i];
        file.m_index = i;
        file.m_file = m_options.m_files[i];
        file.m_outDir = OutputFolderOf(m_options, i);
        file.m_result.m_input = file.m_file;
        // The observer supplies each file's password, if there is one.
        file.m_hasPassword = m_observer.PasswordOf(i, file.m_password);
        Check(file, shared[i]);
        if (file.m_result.m_reason.empty())
            m_work.Prepare(file);
        // A refused file counts as done, so the loops below report it without converting it.
        m_done[i] = !file.m_result.m_reason.empty();
    }
    // The work's parallel count is kept between 1 and the number of files. With no files the count
    // is 0, and the serial loop does nothing.
    const size_t count = std::min(std::max<size_t>(m_work.Parallel(), 1), m_files.size());
    if (count > 1) {
        RunInParallel(count);
        return std::string();
    }
    // Serial run: each file is converted and then reported before the next file starts.
    for (TBatchFile &file : m_files) {
        if (!m_done[file.m_index])
            ConvertOne(file);
        Report(file);
    }
    return std::string();
}

// The checks that need no PDF reader; the work makes the others.
void CPdfBatch::Check(TBatchFile &file, const std::string &sharedOutput)
{
    // The checks run in a fixed order, and the first reason found stands: shared output, input
    // file, -r subfolder, output folder, skip-existing, target, then the replace question.
    std::string &reason = file.m_result.m_reason;
    reason = sharedOutput;
    if (reason.empty())
        reason = CheckInputFile(file.m_file);
    // A file found below a folder given with -r keeps its place in the tree under -o.
    const size_t i = file.m_index;
    // Under -o, a file found with -r gets its mirrored subfolder made here, before the output
    // folder is checked.
    if (reason.empty() && i < m_options.m_subFolders.size() && !m_options.m_subFolders[i].empty() &&
        !m_options.m_outDir.empty() && !MakeFoldersBelow(m_options.m_outDir, m_options.m_subFolders[i]))
        reason = "cannot write into the output folder '" + file.m_outDir + "'";
    if (reason.empty())
        reason = CheckOutputFolder(file.m_outDir);
    const std::string target = m_target.FinalPath(file.m_outDir, PdfBaseName(file.m_file));
    // m_skipped keeps this file out of the failure count in Report.
    if (reason.empty() && m_options.m_skipExisting && access(target.c_str(), F_OK) == 0) {
        reason = "skipped: '" + target + "' exists";
        file.m_result.m_skipped = true;
    }
    if (reason.empty())
        reason = m_target.CheckTarget(target);
    // The observer is asked only when the target exists and CheckTarget has accepted it. Declining
    // keeps the existing file and sets m_kept.
    if (reason.empty() && access(target.c_str(), F_OK) == 0 && !m_observer.ConfirmReplace(target)) {
        reason = "the existing file was kept";
        file.m_kept = true;
    }
}

void CPdfBatch::ConvertOne(TBatchFile &file)
{
    // Checked before each file, so a file not yet started when a stop comes is marked stopped
    // without being opened.
    if (m_stop.Raised()) {
        file.m_result.m_reason = kStopped;
        file.m_stopped = true;
        return;
    }
    m_observer.FileStarted(file);
    m_work.Convert(file);
}

void CPdfBatch::Report(TBatchFile &file)
{
    m_work.Finish(file);
    TFileResult &result = file.m_result;
    // Any remaining reason means the file was not converted. After a stop, such a file is counted
    // as stopped unless the user chose to keep its existing output.
    result.m_converted = result.m_reason.empty();
    if (!result.m_converted && m_stop.Raised() && !file.m_kept)
        file.m_stopped = true;
    // Skipped files are not counted among the failures.
    m_notConverted += result.m_converted || result.m_skipped ? 0 : 1;
    m_observer.FileDone(file);
}

// The files convert on `count` threads; their results are reported in input order as they
// come in.
void CPdfBatch::RunInParallel(size_t count)
{
    std::vector<std::thread> workers;
    for (size_t i = 0; i < count; ++i)
        workers.emplace_back([this] { Work(); });
    for (TBatchFile &file : m_files) {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // Waits for each file in input order, so a later file that finishes first is reported
            // only after the files before it. Report runs outside the lock.
            m_changed.wait(lock, [this, &file] { return m_done[file.m_index]; });
        }
        Report(file);
    }
    // Report has already run for every file before the join, so the workers are only draining
    // their last check of the index.
    for (std::thread &worker : workers)
        worker.join();
}

void CPdfBatch::Work()
{
    for (;;) {
        TBatchFile *file = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Skips files that were refused during the checks, which were marked done before any
            // worker started.
            while (m_next < m_files.size() && m_done[m_next])
                ++m_next;
            if (m_next == m_files.size())
                return;
            // The index moves on while the lock is held, so no two workers take the same file.
            file = &m_files[m_next++];
        }
        // Conversion runs without the lock, so workers convert their files at the same time.
        ConvertOne(*file);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done[file->m_index] = true;
        }
        // Wakes the reporting thread, which checks whether the file it is waiting for is now done.
        m_changed.notify_all();
    }
}
