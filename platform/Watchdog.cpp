#include "platform/Watchdog.h"

#include <chrono>
#include <unistd.h>

namespace platform {

Watchdog::Watchdog(int seconds, std::string message)
{
    m_thread = std::thread([this, seconds, message = std::move(message)] {
        std::unique_lock<std::mutex> guard(m_lock);
        if (m_done.wait_for(guard, std::chrono::seconds(seconds), [this] { return m_finished; }))
            return;
        const std::string line = message + "\n";
        (void)!::write(STDERR_FILENO, line.data(), line.size());
        // The main thread is stuck inside a library: no clean way out is left.
        ::_exit(1);
    });
}

Watchdog::~Watchdog()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_finished = true;
    }
    m_done.notify_all();
    m_thread.join();
}

} // namespace platform
