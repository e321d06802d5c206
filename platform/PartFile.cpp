/*
 * Makes output files that show up under their final name only once written. ReservePartFile first
 * clears stale part files from the target folder, then creates a hidden, uniquely named empty file
 * beside the final name. CommitPartFile moves that file into place: a rename when replacing is
 * allowed, otherwise a link and unlink that refuses an existing name. It then sets the mode the
 * umask gives a new file.
 */
#include "platform/PartFile.h"

#include "platform/Paths.h"
#include "platform/StaleWork.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// A hard link refuses an existing name atomically; the part name is dropped afterwards. File
// systems without hard links get a check followed by a rename.
bool LinkWithoutReplacing(const std::string &partPath, const std::string &finalPath)
{
    if (link(partPath.c_str(), finalPath.c_str()) == 0) {
        unlink(partPath.c_str());
        return true;
    }
    // Only these errors mean the file system has no hard links; any other failure, EEXIST
    // included, is returned as it is.
    if (errno != EPERM && errno != ENOTSUP && errno != ENOSYS)
        return false;
    if (access(finalPath.c_str(), F_OK) == 0) {
        errno = EEXIST;
        return false;
    }
    return rename(partPath.c_str(), finalPath.c_str()) == 0;
}

} // namespace

std::string ReservePartFile(const std::string &finalPath)
{
    // A bare name has an empty parent, so the part file goes in the current folder.
    const std::string folder = ParentFolder(finalPath).empty() ? "." : ParentFolder(finalPath);
    RemoveStaleWorkOnce(folder);
    std::string pattern = folder + "/." + LastComponent(finalPath) + OwnedPrefix(g_partFileMarker) + "XXXXXX";
    // mkstemp replaces the XXXXXX inside the string, so on success pattern holds the path of the
    // file it created.
    const int fd = mkstemp(pattern.data());
    if (fd < 0)
        return std::string();
    close(fd);
    return pattern;
}

bool CommitPartFile(const std::string &partPath, const std::string &finalPath, bool replace)
{
    if (replace ? rename(partPath.c_str(), finalPath.c_str()) != 0 : !LinkWithoutReplacing(partPath, finalPath))
        return false;
    // The umask can only be read by setting it, so it is put back at once. A mask of 022 gives
    // mode 0644.
    const mode_t mask = umask(0);
    umask(mask);
    chmod(finalPath.c_str(), 0666 & ~mask);
    return true;
}
