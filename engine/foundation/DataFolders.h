#pragma once

#include <optional>
#include <string>
#include <vector>

// The game's own folders. Each ends in "/" and is created when missing.
// Linux mapping: save data in $XDG_DATA_HOME/marrowdale/, all-users data in
// $XDG_DATA_HOME/marrowdale/common/ (the user's data home, default ~/.local/share/); both fall back
// to the install folder when no data home can be found (no XDG_DATA_HOME, no home folder).

// Something other than a folder where one of these folders belongs (a file, a pipe, a link to a device)
// is kept under the folder's name + ".bad" and the folder made in its place (see TakeFolderWarnings).

// The per-user save-data folder (main log, profiles, crash report), computed on every call.
// Failure to create it (two attempts) shows "Fatal error: Could not create save data path!" and
// raises TFatalException with that text.
std::string GetSaveDataPath();
// The all-users data folder (shared copy of the profiles). One creation attempt; failure is
// reported as for the save-data folder.
std::string GetCommonDataPath();

// Two-letter code of the active language: "nl", "fr", "de", "it", "pt", "es", "se", otherwise "en".
std::string GetLanguageCode();

namespace GFX {

// The same folder without the message box and the fatal road, for the fatal-error road itself:
// nothing when the folder cannot be created.
std::optional<std::string> TryGetSaveDataPath();
// The all-users data folder without the message box and the fatal road: nothing when it cannot be
// created (even with whatever stood in its place set aside). The game then keeps no shared copy of the
// profiles.
std::optional<std::string> TryGetCommonDataPath();

// The lines for the main log about what was set aside to make the folders above, since the last call.
std::vector<std::string> TakeFolderWarnings();

// The temporary-data folder to use, given the stored (or default) one: when "dummystring" can be
// written to a new file "dummy.txt" in it (removed again; a link, pipe or stale file of that name is
// replaced, never written through or waited on) it stays; otherwise the system temporary folder +
// translated game name + "temp/", created when missing. Failure to create that shows
// "Fatal error: Could not create temporary data path!" and raises TFatalException with that text.
std::string ChooseTempDataPath(const std::string& candidate);

// Sets the active language's code; anything but the codes above counts as English.
void SetLanguageCode(const std::string& code);

// The code a language override names ("de", "en", "es", "fr", "nl", "se", "it", "pt", exact and
// case-sensitive), or the empty text when it names none of them.
std::string LanguageCodeFromOverride(const std::string& overrideText);

// The code for a POSIX locale name of the system ("de_AT.UTF-8", "ca_ES", "sv_FI@euro"…): every
// German, Spanish (and Catalan), French (and Corsican), Dutch, Italian, Portuguese and Swedish
// variant gives its language; everything else "en".
std::string LanguageCodeFromLocaleName(const std::string& localeName);

} // namespace GFX
