// The developer's particle tests on the editor's screen.

#include "game/editor/EditorParticleTests.h"

#include <algorithm>
#include <memory>

#include "engine/animation/CompositeMotor.h"
#include "engine/animation/EaseInOutTIF.h"
#include "engine/animation/LinearTIF.h"
#include "engine/animation/PathMotor.h"
#include "engine/animation/StandingMotor.h"
#include "engine/animation/StraightMotor.h"
#include "engine/host/GameBase.h"
#include "engine/particles/ParticleBlitter.h"
#include "engine/particles/PreserveColorParticleBlitter.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/resources/ResManager.h"
#include "game/particles/CursedTileParticles.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

namespace {

// Both coordinates go through Scaled, so the ways in the tests are written in unscaled units.
GFX::TMyPoint At(int32_t x, int32_t y)
{
    return GFX::TMyPoint(Scaled(x), Scaled(y));
}

// A particle element with the smoke test's two smoke layers.
template <class Blitter> void AddSmokeLayers(Blitter& blitter)
{
    blitter.AddLayer(std::make_shared<CursedTileParticles::SmokeLayer>());
    blitter.AddLayer(std::make_shared<CursedTileParticles::SingleSmokeLayer>());
}

// Returns the base type, so the result fits wherever a blitter or a composite motor takes a motor;
// the time function moves on into the new motor.
std::unique_ptr<GFX::TBlitMotor> Straight(GFX::TMyPoint from, GFX::TMyPoint to,
                                          std::unique_ptr<GFX::TTimeIntervalFactorizer> function)
{
    return std::make_unique<GFX::TStraightMotor>(from, to, std::move(function));
}

// The smoke's pictures come with the board's particles, which the game loads with its first level.
void EnsureSmokePictures()
{
    // "green-smoke1" stands for the whole set: when it is there the build is skipped, and without
    // a resource manager the build is asked for as well. The picture scale is held at 0.5 or more,
    // so a screen scale of 0.3 loads at 0.5 while 1.25 stays 1.25.
    GFX::TResManager* resources = GFX::TResManager::GetSingleton();
    GFX::TGameBase* host = GetScreenHost();
    if (host != nullptr && (resources == nullptr || !resources->HasResource("green-smoke1")))
        host->BuildResources("board-particles.krc", false, std::max(GetScreenScale(), 0.5f), nullptr, true);
}

} // namespace

void TestSmokeParticles(GFX::TCompositeBlitter* screen)
{
    if (screen == nullptr)
        return;
    EnsureSmokePictures();
    auto motor = Straight(At(300, 500), At(300, 100), std::make_unique<GFX::TLinearTIF>(5000, 0, 0));
    // Taken before the motor moves into the blitter, since the pointer is empty afterwards. The
    // move hands over the pointer and not the object, so the reference still names the motor that
    // StopWhenFinished has to watch.
    GFX::TBlitMotor& driver = *motor;
    auto* smoke = new GFX::TParticleBlitter(screen, 5, std::move(motor));
    smoke->SetSpread(360);
    AddSmokeLayers(*smoke);
    smoke->SetTag("particleblitter1");
    // At the end of its way the smoke stops and the element goes with its last particle.
    smoke->StopWhenFinished(driver);
}

void TestParticlePath(GFX::TCompositeBlitter* screen)
{
    if (screen == nullptr)
        return;
    EnsureSmokePictures();
    // The set-up shared by the blitters of this test: spread, smoke layers and one emission rate
    // given for all three values. A null tag leaves the element untagged.
    const auto finish = [](GFX::TParticleBlitter& blitter, int32_t spread, const char* tag) {
        blitter.SetSpread(spread);
        AddSmokeLayers(blitter);
        blitter.SetEmissionRateAnimation(0.001f, 0.001f, 0.001f, nullptr);
        if (tag != nullptr)
            blitter.SetTag(tag);
    };
    // The one blitter here whose motor stands still, so its particles come from a fixed point.
    finish(*new GFX::TParticleBlitter(screen, 5, std::make_unique<GFX::TStandingMotor>(At(500, 500))), 50, nullptr);
    finish(*new GFX::TParticleBlitter(
               screen, 5, Straight(At(300, 100), At(300, 500), std::make_unique<GFX::TLinearTIF>(5000, 3, -1))),
           50, "particleblitter1");
    finish(*new GFX::TPreserveColorParticleBlitter(
               screen, Straight(At(400, 100), At(400, 500), std::make_unique<GFX::TLinearTIF>(5000, 3, -1))),
           50, "particleblitter1");
    // The way ends at a negative x, so the element travels from 150 past zero to the left.
    finish(*new GFX::TPreserveColorParticleBlitter(
               screen, Straight(At(150, 100), At(-750, 500), std::make_unique<GFX::TEaseInOutTIF>(8000, 2, 2, -1))),
           50, nullptr);

    auto orbit = std::make_unique<GFX::TPathMotor>(std::make_unique<GFX::TEaseInOutTIF>(3000, 0, 2, -1), false);
    orbit->SetRandomOrbitPath(At(500, 0), At(500, 50), 2, 90, 40, 30, 1.0f, 0.2f);
    // Joins the orbit and the straight way into one motor. Both are moved in, so orbit is empty
    // after this.
    auto combined = std::make_unique<GFX::TCompositeMotor>(
        std::move(orbit), Straight(At(100, 600), At(100, 100), std::make_unique<GFX::TEaseInOutTIF>(3000, 0, 2, -1)),
        0);
    finish(*new GFX::TPreserveColorParticleBlitter(screen, std::move(combined)), 50, nullptr);

    auto spline = std::make_unique<GFX::TPathMotor>(std::make_unique<GFX::TLinearTIF>(3000, 2, -1), false);
    // The first and the last point are the same, which closes the way at (100, 100).
    const GFX::TMyPoint points[] = {At(100, 100), At(100, 200), At(200, 350), At(100, 500), At(100, 100)};
    spline->SetPathPoints(points);
    finish(*new GFX::TPreserveColorParticleBlitter(screen, std::move(spline)), 360, nullptr);
}

} // namespace NoNo
