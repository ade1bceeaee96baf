#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform {
// Starts a program with an argument vector (no shell is involved) and does not wait for it to end.
// A program name without "/" is looked up in PATH. arguments do not include the program itself;
// each reaches the program exactly as given (blanks, quotes and all). Returns false when the
// program could not be started (missing, not executable, no process available).
//
// The program runs detached: in a session of its own, with default signal handling, an empty
// signal mask and only the standard descriptors 0-2 of this process, and re-parented away from this process, so it
// outlives the game and never remains as a zombie of it.
bool SpawnDetached(const std::string& program, const std::vector<std::string>& arguments);

// The same for a prepared, null-terminated argument vector whose first entry is the program's
// name as it should see it (argv[0]). It allocates no heap memory and takes no lock that a
// crashed thread could hold, so the crash handler may call it once it has built the vector.
bool SpawnDetachedPrepared(const char* program, char* const argv[]);
// The prepared form for a fixed array. It takes the array by reference so that a call such as
// SpawnDetached("xdg-open", {}) still means "no arguments" and never a null vector.
template <std::size_t Count> bool SpawnDetached(const char* program, char* const (&argv)[Count])
{
    return SpawnDetachedPrepared(program, argv);
}
} // namespace platform
