#pragma once

// A level to play without a screen: a small board placed on a pretend screen, a view that records
// what the rules report, the frame clock stepped by hand and pointer events at field centres.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/MyTime.h"
#include "game/boardview/BoardGeometry.h"
#include "game/boardview/BoardLayout.h"
#include "game/model/BoardField.h"
#include "game/play/rules/LevelPlay.h"
#include "tests/game/model/BoardPictures.h"

namespace playtest {

// The rules' reports of the board, by name in order; with holdCollapses, what follows a collapse waits
// until the test runs it.
class RecordingBoardEvents : public NoNo::IBoardEvents
{
public:
    void LineCollapsed(bool anotherFollows) override
    {
        events.push_back(anotherFollows ? "line collapsed, another follows" : "line collapsed");
    }
    void AfterCollapses(std::function<void()> then) override
    {
        if (holdCollapses)
            held.push_back(std::move(then));
        else
            then();
    }
    void BoardRefilled() override { events.push_back("board refilled"); }
    void BoardReplacing() override { events.push_back("board replacing"); }
    void GuidedLineBegins(const NoNo::TBoardRow&) override { events.push_back("guided line begins"); }
    void GuidedLineEnds() override { events.push_back("guided line ends"); }
    void SolutionRevealing() override { events.push_back("solution revealing"); }
    void BoardLeaving() override { events.push_back("board leaving"); }
    void HintsGoing() override { events.push_back("hints going"); }

    std::vector<std::string> events;
    bool holdCollapses = false;
    std::vector<std::function<void()>> held;
};

// The view's field under a point is the one the board as placed shows there (PlaceBoard).
class RecordingView : public NoNo::ILevelPlayView
{
public:
    void PlaySound(const std::string& name) override { sounds.push_back(name); }
    void ShowProfessorMessage(const std::string& text, bool, bool) override
    {
        professor.push_back(text);
        professorUp = true;
    }
    void DismissProfessor(bool) override { professorUp = false; }
    bool IsProfessorUp() const override { return professorUp; }
    void ShowExplanation(int32_t kind, const std::string& text, NoNo::TBoardField*) override
    {
        explanations.push_back(kind);
        professor.push_back(text);
        professorUp = true;
    }
    void OfferHelp(int32_t, int32_t text, int32_t) override { helpOffers.push_back(text); }
    void ScoreChanged(int32_t amount, const NoNo::TBoardField*) override { scores.push_back(amount); }
    void ToolChanged(int32_t tool, bool) override { tools.push_back(tool); }
    void ShowGameOver(const std::string& text) override { gameOver.push_back(text); }
    void GemFound(NoNo::TBoardField&) override { ++gemsFlown; }
    void GlueUsed(int32_t left) override { glue.push_back(left); }
    void WritePlayerLog(const std::string& line) override { log.push_back(line); }
    bool TrapGlow(NoNo::TBoardField& field) override
    {
        glowTries.push_back(&field);
        return int32_t(glowTries.size()) == glowOnTry;
    }

    std::shared_ptr<NoNo::TBoardField> FieldAtPoint(const NoNo::TBoard& board, int32_t x, int32_t y) const override
    {
        return FieldAt(board, x, y);
    }
    NoNo::IBoardEvents& GetBoardEvents() override { return boardEvents; }

    RecordingBoardEvents boardEvents;
    std::vector<std::string> sounds, professor, gameOver, log;
    // The fields tried for a trap glow; the try that glows (1 the first, -1 none).
    std::vector<const NoNo::TBoardField*> glowTries;
    int32_t glowOnTry = -1;
    std::vector<int32_t> explanations, helpOffers, scores, tools, glue;
    int32_t gemsFlown = 0;
    bool professorUp = false;
};

// 20-pixel cells with field (0, 0) centred at (110, 110).
inline void PlaceBoard(NoNo::TBoard& board)
{
    GeometryOf(board).cell = 20;
    GeometryOf(board).position = {110, 110};
    PlaceFields(board);
}

// A board of the picture, placed so.
inline std::shared_ptr<NoNo::TBoard> PlacedBoard(const std::vector<std::string>& rows)
{
    std::shared_ptr<NoNo::TBoard> board = boardtest::MakeBoard(rows);
    PlaceBoard(*board);
    return board;
}

inline NoNo::TPointerEvent At(const NoNo::TBoard& board, int32_t x, int32_t y, bool left = true, bool right = false)
{
    const GFX::TMyPoint centre = LayoutOf(board).GetFieldCentre(x, y);
    return {centre.x, centre.y, left, right};
}

inline void SetClockMs(int64_t milliseconds)
{
    GFX::SetFrameClockFromTicks(uint32_t(milliseconds));
}

// A click with the current tool at the field's centre on the board as placed: press, release.
inline void ClickField(NoNo::TLevelPlay& play, const NoNo::TBoard& board, int32_t x, int32_t y)
{
    play.OnMouseDown(At(board, x, y));
    play.OnMouseUp();
}

inline void Click(NoNo::TLevelPlay& play, int32_t x, int32_t y)
{
    ClickField(play, play.GetBoard(), x, y);
}

// The field played the right way: a gem dug out with the hand, a cursed field smashed with the
// hammer; with `right` false, the other tool.
inline void PlayField(NoNo::TLevelPlay& play, const NoNo::TBoard& board, int32_t x, int32_t y, bool right = true)
{
    play.SelectTool(board.GetField(x, y)->IsGem() == right ? NoNo::kToolHand : NoNo::kToolHammer, true);
    ClickField(play, board, x, y);
}

// The first open field of the board, row by row, played the right way; with `right` false the
// first open gem, smashed with the hammer. False when no such field is open.
inline bool PlayFirstOpenField(const NoNo::TBoard& board, NoNo::TLevelPlay& play, bool right = true)
{
    for (int32_t y = 0; y < board.GetHeight(); ++y)
        for (int32_t x = 0; x < board.GetWidth(); ++x) {
            const NoNo::TBoardField& field = *board.GetField(x, y);
            if (field.GetMark() != NoNo::TFieldMark::Covered || (!right && !field.IsGem()))
                continue;
            PlayField(play, board, x, y, right);
            return true;
        }
    return false;
}

// Calls `visit(x, y)` for each field still covered when its turn comes, column by column.
template <class TVisit> void ForEachOpenField(const NoNo::TBoard& board, TVisit&& visit)
{
    for (int32_t x = 0; x < board.GetWidth(); ++x)
        for (int32_t y = 0; y < board.GetHeight(); ++y)
            if (board.GetField(x, y)->GetMark() == NoNo::TFieldMark::Covered)
                visit(x, y);
}

} // namespace playtest
