// On the real game screen: uncovered gems fly onto the counter (the extra ones onto its first slot),
// and the rings that point the player at the hand or hammer button.
#include <wx/init.h>
// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <FreeImage.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/BlitManager.h"
#include "engine/render/BlitSurface.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/widgets/FontBlitter.h"
#include "engine/widgets/LCDBlitter.h"
#include "game/boardview/BoardGeometry.h"
#include "game/boardview/BoardView.h"
#include "game/model/GameProgress.h"
#include "game/model/TempleIndex.h"
#include "game/play/effects/ButtonHighlight.h"
#include "game/play/states/S40_GameMain.h"
#include "game/play/states/S41_Regular.h"
#include "game/screens/GemCounter.h"
#include "tests/engine/menus/ScreenPictures.h"
#include "tests/game/model/BoardPictures.h"
#include "tests/game/play/onhost/GameHostTest.h"

namespace {

using menutest::SaveScreenshot;

// Each test starts its own level through StartLevel and reaches the screen's elements by tag
// through Find. Time passes only where a test runs frames, so a check straight after a click sees
// what the click itself did.
class GemFlightOnHostTest : public playscreentest::TQuestLevelOnHostTest
{
protected:
    void TearDown() override
    {
        // The level goes before the host is torn down and the progress after it, so the progress
        // outlives both.
        m_main.reset();
        TGameHostTest::TearDown();
        m_progress.reset();
    }

    // A quest level of the picture on the game screen, its board settled.
    NoNo::S41_Regular& StartLevel(const std::vector<std::string>& picture)
    {
        // The profile is adjusted before the level starts: three levels already solved.
        return StartQuestLevel(picture, {.player = [](NoNo::TProfileState& ada) { ada.levelsSolved = 3; }});
    }

    // Gives null when no element carries the tag; the tests use that to tell that a ring has gone.
    GFX::TBlitter* Find(const char* tag) const { return host->GetBlitManager()->FindByTag(tag); }

    // The halves are whole-number divisions: an element at x 100 with width 41 has its centre at
    // 120. The rings are compared with this point exactly, so another way of rounding could miss
    // by a pixel.
    static GFX::TMyPoint Centre(GFX::TBlitter& element)
    {
        const GFX::TMyRect rect = element.GetCurrentRect();
        return {rect.origin.x + rect.width / 2, rect.origin.y + rect.height / 2};
    }
};

} // namespace

// Checks where each gem comes to rest and at what depth, first for one gem found with the mouse,
// then for more gems than there are slots.
TEST_F(GemFlightOnHostTest, GemsFlyOntoTheCounterAndTheExtraOnesOntoItsFirstSlot)
{
    NoNo::S41_Regular& play = StartLevel({"#.#.#", ".###.", "#####", ".#.#.", "#...#"});
    NoNo::TGemCounter* counter = play.GetGemCounter();
    ASSERT_NE(counter, nullptr);
    const std::size_t slots = counter->GetSlots().size();
    // At least two slots are needed: slot 0 is read below, the depth check divides by the slot
    // count, and with a single slot the first slot could not be told from the others.
    ASSERT_GT(slots, 1u);
    NoNo::TBoard& board = play.GetBoard();
    const GFX::TMyPoint field = LayoutOf(board).GetFieldCentre(0, 2);
    play.GetPlay().OnMouseDown({field.x, field.y, true, false});
    play.GetPlay().OnMouseUp();
    // The gem is counted and its picture made while the click is handled, before a frame runs. The
    // flight that follows only moves the picture.
    EXPECT_EQ(counter->GetFilledCount(), 1);
    ASSERT_EQ(counter->GetCount(), 1u);
    // Caught in mid-flight, its trail glittering behind it.
    host->RunFramesFor(1100, false);
    const std::string size = std::to_string(host->GetScreenSurface()->GetWidth());
    SaveScreenshot(*host->GetScreenSurface(), "s41_gemflight-" + size);
    // With the 1100 ms above this makes 2800 ms, the same time the later gems get to land.
    host->RunFramesFor(1700, false);
    GFX::TBlitter& first = *counter->GetGems().front();
    EXPECT_EQ(first.GetMotorPosition(), counter->GetSlots()[0]);
    EXPECT_EQ(first.GetDepth(), 101 + counter->GetDepthNumbers()[0]);

    // More gems than slots: the extras land on the first slot, drawn in the order of the slots.
    for (std::size_t i = 1; i < slots + 2; ++i)
        play.PlayGemEffects(*board.GetField(2, 2));
    // The loop runs from 1 to slots + 1, which adds slots + 1 gems to the one already there: with
    // six slots, seven calls and eight gems. The same field is passed in each call and still
    // counts each time.
    EXPECT_EQ(std::size_t(counter->GetFilledCount()), slots + 2);
    host->RunFramesFor(2800, false);
    const auto gems = counter->GetGems();
    ASSERT_EQ(gems.size(), slots + 2);
    for (std::size_t i = 0; i < gems.size(); ++i) {
        // Position and depth treat the extras differently. With six slots, gems 6 and 7 both lie
        // on slot 0, but their depth numbers go round again, so gem 6 takes number 0 and gem 7
        // takes number 1.
        EXPECT_EQ(gems[i]->GetMotorPosition(), counter->GetSlots()[i < slots ? i : 0]) << i;
        EXPECT_EQ(gems[i]->GetDepth(), 101 + counter->GetDepthNumbers()[i % slots]) << i;
    }
}

// Follows a ring through the ways it ends: another ring replaces it, its own tool is chosen, or
// its time runs out.
TEST_F(GemFlightOnHostTest, ARingPulsesOverTheToolButtonUntilTheToolIsChosen)
{
    NoNo::S41_Regular& play = StartLevel({"#.#", ".#.", "#.#"});
    GFX::TBlitter* hand = Find("hand");
    GFX::TBlitter* hammer = Find("hammer");
    ASSERT_NE(hand, nullptr);
    ASSERT_NE(hammer, nullptr);

    play.PulseHandButton();
    GFX::TBlitter* handPulse = Find(NoNo::S41_Regular::kHandPulseTag);
    ASSERT_NE(handPulse, nullptr);
    EXPECT_EQ(handPulse->GetDepth(), NoNo::TButtonHighlight::kDepth);
    host->RunFramesFor(200, false);
    EXPECT_EQ(handPulse->GetMotorPosition(), Centre(*hand));

    // The next pulse takes the place of the one before.
    play.PulseHammerButton();
    // Looked up by tag again, as handPulse points to the ring that was just replaced and must not
    // be used from here on.
    EXPECT_EQ(Find(NoNo::S41_Regular::kHandPulseTag), nullptr);
    GFX::TBlitter* hammerPulse = Find(NoNo::S41_Regular::kHammerPulseTag);
    ASSERT_NE(hammerPulse, nullptr);
    host->RunFramesFor(200, false);
    EXPECT_EQ(hammerPulse->GetMotorPosition(), Centre(*hammer));
    SaveScreenshot(*host->GetScreenSurface(),
                   "s41_hammerpulse-" + std::to_string(host->GetScreenSurface()->GetWidth()));

    // Choosing the other tool leaves the ring; choosing its own tool takes it away.
    play.GetPlay().SelectTool(NoNo::kToolHand, false);
    EXPECT_NE(Find(NoNo::S41_Regular::kHammerPulseTag), nullptr);
    play.GetPlay().SelectTool(NoNo::kToolHammer, false);
    EXPECT_EQ(Find(NoNo::S41_Regular::kHammerPulseTag), nullptr);

    // The hammer is the tool in hand at this point, so choosing the hand is a real change of tool.
    play.PulseHandButton();
    play.GetPlay().SelectTool(NoNo::kToolHand, false);
    EXPECT_EQ(Find(NoNo::S41_Regular::kHandPulseTag), nullptr);
    host->RunFramesFor(100, false);
    // A pulse left alone goes by itself after its rounds.
    play.PulseHandButton();
    // This is 12.8 seconds, an upper limit: the check shows that the ring has gone by then, not
    // when it went.
    host->RunFramesFor(8 * 1600, false);
    EXPECT_EQ(Find(NoNo::S41_Regular::kHandPulseTag), nullptr);
}

namespace {

// The rising numbers on the screen, by text.
std::vector<std::string> RisingNumbers(GFX::TCompositeBlitter& screen, const std::vector<std::string>& texts)
{
    // Goes through the screen's direct children only and keeps the shown texts at depth 9 that are
    // in the list. Matches are not merged, so two numbers with the same text count as two.
    std::vector<std::string> found;
    for (std::size_t i = 0; i < screen.GetChildCount(); ++i)
        if (auto* number = dynamic_cast<GFX::TFontBlitter*>(screen.GetChild(i));
            number != nullptr && number->GetDepth() == 9 && number->IsShown() &&
            std::find(texts.begin(), texts.end(), number->GetText()) != texts.end())
            found.push_back(number->GetText());
    return found;
}

} // namespace

TEST_F(GemFlightOnHostTest, AGemsPointsRiseFromItsFieldAndTheScoreCountsUpToThem)
{
    NoNo::S41_Regular& play = StartLevel({"#.#.#", ".###.", "#####", ".#.#.", "#...#"});
    // The board's scale decides how amounts are shown. From 0.45 up each has its own number; the
    // test with small cells needs a scale below that.
    ASSERT_GE(NoNo::TBoardView::SharedScales().board, 0.45f);
    NoNo::TBoard& board = play.GetBoard();
    const GFX::TMyPoint field = LayoutOf(board).GetFieldCentre(0, 2);
    play.GetPlay().OnMouseDown({field.x, field.y, true, false});
    play.GetPlay().OnMouseUp();
    // The whole score serves as the first gem's amount, which holds because the level starts from
    // a score of zero.
    const int64_t firstScore = play.GetPlay().GetProgress().score;
    ASSERT_GT(firstScore, 0);

    auto* number = dynamic_cast<GFX::TFontBlitter*>(Find("lastbonusblitter"));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->GetText(), std::to_string(firstScore)) << "the amount, without a sign";
    auto* lcd = dynamic_cast<GFX::TLCDBlitter*>(Find("scorelcd"));
    ASSERT_NE(lcd, nullptr);
    EXPECT_EQ(lcd->GetValue(), firstScore);
    host->RunFramesFor(200, false);
    const GFX::TMyPoint early = number->GetMotorPosition();
    // The number stands to the right of the field's centre by 15 pixels times the board's scale,
    // rounded: a scale of 0.6 gives 9 pixels, and 0.5 gives 7.5, rounded to 8.
    EXPECT_EQ(early.x, field.x + std::lrint(NoNo::TBoardView::SharedScales().board * 15.0f));
    EXPECT_LT(early.y, field.y) << "it starts above its field";

    // Cells this large give every amount its own number.
    const GFX::TMyPoint next = LayoutOf(board).GetFieldCentre(2, 2);
    play.GetPlay().OnMouseDown({next.x, next.y, true, false});
    play.GetPlay().OnMouseUp();
    // Taking the difference of two scores gives the expected text without repeating the scoring
    // rules here.
    const std::string second = std::to_string(play.GetPlay().GetProgress().score - firstScore);
    EXPECT_EQ(RisingNumbers(*play.GetScreen(), {std::to_string(firstScore), second}).size(), 2u);
    host->RunFramesFor(600, false);
    EXPECT_LT(number->GetMotorPosition().y, early.y) << "it rises";
    // The first number is now 1500 ms old and the second 1300 ms, and both must be gone. The
    // pointer to the first is not used after this.
    host->RunFramesFor(700, false);
    EXPECT_TRUE(RisingNumbers(*play.GetScreen(), {std::to_string(firstScore), second}).empty())
        << "the numbers go when their rise ends";
}

TEST_F(GemFlightOnHostTest, OnABoardOfSmallCellsQuickAmountsJoinIntoOneNumber)
{
    // The full row 10 gives every column a gem and the full first column gives every row one.
    // Thirty fields a side push the scale below 0.45.
    std::vector<std::string> picture(30, std::string(30, '.'));
    picture[10] = std::string(30, '#');
    for (auto& row : picture)
        row[0] = '#';
    NoNo::S41_Regular& play = StartLevel(picture);
    ASSERT_LT(NoNo::TBoardView::SharedScales().board, 0.45f);
    NoNo::TBoard& board = play.GetBoard();
    int64_t before = play.GetPlay().GetProgress().score;
    // Three gems of the full row, found 100 ms apart, so each amount comes while the number before
    // it is still fresh.
    for (int32_t x : {3, 4, 5}) {
        const GFX::TMyPoint field = LayoutOf(board).GetFieldCentre(x, 10);
        play.GetPlay().OnMouseDown({field.x, field.y, true, false});
        play.GetPlay().OnMouseUp();
        host->RunFramesFor(100, false);
    }
    // The expected text is the gain of all three finds: gains of 10, 20 and 30 would have to read
    // 60, not 30.
    const std::string sum = std::to_string(play.GetPlay().GetProgress().score - before);
    auto* number = dynamic_cast<GFX::TFontBlitter*>(Find("lastbonusblitter"));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->GetText(), sum);
    host->RunFramesFor(50, false);
    EXPECT_EQ(RisingNumbers(*play.GetScreen(), {sum}).size(), 1u);
    // Counts the shown numbers whatever their text. The check above sees only those that read the
    // full sum, so a number left over with a partial sum would show up only here.
    std::size_t numbers = 0;
    for (std::size_t i = 0; i < play.GetScreen()->GetChildCount(); ++i)
        if (auto* text = dynamic_cast<GFX::TFontBlitter*>(play.GetScreen()->GetChild(i));
            text != nullptr && text->GetDepth() == 9 && text->IsShown())
            ++numbers;
    EXPECT_EQ(numbers, 1u) << "the amounts before have faded";
}
