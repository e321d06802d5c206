/*
 * Tells the leftovers of killed runs from live work by the process id carried in each entry's
 * name. OwnerOf parses that id for the three markers. IsGone probes the process with a null signal
 * and /proc. RemoveStaleWork deletes, through RemoveTree, the marked entries of this user whose
 * owner is gone. RemoveStaleWorkOnce guards that scan with a process-wide set of folders already
 * handled.
 */
#include "platform/StaleWork.h"

#include "platform/RunFolder.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

const char *const g_runFolderMarker = "orvane-run-";
const char *const g_batchFolderMarker = ".orvane-batch-";
const char *const g_partFileMarker = ".part-";

namespace
{

// The digits right after `marker` up to a dash; 0 when they are not there.
long NumberAfter(const std::string &name, size_t at)
{
    // Takes one to nine digits ended by a dash: "orvane-run-1234-ab" read from 11 gives 1234,
    // while "orvane-run-x-" or no dash gives 0.
    const size_t dash = name.find('-', at);
    if (dash == std::string::npos || dash == at || dash - at > 9)
        return 0;
    const std::string digits = name.substr(at, dash - at);
    if (digits.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::strtol(digits.c_str(), nullptr, 10);
}

// A zombie has ended; its parent (killed with it, say) has only not yet been reaped.
bool IsZombie(long pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    std::getline(in, stat);
    // The program name in /proc/PID/stat is in parentheses and may itself hold ')', so the state
    // letter is read two characters after the last ')'; an unreadable file gives empty text and
    // "not a zombie".
    const size_t paren = stat.rfind(')');
    return paren != std::string::npos && paren + 2 < stat.size() && stat[paren + 2] == 'Z';
}

// A process we may not signal still exists; only ESRCH says it is gone.
bool IsGone(long pid)
{
    // Signal 0 only probes: success means the process exists, so it counts as gone only as a
    // zombie; EPERM and other errors keep it.
    if (kill(static_cast<pid_t>(pid), 0) == 0)
        return IsZombie(pid);
    return errno == ESRCH;
}

std::vector<std::string> NamesIn(const std::string &folder)
{
    std::vector<std::string> names;
    DIR *dir = opendir(folder.c_str());
    if (dir == nullptr)
        return names;
    while (dirent *entry = readdir(dir))
        if (OwnerOf(entry->d_name) > 0)
            names.push_back(entry->d_name);
    closedir(dir);
    return names;
}

} // namespace

std::string OwnedPrefix(const std::string &marker)
{
    return marker + std::to_string(static_cast<long>(getpid())) + "-";
}

long OwnerOf(const std::string &name)
{
    // 11 and 14 are the lengths of the run and batch markers; a part file must start with '.' and
    // have text before ".part-", whose 6 characters are skipped to reach the id.
    if (name.compare(0, 11, g_runFolderMarker) == 0)
        return NumberAfter(name, 11);
    if (name.compare(0, 14, g_batchFolderMarker) == 0)
        return NumberAfter(name, 14);
    const size_t part = name.rfind(g_partFileMarker);
    if (name[0] == '.' && part != std::string::npos && part > 0)
        return NumberAfter(name, part + 6);
    return 0;
}

int RemoveStaleWork(const std::string &folder)
{
    int removed = 0;
    const std::string base = folder.empty() ? "." : folder;
    for (const std::string &name : NamesIn(base)) {
        struct stat info;
        const std::string path = base + "/" + name;
        // lstat does not follow a link, so ownership is checked on the entry itself; entries of
        // other users and of live owners are skipped.
        if (lstat(path.c_str(), &info) != 0 || info.st_uid != getuid() || !IsGone(OwnerOf(name)))
            continue;
        if (RemoveTree(path))
            ++removed;
    }
    return removed;
}

void RemoveStaleWorkOnce(const std::string &folder)
{
    // The mutex keeps the once-per-folder rule across threads; a folder spelled differently
    // (trailing slash, relative) counts as another folder.
    static std::mutex s_mutex;
    static std::set<std::string> s_done;
    std::lock_guard<std::mutex> lock(s_mutex);
    if (s_done.insert(folder).second)
        RemoveStaleWork(folder);
}
