// The main of the GoogleTest programs: every test starts from the process state a new process
// has (engine/EngineState.h), whatever the tests before it changed, so no test resets it by
// hand or depends on the order the tests run in.

#include "engine/EngineState.h"

#include <gtest/gtest.h>

namespace {

class CProcessStateEnvironment : public testing::Environment
{
public:
    void SetUp() override { ResetEngineState(); }
    void TearDown() override { ResetEngineState(); }
};

class CResetBeforeEachTest : public testing::EmptyTestEventListener
{
public:
    void OnTestStart(const testing::TestInfo &) override { ResetEngineState(); }
};

} // namespace

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new CProcessStateEnvironment);
    testing::UnitTest::GetInstance()->listeners().Append(new CResetBeforeEachTest);
    return RUN_ALL_TESTS();
}
