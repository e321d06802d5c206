#pragma once
// The font map folder is read from the settings once per process and then kept. Every test
// starts as a new process, so a test that needs a mapping file writes the map lines it needs
// and has the engine read the folder again; the folder is shared by the tests.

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
        const CFontMapFolder &folder = Instance();
        std::ofstream(folder.m_folder.Root() + "/xml2rtffont.map", std::ios::trunc) << text;
        folder.PointTheEngineHere();
    }

private:
    CFontMapFolder() { m_folder.Create(); }

    void PointTheEngineHere() const
    {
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
