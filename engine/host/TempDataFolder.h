#pragma once

#include <string>

#include "engine/foundation/SystemHelpers.h"

class TMyRegistrySettings;

namespace GFX {

// The temporary-data folder, kept in the setting "tempdatapath": chosen when made (a stored folder that
// can no longer be written is replaced) and registered as the folder until this goes, which must be
// before the settings store does. The fatal-error road is told both times.
class TTempDataFolder final : private ITempDataPathProvider
{
public:
    explicit TTempDataFolder(TMyRegistrySettings& settings);
    ~TTempDataFolder() override;

    TTempDataFolder(const TTempDataFolder&) = delete;
    TTempDataFolder& operator=(const TTempDataFolder&) = delete;

private:
    std::string CurrentTempDataPath() const override;

    TMyRegistrySettings& m_settings;
};

} // namespace GFX
