#pragma once
// Output files that appear under their final name only when complete: they are written under
// a hidden name of their own beside the final one (".NAME.part-PID-XXXXXX", same folder, so
// the same file system) and renamed over the final name at the end. A crash or an interrupt
// can leave a part file, never half a file under the final name; the part name carries the
// owning process, and the first part file a process makes in a folder removes those whose
// owner is gone.

#include <string>

// Makes an empty part file (mode 0600) for `finalPath`; its path, or empty with errno set.
std::string ReservePartFile(const std::string &finalPath);
// Gives the part file the final name and the mode of a newly created file. With `replace`
// false an existing final file is left alone and the call fails with EEXIST. False with
// errno set on failure; the part file then stays where it is.
bool CommitPartFile(const std::string &partPath, const std::string &finalPath, bool replace);
