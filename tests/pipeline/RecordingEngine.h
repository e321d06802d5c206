#pragma once
// An engine for the driver tests: it writes nothing and records every call the page loop
// makes, and can be told to fail at a chosen step or to ask for a stop.

#include "engine/RtfEngine.h"
#include "pipeline/ConvertPara.h"

#include <string>
#include <vector>

struct TEngineScript
{
    bool m_create = true;
    bool m_init = true;
    int m_failConvertAt = 0;  // page whose ConvertPage fails
    int m_failFinishAt = 0;   // page whose FinishPage fails
    int m_stopAt = 0;         // page during whose ConvertPage a stop is requested
    std::vector<std::string> m_substitutedFonts;
    CConvertPara *m_para = nullptr;

    std::vector<std::string> m_calls;
    std::string m_xmlPath;    // the XML file the engine was made on, in the run folder
    std::string m_xmlSeen;    // its content when the engine was made
    int m_alive = 0;
};

// The script the next engine follows; set by each test.
extern TEngineScript *g_engineScript;

CRtfEngine *CreateRecordingEngine(const char *xmlPath, const char *rtfPath);
