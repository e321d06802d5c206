#include "engine/FontMap.h"

#include "platform/Settings.h"

#include <fstream>

namespace
{

const char kMapFile[] = "xml2rtffont.map";
const char kFolderValue[] = "DLL_FONT";
const char kBlanks[] = " \t\r\n\v\f";

std::string g_mapKey;
std::string g_mapFolder;

const std::string &MapFolder()
{
    if (g_mapFolder.empty() && !g_mapKey.empty()) {
        std::string folder;
        if (CSettingsStore().GetString(g_mapKey, kFolderValue, folder))
            g_mapFolder = folder;
    }
    return g_mapFolder;
}

std::string Trimmed(const std::string &text)
{
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

} // namespace

void SetFontMapKey(const std::string &key)
{
    g_mapKey = key;
}

std::string LookUpFontMap(const std::string &name)
{
    const std::string &folder = MapFolder();
    if (folder.empty())
        return std::string();
    return Trimmed(ReadMapValue(folder + "/" + kMapFile, name));
}

std::string ReadMapValue(const std::string &file, const std::string &key)
{
    std::string value;
    if (file.empty())
        return value;
    std::ifstream in(file);
    const std::string prefix = key + "=";
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line.compare(0, prefix.size(), prefix) == 0)
            value += line.substr(prefix.size());
    }
    return value;
}
