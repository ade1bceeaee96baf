// The board on screen: building its resources at a scale, choosing that scale so board and hints
// fit their area, placing fields and hints. The rules live in game/model, the geometry in
// BoardLayout.cpp; the sweeps and waits in BoardViewPlay.cpp.

#include "game/boardview/BoardView.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "engine/animation/StandingMotor.h"
#include "engine/foundation/StringUtils.h"
#include "engine/render/BlitSurfaceFactory.h"
#include "engine/render/CompositeBlitter.h"
#include "game/boardview/BoardGeometry.h"
#include "game/boardview/BoardScreen.h"
#include "game/boardview/BoardSprites.h"
#include "game/boardview/BoardViewLooks.h"
#include "game/boardview/HintLooks.h"
#include "game/model/Board.h"
#include "game/model/GameRun.h"
#include "game/model/RowHint.h"

namespace NoNo {

namespace {

constexpr int32_t kBoardDepth = 1000;
constexpr int32_t kMeasureDepth = 999;
constexpr float kColourScaleTolerance = 0.03f;
// A game run's first board is measured from here: the board script's own scale, which a fresh
// graphics cache builds it at. Its hint fonts come at their largest scale.
constexpr float kStartingScale = 1.0f;

// Looks that load nothing and run no frames, for a board without looks of its own; they know the
// screen's scale.
class TPlainLooks final : public TBoardViewLooks
{
public:
    float GetSurfaceScale() const override { return GFX::CurrentSurfaceScale(); }
};

TBoardViewLooks& Plain()
{
    static TPlainLooks looks;
    return looks;
}

// The colour states whose tile scripts the colour set asks for.
std::vector<TFieldState> ColourStatesFor(const TBoard& board, int32_t colourSet)
{
    std::vector<TFieldState> states;
    if (colourSet == 0 || colourSet == 1) {
        for (int32_t state = 0; state < kFieldStateCount; ++state)
            states.push_back(FieldStateFromNumber(state));
    } else if (colourSet == 2) {
        std::set<TFieldState> seen;
        board.ForEachField([&](const std::shared_ptr<TBoardField>& field) {
            if (seen.insert(field->GetState()).second)
                states.push_back(field->GetState());
        });
    }
    return states;
}

// The first row's or column's fields get gem, blank, gem, blank, ...: the longest hint the line can have.
void FillWithSample(const std::shared_ptr<TBoardRow>& line)
{
    const auto& fields = line->GetFields();
    for (std::size_t i = 0; i < fields.size(); ++i)
        fields[i]->SetState(i % 2 == 0 ? TFieldState::Red : TFieldState::Blank);
}

std::vector<TFieldState> StatesOf(const std::shared_ptr<TBoardRow>& line)
{
    std::vector<TFieldState> states;
    for (const auto& field : line->GetFields())
        states.push_back(field->GetState());
    return states;
}

void GiveStatesBack(const std::shared_ptr<TBoardRow>& line, const std::vector<TFieldState>& states)
{
    const auto& fields = line->GetFields();
    for (std::size_t i = 0; i < fields.size() && i < states.size(); ++i)
        fields[i]->SetState(states[i]);
}

// The scripts a fresh board shows while it sweeps in: its covered tiles coming in (the board script)
// and the hint numbers. The colours' tiles show only on fields uncovered; they come, with the empty
// fields, the gems and their fragments, the particles and the score's digits, with the player's moves.
bool ShownByAFreshBoard(const std::string& script)
{
    return script == "board-processed.krc" || script == "boardfonts.krc";
}

// The scripts left for later come in the order a player's first moves show them: the tiles of a
// field uncovered, the gem flying to the pile with the points it brings, then what mishaps show.
int32_t LaterOrder(const std::string& script)
{
    const std::string order[] = {"board-empty-processed.krc", "gems.krc", "bonusfonts.krc", "board-particles.krc",
                                 "gem-fragments.krc"};
    const auto found = std::find(std::begin(order), std::end(order), script);
    // The colours' tiles before all of them.
    return found == std::end(order) ? -1 : static_cast<int32_t>(found - std::begin(order));
}

constexpr std::size_t kEarlierFitsKept = 16;

std::optional<float> EarlierFit(const TBoardScales::TFit& fit)
{
    for (const auto& [earlier, scale] : TBoardView::SharedScales().earlierFits)
        if (earlier == fit)
            return scale;
    return std::nullopt;
}

void RememberFit(const TBoardScales::TFit& fit, float scale)
{
    auto& fits = TBoardView::SharedScales().earlierFits;
    std::erase_if(fits, [&fit](const auto& earlier) { return earlier.first == fit; });
    fits.emplace_back(fit, scale);
    if (fits.size() > kEarlierFitsKept)
        fits.erase(fits.begin());
}

} // namespace

TBoardScales& TBoardView::SharedScales()
{
    return CurrentGameRun().boardScales;
}

TBoardViewLooks& TBoardView::Looks() const
{
    auto* looks = dynamic_cast<TBoardViewLooks*>(m_board.GetLooks());
    return looks != nullptr ? *looks : Plain();
}

float TBoardView::CreateVisuals(float scale, int32_t colourSet)
{
    TBoardViewLooks& looks = Looks();
    TBoardScales& scales = SharedScales();
    const float s = looks.GetSurfaceScale();
    looks.BeginBoardLoading();
    float k = looks.LoadBoardScript("board-processed.krc", scale);
    // A script that came at no scale leaves the board at the scale it asked for (the builder's
    // own default for "as cached"), so the cell never collapses to nothing.
    if (k <= 0.0f)
        k = scale > 0.0f ? scale : 1.0f;
    TBoardScreen& screen = TBoardScreen::Of(m_board);
    // Whatever was left for later at the scale before is not wanted any more.
    screen.deferredScripts.Defer({});
    const bool defer = std::exchange(screen.deferUnseenScripts, false) && !m_board.HasMarkedFields();
    std::vector<TBoardScriptLoad> later;
    for (const TBoardScriptLoad& load : VisualScripts(k, colourSet)) {
        if (load.tolerance == 0.0f ? load.script == "board-processed.krc" : HasLoaded(load))
            continue;
        if (defer && !ShownByAFreshBoard(load.script))
            later.push_back(load);
        else
            looks.LoadBoardScript(load.script, load.scale);
    }
    scales.board = k;
    GeometryOf(m_board).cell = CellSizeFor(k, s);
    UpdateGapWidth();
    looks.EndBoardLoading();
    looks.RunFrameTick();
    std::stable_sort(later.begin(), later.end(), [](const TBoardScriptLoad& a, const TBoardScriptLoad& b) {
        return LaterOrder(a.script) < LaterOrder(b.script);
    });
    // Their pieces begin on the frames after the one that shows the board.
    screen.deferredScripts.Defer(std::move(later));
    return k;
}

std::vector<TBoardScriptLoad> TBoardView::VisualScripts(float boardScale, int32_t colourSet) const
{
    // The cache names a scale by its seven-decimal text, and a scale read back from it may differ from
    // the one computed in its last bit; the scales derived from it must not, or a script built ahead
    // at the one would be built again at the other.
    const float k = std::stof(FloatToString(boardScale, 7));
    const float s = Looks().GetSurfaceScale();
    std::vector<TBoardScriptLoad> loads = {{"board-processed.krc", k},
                                           {"boardfonts.krc", HintFontScale(k)},
                                           {"board-empty-processed.krc", k},
                                           {"bonusfonts.krc", std::max(k, 0.45f * s)},
                                           {"board-particles.krc", std::max(k, 0.5f)},
                                           {"gems.krc", k},
                                           {"gem-fragments.krc", 0.5f * k}};
    std::vector<TFieldState> states = ColourStatesFor(m_board, colourSet);
    const TBoardScreen* screen = TBoardScreen::Find(m_board);
    for (const TFieldState extra : screen != nullptr ? screen->extraColourStates : std::vector<TFieldState>())
        if (std::find(states.begin(), states.end(), extra) == states.end())
            states.push_back(extra);
    std::set<std::string> listed;
    for (const TFieldState state : states) {
        if (!IsKnownFieldState(state))
            continue;
        const std::string colour = TBoardField::GetColourName(state);
        if (colour.empty() || colour == "empty")
            continue;
        const std::string script = "board-" + colour + "-processed.krc";
        if (listed.insert(script).second)
            loads.push_back({script, k, kColourScaleTolerance});
    }
    return loads;
}

float TBoardView::LoadBoardScript(const std::string& script, float scale)
{
    return Looks().LoadBoardScript(script, scale);
}

bool TBoardView::HasLoaded(const TBoardScriptLoad& load) const
{
    const std::optional<float> loaded = Looks().GetLoadedScale(load.script);
    if (!loaded)
        return false;
    if (load.tolerance > 0.0f)
        return std::abs(*loaded - load.scale) <= load.tolerance;
    return load.scale > 0.0f && std::to_string(*loaded) == std::to_string(load.scale);
}

std::vector<TBoardScriptLoad> TBoardView::PlanVisuals(const GFX::TMyRect& area, GFX::TCompositeBlitter* parent,
                                                      bool sample, int32_t colourSet)
{
    LoadUnmeasuredVisuals();
    const float scale = ChooseScale(area, parent, sample).scale;
    // Measuring may have tried another scale last: the board and its fonts come at the chosen one.
    if (SharedScales().board != scale)
        LoadMeasuringVisuals(scale);
    std::vector<TBoardScriptLoad> loads = VisualScripts(SharedScales().board, colourSet);
    std::erase_if(loads, [this](const TBoardScriptLoad& load) { return HasLoaded(load); });
    return loads;
}

void TBoardView::LoadMeasuringVisuals(float scale)
{
    TBoardViewLooks& looks = Looks();
    looks.BeginBoardLoading();
    const float k = scale > 0.0f ? scale : StartingScale();
    looks.LoadBoardScript("boardfonts.krc", HintFontScale(k));
    SharedScales().board = k;
    GeometryOf(m_board).cell = CellSizeFor(k, looks.GetSurfaceScale());
    UpdateGapWidth();
    looks.EndBoardLoading();
}

float TBoardView::StartingScale()
{
    return kStartingScale;
}

void TBoardView::UpdateGapWidth()
{
    const float s = Looks().GetSurfaceScale();
    GeometryOf(m_board).gap = GapWidthFor(std::max(m_board.GetWidth(), m_board.GetHeight()), s);
}

GFX::TMyPoint TBoardView::MeasureHintMargins(GFX::TCompositeBlitter* parent, bool sample)
{
    const int32_t width = m_board.GetWidth();
    const int32_t height = m_board.GetHeight();
    if (parent == nullptr || width == 0 || height == 0)
        return HintMarginsFor(CellSizeOf(m_board), 0, 0);
    auto* measuring =
        new GFX::TCompositeBlitter(parent, kMeasureDepth, std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint()));
    const std::shared_ptr<TBoardRow> firstRow = m_board.GetRowLines().front();
    const std::shared_ptr<TBoardRow> firstColumn = m_board.GetColumnLines().front();
    std::vector<TFieldState> rowStates;
    std::vector<TFieldState> columnStates;
    if (sample) {
        rowStates = StatesOf(firstRow);
        columnStates = StatesOf(firstColumn);
        FillWithSample(firstRow);
        FillWithSample(firstColumn);
        firstRow->RebuildHintBlocks();
        firstColumn->RebuildHintBlocks();
    }
    const int32_t lines = std::max(width, height);
    for (int32_t i = 0; i < lines; ++i) {
        if (i < width)
            Sprite(*m_board.GetColumnLines()[std::size_t(i)]->GetHint())
                .Show(measuring, kBoardDepth, GFX::THotspot::Centre);
        if (i < height)
            Sprite(*m_board.GetRowLines()[std::size_t(i)]->GetHint())
                .Show(measuring, kBoardDepth, GFX::THotspot::Centre);
    }
    measuring->AdvanceTo(GFX::TMyTime::Now(), false);
    int32_t tallest = 0;
    int32_t widest = 0;
    for (int32_t i = 0; i < lines; ++i) {
        if (i < width) {
            TRowHint& hint = *m_board.GetColumnLines()[std::size_t(i)]->GetHint();
            tallest = std::max(tallest, Sprite(hint).GetRect().height);
            Sprite(hint).Hide();
        }
        if (i < height) {
            TRowHint& hint = *m_board.GetRowLines()[std::size_t(i)]->GetHint();
            widest = std::max(widest, Sprite(hint).GetRect().width);
            Sprite(hint).Hide();
        }
    }
    const GFX::TMyPoint margins = HintMarginsFor(CellSizeOf(m_board), widest, tallest);
    parent->DeleteChild(measuring);
    if (sample) {
        GiveStatesBack(firstRow, rowStates);
        GiveStatesBack(firstColumn, columnStates);
    }
    firstRow->RebuildHintBlocks();
    firstColumn->RebuildHintBlocks();
    return margins;
}

GFX::TMyPoint TBoardView::GetBoardSize(GFX::TCompositeBlitter* parent, bool sample)
{
    return BoardSizeFor(m_board.GetWidth(), m_board.GetHeight(), CellSizeOf(m_board), GeometryOf(m_board).gap,
                        MeasureHintMargins(parent, sample));
}

std::optional<float> TBoardView::LoadUnmeasuredVisuals()
{
    // A board without a scale yet loads only what measuring needs: the fit below mostly chooses
    // another scale, and on a fresh graphics cache every tile picture built at this one was built for
    // nothing while the screen stood empty. The full set comes once, at the scale the board is drawn at.
    std::optional<float> unmeasured;
    if (SharedScales().board < 0.0f || CellSizeOf(m_board) <= 0) {
        unmeasured = SharedScales().board < 0.0f ? -1.0f : SharedScales().board;
        LoadMeasuringVisuals(*unmeasured);
    }
    return unmeasured;
}

TBoardView::TScaleChoice TBoardView::ChooseScale(const GFX::TMyRect& area, GFX::TCompositeBlitter* parent, bool sample)
{
    // The board's one step to 95 % of the fitting scale can fall short on large boards (a cell
    // keeps its border however small it gets), so the fit is checked again at the new scale.
    const float current = SharedScales().board;
    const float screenScale = Looks().GetSurfaceScale();
    bool measuredOnly = false;
    bool fromMetrics = false;
    const auto measure = [&](float scale) {
        // A scale tried on the way is measured from the fonts' metrics: their pictures are built for
        // the scale chosen alone.
        if (scale != SharedScales().board && CellSizeOf(m_board) > 0)
            if (const std::optional<GFX::TMyPoint> size = MeasureFromFontMetrics(scale, parent, sample)) {
                fromMetrics = true;
                return *size;
            }
        if (scale != SharedScales().board || CellSizeOf(m_board) <= 0) {
            LoadMeasuringVisuals(scale);
            measuredOnly = true;
        }
        return GetBoardSize(parent, sample);
    };
    // A board of the sides the scale was fitted to, in the same area, keeps it while it fits:
    // the next level of the size is drawn from the tile pictures the last one built. A board met
    // before takes its scale of then back (see TBoardScales::earlierFits).
    const TBoardScales::TFit fit{m_board.GetWidth(), m_board.GetHeight(), sample, area};
    std::optional<float> settled;
    const auto fitsAt = [&](float scale) {
        const GFX::TMyPoint size = measure(scale);
        return size.x < area.width && size.y < area.height;
    };
    const bool keepsCurrent = SharedScales().fittedFor == fit && current > 0.0f;
    if (keepsCurrent && fitsAt(current))
        settled = current;
    const std::optional<float> earlier = EarlierFit(fit);
    if (!settled && earlier && *earlier > 0.0f && !(keepsCurrent && *earlier == current) && fitsAt(*earlier))
        settled = *earlier;
    const float chosen =
        settled ? *settled
                : FitBoardScale(current, measure, area, std::max(m_board.GetWidth(), m_board.GetHeight()), screenScale);
    // The fonts come at the scale chosen, as they came when every scale tried was built to measure it.
    if (fromMetrics && chosen != SharedScales().board) {
        LoadMeasuringVisuals(chosen);
        measuredOnly = true;
    }
    SharedScales().fittedFor = fit;
    RememberFit(fit, chosen);
    return {chosen, chosen == current || measuredOnly || chosen != SharedScales().board};
}

void TBoardView::Draw(const GFX::TMyRect& area, GFX::TCompositeBlitter* parent, const TBoardDrawOptions& options)
{
    const bool sample = options.sample;
    const int32_t colourSet = options.colourSet;
    bool keepScale = options.keepScale;
    RemoveAllVisuals();
    const std::optional<float> unmeasured = LoadUnmeasuredVisuals();
    // A board that changed its size since it was last drawn (a growing run's next board) is measured
    // with the gaps of its own size: those of the old size would fit it to a scale of their own, not
    // the one its pictures were built ahead at.
    UpdateGapWidth();
    // A kept scale gives way when the board has grown out of its area (a small screen, where the
    // first board already filled it): its edge would lie under the frame.
    if (keepScale && !GFX::IsRectEmpty(area)) {
        const GFX::TMyPoint kept = GetBoardSize(parent, sample);
        keepScale = kept.x < area.width && kept.y < area.height;
    }
    if (!keepScale) {
        const TScaleChoice choice = ChooseScale(area, parent, sample);
        if (choice.load)
            CreateVisuals(choice.scale, colourSet);
    } else if (unmeasured) {
        CreateVisuals(*unmeasured, colourSet);
    }
    const GFX::TMyPoint size = GetBoardSize(parent, sample);
    TBoardScreen& screen = TBoardScreen::Of(m_board);
    screen.depth = kBoardDepth;
    screen.parent = parent;
    const GFX::TMyPoint margins = MeasureHintMargins(parent, sample);
    GeometryOf(m_board).position = CentredBoardPosition(area, size, margins, CellSizeOf(m_board));
    GeometryOf(m_board).gaps = options.gaps;
    PlaceFields(m_board);
    if (screen.parent == nullptr)
        return;
    m_board.ForEachField([&screen](const std::shared_ptr<TBoardField>& field) {
        Sprite(*field).Show(screen.parent, screen.depth, GFX::THotspot::Centre);
    });
}

void TBoardView::ShowOnScreen(const GFX::TMyRect& area, GFX::TCompositeBlitter* parent, int32_t animationType,
                              const TBoardDrawOptions& options)
{
    RemoveAllVisuals();
    Draw(area, parent, options);
    ChangeFieldStatesAnimated(animationType, GFX::TMyTime::Now(), -1);
    PlayFieldAnimationsEnd();
}

void TBoardView::RecreateHintVisuals()
{
    GFX::TCompositeBlitter* parent = GetParentBlitter();
    if (parent == nullptr)
        return;
    const int32_t lines = std::max(m_board.GetWidth(), m_board.GetHeight());
    for (int32_t i = 0; i < lines; ++i) {
        if (i < m_board.GetWidth())
            RecreateHintVisual(*m_board.GetColumnLines()[std::size_t(i)], parent);
        if (i < m_board.GetHeight())
            RecreateHintVisual(*m_board.GetRowLines()[std::size_t(i)], parent);
    }
}

GFX::TCompositeBlitter* TBoardView::GetParentBlitter() const
{
    const TBoardScreen* screen = TBoardScreen::Find(m_board);
    return screen != nullptr ? screen->parent : nullptr;
}

void TBoardView::SetParentBlitter(GFX::TCompositeBlitter* parent)
{
    TBoardScreen::Of(m_board).parent = parent;
}

void TBoardView::SetExtraColourStates(std::vector<TFieldState> states)
{
    TBoardScreen::Of(m_board).extraColourStates = std::move(states);
}

void TBoardView::CreateFieldBlitters()
{
    TBoardScreen& screen = TBoardScreen::Of(m_board);
    if (screen.parent == nullptr)
        return;
    screen.depth = kBoardDepth;
    const TBoardLayout layout = LayoutOf(m_board);
    for (int32_t x = 0; x < m_board.GetWidth(); ++x)
        for (int32_t y = 0; y < m_board.GetHeight(); ++y) {
            TBoardField& field = *m_board.GetField(x, y);
            if (Sprite(field).GetBlitter() != nullptr)
                continue;
            SetFieldCentre(field, layout.GetFieldCentre(x, y));
            Sprite(field).Show(screen.parent, screen.depth, GFX::THotspot::Centre);
        }
    RecreateHintVisuals();
}

void TBoardView::RemoveHintVisuals()
{
    m_board.ForEachLine([](const std::shared_ptr<TBoardRow>& line, int32_t) { RemoveHintVisual(*line); });
}

void TBoardView::RemoveAllVisuals()
{
    m_board.ForEachField([](const std::shared_ptr<TBoardField>& field) { Sprite(*field).Hide(); });
    RemoveHintVisuals();
}

} // namespace NoNo
