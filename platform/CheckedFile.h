#pragma once
// A file whose every write is checked: short writes are continued, the first failure is kept
// with its errno, and closing flushes the data to the disk (fsync) before it counts as written.
// A full disk therefore shows as a failed file, never as a shorter one.

#include <cstddef>
#include <string>

class CCheckedFile
{
public:
    CCheckedFile() = default;
    // Closes without the sync when Close() was not called.
    ~CCheckedFile();
    CCheckedFile(const CCheckedFile &) = delete;
    CCheckedFile &operator=(const CCheckedFile &) = delete;

    // Creates or truncates `path` (mode 0666 less the umask). A symbolic link under that name
    // is refused (ELOOP) rather than followed.
    bool Open(const std::string &path);
    bool IsOpen() const { return m_fd >= 0; }
    // False once any write failed; later writes are skipped.
    bool Write(const char *data, size_t size);
    bool Write(const std::string &text) { return Write(text.data(), text.size()); }
    // Syncs and closes; false when any write, the sync or the close failed.
    bool Close();
    // errno of the first failure; 0 while none.
    int Error() const { return m_error; }

private:
    bool Fail(int error);

    int m_fd = -1;
    int m_error = 0;
};

// Lets checked writes of this process put only `bytes` more bytes on the disk; the write
// that would go past them fails with ENOSPC, as on a full disk. A negative value lifts the
// limit. Tests use it to run the real conversion against a full disk.
void SetCheckedWriteLimit(long long bytes);
