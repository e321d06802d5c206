/*
 * Path helpers that work on the text alone, plus a few file operations. ExecutableDir reads
 * /proc/self/exe, and FindResource looks beside that folder, then in ../share/orvane. CopyFileTo
 * streams bytes through CopyBytes and WriteAll, retrying interrupted calls, and deletes a target
 * it opened if anything fails. FolderIsFull measures the space left to ordinary users.
 */
#include "platform/Paths.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace
{

bool IsRegularFile(const std::string &path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool WriteAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        ssize_t written = write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        // A write of zero bytes counts as a failure; otherwise the loop could spin forever without
        // progress.
        if (written <= 0)
            return false;
        data += written;
        size -= size_t(written);
    }
    return true;
}

bool CopyBytes(int in, int out)
{
    char buffer[65536];
    for (;;) {
        ssize_t got = read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (!WriteAll(out, buffer, size_t(got)))
            return false;
    }
}

bool IsSameFile(int fd, const std::string &path)
{
    struct stat a, b;
    return fstat(fd, &a) == 0 && stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

} // namespace

std::string WithoutTrailingSlashes(const std::string &path)
{
    size_t end = path.find_last_not_of('/');
    // The path is empty or all slashes: "" stays "" and "///" gives "/".
    if (end == std::string::npos)
        return path.empty() ? path : "/";
    return path.substr(0, end + 1);
}

std::string ExecutableDir()
{
    char buffer[4096];
    ssize_t size = readlink("/proc/self/exe", buffer, sizeof buffer);
    // readlink neither terminates nor reports truncation, so a result that fills the buffer may be
    // cut short and is refused.
    if (size <= 0 || size_t(size) >= sizeof buffer)
        return std::string();
    return ParentFolder(std::string(buffer, size_t(size)));
}

std::string FindResource(const std::string &name)
{
    const std::string dir = ExecutableDir();
    if (dir.empty() || name.empty())
        return std::string();
    const std::string beside = dir + "/" + name;
    if (IsRegularFile(beside))
        return beside;
    std::string prefix = ParentFolder(dir);
    // For an executable in /bin the parent is "/", and clearing it avoids building
    // "//share/orvane".
    if (prefix == "/")
        prefix.clear();
    const std::string shared = prefix + "/share/orvane/" + name;
    return IsRegularFile(shared) ? shared : std::string();
}

bool CopyFileTo(const std::string &from, const std::string &to)
{
    int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    // Truncating the source through its other name would destroy it.
    if (IsSameFile(in, to)) {
        close(in);
        return false;
    }
    // O_NOFOLLOW makes the open fail on a symbolic link under the target name.
    int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    bool ok = out >= 0 && CopyBytes(in, out);
    close(in);
    if (out >= 0 && close(out) != 0)
        ok = false;
    // Only a target this call opened and truncated is removed; a failed open leaves what was
    // there.
    if (!ok && out >= 0)
        unlink(to.c_str());
    return ok;
}

std::string LastComponent(const std::string &path)
{
    const std::string trimmed = WithoutTrailingSlashes(path);
    if (trimmed == "/")
        return trimmed;
    size_t slash = trimmed.rfind('/');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

std::string ParentFolder(const std::string &path)
{
    const std::string trimmed = WithoutTrailingSlashes(path);
    size_t slash = trimmed.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    // Slashes before the last component are skipped as well: "a//c" gives "a", and "/c" finds
    // none, giving "/".
    size_t end = trimmed.find_last_not_of('/', slash);
    return end == std::string::npos ? "/" : trimmed.substr(0, end + 1);
}

std::string TempRoot()
{
    const char *value = std::getenv("TMPDIR");
    if (value == nullptr || *value == '\0')
        return "/tmp";
    return WithoutTrailingSlashes(value);
}

bool FolderIsFull(const std::string &folder)
{
    // Less than a write buffer of the programs we run.
    const unsigned long long kRoomNeeded = 64 * 1024;
    struct statvfs fs;
    // f_bavail counts the blocks free to non-root users, and f_frsize turns them into bytes. A
    // failed statvfs reports not full.
    return statvfs(folder.c_str(), &fs) == 0 &&
           static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize < kRoomNeeded;
}
