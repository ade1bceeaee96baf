#include "game/screens/LevelEditorFlag.h"

#include "engine/foundation/GameControl.h"

namespace NoNo {

// The game control holds the flag beside its engine interface.
static ILevelEditorFlagHolder* GetFlagHolder()
{
    return dynamic_cast<ILevelEditorFlagHolder*>(GFX::TService<GFX::IGameControl>::Get());
}

void SetLevelEditorFlag()
{
    if (ILevelEditorFlagHolder* holder = GetFlagHolder())
        holder->SetEditorFlag();
}

bool IsLevelEditorFlagSet()
{
    const ILevelEditorFlagHolder* holder = GetFlagHolder();
    return holder != nullptr && holder->IsEditorFlagSet();
}

} // namespace NoNo
