#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/foundation/Rect.h"
#include "game/boardview/BoardView.h"
#include "game/model/Board.h"

namespace GFX {
class TCompositeBlitter;
}

namespace NoNo {

// Where a board will be drawn and with which tiles: what its scale and its pictures follow from.
struct TBoardPlacement
{
    // The board's file, a full path.
    std::string levelFile;
    GFX::TMyRect area;
    bool sample = false;
    int32_t colourSet = 2;
    std::vector<TFieldState> extraColourStates;
    // The board's level text when the board is not in its file yet (the editor's board before its
    // play test writes it): read in place of the file.
    std::string levelText;

    friend bool operator==(const TBoardPlacement&, const TBoardPlacement&) = default;
};

// The pictures of a board that comes next, built ahead at the scale it will be drawn at while the
// player reads or chooses, a piece a tick. Nothing is registered: the screen on show keeps drawing
// from the pictures in use (even a board at another scale), and the board, when it comes, takes its
// pictures back from the graphics cache's kept scales instead of building them.
class TBoardAhead
{
public:
    // How the placement's level text is written: as a level file (up to kMaxLevelSide fields a side),
    // or with the fields' marks as a suspended game (up to kMaxSuspendedSide: the growing modes'
    // larger boards).
    enum class TLevelTextKind
    {
        WithoutMarks,
        WithMarks
    };
    // screenShowsBoard: the screen on show draws a board, so nothing may be loaded for measuring;
    // without a board scale loaded yet there is nothing to measure with and nothing is made.
    TBoardAhead(TBoardPlacement placement, bool screenShowsBoard,
                TLevelTextKind textKind = TLevelTextKind::WithoutMarks);
    // The pictures at a scale known beforehand (a mode whose boards keep the scale of their stage),
    // for a colour set that asks for every tile colour whatever the board holds (0 or 1).
    TBoardAhead(float scale, int32_t colourSet);

    // One piece: the first reads the board and tells the scale it will fit (before any board, on a
    // screen without one, the hint fonts are loaded first at the starting scale);
    // where that scale is new, the next pieces build what measuring needs at it and check the fit
    // there (smaller again while the board does not fit, as Draw does); the later pieces build the
    // scripts at the scale found, each script over a few pieces (its plan, one source picture a piece,
    // then the script itself). False when nothing is left (also when the board cannot be read or its
    // scale told).
    bool Step(GFX::TCompositeBlitter& parent);
    bool IsDone() const { return m_done; }
    const TBoardPlacement& GetPlacement() const { return m_placement; }
    std::optional<float> GetScale() const { return m_scale; }
    // The scripts still to build once the scale is told.
    const std::vector<TBoardScriptLoad>& GetPending() const { return m_pending; }

private:
    // Reads the board; false when it cannot be read.
    bool Read();
    // One piece of fitting the scale as Draw will: the board measured at the candidate from the hint
    // fonts' metrics, or where they cannot be read, the candidate's measuring scripts built or the
    // board measured with them; a board that does not fit gets a smaller candidate.
    bool Fit(GFX::TCompositeBlitter& parent);
    // The scale found: the scripts still to build at it.
    bool Settle(float scale);
    bool IsReady(const TBoardScriptLoad& load) const;

    enum class TStage
    {
        Read,
        Tell,
        Fit,
        Build
    };

    TBoardPlacement m_placement;
    bool m_screenShowsBoard;
    TLevelTextKind m_textKind = TLevelTextKind::WithoutMarks;
    std::shared_ptr<TBoard> m_board;
    std::optional<float> m_scale;
    std::optional<float> m_candidate;
    int32_t m_shrinks = 0;
    std::vector<TBoardScriptLoad> m_pending;
    // The script at the front (of the measuring ones, or of m_pending) is being built in pieces.
    bool m_scriptUnderWay = false;
    TStage m_stage = TStage::Read;
    bool m_done = false;
};

} // namespace NoNo
