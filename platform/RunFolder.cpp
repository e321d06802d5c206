#include "platform/RunFolder.h"

#include "platform/Paths.h"
#include "platform/StaleWork.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

const int kOpenDirFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

bool RemoveEntriesOf(int dirFd);

std::vector<std::string> EntryNames(DIR *dir)
{
    // Names are collected first: deleting while reading may hide entries from readdir.
    std::vector<std::string> names;
    while (dirent *entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    return names;
}

// unlinkat never follows a link, and a folder swapped for a link after the first attempt is
// refused by O_NOFOLLOW, so nothing outside the tree can be reached.
bool RemoveEntry(int dirFd, const std::string &name)
{
    if (unlinkat(dirFd, name.c_str(), 0) == 0 || errno == ENOENT)
        return true;
    if (errno != EISDIR && errno != EPERM)
        return false;
    int child = openat(dirFd, name.c_str(), kOpenDirFlags);
    if (child < 0)
        return false;
    bool ok = RemoveEntriesOf(child);
    return unlinkat(dirFd, name.c_str(), AT_REMOVEDIR) == 0 && ok;
}

// Takes ownership of dirFd.
bool RemoveEntriesOf(int dirFd)
{
    DIR *dir = fdopendir(dirFd);
    if (dir == nullptr) {
        close(dirFd);
        return false;
    }
    bool ok = true;
    for (const std::string &name : EntryNames(dir))
        ok = RemoveEntry(dirfd(dir), name) && ok;
    closedir(dir);
    return ok;
}

} // namespace

bool RemoveTree(const std::string &path)
{
    // A trailing slash would make the kernel follow a link named by the last component.
    const std::string target = WithoutTrailingSlashes(path);
    if (target.empty() || target == "/")
        return false;
    int fd = open(target.c_str(), kOpenDirFlags);
    if (fd < 0) {
        if (errno == ENOENT)
            return true;
        if (errno != ENOTDIR && errno != ELOOP)
            return false;
        return unlink(target.c_str()) == 0 || errno == ENOENT;
    }
    bool ok = RemoveEntriesOf(fd);
    return (rmdir(target.c_str()) == 0 || errno == ENOENT) && ok;
}

CRunFolder::CRunFolder() = default;

CRunFolder::~CRunFolder()
{
    Remove();
}

bool CRunFolder::Create()
{
    Remove();
    RemoveStaleWorkOnce(TempRoot());
    std::string pattern = TempRoot() + "/" + OwnedPrefix(g_runFolderMarker) + "XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        return false;
    if (mkdir((pattern + "/tmpd").c_str(), 0700) != 0) {
        RemoveTree(pattern);
        return false;
    }
    m_root = pattern;
    return true;
}

const std::string &CRunFolder::Root() const
{
    return m_root;
}

std::string CRunFolder::Tmpd() const
{
    return m_root.empty() ? std::string() : m_root + "/tmpd";
}

void CRunFolder::Remove()
{
    if (m_root.empty())
        return;
    RemoveTree(m_root);
    m_root.clear();
}
