#include "game/play/states/LevelProfile.h"

#include "game/model/ProfileState.h"
#include "game/screens/FlowScreens.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

TLevelProfile::TLevelProfile()
{
    // A play-test of the editor plays on a copy of the player: nothing of the real profile changes.
    if (IsEditorPlayTest()) {
        TProfileState* player = GetCurrentProfileState();
        m_testProfile =
            player != nullptr ? std::make_unique<TProfileState>(*player) : std::make_unique<TProfileState>();
    }
}

TLevelProfile::~TLevelProfile() = default;

TProfileState* TLevelProfile::Get() const
{
    return m_testProfile ? m_testProfile.get() : GetCurrentProfileState();
}

} // namespace NoNo
