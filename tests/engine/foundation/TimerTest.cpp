/*
 * Tests a periodic timer that does its work when a frame signal is emitted and reads the time from
 * a frame clock. The fixture sets that clock by hand: MakeTimer fixes the start time and records
 * ticks, and FrameAt moves the clock and then emits the signal, so no test waits for real time.
 * The cases cover late frames, the exact period limit, a zero period, and what happens when either
 * the timer or the signal goes away first.
 */
#include "engine/foundation/Timer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using GFX::TMyTime;
using GFX::TSignal0;
using GFX::TTimer;

namespace {

struct Tick
{
    int64_t ms;
    int id;
    bool operator==(const Tick&) const = default;
};

void PrintTo(const Tick& t, std::ostream* out)
{
    *out << "{" << t.ms << " ms, id " << t.id << "}";
}

// A timer on a fake frame clock, with its ticks recorded.
class TimerTest : public ::testing::Test
{
protected:
    // The clock is not part of the fixture, so it is set back for the tests that follow.
    void TearDown() override { GFX::SetFrameClockFromTicks(0); }

    std::unique_ptr<TTimer> MakeTimer(uint32_t startMs, int32_t periodMs, int id, bool catchUp)
    {
        // The clock must be set before the timer is built, since its first period counts from that
        // moment.
        GFX::SetFrameClockFromTicks(startMs);
        auto timer = std::make_unique<TTimer>(frame, TMyTime::FromMilliseconds(periodMs), id, catchUp);
        handles.push_back(timer->GetTickSignal()->Connect(nullptr, [this](const TMyTime& time, int tickId) {
            ticks.push_back({time.ToMilliseconds(), tickId});
        }));
        return timer;
    }

    void FrameAt(uint32_t ms)
    {
        // The clock moves first; in the other order the timer would still see the time of the
        // previous frame.
        GFX::SetFrameClockFromTicks(ms);
        frame->Emit();
    }

    std::shared_ptr<TSignal0> frame = std::make_shared<TSignal0>();
    std::vector<std::shared_ptr<GFX::TConnection>> handles;
    std::vector<Tick> ticks;
};

TEST_F(TimerTest, ALateFrameTicksPerMissedPeriodOnlyWhenCatchingUp)
{
    struct Case
    {
        bool catchUp;
        std::vector<Tick> expected;
        int64_t lastTick;
    };
    // From 10000 to 13500 three full periods pass. Catching up gives a tick at each of them and
    // leaves 500 ms towards the next; otherwise there is one tick, stamped with the frame's time,
    // and the next period starts there.
    const Case cases[] = {
        {true, {{11000, 7}, {12000, 7}, {13000, 7}}, 13000},
        {false, {{13500, 7}}, 13500},
    };
    for (const Case& c : cases) {
        ticks.clear();
        auto timer = MakeTimer(10000, 1000, 7, c.catchUp);
        FrameAt(13500);
        EXPECT_EQ(ticks, c.expected) << "catch up " << c.catchUp;
        EXPECT_EQ(timer->GetLastTick().ToMilliseconds(), c.lastTick);
    }
}

TEST_F(TimerTest, NoTickAtExactlyThePeriod)
{
    for (const bool catchUp : {true, false}) {
        ticks.clear();
        auto timer = MakeTimer(5000, 1000, 1, catchUp);
        FrameAt(5999);
        FrameAt(6000);
        EXPECT_TRUE(ticks.empty()) << "catch up " << catchUp;
        FrameAt(6001);
        // A period counts as over once more than 1000 ms have gone by. The tick at 6001 carries
        // the planned time 6000 when catching up and the frame's own time otherwise.
        const int64_t expected = catchUp ? 6000 : 6001;
        EXPECT_EQ(ticks, (std::vector<Tick>{{expected, 1}})) << "catch up " << catchUp;
    }
}

TEST_F(TimerTest, ACatchingUpTimerKeepsItsPhase)
{
    auto timer = MakeTimer(0, 200, 0, true);
    // The last frame falls at 910, since the next would be 1040, so the tick due at 1000 stays
    // out.
    for (uint32_t ms = 0; ms <= 1000; ms += 130)
        FrameAt(ms);
    // Frames at 260, 390, 520, 650, 780, 910 see 200, 400, 600, 800 pass.
    EXPECT_EQ(ticks, (std::vector<Tick>{{200, 0}, {400, 0}, {600, 0}, {800, 0}}));
}

TEST_F(TimerTest, AZeroPeriodTicksOncePerFrameInsteadOfHanging)
{
    // Stepping forward by a period of zero would never reach the current time, so catching up must
    // not loop here. The frame at 1000 gives no tick because no time has passed since the start.
    auto timer = MakeTimer(1000, 0, 3, true);
    FrameAt(1000);
    FrameAt(1001);
    FrameAt(1500);
    EXPECT_EQ(ticks, (std::vector<Tick>{{1001, 3}, {1500, 3}}));
}

TEST_F(TimerTest, DisconnectAllStopsItAndStartResumesFromNow)
{
    auto timer = MakeTimer(0, 100, 2, false);
    EXPECT_TRUE(timer->IsStarted());
    timer->DisconnectAll(false);
    EXPECT_FALSE(timer->IsStarted());
    FrameAt(500);
    EXPECT_TRUE(ticks.empty());

    timer->Start();
    EXPECT_TRUE(timer->IsStarted());
    // The pause is not made up: the new period starts at 500, so the frame at 601 is the first one
    // past it.
    EXPECT_EQ(timer->GetLastTick().ToMilliseconds(), 500);
    FrameAt(601);
    EXPECT_EQ(ticks, (std::vector<Tick>{{601, 2}}));
    timer->Start(); // already connected: only the period restarts
    EXPECT_EQ(frame->GetSlotCount(), 1u);
}

TEST_F(TimerTest, DestroyingTheTimerCutsItFromTheFrameSignal)
{
    auto timer = MakeTimer(0, 100, 2, false);
    EXPECT_EQ(frame->GetSlotCount(), 1u);
    timer.reset();
    EXPECT_EQ(frame->GetSlotCount(), 0u);
    FrameAt(1000);
    EXPECT_TRUE(ticks.empty());
}

TEST_F(TimerTest, ATimerOutlivingItsFrameSignalStaysQuiet)
{
    auto timer = MakeTimer(0, 100, 2, false);
    // The fixture's pointer must be the last owner for the signal to die here, so the timer may
    // not keep it alive.
    frame.reset();
    EXPECT_FALSE(timer->IsStarted());
    timer->Start();
    EXPECT_FALSE(timer->IsStarted());
}

} // namespace
