#pragma once
// The meeting point of a tab and its worker thread. The worker never touches a widget: its
// reports become queued calls on the window's thread, and a question it must ask (replace a
// file, a password) runs there while the worker waits for the answer. The window can release
// the worker for good, so that it never waits again.

#include <QObject>

#include <condition_variable>
#include <functional>
#include <mutex>

class CWorkerBridge : public QObject
{
    Q_OBJECT
public:
    // Lives on the window's thread; the window connects to the signals.
    explicit CWorkerBridge(QObject *parent = nullptr);

    // Worker side.
    void Progress(int percent);
    void Status(const QString &text);
    // Runs `question` on the window's thread and returns its answer; `fallback` once the
    // bridge is released.
    int Ask(const std::function<int()> &question, int fallback);
    // The worker's last call: the window may join the thread when it sees Finished.
    void Finish();

    // Window side.
    // Every waiting and later question gets its fallback; the worker can then always run to
    // its end.
    void Release();
    // Back to the first state for a new run.
    void Reset();

signals:
    void ProgressReported(int percent);
    void StatusReported(const QString &text);
    void Finished();

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_released = false;
    // Counts questions so that a late answer is never taken for a newer question's.
    unsigned m_asked = 0;
    unsigned m_answered = 0;
    int m_answer = 0;
};
