#pragma once

// The doors by which a test makes the game screen of a level (S40_GameMain), one for each way the game
// starts one: a quest level of the player, a level from its file alone (an arcade run, a bonus level, a
// play-test) and a screen of the level made ahead. What they make is not on a host yet: a host fixture
// brings it on, a headless test plays its sub-state as it is.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/model/Board.h"
#include "game/model/LevelSettings.h"
#include "game/model/TempleIndex.h"
#include "game/play/states/S40_GameMain.h"
#include "tests/game/model/BoardPictures.h"

namespace testsupport {

// How a picture is written as a level file: its game mode, the seconds on its clock, and whatever else
// a test sets in its settings.
struct TLevelWriting
{
    int32_t gameMode = NoNo::gmS41_Regular;
    int32_t totalTime = 300;
    std::function<void(NoNo::TLevelSettings&)> adjust = {};
};

// The level of a collapse run, as the arcade plays it.
inline TLevelWriting CollapseLevel()
{
    return {NoNo::gmS44_Collapse};
}

// The level of a growing-board mode as the growing-run tests play it: a cursed field found scores 10.
inline TLevelWriting GrowingLevel(int32_t gameMode)
{
    return {gameMode, 300, [](NoNo::TLevelSettings& settings) { settings.ScorePerTrap = 10; }};
}

// False when the file could not be written.
inline bool WriteLevelFile(const std::string& file, const std::vector<std::string>& picture,
                           const TLevelWriting& writing = {})
{
    auto board = boardtest::MakeBoard(picture);
    board->GetSettings().GameMode = writing.gameMode;
    board->GetSettings().TotalTime = writing.totalTime;
    if (writing.adjust)
        writing.adjust(board->GetSettings());
    return board->SaveLevelText(file, false);
}

// The picture written into the file as the quest level of the index.
inline std::shared_ptr<NoNo::TLevel> WriteQuestLevel(const std::string& file, int32_t index,
                                                     const std::vector<std::string>& picture,
                                                     const TLevelWriting& writing = {})
{
    auto level = std::make_shared<NoNo::TLevel>();
    level->path = file;
    level->index = index;
    EXPECT_TRUE(WriteLevelFile(file, picture, writing)) << file;
    return level;
}

// A quest level as the player starts it: the game she suspended in it goes on.
inline std::shared_ptr<NoNo::S40_GameMain> MakeQuestLevel(std::shared_ptr<NoNo::TLevel> level)
{
    return std::make_shared<NoNo::S40_GameMain>(std::move(level));
}

// How a level starts from its file alone.
struct TLevelFileStart
{
    // An arcade run or a bonus level never goes on with a suspended game; an editor's play-test may.
    bool fileOnly = true;
};

inline std::shared_ptr<NoNo::S40_GameMain> MakeLevelFromFile(const std::string& file, const TLevelFileStart& start = {})
{
    return std::make_shared<NoNo::S40_GameMain>(file, start.fileOnly);
}

// An arcade run of the picture (a collapse run unless the writing says otherwise) written into the file
// and started from it, as the arcade starts its runs.
inline std::shared_ptr<NoNo::S40_GameMain> MakeArcadeRun(const std::string& file,
                                                         const std::vector<std::string>& picture,
                                                         const TLevelWriting& writing = CollapseLevel())
{
    EXPECT_TRUE(WriteLevelFile(file, picture, writing)) << file;
    return MakeLevelFromFile(file);
}

// The game screen around a screen of the level made ahead (a resumed board, a probe of the screen):
// nothing is loaded, and the screen knows the game screen it plays in.
template <class TScreen> std::shared_ptr<NoNo::S40_GameMain> MakeAroundScreen(const std::shared_ptr<TScreen>& screen)
{
    auto main = std::make_shared<NoNo::S40_GameMain>(screen);
    screen->AttachOwner(main.get());
    return main;
}

} // namespace testsupport
