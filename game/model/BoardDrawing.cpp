// The board on screen: building its resources at a scale, choosing that scale so board and hints
// fit their area, placing fields and hints, and the sweeps that bring them in. The rules live in
// Board.cpp, the geometry in BoardLayout.cpp.

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>

#include "engine/animation/StandingMotor.h"
#include "engine/foundation/StringUtils.h"
#include "engine/render/CompositeBlitter.h"
#include "game/model/Board.h"
#include "game/model/BoardLooks.h"
#include "game/model/BoardSweep.h"
#include "game/model/GameRun.h"
#include "game/model/HintLooks.h"
#include "game/model/RowHint.h"

namespace NoNo {

namespace {

constexpr int32_t kBoardDepth = 1000;
constexpr int32_t kMeasureDepth = 999;
constexpr int32_t kBindingPriority = 10;
constexpr int32_t kHideTilesType = 18;
constexpr float kColourScaleTolerance = 0.03f;

// Looks that load nothing and run no frames, for a board without looks of its own.
TBoardLooks& Plain()
{
    static TBoardLooks looks;
    return looks;
}

// The colour states whose tile scripts the colour set asks for.
std::vector<TFieldState> ColourStatesFor(const TBoard& board, int32_t colourSet)
{
    std::vector<TFieldState> states;
    if (colourSet == 0 || colourSet == 1) {
        for (TFieldState state = 0; state < kFieldStateCount; ++state)
            states.push_back(state);
    } else if (colourSet == 2) {
        std::set<TFieldState> seen;
        board.ForEachField([&](const std::shared_ptr<TBoardField>& field) {
            if (seen.insert(field->GetState()).second)
                states.push_back(field->GetState());
        });
    }
    return states;
}

// The first row's or column's fields get the states 1, 7, 1, 7, ...: the longest hint the line can have.
void FillWithSample(const std::shared_ptr<TBoardRow>& line)
{
    const auto& fields = line->GetFields();
    for (std::size_t i = 0; i < fields.size(); ++i)
        fields[i]->SetState(i % 2 == 0 ? 1 : kBlankState);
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

constexpr std::size_t kEarlierFitsKept = 16;

std::optional<float> EarlierFit(const TBoardScales::TFit& fit)
{
    for (const auto& [earlier, scale] : TBoard::SharedScales().earlierFits)
        if (earlier == fit)
            return scale;
    return std::nullopt;
}

void RememberFit(const TBoardScales::TFit& fit, float scale)
{
    auto& fits = TBoard::SharedScales().earlierFits;
    std::erase_if(fits, [&fit](const auto& earlier) { return earlier.first == fit; });
    fits.emplace_back(fit, scale);
    if (fits.size() > kEarlierFitsKept)
        fits.erase(fits.begin());
}

} // namespace

TBoardScales& TBoard::SharedScales()
{
    return CurrentGameRun().boardScales;
}

float TBoard::CreateVisuals(float scale, int32_t colourSet)
{
    TBoardLooks& looks = m_looks ? *m_looks : Plain();
    TBoardScales& scales = SharedScales();
    const float s = looks.GetSurfaceScale();
    looks.BeginBoardLoading();
    float k = looks.LoadBoardScript("board-processed.krc", scale);
    // A script that came at no scale leaves the board at the scale it asked for (the builder's
    // own default for "as cached"), so the cell never collapses to nothing.
    if (k <= 0.0f)
        k = scale > 0.0f ? scale : 1.0f;
    for (const TBoardScriptLoad& load : VisualScripts(k, colourSet))
        if (load.tolerance == 0.0f ? load.script != "board-processed.krc" : !HasLoaded(load))
            looks.LoadBoardScript(load.script, load.scale);
    scales.board = k;
    m_cellSize = CellSizeFor(k, s);
    UpdateGapWidth();
    looks.EndBoardLoading();
    looks.RunFrameTick();
    return k;
}

std::vector<TBoardScriptLoad> TBoard::VisualScripts(float boardScale, int32_t colourSet) const
{
    // The cache names a scale by its seven-decimal text, and a scale read back from it may differ from
    // the one computed in its last bit; the scales derived from it must not, or a script built ahead
    // at the one would be built again at the other.
    const float k = std::stof(FloatToString(boardScale, 7));
    const float s = (m_looks ? *m_looks : Plain()).GetSurfaceScale();
    std::vector<TBoardScriptLoad> loads = {{"board-processed.krc", k},
                                           {"boardfonts.krc", HintFontScale(k)},
                                           {"board-empty-processed.krc", k},
                                           {"bonusfonts.krc", std::max(k, 0.45f * s)},
                                           {"board-particles.krc", std::max(k, 0.5f)},
                                           {"gems.krc", k},
                                           {"gem-fragments.krc", 0.5f * k}};
    std::vector<TFieldState> states = ColourStatesFor(*this, colourSet);
    for (const TFieldState extra : m_extraColourStates)
        if (std::find(states.begin(), states.end(), extra) == states.end())
            states.push_back(extra);
    std::set<std::string> listed;
    for (const TFieldState state : states) {
        if (state < 0 || state >= kFieldStateCount)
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

bool TBoard::HasLoaded(const TBoardScriptLoad& load) const
{
    const std::optional<float> loaded = (m_looks ? *m_looks : Plain()).GetLoadedScale(load.script);
    if (!loaded)
        return false;
    if (load.tolerance > 0.0f)
        return std::abs(*loaded - load.scale) <= load.tolerance;
    return load.scale > 0.0f && std::to_string(*loaded) == std::to_string(load.scale);
}

std::vector<TBoardScriptLoad> TBoard::PlanVisuals(const GFX::TMyRect& area, GFX::TCompositeBlitter* parent, bool sample,
                                                  int32_t colourSet)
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

void TBoard::LoadMeasuringVisuals(float scale)
{
    TBoardLooks& looks = m_looks ? *m_looks : Plain();
    looks.BeginBoardLoading();
    float k = looks.LoadBoardScript("board-processed.krc", scale);
    if (k <= 0.0f)
        k = scale > 0.0f ? scale : 1.0f;
    looks.LoadBoardScript("boardfonts.krc", HintFontScale(k));
    SharedScales().board = k;
    m_cellSize = CellSizeFor(k, looks.GetSurfaceScale());
    UpdateGapWidth();
    looks.EndBoardLoading();
}

void TBoard::UpdateGapWidth()
{
    const float s = (m_looks ? *m_looks : Plain()).GetSurfaceScale();
    m_gapWidth = GapWidthFor(std::max(GetWidth(), GetHeight()), s);
}

GFX::TMyPoint TBoard::MeasureHintMargins(GFX::TCompositeBlitter* parent, bool sample)
{
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    if (parent == nullptr || width == 0 || height == 0)
        return HintMarginsFor(m_cellSize, 0, 0);
    auto* measuring =
        new GFX::TCompositeBlitter(parent, kMeasureDepth, std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint()));
    const std::shared_ptr<TBoardRow> firstRow = m_rowLines.front();
    const std::shared_ptr<TBoardRow> firstColumn = m_columnLines.front();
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
            m_columnLines[std::size_t(i)]->GetHint()->Show(measuring, kBoardDepth, GFX::THotspot::Centre);
        if (i < height)
            m_rowLines[std::size_t(i)]->GetHint()->Show(measuring, kBoardDepth, GFX::THotspot::Centre);
    }
    measuring->AdvanceTo(GFX::TMyTime::Now(), false);
    int32_t tallest = 0;
    int32_t widest = 0;
    for (int32_t i = 0; i < lines; ++i) {
        if (i < width) {
            TRowHint& hint = *m_columnLines[std::size_t(i)]->GetHint();
            tallest = std::max(tallest, hint.GetRect().height);
            hint.RemoveVisuals();
        }
        if (i < height) {
            TRowHint& hint = *m_rowLines[std::size_t(i)]->GetHint();
            widest = std::max(widest, hint.GetRect().width);
            hint.RemoveVisuals();
        }
    }
    const GFX::TMyPoint margins = HintMarginsFor(m_cellSize, widest, tallest);
    parent->DeleteChild(measuring);
    if (sample) {
        GiveStatesBack(firstRow, rowStates);
        GiveStatesBack(firstColumn, columnStates);
    }
    firstRow->RebuildHintBlocks();
    firstColumn->RebuildHintBlocks();
    return margins;
}

GFX::TMyPoint TBoard::GetBoardSize(GFX::TCompositeBlitter* parent, bool sample)
{
    return BoardSizeFor(GetWidth(), GetHeight(), m_cellSize, m_gapWidth, MeasureHintMargins(parent, sample));
}

std::optional<float> TBoard::LoadUnmeasuredVisuals()
{
    // A board without a scale yet loads only what measuring needs: the fit below mostly chooses
    // another scale, and on a fresh graphics cache every tile picture built at this one was built for
    // nothing while the screen stood empty. The full set comes once, at the scale the board is drawn at.
    std::optional<float> unmeasured;
    if (SharedScales().board < 0.0f || m_cellSize <= 0) {
        unmeasured = SharedScales().board < 0.0f ? -1.0f : SharedScales().board;
        LoadMeasuringVisuals(*unmeasured);
    }
    return unmeasured;
}

TBoard::TScaleChoice TBoard::ChooseScale(const GFX::TMyRect& area, GFX::TCompositeBlitter* parent, bool sample)
{
    // The board's one step to 95 % of the fitting scale can fall short on large boards (a cell
    // keeps its border however small it gets), so the fit is checked again at the new scale.
    const float current = SharedScales().board;
    const float screenScale = (m_looks ? *m_looks : Plain()).GetSurfaceScale();
    bool measuredOnly = false;
    const auto measure = [&](float scale) {
        if (scale != SharedScales().board || m_cellSize <= 0) {
            LoadMeasuringVisuals(scale);
            measuredOnly = true;
        }
        return GetBoardSize(parent, sample);
    };
    // A board of the sides the scale was fitted to, in the same area, keeps it while it fits:
    // the next level of the size is drawn from the tile pictures the last one built. A board met
    // before takes its scale of then back (see TBoardScales::earlierFits).
    const TBoardScales::TFit fit{GetWidth(), GetHeight(), sample, area};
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
        settled ? *settled : FitBoardScale(current, measure, area, std::max(GetWidth(), GetHeight()), screenScale);
    SharedScales().fittedFor = fit;
    RememberFit(fit, chosen);
    return {chosen, chosen == current || measuredOnly || chosen != SharedScales().board};
}

void TBoard::Draw(const GFX::TMyRect& area, GFX::TCompositeBlitter* parent, const TBoardDrawOptions& options)
{
    const bool sample = options.sample;
    const int32_t colourSet = options.colourSet;
    bool keepScale = options.keepScale;
    RemoveAllVisuals();
    const std::optional<float> unmeasured = LoadUnmeasuredVisuals();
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
    m_visualDepth = kBoardDepth;
    m_parent = parent;
    const GFX::TMyPoint margins = MeasureHintMargins(parent, sample);
    m_position = CentredBoardPosition(area, size, margins, m_cellSize);
    m_gaps = options.gaps;
    PlaceFields();
    if (m_parent == nullptr)
        return;
    ForEachField([this](const std::shared_ptr<TBoardField>& field) {
        field->Show(m_parent, m_visualDepth, GFX::THotspot::Centre);
    });
}

void TBoard::ShowOnScreen(const GFX::TMyRect& area, GFX::TCompositeBlitter* parent, int32_t animationType,
                          const TBoardDrawOptions& options)
{
    RemoveAllVisuals();
    Draw(area, parent, options);
    ChangeFieldStatesAnimated(animationType, GFX::TMyTime::Now(), -1);
    WaitForFieldAnimations();
    (m_looks ? *m_looks : Plain()).RunFrameTick();
}

void TBoard::RecreateHintVisuals()
{
    if (m_parent == nullptr)
        return;
    const int32_t lines = std::max(GetWidth(), GetHeight());
    for (int32_t i = 0; i < lines; ++i) {
        if (i < GetWidth())
            m_columnLines[std::size_t(i)]->RecreateHintVisual(m_parent);
        if (i < GetHeight())
            m_rowLines[std::size_t(i)]->RecreateHintVisual(m_parent);
    }
}

void TBoard::SetFieldsDisplayMode(int32_t mode)
{
    ForEachField([mode](const std::shared_ptr<TBoardField>& field) { field->SetDisplayMode(mode); });
}

void TBoard::ChangeFieldStatesAnimated(int32_t type, const GFX::TMyTime& start, int32_t step)
{
    m_completionBindings.clear();
    if (auto* player = dynamic_cast<TSweepPlayer*>(m_looks.get()))
        ChangeFieldStatesAnimated(type, start, step, *player);
    else
        m_lastChangeAnimation = type;
}

void TBoard::PlayChangeSequence(int32_t type, bool hideFirst, bool waitAtEnd)
{
    if (hideFirst) {
        ChangeFieldStatesAnimated(kHideTilesType, GFX::TMyTime::Now(), -1);
        WaitForFieldAnimations();
    }
    ChangeFieldStatesAnimated(type, GFX::TMyTime::Now(), -1);
    HideHintsStepwise();
    if (waitAtEnd)
        WaitForFieldAnimations();
    (m_looks ? *m_looks : Plain()).RunFrameTick();
}

std::unique_ptr<GFX::TTIFEventListenerStruct> TBoard::MakeCompletionBinding()
{
    auto binding =
        GFX::MakeTIFEventBinding(this, &TBoard::OnFieldAnimationDone, GFX::kTIFEventFinished, kBindingPriority);
    m_completionBindings.push_back(std::make_shared<GFX::TTIFEventListenerStruct>(*binding));
    return binding;
}

void TBoard::OnFieldAnimationDone(const GFX::TTIFEvent& event)
{
    if (event.user == nullptr || m_parent == nullptr)
        return;
    const auto index = static_cast<int32_t>(event.user->GetContext());
    if (index < 0 || index >= GetCellCount())
        return;
    const std::shared_ptr<TBoardField>& field = GetFieldByIndex(index);
    for (int32_t which = 0; which < 2; ++which) {
        const std::shared_ptr<TBoardRow> line = field->GetLine(which);
        if (line && !line->GetFields().empty() && line->GetFields().back() == field)
            line->RecreateHintVisual(m_parent);
    }
}

} // namespace NoNo
