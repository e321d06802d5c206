/*
 * Builds the parallel lists the batch converts. Command-line paths come first, then the entries of
 * a --files-from list. With -r, a depth-first walk replaces each folder by the PDFs found below
 * it. Each kept file gets, at the same index of m_subFolders, the folder it sat in below the given
 * one, empty for paths given directly.
 */
#include "app/InputList.h"

#include <algorithm>
#include <dirent.h>
#include <fstream>
#include <iostream>
#include <sys/stat.h>

namespace {

bool IsPdfName(const std::string &name)
{
    // Needs a name before the extension, so ".pdf" alone is refused. "a.PDF" is accepted because
    // the last four characters are lowered first.
    if (name.size() < 5)
        return false;
    std::string extension = name.substr(name.size() - 4);
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
    return extension == ".pdf";
}

bool IsFolder(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> SortedEntries(const std::string &folder)
{
    std::vector<std::string> names;
    DIR *dir = opendir(folder.c_str());
    // A folder that cannot be opened adds nothing and raises no error.
    if (!dir)
        return names;
    // Names starting with a dot are skipped, including "." and "..". The byte-wise sort below puts
    // "B.pdf" before "a.pdf".
    while (const dirent *entry = readdir(dir))
        if (entry->d_name[0] != '.')
            names.push_back(entry->d_name);
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// The walk below FindPdfsBelow; `relative` is the path of `folder` below the top.
void Walk(const std::string &folder, const std::string &relative, std::vector<std::string> &files,
          std::vector<std::string> &subFolders)
{
    for (const std::string &name : SortedEntries(folder)) {
        const std::string path = folder + "/" + name;
        struct stat link;
        // lstat does not follow links, so only real folders are walked and no link can lead the
        // walk round in a circle. A link is kept like a file unless it leads to a folder.
        if (lstat(path.c_str(), &link) != 0)
            continue;
        if (S_ISDIR(link.st_mode)) {
            Walk(path, relative.empty() ? name : relative + "/" + name, files, subFolders);
        } else if (!S_ISLNK(link.st_mode) || !IsFolder(path)) {
            if (IsPdfName(name)) {
                files.push_back(path);
                subFolders.push_back(relative);
            }
        }
    }
}

} // namespace

void ReadFileList(std::istream &in, bool nulSeparated, std::vector<std::string> &files)
{
    std::string entry;
    while (std::getline(in, entry, nulSeparated ? '\0' : '\n')) {
        // Only line mode strips a carriage return, so "a.pdf\r\n" gives "a.pdf".
        if (!nulSeparated && !entry.empty() && entry.back() == '\r')
            entry.pop_back();
        if (!entry.empty())
            files.push_back(entry);
    }
}

void FindPdfsBelow(const std::string &folder, std::vector<std::string> &files, std::vector<std::string> &subFolders)
{
    std::string top = folder;
    // Trailing slashes go so that "docs//" yields "docs/x.pdf"; a lone "/" stays as it is.
    while (top.size() > 1 && top.back() == '/')
        top.pop_back();
    Walk(top, std::string(), files, subFolders);
}

bool ExpandInputs(TPdf2WordOptions &options, std::string &error)
{
    // Copied first because m_files is cleared and rebuilt below; list entries follow the
    // command-line ones.
    std::vector<std::string> given = options.m_files;
    if (!options.m_filesFrom.empty()) {
        std::ifstream file;
        if (options.m_filesFrom != "-")
            file.open(options.m_filesFrom, std::ios::binary);
        std::istream &in = options.m_filesFrom == "-" ? std::cin : file;
        if (!in) {
            error = "cannot read the list of files '" + options.m_filesFrom + "'";
            return false;
        }
        ReadFileList(in, options.m_nulSeparated, given);
    }
    options.m_files.clear();
    options.m_subFolders.clear();
    for (const std::string &path : given) {
        // Without -r, or for a path that is no folder, the path stays as given, even one that does
        // not exist.
        if (options.m_recursive && IsFolder(path)) {
            FindPdfsBelow(path, options.m_files, options.m_subFolders);
            continue;
        }
        options.m_files.push_back(path);
        options.m_subFolders.emplace_back();
    }
    return true;
}
