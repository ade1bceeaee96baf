#include "game/play/effects/TrapEffects.h"

#include "engine/animation/EaseInOutTIF.h"
#include "engine/particles/ParticleBlitter.h"
#include "engine/render/CompositeBlitter.h"
#include "game/boardview/BoardView.h"
#include "game/boardview/BoardVisuals.h"
#include "game/model/Board.h"
#include "game/model/BoardField.h"
#include "game/play/effects/AmbientAnimations.h"
#include "game/play/effects/CursedSmoke.h"
#include "game/play/hud/TrapPenaltyDisplay.h"

namespace NoNo {

void TTrapEffects::Spring(const TScene& scene, TBoardField& field, int32_t penaltySeconds)
{
    const GFX::TMyTime now = GFX::TMyTime::Now();
    scene.visuals.AnimateRotate360(field, now, true, GFX::TEaseInOutTIF::kEaseOut, kSpinMs);
    const int32_t rippleMs = scene.visuals.PlayTrapRipple(scene.board, field.GetColumnIndex(), field.GetRowIndex());
    if (rippleMs > 0)
        scene.runFrames(rippleMs);
    // The whole temple wall answers the trap at once, lightning included; a tutorial's wall stays still.
    if (!scene.visuals.IsTutorialRunning())
        TAmbientAnimations::Play(scene.screen, false);
    TTrapPenaltyDisplay::Show(scene.screen, penaltySeconds, scene.scale);
    scene.visuals.RevealTrap(field);
    GFX::TParticleBlitter* plume =
        TCursedSmoke::Start(scene.screen, field.GetFieldPosition(), scene.board.GetCellSize(), scene.scale);
    TBoardView(scene.board).SetHintsVisible(true, nullptr, &field);
    scene.runFrames(kSmokeMs);
    TCursedSmoke::CircleTheClock(*plume, scene.scale);
    TTrapPenaltyDisplay::FadeOut(scene.screen);
}

} // namespace NoNo
