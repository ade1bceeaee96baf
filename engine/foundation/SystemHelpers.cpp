/*
 * Answers questions about the machine and the installation, waits, and opens web pages, mostly by
 * asking the platform layer and adding a fallback. Where a service is registered for the temporary
 * folder or the colour depth, its answer wins over the default here. Folder functions return
 * strings to which callers append file names directly, so these have to end in a separator. The
 * install path and the translated game name are worked out at the first call and kept.
 */
#include "engine/foundation/SystemHelpers.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "engine/foundation/MessageBox.h"
#include "engine/foundation/Service.h"
#include "engine/foundation/SleepReplacement.h"
#include "engine/foundation/StringList.h"
#include "engine/foundation/StringUtils.h"
#include "engine/foundation/Translation.h"
#include "platform/Environment.h"
#include "platform/Folders.h"
#include "platform/ProcessSpawn.h"
#include "platform/SystemInfo.h"

namespace {
// The build number whose decimal digits, read as octal, give the version (2572 -> 1402 -> 1.402).
constexpr int kBuildNumber = 2572;

bool StartBrowser(const std::string& program, const std::string& address)
{
    // An empty program name is normal here: it is what an unset BROWSER variable leads to.
    return !program.empty() && platform::SpawnDetached(program, {address});
}
} // namespace

std::string GetInstallPath()
{
    // Worked out once, so a later change of the current folder does not move the install path,
    // even when the fallback supplied it.
    static const std::string installPath = [] {
        const std::string folder = platform::GetExecutableFolder();
        return folder.empty() ? GetInstallPathFallback() : folder;
    }();
    return installPath;
}

std::string GetInstallPathFallback()
{
    const std::string folder = platform::GetCurrentFolder();
    return folder.empty() ? std::string("./") : folder;
}

std::string GetAppDataPath()
{
    const std::string folder = platform::GetUserCacheHome();
    // The folder is created on demand; if there is none or it cannot be made, the system's
    // temporary folder takes its place.
    if (folder.empty() || !platform::CreateFolderWithParents(folder))
        return GetTempPathString();
    return folder;
}

std::string GetTempPathString()
{
    return platform::GetSystemTempFolder();
}

bool FileExists(const std::string& path)
{
    return platform::PathExists(path);
}

std::string GFX::GetCurrentTempDataPath()
{
    if (const GFX::ITempDataPathProvider* provider = GFX::TService<GFX::ITempDataPathProvider>::Get())
        return provider->CurrentTempDataPath();
    return GetAppDataPath();
}

int64_t GetFreeDiskSpaceMB(const std::string& path)
{
    // An empty path asks about the folder that currently holds the temporary data.
    return platform::GetFreeDiskSpaceMB(path.empty() ? GFX::GetCurrentTempDataPath() : path);
}

void AddMatchingFileNames(const std::string& folder, const std::string& pattern, std::vector<std::string>& names)
{
    // Folder and pattern are joined as they are, so the folder needs its trailing separator.
    for (const std::string& name : platform::FindMatchingNames(folder + pattern)) {
        // Names already in the list are kept and not added twice, so several folders can be
        // gathered into one list by repeated calls.
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
}

int GFX::ScreenColorDepthFromFormat(int bitsPerPixel, uint32_t redMask)
{
    // Two layouts share 16 bits per pixel. Red mask 0xF800 is five bits at the top, the 5-6-5
    // layout with 16 colour bits; any other mask is taken as 15.
    if (bitsPerPixel == 16)
        return redMask == 0xF800 ? 16 : 15;
    return bitsPerPixel;
}

int GetScreenColorDepth()
{
    if (const GFX::IScreenColorDepthProvider* provider = GFX::TService<GFX::IScreenColorDepthProvider>::Get())
        return provider->ScreenColorDepth();
    return 32;
}

std::string GFX::GetOperatingSystemVersionText()
{
    return platform::ReadOperatingSystemText();
}

std::string GetSystemInformationText()
{
    const platform::MemoryStatus memory = platform::ReadMemoryStatus();
    const platform::CpuDescription cpu = platform::ReadCpuDescription();
    std::string text;
    text += " Version: " + GetTranslatedGameName() + " " + GetVersionString() + "\n";
    text += " Free Disk Space: " + IntToString(GetFreeDiskSpaceMB(GetTempPathString())) + " MB\n";
    text += " OS Version: " + GFX::GetOperatingSystemVersionText() + "\n";
    // Shifting right by 20 divides by 1048576: 8589934592 bytes are shown as 8192MB.
    text += " Physical RAM: " + IntToString(static_cast<int64_t>(memory.totalPhysicalBytes >> 20)) + "MB\n";
    text += " Current RAM Load: " + IntToString(memory.loadPercent) + "%\n";
    text += " CPU: " + cpu.name + " " + cpu.identifier + " " + IntToString(cpu.megahertz) + " MHz \n\n";
    return text;
}

std::string GFX::VersionStringFromBuildNumber(int buildNumber)
{
    int64_t value = 0;
    // Each decimal digit is taken as an octal one: 2572 runs through 2, 21, 175 and 1402. The sign
    // is dropped, after widening to 64 bits because the smallest int has no positive counterpart.
    for (const char digit : std::to_string(buildNumber < 0 ? -static_cast<int64_t>(buildNumber) : buildNumber))
        value = value * 8 + (digit - '0');
    const int64_t major = value / 1000;
    const int64_t minor = value % 1000;
    // A minor part below 10 gets one leading zero: 1005 gives "1.05" and 1402 gives "1.402".
    return IntToString(major) + (minor >= 10 ? "." : ".0") + IntToString(minor);
}

std::string GetVersionString()
{
    return GFX::VersionStringFromBuildNumber(kBuildNumber);
}

std::string GetTranslatedGameName()
{
    // The translation in force at the first call stays for the rest of the run, so the texts
    // should be loaded before that.
    static const std::string name = GFX::TranslateText("Marrowdale");
    return name;
}

namespace {
std::atomic<GFX::TSleepFunction> g_sleepReplacement{nullptr};
} // namespace

void GFX::SetSleepReplacement(TSleepFunction sleep)
{
    g_sleepReplacement = sleep;
}

void SleepMilliseconds(int64_t milliseconds)
{
    if (milliseconds <= 0)
        return;
    // Read once into a local, so the pointer tested is also the one called, even if another thread
    // changes it in between.
    if (const GFX::TSleepFunction replacement = g_sleepReplacement)
        replacement(milliseconds);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void OpenUrlInBrowser(const std::string& address, bool suppressErrors, const std::string& query)
{
    // Only the query is encoded; the address has to arrive ready for use.
    const std::string fullAddress = query.empty() ? address : address + "?" + UrlEncode(query);
    if (platform::SpawnDetached("xdg-open", {fullAddress}))
        return;

    // Kept for the player: a page that forwards to the address, opened by hand if all else fails.
    TMyStringList page;
    page.Add("<HTML><HEAD><meta http-equiv=\"refresh\" content=\"0;URL=" + fullAddress + "\"></HEAD></HTML>");
    // The result is ignored on purpose: without the page the browsers below can still be tried.
    page.TrySaveToFile(GFX::GetCurrentTempDataPath() + "temp.html");

    // $BROWSER may list several commands separated by ":"; the first is the user's choice.
    std::vector<std::string> userBrowsers;
    SplitString(platform::GetEnvironment("BROWSER"), ':', userBrowsers);
    const std::string userBrowser = userBrowsers.empty() ? std::string() : userBrowsers.front();
    // Tried in this order until one starts. With BROWSER unset the first entry is empty, and
    // StartBrowser turns it down.
    for (const std::string& browser : {userBrowser, std::string("x-www-browser"), std::string("sensible-browser")}) {
        if (StartBrowser(browser, fullAddress))
            return;
    }
    // Reached only when no program could be started; with errors suppressed the caller learns
    // nothing of it.
    if (!suppressErrors) {
        ShowMessageBox(GFX::TranslateText("Your web browser could not be opened automatically. Please start your "
                                          "webbrowser manually and enter the following address:\r\n") +
                           fullAddress,
                       "", GFX::MessageBoxButtons::Ok | GFX::MessageBoxIcon::Error);
    }
}

std::string LoadUnitTestFixture(const std::string& testName)
{
    const std::string fileName = testName + "-expectedoutput.txt";
    const std::string besideInstall = GetInstallPath() + "../unittestfixtures/" + fileName;
    // The folder next to the install folder comes first, then the one inside it. If the file is in
    // neither, the last load raises the fatal exception with the second path.
    if (FileExists(besideInstall))
        return LoadFileToString(besideInstall);
    return LoadFileToString(GetInstallPath() + "unittestfixtures/" + fileName);
}
