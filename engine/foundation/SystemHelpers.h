#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Where the game is, what the machine is, and a few system services. Folders end in "/".

// The folder of the running program, computed at the first call and kept for the run; the
// fallback folder when the program's own path cannot be read.
std::string GetInstallPath();
// The current working folder (there is no stored install location on Linux).
std::string GetInstallPathFallback();
// $XDG_CACHE_HOME/ (default ~/.cache/), created when missing; the system temporary folder when
// it cannot be found or created.
std::string GetAppDataPath();
// $TMPDIR/ when set to an absolute folder, else "/tmp/".
std::string GetTempPathString();
// True when a file or a folder exists at the path.
bool FileExists(const std::string& path);

// Free megabytes (2^20 bytes, rounded down) for the user on the path's file system; the empty
// path means the temporary-data folder. -1 (all bits set) when the system cannot tell, for
// example for a missing path; the crash handler reads that, compared unsigned, as plenty.
int64_t GetFreeDiskSpaceMB(const std::string& path);
// Appends the names of the entries matching folder + pattern (a shell wildcard in the last
// component, case-sensitive) that are not yet in the list, in byte order of the names.
void AddMatchingFileNames(const std::string& folder, const std::string& pattern, std::vector<std::string>& names);

// Bits per pixel of the desktop: what the installed provider (the SDL host) reports, else 32.
int GetScreenColorDepth();
// The six-line system description of the log header and the crash report.
std::string GetSystemInformationText();
// The version text: the build number's decimal digits read as octal, split into major (thousands)
// and minor part; "1.402" for this build.
std::string GetVersionString();
// The game name through the catalog active at the first call; kept for the rest of the run.
std::string GetTranslatedGameName();

void SleepMilliseconds(int64_t milliseconds);
// Opens address (plus "?" and the URL-encoded query when the query is not empty) in the user's
// browser through xdg-open. When that cannot start, writes "temp.html" (a page forwarding to the
// address) into the temporary-data folder and tries the first program named in $BROWSER, then
// x-www-browser and sensible-browser, each with the address as its one argument (never a shell).
// When none starts, tells the player the address in a message box unless suppressErrors is set.
void OpenUrlInBrowser(const std::string& address, bool suppressErrors, const std::string& query);
// The expected output of an engine self-test: install folder + "../unittestfixtures/" + name +
// "-expectedoutput.txt", else install folder + "unittestfixtures/…". A missing file is fatal.
std::string LoadUnitTestFixture(const std::string& testName);

namespace GFX {

// What GetScreenColorDepth reports: the host registers itself as a TService<IScreenColorDepthProvider>
// once it knows the desktop's depth; without one the depth is 32.
class IScreenColorDepthProvider
{
public:
    virtual ~IScreenColorDepthProvider() = default;

    virtual int ScreenColorDepth() const = 0;
};

// GetVersionString for another build number.
std::string VersionStringFromBuildNumber(int buildNumber);

// The temporary-data folder is a setting of the game base; it registers itself as a
// TService<ITempDataPathProvider> once its settings store exists and withdraws before the store goes.
// Without one (and in a crash that comes earlier) the folder is GetAppDataPath().
class ITempDataPathProvider
{
public:
    virtual ~ITempDataPathProvider() = default;

    virtual std::string CurrentTempDataPath() const = 0;
};
std::string GetCurrentTempDataPath();

// A pixel format's depth as the game counts it: a 16-bit format is 16 with the 5-6-5 red mask
// 0xF800 and 15 otherwise; any other depth is its bit count.
int ScreenColorDepthFromFormat(int bitsPerPixel, uint32_t redMask);

// Distribution name and kernel, each followed by one blank; empty when neither can be read.
std::string GetOperatingSystemVersionText();

} // namespace GFX
