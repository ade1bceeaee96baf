/*
 * These tests check where four kinds of emitter start a particle and which way they send it.
 * Positions are counted in thousandths of a pixel, and a direction is a vector about 1000 units
 * long. The emitters are not handed a random source: they draw from the table the fixture creates,
 * so a test can look ahead in it, emit, and compare the outcome with the number that was used.
 * Looking ahead has to come before EmitPoint, which can move the table's index.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/foundation/Randomizer.h"
#include "engine/particles/CircleParticleEmitter.h"
#include "engine/particles/ConsistentGridParticleEmitter.h"
#include "engine/particles/LineParticleEmitter.h"
#include "engine/particles/RandomRectParticleEmitter.h"

namespace {

using namespace GFX;

const TMyPoint kBase(20000, 30000);

// The direction's angle in whole degrees, 0 up and clockwise, in -180 … 180.
int32_t AngleOf(const TMyFloatPoint& direction)
{
    // Passing x first and -y second puts 0 at up instead of right: (1000, 0) gives atan2(1000, 0),
    // which is 90, and (0, 1000) gives 180.
    return static_cast<int32_t>(std::lround(std::atan2(direction.x, -direction.y) * 180.0 / 3.141592653589793));
}

class ParticleEmitterTest : public ::testing::Test
{
protected:
    // Reads ahead without moving the index. The next draw is the entry one past the index, and the
    // remainder wraps the lookup at the table's end.
    int32_t PeekRandom(int32_t ahead = 1) const
    {
        return randomizer.GetItems()[std::size_t((randomizer.GetIndex() + ahead) % randomizer.GetSize())];
    }

    // Built anew for each test from the same seed, so the results repeat and the index starts at
    // 0.
    TRandomizer randomizer{11};
};

TEST_F(ParticleEmitterTest, LineWithoutSpreadFliesAtItsAngleFromASegmentToTheRight)
{
    struct Case
    {
        float angle;
        TMyFloatPoint direction;
    };
    // Turned with the engine's point rounding, which moves a result of -999.5 to -999.
    const Case cases[] = {
        {0.0f, {0.0f, -999.0f}},   {90.0f, {1000.0f, 0.0f}}, {180.0f, {0.0f, 1000.0f}},
        {270.0f, {-999.0f, 0.0f}}, {90.9f, {1000.0f, 0.0f}}, // truncated to whole degrees
    };
    for (const Case& c : cases) {
        TLineParticleEmitter line(7, c.angle, 0.0f);
        // The start lies on the 7-pixel segment to the right of the base (in thousandths), and over
        // many emissions the whole segment is used, not one point of it.
        int32_t nearest = kBase.x + 7000;
        // One below the range, as nearest starts one above it, so the first emission replaces
        // both.
        int32_t farthest = kBase.x - 1;
        for (int32_t i = 0; i < 200; ++i) {
            const TParticleEmission emission = line.EmitPoint(kBase);
            EXPECT_EQ(emission.direction, c.direction) << c.angle;
            EXPECT_EQ(emission.position.y, kBase.y) << c.angle;
            EXPECT_GE(emission.position.x, kBase.x);
            EXPECT_LT(emission.position.x, kBase.x + 7000);
            nearest = std::min(nearest, emission.position.x);
            farthest = std::max(farthest, emission.position.x);
        }
        EXPECT_LT(nearest, kBase.x + 1000) << c.angle;
        // Strictly above 6000, which whole-pixel starts could not reach: the last of them would
        // lie at exactly 6000.
        EXPECT_GT(farthest, kBase.x + 6000) << c.angle;
    }
}

TEST_F(ParticleEmitterTest, LineSpreadCoversItsRangeOfAngles)
{
    struct Case
    {
        float angle, spread;
        int32_t low, high;
    };
    // Half of 45 counts as 22 whole degrees: the low end is 90 - 22 = 68, and 90 + 22 = 112 is
    // already outside, which leaves 111.
    const Case cases[] = {
        {0.0f, 360.0f, -180, 179},
        {90.0f, 45.0f, 68, 111},
    };
    for (const Case& c : cases) {
        TLineParticleEmitter line(1, c.angle, c.spread);
        std::set<int32_t> seen;
        for (int32_t i = 0; i < 20000; ++i) {
            int32_t angle = AngleOf(line.EmitPoint(kBase).direction);
            // Straight down reads back as 180, but it is the same direction as -180, the low end
            // of the full circle. Unfolded it would break the upper bound of 179.
            if (angle == 180 && c.low == -180)
                angle = -180;
            seen.insert(angle);
        }
        EXPECT_GE(*seen.begin(), c.low) << c.spread;
        EXPECT_LE(*seen.rbegin(), c.high) << c.spread;
        // Every whole degree of the range comes up (the rounding back from the vector may skip one).
        EXPECT_GE(static_cast<int32_t>(seen.size()), c.high - c.low) << c.spread;
    }
}

TEST_F(ParticleEmitterTest, LineWithDegenerateSpreadOrLengthStillEmits)
{
    // A spread of 1 leaves no range of angles, a length of 0 no segment: neither divides by zero.
    TLineParticleEmitter line(0, 90.0f, 1.0f);
    const int32_t index = randomizer.GetIndex();
    const TParticleEmission emission = line.EmitPoint(kBase);
    EXPECT_EQ(emission.direction, TMyFloatPoint(1000.0f, 0.0f));
    EXPECT_EQ(emission.position, kBase);
    // An unmoved index shows that no random number was drawn, so later draws are not shifted.
    EXPECT_EQ(randomizer.GetIndex(), index);
}

TEST_F(ParticleEmitterTest, GridWalksItsCellsAndFliesFromTheCentre)
{
    TConsistentGridParticleEmitter grid(3, 10, TMyPoint(10, 10));
    EXPECT_EQ(grid.GetHalfExtent(), 15);
    // The direction belongs to the cell the cursor stands on, the position to the cell after the
    // step, so this list runs one cell ahead of the next. The first emission starts at cell (1,
    // 0), 5 pixels left of the base and 15 above it, but flies along (-10, -10), about (-707,
    // -707). The ninth step wraps to (0, 0).
    const TMyPoint positions[] = {{1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}, {0, 0}, {1, 0}};
    const TMyPoint directions[] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}, {0, 0}};
    for (std::size_t i = 0; i < std::size(positions); ++i) {
        const TParticleEmission emission = grid.EmitPoint(kBase);
        const TMyPoint cell = positions[i];
        EXPECT_EQ(emission.position, TMyPoint(kBase.x + (cell.x * 10 - 15) * 1000, kBase.y + (cell.y * 10 - 15) * 1000))
            << i;
        const float dx = static_cast<float>(directions[i].x * 10 - 10);
        const float dy = static_cast<float>(directions[i].y * 10 - 10);
        const float length = std::sqrt(dx * dx + dy * dy);
        if (length == 0.0f) {
            // The centre cell itself: atan2(0, 0) is 0, which turns to the right.
            EXPECT_EQ(emission.direction, TMyFloatPoint(1000.0f, 0.0f)) << i;
            continue;
        }
        EXPECT_NEAR(emission.direction.x, 1000.0f * dx / length, 1.5f) << i;
        EXPECT_NEAR(emission.direction.y, 1000.0f * dy / length, 1.5f) << i;
    }
    EXPECT_EQ(grid.GetCursor(), TMyPoint(1, 0));
}

TEST_F(ParticleEmitterTest, GridWithoutCellsStaysOnOneCell)
{
    TConsistentGridParticleEmitter grid(0, 10, TMyPoint(0, 0));
    EXPECT_EQ(grid.GetCount(), 1);
    // One cell of 10 pixels around the base.
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(grid.EmitPoint(kBase).position, TMyPoint(kBase.x - 5000, kBase.y - 5000));
    // A count of 0 is raised to 1, and a step from the single cell wraps back onto it.
    EXPECT_EQ(grid.GetCursor(), TMyPoint(0, 0));
}

TEST_F(ParticleEmitterTest, CircleStartsOnTheLineOfItsDirectionInsideTheRadius)
{
    struct Case
    {
        int32_t radius;
    };
    const Case cases[] = {{1}, {5}, {0}};
    for (const Case& c : cases) {
        TCircleParticleEmitter circle(c.radius);
        for (int32_t i = 0; i < 200; ++i) {
            // The next number drawn sets the distance: with radius 5, a 13 gives 13 % 5 = 3
            // pixels. The radius itself is not reached, so radius 1 stays on the base.
            const int32_t r = PeekRandom();
            const TParticleEmission emission = circle.EmitPoint(kBase);
            const float ox = static_cast<float>(emission.position.x - kBase.x);
            const float oy = static_cast<float>(emission.position.y - kBase.y);
            const float distance = std::sqrt(ox * ox + oy * oy);
            const int32_t expected = c.radius == 0 ? 0 : (r % c.radius) * 1000;
            EXPECT_NEAR(distance, static_cast<float>(expected), 2.0f) << c.radius;
            // Outward along the particle's own direction.
            EXPECT_GE(ox * emission.direction.x + oy * emission.direction.y, -1.0f) << c.radius;
        }
    }
}

TEST_F(ParticleEmitterTest, RectangleStartsOnWholePixelsAroundTheBase)
{
    struct Case
    {
        int32_t width, height;
        int32_t lowX, highX, lowY, highY;
    };
    // A side's offset is a remainder less half the side, rounded up: 4 gives 0 … 3 less 2, so -2 …
    // 1, and 3 gives 0 … 2 less 2, so -2 … 0.
    const Case cases[] = {
        {1, 1, -1, -1, -1, -1}, {4, 3, -2, 1, -2, 0}, {0, 2, 0, 0, -1, 0}, // an empty side does not divide by zero
    };
    for (const Case& c : cases) {
        TRandomRectParticleEmitter rect(c.width, c.height);
        std::set<int32_t> xs;
        std::set<int32_t> ys;
        for (int32_t i = 0; i < 500; ++i) {
            const TParticleEmission emission = rect.EmitPoint(kBase);
            EXPECT_EQ((emission.position.x - kBase.x) % 1000, 0);
            EXPECT_EQ((emission.position.y - kBase.y) % 1000, 0);
            xs.insert((emission.position.x - kBase.x) / 1000);
            ys.insert((emission.position.y - kBase.y) / 1000);
            // 255 … 473 degrees: left and slightly down, over the top, to right and slightly down.
            int32_t angle = AngleOf(emission.direction);
            // Folded to 0 … 359 the range wraps at the top: 473 becomes 113. One degree of slack
            // on both ends gives 254 and 114.
            if (angle < 0)
                angle += 360;
            EXPECT_TRUE(angle >= 254 || angle <= 114) << angle;
        }
        EXPECT_EQ(*xs.begin(), c.lowX) << c.width;
        EXPECT_EQ(*xs.rbegin(), c.highX) << c.width;
        EXPECT_EQ(*ys.begin(), c.lowY) << c.height;
        EXPECT_EQ(*ys.rbegin(), c.highY) << c.height;
    }
}

TEST_F(ParticleEmitterTest, RectangleDrawsFourNumbersInItsOrder)
{
    TRandomRectParticleEmitter rect(100, 50);
    const int32_t r3 = PeekRandom(3);
    const int32_t r4 = PeekRandom(4);
    const TParticleEmission emission = rect.EmitPoint(TMyPoint(0, 0));
    // The third number places y and the fourth x. If both were 130, x would be 130 % 100 - 50 =
    // -20 pixels and y 130 % 50 - 25 = 5 pixels.
    EXPECT_EQ(emission.position, TMyPoint((r4 % 100 - 50) * 1000, (r3 % 50 - 25) * 1000));
    EXPECT_EQ(randomizer.GetIndex(), 4);
}

} // namespace
