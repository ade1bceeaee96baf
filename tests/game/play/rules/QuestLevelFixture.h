#pragma once

// A player named after the running test, about to play a picture as quest level 3 (200 s on the
// clock, the frame clock at 5 s) from a level file of its own; no suspended game before or after.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/DataFolders.h"
#include "game/model/GameProgress.h"
#include "game/model/TempleIndex.h"
#include "tests/game/model/BoardPictures.h"
#include "tests/game/play/rules/PlayTestSupport.h"
#include "tests/support/TempFolder.h"

namespace playtest {

class TQuestLevelFixture : public ::testing::Test
{
protected:
    TQuestLevelFixture(const std::vector<std::string>& picture, const std::string& fileName)
    {
        SetClockMs(5000);
        progress = std::make_unique<NoNo::TGameProgress>(nullptr, NoNo::TProfileStore(user.Path(), common.Path()));
        progress->AddProfile(::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(GetSaveDataPath());
        std::filesystem::remove(progress->GetSuspendedGamePath());
        auto board = boardtest::MakeBoard(picture);
        board->GetSettings().TotalTime = 200;
        levelFile = levels.Path() + fileName;
        EXPECT_TRUE(board->SaveLevelText(levelFile, false));
        level = std::make_shared<NoNo::TLevel>();
        level->path = levelFile;
        level->index = 3;
        progress->GetCurrentProfile()->currentLevel = 3;
    }
    ~TQuestLevelFixture() override { std::filesystem::remove(progress->GetSuspendedGamePath()); }

    testsupport::TempFolder user{"user"};
    testsupport::TempFolder common{"common"};
    testsupport::TempFolder levels{"levels"};
    std::unique_ptr<NoNo::TGameProgress> progress;
    std::string levelFile;
    std::shared_ptr<NoNo::TLevel> level;
};

} // namespace playtest
