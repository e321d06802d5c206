#pragma once
// The optional font mapping file "xml2rtffont.map": plain text, one "face=installed face"
// line per face, keys compared case-sensitively, no comments and no quoting. It lives in the
// folder that the settings value "DLL_FONT" names, under a key the conversion request gives.

#include <string>

// The settings key whose "DLL_FONT" value names the map folder. The conversion driver sets it
// from the request before the document is created; empty (the default) means no map.
void SetFontMapKey(const std::string &key);

// The installed face that the mapping file gives for `name`, trimmed of white space; empty
// when there is no map folder, no file or no line for the name. The folder is read from the
// settings on first use and kept for the rest of the process once it is not empty.
std::string LookUpFontMap(const std::string &name);

// Everything after "key=" on the lines of `file` that start with it, joined in file order
// (line ends removed, "\r\n" as well as "\n"). Empty when the path is empty or the file cannot
// be read.
std::string ReadMapValue(const std::string &file, const std::string &key);
