/*
 * Turns a run's per-file results into text: the word for a state, a row tooltip, the end-of-run
 * status line and the lines appended to the run log. AppendRunLog pairs files and results by
 * index.
 */
#include "app/desktop/RowResult.h"

#include "app/desktop/FailureDlg.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

const char *const g_runLogName = "orvane-pdf-converter.log";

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
    // Reached for eNotDone and for any value outside the three states.
    return "Not converted";
}

QString ResultTip(const QString &path, const TRowResult &result)
{
    const QString word = ResultWord(result);
    return result.m_reason.isEmpty() ? path + "\n" + word : path + "\n" + word + ": " + result.m_reason;
}

QString EndOfRunStatus(int failed)
{
    return failed == 0 ? QString("Complete") : QString("Complete; %1 not converted").arg(FileCount(failed));
}

QString AppendRunLog(const QString &folder, const QStringList &files, const std::vector<TRowResult> &results)
{
    if (folder.isEmpty())
        return "no log folder is set";
    if (!QDir().mkpath(folder))
        return "the folder " + folder + " cannot be made";
    QFile log(QDir(folder).filePath(g_runLogName));
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return log.fileName() + ": " + log.errorString();
    // One time stamp for every line of this run.
    const QString time = QDateTime::currentDateTime().toString(Qt::ISODate);
    QString lines;
    // Writes only as many lines as the shorter of the two lists.
    for (int i = 0; i < files.size() && i < int(results.size()); ++i) {
        const TRowResult &result = results[size_t(i)];
        QString reason = result.m_reason;
        // Line breaks in a reason become "; ", so each file stays on one log line.
        reason.replace('\n', "; ");
        lines += time + "  " + ResultWord(result) + "  " + files[i] + (reason.isEmpty() ? "" : ": " + reason) + "\n";
    }
    const QByteArray bytes = lines.toUtf8();
    // A short write or a failed flush returns the file's error text.
    if (log.write(bytes) != bytes.size() || !log.flush())
        return log.fileName() + ": " + log.errorString();
    return QString();
}
