/*
 * Drives a queue of motors frame by frame with a clock set by hand, and checks where the blitter
 * stands, whether it moved and how long the queue is. The cases cover a motor that ends with
 * nothing behind it, one with a successor, and standing motors. Each test sets the clock to 0
 * before it builds its motors.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/BlitMotorContainer.h"
#include "engine/animation/LinearTIF.h"
#include "engine/animation/StandingMotor.h"
#include "engine/animation/StraightMotor.h"
#include "engine/foundation/TrackableListener.h"
#include "tests/engine/animation/AnimationTestClock.h"

using namespace GFX;

namespace {
// Moves evenly between two points, once, from start to end in milliseconds.
std::unique_ptr<TStraightMotor> Straight(TMyPoint from, TMyPoint to, int32_t start, int32_t end)
{
    return std::make_unique<TStraightMotor>(from, to,
                                            std::make_unique<TLinearTIF>(Ms(start), Ms(end), RepeatMode::PlayOnce, 0));
}

// One frame: the clock moves on and the blitter updates its motor queue.
void Frame(TBlitMotorContainer& motors, int32_t time)
{
    SetNow(time);
    motors.Update(Ms(time));
}

struct Listener : TTrackableListener
{
    std::vector<std::string> events;
};
} // namespace

TEST(BlitMotorContainerTest, ALastMotorThatFinishesParksTheBlitterAtItsEnd)
{
    SetNow(0);
    // Declared before the container, so it outlives the motor whose callbacks write to it.
    Listener listener;
    auto motor = Straight({10, 0}, {110, 0}, 0, 1000);
    motor->ConnectEvent(kTIFEventFinished, &listener, [&](const TTIFEvent&) { listener.events.push_back("finished"); });
    motor->ConnectEvent(kTIFEventRemoved, &listener, [&](const TTIFEvent&) { listener.events.push_back("removed"); });
    TBlitMotorContainer motors(std::move(motor));
    // Expected to count as moved even before the first frame.
    EXPECT_TRUE(motors.HasMoved());

    struct Step
    {
        int32_t time;
        TMyPoint position;
        bool moved;
        std::size_t queued;
        std::size_t events;
    };
    // At 500 ms x is 10 + 100 * 0.5 = 60. At 1000 the finished motor is still queued along with
    // the standing one that follows it, hence 2 entries and one event; the next frame removes it
    // and brings the second event.
    const Step steps[] = {
        {0, {10, 0}, true, 1, 0},      {500, {60, 0}, true, 1, 0},    {1000, {110, 0}, true, 2, 1},
        {1016, {110, 0}, false, 1, 2}, {5000, {110, 0}, false, 1, 2},
    };
    for (const Step& s : steps) {
        Frame(motors, s.time);
        EXPECT_EQ(motors.GetCurrentPosition(), s.position) << s.time;
        EXPECT_EQ(motors.HasMoved(), s.moved) << s.time;
        EXPECT_EQ(motors.GetQueueLength(), s.queued) << s.time;
        EXPECT_EQ(listener.events.size(), s.events) << s.time;
    }
    EXPECT_EQ(listener.events, (std::vector<std::string>{"finished", "removed"}));
    EXPECT_TRUE(dynamic_cast<TStandingMotor*>(&motors.GetFront()) != nullptr);
    EXPECT_FALSE(motors.IsBusy());
}

TEST(BlitMotorContainerTest, AQueuedMotorTakesOverInTheFrameTheFirstEnds)
{
    SetNow(0);
    TBlitMotorContainer motors(Straight({0, 0}, {100, 0}, 0, 1000));
    motors.Enqueue(Straight({100, 0}, {100, 100}, 1000, 2000));
    Frame(motors, 500);
    EXPECT_EQ(motors.GetCurrentPosition(), TMyPoint(50, 0));
    Frame(motors, 1000);
    // With a successor waiting, the finished motor leaves in the same frame and no standing motor
    // is added, unlike in the test above.
    EXPECT_EQ(motors.GetQueueLength(), 1u);
    EXPECT_EQ(motors.GetCurrentPosition(), TMyPoint(100, 0));
    Frame(motors, 1500);
    // The position from the frame at 1000, where the second motor had just begun; 500 ms later it
    // is halfway down, at y 50.
    EXPECT_EQ(motors.GetPreviousPosition(), TMyPoint(100, 0));
    EXPECT_EQ(motors.GetCurrentPosition(), TMyPoint(100, 50));
    EXPECT_TRUE(motors.IsBusy());
}

TEST(BlitMotorContainerTest, AStandingMotorAloneHoldsTheBlitterForever)
{
    SetNow(0);
    TBlitMotorContainer motors(std::make_unique<TStandingMotor>(TMyPoint(5, 7)));
    for (int32_t t = 0; t <= 3000; t += 1000) {
        Frame(motors, t);
        EXPECT_EQ(motors.GetCurrentPosition(), TMyPoint(5, 7));
        EXPECT_EQ(motors.GetQueueLength(), 1u);
    }
    // The blitter stayed on one point through all four frames.
    EXPECT_FALSE(motors.HasMoved());

    // A standing motor queued behind it moves the blitter at the next frame.
    motors.Enqueue(std::make_unique<TStandingMotor>(TMyPoint(9, 9)));
    Frame(motors, 3100);
    EXPECT_EQ(motors.GetCurrentPosition(), TMyPoint(9, 9));
    EXPECT_TRUE(motors.HasMoved());

    // The new path starts away from the current point (9, 9). At 3600 it is 500 ms into its 1000,
    // so y is 50.
    motors.Replace(Straight({0, 0}, {0, 100}, 3100, 4100));
    Frame(motors, 3600);
    EXPECT_EQ(motors.GetCurrentPosition(), TMyPoint(0, 50));
}
