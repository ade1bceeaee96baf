#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/MyTime.h"
#include "game/boardview/BoardView.h"
#include "game/boardview/BoardViewLooks.h"
#include "game/model/Board.h"

namespace NoNo {
namespace {

void AdvanceFrameClock(int32_t milliseconds)
{
    const auto now = uint32_t(GFX::GetFrameClockSeconds()) * 1000u + uint32_t(GFX::GetFrameClockMilliseconds());
    GFX::SetFrameClockFromTicks(now + uint32_t(milliseconds));
}

// Records the frames the host runs for the board's playback (each at the time the playback asked for,
// moving the frame clock on by the time until then) and the effects it starts.
class TCountingLooks : public TBoardViewLooks
{
public:
    TCountingLooks()
    {
        TBoardFrames frames;
        frames.connect = [this](GFX::TTrackableListener&, std::function<void()> advance) {
            m_advance = std::move(advance);
        };
        frames.requestFrameBy = [this](const GFX::TMyTime& due) { m_due = due; };
        Playback().SetFrames(std::move(frames));
    }
    // The host's frames until everything has played.
    void PlayOut()
    {
        for (int32_t frame = 0; frame < 1000 && Playback().IsPlaying(); ++frame) {
            const auto milliseconds = int32_t((m_due - GFX::TMyTime::Now()).ToMilliseconds());
            calls.push_back("frames " + std::to_string(milliseconds));
            AdvanceFrameClock(milliseconds);
            m_advance();
        }
    }
    void BreakTile(TBoardField& field) override { calls.push_back("break " + Where(field)); }
    void AnimateUncoverGem(TBoardField& field, const GFX::TMyTime&, std::unique_ptr<GFX::TTIFEventListenerStruct>,
                           uint32_t) override
    {
        calls.push_back("gem " + Where(field));
    }
    std::vector<std::string> calls;

private:
    static std::string Where(const TBoardField& field)
    {
        return std::to_string(field.GetColumnIndex()) + "," + std::to_string(field.GetRowIndex());
    }
    std::function<void()> m_advance;
    GFX::TMyTime m_due;
};

class BoardPlayVisuals : public ::testing::Test
{
protected:
    void Make(int32_t columns, int32_t rows)
    {
        board.Resize(uint32_t(columns), uint32_t(rows));
        board.SetLooks(looks);
    }
    TBoard board;
    std::shared_ptr<TCountingLooks> looks = std::make_shared<TCountingLooks>();
};

TEST_F(BoardPlayVisuals, HintsGoOneRevealDelayApart)
{
    Make(10, 15);
    TBoardView(board).PlayHintsGoing();
    looks->PlayOut();
    EXPECT_EQ(looks->calls, std::vector<std::string>(15, "frames 40"));
}

TEST_F(BoardPlayVisuals, MarkedFieldsReplayRowByRow)
{
    Make(2, 2);
    board.GetField(0, 0)->SetState(TFieldState::Red);
    board.GetField(0, 0)->SetMark(TFieldMark::Gem);
    board.GetField(1, 1)->SetMark(TFieldMark::Empty);
    TBoardView(board).PlayMarkedFieldsUncovering();
    EXPECT_EQ(looks->calls, std::vector<std::string>{"gem 0,0"}) << "the first row at once, the others on the frames";
    looks->PlayOut();
    EXPECT_EQ(looks->calls, (std::vector<std::string>{"gem 0,0", "frames 175", "break 1,1", "frames 175"}));
    // Tall boards spread two seconds over their rows.
    Make(1, 20);
    looks->calls.clear();
    TBoardView(board).PlayMarkedFieldsUncovering();
    looks->PlayOut();
    EXPECT_EQ(looks->calls, std::vector<std::string>(20, "frames 100"));
}

TEST_F(BoardPlayVisuals, HoverMovesAndClears)
{
    Make(3, 3);
    const auto& a = board.GetField(0, 1);
    const auto& b = board.GetField(2, 2);
    board.SetHoveredField(a, false);
    EXPECT_TRUE(a->IsHovered());
    board.SetHoveredField(b, false);
    EXPECT_FALSE(a->IsHovered());
    EXPECT_TRUE(b->IsHovered());
    EXPECT_EQ(board.GetHoveredField(), b);
    // Without blitters nothing is busy, and asking clears the hover.
    EXPECT_FALSE(TBoardView(board).HasRunningFieldAnimations());
    EXPECT_FALSE(b->IsHovered());
    EXPECT_EQ(board.GetHoveredField(), nullptr);
    TBoardView(board).PlayFieldAnimationsEnd();
    EXPECT_FALSE(TBoardView(board).IsPlaying()) << "no field is busy: the wait for them ends at once";
}

TEST_F(BoardPlayVisuals, FocusOnAColumnDisablesTheOthers)
{
    Make(4, 2);
    const auto& column = board.GetLine(1, false);
    const TBoardField* kept = board.GetField(3, 0).get();
    TBoardView(board).PlayHintsVisible(true, column.get(), kept);
    looks->PlayOut();
    EXPECT_EQ(looks->calls, std::vector<std::string>(4, "frames 125"));
    EXPECT_FALSE(board.GetField(1, 0)->IsDisabled());
    EXPECT_TRUE(board.GetField(0, 1)->IsDisabled());
    EXPECT_FALSE(board.GetField(3, 0)->IsDisabled());
    EXPECT_TRUE(board.GetField(3, 1)->IsDisabled());
    looks->calls.clear();
    // Ending the focus walks the rows and enables every field.
    TBoardView(board).PlayHintsVisible(false, nullptr, nullptr);
    looks->PlayOut();
    EXPECT_EQ(looks->calls, std::vector<std::string>(2, "frames 250"));
    board.ForEachField([](const std::shared_ptr<TBoardField>& field) { EXPECT_FALSE(field->IsDisabled()); });
}

// Records the scales the board builds its scripts at.
class TScriptLooks : public TBoardViewLooks
{
public:
    float LoadBoardScript(const std::string& script, float scale) override
    {
        const float built = scale > 0.0f ? scale : 1.0f;
        loads.emplace_back(script, built);
        return built;
    }
    std::vector<std::pair<std::string, float>> loads;
};

// A new board measures itself before it is drawn: its tile pictures (the gems, the colours of the
// picture) are built once, at the scale it is drawn at, not first at the scale it was measured at.
// On a fresh graphics cache each of them costs the player time in front of an empty screen.
TEST(BoardScriptScales, ANewBoardBuildsItsTilesOnceAtTheScaleItIsDrawnAt)
{
    const TBoardScales before = TBoardView::SharedScales();
    TBoardView::SharedScales() = TBoardScales();
    auto looks = std::make_shared<TScriptLooks>();
    TBoard board;
    board.Resize(10, 10);
    board.SetLooks(looks);
    TBoardView(board).Draw(GFX::TMyRect(0, 0, 200, 200), nullptr, {.colourSet = 0});
    const float drawn = TBoardView::SharedScales().board;
    TBoardView::SharedScales() = before;

    EXPECT_LT(drawn, 1.0f) << "the board was fitted smaller than it was measured at first";
    int32_t gems = 0;
    for (const auto& [script, scale] : looks->loads)
        if (script != "board-processed.krc" && script != "boardfonts.krc" && script != "board-particles.krc" &&
            script != "bonusfonts.krc" && script != "gem-fragments.krc") {
            EXPECT_FLOAT_EQ(scale, drawn) << script;
            gems += script == "gems.krc" ? 1 : 0;
        }
    EXPECT_EQ(gems, 1);
}

} // namespace
} // namespace NoNo
