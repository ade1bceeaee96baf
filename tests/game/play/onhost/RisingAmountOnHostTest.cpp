// The points a field action scored, rising on the real game screen: from just above the field by one
// text height, in the gain or the loss font, fading and gone at the end; clear of the hints beside the
// first row and column; a number in the new one's way goes; on small cells the amounts join into the
// number still showing. A missing font costs the number, never the score.
#include <wx/init.h>
// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <FreeImage.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/CompositeBlitter.h"
#include "engine/widgets/FontBlitter.h"
#include "game/boardview/BoardGeometry.h"
#include "game/boardview/BoardSprites.h"
#include "game/boardview/BoardView.h"
#include "game/model/Board.h"
#include "game/model/BoardRow.h"
#include "game/model/RowHint.h"
#include "game/play/effects/RisingAmount.h"
#include "tests/game/play/onhost/PresenterOnHostTest.h"

namespace {

using NoNo::TRisingAmount;

// '#' is a gem and '.' an empty field. The last test clicks (0, 0) and needs a gem there.
const std::vector<std::string> kPicture = {"#.#.#", ".###.", "#####", ".#.#.", "#...#"};
constexpr const char* kGainFont = "bonusfont03";
constexpr const char* kLossFont = "punktabzug";
// A rise takes 1.1 s from the amount's moment.
constexpr int32_t kRiseOverMs = 1300;

class RisingAmountOnHostTest : public playscreentest::TPresenterOnHostTest
{
protected:
    // The frame listener goes first, while the host it is connected to still stands.
    void TearDown() override
    {
        m_watch.reset();
        TPresenterOnHostTest::TearDown();
    }

    // The rising numbers on the screen, as the player sees them.
    static std::vector<GFX::TFontBlitter*> Numbers(GFX::TCompositeBlitter& screen)
    {
        std::vector<GFX::TFontBlitter*> numbers;
        // Walks the screen's direct children. Depth and font together tell a rising amount from
        // other text, and a number already marked obsolete is left out although it is still in the
        // tree, so a replaced number stops counting at once.
        for (std::size_t i = 0; i < screen.GetChildCount(); ++i)
            if (auto* number = dynamic_cast<GFX::TFontBlitter*>(screen.GetChild(i));
                number != nullptr && !number->IsObsolete() && number->GetDepth() == TRisingAmount::kDepth &&
                (number->GetFontResourceName() == kGainFont || number->GetFontResourceName() == kLossFont))
                numbers.push_back(number);
        return numbers;
    }

    // The newest number's rectangle after every frame while it shows.
    std::vector<GFX::TMyRect> WatchNewest(NoNo::S41_Regular& play, int32_t ms)
    {
        // Filled by the frame callback through a reference, so the listener has to be dropped
        // before this vector is returned.
        std::vector<GFX::TMyRect> seen;
        m_watch = std::make_unique<GFX::TTrackableListener>();
        // The number is looked up by its tag on every frame rather than kept as a pointer, because
        // it disappears at the end of its rise while the frames go on. Frames without a shown
        // number add nothing, so the last entry is the last place it was seen.
        host->ConnectFrameListener(m_watch.get(), [&seen, &play] {
            if (GFX::TBlitter* number = play.GetScreen()->FindByTag(TRisingAmount::kLastTag);
                number && number->IsShown())
                seen.push_back(number->GetCurrentRect());
        });
        host->RunFramesFor(ms, false);
        m_watch.reset();
        return seen;
    }

    // Every hint's rectangle as drawn.
    static std::vector<GFX::TMyRect> Hints(NoNo::TBoard& board)
    {
        std::vector<GFX::TMyRect> hints;
        // Column and row hints go into one list, since a number has to keep clear of both.
        for (auto* lines : {&board.GetColumnLines(), &board.GetRowLines()})
            for (const auto& line : *lines)
                hints.push_back(Sprite(*line->GetHint()).GetRect());
        return hints;
    }

    std::unique_ptr<GFX::TTrackableListener> m_watch;
};

} // namespace

// Shows each amount alone and follows it through its whole rise, so the first and last rectangles
// give the distance and direction it moved. Each case ends with an empty screen, which the next
// one needs.
TEST_F(RisingAmountOnHostTest, AnAmountRisesOneTextHeightFromAboveItsFieldAndGoes)
{
    NoNo::S41_Regular& play = StartLevel(kPicture);
    // The same limit parts this test from the one on small cells: at 0.45 and above each amount
    // has its own number, below it amounts are joined.
    ASSERT_GE(NoNo::TBoardView::SharedScales().board, 0.45f) << "cells large enough for a number each";
    NoNo::TBoard& board = play.GetBoard();
    const NoNo::TBoardField& field = *board.GetField(2, 2);
    const GFX::TMyPoint centre = FieldCentre(field);
    struct Case
    {
        int32_t amount;
        const char* font;
        const char* text;
    };
    // The sign picks the font, and a loss keeps its minus in the text. The seven digits check that
    // a long amount is shown in full.
    const Case cases[] = {{35, kGainFont, "35"}, {-20, kLossFont, "-20"}, {1234567, kGainFont, "1234567"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TRisingAmount::Show(*play.GetScreen(), board, c.amount, field);
        auto* number = dynamic_cast<GFX::TFontBlitter*>(play.GetScreen()->FindByTag(TRisingAmount::kLastTag));
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->GetText(), c.text);
        EXPECT_EQ(number->GetFontResourceName(), c.font);
        EXPECT_GT(number->GetMotorPosition().x, centre.x) << "a little right of the field's middle";

        // Watching for 1300 ms outlasts the rise of 1100 ms, so the number is both seen to its end
        // and gone afterwards.
        const std::vector<GFX::TMyRect> seen = WatchNewest(play, kRiseOverMs);
        // With only a few samples the first and last could lie too close together to show the full
        // rise.
        ASSERT_GT(seen.size(), 10u);
        const GFX::TMyRect& first = seen.front();
        const GFX::TMyRect& last = seen.back();
        // Screen y grows downwards, so the number's lower edge must not be below the field's
        // centre: a top of 180 and a height of 20 just pass for a centre at 200.
        EXPECT_LE(first.origin.y + first.height, centre.y) << "above its field";
        // Allows two pixels, as the first and last frames need not fall exactly on the ends of the
        // rise. From 200 to 181 with a height of 20 the difference is 1, which passes.
        EXPECT_LE(std::abs((first.origin.y - last.origin.y) - first.height), 2) << "one text height up";
        EXPECT_EQ(first.origin.x, last.origin.x) << "straight up";
        EXPECT_TRUE(Numbers(*play.GetScreen()).empty()) << "gone at the end of its rise";
        EXPECT_EQ(play.GetScreen()->FindByTag(TRisingAmount::kLastTag), nullptr);
    }
}

// Takes the hint rectangles once, as showing amounts leaves the board alone, and tests every
// position of the number against every hint.
TEST_F(RisingAmountOnHostTest, BesideTheHintsTheNumberRisesClearOfThem)
{
    NoNo::S41_Regular& play = StartLevel(kPicture);
    NoNo::TBoard& board = play.GetBoard();
    const std::vector<GFX::TMyRect> hints = Hints(board);
    struct Case
    {
        const char* where;
        int32_t x, y;
        int32_t amount;
    };
    // The top row risks the column hints above, the first column the row hints at its side, and
    // the corner both. Long amounts make the number wide enough to reach sideways.
    const Case cases[] = {
        {"top row", 2, 0, 35},
        {"first column, a wide number", 0, 2, 1234567},
        {"top left corner, a wide loss", 0, 0, -123456},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        TRisingAmount::Show(*play.GetScreen(), board, c.amount, *board.GetField(c.x, c.y));
        const std::vector<GFX::TMyRect> seen = WatchNewest(play, kRiseOverMs);
        // Without this check a number that never appeared would pass the loops below unnoticed.
        ASSERT_FALSE(seen.empty());
        for (const GFX::TMyRect& at : seen)
            for (const GFX::TMyRect& hint : hints)
                ASSERT_FALSE(GFX::RectsOverlap(at, hint))
                    << "the number at " << at.origin.x << "," << at.origin.y << " over a hint at " << hint.origin.x
                    << "," << hint.origin.y;
    }
}

TEST_F(RisingAmountOnHostTest, ANumberInTheNewOnesWayGoesAtOnce)
{
    NoNo::S41_Regular& play = StartLevel(kPicture);
    NoNo::TBoard& board = play.GetBoard();
    struct Case
    {
        const char* second;
        int32_t x, y;
        bool firstStays;
    };
    // Both second amounts come while the first is still rising; only the one on the same field is
    // in its way. The other lies two columns left and four minus two, that is two, rows down.
    const Case cases[] = {{"the same field", 2, 2, false}, {"a field far below", 0, 4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        TRisingAmount::Show(*play.GetScreen(), board, 35, *board.GetField(2, 2));
        GFX::TBlitter* first = play.GetScreen()->FindByTag(TRisingAmount::kLastTag);
        ASSERT_NE(first, nullptr);
        // 200 ms is well inside the rise of 1100 ms, so the first number cannot have ended by
        // itself.
        host->RunFramesFor(200, false);
        TRisingAmount::Show(*play.GetScreen(), board, 40, *board.GetField(c.x, c.y));
        const std::vector<GFX::TFontBlitter*> numbers = Numbers(*play.GetScreen());
        EXPECT_EQ(numbers.size(), c.firstStays ? 2u : 1u);
        // Only the address of the first number is compared, as the object may be gone by now. On
        // the same field this shows that the one number left is the new one, not the old one kept.
        EXPECT_EQ(std::find(numbers.begin(), numbers.end(), first) != numbers.end(), c.firstStays);
        // Lets every number finish, so the next case starts on a clear screen.
        host->RunFramesFor(kRiseOverMs, false);
        EXPECT_TRUE(Numbers(*play.GetScreen()).empty());
    }
}

TEST_F(RisingAmountOnHostTest, OnSmallCellsAnAmountJoinsTheNumberStillShowing)
{
    // Thirty fields each way force the board's scale below the limit that the next assertion
    // checks.
    std::vector<std::string> picture(30, std::string(30, '.'));
    picture[10] = std::string(30, '#');
    NoNo::S41_Regular& play = StartLevel(picture);
    ASSERT_LT(NoNo::TBoardView::SharedScales().board, 0.45f) << "cells too small for a number each";
    NoNo::TBoard& board = play.GetBoard();
    struct Case
    {
        int32_t first, second;
        int32_t apartMs;
        const char* shown;
        const char* font;
    };
    // 30 and 20 join to 50. 30 and -50 give -20, so the font follows the sum and not the first
    // amount. INT32_MAX and 10 stay at 2147483647 instead of wrapping round to a negative number.
    // In the last case the first amount has finished after 1300 ms, so 20 stands alone.
    const Case cases[] = {
        {30, 20, 100, "50", kGainFont},
        {30, -50, 100, "-20", kLossFont},
        {INT32_MAX, 10, 100, "2147483647", kGainFont},
        {30, 20, kRiseOverMs, "20", kGainFont},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        TRisingAmount::Show(*play.GetScreen(), board, c.first, *board.GetField(3, 10));
        host->RunFramesFor(c.apartMs, false);
        TRisingAmount::Show(*play.GetScreen(), board, c.second, *board.GetField(4, 10));
        const std::vector<GFX::TFontBlitter*> numbers = Numbers(*play.GetScreen());
        // Joining replaces the number rather than changing it beside the old one, so exactly one
        // is left even though the two fields differ.
        ASSERT_EQ(numbers.size(), 1u) << "the old number goes";
        EXPECT_EQ(numbers.front()->GetText(), c.shown);
        EXPECT_EQ(numbers.front()->GetFontResourceName(), c.font);
        host->RunFramesFor(kRiseOverMs, false);
        EXPECT_TRUE(Numbers(*play.GetScreen()).empty());
    }
}

// The fonts are taken out one after the other and not put back, so the order of the cases matters:
// the first still has the gain font to show 35 with, the second has neither, and the click at the
// end scores without any font.
TEST_F(RisingAmountOnHostTest, AMissingFontCostsTheNumberNeverTheScore)
{
    NoNo::S41_Regular& play = StartLevel(kPicture);
    NoNo::TBoard& board = play.GetBoard();
    struct Case
    {
        const char* missing;
        int32_t lost, shown;
    };
    // Each font's numbers go without it; the other's still rise.
    const Case cases[] = {{kLossFont, -20, 35}, {kGainFont, 35, 0}};
    // The log keeps its earlier lines, so the expected count runs on through the cases: 1 after
    // the first, 2 after the second.
    int32_t logged = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        TakeOut(c.missing);
        TRisingAmount::Show(*play.GetScreen(), board, c.lost, *board.GetField(2, 2));
        EXPECT_TRUE(Numbers(*play.GetScreen()).empty());
        EXPECT_EQ(LogLines("The points scored cannot rise").size(), std::size_t(++logged));
        // Zero means that no font is left for a second amount.
        if (c.shown != 0) {
            TRisingAmount::Show(*play.GetScreen(), board, c.shown, *board.GetField(2, 2));
            EXPECT_EQ(Numbers(*play.GetScreen()).size(), 1u);
            host->RunFramesFor(kRiseOverMs, false);
        }
    }
    EXPECT_TRUE(LogLines("FATAL EXCEPTION").empty());
    EXPECT_TRUE(boxes.Shown().empty());

    // A gem found scores as before.
    const int64_t before = play.GetPlay().GetProgress().score;
    // (0, 0) is a gem, so the click is a right one and must raise the score although its amount
    // cannot be shown.
    Click(play, 0, 0);
    EXPECT_GT(play.GetPlay().GetProgress().score, before);
    EXPECT_TRUE(Numbers(*play.GetScreen()).empty());
    EXPECT_TRUE(boxes.Shown().empty());
}
