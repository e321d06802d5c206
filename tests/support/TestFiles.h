#pragma once

#include <string>
#include <vector>

// The whole content of a file as bytes; empty when it cannot be read.
std::string ReadFile(const std::string &path);

// The names in a folder, sorted, without "." and ".."; empty when it cannot be read.
std::vector<std::string> FolderEntries(const std::string &folder);
