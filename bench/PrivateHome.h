#pragma once

// A host benchmark's own home: a fresh folder under /tmp holding the XDG folders, so it never reads
// or writes the user's settings, profiles or graphics cache; drivers without a window or sound unless
// the caller's environment names others, and the data folder of the build tree.

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

namespace benchsupport {

// The folder, or nothing when it could not be made. `pattern` ends in "XXXXXX".
inline std::optional<std::string> MakePrivateHome(std::string pattern)
{
    if (mkdtemp(pattern.data()) == nullptr)
        return std::nullopt;
    const std::string home = pattern;
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        std::filesystem::create_directories(home + "/" + variable);
        setenv(variable, (home + "/" + variable).c_str(), 1);
    }
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("MARROWDALE_DATA_DIR", MARROWDALE_BENCH_DATA_DIR, 0);
    return home;
}

} // namespace benchsupport
