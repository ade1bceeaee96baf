// The reminders of dragging and of the right mouse button: which one an entry offers, how a solved
// level counts towards them, and their levels read from the resources (none: never).
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/resources/ResManager.h"
#include "game/model/ProfileState.h"
#include "game/play/rules/UsageReminders.h"

namespace {

using NoNo::TUsageReminders;

TEST(UsageRemindersTest, TheirLevelsComeFromTheResourcesAndAMissingOneNeverReminds)
{
    // ReadLevels takes no manager, yet it sees the values set on this one further down, so the
    // object has to live through the whole test.
    GFX::TResManager resources(uint64_t(1) << 30, uint64_t(1) << 29);
    TUsageReminders::TLevels levels = TUsageReminders::ReadLevels();
    EXPECT_EQ(levels.drag, INT32_MAX);
    EXPECT_EQ(levels.rightButton, INT32_MAX);
    NoNo::TProfileState profile;
    profile.currentLevel = 200;
    // A tally of 2 would be due if there were a level to compare with, so only the missing levels
    // keep the reminder away.
    profile.solvedWithoutDragging = 2;
    profile.solvedWithoutRightButton = 2;
    EXPECT_EQ(TUsageReminders::Choose(profile, levels), TUsageReminders::TReminder::None);
    // The level was solved without dragging and without switching tools by mouse, yet both tallies
    // stay at 2 while the levels are missing.
    TUsageReminders::CountSolved(profile, levels, {.dragged = false, .toolSwitchedByMouse = false, .hammerUsed = true});
    EXPECT_EQ(profile.solvedWithoutDragging, 2);
    EXPECT_EQ(profile.solvedWithoutRightButton, 2);

    resources.SetInt("s83_hint", 1);
    resources.SetInt("s84_hint", 8);
    levels = TUsageReminders::ReadLevels();
    EXPECT_EQ(levels.drag, 1);
    EXPECT_EQ(levels.rightButton, 8);
}

TEST(UsageRemindersTest, EveryFifthLevelFromTheRestartAtOne)
{
    const TUsageReminders::TLevels levels{.drag = 1, .rightButton = 8};
    for (int32_t tally = 0; tally <= 17; ++tally) {
        NoNo::TProfileState profile;
        // Level 40 lies above both reminder levels, so the tally alone decides.
        profile.currentLevel = 40;
        profile.solvedWithoutDragging = tally;
        // Due when the tally leaves 2 on division by 5.
        const bool due = tally == 2 || tally == 7 || tally == 12 || tally == 17;
        EXPECT_EQ(TUsageReminders::Choose(profile, levels),
                  due ? TUsageReminders::TReminder::Drag : TUsageReminders::TReminder::None)
            << tally;
    }
}

} // namespace
