#pragma once

// Turns the flow's decisions (ScreenFlow.h) into the states that follow. The states above the screens
// (level play, the tutorials) come through the IGameStateLauncher of the program; the screens of this
// library are made here. Every function returns null while its state cannot be made now (no current
// player, the state not built into this program, a level the index does not have), and the caller
// then stays where it is.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/foundation/State.h"
#include "game/screens/ScreenFlow.h"

namespace NoNo {

// Stand-ins for the screens of this library that the flow leads to (tests set them); an empty maker
// makes the real screen.
struct TFlowScreenMakers
{
    std::function<std::shared_ptr<TAbstractState>(uint32_t mode)> templeSelection;
    std::function<std::shared_ptr<TAbstractState>(const std::string& firstPage)> pages;
    std::function<std::shared_ptr<TAbstractState>()> ranking;
    std::function<std::shared_ptr<TAbstractState>()> credits;
};
TFlowScreenMakers& FlowScreenMakers();

std::shared_ptr<TAbstractState> MakeTempleSelection(uint32_t mode);
std::shared_ptr<TAbstractState> MakePages(const std::string& firstPage);
std::shared_ptr<TAbstractState> MakeRanking();
std::shared_ptr<TAbstractState> MakeCredits();
// The level at the current player's level index, through the launcher (which resumes a suspended game).
std::shared_ptr<TAbstractState> MakeQuestLevel();
// A level file of the levels folder played as an arcade or bonus level, through the launcher.
std::shared_ptr<TAbstractState> MakeLevelFile(const std::string& fileName);
// The tutorial a new player starts the quest with; while this program cannot make it, the temple
// map in its first-visit mode is the way in.
std::shared_ptr<TAbstractState> MakeTutorialOrTempleSelection();
// The state of a decision for the current player.
std::shared_ptr<TAbstractState> MakeFlowState(const TNextScreen& next);
// When one of the makers above gave null because a level file is damaged: the message box that tells
// the player which level it is (the caller shows it and stays where it is). Null otherwise.
std::shared_ptr<TAbstractState> MakeDamagedLevelBox();
// The box's text for the level's file name.
std::string DamagedLevelMessage(const std::string& levelFileName);

// The level indexes of the one-time help pages, read from the integer resources "s80_hint" to
// "s85_hint"; a missing one is logged and its page never shows.
THelpPageLevels ReadHelpPageLevels();

// What follows the temple screen, a page, the rank-up screen or the quest entry, for the current
// player: logged to the player's log; at a temple's end the marker is set and the profiles saved.
// Null without a current player.
std::shared_ptr<TAbstractState> GetNextMenuState();

// Whether the level being played is a play-test of the level editor. The editor sets it when it
// starts a play-test and clears it when the test is back; a quest level never sees it set.
void SetEditorPlayTest(bool playTest);
bool IsEditorPlayTest();

// What a finished or abandoned level leads to.
struct TAfterLevel
{
    // A play-test of the editor: the level-play state only goes back to the editor, and nothing of
    // the player's profile changes or is written.
    bool backToEditor = false;
    // Otherwise the state to change to (null: it cannot be made now, stay).
    std::shared_ptr<TAbstractState> next;
};

// The state after a finished level for the profile (toTemple when the player left for the temple
// screen), asking GetNextMenuState only when the level leads on directly; the rank-up screen that a
// level led to goes on from here too, as if the level had been left for the board.
std::shared_ptr<TAbstractState> MakeStateAfterLevel(const TProfileState& profile, bool toTemple);

// The game-play state calls this when a level ends (toTemple when the player left for the temple
// screen) and pops itself or changes to `next`. For a quest level the suspended level is cleared,
// then the decision is made, asking GetNextMenuState only when the level leads on directly.
TAfterLevel LeaveLevel(bool toTemple);

// The game-play state calls this when a level is lost: the suspended level is cleared and the tutorial
// follows when the rules offered it again, else the temple screen in the mode of the loss.
TAfterLevel LeaveLostLevel(TLevelLoss loss, bool tutorialOffered);

} // namespace NoNo
