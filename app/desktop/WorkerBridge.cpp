/*
 * Reports are re-emitted as signals; Ask posts its question to the bridge's thread as a queued
 * call and blocks on the condition variable until that question is answered or the bridge is
 * released. Release and Reset flip the shared flag under the same mutex.
 */
#include "app/desktop/WorkerBridge.h"

#include <QMetaObject>

CWorkerBridge::CWorkerBridge(QObject *parent)
    : QObject(parent)
{
}

void CWorkerBridge::Progress(int percent)
{
    emit ProgressReported(percent);
}

void CWorkerBridge::Status(const QString &text)
{
    emit StatusReported(text);
}

int CWorkerBridge::Ask(const std::function<int()> &question, int fallback)
{
    unsigned ticket;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_released)
            return fallback;
        // A new number per question: a late answer to released question 1 never satisfies question
        // 2.
        ticket = ++m_asked;
    }
    QMetaObject::invokeMethod(
        this,
        [this, question, ticket] {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_released)
                    return;
            }
            // The question runs outside the lock, so Release can proceed while it is open.
            const int answer = question();
            std::lock_guard<std::mutex> lock(m_mutex);
            m_answer = answer;
            m_answered = ticket;
            m_changed.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this, ticket] { return m_answered == ticket || m_released; });
    return m_answered == ticket ? m_answer : fallback;
}

void CWorkerBridge::Finish()
{
    emit Finished();
}

void CWorkerBridge::Release()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_released = true;
    m_changed.notify_all();
}

void CWorkerBridge::Reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The question counters are left alone, so ticket numbers keep rising across runs.
    m_released = false;
}
