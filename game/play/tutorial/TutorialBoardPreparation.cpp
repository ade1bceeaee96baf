#include "game/play/tutorial/TutorialBoardPreparation.h"

#include <exception>
#include <utility>

#include "engine/foundation/DeveloperLog.h"
#include "game/boardview/BoardView.h"
#include "game/boardview/BoardVisuals.h"
#include "game/model/BoardLooks.h"
#include "game/model/BoardRow.h"
#include "game/model/LevelLoadError.h"
#include "game/model/TempleIndex.h"
#include "game/play/tutorial/S13_Tutorial_2_Interactive.h"
#include "game/screens/ScreenBoardVisuals.h"

namespace NoNo {

TTutorialBoardPreparation::TTutorialBoardPreparation(std::string levelFile) : m_levelFile(std::move(levelFile)) {}

bool TTutorialBoardPreparation::Step(GFX::TCompositeBlitter& parent)
{
    if (m_done)
        return false;
    if (!m_planned) {
        m_planned = true;
        if (!Plan(parent)) {
            m_done = true;
            return false;
        }
        m_done = m_pending.empty();
        return !m_done;
    }
    // Something else may have loaded a script since the plan (another board, the tutorial itself).
    while (!m_pending.empty() && TBoardView(*m_board).HasLoaded(m_pending.front()))
        m_pending.erase(m_pending.begin());
    if (!m_pending.empty()) {
        const TBoardScriptLoad load = m_pending.front();
        m_pending.erase(m_pending.begin());
        GFX::WriteMainLogLine("Tutorial board prepared ahead: " + load.script);
        TBoardView(*m_board).LoadBoardScript(load.script, load.scale);
    }
    m_done = m_pending.empty();
    return !m_done;
}

bool TTutorialBoardPreparation::Plan(GFX::TCompositeBlitter& parent)
{
    try {
        m_board = std::make_shared<TBoard>();
        m_board->LoadLevelText(GetLevelsDirectory() + m_levelFile, false);
    } catch (const TLevelLoadError&) {
        // The tutorial meets the damaged file itself and tells the player; nothing is made ahead.
        m_board.reset();
        return false;
    } catch (const std::exception&) {
        m_board.reset();
        return false;
    }
    m_board->SetLooks(MakeScreenBoardVisuals(TBoardLoadingDisplay::Unseen));
    // As the tutorial's own board: its colours and the demonstrations' gems.
    TBoardView(*m_board).SetExtraColourStates({TBoardRow::kMaskGemState});
    m_pending = TBoardView(*m_board).PlanVisuals(S13_Tutorial_2_Interactive::BoardArea(), &parent, false,
                                                 S13_Tutorial_2_Interactive::kBoardColourSet);
    return true;
}

} // namespace NoNo
