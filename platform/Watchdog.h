#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

// A step that may wait on something outside the program forever (the window set-up waits inside the
// video library for a pointer grab that another program may hold, deaf to SIGTERM meanwhile) runs
// under a watchdog: when the step has not ended in time, the watchdog writes its message to the error
// output and ends the process with exit code 1. Nothing of the player's can be lost at such a step.
namespace platform {

class Watchdog
{
public:
    Watchdog(int seconds, std::string message);
    // Ends the watch: the step is done.
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex m_lock;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_thread;
};

} // namespace platform
