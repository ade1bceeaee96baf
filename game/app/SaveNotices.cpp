#include "game/app/SaveNotices.h"

#include <cerrno>

#include "engine/foundation/Translation.h"

namespace NoNo {
namespace {

// A box shows no tag it does not know, so the placeholder is filled in before.
std::string Filled(std::string text, const std::string& placeholder, const std::string& value)
{
    const std::size_t at = text.find(placeholder);
    if (at != std::string::npos)
        text.replace(at, placeholder.size(), value);
    return text;
}

} // namespace

std::string SaveFailureReason(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC:
    case EDQUOT:
        return GFX::TranslateText("The disk is full.");
    case EFBIG:
        return GFX::TranslateText("The file has reached the size limit set for it.");
    case EACCES:
    case EPERM:
    case EROFS:
        return GFX::TranslateText("The game may not write into its save folder.");
    // A folder where the file belongs, a file where its folder belongs, a link to a device.
    case EISDIR:
    case ENOTDIR:
    case EEXIST:
    case ENOTEMPTY:
    case EINVAL:
        return GFX::TranslateText("Something that is not the game's file stands in its place.");
    default:
        return GFX::TranslateText("The disk reported an error.");
    }
}

TPlayerNotice ProgressNotSavedNotice(int errorNumber)
{
    return {GFX::TranslateText("Progress not saved"),
            Filled(GFX::TranslateText("Your progress could not be saved. <REASON> The game keeps it and tries again "
                                      "at the next save and when you quit."),
                   "<REASON>", SaveFailureReason(errorNumber))};
}

TPlayerNotice QuitWithUnsavedProgressQuestion(int errorNumber)
{
    return {GFX::TranslateText("Quit without saving?"),
            Filled(GFX::TranslateText("Your progress still could not be saved. <REASON> If you quit now, what you "
                                      "did since the last save is lost."),
                   "<REASON>", SaveFailureReason(errorNumber))};
}

std::string TryAgainChoice()
{
    return GFX::TranslateText("Try again");
}

std::string QuitAnywayChoice()
{
    return GFX::TranslateText("Quit anyway");
}

TPlayerNotice ProfilesRestoredNotice(const std::string& damagedFileKeptAs)
{
    return {GFX::TranslateText("Profiles restored"),
            Filled(GFX::TranslateText("The file with the players' progress was damaged. It was kept as <FILE> and "
                                      "the last backup was loaded; progress since then may be missing."),
                   "<FILE>", damagedFileKeptAs)};
}

TPlayerNotice ProfilesFromBackupNotice(const std::string& unreadableFile)
{
    return {GFX::TranslateText("Profiles restored"),
            Filled(GFX::TranslateText("The file with the players' progress, <FILE>, cannot be read. The last backup "
                                      "was loaded; progress since then may be missing."),
                   "<FILE>", unreadableFile)};
}

TPlayerNotice ProfilesUnreadableNotice(const std::vector<std::string>& filesKeptAt)
{
    std::string files;
    for (const std::string& file : filesKeptAt)
        files += (files.empty() ? "" : "\n") + file;
    return {GFX::TranslateText("Saved players unreadable"),
            Filled(GFX::TranslateText("The saved players could not be read, nor could their backup. The damaged "
                                      "files were kept as:\n<FILES>\nA new player can start now."),
                   "<FILES>", files)};
}

TPlayerNotice SettingsNotSavedNotice(const std::string& settingsFile, int errorNumber)
{
    return {GFX::TranslateText("Settings not saved"),
            Filled(Filled(GFX::TranslateText("The settings cannot be saved in <FILE>. <REASON> Changes to them last "
                                             "until you quit."),
                          "<FILE>", settingsFile),
                   "<REASON>", SaveFailureReason(errorNumber))};
}

} // namespace NoNo
