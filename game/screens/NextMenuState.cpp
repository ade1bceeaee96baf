/*
 * Picks the state that follows the temple screen in three stages: the flow decides on a copy of
 * the current profile, that decision is turned into a state, and only then is the temple marker
 * copied back and saved. A null at any stage ends the call with the live profile as it was.
 */
#include "game/screens/NextMenuState.h"

#include "engine/foundation/Service.h"
#include "engine/resources/ResManager.h"
#include "game/model/TempleIndex.h"
#include "game/screens/GameStateLauncher.h"
#include "game/screens/S5_TempleSelection.h"
#include "game/screens/ScreenFlow.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {
namespace {

// Gives -1 both without a resource manager and on any exception from the lookup, so one absent
// level cannot stop the whole decision.
int32_t HelpPageLevel(const char* key)
{
    const GFX::TResManager* resources = GFX::TResManager::GetSingleton();
    if (resources == nullptr)
        return -1;
    try {
        return resources->GetInt(key);
    } catch (...) {
        // A data set without that page's level shows the page nowhere.
        return -1;
    }
}

std::shared_ptr<TAbstractState> MakeDecidedState(const TNextScreen& next, const TProfileState& profile)
{
    // Handled before the launcher is fetched, so the temple map can be made even while no launcher
    // is registered.
    if (next.kind == TNextScreenKind::TempleSelection)
        return std::make_shared<S5_TempleSelection>(int32_t(next.templeMode));
    IGameStateLauncher* launcher = GFX::TService<IGameStateLauncher>::Get();
    if (launcher == nullptr)
        return nullptr;
    switch (next.kind) {
    case TNextScreenKind::SecondTutorial:
        return launcher->CreateRealTutorial(0);
    case TNextScreenKind::Pages:
        return launcher->CreateByKey(next.page);
    case TNextScreenKind::Ranking:
        return launcher->CreateByKey("S90_ranking");
    case TNextScreenKind::Level: {
        const TTempleIndex* temples = TTempleIndex::GetSingleton();
        // The level count itself is already out of range: with 40 levels, index 39 is the last one
        // accepted.
        if (temples == nullptr || profile.currentLevel < 0 || profile.currentLevel >= temples->GetLevelCount())
            return nullptr;
        return launcher->CreateQuestLevel(temples->GetLevel(profile.currentLevel));
    }
    default:
        return nullptr;
    }
}

} // namespace

std::shared_ptr<TAbstractState> GetNextMenuState()
{
    TProfileState* profile = GetCurrentProfileState();
    if (profile == nullptr)
        return nullptr;
    const THelpPageLevels helpLevels = {HelpPageLevel("s80_hint"), HelpPageLevel("s81_hint"),
                                        HelpPageLevel("s82_hint"), HelpPageLevel("s83_hint"),
                                        HelpPageLevel("s84_hint"), HelpPageLevel("s85_hint")};
    // The decision may mark the temple as reached; that counts only once the next state exists.
    TProfileState decided = *profile;
    const TNextScreen next = DecideNextMenuState(decided, helpLevels);
    std::shared_ptr<TAbstractState> state = MakeDecidedState(next, decided);
    if (state == nullptr)
        return nullptr;
    // Only the temple marker is carried over; whatever else the decision altered in the copy is
    // dropped. An unchanged marker skips the save.
    if (decided.templeReached != profile->templeReached) {
        profile->templeReached = decided.templeReached;
        if (TGameProgress* progress = GetProgress())
            progress->SaveProfiles();
    }
    return state;
}

} // namespace NoNo
