/*
 * Resolves font names through an optional map file. The folder is read lazily from the settings
 * under the key set by SetFontMapKey and cached in the engine state. Each lookup reads the file
 * again and trims the value.
 */
#include "engine/FontMap.h"

#include "engine/EngineState.h"
#include "platform/Settings.h"

#include <fstream>

namespace
{

const char kMapFile[] = "xml2rtffont.map";
const char kFolderValue[] = "DLL_FONT";
const char kBlanks[] = " \t\r\n\v\f";

const std::string &MapFolder()
{
    TEngineState &state = EngineState();
    // The folder is cached only when non-empty, so a missing settings value is looked up again on
    // each call.
    if (state.m_fontMapFolder.empty() && !state.m_fontMapKey.empty()) {
        std::string folder;
        if (CSettingsStore().GetString(state.m_fontMapKey, kFolderValue, folder))
            state.m_fontMapFolder = folder;
    }
    return state.m_fontMapFolder;
}

std::string Trimmed(const std::string &text)
{
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos)
        return std::string();
    // "  Arial \r" gives "Arial", and a blank-only text gives an empty string.
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

} // namespace

void SetFontMapKey(const std::string &key)
{
    EngineState().m_fontMapKey = key;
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
        // Repeated keys are concatenated, so "A=x" then "A=y" gives "xy". A line that is only "A="
        // adds nothing.
        if (!line.empty() && line.compare(0, prefix.size(), prefix) == 0)
            value += line.substr(prefix.size());
    }
    return value;
}
