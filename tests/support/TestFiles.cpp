/*
 * Reads a whole file as bytes through its stream buffer, and lists a folder's entries with POSIX
 * opendir and readdir.
 */
#include "tests/support/TestFiles.h"

#include <algorithm>
#include <dirent.h>
#include <fstream>
#include <sstream>

std::string ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> FolderEntries(const std::string &folder)
{
    std::vector<std::string> names;
    if (DIR *dir = opendir(folder.c_str())) {
        while (const dirent *entry = readdir(dir))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                names.push_back(entry->d_name);
        closedir(dir);
    }
    // readdir returns names in no fixed order, so sorting makes the list the same on every run.
    std::sort(names.begin(), names.end());
    return names;
}
