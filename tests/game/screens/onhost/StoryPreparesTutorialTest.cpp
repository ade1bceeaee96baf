// The opening story's pages make the second tutorial's board ready while they are read: each page of
// the story asks the program for one piece a tick until nothing is left, then rests; other pages ask
// for nothing.
#include <gtest/gtest.h>
#include <wx/init.h>

#include <SDL/SDL.h>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/Service.h"
#include "engine/foundation/State.h"
#include "engine/host/SDLGameBase.h"
#include "game/model/GameProgress.h"
#include "game/screens/EngineTestScreen.h"
#include "game/screens/GameStateLauncher.h"
#include "game/screens/S80_StoryAndHelpScreens.h"
#include "tests/support/FakeFrameClock.h"
#include "tests/support/HostOnFakeClockTest.h"

namespace {

const char* const kResourceScripts[] = {"resources-loadingwindow.krc", "fonts.krc", "resources-processed.krc",
                                        "resources-frontend.krc", "resources-pages.krc"};

// Counts the pieces asked for; has `pieces` of them to give.
class TPreparingLauncher : public NoNo::IGameStateLauncher
{
public:
    TPreparingLauncher() { GFX::TService<NoNo::IGameStateLauncher>::Register(*this); }
    ~TPreparingLauncher() override { GFX::TService<NoNo::IGameStateLauncher>::Withdraw(*this); }

    std::shared_ptr<TAbstractState> CreateQuestLevel(std::shared_ptr<NoNo::TLevel>) override { return Made(); }
    std::shared_ptr<TAbstractState> CreateLevelFromFile(const std::string&, bool) override { return Made(); }
    std::shared_ptr<TAbstractState> CreateTutorial() override { return Made(); }
    std::shared_ptr<TAbstractState> CreateRealTutorial(int) override { return Made(); }
    std::shared_ptr<TAbstractState> CreateByKey(const std::string&) override { return Made(); }
    bool PrepareRealTutorial(GFX::TCompositeBlitter&) override
    {
        ++asked;
        if (pieces > 0)
            --pieces;
        return pieces > 0;
    }

    int pieces = 0;
    int asked = 0;

private:
    static std::shared_ptr<TAbstractState> Made() { return std::make_shared<NoNo::TEngineTestScreen>(); }
};

class StoryPreparesTutorialTest : public menutest::THostOnFakeClockTest
{
protected:
    StoryPreparesTutorialTest() : THostOnFakeClockTest("storyprepares-home") {}

    void SetUp() override
    {
        StartHost("Software\\velmoor\\storypreparestest",
                  std::vector<const char*>(std::begin(kResourceScripts), std::end(kResourceScripts)));
        progress = std::make_unique<NoNo::TGameProgress>(
            nullptr, NoNo::TProfileStore(m_home.Path() + "save/", m_home.Path() + "common/"));
        progress->AddProfile("Ottilie");
    }

    void TearDown() override
    {
        host.reset();
        GFX::CollectDeferredStates();
        progress.reset();
        SDL_Quit();
        m_toolkit.reset();
    }

    std::unique_ptr<NoNo::TGameProgress> progress;
    TPreparingLauncher launcher;
};

struct Case
{
    const char* page;
    int pieces;
    int asked;
};

TEST_F(StoryPreparesTutorialTest, AStoryPageAsksForAPieceATickUntilAllIsReadyThenRests)
{
    const int32_t period = NoNo::S80_StoryAndHelpScreens::kPreparationPeriodMs;
    const Case cases[] = {
        // Five pieces: asked five times, then never again however long the page is read.
        {"s150_comic_a", 5, 5},
        {"s150_comic_b", 3, 3},
        // Nothing to make ahead: asked once.
        {"s150_comic_b", 0, 1},
        // A page that leads elsewhere asks for nothing.
        {"s160_comic_a", 5, 0},
    };
    for (const Case& c : cases) {
        launcher.pieces = c.pieces;
        launcher.asked = 0;
        auto page = std::make_shared<NoNo::S80_StoryAndHelpScreens>(c.page);
        if (Manager().GetCurrentState() == nullptr)
            Manager().Start(page);
        else
            Manager().GetCurrentState()->ChangeState(page);
        ApplySwitch();
        host->RunFramesFor(period * (c.pieces + 20), false);
        EXPECT_EQ(launcher.asked, c.asked) << c.page;
    }
}

} // namespace
