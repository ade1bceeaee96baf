/*
 * Plays a trap's effects on the blitters its fields already have: glow animators, particle bursts
 * and straight motors, all timed from the moment of the call. Breaking a tile takes two calls:
 * ShatterSound picks a sound name, and ShatterTile later receives that name, reveals the trap
 * through RevealTrap and starts the bursts. PlayTrapRipple leaves the choice of tiles, distances
 * and times to PlanTrapRipple and only turns the plan into motors.
 */
#include "game/boardview/TrapLooks.h"

#include <memory>
#include <vector>

#include "engine/animation/EaseInOutTIF.h"
#include "engine/animation/StandingMotor.h"
#include "engine/animation/StraightMotor.h"
#include "engine/particles/ConsistentGridParticleEmitter.h"
#include "engine/particles/ParticleBlitter.h"
#include "engine/particles/RandomRectParticleEmitter.h"
#include "engine/resources/DynamicBlitAnimator.h"
#include "game/boardview/BoardGeometry.h"
#include "game/boardview/BoardSprites.h"
#include "game/boardview/EasedAnimators.h"
#include "game/boardview/FieldLooks.h"
#include "game/boardview/TrapRipple.h"
#include "game/model/Board.h"
#include "game/particles/BreakingTile.h"

namespace NoNo {

using namespace easedanimators;

TTrapLooks::TTrapLooks(TSoundCallback sound) : m_sound(std::move(sound)) {}

bool TTrapLooks::AnimateTrapGlow(TBoardField& field)
{
    // A warning mark still covers its field: a glow there would give the field away.
    const bool uncovered = field.GetMark() == TFieldMark::Empty || field.GetMark() == TFieldMark::Gem;
    // A gem glows only once it is broken. The blitter is tested here because the calls below use
    // it unchecked.
    if ((field.IsGem() && !field.IsBroken()) || !uncovered || field.GetDisplayMode() != kDisplayPlay ||
        Sprite(field).GetBlitter() == nullptr || field.IsDisabled())
        return false;
    const GFX::TMyTime now = GFX::TMyTime::Now();
    Sprite(field).GetBlitter()->QueueAnimator(Eased("trap-glow-anim", now, 300, kEaseIn, kOnce));
    // Starts exactly when the rise ends, so the whole glow lasts 2100 ms.
    Sprite(field).GetBlitter()->QueueAnimator(Eased("trap-glow-anim", Later(now, 300), 1800, kEaseIn, kOnceBackwards));
    return true;
}

void TTrapLooks::RevealTrap(TBoardField& field)
{
    // Set before the blitter is looked at, so the field counts as revealed even when no tile is
    // there to glow.
    field.SetTrapRevealed(true);
    if (Sprite(field).GetBlitter() != nullptr)
        Sprite(field).GetBlitter()->AddTIFUser(
            Eased("trap-glow-anim", GFX::TMyTime::Now(), m_trapGlowMs, kEaseIn, kOnceBackwards));
}

std::string TTrapLooks::ShatterSound(TBoardField& field)
{
    const GFX::TBlitter* tile = Sprite(field).GetBlitter();
    // Leaving before the draw means that a field without an attached tile, or looks without a
    // callback, use up no random number.
    if (tile == nullptr || tile->GetParent() == nullptr || !m_sound)
        return {};
    return ShatterSoundFor(DrawRandomNumber());
}

void TTrapLooks::ShatterTile(TBoardField& field, const std::string& sound)
{
    GFX::TBlitter* tile = Sprite(field).GetBlitter();
    // Without an attached tile nothing happens, not even the reveal, since the bursts need the
    // tile's parent to hang on.
    if (tile == nullptr || tile->GetParent() == nullptr)
        return;
    RevealTrap(field);
    if (m_sound && !sound.empty())
        m_sound(sound, 100);
    const TBoard* board = field.GetBoard();
    const int32_t cell = board != nullptr ? CellSizeOf(*board) : 0;
    const TShatterSetup setup = ShatterSetupFor(cell, m_surfaceScale);

    // The bursts are siblings of the tile rather than its children, both centred on the field,
    // with the fragments one depth above the dust.
    auto* fragments =
        new GFX::TParticleBlitter(tile->GetParent(), 16, std::make_unique<GFX::TStandingMotor>(FieldCentre(field)));
    auto fragmentLayer = std::make_shared<BreakingTile::TileFragmentsLayer>(
        GameParticles::TKindTuning{.emission = static_cast<float>(setup.fragmentRate)});
    fragmentLayer->AddEmitter(std::make_shared<GFX::TRandomRectParticleEmitter>(cell, cell));
    fragments->AddLayer(fragmentLayer);
    fragments->Burst();

    auto* dust =
        new GFX::TParticleBlitter(tile->GetParent(), 15, std::make_unique<GFX::TStandingMotor>(FieldCentre(field)));
    auto dustLayer = std::make_shared<BreakingTile::DustLayer>(
        GameParticles::TKindTuning{.emission = static_cast<float>(setup.dustRate)});
    dustLayer->AddEmitter(std::make_shared<GFX::TConsistentGridParticleEmitter>(
        setup.gridCount, setup.gridSpacing, GFX::TMyPoint(setup.gridCentre, setup.gridCentre)));
    dust->AddLayer(dustLayer);
    dust->Burst();
}

int32_t TTrapLooks::PlayTrapRipple(TBoard& board, int32_t x, int32_t y)
{
    // The plan asks only about fields inside the width and height it is given, so the lookup stays
    // within the board.
    const auto hasVisual = [&board](int32_t fx, int32_t fy) {
        return Sprite(*board.GetField(fx, fy)).GetBlitter() != nullptr;
    };
    const std::vector<TRippleField> plan = PlanTrapRipple(board.GetWidth(), board.GetHeight(), x, y, hasVisual);
    // One start time for the whole plan keeps the tiles in step with each other.
    const GFX::TMyTime now = GFX::TMyTime::Now();
    for (const TRippleField& ripple : plan) {
        TBoardField& field = *board.GetField(ripple.x, ripple.y);
        GFX::TMyPoint at = FieldCentre(field);
        // All four motors are added at once, each with its own time window. Every leg starts where
        // the previous one ended, and the moves cancel out: with an offset of 100 they are 100
        // away, 100 back, 25 away, 25 back, which ends at the field's centre.
        for (const TRippleLeg& leg : ripple.legs) {
            const GFX::TMyPoint to(at.x + leg.dx, at.y + leg.dy);
            Sprite(field).AddMotor(
                nullptr,
                std::make_unique<GFX::TStraightMotor>(
                    at, to,
                    std::make_unique<GFX::TEaseInOutTIF>(Later(now, leg.beginMs), Later(now, leg.endMs),
                                                         leg.easeOut ? kEaseOut : kEaseIn, kOnce, 0)),
                0);
            at = to;
        }
    }
    return TrapRippleEndMs(plan);
}

} // namespace NoNo
