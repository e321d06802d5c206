#pragma once
// Keeps a second copy of a program from running: one lock per name and user, held on a file
// in a folder only the user can write, for as long as the object lives. The kernel drops the
// lock when the process ends, however it ends, so a crash never leaves a stale lock behind.
// Beside the lock lies the name of the local socket on which the running copy takes files
// handed over by a later start.

#include <string>

class CInstanceLock
{
public:
    CInstanceLock() = default;
    ~CInstanceLock();
    CInstanceLock(const CInstanceLock &) = delete;
    CInstanceLock &operator=(const CInstanceLock &) = delete;

    // Takes the lock "<name>.lock" in $XDG_RUNTIME_DIR when that is the user's own folder that
    // no one else can write, else in "orvane" in the user's cache folder ($XDG_CACHE_HOME or
    // ~/.cache), made with mode 0700. False when another holder has it (in this process or
    // another; HeldByAnother() tells), when the name is empty or holds a '/', or when the
    // folder or file cannot be used safely (Error() says why). A lock taken earlier by this
    // object is given up first.
    bool Acquire(const std::string &name);
    // The lock file of a successful Acquire; empty otherwise.
    const std::string &Path() const;
    // After Acquire: the local socket of the copy that holds (or will hold) the lock.
    const std::string &SocketPath() const { return m_socketPath; }
    // After a failed Acquire: true when another holder has the lock.
    bool HeldByAnother() const { return m_heldByAnother; }
    // After a failed Acquire that was not another holder's: why the lock could not be used.
    const std::string &Error() const { return m_error; }

private:
    void Release();
    bool Fail(const std::string &error);

    int m_fd = -1;
    std::string m_path;
    std::string m_socketPath;
    bool m_heldByAnother = false;
    std::string m_error;
};
