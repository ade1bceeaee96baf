// What the rules report to the board's looks: the looks (game/boardview) show it, the rules never
// draw, sound or wait themselves. The looks here run no frames and play nothing: every report of a
// move has come by the time the move returns.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/Randomizer.h"
#include "game/model/Board.h"
#include "game/model/BoardLooks.h"
#include "game/model/RowHint.h"
#include "tests/game/model/BoardPictures.h"

namespace NoNo {
namespace {

using boardtest::MakeBoard;
using boardtest::MarkBoard;

std::string Where(const TBoardField& field)
{
    return std::to_string(field.GetColumnIndex()) + "," + std::to_string(field.GetRowIndex());
}

// Records what the rules report, in order.
class TEventLog : public TBoardLooks
{
public:
    void GridReplacing(TBoard&) override { events.push_back("grid replacing"); }
    void GridReshaped(TBoard&) override { events.push_back("grid reshaped"); }
    void LineCollapsing(TBoard&) override { events.push_back("collapsing"); }
    void FieldRemoved(TBoardField& field) override { events.push_back("removed " + Where(field)); }
    void LineCollapsed(int32_t soundVariant) override { events.push_back("rumble " + std::to_string(soundVariant)); }
    void FieldBrokeOff(TBoardField& field) override { events.push_back("off " + Where(field)); }
    void BreakTile(TBoardField& field) override { events.push_back("break " + Where(field)); }
    void CollapsingGemBroke(TBoardField& field) override { events.push_back("gem broke " + Where(field)); }
    void AnimateUncoverGem(TBoardField& field, const GFX::TMyTime&, std::unique_ptr<GFX::TTIFEventListenerStruct>,
                           uint32_t) override
    {
        events.push_back("gem uncovered " + Where(field));
    }
    void AnimateUncoverEmpty(TBoardField& field) override { events.push_back("empty uncovered " + Where(field)); }
    void FieldLookChanged(TBoardField& field) override { events.push_back("look " + Where(field)); }
    void FieldDisabledChanged(TBoardField& field) override { events.push_back("disabled " + Where(field)); }
    void HintChanged(TRowHint&) override { events.push_back("hint"); }
    void HintFading(TRowHint&) override { events.push_back("fade"); }
    std::vector<std::string> events;
};

class BoardEventsTest : public ::testing::Test
{
protected:
    std::unique_ptr<TBoard> Board(const std::vector<std::string>& rows)
    {
        auto board = MakeBoard(rows);
        board->SetLooks(log);
        board->GetPalette() = {TFieldState::Yellow, TFieldState::LightBlue};
        board->GetSettings().MinFillRate = -1;
        return board;
    }
    GFX::TRandomizer randomizer{3};
    std::shared_ptr<TEventLog> log = std::make_shared<TEventLog>();
};

// A collapse reports the hints going, each gem of the line breaking, the rumble of a line away
// from the edge (one of two, as drawn) and each field that leaves; the rest slides.
TEST_F(BoardEventsTest, ACollapseReportsWhatItBreaksAndRemoves)
{
    struct Case
    {
        int32_t index;
        bool row;
        std::vector<std::string> events;
    };
    const std::vector<std::string> picture = {"#..", ".#.", "..#", "###"};
    const Case cases[] = {
        {3,
         true,
         {"collapsing", "gem broke 0,3", "gem broke 1,3", "gem broke 2,3", "removed 0,3", "removed 1,3",
          "removed 2,3"}},
        {1, true, {"collapsing", "gem broke 1,1", "rumble *", "removed 0,1", "removed 1,1", "removed 2,1"}},
        {0,
         false,
         {"collapsing", "gem broke 0,0", "gem broke 0,3", "removed 0,0", "removed 0,1", "removed 0,2", "removed 0,3"}},
    };
    for (const Case& c : cases) {
        auto board = Board(picture);
        log->events.clear();
        board->CollapseLine(c.index, c.row);
        std::vector<std::string> events;
        for (const std::string& event : log->events)
            if (event.rfind("look", 0) != 0 && event.rfind("hint", 0) != 0)
                events.push_back(event.rfind("rumble ", 0) == 0 && (event == "rumble 0" || event == "rumble 1")
                                     ? "rumble *"
                                     : event);
        EXPECT_EQ(events, c.events) << c.index << (c.row ? " row" : " column");
    }
}

TEST_F(BoardEventsTest, ThePiecesThatBreakOffAreReported)
{
    auto board = Board({".....", ".....", "....."});
    MarkBoard(*board, {"--e--", "--e--", "--e--"});
    log->events.clear();
    board->BreakTheBoard(*board->GetField(2, 1));
    std::vector<std::string> off;
    for (const std::string& event : log->events)
        if (event.rfind("off ", 0) == 0)
            off.push_back(event);
    EXPECT_EQ(off, (std::vector<std::string>{"off 0,0", "off 0,1", "off 0,2", "off 1,0", "off 1,1", "off 1,2"}));
}

TEST_F(BoardEventsTest, TheEditorsGridChangesAreReported)
{
    auto board = Board({"#.", ".#"});
    log->events.clear();
    board->AddGridEdge(kDirectionRight);
    board->RemoveGridEdge(kDirectionUp);
    board->Resize(4, 4);
    std::erase(log->events, "hint");
    EXPECT_EQ(log->events, (std::vector<std::string>{"grid reshaped", "removed 0,0", "removed 1,0", "removed 2,0",
                                                     "grid reshaped", "grid replacing"}));
}

// Every change a field or hint shows is reported; the looks decide what of it reaches the screen.
TEST_F(BoardEventsTest, ChangesOfLookAreReported)
{
    auto board = Board({"#.", ".#"});
    TBoardField& field = *board->GetField(1, 0);
    log->events.clear();
    field.SetDisplayMode(kDisplayPlay);
    field.SetDisabled(true);
    board->GetLine(0, true)->GetHint()->SetVisible(false);
    board->GetLine(0, true)->GetHint()->FadeOut();
    EXPECT_EQ(log->events, (std::vector<std::string>{"look 1,0", "disabled 1,0", "hint", "fade"}));
}

// A player's mark uncovers the field: the looks hear of it before the mark returns.
TEST_F(BoardEventsTest, AMarkReportsTheUncoveringAtOnce)
{
    struct Case
    {
        int32_t x;
        int32_t y;
        TFieldMark mark;
        std::string event;
    };
    const Case cases[] = {{0, 0, TFieldMark::Gem, "gem uncovered 0,0"},
                          {1, 0, TFieldMark::Empty, "empty uncovered 1,0"}};
    for (const Case& c : cases) {
        auto board = Board({"#.", ".#"});
        TBoardField& field = *board->GetField(c.x, c.y);
        field.SetDisplayMode(kDisplayPlay);
        log->events.clear();
        EXPECT_TRUE(field.SetMark(c.mark, nullptr, 0));
        EXPECT_NE(std::find(log->events.begin(), log->events.end(), c.event), log->events.end()) << c.event;
    }
}

} // namespace
} // namespace NoNo
