#pragma once

#include <chrono>
#include <string>

namespace platform {

// What a copy of the game heard when it knocked on the socket of the copy that holds the lock.
enum class KnockAnswer
{
    // The running copy took the knock (and brings its window forward).
    Answered,
    // Something listens there but did not answer in time: a copy that is stopped or hangs.
    Silent,
    // Nothing listens there (no socket, or its copy is gone).
    NoListener
};

// Knocks on the single-instance socket at path the way the toolkit's IPC client connects (the copy that
// runs answers with KnockServer), sends it an empty command and hangs up. Waits at most
// patience for the answer; while nothing listens it keeps trying for that long when waitForListener is
// set (a copy that has just taken the lock opens its socket a moment later), otherwise it gives up at once.
// Never blocks longer than patience, whatever the other side does.
KnockAnswer KnockOnSocket(const std::string& path, const std::string& topic, std::chrono::milliseconds patience,
                          bool waitForListener);

} // namespace platform
