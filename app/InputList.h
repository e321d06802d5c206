#pragma once
// The files of an orvane-pdf2word call as the user gave them: on the command line, in a list
// (--files-from, a file or standard input), or as folders whose PDFs all convert (-r).

#include "app/Pdf2WordOptions.h"

#include <istream>
#include <string>
#include <vector>

// Adds the paths of the list in `in` (one a line, or NUL-separated) to `files`; empty entries
// and a line's carriage return are left out.
void ReadFileList(std::istream &in, bool nulSeparated, std::vector<std::string> &files);

// Every PDF below `folder` (by name, any case), in name order, with the folder it sits in
// relative to `folder` ("" at the top); hidden entries and symbolic links to folders are skipped.
void FindPdfsBelow(const std::string &folder, std::vector<std::string> &files, std::vector<std::string> &subFolders);

// Reads the --files-from list and, with -r, replaces each folder by the PDFs below it; fills
// m_subFolders. False with the reason when the list cannot be read.
bool ExpandInputs(TPdf2WordOptions &options, std::string &error);
