/*
 * Fills a screen with moving copies of one animation to try out motors and animators together.
 * Once the screen is built, the animation's resources are loaded if they are missing, then one
 * leading blitter and a column of others are created on it. The blitters are attached to the
 * screen by their constructor and no pointers to them are kept here.
 */
#include "game/editor/T1000_Blittertest.h"

#include "engine/animation/EaseInOutTIF.h"
#include "engine/animation/LinearTIF.h"
#include "engine/animation/StraightMotor.h"
#include "engine/host/GameBase.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/resources/DIBBlitter.h"
#include "engine/resources/DummyBlitAnimator.h"
#include "engine/resources/DynamicBlitAnimator.h"
#include "engine/resources/ResManager.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

namespace {

constexpr const char* kAnimation = "professor-pointing";
constexpr int32_t kDepth = 1000;

// Takes design units and scales both coordinates, so the layout follows the screen's scale.
GFX::TMyPoint At(int32_t x, int32_t y)
{
    return GFX::TMyPoint(Scaled(x), Scaled(y));
}

} // namespace

T1000_Blittertest::T1000_Blittertest() : TSimpleMenuState("t1000_noscript") {}

void T1000_Blittertest::OnScreenBuilt()
{
    TSimpleMenuState::OnScreenBuilt();
    GFX::TCompositeBlitter* screen = GetScreen();
    if (screen == nullptr)
        return;
    // The pointing professor comes with the editor's pictures.
    GFX::TResManager* resources = GFX::TResManager::GetSingleton();
    // Loads the resource file only when the animation is not there yet; without a host this step
    // is skipped.
    if (GFX::TGameBase* host = GetScreenHost();
        host != nullptr && (resources == nullptr || !resources->HasResource(kAnimation)))
        host->BuildResources("leveleditor.krc", false, GetScreenScale(), nullptr, true);
    // The leader starts at the right and heads left, against the direction of the rows below, and
    // uses the dummy animator in place of the dynamic one.
    auto* leader =
        new GFX::TDIBBlitter(screen, kDepth,
                             std::make_unique<GFX::TStraightMotor>(At(500, 200), At(300, 200),
                                                                   std::make_unique<GFX::TLinearTIF>(50000, 3, -1)),
                             std::make_unique<GFX::TDummyBlitAnimator>(kAnimation), GFX::THotspot::Centre);
    leader->SetTag("professor1");
    int32_t duration = 2500;
    // y runs from 200 to 480 in steps of 20, which makes 15 rows. Their durations grow from 2500
    // to 3900, so the animations drift apart and differing speeds can be compared.
    for (int32_t y = 200; y < 500; y += 20, duration += 100)
        new GFX::TDIBBlitter(screen, kDepth,
                             std::make_unique<GFX::TStraightMotor>(At(300, y), At(500, y),
                                                                   std::make_unique<GFX::TLinearTIF>(5000, 3, -1)),
                             std::make_unique<GFX::TDynamicBlitAnimator>(
                                 kAnimation, std::make_unique<GFX::TEaseInOutTIF>(duration, 0, 0, 0)),
                             GFX::THotspot::Centre);
}

} // namespace NoNo
