// A level file that cannot be read never ends the game: every way into a level (quest, resumed quest,
// arcade, bonus, the editor's play-test) gives no state, and the launcher names the damaged level
// once, for the box that tells the player.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/animation/StandingMotor.h"
#include "engine/datafiles/Compressor.h"
#include "engine/foundation/BlowFish.h"
#include "engine/render/CompositeBlitter.h"
#include "game/app/ProgramStateLauncher.h"
#include "game/model/GameProgress.h"
#include "game/model/LevelFile.h"
#include "game/model/TempleIndex.h"
#include "game/play/states/BoardAhead.h"
#include "game/screens/FlowScreens.h"
#include "tests/game/model/profiles/ProfilesTestSupport.h"

using namespace NoNo;
using namespace profilestest;

namespace {

class DamagedLevelLaunchTest : public ::testing::Test
{
protected:
    DamagedLevelLaunchTest() { progress.AddProfile("Ayla"); }

    std::string DamagedFile(const std::string& name, const std::string& bytes) const
    {
        WriteText(levels.Path() + name, bytes);
        return levels.Path() + name;
    }

    TMSVCGlobalBlowFish cipher;
    GFX::TGlobalCompressor compressor;
    testsupport::TempFolder levels{"damaged-levels"};
    testsupport::TempFolder user{"user"};
    testsupport::ScopedEnvironment dataHome{"XDG_DATA_HOME", user.Path()};
    CapturedMainLog log;
    FakeHost host;
    TGameProgress progress{&host, TProfileStore(user.Path(), std::string())};
    TProgramStateLauncher launcher;
};

} // namespace

TEST_F(DamagedLevelLaunchTest, EveryWayIntoALevelGivesNoStateAndNamesTheDamagedLevel)
{
    struct Damage
    {
        const char* what;
        std::string bytes;
    };
    const Damage damages[] = {
        {"empty", ""},
        {"random", std::string("\x13\x37\xC0\xDE\xFF\x00\x42", 7)},
        {"text that is no stored level", "Zm9vYmFy"},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        struct Place
        {
            const char* what;
            std::function<std::shared_ptr<TAbstractState>(const std::string& path)> launch;
        };
        const Place places[] = {
            {"quest",
             [&](const std::string& path) {
                 auto level = std::make_shared<TLevel>();
                 level->path = path;
                 level->index = 3;
                 return launcher.CreateQuestLevel(level);
             }},
            {"resumed quest",
             [&](const std::string& path) {
                 // The suspended game is damaged as well: the level itself is read, and is damaged.
                 WriteText(progress.GetSuspendedGamePath(), damage.bytes);
                 progress.GetCurrentProfile()->suspendedLevel = 3;
                 auto level = std::make_shared<TLevel>();
                 level->path = path;
                 level->index = 3;
                 return launcher.CreateQuestLevel(level);
             }},
            {"arcade", [&](const std::string& path) { return launcher.CreateLevelFromFile(path, true); }},
            {"bonus", [&](const std::string& path) { return launcher.CreateLevelFromFile(path, true); }},
            {"editor play-test", [&](const std::string& path) { return launcher.CreateLevelFromFile(path, false); }},
        };
        for (const Place& place : places) {
            SCOPED_TRACE(place.what);
            const std::string file = std::string(place.what) == "bonus" ? "bonus2.lv" : "tutorial3.lv";
            std::shared_ptr<TAbstractState> state;
            EXPECT_NO_THROW(state = place.launch(DamagedFile(file, damage.bytes)));
            EXPECT_EQ(state, nullptr);
            EXPECT_EQ(launcher.TakeDamagedLevel(), file);
            EXPECT_EQ(launcher.TakeDamagedLevel(), "") << "named once";
        }
    }
}

TEST_F(DamagedLevelLaunchTest, ThePlayerIsToldWhichPuzzleIsDamaged)
{
    EXPECT_EQ(DamagedLevelMessage("tutorial3.lv"),
              "The puzzle tutorial3.lv is damaged and cannot be played. Installing the game anew repairs it.");
}

// The main menu makes the player's next board ready ahead while the player looks at it: a damaged level
// file gives nothing made ahead, and the level, when it is asked for, tells the player.
TEST_F(DamagedLevelLaunchTest, ABoardMadeReadyAheadFromADamagedLevelIsSkipped)
{
    GFX::TCompositeBlitter screen(nullptr, 0, std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint(0, 0)));
    const std::pair<const char*, std::string> damages[] = {
        {"random", std::string("\x13\x37\xC0\xDE\xFF\x00\x42", 7)},
        {"text that is no stored level", "Zm9vYmFy"},
        {"missing", ""},
    };
    for (const auto& [what, bytes] : damages) {
        SCOPED_TRACE(what);
        TBoardPlacement placement;
        placement.levelFile =
            std::string(what) == "missing" ? levels.Path() + "level404.lv" : DamagedFile("level001.lv", bytes);
        placement.area = GFX::TMyRect(0, 0, 400, 400);
        TBoardAhead ahead(placement, false);
        bool more = true;
        EXPECT_NO_THROW(more = ahead.Step(screen));
        EXPECT_FALSE(more);
        EXPECT_FALSE(ahead.Step(screen)) << "and stays done";
    }
}
