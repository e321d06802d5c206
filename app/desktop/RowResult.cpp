#include "app/desktop/RowResult.h"

QString ResultWord(const TRowResult &result)
{
    switch (result.m_state) {
    case TRowResult::eConverted:
        return "Converted";
    case TRowResult::eFailed:
        return "Failed";
    case TRowResult::eNotDone:
        break;
    }
    return "Not converted";
}

QString ResultTip(const QString &path, const TRowResult &result)
{
    const QString word = ResultWord(result);
    return result.m_reason.isEmpty() ? path + "\n" + word : path + "\n" + word + ": " + result.m_reason;
}

QString EndOfRunStatus(int failed)
{
    return failed == 0 ? QString("Complete") : QString("Complete; %1 file(s) not converted").arg(failed);
}
