/*
 * Supplies the engine that the driver tests get from their factory: each call the page loop makes
 * is appended as text to the shared script's call list, and the script decides whether an engine
 * is made, what Init returns, which page fails and on which page a stop is raised. The live count
 * rises in the constructor and falls after the destructor has recorded "delete".
 */
#include "RecordingEngine.h"

#include "tests/support/TestFiles.h"

TEngineScript *g_engineScript = nullptr;

namespace {

class CRecordingEngine : public CRtfEngine
{
public:
    explicit CRecordingEngine(TEngineScript &script) : m_script(script) { ++m_script.m_alive; }
    ~CRecordingEngine() override
    {
        Record("delete");
        --m_script.m_alive;
    }

    int Init() override
    {
        Record("Init");
        return m_script.m_init;
    }
    void SetLayoutMode(uint8_t mode) override { Record("SetLayoutMode " + std::to_string(mode)); }
    int ConvertPage(int32_t page) override
    {
        Record("ConvertPage " + std::to_string(page));
        if (page == m_script.m_stopAt && m_script.m_para)
            m_script.m_para->m_stop.Raise();
        return page != m_script.m_failConvertAt;
    }
    int AddPageGraphics(const CRtfShpObjectArray &graphics) override
    {
        Record("AddPageGraphics " + std::to_string(graphics.size()));
        return 0;
    }
    int FinishPage(uint8_t position) override
    {
        Record("FinishPage " + std::to_string(position));
        // FinishPage is given a position, not a page, so it fails for the page last passed to
        // ConvertPage; an m_failFinishAt of 0 turns this off.
        return m_script.m_failFinishAt == 0 || m_script.m_failFinishAt != LastPage();
    }
    int SaveAs(const char *path) override
    {
        Record(std::string("SaveAs ") + path);
        return 1;
    }
    std::vector<std::string> SubstitutedFonts() const override { return m_script.m_substitutedFonts; }

private:
    void Record(const std::string &call)
    {
        m_script.m_calls.push_back(call);
        // rfind at 0 tests for the prefix, and "ConvertPage " is 12 characters long, so substr(12)
        // is the page number.
        if (call.rfind("ConvertPage ", 0) == 0)
            m_lastPage = std::stoi(call.substr(12));
    }
    int LastPage() const { return m_lastPage; }

    TEngineScript &m_script;
    int m_lastPage = 0;
};

} // namespace

CRtfEngine *CreateRecordingEngine(const char *xmlPath, const char *)
{
    if (!g_engineScript || !g_engineScript->m_create)
        return nullptr;
    g_engineScript->m_xmlPath = xmlPath;
    g_engineScript->m_xmlSeen = ReadFile(xmlPath);
    return new CRecordingEngine(*g_engineScript);
}
