/*
 * Leads out of a finished level by changing the owner's state or stepping back in its history.
 * States are made by key through the factory, and the main menu serves as the fallback on both
 * ways out.
 */
#include "game/play/rules/LevelExits.h"

#include "engine/foundation/State.h"
#include "engine/foundation/StateFactory.h"
#include "engine/foundation/StateManager.h"
#include "game/model/GameProgress.h"
#include "game/screens/FlowScreens.h"
#include "game/screens/NoNoStateFactory.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

std::shared_ptr<TAbstractState> LevelExitStateByKey(const std::string& key)
{
    if (!IsAvailableStartScreenKey(key))
        return nullptr;
    if (GFX::TStateFactory* factory = GFX::TStateFactory::GetSingleton())
        return factory->CreateState(key);
    TNoNoStateFactory factory;
    return factory.CreateState(key);
}

void FollowAfterLevel(TAbstractState& owner, const TAfterLevel& after)
{
    if (after.backToEditor) {
        // The editor that started the test lies below the level in the history.
        if (auto* history = dynamic_cast<THistoryStateManager*>(owner.GetManager());
            history != nullptr && history->GetHistorySize() >= 2) {
            // With two or more states in the history, removing the level uncovers the one below
            // it.
            history->PopState();
            return;
        }
        // A key the factory cannot serve now yields null, and the owner then stays in its state.
        if (auto menu = LevelExitStateByKey("s3_mainmenu"))
            owner.ChangeState(menu);
        return;
    }
    // The profiles are saved before the state changes, and only when there is a current one.
    if (TGameProgress* progress = GetProgress(); progress != nullptr && GetCurrentProfileState() != nullptr)
        progress->SaveProfiles();
    std::shared_ptr<TAbstractState> next = after.next;
    if (!next)
        next = LevelExitStateByKey("s3_mainmenu");
    if (next)
        owner.ChangeState(next);
}

} // namespace NoNo
