/*
 * Starts the owl's burst, the glowing sweeps, the temple meter, the seal and the button's ring
 * under the fixture's root and steps the clock in frames of 20 ms. Position, depth, light and
 * particle count are read at chosen moments, so each expected number depends on how many frames
 * have run before it. Counting root's children at the end shows whether an effect has cleared
 * itself away. The ring's radius and the meter's starting value are plain calculations, checked
 * from tables without running frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/StandingMotor.h"
#include "engine/particles/CircleParticleEmitter.h"
#include "engine/particles/LineParticleEmitter.h"
#include "engine/particles/ParticleBlitter.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/resources/BlitAnimatorContainer.h"
#include "engine/resources/DIBBlitter.h"
#include "engine/resources/DummyBlitAnimator.h"
#include "engine/resources/ProgressBar.h"
#include "game/particles/OwlParticles.h"
#include "game/particles/SwipeGlow.h"
#include "game/play/effects/ButtonHighlight.h"
#include "game/play/effects/OwlBurst.h"
#include "game/play/effects/SwipeGlowSweep.h"
#include "game/play/tally/PerfectBadge.h"
#include "game/play/tally/TempleProgressMeter.h"
#include "tests/game/particles/ParticleKindsFixture.h"

using namespace NoNo;

namespace {

// The effects on the 640 x 480 scale, on the particle kinds' test frames, with the glow and seal
// pictures as small animations.
class PlayEffectsTest : public kindtest::ParticleKindsFixture
{
protected:
    void SetUp() override
    {
        ParticleKindsFixture::SetUp();
        for (const char* name : {"big-orangeglow-rotating.png", "big-blueglow-rotating.png",
                                 "big-turqoiseglow-rotating.png", "badge-anim-en", "badge-anim-de"})
            Animation(name, 4, 8, 8);
        AddImage("meter-frame", 120, 16, 0xFF204030);
        AddImage("meter-fill", 112, 8, 0xFF305060);
    }

    void Animation(const std::string& name, int32_t frames, int32_t width, int32_t height)
    {
        manager.InsertResource(name, std::make_unique<particletest::TFrameAnimation>(frames), false);
        for (int32_t i = 0; i < frames; ++i)
            AddImage(name + "#" + std::to_string(i), width, height, 0xFF403010);
    }

    // Frames of 20 ms until the time has passed.
    void RunFor(int32_t milliseconds)
    {
        // Rounds up to whole frames, which matters for lengths taken from constants: the time
        // asked for has fully passed when the loop ends.
        for (int32_t passed = 0; passed < milliseconds; passed += 20)
            Frame(20);
    }

    // Whatever the effects left on the screen, after the frame that deletes the obsolete.
    std::size_t LeftOnScreen()
    {
        // The count itself costs a frame of 20 ms. It takes in root's direct children, so an
        // overlay with its elements inside counts as one.
        Frame(20);
        GFX::TBlitter::DeleteObsoleteBlitters();
        return root->GetChildCount();
    }
};

// Uses EXPECT because gtest's ASSERT needs a function that returns void. The blitter must have a
// layer for the front to be read. The returned pointer shares ownership, so the layer lives as
// long as the caller holds it.
std::shared_ptr<GFX::TAbstractParticleLayer> OnlyLayer(const GFX::TParticleBlitter& blitter)
{
    EXPECT_EQ(blitter.GetLayers().size(), 1u);
    return blitter.GetLayers().front();
}

} // namespace

TEST_F(PlayEffectsTest, TheOwlsBurstStartsAllItsLightAtOnceAndGoesWithItsLastParticle)
{
    GFX::TParticleBlitter* burst = TOwlBurst::Start(*root, {100, 75}, 20, kScale);
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->GetDepth(), TOwlBurst::kDepth);
    const auto layer = OnlyLayer(*burst);
    EXPECT_EQ(layer->GetName(), "Owlparticle");
    EXPECT_EQ(layer->GetCapacity(), 75);
    // One millisecond of a kind that starts 36 a millisecond, and nothing after it (the count of a
    // layer holds one more than its live particles).
    const int32_t empty = OwlParticles::OwlparticleLayer().GetParticleCount();
    EXPECT_EQ(layer->GetParticleCount() - empty, 36);
    // With the factor at 0 the coming frames start no particle, so the 36 are the whole burst.
    EXPECT_EQ(burst->GetEmissionRateFactor(), 0.0f);
    auto* owls = dynamic_cast<OwlParticles::OwlparticleLayer*>(layer.get());
    ASSERT_NE(owls, nullptr);
    ASSERT_EQ(owls->GetEmitters().size(), 1u);
    const auto* ring = dynamic_cast<const GFX::TCircleParticleEmitter*>(owls->GetEmitters().front().get());
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->GetRadius(), 22) << "20 design units at 0.625 plus half a 20-pixel cell";
    RunFor(500);
    EXPECT_EQ(layer->GetParticleCount() - empty, 36) << "no particle starts after the burst";
    RunFor(700);
    EXPECT_EQ(LeftOnScreen(), 0u) << "the last particle lives at most 1099 ms";
}

// The radius is 20 design units times the scale plus half the cell, in whole pixels: a cell of 20
// at 0.625 gives 12.5 + 10, so 22. The fractions of the two parts are not added up: a cell of 21
// would otherwise give 12.5 + 10.5 = 23.
TEST_F(PlayEffectsTest, TheOwlsRingGrowsWithTheCellAndTheScreen)
{
    struct Case
    {
        int32_t cellSize;
        float scale;
        int32_t radius;
    };
    const Case cases[] = {{20, 0.625f, 22}, {21, 0.625f, 22}, {48, 1.0f, 44}, {9, 0.78125f, 19}, {0, 1.0f, 20}};
    for (const Case& c : cases)
        EXPECT_EQ(TOwlBurst::Radius(c.cellSize, c.scale), c.radius) << c.cellSize << " at " << c.scale;
}

TEST_F(PlayEffectsTest, ASweepTravelsItsWayGlowingThenStopsAndLeavesNothing)
{
    GFX::TParticleBlitter* sweep = TSwipeGlowSweep::Play(*root, {20, 30}, {20, 90}, 480, 150, 0.14f);
    ASSERT_NE(sweep, nullptr);
    EXPECT_EQ(sweep->GetDepth(), TSwipeGlowSweep::kDepth);
    EXPECT_EQ(OnlyLayer(*sweep)->GetName(), "SwipeGlow");
    EXPECT_EQ(OnlyLayer(*sweep)->GetCapacity(), 600);
    EXPECT_FLOAT_EQ(sweep->GetEmissionRateFactor(), 0.14f);
    Frame(20);
    // The head start: the first frame already holds 120 ms of the band.
    EXPECT_NEAR(OnlyLayer(*sweep)->GetParticleCount(), 120 * 0.14, 2.0);
    // The head start goes to the light alone; the motor has moved for just 20 ms, 2.5 pixels cut
    // to 2.
    EXPECT_EQ(sweep->GetMotorPosition(), GFX::TMyPoint(20, 32)) << "20 of 480 ms along 60 pixels";
    RunFor(480);
    EXPECT_EQ(sweep->GetMotorPosition(), GFX::TMyPoint(20, 90));
    EXPECT_EQ(sweep->GetEmissionRateFactor(), 0.0f) << "the band ends where its way ends";
    const int32_t left = OnlyLayer(*sweep)->GetParticleCount();
    EXPECT_GT(left, 0);
    RunFor(200);
    EXPECT_LE(OnlyLayer(*sweep)->GetParticleCount(), left);
    RunFor(1000);
    EXPECT_EQ(LeftOnScreen(), 0u);
}

TEST_F(PlayEffectsTest, ASweepAlongARowRunsDownTheLabelAndReachesToItsCounter)
{
    GFX::TBlitter* label = Solid(root.get(), 20, 30, 40, 60, 12, 0xFF808080);
    GFX::TBlitter* counter = Solid(root.get(), 20, 150, 38, 30, 16, 0xFF808080);
    // A frame puts label and counter in their places before Along takes the band's start and width
    // from them.
    Frame(20);
    GFX::TParticleBlitter* sweep = TSwipeGlowSweep::Along(*root, *label, counter, 200, 0.14f);
    ASSERT_NE(sweep, nullptr);
    auto* glow = dynamic_cast<SwipeGlowLayer*>(OnlyLayer(*sweep).get());
    ASSERT_NE(glow, nullptr);
    const auto* line = dynamic_cast<const GFX::TLineParticleEmitter*>(glow->GetEmitters().front().get());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetLength(), (180 - 30) * 1000) << "thousandths of a pixel, to the counter's right edge";
    EXPECT_EQ(sweep->GetMotorPosition(), GFX::TMyPoint(30, 40));
    // The way is the label's height of 12, from 40 to 52; 220 ms is one frame more than the 200 it
    // takes.
    RunFor(220);
    EXPECT_EQ(sweep->GetMotorPosition(), GFX::TMyPoint(30, 52));
    // Without a counter the band is as wide as the label.
    GFX::TParticleBlitter* alone = TSwipeGlowSweep::Along(*root, *label, nullptr, 200, 0.42f);
    const auto* own = dynamic_cast<const GFX::TLineParticleEmitter*>(
        dynamic_cast<SwipeGlowLayer&>(*OnlyLayer(*alone)).GetEmitters().front().get());
    EXPECT_EQ(own->GetLength(), 60 * 1000);
    // Label and counter belong to the test, not to the sweeps, and would otherwise be counted as
    // left over.
    label->MarkObsolete();
    counter->MarkObsolete();
    RunFor(1600);
    EXPECT_EQ(LeftOnScreen(), 0u);
}

// Values are thousandths of the bar: (completed - 1) % 14 * 1000 / 14, cut. For 16 that is 1 *
// 1000 / 14 = 71, for 28 it is 13 * 1000 / 14 = 928, and 15 starts a new temple at 0. With nothing
// completed the value is 0 too, not a negative one.
TEST_F(PlayEffectsTest, TheTempleMeterShowsTheTemplesLevelsBeforeThisOne)
{
    struct Case
    {
        int32_t completed;
        int32_t shown;
    };
    // 14 levels a temple; the level just solved counts only when the bar grows.
    const Case cases[] = {{0, 0}, {1, 0}, {2, 71}, {7, 428}, {14, 928}, {15, 0}, {16, 71}, {28, 928}, {211, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(TTempleProgressMeter::ValueBefore(c.completed), c.shown) << c.completed;
}

TEST_F(PlayEffectsTest, TheTempleMeterSlidesInGrowsOneLevelAndItsGlowsFadeAway)
{
    auto* overlay = new GFX::TCompositeBlitter(root.get(), 14, std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint()));
    auto* frame =
        new GFX::TDIBBlitter(overlay, 2, std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint(20, 100)),
                             std::make_unique<GFX::TDummyBlitAnimator>("meter-frame"), GFX::THotspot::TopLeft);
    // The meter is handed the overlay alone; the tags tell frame and bar apart in it.
    frame->SetTag("templeprogress-meter");
    auto* bar =
        new GFX::TProgressBar(overlay, 3, std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint(24, 104)),
                              std::make_unique<GFX::TDummyBlitAnimator>("meter-fill"), GFX::THotspot::TopLeft, false);
    bar->SetTag("templeprogress");

    // Straight after the overlay was built, before any frame placed its elements.
    TTempleProgressMeter meter(*overlay);
    ASSERT_TRUE(meter.IsPresent());
    // Level 16 is the second of the second temple: 1 of 14 before the bar grows, 2 of 14, or 142,
    // after.
    meter.Prepare(16);
    EXPECT_EQ(bar->GetShownValue(), 71);
    Frame(20);
    EXPECT_LT(frame->GetMotorPosition().y, 100) << "the frame comes down from above";
    RunFor(1000);
    EXPECT_EQ(frame->GetMotorPosition(), GFX::TMyPoint(20, 100));

    const std::vector<GFX::TBlitter*> glows = meter.Advance(*root, 480);
    ASSERT_EQ(glows.size(), 3u);
    Frame(20);
    // 142 of 1000 of the 112-pixel bar: the glows stand where the filled part will end.
    for (GFX::TBlitter* glow : glows) {
        // 24 + 15 = 39 across, as 15.9 is cut, and 104 + 4 = 108 down, the middle of the 8-pixel
        // bar.
        EXPECT_EQ(glow->GetMotorPosition(), GFX::TMyPoint(24 + 112 * 142 / 1000, 104 + 4));
        EXPECT_EQ(glow->GetDepth(), TTempleProgressMeter::kGlowDepth);
    }
    EXPECT_FLOAT_EQ(glows.front()->GetAlpha(), 1.0f) << "they shine before they fade";
    // 20 + 460 ms complete the 480 ms given to Advance, so the bar has its final value.
    RunFor(460);
    EXPECT_EQ(bar->GetShownValue(), 142);
    RunFor(400);
    EXPECT_LT(glows.front()->GetAlpha(), 1.0f);
    // The glows are deleted by the time of the count below, so their pointers must not be read
    // after this run.
    RunFor(500);
    EXPECT_EQ(LeftOnScreen(), 1u) << "only the overlay stays; the faded glows are gone";
}

// Both calls must cope with an overlay that holds no bar; the one child left is the overlay
// itself.
TEST_F(PlayEffectsTest, WithoutABarTheMeterDoesNothing)
{
    auto* overlay = new GFX::TCompositeBlitter(root.get(), 14, std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint()));
    TTempleProgressMeter meter(*overlay);
    EXPECT_FALSE(meter.IsPresent());
    meter.Prepare(3);
    EXPECT_TRUE(meter.Advance(*root, 480).empty());
    EXPECT_EQ(LeftOnScreen(), 1u);
}

TEST_F(PlayEffectsTest, TheSealLandsBesideThePerfectRowInThePlayersLanguage)
{
    struct Case
    {
        const char* language;
        bool hurried;
        const char* animation;
    };
    // French falls back to the English seal; the German case also covers the hurried landing.
    const Case cases[] = {
        {"en", false, "badge-anim-en"}, {"de", true, "badge-anim-de"}, {"fr", false, "badge-anim-en"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        EXPECT_EQ(TPerfectBadge::AnimationFor(c.language), c.animation);
        GFX::TBlitter* seal = TPerfectBadge::Show(*root, kScale, c.language, c.hurried);
        ASSERT_NE(seal, nullptr);
        Frame(20);
        EXPECT_EQ(seal->GetMotorPosition(), GFX::TMyPoint(88, 225)) << "(141, 360) at 0.625, cut";
        EXPECT_EQ(seal->GetDepth(), TPerfectBadge::kDepth);
        auto* picture = dynamic_cast<GFX::TDIBBlitter*>(seal);
        ASSERT_NE(picture, nullptr);
        // The place is final from the first frame while IsInMotion still holds, so the landing is
        // not a move of the motor's position.
        EXPECT_TRUE(picture->IsInMotion()) << "it lands";
        RunFor(c.hurried ? TPerfectBadge::kHurriedLandMilliseconds : TPerfectBadge::kLandMilliseconds);
        EXPECT_FALSE(picture->IsInMotion()) << "and rests";
        seal->MarkObsolete();
        EXPECT_EQ(LeftOnScreen(), 0u);
    }
}

// The ring that points the player at a button pulses six times, a pulse every 1600 ms, and then goes.
TEST_F(PlayEffectsTest, AButtonsRingPulsesSixTimesAndGoes)
{
    Animation("buttonhighlight", 4, 8, 8);
    auto* ring = dynamic_cast<GFX::TDIBBlitter*>(TButtonHighlight::Show(*root, {50, 40}, "ring"));
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->GetDepth(), TButtonHighlight::kDepth);
    // A pulse begins where the ring's picture starts over.
    int32_t pulses = 0;
    // Starting at 1 makes the first frame's lower progress count as the first pulse.
    float last = 1.0f;
    int32_t shown = 0;
    // The bound ends the loop if the ring stays; it is well over 6 * 1600 = 9600 ms. The break
    // skips the step, so shown leaves out the frame in which the ring was found gone.
    for (; shown < 20000; shown += 20) {
        Frame(20);
        // The ring is looked up by its tag before its pointer is used, as the frame may have
        // deleted it.
        const GFX::TBlitter* found = root->FindByTag("ring");
        if (found == nullptr || found->IsObsolete())
            break;
        const float progress = ring->GetAnimatorContainer().GetFrontAnimator()->GetProgress();
        if (progress < last)
            ++pulses;
        last = progress;
    }
    EXPECT_EQ(pulses, 6);
    EXPECT_GE(shown, 6 * TButtonHighlight::kRoundMs - 40);
    EXPECT_LE(shown, 6 * TButtonHighlight::kRoundMs + 40) << "the ring goes with its last pulse";
    EXPECT_EQ(LeftOnScreen(), 0u);
}
