#pragma once
// What a run did with each listed file. The lists keep their files after a run and show this
// on each row, so the same files can be converted again, to another format or after a fix.

#include <QString>
#include <QStringList>

#include <vector>

struct TRowResult
{
    enum EState { eNotDone, eConverted, eFailed };
    EState m_state = eNotDone;
    // Why the file failed, or why it was left alone; may be empty.
    QString m_reason;
};

// "Converted", "Failed" or "Not converted".
QString ResultWord(const TRowResult &result);
// A row's tooltip: the whole path, and below it the result with its reason.
QString ResultTip(const QString &path, const TRowResult &result);
// The status line at the end of a run that was not stopped.
QString EndOfRunStatus(int failed);

// The log each run appends to, in the folder the settings name.
extern const char *const g_runLogName;
// Appends one line per file to the log in `folder`, which is made when missing: the time, the
// result, the file and the reason when there is one. Empty when written, else why not.
QString AppendRunLog(const QString &folder, const QStringList &files, const std::vector<TRowResult> &results);
