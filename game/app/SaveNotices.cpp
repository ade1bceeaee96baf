/*
 * Builds the titles and texts of the boxes that tell the player about failed saves and damaged
 * profile files. A builder translates the whole sentence with its placeholder still in it, then
 * fills in the path or the reason, so the text looked up stays the same whatever the value is.
 * Paths pass through ShownPath and error numbers through SaveFailureReason on the way in. No state
 * is kept and no box is opened here: the caller gets finished strings.
 */
#include "game/app/SaveNotices.h"

#include <cerrno>

#include "engine/foundation/Translation.h"
#include "platform/Folders.h"

namespace NoNo {
namespace {

// A box shows no tag it does not know, so the placeholder is filled in before.
std::string Filled(std::string text, const std::string& placeholder, const std::string& value)
{
    const std::size_t at = text.find(placeholder);
    // Only the first occurrence is filled; a translation without the placeholder comes back
    // unchanged, and the value is then not shown.
    if (at != std::string::npos)
        text.replace(at, placeholder.size(), value);
    return text;
}

} // namespace

std::string ShownPath(const std::string& path, std::string home)
{
    // "/home/ann/" and "/home/ann" must shorten alike. A home of just "/" keeps its one character
    // and, like an empty one, is never turned into "~" below.
    while (home.size() > 1 && home.back() == '/')
        home.pop_back();
    std::string shown = path;
    // Matching with the "/" added keeps "/home/annex" from becoming "~ex" when the home is
    // "/home/ann".
    if (home.size() > 1 && (path == home || path.rfind(home + "/", 0) == 0))
        shown = "~" + path.substr(home.size());
    // A path has no blank to wrap at: a long one is broken after a "/", so that it stays inside the box.
    constexpr std::size_t kLongestLine = 40;
    std::string broken;
    std::size_t lineLength = 0;
    for (std::size_t start = 0; start < shown.size();) {
        const std::size_t slash = shown.find('/', start);
        // A piece runs up to and including its "/", so it holds at least one character and the
        // loop always moves on.
        const std::size_t end = slash == std::string::npos ? shown.size() : slash + 1;
        // With 30 characters on the line a piece of 10 still fits, while one of 11 starts a new
        // line. A single piece longer than the limit stays whole, and no break is put before the
        // first piece.
        if (lineLength > 0 && lineLength + (end - start) > kLongestLine) {
            broken += '\n';
            lineLength = 0;
        }
        broken += shown.substr(start, end - start);
        lineLength += end - start;
        start = end;
    }
    return broken;
}

std::string ShownPath(const std::string& path)
{
    return ShownPath(path, platform::GetHomeFolder());
}

std::string SaveFailureReason(int errorNumber)
{
    // Several error numbers share a sentence, so the player reads a cause rather than a code; 0
    // and unlisted numbers end in the default.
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

// The answers' labels come separately from the question, as a TPlayerNotice holds only a title and
// a message.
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
                   "<FILE>", ShownPath(damagedFileKeptAs))};
}

TPlayerNotice ProfilesFromBackupNotice(const std::string& unreadableFile)
{
    return {GFX::TranslateText("Profiles restored"),
            Filled(GFX::TranslateText("The file with the players' progress, <FILE>, cannot be read. The last backup "
                                      "was loaded; progress since then may be missing."),
                   "<FILE>", ShownPath(unreadableFile))};
}

TPlayerNotice ProfilesUnreadableNotice(const std::vector<std::string>& filesKeptAt)
{
    // All of them lie in the player's save folder: it is named once, the files by their names.
    std::string folder;
    std::string names;
    for (const std::string& file : filesKeptAt) {
        const std::size_t slash = file.rfind('/');
        // The first path with a folder in it names the folder for all: "/s/a" and "/s/b" give
        // "/s/" and the names "a" and "b" on two lines.
        if (folder.empty())
            folder = slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
        names += (names.empty() ? "" : "\n") + (slash == std::string::npos ? file : file.substr(slash + 1));
    }
    // The folder keeps its closing "/", so one inside the home reads like "~/save/".
    return {GFX::TranslateText("Saved players unreadable"),
            Filled(Filled(GFX::TranslateText("The saved players and their backup cannot be read. The damaged files "
                                             "were kept in <FOLDER>\n<FILES>\nA new player can start now."),
                          "<FOLDER>", ShownPath(folder)),
                   "<FILES>", names)};
}

TPlayerNotice SettingsNotSavedNotice(const std::string& settingsFile, int errorNumber)
{
    // The inner call puts in the path, the outer one the reason; each looks for its own
    // placeholder.
    return {GFX::TranslateText("Settings not saved"),
            Filled(Filled(GFX::TranslateText("The settings cannot be saved in <FILE>. <REASON> Changes to them last "
                                             "until you quit."),
                          "<FILE>", ShownPath(settingsFile)),
                   "<REASON>", SaveFailureReason(errorNumber))};
}

} // namespace NoNo
