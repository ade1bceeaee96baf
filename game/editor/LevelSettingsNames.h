#pragma once

#include <cstdint>
#include <string>

namespace NoNo {

// The names the settings dialog lists for the game modes ("gmS41_Regular" … "gmS48_BonusCollapse")
// and the trap autosolve modes ("taNoAutosolve" … "taAutoSolveNextField"). A number without a name
// gives the empty text; a text that is no name, exactly as written, gives 0.
std::string GameModeToName(int32_t mode);
int32_t GameModeFromName(const std::string& name);
std::string TrapAutosolveModeToName(int32_t mode);
int32_t TrapAutosolveModeFromName(const std::string& name);

} // namespace NoNo
