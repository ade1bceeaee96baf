#pragma once

#include <string>

// The game's own folders. Each ends in "/" and is created when missing.
// Linux mapping: save data in $XDG_DATA_HOME/marrowdale/, all-users data in
// $XDG_DATA_HOME/marrowdale/common/.

// The per-user save-data folder (main log, profiles, crash report). Failure to create it shows
// "Fatal error: Could not create save data path!" and raises TFatalException with that text.
std::string GetSaveDataPath();
// The all-users data folder (shared copy of the profiles).
std::string GetCommonDataPath();
// Two-letter code of the active language: "nl", "fr", "de", "it", "pt", "es", "se", otherwise "en".
std::string GetLanguageCode();
void SetLanguageCode(const std::string& code);
