// What the rules report, shown on the board's blitters: changed looks and hints, a grid built anew, a
// line that collapses with its rumble, the tiles that leave or break off.

#include <memory>
#include <string>

#include "engine/animation/EaseInOutTIF.h"
#include "engine/animation/StraightMotor.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/render/BlitSurfaceFactory.h"
#include "game/boardview/BoardGeometry.h"
#include "game/boardview/BoardSprites.h"
#include "game/boardview/BoardView.h"
#include "game/boardview/BoardVisuals.h"
#include "game/boardview/DeferredBoardScripts.h"
#include "game/model/Board.h"
#include "game/model/RowHint.h"

namespace NoNo {

namespace {

constexpr int32_t kEaseIn = 1;
constexpr int32_t kEaseOut = 2;
constexpr int32_t kOnce = 0;
constexpr int32_t kBrokenOffDropPx = 800;
constexpr int32_t kBrokenOffFallMs = 2000;
constexpr int32_t kHintFadeMs = 350;

} // namespace

void TBoardVisuals::SetHost(TBoardHost host)
{
    m_host = std::move(host);
    // Read from m_host because the parameter has just been moved from. The playback gets its own
    // copies of the two frame callbacks, so a new host has to come through here to reach it.
    Playback().SetFrames({m_host.connectFrames, m_host.requestFrameBy});
}

void TBoardVisuals::PlayForField(TBoardField& field, std::function<void(TBoardField&)> show)
{
    TBoardPlayback& playback = Playback();
    // The lock yields null for a field that no shared_ptr owns. Such a field is shown at once even
    // while the playback runs, since nothing could keep it alive until its turn.
    const std::shared_ptr<TBoardField> held = field.weak_from_this().lock();
    if (!playback.IsPlaying() || held == nullptr) {
        show(field);
        return;
    }
    // The captured shared_ptr keeps the field alive until the step has run, even if the board
    // drops it meanwhile.
    playback.Do([held, show = std::move(show)] { show(*held); });
}

void TBoardVisuals::FieldLookChanged(TBoardField& field)
{
    if (field.GetMark() != TFieldMark::Covered)
        NeedScriptsShownBy(field);
    // The look is worked out when the step runs, not when the change is reported. Two changes
    // waiting in the queue therefore both show the field's state as it is by then.
    PlayForField(field, [this](TBoardField& shown) {
        GFX::TBlitter* blitter = Sprite(shown).GetBlitter();
        if (blitter == nullptr)
            return;
        // A null animator means the field has no look of its own to show, and the blitter keeps
        // its present one.
        if (std::unique_ptr<GFX::TTIFUser> animator = CreateFieldAnimator(shown))
            blitter->AddTIFUser(std::move(animator));
    });
}

void TBoardVisuals::FieldDisabledChanged(TBoardField& field)
{
    if (field.GetMark() != TFieldMark::Covered)
        NeedScriptsShownBy(field);
    PlayForField(field, [this](TBoardField& shown) {
        if (GFX::TBlitter* blitter = Sprite(shown).GetBlitter())
            blitter->QueueAnimator(CreateFieldAnimator(shown));
    });
}

void TBoardVisuals::HintChanged(TRowHint& hint)
{
    ShowAgain(Sprite(hint));
}

void TBoardVisuals::HintBlockChanged(THintBlockBase& block)
{
    ShowAgain(Sprite(block));
}

void TBoardVisuals::HintFading(TRowHint& hint)
{
    // A hint that is not on screen has no blitter and nothing to fade.
    GFX::TBlitter* blitter = Sprite(hint).GetBlitter();
    if (blitter == nullptr)
        return;
    const GFX::TMyTime now = GFX::TMyTime::Now();
    // Eased out and played backwards: from opaque to invisible.
    blitter->SetAlphaFader(std::make_unique<GFX::TEaseInOutTIF>(now, GFX::TMyTime::PlusMilliseconds(now, kHintFadeMs),
                                                                kEaseOut, GFX::RepeatMode::PlayOnceBackwards, 0));
}

float TBoardVisuals::GetSurfaceScale() const
{
    return GFX::CurrentSurfaceScale();
}

// A grid built anew ends what still plays of the old one first.
void TBoardVisuals::GridReplacing(TBoard& board)
{
    Playback().Finish();
    TBoardView(board).RemoveAllVisuals();
}

void TBoardVisuals::GridReshaped(TBoard& board)
{
    // Finishing comes before the rebuild: a step left over from the old grid would otherwise look
    // up a field's sprite and act on its new blitter.
    Playback().Finish();
    TBoardView view(board);
    view.RemoveAllVisuals();
    view.CreateFieldBlitters();
}

void TBoardVisuals::LineCollapsing(TBoard& board)
{
    // Only a pointer is captured, so the board must outlive the queued step.
    TBoard* shown = &board;
    Playback().Do([shown] { TBoardView(*shown).RemoveHintVisuals(); });
}

void TBoardVisuals::FieldRemoved(TBoardField& field)
{
    PlayForField(field, [](TBoardField& shown) { Sprite(shown).Hide(); });
}

void TBoardVisuals::LineCollapsed(int32_t soundVariant)
{
    Playback().Do([soundVariant] {
        // Variant 0 plays collapse3.ogg, variant 1 collapse4.ogg. Without a sound player the step
        // does nothing.
        if (TSoundPlayer* player = TSoundPlayer::GetSingleton())
            player->ScheduleSample("collapse" + std::to_string(soundVariant + 3) + ".ogg", GFX::TMyTime::Now(), 100,
                                   100, false);
    });
}

void TBoardVisuals::FieldBrokeOff(TBoardField& field)
{
    // Both ends of the path are fixed at the report, so later changes to the field's place don't
    // bend it: a centre at y 300 falls to y 1100.
    const GFX::TMyPoint from = FieldCentre(field);
    const GFX::TMyPoint to(from.x, from.y + kBrokenOffDropPx);
    PlayForField(field, [from, to](TBoardField& shown) {
        // The clock is read inside the step, so the full two seconds count from its turn and not
        // from the report.
        const GFX::TMyTime now = GFX::TMyTime::Now();
        // Ease in: the piece starts slowly and falls ever faster.
        Sprite(shown).AddMotor(nullptr,
                               std::make_unique<GFX::TStraightMotor>(
                                   from, to,
                                   std::make_unique<GFX::TEaseInOutTIF>(
                                       now, GFX::TMyTime::PlusMilliseconds(now, kBrokenOffFallMs), kEaseIn, kOnce, 0)),
                               0);
    });
}

} // namespace NoNo
