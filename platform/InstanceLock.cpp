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

bool IsWritableFolder(const char *path)
{
    struct stat info;
    return path != nullptr && path[0] == '/' && stat(path, &info) == 0 && S_ISDIR(info.st_mode) &&
           access(path, W_OK | X_OK) == 0;
}

// The runtime folder belongs to the user alone; the temporary folder is shared, so there the
// user's number keeps two users' copies apart.
std::string LockPath(const std::string &name)
{
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    if (IsWritableFolder(runtime))
        return WithoutTrailingSlashes(runtime) + "/" + name + ".lock";
    return TempRoot() + "/" + name + "." + std::to_string(geteuid()) + ".lock";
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
        return false;
    const std::string path = LockPath(name);
    const int fd = OpenLockFile(path);
    if (fd < 0)
        return false;
    if (!IsOwnPlainFile(fd) || !Lock(fd)) {
        close(fd);
        return false;
    }
    m_fd = fd;
    m_path = path;
    return true;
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
}
