/*
 * Plays whole levels through TLevelPlay without a window. The fixture holds the board, the profile
 * and a recording view, and Start builds the play around them, so a test can drive tools, clicks
 * and seconds and then read the outcome from the progress, the profile and the view's lists. Time
 * passes in two separate ways: SetClockMs moves the clock that input is measured by, while
 * OnSecond counts the level's seconds down. Tests that need special starting values set the
 * profile before Start and adjust the board or progress after it.
 */
#include "game/play/rules/LevelPlay.h"

#include <gtest/gtest.h>

#include "game/model/GameRun.h"
#include "game/play/rules/PlayRules.h"
#include "tests/game/play/rules/PlayTestSupport.h"

using namespace NoNo;
using namespace playtest;

namespace {

// 15 gems and 10 cursed fields. Row 2 is all gems, which the combo and drag tests rely on; (0,0)
// and (2,0) are gems and (1,0) is cursed, which the mistake, glue and owl tests rely on.
const std::vector<std::string> kPicture = {
    "#.#.#", ".###.", "#####", ".#.#.", "#...#",
};

class LevelPlayTest : public ::testing::Test
{
protected:
    LevelPlayTest() { SetClockMs(10000); }

    // The play works on the fixture's own board, profile and view, not on copies, so the tests can
    // check these directly. A second call replaces the board, so a play from an earlier call must
    // no longer be used with it.
    std::unique_ptr<TLevelPlay> Start(std::vector<std::string> rows = kPicture)
    {
        board = PlacedBoard(rows);
        board->GetSettings().TotalTime = 300;
        auto play = std::make_unique<TLevelPlay>(board, &profile, view, TLevelPlayOptions{});
        play->ResumeClock();
        return play;
    }

    // Every field with the right tool, row by row, one click every 300 ms.
    void SolveByHand(TLevelPlay& play, int64_t& now)
    {
        // Row by row is part of the contract: the score of a field depends on the number of finds
        // before it, and the solving test adds up its expected score in the same order.
        for (int32_t y = 0; y < board->GetHeight(); ++y)
            for (int32_t x = 0; x < board->GetWidth(); ++x) {
                play.SelectTool(board->GetField(x, y)->IsGem() ? kToolHand : kToolHammer, true);
                SetClockMs(now += 300);
                Click(play, x, y);
            }
    }

    std::shared_ptr<TBoard> board;
    TProfileState profile;
    RecordingView view;
};

} // namespace

TEST_F(LevelPlayTest, AScriptedPlayerSolvesAFiveByFiveLevel)
{
    auto play = Start();
    int64_t now = 10000;
    SolveByHand(*play, now);

    EXPECT_TRUE(board->IsSolved());
    EXPECT_EQ(play->GetLevelEnd(), TLevelEnd::Solved);
    // No mistake: the finds run from 0 to 24 and each field pays its own capped amount.
    int64_t expected = 0;
    // The count before the click sets the price, so the first field is paid for 0 finds and the
    // last for 24.
    int32_t finds = 0;
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 5; ++x, ++finds)
            expected += board->GetField(x, y)->IsGem() ? GetGemScore(finds) : GetTrapScore(finds);
    EXPECT_EQ(play->GetProgress().score, expected);
    EXPECT_EQ(play->GetProgress().finds, 25);
    EXPECT_EQ(play->GetProgress().gemsDugByHand, 15);
    // Ten fields were smashed, yet this stays at 1: it records that the hammer was used, not how
    // often.
    EXPECT_EQ(play->GetProgress().hammerUsed, 1);
    EXPECT_EQ(play->GetProgress().clean, 1);
    EXPECT_EQ(profile.mistakeCounter, 0);
    EXPECT_EQ(view.gemsFlown, 15);
    EXPECT_EQ(play->GetHistory().size(), 25u);
}

TEST_F(LevelPlayTest, MistakesCostScoreFindsAndTheCleanGame)
{
    auto play = Start();
    play->SelectTool(kToolHand, true);
    Click(*play, 0, 0); // a gem: 50
    Click(*play, 1, 0); // a cursed field by hand: trap triggered, -100, 60 s off the clock
    // 50 - 100 would be -50, but the score stops at 0.
    EXPECT_EQ(play->GetProgress().score, 0);
    EXPECT_EQ(play->GetProgress().finds, 0);
    EXPECT_EQ(play->GetProgress().trapsTriggered, 1);
    EXPECT_EQ(play->GetProgress().clean, 0);
    // The clock reads 241, one second more than the plain 300 - 60.
    EXPECT_EQ(play->GetProgress().secondsLeft, 300 - 60 + 1);
    // The penalty for the next trap: this one cost about 60 seconds, and the value has now risen
    // to 120.
    EXPECT_EQ(play->GetProgress().timePenalty, 120);
    EXPECT_EQ(profile.mistakeCounter, 1);
    EXPECT_EQ(view.sounds.front(), "traptriggeredfinal.ogg");
    EXPECT_FALSE(play->IsGameOver());
    Click(*play, 2, 0);
    EXPECT_EQ(play->GetProgress().score, 50) << "the next gem scores 50 again";
}

TEST_F(LevelPlayTest, TheClockRunsOut)
{
    auto play = Start();
    // The level has already started with 300 seconds, so the remaining time has to be shortened
    // along with the total.
    board->GetSettings().TotalTime = 3;
    play->GetProgress().secondsLeft = 3;
    profile.currentLevel = 7;
    profile.playTime = 1234;
    play->OnSecond();
    play->OnSecond();
    EXPECT_EQ(play->GetLevelEnd(), TLevelEnd::Running);
    play->OnSecond();
    EXPECT_EQ(play->GetLevelEnd(), TLevelEnd::TimeOut);
    EXPECT_TRUE(play->IsGameOver());
    EXPECT_EQ(view.gameOver, std::vector<std::string>{"Zeit abgelaufen!"});
    // The log line is separated by tabs and holds the level 7 in its second column and the play
    // time 1234 in its last.
    EXPECT_EQ(view.log, std::vector<std::string>{"TO:\t7\t3\t1234"});
    EXPECT_EQ(profile.failedLevels, 1);
    EXPECT_EQ(profile.failedRegularLevels, 1);
    EXPECT_EQ(profile.lastFailedLevel, 7);
    // This is the first failure; the offer comes with the third, as the glue test shows.
    EXPECT_FALSE(play->ShouldOfferTutorialAgain());
    // No more input reaches the board.
    play->SelectTool(kToolHand, true);
    Click(*play, 0, 0);
    EXPECT_EQ(board->GetField(0, 0)->GetMark(), TFieldMark::Covered);
}

TEST_F(LevelPlayTest, ATimePenaltyLargerThanTheTimeLeftEndsTheLevelWithItsOwnBanner)
{
    auto play = Start();
    play->GetProgress().secondsLeft = 50;
    play->SelectTool(kToolHand, true);
    Click(*play, 1, 0);
    // 50 - 60 does not give -10: the clock is set to -1. That value sets a loss by penalty apart
    // from a clock that ran down to 0, and the two get different banners.
    EXPECT_EQ(play->GetProgress().secondsLeft, -1);
    EXPECT_EQ(play->GetProgress().timePenalty, 60) << "the penalty only grows while time is left";
    play->OnSecond();
    EXPECT_EQ(play->GetLevelEnd(), TLevelEnd::TimeOut);
    EXPECT_EQ(view.gameOver, std::vector<std::string>{"Zu viele verfluchte\nFelder ausgel\xF6st!"});
}

// While frames run inside another handler the count stops at 0 and nothing ends; the next second
// the input is processed, the level is lost to the time. A penalty on a clock that has run out
// leaves it at 0: the loss stays the time-out's.
TEST_F(LevelPlayTest, AClockThatRunsOutWhileInputIsHeldStopsAtZeroAndTimesOut)
{
    auto play = Start();
    play->GetProgress().secondsLeft = 2;
    // The count goes 2, 1, 0 and then stays at 0 for the last two seconds.
    for (int i = 0; i < 4; ++i)
        play->OnSecond(false);
    EXPECT_EQ(play->GetProgress().secondsLeft, 0);
    EXPECT_EQ(play->GetLevelEnd(), TLevelEnd::Running);
    // Had this pushed the clock to -1, the next second would show the banner for triggered traps.
    play->FastForwardTime(60, 1000);
    EXPECT_EQ(play->GetProgress().secondsLeft, 0);
    play->OnSecond(true);
    EXPECT_EQ(play->GetLevelEnd(), TLevelEnd::TimeOut);
    EXPECT_EQ(play->GetProgress().secondsLeft, 0);
    EXPECT_EQ(view.gameOver, std::vector<std::string>{"Zeit abgelaufen!"});
}

// Once a period the glow tries random fields until one glows, five at most.
TEST_F(LevelPlayTest, TheTrapGlowTriesUpToFiveFieldsAndStopsAtTheFirstThatGlows)
{
    // -1 means that no field ever glows, so all five tries are used up. With 5 the last permitted
    // try succeeds, which gives the same count.
    const struct
    {
        int32_t glowOnTry;
        std::size_t tries;
    } cases[] = {{-1, 5}, {1, 1}, {3, 3}, {5, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.glowOnTry);
        StartNewGameRun();
        auto play = Start();
        // The view outlives each case, so its list is emptied before counting. The loop then runs
        // exactly one period.
        view.glowTries.clear();
        view.glowOnTry = c.glowOnTry;
        for (int32_t second = 0; second < kTrapGlowPeriod; ++second)
            play->OnSecond();
        EXPECT_EQ(view.glowTries.size(), c.tries);
        view.glowTries.clear();
        view.professorUp = true;
        for (int32_t second = 0; second < kTrapGlowPeriod; ++second)
            play->OnSecond();
        EXPECT_TRUE(view.glowTries.empty()) << "none while the professor speaks";
        // Left up, the professor would silence the glow in the next case as well.
        view.professorUp = false;
    }
}

TEST_F(LevelPlayTest, ASmashedGemIsMendedWhileGlueIsLeft)
{
    auto play = Start();
    ASSERT_EQ(play->GetProgress().glueLeft, 4);
    play->SelectTool(kToolHand, true);
    Click(*play, 0, 0);
    play->SelectTool(kToolHammer, true);
    Click(*play, 2, 0);
    EXPECT_EQ(play->GetProgress().glueLeft, 3);
    EXPECT_EQ(play->GetProgress().gemsSmashed, 1);
    // The smashed gem costs more than the 50 points just earned, so the score ends at 0, and the
    // row of finds starts again.
    EXPECT_EQ(play->GetProgress().score, 0);
    EXPECT_EQ(play->GetProgress().finds, 0);
    EXPECT_EQ(profile.mistakeCounter, 1);
    EXPECT_EQ(view.glue, std::vector<int32_t>{3});
    EXPECT_EQ(view.explanations, std::vector<int32_t>{4});
    EXPECT_NE(view.professor.back().find("3"), std::string::npos);
    // The list is compared whole and in order: first the shards, then the glue. Digging the first
    // gem with the right tool adds no sound.
    EXPECT_EQ(view.sounds, (std::vector<std::string>{"shards2.ogg", "glue1.ogg"}));
    EXPECT_EQ(view.gemsFlown, 2) << "the mended gem counts as found";
    EXPECT_EQ(play->GetLevelEnd(), TLevelEnd::Running);
}

TEST_F(LevelPlayTest, TheLastGlueWarnsAndTheNextSmashedGemLosesTheLevel)
{
    // These have to be set before Start, because the play takes its glue from the profile when it
    // is built: cycle 3 leaves a single piece instead of 4.
    profile.cycle = 3;
    profile.currentLevel = 12;
    profile.failedLevels = 2;
    auto play = Start();
    ASSERT_EQ(play->GetProgress().glueLeft, 1);
    play->SelectTool(kToolHammer, true);
    Click(*play, 0, 0);
    EXPECT_EQ(play->GetProgress().glueLeft, 0);
    EXPECT_EQ(view.explanations, std::vector<int32_t>{5});
    EXPECT_EQ(play->GetProfessorCountdown(), 20);
    EXPECT_TRUE(play->IsGameOver()) << "the explanation holds the board";
    // IsGameOver also holds the board during an explanation, while the level itself is still
    // running. Without this release the next click would not reach the board.
    play->SetGameOver(false);
    Click(*play, 2, 0);
    EXPECT_EQ(play->GetLevelEnd(), TLevelEnd::GlueUsedUp);
    EXPECT_EQ(view.gameOver, std::vector<std::string>{"Kleber aufgebraucht!"});
    ASSERT_EQ(view.log.size(), 1u);
    // rfind with position 0 tests for a prefix; the rest of the log line is left open.
    EXPECT_EQ(view.log[0].rfind("GO:\t12\t", 0), 0u);
    EXPECT_EQ(profile.failedLevels, 3);
    EXPECT_TRUE(play->ShouldOfferTutorialAgain()) << "the third failure on an early level";
    EXPECT_EQ(profile.tutorialReOffers, 1);
}

TEST_F(LevelPlayTest, ARowComboChainGrowsAndAMistakeResetsIt)
{
    auto play = Start();
    TLevelSettings& settings = board->GetSettings();
    // Switched on after Start, so the play has to read the setting at the time of the click.
    settings.RowCombosOn = 1;
    play->SelectTool(kToolHand, true);
    Click(*play, 0, 2); // 50
    Click(*play, 1, 2); // 55 + combo 10
    Click(*play, 2, 2); // 60 + combo 20
    Click(*play, 3, 2); // 65 + combo 40
    // The combo is paid before its gem, and it doubles from one find to the next: 10, 20, 40. The
    // next would be 80. The test stops one field short of the full row, so no completion bonus
    // joins the list.
    EXPECT_EQ(view.scores, (std::vector<int32_t>{50, 10, 55, 20, 60, 40, 65}));
    EXPECT_EQ(play->GetProgress().rowComboValue, 80);
    Click(*play, 0, 3); // cursed: the chain breaks
    EXPECT_EQ(play->GetProgress().rowComboValue, 10);
}

TEST_F(LevelPlayTest, APaintComboPaysOnlyWithinOnePress)
{
    auto play = Start();
    board->GetSettings().PaintCombosOn = 1;
    play->SelectTool(kToolHand, true);
    int64_t now = 20000;
    SetClockMs(now);
    play->OnMouseDown(At(*board, 0, 2));
    // The button stays down for the whole row, so the four moves all belong to the press that
    // began on field 0.
    for (int32_t x = 1; x < 5; ++x) {
        SetClockMs(now += 100);
        play->OnMouseMove(At(*board, x, 2));
    }
    play->OnMouseUp();
    // The full row pays its completion bonus, 0 by default.
    EXPECT_EQ(view.scores, (std::vector<int32_t>{50, 10, 55, 20, 60, 40, 65, 80, 0, 70}));
    EXPECT_EQ(play->GetProgress().painted, 1);
    SetClockMs(now += 100);
    Click(*play, 1, 1);
    EXPECT_EQ(play->GetProgress().paintComboValue, 10) << "a new press starts a new chain";
}

TEST_F(LevelPlayTest, ADiagonalDragFollowsTheLargerDisplacement)
{
    auto play = Start();
    play->SelectTool(kToolHand, true);
    const TPointerEvent start = At(*board, 0, 2);
    play->OnMouseDown(start);
    // Three cells right, one down: stays in row 2.
    play->OnMouseMove({start.x + 60, start.y + 20, true, false});
    EXPECT_EQ(board->GetField(3, 2)->GetMark(), TFieldMark::Gem);
    EXPECT_EQ(board->GetField(3, 3)->GetMark(), TFieldMark::Covered);
    play->OnMouseUp();
}

TEST_F(LevelPlayTest, TheOwl)
{
    auto play = Start();
    ASSERT_EQ(play->GetProgress().owlsLeft, 2);
    play->SelectTool(kToolOwl, false);
    // The umlauts are single Latin-1 bytes. The literal is split after \xFC and \xF6 because the b
    // or c that follows is a hex digit and would be read as part of the escape.
    EXPECT_EQ(view.professor.back(), "Du hast noch 2 magische Tipptaler \xFC"
                                     "brig.\nWelches Feld m\xF6"
                                     "chtest Du automatisch l\xF6sen lassen?");
    // Changing one's mind is free: after the next owl is spent the count goes from 2 to 1.
    play->SelectTool(kToolOwl, false);
    EXPECT_EQ(board->GetCurrentTool(), kToolHand) << "the owl twice goes back to the hand";
    view.professorUp = false;

    play->SelectTool(kToolOwl, false);
    Click(*play, 1, 0);
    EXPECT_EQ(board->GetField(1, 0)->GetMark(), TFieldMark::Empty);
    EXPECT_EQ(play->GetProgress().owlsLeft, 1);
    // An owl serves one field; the tool falls back to the hand, so a second click cannot spend
    // another by accident.
    EXPECT_EQ(board->GetCurrentTool(), kToolHand);
    EXPECT_EQ(view.professor.back(), "Hinter diesem Feld war eine Falle.");
    view.professorUp = false;
    play->SetProfessorCountdown(0);

    play->SelectTool(kToolOwl, false);
    // With one owl left the sentence changes to the singular.
    EXPECT_EQ(view.professor.back(), "Du hast noch einen magischen Tipptaler \xFC"
                                     "brig.\nWelches Feld m\xF6"
                                     "chtest Du automatisch l\xF6sen lassen?");
    Click(*play, 0, 0);
    EXPECT_EQ(play->GetProgress().owlsLeft, 0);
    view.professorUp = false;
    play->SetProfessorCountdown(0);

    // No owl left: the message, and the hand stays the tool.
    play->SelectTool(kToolOwl, false);
    EXPECT_EQ(view.professor.back(), "Du hast leider keine Tipptaler mehr \xFC"
                                     "brig!");
    EXPECT_EQ(board->GetCurrentTool(), kToolHand);
    EXPECT_EQ(play->GetProfessorCountdown(), 10);
    // An owl that got selected anyway reveals nothing.
    board->SetCurrentTool(kToolOwl);
    Click(*play, 2, 0);
    EXPECT_EQ(board->GetField(2, 0)->GetMark(), TFieldMark::Covered);
    EXPECT_EQ(play->GetProgress().owlsLeft, 0);
}

// With a trap score of 0 a hammer blow on the gem at (0,0) does not smash it. It sets a warning
// and a second blow takes it away, with no history entry, score or mistake.
TEST_F(LevelPlayTest, WithoutTrapScoringTheHammerOnlyTogglesWarningMarks)
{
    auto play = Start();
    board->GetSettings().ScorePerTrap = 0;
    play->SelectTool(kToolHammer, true);
    Click(*play, 0, 0);
    EXPECT_EQ(board->GetField(0, 0)->GetMark(), TFieldMark::Warning);
    Click(*play, 0, 0);
    EXPECT_EQ(board->GetField(0, 0)->GetMark(), TFieldMark::Covered);
    EXPECT_TRUE(play->GetHistory().empty());
    EXPECT_EQ(play->GetProgress().score, 0);
    EXPECT_EQ(profile.mistakeCounter, 0);
}

TEST_F(LevelPlayTest, AllInfoCombosNeedTrapScoring)
{
    // Built without Start because the constructor makes this decision, so both settings must be on
    // the board beforehand. It writes the change back to the board.
    board = PlacedBoard(kPicture);
    board->GetSettings().AllInfoCombosOn = 1;
    board->GetSettings().ScorePerTrap = 0;
    TLevelPlay play(board, &profile, view, TLevelPlayOptions{});
    EXPECT_TRUE(play.AllInfoComboWasSwitchedOff());
    EXPECT_EQ(board->GetSettings().AllInfoCombosOn, 0);
}

TEST_F(LevelPlayTest, TrapAutosolveQueuesAndMarksWhenDue)
{
    auto play = Start({"#..", "...", "..."});
    board->GetSettings().TrapAutosolveMode = 2;
    SetClockMs(50000);
    play->SelectTool(kToolHand, true);
    Click(*play, 0, 0);
    // Column 0 and row 0 are complete: their cursed fields are queued 250 ms apart.
    ASSERT_EQ(play->GetPendingAutoSolves().size(), 4u);
    play->ApplyDueAutoSolves(GFX::TMyTime::FromMilliseconds(50000));
    EXPECT_EQ(play->GetPendingAutoSolves().size(), 4u) << "due exactly now is not yet due";
    play->ApplyDueAutoSolves(GFX::TMyTime::FromMilliseconds(50001));
    EXPECT_EQ(play->GetPendingAutoSolves().size(), 2u);
    play->ApplyDueAutoSolves(GFX::TMyTime::FromMilliseconds(50300));
    EXPECT_TRUE(play->GetPendingAutoSolves().empty());
    EXPECT_EQ(board->GetField(0, 2)->GetMark(), TFieldMark::Empty);
    EXPECT_EQ(board->GetField(2, 0)->GetMark(), TFieldMark::Empty);
}

TEST_F(LevelPlayTest, TheProfessorOffersHelpWhenThePlayerIdles)
{
    auto play = Start();
    // Nine idle seconds are one short of the limit, and the tenth brings the offer.
    for (int i = 0; i < 9; ++i)
        play->OnSecond();
    EXPECT_TRUE(view.helpOffers.empty());
    play->OnSecond();
    EXPECT_EQ(view.helpOffers, std::vector<int32_t>{1}) << "a beginner is offered help after 10 idle seconds";
}
