/*
 * Holds the kept office profile for one caller at a time by keeping an exclusive flock on a lock
 * file open for as long as the object holds it. Acquire makes the cache folders, opens and locks
 * the file, and records the profile path. m_lock >= 0 marks the held state that Discard and
 * Release check, and Release closes the descriptor, which drops the lock.
 */
#include "office2pdf/OfficeProfile.h"

#include "platform/RunFolder.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Makes each missing folder of `path` (mode 0700) and checks that the last one is a folder.
bool MakeFolders(const std::string &path)
{
    // Starting the search at 1 skips the root slash, so "/a/b" makes "/a" here and "/a/b" below.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        if (mkdir(path.substr(0, slash).c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    struct stat st;
    return (mkdir(path.c_str(), 0700) == 0 || errno == EEXIST) && lstat(path.c_str(), &st) == 0 &&
           S_ISDIR(st.st_mode);
}

} // namespace

std::string ProfileCacheFolder()
{
    const char *cache = std::getenv("XDG_CACHE_HOME");
    if (cache && cache[0] == '/')
        return std::string(cache) + "/orvane";
    const char *home = std::getenv("HOME");
    return home && home[0] == '/' ? std::string(home) + "/.cache/orvane" : std::string();
}

COfficeProfile::~COfficeProfile()
{
    Release();
}

std::string COfficeProfile::Acquire()
{
    // A second Acquire keeps the lock it holds and returns the same path.
    if (m_lock >= 0)
        return m_profile;
    const std::string folder = ProfileCacheFolder();
    if (folder.empty() || !MakeFolders(folder))
        return std::string();
    const int fd = open((folder + "/office-profile.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return std::string();
    // LOCK_NB makes a second caller fail at once instead of waiting on the office that holds the
    // lock.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return std::string();
    }
    m_lock = fd;
    m_profile = folder + "/office-profile";
    return m_profile;
}

void COfficeProfile::Discard()
{
    if (m_lock >= 0)
        RemoveTree(m_profile);
}

void COfficeProfile::Release()
{
    if (m_lock < 0)
        return;
    close(m_lock);
    m_lock = -1;
    m_profile.clear();
}
