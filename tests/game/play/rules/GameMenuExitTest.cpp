// Where each choice of the in-game menu leads, and what it keeps of the level on the way.
#include "game/play/rules/GameMenuExit.h"

#include <gtest/gtest.h>

using namespace NoNo;

TEST(GameMenuExitTest, EveryChoiceLeadsWhereTheMenuSays)
{
    struct Case
    {
        const char* result;
        bool playTest;
        TGameMenuLeave leave;
        bool disconnect;
        bool saveGame;
    };
    const Case cases[] = {
        {"mr_abort", false, TGameMenuLeave::AfterLevel, true, false},
        {"mr_quit_mainmenu", false, TGameMenuLeave::MainMenu, true, true},
        // A play-test goes back to its editor and keeps nothing of the player's.
        {"mr_quit_mainmenu", true, TGameMenuLeave::AfterLevel, true, false},
        {"mr_quit", false, TGameMenuLeave::QuitGame, false, true},
        {"mr_abort_collapse", false, TGameMenuLeave::ArcadeHighscores, true, false},
        {"mr_quit_collapse", false, TGameMenuLeave::QuitGame, false, false},
        {"mr_quit_mainmenu_collapse", false, TGameMenuLeave::MainMenu, true, false},
        {"mr_continue", false, TGameMenuLeave::BackToLevel, false, false},
        {"", true, TGameMenuLeave::BackToLevel, false, false},
    };
    for (const Case& c : cases) {
        const TGameMenuExit exit = GameMenuExitFor(c.result, c.playTest);
        EXPECT_EQ(exit.leave, c.leave) << c.result << (c.playTest ? " (play-test)" : "");
        EXPECT_EQ(exit.disconnect, c.disconnect) << c.result;
        EXPECT_EQ(exit.saveGame, c.saveGame) << c.result;
    }
}
