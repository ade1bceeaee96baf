#pragma once

// What the tests that play on the game host set up besides the host: the game screen's resource
// scripts, the player Ada in the test's home and the level files she plays.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/model/GameProgress.h"
#include "game/model/LevelSettings.h"
#include "tests/game/model/BoardPictures.h"
#include "tests/support/GameMainStarts.h"

namespace playscreentest {

inline const char* const kResourceScripts[] = {"resources-loadingwindow.krc",
                                               "fonts.krc",
                                               "resources-processed.krc",
                                               "development-only.krc",
                                               "resources-frontend.krc",
                                               "game-screen.krc",
                                               "gems.krc",
                                               "numerics.krc"};

// The player Ada, the current one, her files in the home's "save/" and "common/" folders.
inline std::unique_ptr<NoNo::TGameProgress> PlayerAda(const std::string& home)
{
    for (const char* folder : {"save", "common"})
        std::filesystem::create_directories(home + folder);
    auto progress =
        std::make_unique<NoNo::TGameProgress>(nullptr, NoNo::TProfileStore(home + "save/", home + "common/"));
    progress->AddProfile("Ada");
    return progress;
}

// The picture saved as a level of the game mode with 300 s on the clock (an arcade run is started
// from its file); false when it could not be written.
inline bool SaveModeLevel(const std::string& file, const std::vector<std::string>& picture, int32_t gameMode,
                          const std::function<void(NoNo::TLevelSettings&)>& adjust = {})
{
    return testsupport::WriteLevelFile(file, picture, {gameMode, 300, adjust});
}

} // namespace playscreentest
