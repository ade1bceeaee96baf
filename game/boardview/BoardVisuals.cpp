#include "game/boardview/BoardVisuals.h"

#include <algorithm>
#include <string>

#include "engine/foundation/DeveloperLog.h"

#include "engine/animation/EaseInOutTIF.h"
#include "engine/animation/LinearTIF.h"
#include "engine/animation/StandingMotor.h"
#include "engine/animation/StraightMotor.h"
#include "engine/animation/TIFRepeater.h"
#include "engine/particles/ConsistentGridParticleEmitter.h"
#include "engine/particles/ParticleBlitter.h"
#include "engine/particles/RandomRectParticleEmitter.h"
#include "engine/resources/DummyBlitAnimator.h"
#include "engine/resources/DynamicBlitAnimator.h"
#include "engine/resources/ResManager.h"
#include "engine/resources/ResourceBuilder.h"
#include "engine/widgets/FontBlitter.h"
#include "game/boardview/BoardGeometry.h"
#include "game/boardview/BoardScreen.h"
#include "game/boardview/BoardSprites.h"
#include "game/boardview/BoardView.h"
#include "game/boardview/HintLooks.h"
#include "game/boardview/TrapRipple.h"
#include "game/model/Board.h"
#include "game/model/RowHint.h"
#include "game/particles/BreakingTile.h"

namespace NoNo {

namespace {

constexpr int32_t kTileAnimationMs = 350;
constexpr int32_t kUncoverMs = 600;
// The turn eases out a little less steeply than the plain curve.
constexpr float kUncoverExponent = 0.95f;
constexpr int32_t kFallMs = 750;
constexpr int32_t kEaseIn = 1;
constexpr int32_t kEaseOut = 2;
constexpr int32_t kOnce = 0;
constexpr int32_t kOnceBackwards = 1;
constexpr int32_t kBackAndForth = 3;
constexpr int32_t kHoverCycleMs = 960;

GFX::TMyTime Later(const GFX::TMyTime& time, int32_t milliseconds)
{
    return GFX::TMyTime::PlusMilliseconds(time, milliseconds);
}

std::unique_ptr<GFX::TBlitAnimator> Eased(const std::string& resource, const GFX::TMyTime& start, int32_t ms,
                                          int32_t easing, int32_t repeatMode, int32_t repeatCount = 0)
{
    return std::make_unique<GFX::TDynamicBlitAnimator>(
        resource, std::make_unique<GFX::TEaseInOutTIF>(start, Later(start, ms), easing, repeatMode, repeatCount));
}

int32_t MillisecondsFromNow(const GFX::TMyTime& time)
{
    const GFX::TMyTime oneMs = GFX::TMyTime::FromMilliseconds(1);
    return static_cast<int32_t>(GFX::TMyTime::Ratio(time, oneMs) - GFX::TMyTime::Ratio(GFX::TMyTime::Now(), oneMs));
}

} // namespace

TBoardVisuals::TBoardVisuals(TSoundCallback sound, int32_t screenHeight)
    : m_sound(std::move(sound)), m_screenHeight(screenHeight)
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
    field.SetTrapRevealed(true);
    AnimateTrapGlow(field);
}

bool TBoardVisuals::AnimateTrapGlow(TBoardField& field)
{
    // A warning mark still covers its field: a glow there would give the field away.
    const bool uncovered = field.GetMark() == TFieldMark::Empty || field.GetMark() == TFieldMark::Gem;
    if ((field.IsGem() && !field.IsBroken()) || !uncovered || field.GetDisplayMode() != kDisplayPlay ||
        Sprite(field).GetBlitter() == nullptr || field.IsDisabled())
        return false;
    const GFX::TMyTime now = GFX::TMyTime::Now();
    Sprite(field).GetBlitter()->QueueAnimator(Eased("trap-glow-anim", now, 300, kEaseIn, kOnce));
    Sprite(field).GetBlitter()->QueueAnimator(Eased("trap-glow-anim", Later(now, 300), 1800, kEaseIn, kOnceBackwards));
    return true;
}

void TBoardVisuals::RevealTrap(TBoardField& field)
{
    field.SetTrapRevealed(true);
    if (Sprite(field).GetBlitter() != nullptr)
        Sprite(field).GetBlitter()->AddTIFUser(
            Eased("trap-glow-anim", GFX::TMyTime::Now(), m_trapGlowMs, kEaseIn, kOnceBackwards));
}

void TBoardVisuals::BreakTile(TBoardField& field)
{
    const std::string sound = ShatterSound(field);
    PlayForField(field, [this, sound](TBoardField& shown) { ShatterTile(shown, sound); });
}

void TBoardVisuals::CollapsingGemBroke(TBoardField& field)
{
    BreakTile(field);
    Playback().Wait(kCollapsingGemMs);
}

std::string TBoardVisuals::ShatterSound(TBoardField& field)
{
    const GFX::TBlitter* tile = Sprite(field).GetBlitter();
    if (tile == nullptr || tile->GetParent() == nullptr || !m_sound)
        return {};
    return ShatterSoundFor(DrawRandomNumber());
}

void TBoardVisuals::ShatterTile(TBoardField& field, const std::string& sound)
{
    GFX::TBlitter* tile = Sprite(field).GetBlitter();
    if (tile == nullptr || tile->GetParent() == nullptr)
        return;
    RevealTrap(field);
    if (m_sound && !sound.empty())
        m_sound(sound, 100);
    const TBoard* board = field.GetBoard();
    const int32_t cell = board != nullptr ? CellSizeOf(*board) : 0;
    const TShatterSetup setup = ShatterSetupFor(cell, m_surfaceScale);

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

float BoardScale()
{
    const float scale = TBoardView::SharedScales().board;
    return scale > 0.0f ? scale : 1.0f;
}

} // namespace

namespace {
// What a row's or column's hint draws, number by number from the board outwards, with the span each
// covers along the line's axis ("Hint row 2: 3 [400 412) 1 [380 392)"); blanks between numbers are
// left out. A scripted player reads back that numbers are drawn apart.
void LogHintNumbers(const TBoard& board, const TBoardRow& line, const std::vector<THintBlockBase*>& drawn,
                    const std::vector<GFX::TMyPoint>& sizes, const std::vector<THintNumberPlace>& places)
{
    const bool row = line.GetOrientation() == kRowLine;
    int32_t index = -1;
    for (int32_t i = 0; i < board.GetLineCount(row); ++i)
        if (board.GetLine(i, row).get() == &line)
            index = i;
    std::string text = std::string("Hint ") + (row ? "row " : "column ") + std::to_string(index) + ":";
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        if (drawn[i]->GetKind() != kBlockBlack)
            continue;
        // Rows are anchored at their right middle, columns at their bottom middle.
        const int32_t end = row ? places[i].position.x : places[i].position.y;
        const int32_t start = end - (row ? sizes[i].x : sizes[i].y);
        text += " " + std::to_string(drawn[i]->GetLength()) + " [" + std::to_string(start) + " " + std::to_string(end) +
                ")";
    }
    GFX::WriteMainLogLine(text);
}
} // namespace

GFX::TBlitter* TBoardVisuals::MakeNumberBlitter(GFX::TCompositeBlitter* parent, int32_t depth, bool enabled,
                                                const std::string& text, const GFX::TMyPoint& position, bool row)
{
    // Without the board's fonts (a tool or test that loaded only tiles) the hints stay blank.
    const std::string font = HintFontName(BoardScale(), enabled);
    const GFX::TResManager* manager = GFX::TResManager::GetSingleton();
    if (manager == nullptr || !manager->HasResource(font))
        return nullptr;
    return new GFX::TFontBlitter(parent, depth, font, text, std::make_unique<GFX::TStandingMotor>(position),
                                 row ? GFX::THotspot::RightMiddle : GFX::THotspot::BottomMiddle);
}

GFX::TBlitter* TBoardVisuals::CreateBlockBlitter(THintBlockBase& block, GFX::TCompositeBlitter* parent, int32_t depth,
                                                 GFX::THotspot)
{
    const bool row = block.GetOrientation() == kRowLine;
    return MakeNumberBlitter(parent, depth, block.IsEnabled(), HintBlockText(block.GetKind(), block.GetLength(), row),
                             block.GetNumberPosition(), row);
}

GFX::TBlitter* TBoardVisuals::CreateHintBlitter(TRowHint& hint, GFX::TCompositeBlitter* parent, int32_t depth,
                                                GFX::THotspot)
{
    auto* composite = new GFX::TCompositeBlitter(parent, depth, std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint()));
    TBoardRow* line = hint.GetLine();
    TBoard* board = line != nullptr ? line->GetBoard() : nullptr;
    if (board == nullptr || (board->GetFadeCompletedHints() && line->IsComplete(false)))
        return composite;
    const bool row = line->GetOrientation() == kRowLine;
    const GFX::THotspot anchor = row ? GFX::THotspot::RightMiddle : GFX::THotspot::BottomMiddle;
    const GFX::TMyPoint origin = HintOriginOf(*board, *line);
    // The numbers are made first where the hint starts, to learn their sizes, and then moved to
    // their places, last block nearest the board.
    std::vector<THintBlockBase*> drawn;
    std::vector<GFX::TMyPoint> sizes;
    auto& blocks = hint.GetBlocks();
    for (auto block = blocks.rbegin(); block != blocks.rend(); ++block) {
        if (block->GetKind() == kBlockWhiteOptional)
            continue;
        block->SetNumberPosition(origin);
        block->SetOrientation(line->GetOrientation());
        Sprite(*block).Show(composite, int32_t(drawn.size()) + 1, anchor);
        GFX::TMyRect rect = Sprite(*block).GetRect();
        if (GFX::TBlitter* number = Sprite(*block).GetBlitter()) {
            number->SetUserReference(&*block);
            // The gap between two numbers of a row is a blank, which draws no ink to measure: it
            // takes the width the blank moves the pen, or "1 3" would read "13".
            if (row && block->GetKind() == kBlockWhiteMandatory)
                if (const auto* blank = dynamic_cast<const GFX::TFontBlitter*>(number))
                    rect.width = std::max(rect.width, blank->GetPenAdvance());
        }
        sizes.emplace_back(rect.width, rect.height);
        drawn.push_back(&*block);
    }
    const std::vector<THintNumberPlace> places = LayOutHintNumbers(origin, row, BoardScale(), sizes);
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        drawn[i]->SetNumberPosition(places[i].position);
        if (GFX::TBlitter* number = Sprite(*drawn[i]).GetBlitter())
            number->AddMotor(std::make_unique<GFX::TStandingMotor>(places[i].position));
    }
    if (drawn.empty()) {
        const bool enabled = blocks.empty() ? hint.IsEnabled() : blocks.front().IsEnabled();
        MakeNumberBlitter(composite, places.front().depth, enabled, "0", places.front().position, row);
    }
    if (m_hintsLogged && GFX::WritesDeveloperLogLines())
        LogHintNumbers(*board, *line, drawn, sizes, places);
    return composite;
}

GFX::TMyTime TBoardVisuals::AnimateRotate360(TBoardField& field, const GFX::TMyTime& start, bool horizontal,
                                             int32_t easing, int32_t durationMs)
{
    const GFX::TMyTime end = Later(start, durationMs);
    if (Sprite(field).GetBlitter() == nullptr)
        return end;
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

int32_t TBoardVisuals::PlayTrapRipple(TBoard& board, int32_t x, int32_t y)
{
    const auto hasVisual = [&board](int32_t fx, int32_t fy) {
        return Sprite(*board.GetField(fx, fy)).GetBlitter() != nullptr;
    };
    const std::vector<TRippleField> plan = PlanTrapRipple(board.GetWidth(), board.GetHeight(), x, y, hasVisual);
    const GFX::TMyTime now = GFX::TMyTime::Now();
    for (const TRippleField& ripple : plan) {
        TBoardField& field = *board.GetField(ripple.x, ripple.y);
        GFX::TMyPoint at = FieldCentre(field);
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
