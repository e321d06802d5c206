#pragma once
// The meeting point of a tab and its worker thread. The worker never touches a widget: its
// reports become queued calls on the window's thread, and a question it must ask (replace a
// file, a password) runs there while the worker waits for the answer. The window can hold the
// worker at its next report while it asks whether to stop, and can release it for good.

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

    // Worker side. Each report first waits while the window holds the worker.
    void Progress(int percent);
    void Status(const QString &text);
    // Runs `question` on the window's thread and returns its answer; `fallback` once the
    // bridge is released.
    int Ask(const std::function<int()> &question, int fallback);
    // The worker's last call: the window may join the thread when it sees Finished.
    void Finish();

    // Window side.
    void Hold();
    void Resume();
    // Every waiting and later question gets its fallback and no hold applies any more; the
    // worker can then always run to its end.
    void Release();
    // Back to the first state for a new run.
    void Reset();

signals:
    void ProgressReported(int percent);
    void StatusReported(const QString &text);
    void Finished();

private:
    void WaitWhileHeld();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_held = false;
    bool m_released = false;
    // Counts questions so that a late answer is never taken for a newer question's.
    unsigned m_asked = 0;
    unsigned m_answered = 0;
    int m_answer = 0;
};
