#pragma once
// Children that start prepared. A function of this program runs in a process of its own that
// is forked, not executed: it begins with the libraries loaded and whatever this process set
// up before (the fonts known, say) instead of paying for all of it again for every file. The
// children are forked by servers, copies of this process made while it still had one thread
// (so the copies hold no lock of a thread that is not there); each server runs one child at a
// time and reports how it ended. A child leads a process group of its own, dies with its
// server, and the server with us.

#include "platform/Process.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <vector>

class CForkServers
{
public:
    // The child's work: its arguments in, its exit code out.
    using TWork = std::function<int(const std::vector<std::string> &args)>;

    CForkServers() = default;
    ~CForkServers();
    CForkServers(const CForkServers &) = delete;
    CForkServers &operator=(const CForkServers &) = delete;

    // Makes `count` servers for `work`. Call while this process has only one thread, and from
    // the thread that outlives the servers: their death signal follows the thread that made
    // them, not the process. False when not one could be made.
    bool Start(size_t count, TWork work);
    // Runs `work(args)` in a new child of a free server (waiting for one while all are busy),
    // under the options of RunProcess apart from m_workDir and m_groupDiesWithUs.
    TProcessResult Run(const std::vector<std::string> &args, const TProcessOptions &opt);

private:
    struct TServer
    {
        pid_t m_pid = -1;
        int m_socket = -1;
        bool m_busy = false;
    };

    TServer *Acquire();
    void Release(TServer *server);

    std::vector<TServer> m_servers;
    std::mutex m_mutex;
    std::condition_variable m_freed;
};
