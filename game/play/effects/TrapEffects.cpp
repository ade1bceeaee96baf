#include "game/play/effects/TrapEffects.h"

#include <memory>

#include "engine/animation/EaseInOutTIF.h"
#include "engine/particles/ParticleBlitter.h"
#include "engine/render/CompositeBlitter.h"
#include "game/boardview/BoardGeometry.h"
#include "game/boardview/BoardView.h"
#include "game/boardview/BoardVisuals.h"
#include "game/model/Board.h"
#include "game/model/BoardField.h"
#include "game/play/effects/AmbientAnimations.h"
#include "game/play/effects/CursedSmoke.h"
#include "game/play/effects/TrapPenaltyDisplay.h"
#include "game/screens/TimedSteps.h"

namespace NoNo {

void TTrapEffects::Spring(TTimedSteps& steps, const TScene& scene, TBoardField& field, int32_t penaltySeconds)
{
    // Known once the shock starts, and the smoke once it rises.
    auto rippleMs = std::make_shared<int32_t>(0);
    auto plume = std::make_shared<GFX::TParticleBlitter*>(nullptr);
    steps
        .Do([scene, &field, rippleMs] {
            scene.visuals.AnimateRotate360(field, GFX::TMyTime::Now(), true, GFX::TEaseInOutTIF::kEaseOut, kSpinMs);
            *rippleMs = scene.visuals.PlayTrapRipple(scene.board, field.GetColumnIndex(), field.GetRowIndex());
        })
        .Wait([rippleMs] { return *rippleMs; })
        .Do([scene, &field, penaltySeconds, plume] {
            // The whole temple wall answers the trap at once, lightning included; a tutorial's wall stays still.
            if (!scene.visuals.IsTutorialRunning())
                TAmbientAnimations::Play(scene.screen, false);
            TTrapPenaltyDisplay::Show(scene.screen, penaltySeconds, scene.scale);
            scene.visuals.RevealTrap(field);
            *plume = TCursedSmoke::Start(scene.screen, FieldCentre(field), CellSizeOf(scene.board), scene.scale);
            TBoardView(scene.board).PlayHintsVisible(true, nullptr, &field);
        })
        // The smoke rises while the board focuses, and lingers once it has.
        .WaitWhile([scene] { return TBoardView(scene.board).IsPlaying(); }, kFocusLimitMs)
        .Wait(kSmokeMs)
        .Do([scene, plume] {
            if (*plume != nullptr)
                TCursedSmoke::CircleTheClock(**plume, scene.scale);
            TTrapPenaltyDisplay::FadeOut(scene.screen);
        });
}

} // namespace NoNo
