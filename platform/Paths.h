#pragma once
// File names and files. Paths are plain byte strings with '/' between components; blanks,
// quotes, '$', leading dashes and non-ASCII bytes in them mean nothing special anywhere here.

#include <string>

// The folder of the running program, symbolic links resolved, without a trailing slash.
// Empty if the system cannot tell.
std::string ExecutableDir();
// A read-only file shipped with the program: beside the executable, else in the install's
// share/orvane folder (../share/orvane from the executable). Empty when neither has it.
std::string FindResource(const std::string &name);
// Copies the bytes of `from` over `to`, replacing what was there. On failure no partial
// target is left behind. Copying a file onto itself fails and leaves it untouched; a symbolic
// link under the target's name is refused, never followed.
bool CopyFileTo(const std::string &from, const std::string &to);
// "a/b/c.pdf" gives "c.pdf"; trailing slashes are ignored ("a/b/" gives "b"); "/" gives "/".
std::string LastComponent(const std::string &path);
// "a/b/c.pdf" gives "a/b"; "/c.pdf" gives "/"; a bare name ("c.pdf") gives "".
std::string ParentFolder(const std::string &path);
// "a/b//" gives "a/b"; "//" gives "/".
std::string WithoutTrailingSlashes(const std::string &path);
// True when the file system of `folder` has (next to) no room left for an ordinary user: what
// made a child program's writes fail there, since such programs seldom say it themselves.
bool FolderIsFull(const std::string &folder);
// $TMPDIR when set and not empty (trailing slashes dropped), else "/tmp".
std::string TempRoot();
