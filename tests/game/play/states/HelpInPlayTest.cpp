/*
 * Plays a 3x3 quest level headless and checks when the in-play help speaks up and what it does.
 * Each test takes the regular play state from the fixture, sets the counters for seconds or owls,
 * then calls the view's OfferHelp or the state's ExplainLine directly. The outcome is read back
 * from the guided line and from WasHelpOffered, which stays false when a line is guided and turns
 * true for the owl tip.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/foundation/DataFolders.h"
#include "game/model/BoardField.h"
#include "game/model/BoardRow.h"
#include "game/model/GameProgress.h"
#include "game/model/TempleIndex.h"
#include "game/play/states/S40_GameMain.h"
#include "game/play/states/S41_Regular.h"
#include "tests/game/play/rules/PlayTestSupport.h"
#include "tests/game/play/rules/QuestLevelFixture.h"
#include "tests/support/GameMainStarts.h"
#include "tests/support/TempFolder.h"

using namespace NoNo;
using namespace playtest;

namespace {

// Column 2 holds no gem: the first line the professor can explain (columns before rows).
const std::vector<std::string> kPicture = {"##.", "...", "#.."};

class HelpInPlayTest : public TQuestLevelFixture
{
protected:
    HelpInPlayTest() : TQuestLevelFixture(kPicture, "courtyard.lv") { main = testsupport::MakeQuestLevel(level); }

    // The reference cast throws if the level started in another play state, so a wrong start fails
    // the test at once.
    S41_Regular& Play() { return dynamic_cast<S41_Regular&>(*main->GetPlaySubState()); }
    // Counts the fields of the line that carry the guided flag; a fully guided line of this board
    // gives 3.
    static int32_t GuidedFields(const TBoardRow& line)
    {
        int32_t guided = 0;
        for (const auto& field : line.GetFields())
            guided += (field->GetFlags() & kFlagGuidedLine) != 0 ? 1 : 0;
        return guided;
    }

    std::shared_ptr<S40_GameMain> main;
};

} // namespace

TEST_F(HelpInPlayTest, TheIdleHelpGuidesThroughTheFirstExplainableLine)
{
    S41_Regular& play = Play();
    play.GetPlay().GetProgress().secondsLeft = 120;
    play.GetPlay().GetView().OfferHelp(0, 8, 1);
    const auto& guided = play.GetPlay().GetGuidedLine();
    ASSERT_TRUE(guided);
    // Row 1 is gemless too, so this also pins the search order.
    EXPECT_EQ(guided, main->GetBoard()->GetColumnLines()[2]);
    EXPECT_EQ(GuidedFields(*guided), 3);
    EXPECT_FALSE(play.WasHelpOffered());
}

TEST_F(HelpInPlayTest, NoHelpWithLessThanThirtySecondsOrWhileALineIsGuided)
{
    S41_Regular& play = Play();
    play.GetPlay().GetProgress().secondsLeft = 29;
    play.GetPlay().GetView().OfferHelp(0, 8, 1);
    EXPECT_FALSE(play.GetPlay().GetGuidedLine());
    EXPECT_FALSE(play.WasHelpOffered());

    // With time enough, only the line already guided holds the help back. Row 1 is chosen because
    // a new search would pick column 2, so a replacement would show.
    play.GetPlay().GetProgress().secondsLeft = 120;
    const auto row = main->GetBoard()->GetRowLines()[1];
    play.GetPlay().SetGuidedLine(row);
    play.GetPlay().GetView().OfferHelp(0, 8, 1);
    EXPECT_EQ(play.GetPlay().GetGuidedLine(), row);
    EXPECT_FALSE(play.WasHelpOffered());
}

TEST_F(HelpInPlayTest, TheOwlTipComesOnceAndOnlyBeforeAnOwlWasUsed)
{
    S41_Regular& play = Play();
    auto& counters = play.GetPlay().GetProgress();
    counters.secondsLeft = 120;
    // An empty range of kinds leaves only the owl tip.
    counters.owlsLeft = 1;
    play.GetPlay().GetView().OfferHelp(1, 0, 1);
    EXPECT_FALSE(play.WasHelpOffered());

    counters.owlsLeft = 2;
    play.GetPlay().GetView().OfferHelp(1, 0, 0);
    EXPECT_FALSE(play.WasHelpOffered());
    // Same two owls as before; only the last argument changes from 0 to 1, and the tip comes.
    play.GetPlay().GetView().OfferHelp(1, 0, 1);
    EXPECT_TRUE(play.WasHelpOffered());
    EXPECT_EQ(play.GetPlay().GetProfessorCountdown(), 20);
    EXPECT_FALSE(play.GetPlay().GetGuidedLine());
}

TEST_F(HelpInPlayTest, ALineWithoutTheKindsDeductionIsNotExplained)
{
    S41_Regular& play = Play();
    // Row 0 holds two gems, so kind 0 does not fit it, while the gemless row 1 does.
    EXPECT_FALSE(play.ExplainLine(main->GetBoard()->GetRowLines()[0], 0));
    EXPECT_FALSE(play.ExplainLine(nullptr, 0));
    EXPECT_TRUE(play.ExplainLine(main->GetBoard()->GetRowLines()[1], 0));
    EXPECT_EQ(play.GetPlay().GetGuidedLine(), main->GetBoard()->GetRowLines()[1]);
}
