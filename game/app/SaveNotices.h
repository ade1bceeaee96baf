#pragma once

#include <string>
#include <vector>

namespace NoNo {

// What the player is told when the progress cannot be saved, or had to come from the backup. Every
// text is translated; the reason comes from the system's error number.
struct TPlayerNotice
{
    std::string title;
    std::string message;
};

// A path as the player reads it in a box: the home folder as "~", and a line break after a "/" where a
// line would grow too long.
std::string ShownPath(const std::string& path, std::string home);
std::string ShownPath(const std::string& path);
// A sentence on why a save failed, for the error number (0: no known reason).
std::string SaveFailureReason(int errorNumber);
// The progress stays in memory; the game tries again at the next save and at quit.
TPlayerNotice ProgressNotSavedNotice(int errorNumber);
// Asked when the player quits with progress that still cannot be saved: the first choice tries
// again, the second quits.
TPlayerNotice QuitWithUnsavedProgressQuestion(int errorNumber);
std::string TryAgainChoice();
std::string QuitAnywayChoice();
// The damaged profile file was kept under that name and the backup loaded.
TPlayerNotice ProfilesRestoredNotice(const std::string& damagedFileKeptAs);
// The profile file at that path cannot be read (it stays there) and the backup was loaded.
TPlayerNotice ProfilesFromBackupNotice(const std::string& unreadableFile);
// No saved player could be read; the unreadable files lie at those paths now.
TPlayerNotice ProfilesUnreadableNotice(const std::vector<std::string>& filesKeptAt);
// The settings cannot be saved in that file; this run keeps them in memory.
TPlayerNotice SettingsNotSavedNotice(const std::string& settingsFile, int errorNumber);

} // namespace NoNo
