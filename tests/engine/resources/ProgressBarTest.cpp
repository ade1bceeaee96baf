/*
 * Checks a progress bar in two ways: its arithmetic alone, through the static FilledPart, and its
 * drawing, by running frames and reading the pixels back. The fixture makes two one-coloured bar
 * images, lays a black background under them and lets PaintedPart turn the surface back into a
 * rectangle to compare. A changed value reaches the surface only with the next Frame, whose step
 * in milliseconds also moves the clock the slides follow. The slides therefore name start times
 * that match the frames run so far: 1020 after the first plain one.
 */
#include "engine/resources/ProgressBar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/LinearTIF.h"
#include "engine/resources/ColorDIBRes.h"
#include "engine/resources/DummyBlitAnimator.h"
#include "engine/resources/ResManager.h"
#include "tests/engine/render/BlitterTestHelpers.h"

namespace {

using namespace GFX;
using blittertest::Ms;
using blittertest::StandAt;

constexpr uint64_t kMB = 1048576;
constexpr uint32_t kFill = 0xFFC08020;
constexpr uint32_t kBackground = 0xFF000000;

// A linear function that runs half as far again: an eased curve that swings past its end.
class TOvershootingTIF : public TLinearTIF
{
public:
    using TLinearTIF::TLinearTIF;
    // At the end time this gives 1.5, so a slide from 0 to 800 would end at 1200 if the bar used
    // the factor to the last. The bar has to hold the value in range on the way and take the
    // target itself at the end.
    long double ComputeFactor(const TMyTime& time) override { return TLinearTIF::ComputeFactor(time) * 1.5L; }
};

// A bar image of 100 × 40 (horizontal) or 40 × 100 (vertical) at (10, 20) over a black background.
class ProgressBarBlitterTest : public blittertest::BlitterTreeFixture
{
protected:
    static constexpr int32_t kLeft = 10;
    static constexpr int32_t kTop = 20;

    void SetUp() override
    {
        BlitterTreeFixture::SetUp();
        AddImage("bar-h", 100, 40);
        AddImage("bar-v", 40, 100);
        // The background covers the whole surface, so a pixel the bar gives up goes back to a
        // known colour.
        Solid(root.get(), 100, 0, 0, kWidth, kHeight, kBackground);
    }

    void AddImage(const std::string& name, int32_t width, int32_t height)
    {
        auto image = std::make_unique<TColorDIBRes>();
        image->SetImageSize(width, height, 32);
        for (int32_t y = 0; y < height; ++y) {
            // Rows lie a pitch apart, counted in bytes, so the step is made before the cast to
            // 32-bit pixels.
            auto* row = reinterpret_cast<uint32_t*>(image->GetDIB() + std::ptrdiff_t(y) * image->GetPitch());
            for (int32_t x = 0; x < width; ++x)
                row[x] = kFill;
        }
        manager.InsertResource(name, std::move(image), true);
    }

    TProgressBar* Bar(bool vertical)
    {
        // The tests keep the raw pointer and never delete it; a bar is given up with MarkObsolete
        // and the frame after it.
        return new TProgressBar(root.get(), 0, StandAt(kLeft, kTop),
                                std::make_unique<TDummyBlitAnimator>(vertical ? "bar-v" : "bar-h"), THotspot::TopLeft,
                                vertical);
    }

    // The rectangle of the bar's area that shows the image; checks that every other pixel of the
    // area shows the background.
    TMyRect PaintedPart(bool vertical) const
    {
        // These sizes must stay those of the images made in SetUp, or part of a full bar would go
        // unseen.
        const int32_t width = vertical ? 40 : 100;
        const int32_t height = vertical ? 100 : 40;
        // The bounds start inside out, so the first painted pixel sets all four, and a right edge
        // still at -1 means that nothing was painted.
        int32_t left = kWidth, top = kHeight, right = -1, bottom = -1;
        for (int32_t y = kTop; y < kTop + height; ++y) {
            for (int32_t x = kLeft; x < kLeft + width; ++x) {
                // Only the colour is compared; the top byte is masked out on both sides.
                const uint32_t pixel = surface->GetScreenPixel(x, y) & 0xFFFFFF;
                if (pixel == (kBackground & 0xFFFFFF))
                    continue;
                EXPECT_EQ(pixel, kFill & 0xFFFFFF) << x << ", " << y;
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
        }
        if (right < 0)
            return TMyRect();
        // Both edges are inclusive, hence the + 1: columns 10 to 59 make a width of 50.
        const TMyRect painted(left, top, right - left + 1, bottom - top + 1);
        // The painted pixels form one solid rectangle.
        for (int32_t y = top; y <= bottom; ++y)
            for (int32_t x = left; x <= right; ++x)
                EXPECT_EQ(surface->GetScreenPixel(x, y) & 0xFFFFFF, kFill & 0xFFFFFF) << x << ", " << y;
        return painted;
    }

    TResManager manager{256 * kMB, 200 * kMB};
};

TEST_F(ProgressBarBlitterTest, StartsFullOfAThousand)
{
    TProgressBar* bar = Bar(false);
    EXPECT_STREQ(bar->GetClassName(), "TProgressBar");
    EXPECT_EQ(bar->GetMaximum(), 1000);
    EXPECT_EQ(bar->GetAnimatedValue().target, 1000);
    EXPECT_EQ(bar->GetAnimatedValue().current, 1000);
    EXPECT_EQ(bar->GetAnimatedValue().start, 1000);
    EXPECT_EQ(bar->GetAnimatedValue().fader, nullptr);
    Frame();
    EXPECT_EQ(PaintedPart(false), TMyRect(kLeft, kTop, 100, 40));
}

// FilledPart needs neither a tree nor a surface, so this test does without the fixture.
TEST(ProgressBarFilledPartTest, FractionOfTheRectInBothOrientations)
{
    struct Case
    {
        int32_t value;
        int32_t maximum;
        bool vertical;
        TMyRect filled;
    };
    const TMyRect wide(10, 20, 200, 30);
    const TMyRect tall(10, 20, 30, 100);
    // The length is size × value / maximum, cut to a whole number: 200 × 590 / 1183 is 99.7 and
    // gives 99. A vertical bar keeps its bottom edge and moves its top: 2 of 3 of 100 gives 66, so
    // the top is 20 + 100 - 66 = 54. In the last row the product with 100 no longer fits 32 bits,
    // and 49.99 must still come out as 49.
    const Case cases[] = {
        {500, 1000, false, {10, 20, 100, 30}},
        {0, 1000, false, {10, 20, 0, 30}},
        {1000, 1000, false, {10, 20, 200, 30}},
        {999, 1000, false, {10, 20, 199, 30}}, // truncated towards zero
        {1, 3, false, {10, 20, 66, 30}},
        {590, 1183, false, {10, 20, 99, 30}},
        {250, 1000, true, {10, 95, 30, 25}}, // from the bottom
        {0, 1000, true, {10, 120, 30, 0}},
        {1000, 1000, true, {10, 20, 30, 100}},
        {2, 3, true, {10, 54, 30, 66}},
        // Out of range: the nearer end.
        {1500, 1000, false, {10, 20, 200, 30}},
        {-20, 1000, false, {10, 20, 0, 30}},
        {1071, 1000, true, {10, 20, 30, 100}},
        // A maximum of 0 or below counts as 1 instead of dividing by zero.
        {0, 0, false, {10, 20, 0, 30}},
        {1, 0, true, {10, 20, 30, 100}},
        {5, -4, false, {10, 20, 200, 30}},
        // A large maximum does not overflow on the way.
        {std::numeric_limits<int32_t>::max() / 2, std::numeric_limits<int32_t>::max(), true, {10, 71, 30, 49}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TProgressBar::FilledPart(c.vertical ? tall : wide, c.value, c.maximum, c.vertical), c.filled)
            << c.value << " of " << c.maximum << (c.vertical ? " vertical" : " horizontal");
}

TEST_F(ProgressBarBlitterTest, DrawsOnlyTheFilledPart)
{
    struct Case
    {
        bool vertical;
        int32_t maximum;
        int32_t value;
        TMyRect painted;
    };
    const Case cases[] = {
        {false, 1000, 500, {kLeft, kTop, 50, 40}},
        {false, 1000, 0, {}},
        {false, 1183, 1183, {kLeft, kTop, 100, 40}},
        {false, 1000, 1500, {kLeft, kTop, 100, 40}}, // clamped to full
        {false, 0, 0, {}},                           // no division by zero
        {true, 1000, 250, {kLeft, kTop + 75, 40, 25}},
        {true, 1000, 10, {kLeft, kTop + 99, 40, 1}},
        {true, 4, 3, {kLeft, kTop + 25, 40, 75}},
        {true, -1, 7, {kLeft, kTop, 40, 100}}, // a maximum below 1 is 1
    };
    for (const Case& c : cases) {
        TProgressBar* bar = Bar(c.vertical);
        // The maximum goes first because SetValue clamps to the one in force: 1183 set against the
        // initial 1000 would be kept as 1000 and paint only 84 of the 100 columns.
        bar->SetMaximum(c.maximum);
        bar->SetValue(c.value);
        Frame();
        EXPECT_EQ(PaintedPart(c.vertical), c.painted) << c.value << " of " << c.maximum;
        // Shrinking redraws what the bar no longer covers.
        bar->SetValue(0);
        Frame();
        EXPECT_EQ(PaintedPart(c.vertical), TMyRect()) << c.value << " of " << c.maximum;
        // The bar goes before the next case puts another one at the same place.
        bar->MarkObsolete();
        Frame();
    }
}

TEST_F(ProgressBarBlitterTest, ValuesStayWithinTheRange)
{
    TProgressBar* bar = Bar(false);
    struct Case
    {
        const char* what;
        void (*change)(TProgressBar&);
        int32_t maximum, target, shown;
    };
    // The cases share one bar and build on each other, so their order matters: "shown only"
    // expects the target 700 left by the row before it, and the larger maximum finds the 1 that
    // the maxima below 1 had forced.
    const Case cases[] = {
        {"set beyond", [](TProgressBar& b) { b.SetValue(1500); }, 1000, 1000, 1000},
        {"set below", [](TProgressBar& b) { b.SetValue(-3); }, 1000, 0, 0},
        {"set", [](TProgressBar& b) { b.SetValue(640); }, 1000, 640, 640},
        {"target only", [](TProgressBar& b) { b.SetTargetValue(700); }, 1000, 700, 640},
        {"shown only", [](TProgressBar& b) { b.SetShownValue(1200); }, 1000, 700, 1000},
        {"smaller maximum", [](TProgressBar& b) { b.SetMaximum(600); }, 600, 600, 600},
        {"maximum 0", [](TProgressBar& b) { b.SetMaximum(0); }, 1, 1, 1},
        {"negative maximum", [](TProgressBar& b) { b.SetMaximum(-50); }, 1, 1, 1},
        {"larger maximum keeps the values", [](TProgressBar& b) { b.SetMaximum(1183); }, 1183, 1, 1},
        {"slide beyond, no function", [](TProgressBar& b) { b.AnimateTo(5000, nullptr); }, 1183, 1183, 1183},
    };
    for (const Case& c : cases) {
        c.change(*bar);
        EXPECT_EQ(bar->GetMaximum(), c.maximum) << c.what;
        EXPECT_EQ(bar->GetTargetValue(), c.target) << c.what;
        // GetValue answers with the target, even while the shown value differs, as in "target
        // only" with 700 against 640.
        EXPECT_EQ(bar->GetValue(), c.target) << c.what;
        EXPECT_EQ(bar->GetShownValue(), c.shown) << c.what;
        // This holds for "negative maximum" too, although 1, 1, 1 stays as it was.
        EXPECT_TRUE(bar->IsDirty()) << c.what;
        Frame();
    }
    EXPECT_EQ(bar->GetAnimatedValue().fader, nullptr);
}

TEST_F(ProgressBarBlitterTest, SlidesToATargetFrameByFrameAndEndsExactlyThere)
{
    TProgressBar* bar = Bar(false);
    Frame(); // 1020
    // The function starts at the clock's present time, so a step of 250 is a quarter of the way.
    bar->AnimateTo(0, std::make_unique<TLinearTIF>(Ms(1020), Ms(2020), RepeatMode::PlayOnce, 0));
    EXPECT_EQ(bar->GetTargetValue(), 0);
    EXPECT_EQ(bar->GetShownValue(), 1000) << "nothing moves before the next frame";
    EXPECT_TRUE(bar->IsDirty());

    struct Case
    {
        int32_t step;
        int32_t shown;
        int32_t paintedWidth;
    };
    // The steps add up to 250, 500, 749, 999, 1000 and 1500 ms. At 999 ms the value is still 1,
    // but 1 of 1000 on 100 columns is less than a pixel, so nothing is painted; the last step
    // shows that the bar rests after the end.
    const Case cases[] = {{250, 750, 75}, {250, 500, 50}, {249, 251, 25}, {250, 1, 0}, {1, 0, 0}, {500, 0, 0}};
    int32_t previous = bar->GetShownValue();
    for (const Case& c : cases) {
        Frame(c.step);
        EXPECT_EQ(bar->GetShownValue(), c.shown) << c.step;
        EXPECT_LE(bar->GetShownValue(), previous) << "only shrinks";
        previous = bar->GetShownValue();
        EXPECT_EQ(PaintedPart(false).width, c.paintedWidth) << c.step;
    }
    // The finished slide lets go of its function, so later frames have nothing left to compute.
    EXPECT_EQ(bar->GetAnimatedValue().fader, nullptr);
}

TEST_F(ProgressBarBlitterTest, ASlideBeyondTheMaximumOrOvershootingStaysInRange)
{
    TProgressBar* bar = Bar(true);
    bar->SetValue(929);
    Frame(); // 1020
    // A temple's worth more than the bar holds: the bar fills up and stops full.
    bar->AnimateTo(929 + 71 * 2, std::make_unique<TLinearTIF>(Ms(1020), Ms(1520), RepeatMode::PlayOnce, 0));
    EXPECT_EQ(bar->GetTargetValue(), 1000);
    Frame(250);
    // The slide runs to the clamped target: 929 + 71 / 2 is 964.5 and shows as 964. A slide
    // towards the unclamped 1071 would already stand at 1000 here.
    EXPECT_EQ(bar->GetShownValue(), 964);
    Frame(250);
    EXPECT_EQ(bar->GetShownValue(), 1000);
    EXPECT_EQ(PaintedPart(true), TMyRect(kLeft, kTop, 40, 100));

    // SetValue moves the shown value as well, so the next slide starts from 0.
    bar->SetValue(0);
    Frame(); // 1540
    bar->AnimateTo(800, std::make_unique<TOvershootingTIF>(Ms(1540), Ms(2540), RepeatMode::PlayOnce, 0));
    struct Case
    {
        int32_t step;
        int32_t shown;
    };
    // 1.5 × the way: 600 half-way, 1080 (held at 1000) at nine tenths, the end value at the end.
    const Case cases[] = {{500, 600}, {400, 1000}, {100, 800}};
    for (const Case& c : cases) {
        Frame(c.step);
        EXPECT_EQ(bar->GetShownValue(), c.shown) << c.step;
    }
}

TEST_F(ProgressBarBlitterTest, AReplacedSlideStartsWhereTheBarStands)
{
    TProgressBar* bar = Bar(false);
    bar->SetValue(0);
    Frame(); // 1020
    bar->AnimateTo(1000, std::make_unique<TLinearTIF>(Ms(1020), Ms(2020), RepeatMode::PlayOnce, 0));
    Frame(500);
    EXPECT_EQ(bar->GetShownValue(), 500);
    bar->AnimateTo(100, std::make_unique<TLinearTIF>(Ms(1520), Ms(1920), RepeatMode::PlayOnce, 0));
    // The new slide starts from what is shown, not from the old target. Half-way through its 400
    // ms that gives 500 - 200 = 300; from 1000 it would have been 550.
    EXPECT_EQ(bar->GetAnimatedValue().start, 500);
    Frame(200);
    EXPECT_EQ(bar->GetShownValue(), 300);
    Frame(200);
    EXPECT_EQ(bar->GetShownValue(), 100);
    EXPECT_EQ(PaintedPart(false).width, 10);
}

} // namespace
