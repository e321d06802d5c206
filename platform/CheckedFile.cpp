/*
 * Writes a file through a descriptor that keeps the first errno it meets. A process-wide byte
 * budget in g_writeLimit can cut writes short, as a full disk would. Close then syncs the file and
 * reports every failure seen.
 */
#include "platform/CheckedFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace
{

// Bytes still allowed; -1 means no limit.
std::atomic<long long> g_writeLimit{-1};

// How much of `size` the limit lets through; all of it while no limit is set.
size_t AllowedBytes(size_t size)
{
    long long left = g_writeLimit.load();
    while (left >= 0) {
        const long long taken = std::min<long long>(left, static_cast<long long>(size));
        // On a lost race the weak exchange reloads `left`, so the loop retries with the new
        // budget. With 100 left and 150 asked, 100 are taken and the budget falls to 0.
        if (g_writeLimit.compare_exchange_weak(left, left - taken))
            return static_cast<size_t>(taken);
    }
    return size;
}

} // namespace

void SetCheckedWriteLimit(long long bytes)
{
    g_writeLimit = bytes < 0 ? -1 : bytes;
}

CCheckedFile::~CCheckedFile()
{
    if (m_fd >= 0)
        close(m_fd);
}

bool CCheckedFile::Open(const std::string &path)
{
    if (m_fd >= 0)
        close(m_fd);
    m_error = 0;
    m_fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    return m_fd >= 0 || Fail(errno);
}

bool CCheckedFile::Fail(int error)
{
    if (m_error == 0)
        m_error = error ? error : EIO;
    return false;
}

bool CCheckedFile::Write(const char *data, size_t size)
{
    if (m_fd < 0 || m_error != 0)
        return Fail(EBADF);
    const size_t allowed = AllowedBytes(size);
    size_t done = 0;
    while (done < allowed) {
        const ssize_t n = write(m_fd, data + done, allowed - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return Fail(n < 0 ? errno : ENOSPC);
        done += static_cast<size_t>(n);
    }
    // The allowed part is already written, as on a real full disk, before the cut-off shows as
    // ENOSPC.
    return allowed == size || Fail(ENOSPC);
}

bool CCheckedFile::Close()
{
    if (m_fd < 0)
        return Fail(EBADF);
    if (m_error == 0 && fsync(m_fd) != 0)
        Fail(errno);
    if (close(m_fd) != 0)
        Fail(errno);
    m_fd = -1;
    return m_error == 0;
}
