#pragma once
// Shows a run's messages and a progress bar on a terminal; off a terminal it stays quiet
// and only the per-file results are printed.

#include "app/MyConvertPara.h"

#include <cstdio>
#include <string>

class CTerminalObserver : public CConvertObserver
{
public:
    explicit CTerminalObserver(std::FILE *out);
    void ShowProgress(int32_t percent) override;
    void ShowStatus(const std::string &text) override;
    // The reports travel with the file's result and are printed with it.
    void ShowReport(const TRunReport &) override {}
    // Clears the bar before a result line is printed.
    void EndLine();
    void SetFile(const std::string &name) { m_file = name; }

private:
    void Draw();

    std::FILE *m_out;
    bool m_terminal;
    bool m_drawn = false;
    int32_t m_percent = 0;
    std::string m_status;
    std::string m_file;
};
