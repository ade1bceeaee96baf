/*
 * Runs each step in a forked child, since the watchdog ends the whole process and would take the
 * test runner with it. The child's standard error goes into a pipe, and the parent compares the
 * exit code and the text with what the case expects.
 */
#include "platform/Watchdog.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// A step that hangs ends the process after the watchdog's time, with its message and a failure code;
// a step that ends in time leaves the process alone.
TEST(WatchdogTest, AStepThatHangsEndsTheProcessInTime)
{
    struct Case
    {
        const char* what;
        int stepMilliseconds;
        int expectedExit;
    };
    const Case cases[] = {{"hangs", 60000, 1}, {"ends in time", 10, 0}};
    for (const Case& c : cases) {
        int output[2];
        ASSERT_EQ(::pipe(output), 0);
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::dup2(output[1], STDERR_FILENO);
            {
                // The inner scope destroys the watchdog before _exit, so a step that ended in time
                // is no longer watched.
                platform::Watchdog watch(1, "marrowdale: the window could not be set up");
                std::this_thread::sleep_for(std::chrono::milliseconds(c.stepMilliseconds));
            }
            ::_exit(0);
        }
        ::close(output[1]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
        char text[256] = {};
        // Reading after waitpid works because the short message fits in the pipe's buffer. With
        // the parent's write end closed and the child gone, a silent child gives a length of 0
        // here instead of blocking.
        const ssize_t length = ::read(output[0], text, sizeof text - 1);
        ::close(output[0]);
        ASSERT_TRUE(WIFEXITED(status)) << c.what;
        EXPECT_EQ(WEXITSTATUS(status), c.expectedExit) << c.what;
        EXPECT_LT(seconds.count(), 30) << c.what;
        const std::string said(text, std::size_t(length > 0 ? length : 0));
        EXPECT_EQ(said, c.expectedExit != 0 ? "marrowdale: the window could not be set up\n" : "") << c.what;
    }
}
