#include "app/TerminalObserver.h"

#include <algorithm>
#include <unistd.h>

CTerminalObserver::CTerminalObserver(std::FILE *out)
    : m_out(out), m_terminal(isatty(fileno(out)) != 0)
{
}

void CTerminalObserver::ShowProgress(int32_t percent)
{
    m_percent = std::clamp(percent, 0, 100);
    Draw();
}

void CTerminalObserver::ShowStatus(const std::string &text)
{
    m_status = text;
    Draw();
}

void CTerminalObserver::Draw()
{
    if (!m_terminal)
        return;
    constexpr int kWidth = 30;
    const int filled = m_percent * kWidth / 100;
    std::fprintf(m_out, "\r\033[K[%s%s] %3d%% %s: %s", std::string(filled, '#').c_str(),
                 std::string(kWidth - filled, ' ').c_str(), m_percent, m_file.c_str(), m_status.c_str());
    std::fflush(m_out);
    m_drawn = true;
}

void CTerminalObserver::EndLine()
{
    if (m_drawn)
        std::fprintf(m_out, "\r\033[K");
    m_drawn = false;
}
