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

// Progress statuses go into the bar line; any other message (a notice such as pictures being
// left out) is worth a line of its own, on a terminal or not.
void CTerminalObserver::ShowStatus(const std::string &text)
{
    static const char *const kProgress[] = {"Converting page ", "Reading the text", "Processing #", "Making the ."};
    for (const char *prefix : kProgress)
        if (text.rfind(prefix, 0) == 0) {
            m_status = text;
            Draw();
            return;
        }
    EndLine();
    std::fprintf(m_out, "%s: %s\n", m_file.c_str(), text.c_str());
    std::fflush(m_out);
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
