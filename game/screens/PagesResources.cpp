/*
 * Loads the pages' pictures on demand, with a single picture standing for the whole script: once
 * rang1.bmp is known, further calls return at once.
 */
#include "game/screens/PagesResources.h"

#include "engine/foundation/LogFile.h"
#include "engine/host/GameBase.h"
#include "engine/resources/ResManager.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

void EnsurePagesResources()
{
    const GFX::TResManager* resources = GFX::TResManager::GetSingleton();
    GFX::TGameBase* host = GetScreenHost();
    if (resources == nullptr || host == nullptr || resources->HasResource("rang1.bmp"))
        return;
    // A result of 0 counts as failure and is only logged; the caller carries on without the
    // pictures.
    if (host->BuildResources(kPagesResourceScript, false, GetScreenScale(), nullptr, false) == 0.0f)
        if (TMainLogFile* log = TMainLogFile::GetSingleton())
            log->WriteLine(std::string("The pages' pictures could not be loaded: ") + kPagesResourceScript);
}

} // namespace NoNo
