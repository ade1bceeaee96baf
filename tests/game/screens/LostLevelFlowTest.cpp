// Where a lost level leads: the temple screen in the mode that names the loss, or the tutorial once
// more when the rules offered it.
#include <gtest/gtest.h>

#include <string>

#include "game/screens/ScreenFlow.h"

namespace {

using NoNo::TLevelLoss;
using NoNo::TNextScreen;
using NoNo::TNextScreenKind;

TEST(LostLevelFlowTest, ALostLevelLeadsToTheTempleScreensAfterFailureModeOrTheTutorial)
{
    const struct Case
    {
        TLevelLoss loss;
        bool tutorialOffered;
        TNextScreen next;
    } cases[] = {
        {TLevelLoss::TimeOut, false, {TNextScreenKind::TempleSelection, "", 3}},
        {TLevelLoss::GlueUsedUp, false, {TNextScreenKind::TempleSelection, "", 4}},
        {TLevelLoss::CursedTiles, false, {TNextScreenKind::TempleSelection, "", 5}},
        // The tutorial keeps the temple screen's mode for a program that cannot make it.
        {TLevelLoss::GlueUsedUp, true, {TNextScreenKind::TutorialReplay, "", 4}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(int(test.loss));
        EXPECT_EQ(NoNo::DecideLostLevelScreen(test.loss, test.tutorialOffered), test.next);
    }
}

} // namespace
