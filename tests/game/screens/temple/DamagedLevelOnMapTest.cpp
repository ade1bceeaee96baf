// A quest level whose file is damaged, reached from the temple map, is refused with a box that names it,
// and the player stays on the map with the profile as it was: on the real game host, with the program's
// own state launcher reading the level file.
#include <gtest/gtest.h>

#include <wx/init.h>
// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <FreeImage.h>
#include <SDL/SDL.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/MessageBox.h"
#include "engine/foundation/Service.h"
#include "engine/host/GameBase.h"
#include "engine/menus/S500_MessageBox.h"
#include "engine/menus/S503_ChoiceBox.h"
#include "engine/render/BlitSurface.h"
#include "engine/widgets/FontBlitter.h"
#include "game/app/ProgramStateLauncher.h"
#include "game/model/GameProgress.h"
#include "game/model/GameRun.h"
#include "game/model/RankIndex.h"
#include "game/model/TempleIndex.h"
#include "game/screens/S5_TempleSelection.h"
#include "game/screens/ScreenServices.h"
#include "tests/engine/menus/ScreenPictures.h"
#include "tests/support/HostOnFakeClockTest.h"
#include "tests/support/LeftClickEvents.h"

namespace {

const std::string kDataFolder = MARROWDALE_GAME_DATA_DIR "/";
const char* const kResourceScripts[] = {"resources-loadingwindow.krc", "fonts.krc", "resources-processed.krc",
                                        "resources-frontend.krc", "resources-temple.krc"};
// The player stands at the fourth level of the second temple.
constexpr int32_t kLevel = 17;

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class DamagedLevelOnMapTest : public menutest::THostOnFakeClockTest
{
protected:
    DamagedLevelOnMapTest() : THostOnFakeClockTest("damagedlevel-home") {}

    void SetUp() override
    {
        StartHost("Software\\velmoor\\damagedlevelonmaptest",
                  std::vector<const char*>(std::begin(kResourceScripts), std::end(kResourceScripts)));
        temples = std::make_unique<NoNo::TTempleIndex>(kDataFolder);
        ranks = std::make_unique<NoNo::TRankIndex>(kDataFolder);
        progress = std::make_unique<NoNo::TGameProgress>(
            nullptr, NoNo::TProfileStore(m_home.Path() + "save/", m_home.Path() + "common/"));
        progress->AddProfile("Ottilie");
        NoNo::StartNewGameRun();
        NoNo::TProfileState& profile = *progress->GetCurrentProfile();
        profile.levelsSolved = kLevel;
        profile.currentLevel = kLevel;
        profile.templeReached = 1;
        GFX::TService<NoNo::IGameStateLauncher>::Register(launcher);
    }

    void TearDown() override
    {
        GFX::TService<NoNo::IGameStateLauncher>::Withdraw(launcher);
        host->GetStateManager().ClearStates();
        GFX::CollectDeferredStates();
        progress.reset();
        ranks.reset();
        temples.reset();
        StopHost();
    }

    // The player's level file in the home, with the bytes; the index's level points at it.
    std::string DamageLevel(const std::string& bytes)
    {
        const std::shared_ptr<NoNo::TLevel> level = temples->GetLevel(kLevel);
        const std::string name = std::filesystem::path(level->path).filename().string();
        const std::string path = m_home.Path() + name;
        std::ofstream(path, std::ios::binary) << bytes;
        level->path = path;
        return name;
    }

    // The built level file of the game's own level set, as the build left it.
    std::string IntactLevelBytes() const
    {
        const std::string name = std::filesystem::path(temples->GetLevel(kLevel)->path).filename().string();
        return ReadBytes(kDataFolder + "../levels/" + name);
    }

    std::shared_ptr<NoNo::S5_TempleSelection> Enter(int32_t mode)
    {
        auto map = std::make_shared<NoNo::S5_TempleSelection>(mode);
        Manager().Start(map);
        ApplySwitch();
        return map;
    }

    void ClickOn(GFX::TBlitter& blitter) { ClickWholeOn(blitter); }

    // The box on top now; it names the damaged level and nothing else was shown.
    GFX::S500_MessageBox* RefusalNaming(const std::string& levelName)
    {
        auto* box = dynamic_cast<GFX::S500_MessageBox*>(Manager().GetCurrentState().get());
        if (box == nullptr) {
            ADD_FAILURE() << "no message box over the map";
            return nullptr;
        }
        EXPECT_EQ(box->GetFontBlitter("title")->GetText(), NoNo::ScreenText("Damaged puzzle"));
        const std::string message = box->GetFontBlitter("message")->GetText();
        EXPECT_NE(message.find(levelName), std::string::npos) << message;
        EXPECT_TRUE(boxes.Shown().empty()) << "no system box: " << boxes.Shown()[0].text;
        return box;
    }

    std::unique_ptr<NoNo::TTempleIndex> temples;
    std::unique_ptr<NoNo::TRankIndex> ranks;
    std::unique_ptr<NoNo::TGameProgress> progress;
    NoNo::TProgramStateLauncher launcher;
};

} // namespace

TEST_F(DamagedLevelOnMapTest, PlayIsRefusedWithTheDamagedLevelNamedAndThePlayerStaysOnTheMap)
{
    const std::string intact = IntactLevelBytes();
    ASSERT_GT(intact.size(), 16u) << "the built level set has the level";
    struct Damage
    {
        const char* what;
        std::string bytes;
    };
    const Damage damages[] = {
        {"cut short", intact.substr(0, intact.size() / 2)},
        {"random bytes", std::string("\x13\x37\xC0\xDE\xFF\x00\x42\x8A", 8)},
        {"empty", ""},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        const std::string name = DamageLevel(damage.bytes);
        auto map = Enter(NoNo::kTempleVisit);
        const NoNo::TProfileState before = *progress->GetCurrentProfile();
        boxes.Clear();
        ClickOn(*map->GetBlitter("play"));
        ApplySwitch();
        GFX::S500_MessageBox* box = RefusalNaming(name);
        ASSERT_NE(box, nullptr);
        host->RunFramesFor(600, false);
        host->DoFrame(true, false, false);
        menutest::SaveScreenshot(*host->GetScreenSurface(), "host-s5_damagedlevel");
        box->EndModal("mr_ok");
        ApplySwitch();
        EXPECT_EQ(Manager().GetCurrentState(), map);
        // The player's progress is as it was; only the statue, greeting the player back, has said more.
        NoNo::TProfileState expected = before;
        expected.statueSayingCounter = progress->GetCurrentProfile()->statueSayingCounter;
        EXPECT_EQ(*progress->GetCurrentProfile(), expected);
        EXPECT_EQ(launcher.TakeDamagedLevel(), "") << "told once";
        host->GetStateManager().ClearStates();
        GFX::CollectDeferredStates();
    }
}

// "Try Again" after a lost level: the box closes onto the map, which then names the damaged level.
TEST_F(DamagedLevelOnMapTest, TryingALostLevelAgainIsRefusedOnTheMap)
{
    const std::string name = DamageLevel("not a level");
    auto map = Enter(NoNo::kTempleLostTime);
    ApplySwitch();
    auto* choice = dynamic_cast<GFX::S503_ChoiceBox*>(Manager().GetCurrentState().get());
    ASSERT_NE(choice, nullptr);
    boxes.Clear();
    choice->EndModal("mr_choice1");
    ApplySwitch();
    ASSERT_NE(RefusalNaming(name), nullptr);
    dynamic_cast<GFX::S500_MessageBox&>(*Manager().GetCurrentState()).EndModal("mr_ok");
    ApplySwitch();
    EXPECT_EQ(Manager().GetCurrentState(), map);
    EXPECT_EQ(map->GetEntryMode(), NoNo::kTempleVisit);
}
