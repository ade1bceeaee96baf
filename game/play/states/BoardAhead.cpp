#include "game/play/states/BoardAhead.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

#include "engine/foundation/DeveloperLog.h"
#include "engine/resources/ResArchiver.h"
#include "engine/resources/ResManager.h"
#include "engine/resources/ResourceBuilder.h"
#include "engine/resources/ScratchRegistry.h"
#include "game/boardview/BoardLayout.h"
#include "game/boardview/BoardView.h"
#include "game/boardview/HintLooks.h"
#include "game/boardview/PieceStepTime.h"
#include "game/model/LevelLoadError.h"
#include "game/model/LevelText.h"
#include "game/screens/ScreenBoardVisuals.h"

namespace NoNo {

namespace {

using TAheadPiece = GFX::TScaleAhead::TAheadPiece;

// Measuring a board needs its hint fonts only; the cell size follows from the scale.
constexpr const char* kHintFontScript = "boardfonts.krc";
// Draw's fit shrinks a board that still does not fit at most this many times.
constexpr int32_t kMaxShrinks = 8;

} // namespace

TBoardAhead::TBoardAhead(TBoardPlacement placement, bool screenShowsBoard, TLevelTextKind textKind)
    : m_placement(std::move(placement)), m_screenShowsBoard(screenShowsBoard), m_textKind(textKind)
{
}

TBoardAhead::TBoardAhead(float scale, int32_t colourSet) : m_screenShowsBoard(true)
{
    m_placement.colourSet = colourSet;
    m_board = std::make_shared<TBoard>();
    m_board->SetLooks(MakeScreenBoardVisuals(TBoardLoadingDisplay::Unseen));
    Settle(scale);
}

bool TBoardAhead::Step(GFX::TCompositeBlitter& parent)
{
    if (m_done)
        return false;
    switch (m_stage) {
    case TStage::Read:
        if (!Read()) {
            m_done = true;
            return false;
        }
        m_stage = TStage::Tell;
        // Before any board: what measuring needs comes first, a piece of its own.
        if (TBoardView::SharedScales().board < 0.0f && !m_screenShowsBoard) {
            TBoardView(*m_board).LoadBoardScript(kHintFontScript, HintFontScale(TBoardView::StartingScale()));
            return true;
        }
        [[fallthrough]];
    case TStage::Tell:
        m_candidate =
            TBoardView(*m_board).PredictScale(m_placement.area, &parent, m_placement.sample, !m_screenShowsBoard);
        if (!m_candidate) {
            m_done = true;
            return false;
        }
        if (*m_candidate == TBoardView::SharedScales().board)
            return Settle(*m_candidate);
        m_stage = TStage::Fit;
        return true;
    case TStage::Fit:
        return Fit(parent);
    case TStage::Build:
        break;
    }
    GFX::TResourceBuilder* builder = GFX::TResourceBuilder::GetSingleton();
    // Pieces follow each other within the step while it is short: fewer, fuller ticks.
    const TPieceStepTime stepTime;
    while (builder != nullptr && !m_pending.empty()) {
        const TBoardScriptLoad load = m_pending.front();
        if (!m_scriptUnderWay && IsReady(load)) {
            m_pending.erase(m_pending.begin());
            continue;
        }
        if (!m_scriptUnderWay)
            GFX::WriteMainLogLine("Board prepared ahead: " + load.script);
        m_scriptUnderWay = builder->GetScaleAhead().BuildScaleAheadPiece(load.script, load.scale) == TAheadPiece::More;
        if (!m_scriptUnderWay)
            m_pending.erase(m_pending.begin());
        if (!stepTime.HasTimeLeft())
            break;
    }
    m_done = builder == nullptr || m_pending.empty();
    return !m_done;
}

bool TBoardAhead::IsReady(const TBoardScriptLoad& load) const
{
    // Something else may have made it ready meanwhile (another board, the board itself).
    GFX::TResourceBuilder* builder = GFX::TResourceBuilder::GetSingleton();
    return TBoardView(*m_board).HasLoaded(load) ||
           (builder != nullptr && builder->GetScaleAhead().HasScaleReady(load.script, load.scale));
}

bool TBoardAhead::Fit(GFX::TCompositeBlitter& parent)
{
    GFX::TResourceBuilder* builder = GFX::TResourceBuilder::GetSingleton();
    GFX::TResManager* manager = GFX::TResManager::GetSingleton();
    if (builder == nullptr || manager == nullptr || !m_candidate) {
        m_done = true;
        return false;
    }
    const float candidate = *m_candidate;
    // Measured from the hint fonts' metrics at the candidate where it can be: their pictures are
    // built for the scale settled on alone.
    std::optional<GFX::TMyPoint> size =
        TBoardView(*m_board).MeasureFromFontMetrics(candidate, &parent, m_placement.sample);
    const TBoardScriptLoad measuring[] = {{kHintFontScript, HintFontScale(candidate)}};
    // What measuring at the candidate needs, built first, in pieces.
    for (const TBoardScriptLoad& load : measuring) {
        if (size || (!m_scriptUnderWay && IsReady(load)))
            continue;
        if (!m_scriptUnderWay)
            GFX::WriteMainLogLine("Board prepared ahead: " + load.script);
        const TAheadPiece piece = builder->GetScaleAhead().BuildScaleAheadPiece(load.script, load.scale);
        m_scriptUnderWay = piece == TAheadPiece::More;
        if (piece == TAheadPiece::Nothing) {
            m_done = true;
            return false;
        }
        return true;
    }
    // Measured as Draw will measure it, in a registry of its own: the screen's pictures stay registered.
    if (!size) {
        std::vector<std::shared_ptr<GFX::TResArchiver>> archives;
        const GFX::TScratchRegistry scratch(*manager, std::string());
        for (const TBoardScriptLoad& load : measuring) {
            if (TBoardView(*m_board).HasLoaded(load))
                continue;
            archives.push_back(builder->GetScaleAhead().LoadKeptScaleIntoScratch(load.script, load.scale));
            if (!archives.back()) {
                m_done = true;
                return false;
            }
        }
        size = TBoardView(*m_board).MeasureAtScale(candidate, &parent, m_placement.sample);
    }
    const GFX::TMyRect& area = m_placement.area;
    if ((size->x < area.width && size->y < area.height) || ++m_shrinks > kMaxShrinks)
        return Settle(candidate);
    // As Draw's fit goes on: smaller again, by at least 5 %.
    const int32_t largerSide = std::max(m_board->GetWidth(), m_board->GetHeight());
    m_candidate = std::min(ChooseBoardScale(candidate, *size, area, largerSide), candidate * 0.95f);
    return true;
}

bool TBoardAhead::Settle(float scale)
{
    m_scale = scale;
    m_stage = TStage::Build;
    m_pending = TBoardView(*m_board).VisualScripts(scale, m_placement.colourSet);
    std::erase_if(m_pending, [this](const TBoardScriptLoad& load) { return IsReady(load); });
    m_done = m_pending.empty();
    return !m_done;
}

bool TBoardAhead::Read()
{
    try {
        m_board = std::make_shared<TBoard>();
        if (m_placement.levelText.empty())
            m_board->LoadLevelText(m_placement.levelFile, false);
        else
            ReadLevelText(*m_board, m_placement.levelText, m_textKind == TLevelTextKind::WithMarks);
    } catch (const TLevelLoadError&) {
        // The level meets the damaged file itself and tells the player; nothing is made ahead.
        m_board.reset();
        return false;
    } catch (const std::exception&) {
        m_board.reset();
        return false;
    }
    m_board->SetLooks(MakeScreenBoardVisuals(TBoardLoadingDisplay::Unseen));
    TBoardView(*m_board).SetExtraColourStates(m_placement.extraColourStates);
    return true;
}

} // namespace NoNo
