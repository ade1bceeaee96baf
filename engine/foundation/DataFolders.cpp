/*
 * Decides where the game keeps its saved, common and temporary data, creates those folders, and
 * holds the current language code. Folder paths are worked out anew on each call, from the user's
 * data home or else the install path. The Try functions report failure as an empty optional, while
 * their plain counterparts tell the player and throw. Warnings raised before the main log exists
 * wait in a list until TakeFolderWarnings collects them.
 */
#include "engine/foundation/DataFolders.h"

#include <array>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/foundation/Exceptions.h"
#include "engine/foundation/LogFile.h"
#include "engine/foundation/MessageBox.h"
#include "engine/foundation/StringUtils.h"
#include "engine/foundation/SystemHelpers.h"
#include "platform/Folders.h"
#include "platform/PlainFile.h"

namespace {
const char* const kSaveDataFailure = "Fatal error: Could not create save data path!";
const char* const kTempDataFailure = "Fatal error: Could not create temporary data path!";

std::mutex g_languageMutex;
std::string g_languageCode = "en";
std::mutex g_folderWarningsMutex;
std::vector<std::string> g_folderWarnings;

// Creates the game's folder; something else where it belongs is nothing the game made, and is kept
// under another name (told to the main log, or kept for it until it exists) so the folder can be made
// in its place.
bool CreateOwnFolder(const std::string& folder)
{
    if (platform::CreateFolderWithParents(folder))
        return true;
    // Without its final slash the path can name a plain file, which is what has to be moved. The
    // root "/" alone is left as it is.
    const std::string path = folder.size() > 1 && folder.back() == '/' ? folder.substr(0, folder.size() - 1) : folder;
    const std::string aside = platform::MoveAsideUnlessFolder(path);
    // An empty name means that nothing was moved, so the folder failed for another reason and a
    // second attempt here would not help.
    if (aside.empty())
        return false;
    const std::string warning =
        "WARNING: " + path + " was no folder; it is kept as " + aside + " and the folder made in its place";
    if (TMainLogFile* log = TMainLogFile::GetSingleton()) {
        log->WriteLine(warning);
    } else {
        const std::lock_guard<std::mutex> lock(g_folderWarningsMutex);
        g_folderWarnings.push_back(warning);
    }
    return platform::CreateFolderWithParents(folder);
}

std::string GameDataFolder()
{
    const std::string dataHome = platform::GetUserDataHome();
    // The data home must end in a slash, as the name is appended directly. An empty result tells
    // both callers to use the install path, where saved and common data then share one folder.
    return dataHome.empty() ? std::string() : dataHome + "marrowdale/";
}

std::string SaveDataFolder()
{
    const std::string folder = GameDataFolder();
    return folder.empty() ? GetInstallPath() : folder;
}

std::string CommonDataFolder()
{
    const std::string folder = GameDataFolder();
    return folder.empty() ? GetInstallPath() : folder + "common/";
}

// The box comes before the exception so that the player sees the reason first. Because this never
// returns, the callers that end with it need no return value.
[[noreturn]] void AbandonStartUp(const char* message)
{
    ShowMessageBox(message, "", GFX::MessageBoxButtons::Ok);
    throw TFatalException(message);
}

bool IsKnownLanguageCode(const std::string& code)
{
    // These are the game's own codes, not always those of a locale: Swedish is "se" here and "sv"
    // in a locale name.
    static const std::array<const char*, 8> codes = {"de", "en", "es", "fr", "nl", "se", "it", "pt"};
    for (const char* known : codes) {
        // One side is a std::string, so this compares the characters and not the pointers. Case
        // counts: "EN" is not known.
        if (code == known)
            return true;
    }
    return false;
}
} // namespace

std::optional<std::string> GFX::TryGetSaveDataPath()
{
    const std::string folder = SaveDataFolder();
    // A second attempt covers a parent made or removed by someone else at the same moment.
    if (CreateOwnFolder(folder) || CreateOwnFolder(folder)) {
        // The main log, the profiles and the crash report are nobody else's business, also in a
        // folder an older version made open to everyone.
        platform::RestrictFolderToOwner(folder);
        return folder;
    }
    return std::nullopt;
}

std::string GetSaveDataPath()
{
    if (std::optional<std::string> folder = GFX::TryGetSaveDataPath())
        return *folder;
    AbandonStartUp(kSaveDataFailure);
}

// Makes a single attempt and, unlike the save folder's function, does not change who may open the
// folder.
std::optional<std::string> GFX::TryGetCommonDataPath()
{
    const std::string folder = CommonDataFolder();
    if (!CreateOwnFolder(folder))
        return std::nullopt;
    return folder;
}

std::string GetCommonDataPath()
{
    if (std::optional<std::string> folder = GFX::TryGetCommonDataPath())
        return *folder;
    AbandonStartUp(kSaveDataFailure);
}

std::vector<std::string> GFX::TakeFolderWarnings()
{
    const std::lock_guard<std::mutex> lock(g_folderWarningsMutex);
    // Hands over the list and leaves an empty one under the same lock, so each warning is given
    // out once.
    return std::exchange(g_folderWarnings, {});
}

std::string GFX::ChooseTempDataPath(const std::string& candidate)
{
    const std::string probe = candidate + "dummy.txt";
    // An empty candidate is ruled out first, since the probe would otherwise be a bare file name
    // in the working directory. Being able to create a new file is the test here, not the mere
    // existence of the folder.
    if (!candidate.empty() && platform::ProbeNewFile(probe, "dummystring"))
        return candidate;
    // The fallback is created but not probed; if even that fails, the start ends here.
    const std::string fallback = GetTempPathString() + GetTranslatedGameName() + "temp/";
    if (!platform::CreateFolderWithParents(fallback))
        AbandonStartUp(kTempDataFailure);
    return fallback;
}

std::string GetLanguageCode()
{
    const std::lock_guard<std::mutex> lock(g_languageMutex);
    // Returns a copy made under the lock, so a later change of language does not touch the string
    // the caller holds.
    return g_languageCode;
}

void GFX::SetLanguageCode(const std::string& code)
{
    const std::lock_guard<std::mutex> lock(g_languageMutex);
    // An unknown code becomes "en" without an error, so the stored code is always one of the known
    // eight.
    g_languageCode = IsKnownLanguageCode(code) ? code : "en";
}

// Gives an empty string for an unknown code, not "en", so that the caller can tell an unusable
// override from a choice of English.
std::string GFX::LanguageCodeFromOverride(const std::string& overrideText)
{
    return IsKnownLanguageCode(overrideText) ? overrideText : std::string();
}

std::string GFX::LanguageCodeFromLocaleName(const std::string& localeName)
{
    // Only the language part counts: "pt_BR.UTF-8@euro" -> "pt".
    const std::string language = localeName.substr(0, localeName.find_first_of("_.@"));
    // Maps locale languages to the game's codes. Catalan gets Spanish and Corsican gets French, as
    // neither has a code of its own here. A name without any separator is compared whole, and one
    // that is not listed, such as "C", ends as "en".
    static const std::array<std::pair<const char*, const char*>, 10> languages = {{{"de", "de"},
                                                                                   {"es", "es"},
                                                                                   {"ca", "es"},
                                                                                   {"fr", "fr"},
                                                                                   {"co", "fr"},
                                                                                   {"nl", "nl"},
                                                                                   {"it", "it"},
                                                                                   {"pt", "pt"},
                                                                                   {"sv", "se"},
                                                                                   {"en", "en"}}};
    for (const auto& [name, code] : languages) {
        if (language == name)
            return code;
    }
    return "en";
}
