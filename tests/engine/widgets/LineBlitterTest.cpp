#include "engine/widgets/LineBlitter.h"

#include <gtest/gtest.h>

#include "tests/support/PngFixture.h"

#include <FreeImage.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/animation/LinearTIF.h"
#include "tests/engine/render/BlitterTestHelpers.h"

namespace {

using namespace GFX;
using blittertest::Ms;

constexpr uint32_t kBackground = 0x00203020u;
constexpr TLineColour kGold{230, 180, 40, 255};

class LineBlitterTest : public blittertest::BlitterTreeFixture
{
protected:
    // A line over a dark background that repaints whatever the line leaves behind.
    TLineBlitter* Line(int32_t margin = 6, uint32_t background = kBackground)
    {
        Solid(root.get(), 100, 0, 0, kWidth, kHeight, background);
        auto* line = new TLineBlitter(root.get(), 1);
        line->SetMargin(margin);
        return line;
    }

    static TLinePath Polyline(const std::vector<std::pair<double, double>>& points, bool closed = false)
    {
        TLinePath path;
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (i == 0)
                path.MoveTo(points[i].first, points[i].second);
            else
                path.LineTo(points[i].first, points[i].second);
        }
        if (closed)
            path.Close();
        return path;
    }

    uint32_t Pixel(int32_t x, int32_t y) const { return surface->GetPixel(x, y) & 0xFFFFFF; }

    // Pixels of the draw buffer that differ from the background inside the area.
    int32_t CountInk(const TMyRect& area, uint32_t background = kBackground) const
    {
        int32_t count = 0;
        for (int32_t y = area.origin.y; y < area.origin.y + area.height; ++y) {
            for (int32_t x = area.origin.x; x < area.origin.x + area.width; ++x)
                count += Pixel(x, y) != background ? 1 : 0;
        }
        return count;
    }

    std::vector<uint32_t> Snapshot() const
    {
        std::vector<uint32_t> pixels;
        for (int32_t y = 0; y < kHeight; ++y) {
            for (int32_t x = 0; x < kWidth; ++x)
                pixels.push_back(Pixel(x, y));
        }
        return pixels;
    }

    // The top-left size × size pixels compared with the stored picture, byte by byte.
    // MARROWDALE_UPDATE_FIXTURES=1 stores them anew.
    void ExpectLooksAsStored(const std::string& name, int32_t size)
    {
        testsupport::ExpectMatchesPngFixture(std::string(MARROWDALE_LINE_FIXTURES) + "/" + name, size, size,
                                             [this](int32_t x, int32_t y) { return Pixel(x, y); });
    }
};

// A square outline whose dashes march along it as the animation runs through one repeat; each
// frame is compared with its stored picture.
TEST_F(LineBlitterTest, DashedOutlineTravelsAlongTheLine)
{
    TLineBlitter* line = Line();
    line->SetStyle(3.0, 10.0, 5.0, 0.0, 0.0, kGold);
    line->SetPath(Polyline({{8, 8}, {32, 8}, {32, 32}, {8, 32}}, true));
    line->SetDashAnimation(
        std::make_unique<TLinearTIF>(Ms(m_now + 20), Ms(m_now + 420), RepeatMode::RepeatAscending, -1));
    EXPECT_EQ(line->GetLineRect(), TMyRect(2, 2, 37, 37));

    const int32_t offsets[] = {15, 11, 7, 3};
    std::vector<uint32_t> previous;
    for (int32_t frame = 0; frame < 4; ++frame) {
        Frame(frame == 0 ? 20 : 100);
        EXPECT_EQ(line->GetDashOffset(), offsets[frame]) << "frame " << frame;
        ExpectLooksAsStored("line-dashes-" + std::to_string(frame) + ".png", 40);
        const std::vector<uint32_t> pixels = Snapshot();
        EXPECT_NE(pixels, previous) << "frame " << frame << " shows the dashes where they were";
        previous = pixels;
    }
    // A whole repeat on, the pattern has moved by one dash and one gap: as at the start.
    Frame(100);
    EXPECT_EQ(line->GetDashOffset(), 0);
    ExpectLooksAsStored("line-dashes-0.png", 40);
}

// A smoothed, solid line with an arrowhead at its end, compared with its stored picture. A negative
// width strokes the same line (its outline runs the other way round, which may round an edge pixel
// differently) and keeps the arrowhead.
TEST_F(LineBlitterTest, ArrowHeadedLineDrawsAsStored)
{
    const auto draw = [this](double width) {
        root->RemoveAllChildren();
        TLineBlitter* line = Line(12);
        line->SetStyle(width, 0.0, 5.0, 1.0, 3.0, kGold);
        line->SetPath(Polyline({{4, 34}, {14, 14}, {26, 24}, {34, 6}}));
        Frame();
    };
    draw(2.0);
    ExpectLooksAsStored("line-arrow.png", 40);
    const std::vector<uint32_t> positive = Snapshot();

    draw(-2.0);
    const std::vector<uint32_t> negative = Snapshot();
    ASSERT_EQ(negative.size(), positive.size());
    int32_t differences = 0;
    for (std::size_t i = 0; i < positive.size(); ++i) {
        for (int32_t shift = 0; shift < 24; shift += 8) {
            const int32_t want = int32_t(positive[i] >> shift & 0xFF);
            const int32_t got = int32_t(negative[i] >> shift & 0xFF);
            differences += std::abs(want - got) > 1 ? 1 : 0;
        }
    }
    EXPECT_EQ(differences, 0);
    // The head's wide base stands clear of the stroke around the end point.
    EXPECT_GT(CountInk(TMyRect(30, 2, 10, 10)), 20);
}

TEST_F(LineBlitterTest, WithoutArrowFactorThereIsNoHead)
{
    TLineBlitter* line = Line(12);
    line->SetStyle(2.0, 0.0, 5.0, 0.0, 0.0, kGold);
    line->SetPath(Polyline({{4, 20}, {30, 20}}));
    // The head's wings spread beside the line's last few pixels.
    const TMyRect besideTheEnd(18, 10, 20, 8);
    Frame();
    EXPECT_EQ(CountInk(besideTheEnd), 0);
    line->SetStyle(2.0, 0.0, 5.0, 0.0, 3.0, kGold);
    Frame();
    EXPECT_GT(CountInk(besideTheEnd), 10);
}

TEST_F(LineBlitterTest, EmptyPathCoversAndDrawsNothing)
{
    TLineBlitter* line = Line();
    line->SetPath(TLinePath());
    Frame();
    EXPECT_EQ(line->GetLineRect(), TMyRect());
    EXPECT_EQ(line->GetCurrentRect(), TMyRect());
    EXPECT_EQ(CountInk(surface->GetRect()), 0);
}

TEST_F(LineBlitterTest, NoDashOrNoGapDrawsSolid)
{
    struct Case
    {
        double dash;
        double gap;
    };
    const Case cases[] = {{0.0, 5.0}, {10.0, 0.0}, {-4.0, 5.0}, {10.0, -1.0}};
    for (const Case& c : cases) {
        root->RemoveAllChildren();
        TLineBlitter* line = Line();
        line->SetStyle(4.0, c.dash, c.gap, 0.0, 0.0, kGold);
        line->SetPath(Polyline({{10, 20}, {150, 20}}));
        Frame();
        EXPECT_EQ(CountInk(TMyRect(10, 19, 140, 1)), 140) << c.dash << " / " << c.gap;
    }
    // With both lengths set the same line has gaps.
    root->RemoveAllChildren();
    TLineBlitter* line = Line();
    line->SetStyle(4.0, 10.0, 5.0, 0.0, 0.0, kGold);
    line->SetPath(Polyline({{10, 20}, {150, 20}}));
    Frame();
    EXPECT_LT(CountInk(TMyRect(10, 19, 140, 1)), 110);
}

TEST_F(LineBlitterTest, HalfAlphaBlendsAtAlpha127)
{
    TLineBlitter* line = Line(6, 0x000000);
    line->SetStyle(6.0, 0.0, 0.0, 0.0, 0.0, TLineColour{255, 255, 255, 255});
    line->SetPath(Polyline({{10, 20}, {60, 20}}));
    line->SetAlpha(0.5f);
    Frame();
    EXPECT_EQ(Pixel(30, 20), 0x7F7F7Fu);
    EXPECT_FLOAT_EQ(line->GetAlpha(), 0.5f);
    EXPECT_TRUE(line->IsAlphaFixed());
    EXPECT_TRUE(line->IsTransparent());
}

TEST_F(LineBlitterTest, FourthColourByteHasNoEffect)
{
    std::vector<uint32_t> drawn[2];
    const uint8_t fourth[] = {0, 255};
    for (int32_t i = 0; i < 2; ++i) {
        root->RemoveAllChildren();
        TLineBlitter* line = Line();
        line->SetStyle(3.0, 10.0, 5.0, 1.0, 2.0, TLineColour{40, 200, 90, fourth[i]});
        line->SetPath(Polyline({{10, 40}, {50, 10}, {90, 40}}));
        Frame();
        drawn[i] = Snapshot();
    }
    EXPECT_EQ(drawn[0], drawn[1]);
}

TEST_F(LineBlitterTest, DashAnimationMovesTheOffsetFromOneRepeatToZero)
{
    struct Case
    {
        int32_t atMilliseconds;
        int32_t offset;
        bool redrawn;
    };
    const Case cases[] = {{0, 15, true},  {100, 11, true}, {200, 7, true},
                          {300, 3, true}, {400, 0, true},  {500, 0, false}};
    TLineBlitter* line = Line();
    line->SetStyle(3.0, 10.0, 5.0, 0.0, 0.0, kGold);
    line->SetPath(Polyline({{10, 20}, {150, 20}}));
    const int32_t start = m_now + 20;
    line->SetDashAnimation(std::make_unique<TLinearTIF>(Ms(start), Ms(start + 400), RepeatMode::PlayOnce, 0));
    int32_t at = m_now;
    for (const Case& c : cases) {
        line->ClearDirty();
        Frame(start + c.atMilliseconds - at);
        at = start + c.atMilliseconds;
        EXPECT_EQ(line->GetDashOffset(), c.offset) << c.atMilliseconds << " ms";
        if (c.atMilliseconds > 0) {
            EXPECT_EQ(!surface->GetPresentedRects().empty(), c.redrawn) << c.atMilliseconds << " ms";
        }
    }
}

TEST_F(LineBlitterTest, LineRectIsThePathGrownByTheMargin)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<double, double>> points;
        int32_t margin;
        TMyRect expected;
    };
    const Case cases[] = {
        {"inside", {{10, 10}, {50, 30}}, 5, TMyRect(5, 5, 51, 31)},
        {"fractional", {{10.5, 10.25}, {49.5, 29.75}}, 5, TMyRect(5, 5, 51, 31)},
        // A straight horizontal or vertical line has a box without height or width.
        {"horizontal", {{10, 20}, {60, 20}}, 4, TMyRect(6, 16, 59, 9)},
        {"vertical", {{30, 10}, {30, 40}}, 4, TMyRect(26, 6, 9, 39)},
        {"over the edge", {{-20, 100}, {20, 140}}, 10, TMyRect(0, 90, 31, 60)},
        // Off the surface, yet the margin's worth of stroke reaches onto it.
        {"just off", {{-8, 20}, {-8, 40}}, 10, TMyRect(0, 10, 3, 41)},
        {"far off", {{-100, 20}, {-90, 40}}, 10, TMyRect()},
    };
    TLineBlitter* line = Line();
    for (const Case& c : cases) {
        line->SetMargin(c.margin);
        line->SetPath(Polyline(c.points));
        Frame();
        EXPECT_EQ(line->GetLineRect(), c.expected) << c.what;
        EXPECT_EQ(line->GetCurrentRect(), c.expected) << c.what;
    }
}

TEST_F(LineBlitterTest, HorizontalLineIsDrawn)
{
    TLineBlitter* line = Line(5);
    line->SetStyle(4.0, 0.0, 0.0, 0.0, 0.0, kGold);
    line->SetPath(Polyline({{10, 20}, {60, 20}}));
    Frame();
    EXPECT_EQ(CountInk(TMyRect(10, 18, 50, 4)), 200);
}

TEST_F(LineBlitterTest, WithoutMarginTheDrawnLineIsMeasured)
{
    TLineBlitter* line = Line(0);
    line->SetStyle(4.0, 10.0, 5.0, 0.0, 0.0, kGold);
    // Butt ends: pixels 20 … 39 across, rows 18 … 21; the measure adds one to width and height.
    line->SetPath(Polyline({{20, 20}, {40, 20}}));
    EXPECT_EQ(line->GetLineRect(), TMyRect(20, 18, 21, 5));
    // A line fading in from nothing is measured as it will be drawn.
    line->SetAlpha(0.0f);
    line->Rebuild();
    EXPECT_EQ(line->GetLineRect(), TMyRect(20, 18, 21, 5));
    line->SetPath(TLinePath());
    EXPECT_EQ(line->GetLineRect(), TMyRect());
}

TEST_F(LineBlitterTest, UnusableInputIsRefusedOrLeftOut)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double infinity = std::numeric_limits<double>::infinity();
    TLineBlitter* line = Line(5);
    line->SetStyle(4.0, 0.0, 0.0, 0.0, 0.0, kGold);

    // Style values that are not numbers leave the style as it was.
    EXPECT_THROW(line->SetStyle(nan, 10.0, 5.0, 1.0, 0.0, kGold), std::invalid_argument);
    EXPECT_THROW(line->SetStyle(4.0, 10.0, infinity, 1.0, 0.0, kGold), std::invalid_argument);
    EXPECT_THROW(line->SetStyle(4.0, 10.0, 5.0, 1.0, -infinity, kGold), std::invalid_argument);
    EXPECT_EQ(line->GetWidth(), 4.0);
    EXPECT_EQ(line->GetDashLength(), 0.0);

    // Vertices that are not numbers, or lie absurdly far away, lift the pen.
    struct Case
    {
        const char* what;
        std::vector<std::pair<double, double>> points;
        TMyRect expected;
    };
    const Case cases[] = {
        {"not a number", {{10, 20}, {nan, 20}, {60, 20}, {60, 40}}, TMyRect(5, 15, 61, 31)},
        {"infinite", {{10, 20}, {40, -infinity}, {60, 20}}, TMyRect(5, 15, 61, 11)},
        {"far away", {{10, 20}, {1e300, 1e300}, {60, 20}}, TMyRect(5, 15, 61, 11)},
        {"only not numbers", {{nan, nan}, {nan, 3}}, TMyRect()},
    };
    for (const Case& c : cases) {
        line->SetPath(Polyline(c.points));
        Frame();
        EXPECT_EQ(line->GetLineRect(), c.expected) << c.what;
    }
    // Only the part after the unusable vertex is drawn.
    line->SetPath(Polyline({{10, 20}, {nan, 20}, {60, 20}, {60, 40}}));
    Frame();
    EXPECT_EQ(CountInk(TMyRect(0, 0, kWidth, 17)), 0);
    EXPECT_GT(CountInk(TMyRect(58, 22, 4, 18)), 60);
}

TEST_F(LineBlitterTest, ExtremeButFiniteValuesStayBounded)
{
    struct Case
    {
        const char* what;
        double width;
        double dash;
        double gap;
        double arrow;
        std::vector<std::pair<double, double>> points;
    };
    const Case cases[] = {
        {"a far end", 3.0, 10.0, 5.0, 2.0, {{10, 20}, {1e9, 20}}},
        {"a huge width", 1e200, 0.0, 0.0, 0.0, {{10, 20}, {60, 20}}},
        {"a huge arrowhead", 3.0, 0.0, 0.0, 1e300, {{10, 20}, {60, 20}}},
        // Finer than any pixel: drawn solid rather than dash by dash.
        {"microscopic dashes", 3.0, 1e-9, 1e-9, 0.0, {{0, 20}, {1e6, 20}}},
    };
    for (const Case& c : cases) {
        root->RemoveAllChildren();
        TLineBlitter* line = Line(10);
        line->SetStyle(c.width, c.dash, c.gap, 0.0, c.arrow, kGold);
        line->SetPath(Polyline(c.points));
        Frame();
        EXPECT_GT(CountInk(surface->GetRect()), 0) << c.what;
    }
}

} // namespace
