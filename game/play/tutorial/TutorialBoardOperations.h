#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/play/tutorial/TutorialOp.h"

namespace GFX {
class TCompositeBlitter;
} // namespace GFX

namespace NoNo {

class TBoard;
class TBoardRow;
class TTutorialShowing;

// What the board's operations need of the tutorial screen the board lies on.
class ITutorialBoardScreen
{
public:
    virtual ~ITutorialBoardScreen() = default;
    // The screen; null while the tutorial has none.
    virtual GFX::TCompositeBlitter* BoardStage() const = 0;
    // The line of the board the step script means; null when there is none.
    virtual std::shared_ptr<TBoardRow> ResolveLine(const TTutorialLine& line) const = 0;
    // The level file read into the board: after the closing sweep and with the entry animation when the
    // board is on the screen.
    virtual void NewBoard(const std::string& file, int32_t closing, int32_t entry) = 0;
    virtual void ReadBoard(const std::string& file) = 0;
};

// The board as the step script shows it: the boards read in turn, the task line moving on, a line in
// focus, the outlines and pointer arrows over lines and hints, a line's content, the closing sweep.
class TTutorialBoardOperations
{
public:
    TTutorialBoardOperations(ITutorialBoardScreen& screen, TBoard& board, TTutorialShowing& showing)
        : m_screen(screen), m_board(board), m_showing(showing)
    {
    }

    // A fresh layer for the outlines on the screen built anew.
    void CreateLayer(GFX::TCompositeBlitter& screen);
    // Does the operation when it is one of the board's; false when it is none of them.
    bool Perform(const TTutorialOp& op);

private:
    // The task line greys out, or lights up, field by field (after what is shown already).
    void RippleLine(const std::shared_ptr<TBoardRow>& row, bool disabled);

    // One handler for each kind of operation of the board.
    void LoadNewBoard(const TTutorialOp& op);
    void ReadBoardFile(const TTutorialOp& op);
    void SetTaskLine(const TTutorialOp& op);
    void MoveTaskTo(const TTutorialOp& op);
    void FocusLine(const TTutorialOp& op);
    void OutlineLine(const TTutorialOp& op);
    void OutlineBlock(const TTutorialOp& op);
    void ClearHighlights(const TTutorialOp& op);
    void ShowLineContent(const TTutorialOp& op);
    void RedrawLineHint(const TTutorialOp& op);
    void ShowAllInPlay(const TTutorialOp& op);
    void ShowLineInPlay(const TTutorialOp& op);
    void EnableLineFields(const TTutorialOp& op);
    void PlayClosing(const TTutorialOp& op);
    void FlashHintBlock(const TTutorialOp& op);

    ITutorialBoardScreen& m_screen;
    TBoard& m_board;
    TTutorialShowing& m_showing;
    std::shared_ptr<TBoardRow> m_shownTaskLine;
    // The layer of the pages' outlines.
    GFX::TCompositeBlitter* m_layer = nullptr;
};

} // namespace NoNo
