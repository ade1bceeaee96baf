#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Where the game is, what the machine is, and a few system services. Folders end in "/".

std::string GetInstallPath();
std::string GetAppDataPath();
std::string GetTempPathString();
bool FileExists(const std::string& path);
// Free megabytes (2^20 bytes) for the user on the path's file system; the empty path means
// the temporary-data folder. -1 (all bits set) when the system cannot tell.
int64_t GetFreeDiskSpaceMB(const std::string& path);
void AddMatchingFileNames(const std::string& folder, const std::string& pattern, std::vector<std::string>& names);

int GetScreenColorDepth();
std::string GetSystemInformationText();
std::string GetVersionString();
std::string GetTranslatedGameName();

void SleepMilliseconds(int64_t milliseconds);
void OpenUrlInBrowser(const std::string& address, bool suppressErrors, const std::string& query);
std::string LoadUnitTestFixture(const std::string& testName);
