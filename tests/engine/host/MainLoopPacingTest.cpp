/*
 * Checks how long a game loop waits between passes, first as plain calculations on given times and
 * then in the running loop of an SDL host. In the loop tests a callback takes the place of the
 * wait: it records the requested time, may change the scene or push input, and ends the loop after
 * a set number of passes. Blitters, timers and input events then make the waits shorter or longer.
 * Real time still passes, so these tests compare waits with limits, whereas the calculations are
 * compared exactly.
 */
#include "engine/host/FramePacer.h"

#include <SDL/SDL.h>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include <wx/init.h>

#include "engine/animation/LinearTIF.h"
#include "engine/animation/StandingMotor.h"
#include "engine/animation/StraightMotor.h"
#include "engine/foundation/Timer.h"
#include "engine/host/SDLGameBase.h"
#include "engine/render/BlitManager.h"
#include "engine/render/BlitSurface.h"
#include "engine/render/DummyBlitter.h"
#include "tests/support/TempFolder.h"

namespace {

using GFX::TFramePacer;

TEST(FramePacer, WaitsTheRestOfTheFrameWhenBusyAndRestsWhenQuiet)
{
    struct Case
    {
        const char* what;
        int64_t passStart, now;
        bool busy;
        std::optional<int64_t> requested;
        int64_t wait;
    };
    // The busy cases imply a frame of 17 ms: 5 are used, so 12 remain. A request counts from now,
    // 1105 - 1005 = 100, and the shorter wait wins. A request in the past, or a pass longer than
    // its frame, gives 0 and not a negative wait. The resting limit is given in full, without
    // taking off the 5 ms already spent.
    const Case cases[] = {
        {"a busy pass of 5 ms waits out its frame", 1000, 1005, true, std::nullopt, 12},
        {"a busy pass longer than a frame goes on at once", 1000, 1030, true, std::nullopt, 0},
        {"a quiet pass rests up to the limit", 1000, 1005, false, std::nullopt, TFramePacer::kRestingLimitMs},
        {"a requested frame cuts the rest short", 1000, 1005, false, 1105, 100},
        {"a request later than the rest changes nothing", 1000, 1005, false, 9000, TFramePacer::kRestingLimitMs},
        {"a request never makes a busy pass wait longer", 1000, 1005, true, 1500, 12},
        {"a request already due means no wait", 1000, 1005, false, 990, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TFramePacer::WaitAfterPass(c.passStart, c.now, c.busy, c.requested), c.wait) << c.what;
}

TEST(FramePacer, SlowMotionThatDrawsNothingSlowsThePaceAfterAFewPasses)
{
    struct Case
    {
        const char* what;
        int32_t quietPasses;
        std::optional<int64_t> requested;
        int64_t wait; // after a pass from 1000 to 1005
    };
    constexpr int32_t slowing = TFramePacer::kQuietPassesBeforeSlowing;
    constexpr int32_t resting = TFramePacer::kQuietPassesBeforeResting;
    // The count of quiet passes picks one of three periods, and the 5 ms of the pass are taken off
    // in each. Both limits belong to the slower side: the count equal to the slowing limit already
    // slows, and one less does not. A request at 1030 leaves 25 ms in either slower stage.
    const Case cases[] = {
        {"the first quiet pass keeps the frame pace", 1, std::nullopt, 12},
        {"the last one before slowing keeps it too", slowing - 1, std::nullopt, 12},
        {"then the slow-motion period", slowing, std::nullopt, TFramePacer::kSlowMotionPeriodMs - 5},
        {"for a few periods", resting - 1, std::nullopt, TFramePacer::kSlowMotionPeriodMs - 5},
        {"then as long as at rest", resting, std::nullopt, TFramePacer::kRestingLimitMs - 5},
        {"and it stays there", resting + 50, std::nullopt, TFramePacer::kRestingLimitMs - 5},
        {"a requested frame cuts it short", slowing, 1030, 25},
        {"also when the pace rests", resting, 1030, 25},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TFramePacer::WaitAfterQuietPassInMotion(1000, 1005, c.quietPasses, c.requested), c.wait) << c.what;
}

TEST(FramePacer, AnAmbiencePassWaitsTwoFramePeriods)
{
    // Rounds up to whole milliseconds, so the pace does not exceed the wanted number of passes per
    // second.
    constexpr int64_t period =
        (1000 + TFramePacer::kAmbiencePassesPerSecond - 1) / TFramePacer::kAmbiencePassesPerSecond;
    static_assert(period >= 2 * TFramePacer::FramePeriodMs() - 1);
    EXPECT_EQ(TFramePacer::WaitAfterAmbiencePass(1000, 1005, std::nullopt), period - 5);
    EXPECT_EQ(TFramePacer::WaitAfterAmbiencePass(1000, 1005, 1010), 5) << "a requested frame comes first";
    EXPECT_EQ(TFramePacer::WaitAfterAmbiencePass(1000, 1050, std::nullopt), 0) << "a long pass waits for nothing";
}

// The SDL host's main loop with its waits recorded instead of slept: the loop ends after a given
// number of passes.
class MainLoopPacingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in set-up keeps the test body from running, so no test goes on without a
        // host.
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        m_host = std::make_unique<GFX::TSDLGameBase>("Software\\velmoor\\pacingtest");
        m_host->EnableDrawing();
    }

    void TearDown() override
    {
        // The host was built on a running SDL, so it has to go before SDL is shut down.
        m_host.reset();
        SDL_Quit();
    }

    // Runs the main loop for the passes; before each wait, `beforeWait` may change the scene.
    std::vector<int64_t> RunPasses(int passes, const std::function<void(int)>& beforeWait = {})
    {
        std::vector<int64_t> waits;
        // The callback refers to locals of this function, so it is meant for the loop run just
        // below and not for a later one.
        m_host->SetPassWaiter([&](int64_t wait) {
            waits.push_back(wait);
            // The pass number handed over starts at 1, while the recorded waits are indexed from
            // 0. A change made at pass 2 comes after waits[1] was computed, so its effect is first
            // seen in waits[2].
            if (beforeWait)
                beforeWait(int(waits.size()));
            // Quitting from inside the wait ends the loop after this pass, so the vector holds
            // exactly the requested number of entries.
            if (int(waits.size()) == passes)
                m_host->Quit();
        });
        m_host->RunMainLoop();
        return waits;
    }

    // The folder stands first because the three settings below use its path, and members are built
    // in order of declaration. All of them are in place before set-up creates the host, and the
    // folder is removed after the settings are restored.
    testsupport::TempFolder m_folder{"pacing"};
    testsupport::ScopedEnvironment m_config{"XDG_CONFIG_HOME", m_folder.Path() + "config"};
    testsupport::ScopedEnvironment m_data{"XDG_DATA_HOME", m_folder.Path() + "data"};
    testsupport::ScopedEnvironment m_cache{"XDG_CACHE_HOME", m_folder.Path() + "cache"};
    wxInitializer m_toolkit;
    std::unique_ptr<GFX::TSDLGameBase> m_host;
};

TEST_F(MainLoopPacingTest, AStaticScreenRestsAfterItsFirstFrame)
{
    const std::vector<int64_t> waits = RunPasses(6);
    ASSERT_EQ(waits.size(), 6u);
    // The first frame draws the whole screen: that pass is busy.
    EXPECT_LE(waits.front(), TFramePacer::FramePeriodMs());
    // The second pass, at index 1, is left unchecked; the full rest is required from the third on.
    for (std::size_t i = 2; i < waits.size(); ++i)
        EXPECT_EQ(waits[i], TFramePacer::kRestingLimitMs) << "pass " << i;
}

// Draws by marking what it covers on the surface, as a picture would.
class TMarkingBlitter : public GFX::TDummyBlitter
{
public:
    using TDummyBlitter::TDummyBlitter;
    // The rectangle follows the current position, so a moving blitter covers a new area of 20 by
    // 20 at each recalculation.
    void RecalcRect() override { SetCurrentRect(GFX::TMyRect(GetPosition(), 20, 20)); }
    void Draw(const GFX::TMyRect& clip) override { GetSurface()->GetDirtyTileMap().MarkRect(clip); }
};

TEST_F(MainLoopPacingTest, AMovingBlitterKeepsTheLoopAtTheFramePace)
{
    // A pixel every millisecond: every pass draws it somewhere else.
    const GFX::TMyTime now = GFX::TMyTime::Now();
    new TMarkingBlitter(m_host->GetBlitManager(), 1,
                        std::make_unique<GFX::TStraightMotor>(
                            GFX::TMyPoint{0, 0}, GFX::TMyPoint{60'000, 0},
                            std::make_unique<GFX::TLinearTIF>(now, GFX::TMyTime::PlusMilliseconds(now, 60'000), 0, 0)));
    // The waits are recorded, not slept: a few milliseconds between passes let it move.
    for (const int64_t wait : RunPasses(8, [](int) { SDL_Delay(3); }))
        EXPECT_LE(wait, TFramePacer::FramePeriodMs());
}

TEST_F(MainLoopPacingTest, MotionThatDrawsNothingForAFewPassesSlowsTheLoop)
{
    // In motion for a minute, but standing where it stands: nothing to draw after the first frame.
    const GFX::TMyTime now = GFX::TMyTime::Now();
    // The motor runs for 60,000 ms, far longer than the test, so the slower pace cannot be
    // explained by the motion having ended.
    new GFX::TDummyBlitter(
        m_host->GetBlitManager(), 1,
        std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint{0, 0}, now, GFX::TMyTime::PlusMilliseconds(now, 60'000)));
    constexpr std::size_t slowing = TFramePacer::kQuietPassesBeforeSlowing;
    constexpr std::size_t resting = TFramePacer::kQuietPassesBeforeResting;
    // Three passes beyond the resting limit give the last check some waits to look at.
    const std::vector<int64_t> waits = RunPasses(int(resting) + 3);
    // The pass at index 0 draws the first frame and is busy, so index n is the nth quiet pass. The
    // pace may therefore change at the index equal to the slowing limit, and not before.
    for (std::size_t pass = 0; pass < slowing; ++pass)
        EXPECT_LE(waits[pass], TFramePacer::FramePeriodMs()) << "pass " << pass;
    const auto slowed = std::vector<int64_t>(waits.begin() + slowing, waits.begin() + resting);
    // The largest wait is compared because the time a pass took is taken off: on a slow machine a
    // single wait can be short, but at least one has to exceed the frame period.
    EXPECT_GT(*std::max_element(slowed.begin(), slowed.end()), TFramePacer::FramePeriodMs());
    EXPECT_LE(*std::max_element(slowed.begin(), slowed.end()), TFramePacer::kSlowMotionPeriodMs);
    // Still nothing drawn: the loop waits as long as a screen at rest.
    const auto rested = std::vector<int64_t>(waits.begin() + resting, waits.end());
    EXPECT_GT(*std::max_element(rested.begin(), rested.end()), TFramePacer::kSlowMotionPeriodMs);
    EXPECT_LE(*std::max_element(rested.begin(), rested.end()), TFramePacer::kRestingLimitMs);
}

TEST_F(MainLoopPacingTest, AScreenOfAmbienceMovesAtTheSlowerPaceUntilInputComes)
{
    const GFX::TMyTime now = GFX::TMyTime::Now();
    new TMarkingBlitter(m_host->GetBlitManager(), 1,
                        std::make_unique<GFX::TStraightMotor>(
                            GFX::TMyPoint{0, 0}, GFX::TMyPoint{60'000, 0},
                            std::make_unique<GFX::TLinearTIF>(now, GFX::TMyTime::PlusMilliseconds(now, 60'000), 0, 0)));
    m_host->SetAmbiencePace(true);
    // Input before the first pass; after the second a pause longer than the pace needs; then passes
    // untouched until a mouse movement.
    SDL_Event input{};
    input.type = SDL_MOUSEMOTION;
    // The event is already queued when the loop starts, so the first pass handles it.
    ASSERT_EQ(SDL_PushEvent(&input), 0);
    const std::vector<int64_t> waits = RunPasses(7, [](int pass) {
        // The long pause comes after the second wait was recorded. By the third pass the time that
        // input keeps the full pace has run out, so the waits at index 2 to 4 use the ambience
        // pace.
        if (pass == 2)
            SDL_Delay(uint32_t(TFramePacer::kAmbienceAfterInputMs) + 50);
        else
            SDL_Delay(3);
        // Pushed before the fifth wait ends, the movement is handled by the sixth pass, which is
        // index 5. Index 6 follows a few milliseconds later and still counts as close to input.
        if (pass == 5) {
            SDL_Event event{};
            event.type = SDL_MOUSEMOTION;
            ASSERT_EQ(SDL_PushEvent(&event), 0);
        }
    });
    ASSERT_EQ(waits.size(), 7u);
    const int64_t frame = TFramePacer::FramePeriodMs();
    EXPECT_LE(waits[0], frame) << "input: the full pace";
    EXPECT_LE(waits[1], frame) << "input a moment ago: the full pace";
    for (std::size_t pass = 2; pass < 5; ++pass)
        EXPECT_GT(waits[pass], frame) << "left alone: the ambience pace, pass " << pass;
    EXPECT_LE(waits[5], frame) << "input brings the full pace back";
    EXPECT_LE(waits[6], frame);
}

TEST_F(MainLoopPacingTest, InputWakesThePaceAndATimerShortensTheRest)
{
    // A timer due in 200 ms, on the host's frames, below the resting limit. It starts once the screen
    // rests, so however slow the first passes are on a busy machine, they never eat into its period.
    std::unique_ptr<GFX::TTimer> timer;
    const std::vector<int64_t> waits = RunPasses(5, [&](int pass) {
        if (pass == 2)
            timer =
                std::make_unique<GFX::TTimer>(m_host->GetFrameSignal(), GFX::TMyTime::FromMilliseconds(200), 1, false,
                                              [this](const GFX::TMyTime& time) { m_host->RequestFrameBy(time); });
        // The movement is pushed after the third wait was recorded, so it cannot shorten the rest
        // being measured; the fourth pass handles it.
        if (pass == 3) {
            SDL_Event event{};
            event.type = SDL_MOUSEMOTION;
            ASSERT_EQ(SDL_PushEvent(&event), 0);
        }
    });
    ASSERT_EQ(waits.size(), 5u);
    // The lower limit shows that the loop really was at rest, and that the next wait is short
    // because of the input.
    EXPECT_GT(waits[2], TFramePacer::FramePeriodMs());
    // One millisecond more than the period, because a timer ticks when more than its period has
    // passed, not exactly at its end.
    EXPECT_LE(waits[2], 201) << "the rest ends when the timer is due";
    EXPECT_LE(waits[3], TFramePacer::FramePeriodMs()) << "the pass that handled the input";
}

TEST_F(MainLoopPacingTest, AWaitInsideAScreenRunsAtMostOneFrameAPeriod)
{
    int frames = 0;
    GFX::TTrackableListener listener;
    m_host->ConnectFrameListener(&listener, [&] { ++frames; });
    constexpr int32_t waitMs = 200;
    EXPECT_TRUE(m_host->RunFramesFor(waitMs, true));
    EXPECT_GE(frames, 1);
    // With a frame of 17 ms, 200 / 17 is 11 in whole numbers, so up to 13 frames pass. The two
    // extra leave room at the start and the end of the wait; a loop running without pause would go
    // far beyond that.
    EXPECT_LE(frames, waitMs / TFramePacer::FramePeriodMs() + 2);
    // The connected callback counts into a local variable, so the connection is cut before that
    // variable goes out of scope.
    listener.DisconnectAll(false);
}

} // namespace
