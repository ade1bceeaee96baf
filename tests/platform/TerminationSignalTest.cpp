// SIGTERM and SIGINT only note the request: the flag is set, and a wait on the game's input wakes at once.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <poll.h>

#include "platform/InputWait.h"
#include "platform/TerminationSignal.h"

namespace {
bool IsReadable(int descriptor)
{
    pollfd watched{descriptor, POLLIN, 0};
    return ::poll(&watched, 1, 0) == 1;
}
} // namespace

TEST(TerminationSignalTest, ASignalIsNotedAndWakesAWaitUntilDrained)
{
    platform::CatchTerminationSignals();
    ASSERT_GE(platform::TerminationDescriptor(), 0);
    for (const int signalNumber : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signalNumber);
        platform::DrainTerminationDescriptor();
        ASSERT_FALSE(IsReadable(platform::TerminationDescriptor()));
        ASSERT_EQ(std::raise(signalNumber), 0) << "the process lives on";
        EXPECT_TRUE(platform::IsTerminationRequested());
        EXPECT_TRUE(IsReadable(platform::TerminationDescriptor()));
        // A wait for input on a descriptor that never has any returns at once, and drains the request.
        const auto started = std::chrono::steady_clock::now();
        EXPECT_TRUE(platform::WaitUntilReadable(-1, 30'000));
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
        EXPECT_FALSE(IsReadable(platform::TerminationDescriptor()));
        EXPECT_TRUE(platform::IsTerminationRequested()) << "the flag stays";
    }
}
