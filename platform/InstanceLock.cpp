#include "platform/InstanceLock.h"

#include "platform/Paths.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// A folder of the user's own that no one else can write into: no one can plant or swap the
// lock or the socket there.
bool IsPrivateFolder(const std::string &path)
{
    struct stat info;
    return !path.empty() && path[0] == '/' && lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == geteuid() && (info.st_mode & 022) == 0 && access(path.c_str(), W_OK | X_OK) == 0;
}

std::string CacheFolder()
{
    const char *cache = std::getenv("XDG_CACHE_HOME");
    if (cache && cache[0] == '/')
        return WithoutTrailingSlashes(cache);
    const char *home = std::getenv("HOME");
    return home && home[0] == '/' ? WithoutTrailingSlashes(home) + "/.cache" : std::string();
}

// The runtime folder when it is private; else our folder in the cache, made when missing.
// Empty when neither can be used.
std::string LockFolder()
{
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && IsPrivateFolder(WithoutTrailingSlashes(runtime)))
        return WithoutTrailingSlashes(runtime);
    const std::string cache = CacheFolder();
    if (cache.empty())
        return std::string();
    mkdir(cache.c_str(), 0700);
    const std::string folder = cache + "/orvane";
    mkdir(folder.c_str(), 0700);
    return IsPrivateFolder(folder) ? folder : std::string();
}

// Refuses what someone else could have planted under the name in a shared folder.
bool IsOwnPlainFile(int fd)
{
    struct stat info;
    return fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid();
}

int OpenLockFile(const std::string &path)
{
    int fd;
    do
        fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    while (fd < 0 && errno == EINTR);
    return fd;
}

bool Lock(int fd)
{
    int result;
    do
        result = flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    return result == 0;
}

} // namespace

CInstanceLock::~CInstanceLock()
{
    Release();
}

bool CInstanceLock::Acquire(const std::string &name)
{
    Release();
    if (name.empty() || name.find('/') != std::string::npos)
        return Fail("the lock name is not usable");
    const std::string folder = LockFolder();
    if (folder.empty())
        return Fail("no folder of the user's own for the lock (XDG_RUNTIME_DIR, or orvane in the cache folder)");
    const std::string path = folder + "/" + name + ".lock";
    m_socketPath = folder + "/" + name + ".socket";
    const int fd = OpenLockFile(path);
    if (fd < 0)
        return Fail(path + " cannot be opened");
    if (!IsOwnPlainFile(fd)) {
        close(fd);
        return Fail(path + " is not a plain file of the user's own");
    }
    if (!Lock(fd)) {
        close(fd);
        m_heldByAnother = true;
        return false;
    }
    m_fd = fd;
    m_path = path;
    return true;
}

bool CInstanceLock::Fail(const std::string &error)
{
    m_error = error;
    return false;
}

const std::string &CInstanceLock::Path() const
{
    return m_path;
}

// The file stays: removing it would let a newcomer lock a fresh file under the name while an
// older copy still holds the removed one.
void CInstanceLock::Release()
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
    m_path.clear();
    m_socketPath.clear();
    m_heldByAnother = false;
    m_error.clear();
}
