/*
 * Plays a timed, looping show of board animations beside a grid of particle cells. The constructor
 * fills a 7 by 7 board from a text picture; Start hangs a layer under the given parent, draws the
 * board into it, adds the particle blitters, builds the step list and starts the clock. From then
 * on Update has to be called repeatedly, since it alone runs the steps that are due and switches
 * the bursting emitters on and off. The steps refer to the gallery's own board and visuals, so
 * they must not outlive it. Stop takes the layer out of the parent again, and Start and the
 * destructor both go through it.
 */
#include "game/boardview/BoardEffectsGallery.h"

#include <algorithm>

#include "engine/animation/StandingMotor.h"
#include "engine/particles/CircleParticleEmitter.h"
#include "engine/particles/ParticleBlitter.h"
#include "engine/render/BlitSurfaceFactory.h"
#include "game/boardview/BoardGeometry.h"
#include "game/boardview/BoardSprites.h"
#include "game/boardview/BoardView.h"
#include "game/boardview/HintHighlightBlitter.h"
#include "game/model/RowHint.h"
#include "game/particles/BreakingGem.h"
#include "game/particles/BreakingTile.h"
#include "game/particles/CursedTileParticles.h"
#include "game/particles/GemsParticles.h"
#include "game/particles/MagicGlueParticles.h"
#include "game/particles/MagicTrails.h"
#include "game/particles/OwlParticles.h"
#include "game/particles/StarTrail.h"
#include "game/particles/SwipeGlow.h"
#include "game/particles/Vulkanparticle.h"

namespace NoNo {

namespace {

// The picture and the field coordinates written into the steps are made for this side length, so
// they have to change together with it.
constexpr int32_t kSide = 7;
constexpr int32_t kBoardDepth = 100;
constexpr int32_t kParticleDepth = 300;
constexpr int32_t kOverlayDepth = 2000;
// Bursting kinds emit during the first 3 * 16 = 48 ms of every 1500 ms. A pass of 11000 ms is no
// multiple of that, so the burst at 10500 is followed by the next pass's first one after only 500
// ms.
constexpr int32_t kBurstEveryMs = 1500;
constexpr int32_t kBurstCount = 3;

// The gallery's picture: a gem-studded temple gate in four colours.
constexpr const char* kPicture[kSide] = {
    "1122.33", "1.2.3.3", "11..333", ".4.4.4.", "4444444", "..1.2..", "22.1.11",
};

// Both coordinates must lie in 0 to 6. In the top row "1122.33", x = 4 is a dot and gives Blank,
// while x = 5 is '3' and gives the state with the number 3.
TFieldState StateAt(int32_t x, int32_t y)
{
    // The picture is stored as rows of text, so y picks the string and x the character.
    const char c = kPicture[y][x];
    return c == '.' ? TFieldState::Blank : TFieldState(c - '0');
}

// One particle kind in its cell: a layer that emits around the cell's centre, and whether the
// kind bursts (shattering, smoke, owl) rather than flowing.
struct TParticleKind
{
    // Receives the emitter radius in pixels; kinds made by Alone ignore it.
    std::function<std::shared_ptr<GFX::TAbstractParticleLayer>(int32_t radius)> make;
    bool burst;
};

// Returning the base type gives every factory the same signature, which lets the table hold
// different layer classes side by side.
template <class Layer> std::shared_ptr<GFX::TAbstractParticleLayer> Emitting(int32_t radius)
{
    auto layer = std::make_shared<Layer>();
    layer->AddEmitter(std::make_shared<GFX::TCircleParticleEmitter>(radius));
    return layer;
}

// A kind whose layer is tuned to emit the rate (particles per millisecond and emitter).
template <class Layer, float Rate> std::shared_ptr<GFX::TAbstractParticleLayer> EmittingAt(int32_t radius)
{
    // The rate is a template argument because the table calls its factories with a radius only.
    auto layer = std::make_shared<Layer>(GameParticles::TKindTuning{.emission = Rate});
    layer->AddEmitter(std::make_shared<GFX::TCircleParticleEmitter>(radius));
    return layer;
}

// Adds no emitter to the layer; the unnamed radius is there to match the signature of the other
// factories.
template <class Layer> std::shared_ptr<GFX::TAbstractParticleLayer> Alone(int32_t)
{
    return std::make_shared<Layer>();
}

const std::vector<TParticleKind>& ParticleKinds()
{
    // Built once, on the first call. The position in this list decides a kind's cell and its
    // depth, so inserting an entry shifts all the later ones.
    static const std::vector<TParticleKind> kinds = {
        {Alone<CursedTileParticles::SmokeLayer>, true},
        {Alone<CursedTileParticles::SingleSmokeLayer>, true},
        {Emitting<CursedTileParticles::SmokeCircleLayer>, true},
        {Emitting<GemsParticles::GemParticleLayer>, true},
        {Emitting<GemsParticles::GemParticle2Layer>, true},
        {Emitting<GemsParticles::GemParticle3Layer>, true},
        {Emitting<VulkanparticleLayer>, false},
        {Emitting<MagicTrails::SparkleLayer>, false},
        {Emitting<MagicTrails::SmallStarsLayer>, false},
        {Emitting<MagicTrails::BigStarsLayer>, false},
        {Emitting<MagicTrails::Pyramid_SparkleLayer>, false},
        {Emitting<MagicTrails::Pyramid_SmallStarsLayer>, false},
        {Alone<MagicGlueParticles::SmoothGlowLayer>, false},
        {Alone<MagicGlueParticles::SmoothGlowTrailLayer>, false},
        {Emitting<OwlParticles::OwlparticleLayer>, true},
        {Emitting<BreakingGem::GemFragmentsLayer>, true},
        {EmittingAt<BreakingTile::TileFragmentsLayer, 4.0f>, true},
        {EmittingAt<BreakingTile::DustLayer, 0.3f>, true},
        {Emitting<SwipeGlowLayer>, false},
        {Alone<StarTrailLayer>, false},
    };
    return kinds;
}

// Dividing each time by one millisecond gives plain numbers that can be subtracted; the cast drops
// any fraction.
int32_t Milliseconds(const GFX::TMyTime& from, const GFX::TMyTime& to)
{
    const GFX::TMyTime oneMs = GFX::TMyTime::FromMilliseconds(1);
    return static_cast<int32_t>(GFX::TMyTime::Ratio(to, oneMs) - GFX::TMyTime::Ratio(from, oneMs));
}

} // namespace

// The times sit between the steps that MakeSteps lists and must move with them. For example, 2350
// comes after the last gem row at 2100 and before the traps at 2450, and 3120 is 120 ms after the
// tiles are smashed.
const std::vector<TBoardEffectsGallery::TMoment>& TBoardEffectsGallery::GetMoments()
{
    static const std::vector<TMoment> moments = {
        {"board-appearing", 450},   {"gems-uncovered", 2350}, {"traps-glowing", 2700},
        {"tiles-shattering", 3120}, {"highlights", 4900},     {"tiles-falling", 9300},
    };
    return moments;
}

int32_t TBoardEffectsGallery::GetParticleKindCount()
{
    return static_cast<int32_t>(ParticleKinds().size());
}

TBoardEffectsGallery::TBoardEffectsGallery(std::shared_ptr<TBoardVisuals> visuals) : m_visuals(std::move(visuals))
{
    m_board.Resize(kSide, kSide);
    for (int32_t x = 0; x < kSide; ++x)
        for (int32_t y = 0; y < kSide; ++y)
            m_board.GetField(x, y)->SetState(StateAt(x, y));
    // Refreshed only once all states are in place, so the lines match the finished picture. The
    // looks are attached last, after the filling is over.
    m_board.RefreshAllLines();
    m_board.SetLooks(m_visuals);
}

TBoardEffectsGallery::~TBoardEffectsGallery()
{
    // The layer hangs in a tree the gallery does not own, so it has to be taken out here. Stop
    // uses the stored parent pointer, which means the parent must still exist, or Stop must have
    // been called before it went.
    Stop();
}

void TBoardEffectsGallery::Start(GFX::TCompositeBlitter* parent, const GFX::TMyRect& area)
{
    // Clears an earlier run first, so Start may be called again with another parent or area.
    Stop();
    m_parent = parent;
    // The gallery keeps a plain pointer and never deletes the layer itself; it leaves the tree
    // through RemoveChild in Stop.
    m_layer = new GFX::TCompositeBlitter(parent, kBoardDepth, std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint()));
    // The board takes the left three fifths, the particle cells the rest.
    const int32_t boardWidth = area.width * 3 / 5;
    // In an area 1001 wide the board gets 1001 * 3 / 5 = 600 and the particles the remaining 401,
    // so rounding loses no pixel column.
    m_boardArea = GFX::TMyRect(area.origin.x, area.origin.y, boardWidth, area.height);
    TBoardView(m_board).Draw(m_boardArea, m_layer, {.colourSet = 2});
    StartParticles(GFX::TMyRect(area.origin.x + boardWidth, area.origin.y, area.width - boardWidth, area.height));
    m_steps = MakeSteps();
    m_nextStep = 0;
    // The clock starts after everything is built, so the building time is not taken from the first
    // pass.
    m_loopStart = GFX::TMyTime::Now();
    // Runs the step at time 0 at once instead of waiting for the caller's next Update.
    Update();
}

void TBoardEffectsGallery::StartParticles(const GFX::TMyRect& area)
{
    const auto& kinds = ParticleKinds();
    constexpr int32_t kColumns = 4;
    // Rounds up so that a partly filled last row still gets its space: 20 kinds give (20 + 3) / 4
    // = 5 rows.
    const int32_t rows = (static_cast<int32_t>(kinds.size()) + kColumns - 1) / kColumns;
    const int32_t cellWidth = area.width / kColumns;
    const int32_t cellHeight = area.height / rows;
    // Eight pixels at scale 1 and five at 0.625, but never less than two.
    const int32_t radius = std::max(2, static_cast<int32_t>(8.0f * GFX::CurrentSurfaceScale()));
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        // Cells fill row by row, so kind 5 lands in column 1 of row 1. The emitter sits a third of
        // the way down its cell, which leaves more room below it than above.
        const GFX::TMyPoint centre(area.origin.x + cellWidth * (int32_t(i) % kColumns) + cellWidth / 2,
                                   area.origin.y + cellHeight * (int32_t(i) / kColumns) + cellHeight / 3);
        auto* blitter = new GFX::TParticleBlitter(m_layer, kParticleDepth + int32_t(i),
                                                  std::make_unique<GFX::TStandingMotor>(centre));
        blitter->AddLayer(kinds[i].make(radius));
        // Update recognises the bursting kinds by this tag, so no separate list of particle
        // blitters is needed.
        blitter->SetTag(kinds[i].burst ? "burst" : "flow");
    }
}

namespace {

// The board's fields back in the solution view, unmarked, drawn anew and brought in by the sweep.
void ShowSolutionAnew(TBoard& board, int32_t sweep)
{
    // The old visuals go before the fields are reset and the new blitters are made afterwards, so
    // they are created from the reset fields. The sweep comes last because it animates those new
    // blitters.
    TBoardView(board).RemoveAllVisuals();
    board.ForEachField([](const std::shared_ptr<TBoardField>& field) {
        field->SetDisplayMode(kDisplaySolution);
        field->SetMark(TFieldMark::Covered);
        field->SetTrapRevealed(false);
    });
    TBoardView(board).CreateFieldBlitters();
    TBoardView(board).RemoveHintVisuals();
    TBoardView(board).ChangeFieldStatesAnimated(sweep, GFX::TMyTime::Now(), -1);
}

} // namespace

// Steps must be added in rising order of time, because Update stops at the first one that is not
// due yet. The actions capture members by reference and run long after this method has returned.
std::vector<TBoardEffectsGallery::TStep> TBoardEffectsGallery::MakeSteps()
{
    TBoard& board = m_board;
    TBoardVisuals& visuals = *m_visuals;
    std::vector<TStep> steps;
    // The board comes back in the solution view and sweeps in; its hints follow the sweep.
    steps.push_back({0, [this, &board]() {
                         RemoveOverlays();
                         ShowSolutionAnew(board, 0);
                     }});
    // Comes before the first marks at 1600, so the uncovering is already shown in play mode.
    steps.push_back({1400, [&board]() { board.SetFieldsDisplayMode(kDisplayPlay); }});
    // Gems uncovered row by row.
    for (int32_t y = 0; y < 3; ++y)
        steps.push_back({1600 + 250 * y, [&board, y]() {
                             // The row is copied into the action, as the loop variable is gone by
                             // the time it runs. Rows 0, 1 and 2 follow at 1600, 1850 and 2100 ms.
                             for (int32_t x = 0; x < kSide; ++x)
                                 if (board.GetField(x, y)->IsGem())
                                     board.GetField(x, y)->SetMark(TFieldMark::Gem);
                         }});
    // Traps: found and glowing, then smashed, then one going off with its shock.
    steps.push_back({2450, [&board]() {
                         // Row 3 of the picture is ".4.4.4.", so the fields at x = 0, 2, 4 and 6
                         // are marked here.
                         for (int32_t x = 0; x < kSide; ++x)
                             if (!board.GetField(x, 3)->IsGem())
                                 board.GetField(x, 3)->SetMark(TFieldMark::Empty);
                     }});
    steps.push_back({3000, [&board, &visuals]() {
                         for (int32_t y = 0; y < 3; ++y)
                             for (int32_t x = 0; x < kSide; ++x)
                                 if (!board.GetField(x, y)->IsGem()) {
                                     // Marked before the break is played, so the field already
                                     // counts as Empty when BreakTile receives it. The picture has
                                     // six blanks in these three rows.
                                     board.GetField(x, y)->SetMark(TFieldMark::Empty);
                                     visuals.BreakTile(*board.GetField(x, y));
                                 }
                     }});
    steps.push_back({3600, [&board, &visuals]() {
                         // This field is blank in the picture; a changed picture must keep a blank
                         // here for the trap to make sense.
                         board.GetField(3, 5)->SetMark(TFieldMark::Empty);
                         visuals.PlayTrapRipple(board, 3, 5);
                     }});
    // Highlights: a row's run pointed out with marching dashes, a column's number flashed.
    steps.push_back({4400, [this, &board]() {
                         // Block 1 is the second in the line, hence the check for more than one
                         // block. The returned highlight is remembered only if there is one, so
                         // that RemoveOverlays can take it off later.
                         const auto& row = board.GetLine(6, true)->GetHint();
                         if (row->GetBlockCount() > 1)
                             if (GFX::TCompositeBlitter* highlight =
                                     AnimateRowHighlight(*row->GetBlock(1), m_layer, kOverlayDepth, true, true,
                                                         {233, 170, 40, 255}, "hintanim1", false, true))
                                 m_overlays.push_back(highlight);
                         // This highlight is not added to m_overlays, so RemoveOverlays does not
                         // touch it.
                         const auto& column = board.GetLine(1, false)->GetHint();
                         if (column->GetBlockCount() > 1)
                             ShowTutorialHighlight(Sprite(*column->GetBlock(1)), m_layer, 1300);
                     }});
    // The player's warning mark on a gem; the completed rows' hints fade.
    steps.push_back({5000, [&board, &visuals]() { visuals.ShowWarningMarkOnGem(*board.GetField(2, 5)); }});
    steps.push_back({5300, [&board]() {
                         for (int32_t y = 0; y < 4; ++y)
                             board.GetLine(y, true)->GetHint()->FadeOut();
                     }});
    // Spins and a slide.
    steps.push_back({5800, [&board, &visuals]() {
                         // Each field starts 60 ms after the one above it, the last one 360 ms
                         // after the first. The current time is read when the step runs, not when
                         // the list is built.
                         for (int32_t y = 0; y < kSide; ++y)
                             visuals.AnimateRotate360(*board.GetField(0, y),
                                                      GFX::TMyTime::PlusMilliseconds(GFX::TMyTime::Now(), 60 * y), true,
                                                      2, 700);
                     }});
    steps.push_back({6300, [&board, &visuals]() {
                         for (int32_t x = 0; x < kSide; ++x)
                             visuals.AnimateRotate360(*board.GetField(x, 6),
                                                      GFX::TMyTime::PlusMilliseconds(GFX::TMyTime::Now(), 60 * x),
                                                      false, 2, 700);
                     }});
    steps.push_back({7000, [&board]() {
                         // Moves the right-hand column half a cell to the right. The stored
                         // centres change too, so the step at 7500 has to undo exactly this
                         // offset.
                         for (int32_t y = 0; y < kSide; ++y)
                             SlideField(*board.GetField(kSide - 1, y), CellSizeOf(board) / 2, 0, 400);
                     }});
    steps.push_back({7500, [&board]() {
                         // The minus applies before the division, which truncates toward zero: a
                         // cell of 41 gives 20 on the way out and -20 on the way back, so the
                         // centres return exactly.
                         for (int32_t y = 0; y < kSide; ++y)
                             SlideField(*board.GetField(kSide - 1, y), -CellSizeOf(board) / 2, 0, 400);
                     }});
    // The board goes: covered tiles and traps sweep away, gems glitter, then everything falls.
    steps.push_back({8000, [this, &board]() {
                         // The dashes would otherwise stay on screen over a board that is sweeping
                         // away.
                         RemoveOverlays();
                         TBoardView(board).ChangeFieldStatesAnimated(18, GFX::TMyTime::Now(), -1);
                     }});
    steps.push_back({8500, [&board]() { TBoardView(board).ChangeFieldStatesAnimated(19, GFX::TMyTime::Now(), -1); }});
    steps.push_back({9000, [&board]() {
                         TBoardView(board).RemoveHintVisuals();
                         TBoardView(board).ChangeFieldStatesAnimated(16, GFX::TMyTime::Now(), -1);
                     }});
    // And falls in again from above, bringing its hints.
    steps.push_back({9900, [&board]() { ShowSolutionAnew(board, 6); }});
    // The last step runs at 9900, which leaves what it starts 1100 ms before the pass ends and
    // step 0 builds the board anew.
    return steps;
}

// Can reach kLoopMs or more between two updates, until Update moves the start of the pass forward.
int32_t TBoardEffectsGallery::GetLoopTime() const
{
    return Milliseconds(m_loopStart, GFX::TMyTime::Now());
}

void TBoardEffectsGallery::Update()
{
    // Before Start and after Stop there is no layer, and the call does nothing.
    if (m_layer == nullptr)
        return;
    if (GetLoopTime() >= kLoopMs) {
        // Moving the start by a whole pass instead of setting it to now keeps the remainder: an
        // update at 11016 ms continues at 16 ms, so the loop does not drift.
        m_loopStart = GFX::TMyTime::PlusMilliseconds(m_loopStart, kLoopMs);
        m_nextStep = 0;
    }
    // Read again because the start of the pass may just have moved.
    const int32_t now = GetLoopTime();
    // A loop rather than a single check, so after a slow frame all the steps that became due run
    // in their order.
    while (m_nextStep < m_steps.size() && m_steps[m_nextStep].atMs <= now)
        m_steps[m_nextStep++].action();
    // Bursting kinds go off again every so often; the flowing ones run on.
    for (std::size_t i = 0; i < m_layer->GetChildCount(); ++i) {
        // The layer also holds the board's drawing and the highlights; the cast passes over
        // children that are not particle blitters.
        auto* particles = dynamic_cast<GFX::TParticleBlitter*>(m_layer->GetChild(i));
        if (particles == nullptr || particles->GetTag() != "burst")
            continue;
        const bool on = now % kBurstEveryMs < kBurstCount * 16;
        particles->SetEmissionRateAnimation(on ? 1.0f : 0.0f, on ? 1.0f : 0.0f, 0.0f, nullptr);
    }
}

void TBoardEffectsGallery::RemoveOverlays()
{
    // The overlays are children of the layer, so this must run while m_layer is still set.
    // Emptying the list keeps a later call from removing the same overlay twice.
    for (GFX::TBlitter* overlay : m_overlays)
        if (m_layer != nullptr)
            m_layer->RemoveChild(overlay);
    m_overlays.clear();
}

// Works from the inside out: overlays, board visuals, then the layer that held them. Clearing both
// pointers makes a second call skip the removal and turns Update into a no-op.
void TBoardEffectsGallery::Stop()
{
    RemoveOverlays();
    TBoardView(m_board).RemoveAllVisuals();
    if (m_parent != nullptr && m_layer != nullptr)
        m_parent->RemoveChild(m_layer);
    m_layer = nullptr;
    m_parent = nullptr;
}

} // namespace NoNo
