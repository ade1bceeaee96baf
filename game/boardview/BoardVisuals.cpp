#include "game/boardview/BoardVisuals.h"

#include <algorithm>
#include <string>

#include "engine/animation/EaseInOutTIF.h"
#include "engine/animation/LinearTIF.h"
#include "engine/animation/StandingMotor.h"
#include "engine/animation/StraightMotor.h"
#include "engine/animation/TIFRepeater.h"
#include "engine/resources/DummyBlitAnimator.h"
#include "engine/resources/DynamicBlitAnimator.h"
#include "engine/resources/ResManager.h"
#include "engine/resources/ResourceBuilder.h"
#include "game/boardview/BoardGeometry.h"
#include "game/boardview/BoardScreen.h"
#include "game/boardview/BoardSprites.h"
#include "game/boardview/DeferredBoardScripts.h"
#include "game/boardview/EasedAnimators.h"
#include "game/model/Board.h"
#include "game/model/RowHint.h"

namespace NoNo {

using namespace easedanimators;

namespace {

constexpr int32_t kTileAnimationMs = 350;
constexpr int32_t kUncoverMs = 600;
// The turn eases out a little less steeply than the plain curve.
constexpr float kUncoverExponent = 0.95f;
constexpr int32_t kFallMs = 750;
constexpr int32_t kBackAndForth = 3;
constexpr int32_t kHoverCycleMs = 960;

// A field that shows more than a covered tile (uncovered, or a picture of the solution) has its
// tiles' scripts loaded before its look is made.
void NeedTilesOf(const TBoardField& field)
{
    if (field.GetMark() != TFieldMark::Covered || field.GetDisplayMode() != kDisplayPlay)
        NeedScriptsShownBy(field);
}

// The board's tiles coming in land no earlier than the time.
void LandsNoEarlier(TBoardField& field, const GFX::TMyTime& time)
{
    TBoard* board = field.GetBoard();
    if (board == nullptr)
        return;
    GFX::TMyTime& landing = TBoardScreen::Of(*board).tilesLandAt;
    if (landing < time)
        landing = time;
}

int32_t MillisecondsFromNow(const GFX::TMyTime& time)
{
    const GFX::TMyTime oneMs = GFX::TMyTime::FromMilliseconds(1);
    return static_cast<int32_t>(GFX::TMyTime::Ratio(time, oneMs) - GFX::TMyTime::Ratio(GFX::TMyTime::Now(), oneMs));
}

} // namespace

TBoardVisuals::TBoardVisuals(TSoundCallback sound, int32_t screenHeight)
    : m_sound(sound), m_traps(sound), m_screenHeight(screenHeight)
{
}

GFX::TDIBBlitter* TBoardVisuals::MakeFieldBlitter(GFX::TCompositeBlitter* parent, int32_t depth,
                                                  const GFX::TMyPoint& position,
                                                  std::unique_ptr<GFX::TBlitAnimator> look)
{
    return new GFX::TDIBBlitter(parent, depth, std::make_unique<GFX::TStandingMotor>(position), std::move(look),
                                GFX::THotspot::Centre);
}

std::unique_ptr<GFX::TBlitAnimator> TBoardVisuals::StillLook(const std::string& resource,
                                                             const GFX::TMyTime& until) const
{
    return std::make_unique<GFX::TDummyBlitAnimator>(resource, until);
}

GFX::TBlitter* TBoardVisuals::CreateFieldBlitter(TBoardField& field, GFX::TCompositeBlitter* parent, int32_t depth,
                                                 GFX::THotspot)
{
    std::unique_ptr<GFX::TTIFUser> look = CreateFieldAnimator(field);
    std::unique_ptr<GFX::TBlitAnimator> image(dynamic_cast<GFX::TBlitAnimator*>(look.get()));
    if (image == nullptr)
        image = std::make_unique<GFX::TDummyBlitAnimator>("platte-unsolved-still.bmp");
    else
        look.release();
    GFX::TDIBBlitter* blitter = MakeFieldBlitter(parent, depth, FieldCentre(field), std::move(image));
    blitter->SetTag("bf");
    return blitter;
}

std::unique_ptr<GFX::TTIFUser> TBoardVisuals::CreateFieldAnimator(TBoardField& field)
{
    NeedTilesOf(field);
    const TFieldLook look = FieldLookFor(field, m_tutorial, m_tool);
    if (look.resource.empty())
        return nullptr;
    if (look.animated)
        return Eased(look.resource, GFX::TMyTime::Now(), kHoverCycleMs, kEaseOut, kBackAndForth, -1);
    return std::make_unique<GFX::TDummyBlitAnimator>(look.resource);
}

void TBoardVisuals::AnimateUncoverGem(TBoardField& field, const GFX::TMyTime& start,
                                      std::unique_ptr<GFX::TTIFEventListenerStruct> binding, uint32_t context)
{
    NeedScriptsShownBy(field);
    if (TBoard* board = field.GetBoard())
        NeedBoardScripts(*board, {"gems.krc"});
    if (m_sound)
        m_sound("whoosh2.ogg", TWhooshSpeed::ForTheRun().Next(GFX::TMyTime::Now()));
    if (Sprite(field).GetBlitter() == nullptr)
        return;
    auto turn = std::make_unique<GFX::TEaseInOutTIF>(start, Later(start, kUncoverMs), kEaseOut, kOnce, 0);
    turn->SetExponent(kUncoverExponent);
    Sprite(field).AddAnimator(
        std::move(binding), std::make_unique<GFX::TDynamicBlitAnimator>(UncoverName(field), std::move(turn)), context);
    Sprite(field).GetBlitter()->QueueAnimator(
        std::make_unique<GFX::TDummyBlitAnimator>(TileStillName(field.GetState(), field.IsDisabled(), m_tutorial)));
    if (!m_slowMachine && !m_tutorial)
        Glitter(field, Later(start, kUncoverMs), 180, 0.6f);
}

void TBoardVisuals::AnimateUncoverEmpty(TBoardField& field)
{
    NeedScriptsShownBy(field);
    field.SetTrapRevealed(true);
    AnimateTrapGlow(field);
}

void TBoardVisuals::BreakTile(TBoardField& field)
{
    // The tile's fragments and dust fly as particles.
    if (TBoard* board = field.GetBoard())
        NeedBoardScripts(*board, {"board-particles.krc"});
    NeedScriptsShownBy(field);
    const std::string sound = m_traps.ShatterSound(field);
    PlayForField(field, [this, sound](TBoardField& shown) { m_traps.ShatterTile(shown, sound); });
}

void TBoardVisuals::CollapsingGemBroke(TBoardField& field)
{
    BreakTile(field);
    Playback().Wait(kCollapsingGemMs);
}

void TBoardVisuals::PlaySound(const std::string& name)
{
    if (m_sound)
        m_sound(name, 100);
}

namespace {

// The board's binding for an edge field of a sweep: when its animation ends, the hints of the lines
// it closes appear.
std::unique_ptr<GFX::TTIFEventListenerStruct> CompletionBinding(TBoardField& field, bool notify)
{
    TBoard* board = field.GetBoard();
    return notify && board != nullptr ? TBoardScreen::Of(*board).MakeCompletionBinding() : nullptr;
}

} // namespace

void TBoardVisuals::TileIn(TBoardField& field, int32_t variant, const GFX::TMyTime& start, bool notify,
                           uint32_t context)
{
    GFX::TBlitter* blitter = Sprite(field).GetBlitter();
    if (blitter == nullptr)
        return;
    LandsNoEarlier(field, Later(start, kTileAnimationMs));
    std::unique_ptr<GFX::TBlitAnimator> appear = Eased(TileInName(variant), start, kTileAnimationMs, kEaseOut, kOnce);
    appear->SetContext(context);
    if (const auto binding = CompletionBinding(field, notify))
        appear->ConnectEvent(*binding);
    blitter->QueueAnimator(std::move(appear));
    // The cell that has arrived shows what the field is: a covered tile stays covered. Holding the
    // empty cell here left every covered tile of a board that swept in looking like an empty slot.
    blitter->QueueAnimator(std::make_unique<GFX::TDummyBlitAnimator>(StillLookName(field)));
}

std::string TBoardVisuals::StillLookName(const TBoardField& field) const
{
    NeedTilesOf(field);
    const TFieldLook look = FieldLookFor(field, m_tutorial, m_tool);
    if (look.resource.empty())
        return "platte-empty-still.bmp";
    // A hovered tile's pulse is no still: the covered tile under it is.
    if (look.animated)
        return field.IsDisabled() ? "platte-unsolved-still-disabled.bmp" : "platte-unsolved-still.bmp";
    return look.resource;
}

void TBoardVisuals::TileOut(TBoardField& field, int32_t variant, const GFX::TMyTime& start, uint32_t context)
{
    GFX::TBlitter* blitter = Sprite(field).GetBlitter();
    if (blitter == nullptr || Sprite(field).GetRect().height < 4)
        return;
    if (field.IsTrapRevealed()) {
        if (blitter->IsShown() && blitter->IsAlphaFixed())
            blitter->FadeOutDelayed(kTileAnimationMs, std::max(0, MillisecondsFromNow(start)));
        return;
    }
    NeedScriptsShownBy(field);
    const TTileOutLook look = TileOutLookFor(field, variant);
    // An unmarked tile holds its own look until it goes, not the empty cell it vanishes as.
    blitter->QueueAnimator(
        StillLook(field.GetMark() == TFieldMark::Covered ? StillLookName(field) : look.still, start));
    std::unique_ptr<GFX::TBlitAnimator> vanish =
        Eased(look.animation, start, kTileAnimationMs, look.easing, look.backwards ? kOnceBackwards : kOnce);
    vanish->SetContext(context);
    blitter->QueueAnimator(std::move(vanish));
}

void TBoardVisuals::FallIn(TBoardField& field, const GFX::TMyTime& start, bool notify, uint32_t context)
{
    if (Sprite(field).GetBlitter() == nullptr)
        return;
    LandsNoEarlier(field, Later(start, kFallMs));
    const GFX::TMyPoint to = FieldCentre(field);
    const GFX::TMyPoint from(to.x, -Sprite(field).GetRect().height);
    Sprite(field).AddMotor(
        CompletionBinding(field, notify),
        std::make_unique<GFX::TStraightMotor>(
            from, to, std::make_unique<GFX::TEaseInOutTIF>(start, Later(start, kFallMs), kEaseOut, kOnce, 0)),
        context);
}

void TBoardVisuals::FallOut(TBoardField& field, const GFX::TMyTime& start, uint32_t context)
{
    if (Sprite(field).GetBlitter() == nullptr)
        return;
    const GFX::TMyPoint from = FieldCentre(field);
    const GFX::TMyPoint to(from.x, m_screenHeight + Sprite(field).GetRect().height);
    Sprite(field).AddMotor(
        nullptr,
        std::make_unique<GFX::TStraightMotor>(
            from, to, std::make_unique<GFX::TEaseInOutTIF>(start, Later(start, kFallMs), kEaseIn, kOnce, 0)),
        context);
}

void TBoardVisuals::Glitter(TBoardField& field, const GFX::TMyTime& start, int32_t durationMs, float alpha)
{
    GFX::TBlitter* blitter = Sprite(field).GetBlitter();
    if (m_slowMachine || !field.IsGem() || field.GetMark() == TFieldMark::Covered ||
        field.GetDisplayMode() != kDisplayPlay || blitter == nullptr || field.IsDisabled() ||
        blitter->GetParent() == nullptr)
        return;
    GFX::TDIBBlitter* overlay = MakeFieldBlitter(blitter->GetParent(), blitter->GetDepth() - 1,
                                                 blitter->GetMotorPosition(), StillLook("dummy.bmp", start));
    overlay->QueueAnimator(std::make_unique<GFX::TDynamicBlitAnimator>(
        "platte-glitter", std::make_unique<GFX::TLinearTIF>(start, Later(start, durationMs), kOnce, 0)));
    overlay->SetAlpha(alpha);
    // Drawn once more when the glitter is over, so that its last frame shows on a screen at rest.
    overlay->ScheduleRefresh(MillisecondsFromNow(Later(start, durationMs)));
}

void TBoardVisuals::FadeOutAt(TBoardField& field, const GFX::TMyTime& start)
{
    if (Sprite(field).GetBlitter() != nullptr && !field.IsDisabled())
        Sprite(field).GetBlitter()->FadeOutDelayed(130, std::max(0, MillisecondsFromNow(start)));
}

namespace {

constexpr int32_t kMoveEaseMs = 500;
constexpr int32_t kWarningSpinMs = 400;

} // namespace

GFX::TBlitter* TBoardVisuals::CreateHintBlitter(TRowHint& hint, GFX::TCompositeBlitter* parent, int32_t depth,
                                                GFX::THotspot)
{
    return m_hintNumbers.CreateHintBlitter(hint, parent, depth);
}

GFX::TBlitter* TBoardVisuals::CreateBlockBlitter(THintBlockBase& block, GFX::TCompositeBlitter* parent, int32_t depth,
                                                 GFX::THotspot)
{
    return m_hintNumbers.CreateBlockBlitter(block, parent, depth);
}

GFX::TMyTime TBoardVisuals::AnimateRotate360(TBoardField& field, const GFX::TMyTime& start, bool horizontal,
                                             int32_t easing, int32_t durationMs)
{
    const GFX::TMyTime end = Later(start, durationMs);
    if (Sprite(field).GetBlitter() == nullptr)
        return end;
    NeedScriptsShownBy(field);
    auto twice =
        std::make_unique<GFX::TTIFRepeater>(std::make_unique<GFX::TEaseInOutTIF>(start, end, easing, kOnce, 0), 2);
    Sprite(field).AddAnimator(
        nullptr, std::make_unique<GFX::TDynamicBlitAnimator>(RotateName(field, horizontal), std::move(twice)), 0);
    // The spin ends on its first frame again; the field's own look takes over from there.
    std::unique_ptr<GFX::TTIFUser> look = CreateFieldAnimator(field);
    if (look != nullptr)
        Sprite(field).GetBlitter()->QueueAnimator(std::move(look));
    return end;
}

void TBoardVisuals::AnimateMoveBy(TBoardField& field, int32_t dx, int32_t dy, int32_t milliseconds)
{
    // The field stands at its new place already; a later move may take it further before this one plays.
    const GFX::TMyPoint to = FieldCentre(field);
    const GFX::TMyPoint from(to.x - dx, to.y - dy);
    PlayForField(field, [from, to, milliseconds](TBoardField& shown) {
        if (Sprite(shown).GetBlitter() == nullptr)
            return;
        const GFX::TMyTime now = GFX::TMyTime::Now();
        Sprite(shown).AddMotor(nullptr,
                               std::make_unique<GFX::TStraightMotor>(
                                   from, to,
                                   std::make_unique<GFX::TLinearTIF>(
                                       now, Later(now, milliseconds > 0 ? milliseconds : kMoveEaseMs), kOnce, 0)),
                               0);
    });
}

void TBoardVisuals::AnimateFall(TBoardField& field)
{
    PlayForField(field, [this](TBoardField& shown) { FallOut(shown, GFX::TMyTime::Now(), 0); });
}

void TBoardVisuals::ShowWarningMarkOnGem(TBoardField& field)
{
    if (m_host.warningMark) {
        m_host.warningMark(field);
        return;
    }
    AnimateRotate360(field, GFX::TMyTime::Now(), true, kEaseOut, kWarningSpinMs);
}

// The board's scripts stay loaded from one board to the next (the scales outlive the boards): a script
// is loaded again only at another scale than the resource manager holds it at (the level editor loads
// the tiles at its own), or into another manager. Loading it again at the same scale would only
// register its resources anew under names that drawn blitters still use.
float TBoardVisuals::LoadBoardScript(const std::string& script, float scale)
{
    const std::optional<float> loaded = GetLoadedScale(script);
    // No scale asked for means the one the cache holds: a script already loaded is at it.
    if (loaded && (scale <= 0.0f || std::to_string(*loaded) == std::to_string(scale)))
        return scale > 0.0f ? scale : *loaded;
    if (!m_host.loadScript) {
        // The builder records the scale it loaded the script at.
        if (GFX::TResourceBuilder* builder = GFX::TResourceBuilder::GetSingleton())
            return builder->LoadResourceScript(script, false, scale);
        return TBoardViewLooks::LoadBoardScript(script, scale);
    }
    // A host's own loader may not record it.
    const float used = m_host.loadScript(script, scale);
    GFX::TResManager* manager = GFX::TResManager::GetSingleton();
    if (manager != nullptr && used > 0.0f)
        manager->SetScriptScale(script, used);
    return used;
}

std::optional<float> TBoardVisuals::GetLoadedScale(const std::string& script) const
{
    const GFX::TResManager* manager = GFX::TResManager::GetSingleton();
    return manager != nullptr ? manager->GetScriptScale(script) : std::nullopt;
}

void TBoardVisuals::BeginBoardLoading()
{
    if (m_host.loading)
        m_host.loading(true);
}

void TBoardVisuals::EndBoardLoading()
{
    if (m_host.loading)
        m_host.loading(false);
}

void TBoardVisuals::RunFrameTick()
{
    if (m_host.frameTick)
        m_host.frameTick();
}

} // namespace NoNo
