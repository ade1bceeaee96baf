#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/boardview/BoardView.h"
#include "game/model/Board.h"

namespace GFX {
class TCompositeBlitter;
}

namespace NoNo {

// The pictures a tutorial board needs on the tutorial screen, made ready a piece at a time while the
// player reads the pages before it: the scale fitted to the tutorial's board area as the screen will
// fit it, then one resource script of the board's looks a step. When the tutorial comes, its board
// finds everything loaded at its scale and appears at once. Nothing of it is shown meanwhile, and
// the cursor of the page stays as it is.
class TTutorialBoardPreparation
{
public:
    // levelFile: the board's file in the levels folder.
    explicit TTutorialBoardPreparation(std::string levelFile);

    // One piece: the first fits the scale (loading what measuring needs; parent: where the hints are
    // measured, they go again at once), each later one loads one script still missing. False when
    // nothing is left (also when the board cannot be read).
    bool Step(GFX::TCompositeBlitter& parent);
    bool IsDone() const { return m_done; }
    // The scripts still to load once the scale is fitted.
    const std::vector<TBoardScriptLoad>& GetPending() const { return m_pending; }

private:
    bool Plan(GFX::TCompositeBlitter& parent);

    std::string m_levelFile;
    std::shared_ptr<TBoard> m_board;
    std::vector<TBoardScriptLoad> m_pending;
    bool m_planned = false;
    bool m_done = false;
};

} // namespace NoNo
