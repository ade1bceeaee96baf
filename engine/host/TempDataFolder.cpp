/*
 * Settles on a folder for temporary data, saves it in the settings and offers it as a service for
 * as long as the object lives.
 */
#include "engine/host/TempDataFolder.h"

#include "engine/foundation/DataFolders.h"
#include "engine/foundation/FatalErrorRoad.h"
#include "engine/foundation/Service.h"
#include "engine/foundation/Settings.h"

namespace GFX {

TTempDataFolder::TTempDataFolder(TMyRegistrySettings& settings) : m_settings(settings)
{
    m_settings.Register("tempdatapath", GetAppDataPath());
    const std::string stored = m_settings.Get("tempdatapath");
    const std::string chosen = GFX::ChooseTempDataPath(stored);
    // When the choice equals the stored folder, nothing is written.
    if (chosen != stored)
        m_settings.Set("tempdatapath", chosen);
    GFX::TService<GFX::ITempDataPathProvider>::Register(*this);
    GFX::RefreshFatalErrorRoad();
}

TTempDataFolder::~TTempDataFolder()
{
    // Withdrawn first, so the refresh no longer meets this provider.
    GFX::TService<GFX::ITempDataPathProvider>::Withdraw(*this);
    GFX::RefreshFatalErrorRoad();
}

std::string TTempDataFolder::CurrentTempDataPath() const
{
    return m_settings.Get("tempdatapath");
}

} // namespace GFX
