#pragma once
// Keeps a second copy of a program from running: one lock per name and user, held on a file
// in the user's runtime folder for as long as the object lives. The kernel drops the lock when
// the process ends, however it ends, so a crash never leaves a stale lock behind.

#include <string>

class CInstanceLock
{
public:
    CInstanceLock() = default;
    ~CInstanceLock();
    CInstanceLock(const CInstanceLock &) = delete;
    CInstanceLock &operator=(const CInstanceLock &) = delete;

    // Takes the lock "<name>.lock" in $XDG_RUNTIME_DIR, or "<name>.<uid>.lock" in TempRoot()
    // when that is unset or not a writable folder. False when another holder has it (in this
    // process or another), when the name is empty or holds a '/', or when the file cannot be
    // used safely (a symbolic link, not a plain file, or owned by someone else). A lock taken
    // earlier by this object is given up first.
    bool Acquire(const std::string &name);
    // The lock file of a successful Acquire; empty otherwise.
    const std::string &Path() const;

private:
    void Release();

    int m_fd = -1;
    std::string m_path;
};
