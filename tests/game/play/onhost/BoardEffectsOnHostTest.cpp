// The board's own effects on the real game screen: the professor's outline round a line, which
// keeps moving on the screen, and the cursor a board's loading gives back.
#include <wx/init.h>
// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <FreeImage.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/GameControl.h"
#include "engine/foundation/Rect.h"
#include "engine/render/BlitSurface.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/widgets/LineBlitter.h"
#include "game/boardview/BoardSprites.h"
#include "game/boardview/BoardView.h"
#include "game/model/Board.h"
#include "game/model/BoardField.h"
#include "game/model/BoardRow.h"
#include "game/model/GameProgress.h"
#include "game/model/RowHint.h"
#include "game/play/states/S40_GameMain.h"
#include "game/play/states/S41_Regular.h"
#include "game/screens/ScreenBoardVisuals.h"
#include "tests/engine/menus/ScreenPictures.h"
#include "tests/game/play/onhost/GameHostTest.h"

namespace {

using menutest::SaveScreenshot;

const std::vector<std::string> kPicture = {"##..##.#", "#.#..#..", "..###...", "#...#.##",
                                           ".##..#..", "#..#..##", "##.#.#..", ".#..##.#"};

class BoardEffectsOnHostTest : public playscreentest::TQuestLevelOnHostTest
{
protected:
    NoNo::S41_Regular& StartLevel() { return StartQuestLevel(kPicture); }

    // The screen's pixels inside the rectangle, row by row.
    std::vector<uint8_t> Pixels(const GFX::TMyRect& rect) const
    {
        GFX::TBlitSurface& surface = *host->GetScreenSurface();
        const GFX::TMyRect inside =
            GFX::IntersectRects(rect, GFX::TMyRect(0, 0, surface.GetWidth(), surface.GetHeight()));
        std::vector<uint8_t> pixels;
        for (int32_t y = inside.origin.y; y < inside.origin.y + inside.height; ++y) {
            const uint8_t* row = static_cast<const uint8_t*>(surface.GetBits()) + std::size_t(y) * surface.GetPitch() +
                                 std::size_t(inside.origin.x) * 4;
            pixels.insert(pixels.end(), row, row + std::size_t(inside.width) * 4);
        }
        return pixels;
    }
};

// A game control that keeps the cursor it was last given, as the real one does.
class TCursorControl : public GFX::IGameControl
{
public:
    void StartFirstScreens() override {}
    void RequestQuit() override {}
    void SetMouseCursorByName(const std::string& name) override
    {
        shown.push_back(name);
        current = name;
    }
    std::string GetMouseCursorName() const override { return current; }
    std::string GetPlayerName() const override { return "Ada"; }

    std::string current;
    std::vector<std::string> shown;
};

} // namespace

// The professor explains a column: an amber outline round the whole column and its numbers, whose
// dashes keep marching on the screen long after it has faded in.
TEST_F(BoardEffectsOnHostTest, TheProfessorsLineHighlightPulsesOnTheScreen)
{
    NoNo::S41_Regular& play = StartLevel();
    NoNo::TBoard& board = play.GetBoard();
    // Column 0 (2 1 2) with its cursed fields smashed: five gems are left, as many as open fields.
    for (int32_t y = 0; y < 8; ++y)
        board.GetField(0, y)->SetMark(board.GetField(0, y)->IsGem() ? NoNo::TFieldMark::Covered
                                                                    : NoNo::TFieldMark::Empty);
    play.GetPlay().GetProgress().secondsLeft = 200;
    const std::shared_ptr<NoNo::TBoardRow>& column = board.GetColumnLines()[0];
    ASSERT_TRUE(play.ExplainLine(column, 3));
    host->RunFramesFor(1500, false);
    SaveScreenshot(*host->GetScreenSurface(),
                   "s41_linehighlight-" + std::to_string(host->GetScreenSurface()->GetWidth()));

    auto* highlight = dynamic_cast<GFX::TCompositeBlitter*>(play.GetScreen()->FindByTag("rowhighlight"));
    ASSERT_NE(highlight, nullptr);
    ASSERT_EQ(highlight->GetChildCount(), 2u) << "the line's own outline, drawn twice";
    GFX::TMyRect outline;
    for (std::size_t i = 0; i < highlight->GetChildCount(); ++i) {
        auto* stroke = dynamic_cast<GFX::TLineBlitter*>(highlight->GetChild(i));
        ASSERT_NE(stroke, nullptr);
        EXPECT_EQ(stroke->GetColour(), (GFX::TLineColour{151, 100, 0, 255}));
        EXPECT_FLOAT_EQ(stroke->GetAlpha(), 1.0f);
        outline = GFX::UniteRects(outline, stroke->GetLineRect());
    }
    for (const auto& field : column->GetFields())
        EXPECT_EQ(GFX::IntersectRects(outline, Sprite(*field).GetRect()), Sprite(*field).GetRect())
            << "round every field";
    EXPECT_EQ(GFX::IntersectRects(outline, Sprite(*column->GetHint()).GetRect()), Sprite(*column->GetHint()).GetRect())
        << "and round the numbers";

    std::vector<std::vector<uint8_t>> frames;
    for (int32_t i = 0; i < 4; ++i) {
        host->RunFramesFor(110, false);
        frames.push_back(Pixels(outline));
    }
    for (std::size_t i = 1; i < frames.size(); ++i)
        EXPECT_NE(frames[i], frames[i - 1])
            << "the dashes moved on the screen between frames " << i - 1 << " and " << i;
}

// Loading a board's pictures shows the hourglass and then gives back the cursor shown before: the
// player who held the hammer still holds it.
TEST_F(BoardEffectsOnHostTest, ABoardLoadedGivesBackTheCursorShownBefore)
{
    TCursorControl control;
    GFX::TService<GFX::IGameControl>::Register(control);
    for (const char* before : {"hammer", "owl", "hand"}) {
        SCOPED_TRACE(before);
        control.SetMouseCursorByName(before);
        control.shown.clear();
        NoNo::TBoard board;
        board.Resize(5, 5);
        board.SetLooks(NoNo::MakeScreenBoardVisuals());
        NoNo::TBoardView(board).CreateVisuals(0.5f, 2);
        EXPECT_EQ(control.shown, (std::vector<std::string>{"hourglass", before}));
        EXPECT_EQ(control.current, before);
    }
    GFX::TService<GFX::IGameControl>::Withdraw(control);
}

// Pictures of gems turning over as the player digs them out, halfway through the turn and as the
// glitter runs over the turned gem.
TEST_F(BoardEffectsOnHostTest, PictureOfAGemTurningOver)
{
    if (std::getenv("MARROWDALE_SCREENSHOT_DIR") == nullptr)
        GTEST_SKIP() << "a picture only";
    NoNo::S41_Regular& play = StartLevel();
    NoNo::TBoard& board = play.GetBoard();
    const std::string size = std::to_string(host->GetScreenSurface()->GetWidth());
    // Row 0 (2 2 1): its gems dug out one after the other.
    for (int32_t x = 0; x < 8; ++x) {
        if (!board.GetField(x, 0)->IsGem())
            continue;
        ASSERT_TRUE(board.GetField(x, 0)->SetMark(NoNo::TFieldMark::Gem));
        host->RunFramesFor(120, false);
    }
    host->RunFramesFor(180, false);
    SaveScreenshot(*host->GetScreenSurface(), "s41_gemturning-" + size);
    host->RunFramesFor(360, false);
    SaveScreenshot(*host->GetScreenSurface(), "s41_gemglitter-" + size);
}
