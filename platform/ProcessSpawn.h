#pragma once

#include <string>
#include <vector>

namespace platform
{
// Starts a program with an argument vector (no shell is involved), without waiting for it.
// arguments do not include the program itself. Returns false when it could not be started.
// Safe to call from the crash handler: it allocates nothing after the argument vector is built
// by the caller when called through SpawnDetachedPrepared.
bool SpawnDetached(const std::string& program, const std::vector<std::string>& arguments);
} // namespace platform
