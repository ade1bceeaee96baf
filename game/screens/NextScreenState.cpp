/*
 * Turns a flow decision into a concrete state: pages and the ranking are constructed here,
 * tutorials and levels come from the launcher, and the temple map comes from a registered maker.
 * MakeNextMenuState runs the whole path, from the current profile and help page levels through the
 * decision to the state. The maker is the one piece of state kept here and is shared by all
 * callers.
 */
#include "game/screens/NextScreenState.h"

#include <limits>

#include "engine/foundation/Exceptions.h"
#include "engine/foundation/Service.h"
#include "engine/resources/ResManager.h"
#include "game/model/TempleIndex.h"
#include "game/screens/GameStateLauncher.h"
#include "game/screens/NoNoStateFactory.h"
#include "game/screens/S80_StoryAndHelpScreens.h"
#include "game/screens/S90_Ranking.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {
namespace {

// A function-local static is constructed on first use, so a maker can be registered during static
// initialisation in any order. It stays empty until then.
TTempleSelectionMaker& TempleSelectionMaker()
{
    static TTempleSelectionMaker maker;
    return maker;
}

IGameStateLauncher* Launcher()
{
    return GFX::TService<IGameStateLauncher>::Get();
}

} // namespace

THelpPageLevels ReadHelpPageLevels()
{
    static const char* const kKeys[] = {"s80_hint", "s81_hint", "s82_hint", "s83_hint", "s84_hint", "s85_hint"};
    THelpPageLevels levels;
    // The smallest int32_t marks a level that was not found; all entries keep it when there is no
    // resource manager. An exception other than TGeneralException leaves the function.
    levels.fill(std::numeric_limits<int32_t>::min());
    const GFX::TResManager* resources = GFX::TResManager::GetSingleton();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (resources == nullptr)
            break;
        try {
            levels[i] = resources->GetInt(kKeys[i]);
        } catch (const TGeneralException&) {
            WritePlayerLog(std::string("help page level missing: ") + kKeys[i]);
        }
    }
    return levels;
}

// A later call replaces the earlier maker, and an empty function brings back the factory fallback.
void SetTempleSelectionMaker(TTempleSelectionMaker maker)
{
    TempleSelectionMaker() = std::move(maker);
}

std::shared_ptr<TAbstractState> MakeTempleSelectionState(uint32_t mode)
{
    if (TempleSelectionMaker())
        return TempleSelectionMaker()(mode);
    // The factory path does more than construct: it throws TGeneralException without a current
    // player and raises a current level below 17 to 17. It also takes no mode, so the argument is
    // dropped.
    if (IsAvailableStartScreenKey("s5_templeselection"))
        return TNoNoStateFactory().CreateState("s5_templeselection");
    return nullptr;
}

std::shared_ptr<TAbstractState> MakeProfileLevelState()
{
    const TProfileState* profile = GetCurrentProfileState();
    const TTempleIndex* temples = TTempleIndex::GetSingleton();
    IGameStateLauncher* launcher = Launcher();
    if (profile == nullptr || temples == nullptr || launcher == nullptr)
        return nullptr;
    if (profile->currentLevel < 0 || profile->currentLevel >= temples->GetLevelCount())
        return nullptr;
    return launcher->CreateQuestLevel(temples->GetLevel(profile->currentLevel));
}

std::shared_ptr<TAbstractState> MakeLevelFileState(const std::string& fileName)
{
    IGameStateLauncher* launcher = Launcher();
    // The profile is required although the file name does not depend on it: no level starts
    // without a current player.
    if (launcher == nullptr || GetCurrentProfileState() == nullptr)
        return nullptr;
    return launcher->CreateLevelFromFile(GetLevelsDirectory() + fileName, true);
}

std::shared_ptr<TAbstractState> MakeNextScreenState(const TNextScreen& next)
{
    switch (next.kind) {
    case TNextScreenKind::SecondTutorial:
        return Launcher() != nullptr ? Launcher()->CreateRealTutorial(0) : nullptr;
    case TNextScreenKind::Pages:
        return std::make_shared<S80_StoryAndHelpScreens>(next.page);
    case TNextScreenKind::Level:
        return MakeProfileLevelState();
    case TNextScreenKind::Ranking:
        return std::make_shared<S90_Ranking>();
    case TNextScreenKind::TempleSelection:
        return MakeTempleSelectionState(next.templeMode);
    }
    return nullptr;
}

std::shared_ptr<TAbstractState> MakeNextMenuState()
{
    TProfileState* profile = GetCurrentProfileState();
    if (profile == nullptr)
        return nullptr;
    WritePlayerLog("looking for next menustate");
    // The decision works on the live profile and may move this marker, so the old value has to be
    // read first. The save comes before the state is made, so a new marker stays even when the
    // result is null.
    const int32_t markerBefore = profile->templeReached;
    const TNextScreen next = DecideNextMenuState(*profile, ReadHelpPageLevels());
    if (next.kind == TNextScreenKind::SecondTutorial) {
        WritePlayerLog("starting S14 tutorial, second part!");
    } else {
        WritePlayerLog("no tutorial: complevels=" + std::to_string(profile->levelsSolved) +
                       " comptut=" + std::to_string(profile->secondTutorialPartDone != 0 ? 1 : 0));
    }
    if (profile->templeReached != markerBefore)
        if (TGameProgress* progress = GetProgress())
            progress->SaveProfiles();
    return MakeNextScreenState(next);
}

} // namespace NoNo
