// A found gem's flight onto the counter, headless on a memory surface with a stepped frame clock:
// its sounds' names and times, its path and timing, and what each kind of machine shows of it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/animation/CompositeTIF.h"
#include "engine/particles/CircleParticleEmitter.h"
#include "engine/particles/MultiEmitterParticleLayer.h"
#include "engine/particles/PreserveColorParticleBlitter.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/render/VectorCFuncsFactory.h"
#include "engine/resources/DIBBlitter.h"
#include "engine/resources/DummyBlitAnimator.h"
#include "engine/resources/DynamicBlitAnimator.h"
#include "game/particles/MagicTrails.h"
#include "game/play/effects/GemFlight.h"
#include "tests/game/particles/ParticleKindsFixture.h"

using namespace NoNo;
using GFX::TPerformanceLevel;

namespace {

// Times are written as milliseconds after zero; MillisecondsBetween(At(0), t) turns one back into
// a plain number.
GFX::TMyTime At(int32_t ms)
{
    return GFX::TMyTime::PlusMilliseconds(GFX::TMyTime::FromMilliseconds(0), ms);
}

// Registers small pictures under the names a launched flight shows and supplies one fixed setup.
// The GemFlightRules tests need neither: they call static functions without a screen.
class GemFlightTest : public kindtest::ParticleKindsFixture
{
protected:
    void SetUp() override
    {
        ParticleKindsFixture::SetUp();
        for (const char* name :
             {"big-orangeglow-rotating.png", "big-blueglow-rotating.png", "big-turqoiseglow-rotating.png"})
            Animation(name, 4, 8, 8);
        // 50 pixels at 0.625: an 80-unit gem, a trail factor of 1.6.
        AddImage(TGemFlight::StillImageName("red"), 50, 50, 0xFF600000);
        Animation(TGemFlight::TurningImageName("red"), 12, 50, 50);
    }

    // The frame list goes under the plain name, then one picture per frame under the name with #
    // and its index: four frames of "x.png" need "x.png#0" to "x.png#3".
    void Animation(const std::string& name, int32_t frames, int32_t width, int32_t height)
    {
        manager.InsertResource(name, std::make_unique<particletest::TFrameAnimation>(frames), false);
        for (int32_t i = 0; i < frames; ++i)
            AddImage(name + "#" + std::to_string(i), width, height, 0xFF403010);
    }

    // Expected numbers below hang on these values: slotDepth 105 puts the gem at 206 and the glows
    // at 207, and the odd glowChoice 3 picks the blue second glow.
    TGemFlight::TSetup Setup(TPerformanceLevel performance, bool smallBoard)
    {
        TGemFlight::TSetup setup;
        setup.field = {40, 120};
        setup.slot = {170, 130};
        setup.slotDepth = 105;
        setup.scale = kScale;
        setup.performance = performance;
        setup.smallBoard = smallBoard;
        setup.colour = "red";
        setup.glowChoice = 3;
        return setup;
    }

    // Runs whole frames of 20 ms, so a time between two frames is rounded up: 50 would give three
    // frames, 60 ms.
    void RunFor(int32_t milliseconds)
    {
        for (int32_t passed = 0; passed < milliseconds; passed += 20)
            Frame(20);
    }
};

} // namespace

// The chime count is static and outlives a test, so the names are reckoned from the count found at
// the start. Four calls reach the wrap: from 0 the numbers are 1, 2, 3, 1.
TEST(GemFlightRules, TheChimeTakesItsThreeSamplesInTurn)
{
    const uint32_t before = TGemFlight::GetChimeCount();
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(TGemFlight::NextChimeName(), "gemparticles2" + std::to_string((before + i) % 3 + 1) + ".ogg");
    EXPECT_EQ(TGemFlight::GetChimeCount(), before + 4);
}

// The pling is expected five beats after the next beat, or five and a half when that beat is more
// than half a beat away: with 500 ms beats, 250 ms ahead gives 2500, 251 ms gives 2750. A beat
// length of 0 falls back to 480: 10000 + 5 * 480 = 12400.
TEST(GemFlightRules, ThePlingFallsOnTheMusicsBeat)
{
    struct Case
    {
        int32_t nextBeat;
        int32_t beatMs;
        int32_t pling;
    };
    // Now is 10000 ms. Without music the beat is now and 480 ms long.
    const Case cases[] = {{10000, 0, 12400},
                          {10300, 500, 10300 + 2750},
                          {10250, 500, 10250 + 2500},
                          {10251, 500, 10251 + 2750},
                          {10100, 1000, 10100 + 5000}};
    for (const Case& c : cases)
        EXPECT_EQ(GFX::MillisecondsBetween(At(0), TGemFlight::PlingTime(At(10000), At(c.nextBeat), c.beatMs)), c.pling)
            << c.nextBeat << " / " << c.beatMs;
}

// The middle point lies halfway across, at the mean height less half the horizontal distance, and
// not above 100. From (300, 500) to (500, 600) that is 550 - 100 = 450; the third case would reach
// -100 and is held at 100. The distance keeps its sign, so the leftward last case bends down: 450
// + 50 = 500.
TEST(GemFlightRules, ThePathRisesHalfTheWayAcrossButNotAboveTheTopMargin)
{
    struct Case
    {
        GFX::TMyPoint field, slot, middle;
    };
    const Case cases[] = {{{300, 500}, {500, 600}, {400, 450}},
                          {{100, 400}, {900, 600}, {500, 100}},
                          {{100, 300}, {900, 300}, {500, 100}},
                          {{900, 300}, {800, 600}, {850, 500}}};
    for (const Case& c : cases) {
        const auto path = TGemFlight::FlightPath(c.field, c.slot);
        EXPECT_EQ(path[0], c.field);
        EXPECT_EQ(path[1], c.middle) << c.field.x << "," << c.field.y;
        EXPECT_EQ(path[2], c.slot);
    }
}

// The flight starts 600 ms after the given time and lasts 2000 ms. The split holds for time and
// way alike: 750 ms in gives 0.375, 1500 ms gives 0.75. After it the factor runs ahead of the
// straight line and still ends at 1.
TEST(GemFlightRules, TheFlightCruisesThenEasesIntoItsSlot)
{
    auto timing = TGemFlight::FlightTiming(At(10000));
    EXPECT_FLOAT_EQ(timing->GetSplit(), 0.75f);
    EXPECT_EQ(GFX::MillisecondsBetween(At(0), timing->GetStart()), 10600);
    EXPECT_EQ(GFX::MillisecondsBetween(At(0), timing->GetEnd()), 12600);
    EXPECT_NEAR(double(timing->ComputeFactor(At(11350))), 0.375, 1e-3);
    EXPECT_NEAR(double(timing->ComputeFactor(At(12100))), 0.75, 1e-3);
    EXPECT_GT(double(timing->ComputeFactor(At(12350))), 0.75 + 0.125) << "easing out: past the straight line";
    EXPECT_NEAR(double(timing->ComputeFactor(At(12600))), 1.0, 1e-3);
}

// The factor is the width in design units divided by 50, kept between 0.4 and 1.8: 50 / 0.625 = 80
// gives 1.6, 10 would give 0.2 and is raised, 200 would give 4 and is lowered. Slow machines emit
// a third of it.
TEST(GemFlightRules, TheTrailGrowsWithTheGemAndThinsOnSlowMachines)
{
    struct Case
    {
        int32_t width;
        float scale;
        TPerformanceLevel performance;
        float trail, emission;
    };
    const Case cases[] = {{80, 1.0f, TPerformanceLevel::Fast, 1.6f, 1.6f},
                          {50, 0.625f, TPerformanceLevel::Average, 1.6f, 1.6f},
                          {50, 0.625f, TPerformanceLevel::Slow, 1.6f, 1.6f / 3.0f},
                          {10, 1.0f, TPerformanceLevel::Fast, 0.4f, 0.4f},
                          {10, 1.0f, TPerformanceLevel::Slow, 0.4f, 0.4f / 3.0f},
                          {200, 1.0f, TPerformanceLevel::Average, 1.8f, 1.8f},
                          {0, 1.0f, TPerformanceLevel::Fast, 0.4f, 0.4f}};
    for (const Case& c : cases) {
        const float k = TGemFlight::TrailFactor(c.width, c.scale);
        EXPECT_FLOAT_EQ(k, c.trail) << c.width << " at " << c.scale;
        EXPECT_FLOAT_EQ(TGemFlight::EmissionFactor(k, c.performance), c.emission) << c.width;
    }
}

TEST_F(GemFlightTest, EachMachineShowsItsShareOfTheFlight)
{
    struct Case
    {
        TPerformanceLevel performance;
        bool smallBoard;
        bool glows;
        const char* gemImage;
        bool turning;
        float emission;
    };
    // Glows and the dynamic animator need a fast machine. There the small board changes just the
    // picture: it is the still one, yet the dynamic animator runs it.
    const Case cases[] = {
        {TPerformanceLevel::Slow, false, false, "gem-red-noglow.bmp", false, 1.6f / 3.0f},
        {TPerformanceLevel::Average, false, false, "gem-red-noglow.bmp", false, 1.6f},
        {TPerformanceLevel::Fast, false, true, "gem-red-rotating-noglow.bmp", true, 1.6f},
        {TPerformanceLevel::Fast, true, true, "gem-red-noglow.bmp", true, 1.6f},
    };
    for (const Case& c : cases) {
        const TGemFlight::TParts parts = TGemFlight::Launch(*root, *root, Setup(c.performance, c.smallBoard), nullptr);
        ASSERT_NE(parts.gem, nullptr);
        EXPECT_EQ(parts.gem->GetDepth(), 105 + 101);
        EXPECT_EQ(parts.gem->GetTag(), "red");
        auto* gem = dynamic_cast<GFX::TDIBBlitter*>(parts.gem);
        ASSERT_NE(gem, nullptr);
        // A cast to a reference throws std::bad_cast on a wrong type, so the look needs no null
        // check.
        auto& look = dynamic_cast<GFX::TBlitAnimator&>(gem->GetAnimatorContainer().GetFront());
        EXPECT_EQ(look.GetName(), c.gemImage);
        EXPECT_EQ(dynamic_cast<GFX::TDynamicBlitAnimator*>(&look) != nullptr, c.turning);
        EXPECT_EQ(parts.orangeGlow != nullptr, c.glows);
        EXPECT_EQ(parts.secondGlow != nullptr, c.glows);
        if (c.glows) {
            EXPECT_EQ(parts.orangeGlow->GetDepth(), 105 + 102);
            EXPECT_EQ(parts.secondGlow->GetDepth(), 105 + 102);
            auto& second = dynamic_cast<GFX::TDIBBlitter&>(*parts.secondGlow);
            EXPECT_EQ(dynamic_cast<GFX::TBlitAnimator&>(second.GetAnimatorContainer().GetFront()).GetName(),
                      "big-blueglow-rotating.png")
                << "an odd number picks the blue glow";
        }
        // The trail's three layers were given the factor; no other layer of their kinds sees it.
        ASSERT_NE(parts.trail, nullptr);
        const auto& layers = parts.trail->GetLayers();
        ASSERT_EQ(layers.size(), 3u);
        EXPECT_FLOAT_EQ(dynamic_cast<MagicTrails::SparkleLayer&>(*layers[0]).GetKindEmissionRate(), c.emission * 0.05f);
        EXPECT_FLOAT_EQ(dynamic_cast<MagicTrails::SmallStarsLayer&>(*layers[1]).GetKindEmissionRate(),
                        c.emission * 0.013f);
        EXPECT_FLOAT_EQ(dynamic_cast<MagicTrails::BigStarsLayer&>(*layers[2]).GetKindEmissionRate(),
                        c.emission * 0.011f);
        EXPECT_FLOAT_EQ(MagicTrails::SparkleLayer().GetKindEmissionRate(), 0.05f);
        // The gem lands at 2600 ms; the other 1900 ms let the glows and the trail's particles die
        // out before the children are counted.
        RunFor(4500);
        GFX::TBlitter::DeleteObsoleteBlitters();
        EXPECT_EQ(root->GetChildCount(), 1u) << "only the landed gem stays";
        // The landed gem would otherwise stay under root and make the next case count 2.
        parts.gem->MarkObsolete();
        Frame(20);
    }
}

TEST_F(GemFlightTest, TheTrailSwingsOutLeadsTheGemInAndGoesWhenItsLightIsOut)
{
    const TGemFlight::TParts parts = TGemFlight::Launch(*root, *root, Setup(TPerformanceLevel::Fast, false), nullptr);
    GFX::TPreserveColorParticleBlitter* trail = parts.trail;
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->GetParent(), root.get());
    EXPECT_EQ(trail->GetSpread(), 360);
    ASSERT_EQ(trail->GetLayers().size(), 3u);
    const struct
    {
        const char* name;
        int32_t capacity;
    } layers[] = {{"Sparkle", 150}, {"Smallstars", 75}, {"BigStars", 40}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(trail->GetLayers()[i]->GetName(), layers[i].name);
        EXPECT_EQ(trail->GetLayers()[i]->GetCapacity(), layers[i].capacity);
    }
    const auto& sparkles = dynamic_cast<const MagicTrails::SparkleLayer&>(*trail->GetLayers()[0]);
    ASSERT_EQ(sparkles.GetEmitters().size(), 1u);
    // 11 * 1.6 = 17.6, cut to whole pixels.
    EXPECT_EQ(dynamic_cast<const GFX::TCircleParticleEmitter&>(*sparkles.GetEmitters().front()).GetRadius(), 17)
        << "11 times the trail factor 1.6";
    EXPECT_EQ(trail->GetEmissionRateFactor(), 0.0f) << "the trail's light rises from nothing";

    // 29 frames end 20 ms before the gem's start at 600 ms. The swing is 50 * 0.625 = 31.25 pixels
    // on each axis; y grows downwards, so the lower left is minus in x and plus in y.
    RunFor(580);
    // Swung out by 50 design units to the lower left (nearly there, easing in); the gem still
    // waits on its field.
    EXPECT_NEAR(trail->GetMotorPosition().x, 40 - 31, 2);
    EXPECT_NEAR(trail->GetMotorPosition().y, 120 + 31, 2);
    EXPECT_EQ(parts.gem->GetMotorPosition(), GFX::TMyPoint(40, 120));
    EXPECT_GT(trail->GetEmissionRateFactor(), 0.0f);
    EXPECT_LT(trail->GetEmissionRateFactor(), 0.5f) << "easing in";
    // This makes 1200 ms, 600 of them in flight, so the gem must have left its field.
    RunFor(620);
    EXPECT_NEAR(trail->GetEmissionRateFactor(), 1.0f, 1e-4);
    EXPECT_EQ(trail->GetMotorPosition(), parts.gem->GetMotorPosition()) << "then it leads the gem along its path";
    EXPECT_NE(parts.gem->GetMotorPosition(), GFX::TMyPoint(40, 120));
    // This reaches 2620 ms, one frame past the end of the flight.
    RunFor(1420);
    EXPECT_EQ(parts.gem->GetMotorPosition(), GFX::TMyPoint(170, 130));
    EXPECT_EQ(trail->GetMotorPosition(), GFX::TMyPoint(170, 130)) << "the trail ends on the slot with the gem";
    EXPECT_EQ(trail->GetEmissionRateFactor(), 0.0f) << "it stops at the end of the path";
    // Emission has stopped while particles are still alive, so the blitter must outlast the end of
    // its path; deleting it here would cut their light off.
    EXPECT_FALSE(trail->IsObsolete()) << "its last light still glitters";
    RunFor(2000);
    GFX::TBlitter::DeleteObsoleteBlitters();
    EXPECT_EQ(root->GetChildCount(), 1u) << "trail and glows are gone, the gem stays";
}
