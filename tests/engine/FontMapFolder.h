#pragma once
// The font map folder is read from the settings once per process and then kept, so every
// test that needs a mapping file shares one folder, set up on first use. Each test writes
// the map lines it needs.

#include "engine/FontMap.h"
#include "platform/RunFolder.h"
#include "platform/Settings.h"

#include <cstdlib>
#include <fstream>
#include <string>

class CFontMapFolder
{
public:
    static void WriteMap(const std::string &text)
    {
        std::ofstream(Instance().m_folder.Root() + "/xml2rtffont.map", std::ios::trunc) << text;
    }

private:
    CFontMapFolder()
    {
        m_folder.Create();
        const std::string settings = m_folder.Root() + "/registry.ini";
        const char key[] = "SOFTWARE\\PDFConvert\\FontMapTest";
        CSettingsStore(settings).SetString(key, "DLL_FONT", m_folder.Root());
        const char *old = std::getenv("ORVANE_CONFIG");
        const std::string saved = old != nullptr ? old : "";
        setenv("ORVANE_CONFIG", settings.c_str(), 1);
        SetFontMapKey(key);
        LookUpFontMap("any face"); // reads and keeps the folder
        SetFontMapKey("");
        if (old != nullptr)
            setenv("ORVANE_CONFIG", saved.c_str(), 1);
        else
            unsetenv("ORVANE_CONFIG");
    }

    static CFontMapFolder &Instance()
    {
        static CFontMapFolder folder;
        return folder;
    }

    CRunFolder m_folder;
};
