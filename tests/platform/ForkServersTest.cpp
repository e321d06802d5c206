#include "platform/ForkServers.h"
#include "platform/RunFolder.h"
#include "platform/Sanitizer.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <thread>
#include <unistd.h>

namespace
{

// The children's work, chosen by the first argument.
int Work(const std::vector<std::string> &args)
{
    const std::string &what = args.at(0);
    if (what == "print") {
        for (size_t i = 1; i < args.size(); ++i)
            std::printf("%s|", args[i].c_str());
        std::fprintf(stderr, "to the log");
        return 0;
    }
    if (what == "variable") {
        const char *value = std::getenv(args.at(1).c_str());
        std::printf("%s", value ? value : "(unset)");
        return 0;
    }
    if (what == "input") {
        std::cout << std::cin.rdbuf();
        return 0;
    }
    if (what == "exit")
        return std::atoi(args.at(1).c_str());
    if (what == "signal")
        raise(std::atoi(args.at(1).c_str()));
    if (what == "sleep")
        sleep(30);
    if (what == "deaf") {
        signal(SIGINT, SIG_IGN);
        sleep(30);
    }
    if (what == "allocate") {
        void *block = std::malloc(512u << 20);
        std::free(block);
        return block ? 0 : 3;
    }
    return 100;
}

class PlatformForkServers : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.Create()); }

    // Runs the work with stdout and stderr in files of the run folder.
    TProcessResult Run(CForkServers &servers, const std::vector<std::string> &args, TProcessOptions opt = {})
    {
        opt.m_stdoutPath = m_folder.Tmpd() + "/out.txt";
        opt.m_stderrPath = m_folder.Tmpd() + "/err.txt";
        return servers.Run(args, opt);
    }
    std::string Out() const { return ReadText(m_folder.Tmpd() + "/out.txt"); }
    std::string Err() const { return ReadText(m_folder.Tmpd() + "/err.txt"); }

    CRunFolder m_folder;
};

} // namespace

TEST_F(PlatformForkServers, ChildrenGetTheirArgumentsStreamsEnvironmentAndInput)
{
    CForkServers servers;
    ASSERT_TRUE(servers.Start(1, Work));
    EXPECT_TRUE(Run(servers, {"print", "a b", "", "-x"}).Succeeded());
    EXPECT_EQ(Out(), "a b||-x|");
    EXPECT_EQ(Err(), "to the log");

    TProcessOptions opt;
    opt.m_extraEnv = {"ORVANE_TEST_VALUE=x=1"};
    EXPECT_TRUE(Run(servers, {"variable", "ORVANE_TEST_VALUE"}, opt).Succeeded());
    EXPECT_EQ(Out(), "x=1");
    // Set for one child only: the server's next child starts without it.
    EXPECT_TRUE(Run(servers, {"variable", "ORVANE_TEST_VALUE"}).Succeeded());
    EXPECT_EQ(Out(), "(unset)");

    opt = {};
    opt.m_stdinText = "pass word\n";
    EXPECT_TRUE(Run(servers, {"input"}, opt).Succeeded());
    EXPECT_EQ(Out(), "pass word\n");
    EXPECT_TRUE(Run(servers, {"input"}).Succeeded());
    EXPECT_EQ(Out(), "");
}

// Exit codes and signals come back as RunProcess reports them; the time limit, the stop flag
// and the memory cap hold.
TEST_F(PlatformForkServers, EndsAreReportedAndLimitsHold)
{
    CForkServers servers;
    ASSERT_TRUE(servers.Start(1, Work));
    TProcessResult r = Run(servers, {"exit", "7"});
    EXPECT_EQ(r.m_kind, TProcessResult::Exited);
    EXPECT_EQ(r.m_exitCode, 7);
    EXPECT_GT(r.m_peakKb, 0);

    r = Run(servers, {"signal", std::to_string(SIGTERM)});
    EXPECT_EQ(r.m_kind, TProcessResult::Crashed);
    EXPECT_EQ(r.m_signal, SIGTERM);

    TProcessOptions opt;
    opt.m_timeoutSeconds = 1;
    EXPECT_EQ(Run(servers, {"sleep"}, opt).m_kind, TProcessResult::TimedOut);

    CStopFlag stop;
    stop.Raise();
    opt = {};
    opt.m_stop = &stop;
    r = Run(servers, {"sleep"}, opt);
    EXPECT_EQ(r.m_kind, TProcessResult::Crashed);
    EXPECT_EQ(r.m_signal, SIGINT);

    // A sanitized build runs its copies without the cap, which it could not live under.
    opt = {};
    opt.m_maxMemoryMb = 256;
    EXPECT_EQ(Run(servers, {"allocate"}, opt).m_exitCode, kAddressSanitized ? 0 : 3);
    EXPECT_TRUE(Run(servers, {"allocate"}).Succeeded());
}

// A child that does not end on the stop's SIGINT is killed kStopGraceMs later.
TEST_F(PlatformForkServers, AStopEndsAChildThatIgnoresIt)
{
    CForkServers servers;
    ASSERT_TRUE(servers.Start(1, Work));
    CStopFlag stop;
    stop.Raise();
    TProcessOptions opt;
    opt.m_stop = &stop;
    const auto start = std::chrono::steady_clock::now();
    const TProcessResult r = Run(servers, {"deaf"}, opt);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(r.m_kind, TProcessResult::Crashed);
    EXPECT_EQ(r.m_signal, SIGKILL);
    EXPECT_LT(seconds, kStopGraceMs / 1000.0 + 1.0);
}

// More callers than servers: each server takes one child at a time, the others wait their turn.
TEST_F(PlatformForkServers, CallersShareTheServers)
{
    CForkServers servers;
    ASSERT_TRUE(servers.Start(2, Work));
    std::vector<int> codes(5, -1);
    std::vector<std::thread> callers;
    for (int i = 0; i < 5; ++i)
        callers.emplace_back([&, i] { codes[i] = servers.Run({"exit", std::to_string(i)}, {}).m_exitCode; });
    for (std::thread &caller : callers)
        caller.join();
    EXPECT_EQ(codes, (std::vector<int>{0, 1, 2, 3, 4}));
}
