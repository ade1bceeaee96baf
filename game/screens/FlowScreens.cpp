#include "game/screens/FlowScreens.h"

#include <limits>

#include "engine/foundation/Exceptions.h"
#include "engine/foundation/LogFile.h"
#include "engine/foundation/Service.h"
#include "engine/menus/S500_MessageBox.h"
#include "engine/resources/ResManager.h"
#include "game/model/GameRun.h"
#include "game/model/TempleIndex.h"
#include "game/screens/GameStateLauncher.h"
#include "game/screens/S200_Credits.h"
#include "game/screens/S5_TempleSelection.h"
#include "game/screens/S80_StoryAndHelpScreens.h"
#include "game/screens/S90_Ranking.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {
namespace {

const char* const kHintKeys[] = {"s80_hint", "s81_hint", "s82_hint", "s83_hint", "s84_hint", "s85_hint"};

IGameStateLauncher* Launcher()
{
    return GFX::TService<IGameStateLauncher>::Get();
}

} // namespace

// One table for the whole program, handed out by reference: a maker set here stays in use until it
// is set to empty again.
TFlowScreenMakers& FlowScreenMakers()
{
    static TFlowScreenMakers makers;
    return makers;
}

std::shared_ptr<TAbstractState> MakeTempleSelection(uint32_t mode)
{
    if (GetCurrentProfileState() == nullptr)
        return nullptr;
    if (FlowScreenMakers().templeSelection)
        return FlowScreenMakers().templeSelection(mode);
    return std::make_shared<S5_TempleSelection>(int32_t(mode));
}

std::shared_ptr<TAbstractState> MakePages(const std::string& firstPage)
{
    if (FlowScreenMakers().pages)
        return FlowScreenMakers().pages(firstPage);
    return std::make_shared<S80_StoryAndHelpScreens>(firstPage);
}

std::shared_ptr<TAbstractState> MakeRanking()
{
    if (FlowScreenMakers().ranking)
        return FlowScreenMakers().ranking();
    return std::make_shared<S90_Ranking>();
}

std::shared_ptr<TAbstractState> MakeCredits()
{
    if (FlowScreenMakers().credits)
        return FlowScreenMakers().credits();
    return std::make_shared<S200_Credits>();
}

std::shared_ptr<TAbstractState> MakeQuestLevel()
{
    const TProfileState* profile = GetCurrentProfileState();
    TTempleIndex* index = TempleIndex();
    IGameStateLauncher* launcher = Launcher();
    if (profile == nullptr || index == nullptr || launcher == nullptr)
        return nullptr;
    // The index runs from 0 to the level count minus 1: with 40 levels, 39 is made, while 40 and
    // -1 are logged and give null.
    if (profile->currentLevel < 0 || profile->currentLevel >= index->GetLevelCount()) {
        if (TMainLogFile* log = TMainLogFile::GetSingleton())
            log->WriteLine("The level index has no level " + std::to_string(profile->currentLevel));
        return nullptr;
    }
    return launcher->CreateQuestLevel(index->GetLevel(profile->currentLevel));
}

std::shared_ptr<TAbstractState> MakeTutorialOrTempleSelection()
{
    if (IGameStateLauncher* launcher = Launcher())
        if (std::shared_ptr<TAbstractState> tutorial = launcher->CreateRealTutorial(0))
            return tutorial;
    const TProfileState* profile = GetCurrentProfileState();
    // Mode 0 is for a player who has solved at least one level, mode 1 for the others. Without a
    // profile the mode does not matter, as MakeTempleSelection then returns null.
    return MakeTempleSelection(profile != nullptr && profile->levelsSolved > 0 ? 0 : 1);
}

std::shared_ptr<TAbstractState> MakeFlowState(const TNextScreen& next)
{
    switch (next.kind) {
    case TNextScreenKind::SecondTutorial:
        // While this program cannot make the tutorial, the quest goes on with the player's level.
        if (IGameStateLauncher* launcher = Launcher())
            if (std::shared_ptr<TAbstractState> tutorial = launcher->CreateRealTutorial(0))
                return tutorial;
        return MakeQuestLevel();
    case TNextScreenKind::Pages:
        return MakePages(next.page);
    case TNextScreenKind::Level:
        return MakeQuestLevel();
    case TNextScreenKind::Ranking:
        return MakeRanking();
    case TNextScreenKind::TempleSelection:
        return MakeTempleSelection(next.templeMode);
    // The replay asks for tutorial 1, where the quest's tutorial above asks for 0, and falls back
    // to the temple map in the decision's mode instead of to a level.
    case TNextScreenKind::TutorialReplay:
        if (IGameStateLauncher* launcher = Launcher())
            if (std::shared_ptr<TAbstractState> tutorial = launcher->CreateRealTutorial(1))
                return tutorial;
        return MakeTempleSelection(next.templeMode);
    }
    return nullptr;
}

THelpPageLevels ReadHelpPageLevels()
{
    // A missing level skips its page (the number is below every level index) instead of ending the game.
    THelpPageLevels levels;
    // Filled before the loop, so that both ways of failing leave a usable value: without a
    // resource manager all entries keep it, and after a failed read just that one does.
    levels.fill(std::numeric_limits<int32_t>::min());
    const GFX::TResManager* resources = GFX::TResManager::GetSingleton();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (resources == nullptr)
            break;
        // The try stands inside the loop so that one missing key does not stop the reading of
        // those after it.
        try {
            levels[i] = resources->GetValues().GetInt(kHintKeys[i]);
        } catch (const TGeneralException&) {
            WritePlayerLog(std::string("help page level missing: ") + kHintKeys[i]);
        }
    }
    return levels;
}

std::string DamagedLevelMessage(const std::string& levelFileName)
{
    std::string text = ScreenText("The puzzle <LEVEL> is damaged and cannot be played. Installing the game anew "
                                  "repairs it.");
    const std::string placeholder = "<LEVEL>";
    // The placeholder is looked up after the translation, since its place can differ between
    // languages. The first one is replaced; a text without it is shown unchanged.
    const std::size_t at = text.find(placeholder);
    if (at != std::string::npos)
        text.replace(at, placeholder.size(), levelFileName);
    return text;
}

std::shared_ptr<TAbstractState> MakeDamagedLevelBox()
{
    IGameStateLauncher* launcher = Launcher();
    const std::string damaged = launcher != nullptr ? launcher->TakeDamagedLevel() : std::string();
    if (damaged.empty())
        return nullptr;
    return std::make_shared<GFX::S500_MessageBox>(ScreenText("Damaged puzzle"), DamagedLevelMessage(damaged),
                                                  GFX::S500_MessageBox::kOk, true);
}

std::shared_ptr<TAbstractState> MakeLevelFile(const std::string& fileName)
{
    IGameStateLauncher* launcher = Launcher();
    if (launcher == nullptr || GetCurrentProfileState() == nullptr)
        return nullptr;
    return launcher->CreateLevelFromFile(GetLevelsDirectory() + fileName, true);
}

std::shared_ptr<TAbstractState> GetNextMenuState()
{
    TProfileState* profile = GetCurrentProfileState();
    if (profile == nullptr)
        return nullptr;
    WritePlayerLog("looking for next menustate");
    // The decision may mark the temple as reached; that counts only once the next state exists.
    TProfileState decided = *profile;
    // The decision works on the copy, while the log lines below still read the player's own
    // profile.
    const TNextScreen next = DecideNextMenuState(decided, ReadHelpPageLevels());
    if (next.kind == TNextScreenKind::SecondTutorial) {
        WritePlayerLog("starting S14 tutorial, second part!");
    } else {
        WritePlayerLog("no tutorial: complevels=" + std::to_string(profile->levelsSolved) +
                       " comptut=" + (profile->secondTutorialPartDone != 0 ? "1" : "0"));
    }
    std::shared_ptr<TAbstractState> state = MakeFlowState(next);
    if (state == nullptr)
        return nullptr;
    // Reached only with a state in hand. If making it failed, the profile still holds the old
    // marker, so the next call decides from the same facts again. Saving is left out when the
    // marker did not change.
    if (decided.templeReached != profile->templeReached) {
        profile->templeReached = decided.templeReached;
        if (TGameProgress* progress = GetProgress())
            progress->SaveProfiles();
    }
    return state;
}

void SetEditorPlayTest(bool playTest)
{
    CurrentGameRun().editorPlayTest = playTest;
}

bool IsEditorPlayTest()
{
    return CurrentGameRun().editorPlayTest;
}

namespace {

// The player whose level is left, the level no longer kept to resume (a lost one starts afresh when it is
// tried again); null when there is none, or when a play-test goes back to the editor (said in `after`).
TProfileState* ProfileLeavingLevel(TAfterLevel& after)
{
    // The play-test check comes before the profile is touched, so testing a level in the editor
    // leaves the player's suspended level as it was.
    if (CurrentGameRun().editorPlayTest) {
        after.backToEditor = true;
        return nullptr;
    }
    TProfileState* profile = GetCurrentProfileState();
    if (profile != nullptr)
        profile->suspendedLevel = -1;
    return profile;
}

} // namespace

std::shared_ptr<TAbstractState> MakeStateAfterLevel(const TProfileState& profile, bool toTemple)
{
    std::shared_ptr<TAbstractState> menuState;
    bool askedMenuState = false;
    // The callback runs when the decision asks for the menu state. The TNextScreen it returns
    // merely satisfies the signature: the flag makes the last line take menuState instead. The
    // flag is needed beside the pointer because GetNextMenuState can return null, and that null
    // must reach the caller rather than turn into a quest level.
    const TNextScreen next = DecideLeaveToNextScreen(profile, toTemple, [&] {
        askedMenuState = true;
        menuState = GetNextMenuState();
        return TNextScreen{TNextScreenKind::Level, std::string(), 0};
    });
    return askedMenuState ? menuState : MakeFlowState(next);
}

TAfterLevel LeaveLevel(bool toTemple)
{
    TAfterLevel after;
    // The suspended level is cleared before the next state is made, because the launcher would
    // otherwise resume it. It stays cleared when the next state turns out null.
    if (TProfileState* profile = ProfileLeavingLevel(after))
        after.next = MakeStateAfterLevel(*profile, toTemple);
    return after;
}

TAfterLevel LeaveLostLevel(TLevelLoss loss, bool tutorialOffered)
{
    TAfterLevel after;
    // Null covers two cases that the caller tells apart by backToEditor: true for a play-test,
    // false when there is no player.
    if (ProfileLeavingLevel(after) == nullptr)
        return after;
    after.next = MakeFlowState(DecideLostLevelScreen(loss, tutorialOffered));
    return after;
}

} // namespace NoNo
