/*
 * Turns a file's result into the word shown in its row, the tooltip under its path, and the status
 * at the end of a run.
 */
#include "app/desktop/FileResult.h"

QString ResultWord(const TFileResult &result)
{
    switch (result.m_state) {
    case TFileResult::eConverted:
        return "Converted";
    case TFileResult::eFailed:
        return "Failed";
    case TFileResult::eNotDone:
        break;
    }
    // eNotDone breaks out of the switch to reach this word.
    return "Not converted";
}

QString ResultTip(const QString &path, const TFileResult &result)
{
    const QString word = ResultWord(result);
    return result.m_reason.isEmpty() ? path + "\n" + word : path + "\n" + word + ": " + result.m_reason;
}

QString EndOfRunStatus(int failed)
{
    return failed == 0 ? QString("Complete") : QString("Complete; %1 file(s) not converted").arg(failed);
}
