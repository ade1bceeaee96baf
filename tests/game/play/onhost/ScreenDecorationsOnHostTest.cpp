// The screen decorations of the real game screen, driven on their own on a machine taken as fast and
// as slow: the wall's ambient timer and what one of its ticks plays, the glows over the gem pile only
// once the pile holds a gem, and the timers that are not theirs left to the screen.
#include <wx/init.h>
// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <FreeImage.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/foundation/MyTime.h"
#include "engine/foundation/Timer.h"
#include "engine/foundation/TrackableListener.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/render/VectorCFuncsFactory.h"
#include "engine/resources/BlitAnimator.h"
#include "engine/resources/DIBBlitter.h"
#include "game/boardview/BoardGeometry.h"
#include "game/model/GameProgress.h"
#include "game/play/effects/AmbientAnimations.h"
#include "game/play/effects/GemCounterGlows.h"
#include "game/play/effects/ScreenDecorations.h"
#include "game/play/states/S40_GameMain.h"
#include "game/play/states/S41_Regular.h"
#include "game/screens/GemCounter.h"
#include "tests/game/play/onhost/GameHostTest.h"
#include "tests/support/GameMainStarts.h"

namespace {

using NoNo::TScreenDecorations;

const char* const kWallTags[] = {"zunge",          "schmetterling3",          "kiefer",
                                 "zaehne",         "augengluehen-zaehnemann", "augengluehen-wasserspeier",
                                 "schmetterling1", "schmetterling2",          "blitze"};

// The machine as the host measures it, from the processor's clock.
struct TMachine
{
    const char* name;
    int64_t megahertz;
    bool slow;
};
// The last column is the verdict expected from the clock rate: 2400 MHz counts as fast, 400 MHz as
// slow. TakeMachineAs checks it.
const TMachine kMachines[] = {{"fast", 2400, false}, {"slow", 400, true}};

class ScreenDecorationsOnHostTest : public playscreentest::TGameHostTest
{
protected:
    // The level goes first, then the host, and the player's progress last, since the level plays
    // on that progress until it is gone.
    void TearDown() override
    {
        main.reset();
        TGameHostTest::TearDown();
        progress.reset();
    }

    // Replaces the clock reading and has the performance level worked out again from it; setting
    // the reader alone would leave the old verdict. The tests call it before entering a level. A
    // failed ASSERT here leaves only this helper, not the calling test.
    void TakeMachineAs(const TMachine& machine)
    {
        GFX::VectorCFuncsFactory& routines = *GFX::VectorCFuncsFactory::GetSingleton();
        // The rate is captured by value, so the reader does not depend on the machine entry it was
        // taken from.
        routines.SetMegahertzReader([megahertz = machine.megahertz] { return megahertz; });
        routines.DeterminePerformanceLevel();
        ASSERT_EQ(host->GetPerformanceLevel() == GFX::TPerformanceLevel::Slow, machine.slow);
    }

    // A quest level entered in place of whatever is on the screen.
    NoNo::S41_Regular& EnterLevel()
    {
        // The player is made on the first call and kept for later levels in the same test, so
        // progress carries over from one machine's round to the next.
        if (!progress) {
            progress = playscreentest::PlayerAda(m_home.Path());
            progress->GetCurrentProfile()->currentLevel = 3;
            progress->GetCurrentProfile()->levelsSolved = 3;
            progress->GetCurrentProfile()->helpCounts.assign(16, 1);
        }
        main = testsupport::MakeQuestLevel(SaveQuestLevel({"#.#.#", ".###.", "#####", ".#.#.", "#...#"}, 3));
        EnterOnHost(main);
        return dynamic_cast<NoNo::S41_Regular&>(*main->GetPlaySubState());
    }

    // Returns the tags whose front animator is running at this moment. A tag that is missing from
    // the screen, or belongs to another kind of blitter, gives a null cast and is skipped, so an
    // empty result alone does not prove that the elements exist.
    std::vector<std::string> WallAnimating(NoNo::S41_Regular& play)
    {
        std::vector<std::string> running;
        for (const char* tag : kWallTags)
            if (auto* element = dynamic_cast<GFX::TDIBBlitter*>(play.GetBlitter(tag, false, true)))
                if (element->GetAnimatorContainer().GetFront().IsRunning())
                    running.push_back(tag);
        return running;
    }

    // The glows over the pile that are still to be seen.
    static std::size_t Glows(GFX::TCompositeBlitter& jewels)
    {
        // Glows are recognised by their depth among the pile's direct children. Those marked
        // obsolete are finished but still in the tree, so they are left out.
        std::size_t count = 0;
        for (std::size_t i = 0; i < jewels.GetChildCount(); ++i)
            if (jewels.GetChild(i)->GetDepth() == NoNo::TGemCounterGlows::kDepth && !jewels.GetChild(i)->IsObsolete())
                ++count;
        return count;
    }

    std::unique_ptr<NoNo::TGameProgress> progress;
    // Declared after progress, so it is destroyed before it.
    std::shared_ptr<NoNo::S40_GameMain> main;
};

// Drives a decorations object by hand: the timer's period shows the waiting time, and a direct
// call of OnTimer stands in for the tick, so the test need not wait out the long first pause.
TEST_F(ScreenDecorationsOnHostTest, TheWallLivesOnAFastMachineOnlyOneAnimationATick)
{
    for (const TMachine& machine : kMachines) {
        SCOPED_TRACE(machine.name);
        TakeMachineAs(machine);
        NoNo::S41_Regular& play = EnterLevel();
        TScreenDecorations decorations(play);
        const std::shared_ptr<GFX::TTimer> timer = play.FindTimer(TScreenDecorations::kAmbientTimer);
        if (machine.slow) {
            EXPECT_EQ(timer, nullptr) << "a slow machine keeps the wall still";
            // The result says whose timer it is, not whether something played; the slow machine
            // still claims the tick and then does nothing with it.
            EXPECT_TRUE(decorations.OnTimer(TScreenDecorations::kAmbientTimer)) << "a tick still is the wall's";
            EXPECT_TRUE(WallAnimating(play).empty());
            continue;
        }
        ASSERT_NE(timer, nullptr);
        // The first wait is a long one: 9 to 15 s after the entry.
        EXPECT_GE(timer->GetPeriod().ToMilliseconds(), 9000);
        EXPECT_LT(timer->GetPeriod().ToMilliseconds(), 15000);
        ASSERT_TRUE(WallAnimating(play).empty()) << "the wall rests at first";
        // The tick as the timer brings it: its next wait counts from now.
        timer->Start();

        EXPECT_TRUE(decorations.OnTimer(TScreenDecorations::kAmbientTimer));
        // The tick only starts the animation; a few frames bring it on, and the look follows soon
        // enough to find it running.
        host->RunFramesFor(50, false);
        const std::vector<std::string> running = WallAnimating(play);
        EXPECT_GE(running.size(), 1u) << "one of the wall's animations plays";
        std::string names;
        for (const std::string& name : running)
            names += name + " ";
        EXPECT_LE(running.size(), 2u) << "only one (the teeth bring their eyes): " << names;
        EXPECT_EQ(std::count(running.begin(), running.end(), std::string("blitze")), 0)
            << "the lightning only comes with a sprung trap";
        // The next comes sooner.
        EXPECT_GE(timer->GetPeriod().ToMilliseconds(), NoNo::TAmbientAnimations::kWaitMs);
        // The wait is drawn anew at each tick, from kWaitMs up to kWaitMs plus kWaitSpreadMs, both
        // ends included.
        EXPECT_LE(timer->GetPeriod().ToMilliseconds(),
                  NoNo::TAmbientAnimations::kWaitMs + NoNo::TAmbientAnimations::kWaitSpreadMs);
        main.reset();
    }
}

// A sprung trap stirs the whole wall at once, lightning included, but a slow machine keeps it still then too.
TEST_F(ScreenDecorationsOnHostTest, ASprungTrapStirsTheWallOnlyOnAFastMachine)
{
    for (const TMachine& machine : kMachines) {
        SCOPED_TRACE(machine.name);
        TakeMachineAs(machine);
        NoNo::S41_Regular& play = EnterLevel();
        // The professor may be up when the level starts; he is sent away so that the click on the
        // board is not held up.
        if (play.IsProfessorUp())
            play.DismissProfessor(true);
        ASSERT_TRUE(WallAnimating(play).empty());
        // Gathers every tag seen running on any frame. The effects start and end at different
        // moments, so a single look could miss some of them.
        std::set<std::string> stirred;
        GFX::TTrackableListener watch;
        host->ConnectFrameListener(&watch, [&] {
            for (const std::string& tag : WallAnimating(play))
                stirred.insert(tag);
        });
        // (1, 0) is cursed: the hand springs its trap, whose effects play on the frames.
        play.GetPlay().SelectTool(NoNo::kToolHand, true);
        // The click point comes from the board's current layout, so it hits the field at whatever
        // scale the board is drawn.
        const GFX::TMyPoint at = LayoutOf(play.GetBoard()).GetFieldCentre(1, 0);
        play.GetPlay().OnMouseDown({at.x, at.y, true, false});
        play.GetPlay().OnMouseUp();
        ASSERT_TRUE(RunFramesUntilMishapOver(play));
        // The callback reads the level through a reference, so it is disconnected before the level
        // is released below.
        watch.DisconnectAll(false);
        // Proves that the trap really sprang. Otherwise a click that missed would look just like a
        // slow machine keeping its wall still.
        ASSERT_EQ(play.GetPlay().GetProgress().trapsTriggered, 1);
        if (machine.slow) {
            EXPECT_TRUE(stirred.empty()) << "a slow machine keeps the wall still";
        } else {
            EXPECT_EQ(stirred.count("blitze"), 1u) << "the lightning comes with the trap";
            EXPECT_EQ(stirred.count("zunge"), 1u) << "and the rest of the wall with it";
            EXPECT_EQ(stirred.count("kiefer"), 1u);
        }
        main.reset();
    }
}

// Calls StartGemGlows on an empty pile, then on a filled one, and then once more. The glow timer
// starts on either machine; the speed only decides whether a tick lights anything.
TEST_F(ScreenDecorationsOnHostTest, ThePileGlowsOnlyOnceItHoldsAGemAndOnlyOnAFastMachine)
{
    for (const TMachine& machine : kMachines) {
        SCOPED_TRACE(machine.name);
        TakeMachineAs(machine);
        NoNo::S41_Regular& play = EnterLevel();
        TScreenDecorations decorations(play);
        NoNo::TGemCounter* pile = play.GetGemCounter();
        auto* jewels = dynamic_cast<GFX::TCompositeBlitter*>(play.GetBlitter("jewels", false, true));
        ASSERT_NE(pile, nullptr);
        ASSERT_NE(jewels, nullptr);

        // An empty pile would only wake a resting screen.
        decorations.StartGemGlows();
        EXPECT_EQ(play.FindTimer(TScreenDecorations::kGlowTimer), nullptr);
        EXPECT_TRUE(decorations.OnTimer(TScreenDecorations::kGlowTimer));
        EXPECT_EQ(Glows(*jewels), 0u) << "nothing to glow over";

        // Asks for as many gems as the pile has slots; they need the frames that follow before the
        // count is read.
        pile->Fill(uint32_t(pile->GetSlots().size()), *jewels);
        host->RunFramesFor(3500, false);
        ASSERT_GT(pile->GetCount(), 0u);
        decorations.StartGemGlows();
        const std::shared_ptr<GFX::TTimer> timer = play.FindTimer(TScreenDecorations::kGlowTimer);
        ASSERT_NE(timer, nullptr) << "the glows' timer starts with the first gem";
        EXPECT_EQ(timer->GetPeriod().ToMilliseconds(), NoNo::TGemCounterGlows::kTickMs);
        decorations.StartGemGlows();
        // Compares the timer objects themselves, so a second timer with the same period would
        // fail.
        EXPECT_EQ(play.FindTimer(TScreenDecorations::kGlowTimer), timer) << "once";

        // The tick is measured against the count just before it, so glows already there do not
        // matter.
        const std::size_t before = Glows(*jewels);
        EXPECT_TRUE(decorations.OnTimer(TScreenDecorations::kGlowTimer));
        if (machine.slow)
            EXPECT_EQ(Glows(*jewels), before) << "a slow machine lights none";
        else
            EXPECT_GT(Glows(*jewels), before) << "a tick lights glows over the full pile";
        main.reset();
    }
}

// Only the two ids of the decorations may return true; a tick wrongly claimed here would be lost
// to the screen. No machine is set, as the tests above show both ids claimed at either speed.
TEST_F(ScreenDecorationsOnHostTest, TheOtherTimersOfTheScreenAreNotTheirs)
{
    NoNo::S41_Regular& play = EnterLevel();
    TScreenDecorations decorations(play);
    struct Case
    {
        int timerId;
        bool theirs;
    };
    const Case cases[] = {{0, false},
                          {1, false},
                          {3, false},
                          {6, false},
                          {-1, false},
                          {TScreenDecorations::kGlowTimer, true},
                          {TScreenDecorations::kAmbientTimer, true}};
    for (const Case& c : cases)
        EXPECT_EQ(decorations.OnTimer(c.timerId), c.theirs) << c.timerId;
}

} // namespace
