#pragma once
// A request to stop, raised by one thread or a signal handler and read by the thread that
// works. Every stop of the program is one of these, so a stop asked from a window, from
// Ctrl-C or from a test reaches the same loops the same way.

#include <atomic>

class CStopFlag
{
public:
    // Safe in a signal handler: the flag never takes a lock.
    void Raise() { m_raised.store(true); }
    void Clear() { m_raised.store(false); }
    bool Raised() const { return m_raised.load(); }

private:
    static_assert(std::atomic<bool>::is_always_lock_free, "a stop must be raisable from a signal handler");
    std::atomic<bool> m_raised{false};
};
