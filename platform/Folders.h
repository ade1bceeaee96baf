#pragma once

#include <string>
#include <vector>

// The user's and the program's folders on Linux, and the few file-system questions the game asks.
// Every folder returned ends in "/" (or is empty when it cannot be determined). The XDG variables
// are honoured as the base-directory convention says: a relative value is ignored.
namespace platform {
// Appends "/" unless the text is empty or already ends in one.
std::string WithTrailingSlash(std::string folder);

// The folder of the running program (the target of /proc/self/exe, symbolic links resolved).
std::string GetExecutableFolder();
std::string GetCurrentFolder();

// $HOME, else the home folder of the user's password entry.
std::string GetHomeFolder();
// $XDG_DATA_HOME, else home + ".local/share/".
std::string GetUserDataHome();
// $XDG_CACHE_HOME, else home + ".cache/".
std::string GetUserCacheHome();
// $XDG_CONFIG_HOME, else home + ".config/".
std::string GetUserConfigHome();
// $TMPDIR when absolute, else "/tmp/".
std::string GetSystemTempFolder();

bool PathExists(const std::string& path);
bool IsFolder(const std::string& path);
bool IsRegularFile(const std::string& path);

// Creates the folder and every missing parent (new ones private to the user, mode 0700).
// True when the folder exists afterwards, whether it was made now or before.
bool CreateFolderWithParents(const std::string& path);
// Makes the folder readable by its owner only (0700), as private data needs; false on failure.
bool RestrictFolderToOwner(const std::string& path);
// Creates the file empty, or empties it, readable and writable by its owner only (0600), also when
// it existed with a wider mode; false on failure.
bool CreatePrivateFile(const std::string& path);

// Names (not paths) in the folder of folderAndPattern whose names match its last component, a
// shell wildcard pattern ("*", "?", "[…]"; case-sensitive, "*" also matches names starting with
// "."), in byte order. Wildcards in the folder part are taken literally. Nothing when the folder
// cannot be read.
std::vector<std::string> FindMatchingNames(const std::string& folderAndPattern);
} // namespace platform
