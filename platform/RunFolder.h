#pragma once
// The private folder of one run: made fresh under the temporary root, readable by the user
// alone, holding "tmpd" for the work files, and removed again without ever leaving it through
// a symbolic link.

#include <string>

class CRunFolder
{
public:
    CRunFolder();
    ~CRunFolder();
    CRunFolder(const CRunFolder &) = delete;
    CRunFolder &operator=(const CRunFolder &) = delete;

    // Makes a new folder TempRoot()/orvane-run-PID-XXXXXX with "tmpd" inside, both mode 0700.
    // A folder made earlier by this object is removed first, and, once per process, the run
    // folders of runs that were killed. False (and Root() empty) on failure.
    bool Create();
    // Empty while no folder exists.
    const std::string &Root() const;
    // Root()/tmpd, or empty while no folder exists.
    std::string Tmpd() const;
    void Remove();

private:
    std::string m_root;
};

// Deletes `path` and everything below it. Symbolic links are unlinked, never followed, also
// when `path` itself is one; a missing `path` counts as removed. False if anything was left.
bool RemoveTree(const std::string &path);
