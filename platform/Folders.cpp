/*
 * Finds the user's and the program's folders and answers or changes simple things in the file
 * system. The per-user folders come from an environment variable first and from the home folder
 * otherwise, all passing through WithTrailingSlash so that a file name can be appended directly.
 * An empty result means unknown and must be tested before appending, or the path turns relative.
 * Nothing is cached: each call looks again.
 */
#include "platform/Folders.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Environment.h"

namespace platform {
namespace {
// Lets a unique_ptr close the listing on every way out; it is not called for a null listing.
struct FolderListingCloser
{
    void operator()(DIR* listing) const { ::closedir(listing); }
};

// The base-directory convention treats relative values as invalid.
std::string AbsoluteFromEnvironment(const char* name)
{
    const std::string value = GetEnvironment(name);
    return !value.empty() && value.front() == '/' ? WithTrailingSlash(value) : std::string();
}

// The relative part must bring its own closing slash. With HOME at "/home/user" and XDG_DATA_HOME
// unset or relative, ".local/share/" gives "/home/user/.local/share/".
std::string UnderHome(const char* variable, const char* relative)
{
    std::string folder = AbsoluteFromEnvironment(variable);
    if (!folder.empty())
        return folder;
    const std::string home = GetHomeFolder();
    return home.empty() ? std::string() : home + relative;
}
} // namespace

std::string WithTrailingSlash(std::string folder)
{
    // Empty stays empty, since adding a slash would turn an unknown folder into the root.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

std::string GetExecutableFolder()
{
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            return std::string();
        // readlink cuts a long target without an error and adds no terminator. A length equal to
        // the buffer's may therefore be a cut one, and the call is repeated with 512, then 1024
        // and so on; only a shorter length is surely complete.
        if (static_cast<size_t>(length) < buffer.size()) {
            buffer.resize(static_cast<size_t>(length));
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    const size_t slash = buffer.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    return buffer.substr(0, slash + 1);
}

std::string GetCurrentFolder()
{
    // With a null buffer and size 0, getcwd allocates as much as the path needs, and the memory
    // must go back through free.
    const std::unique_ptr<char, decltype(&std::free)> folder(::getcwd(nullptr, 0), &std::free);
    return folder ? WithTrailingSlash(folder.get()) : std::string();
}

std::string GetHomeFolder()
{
    const std::string home = GetEnvironment("HOME");
    if (!home.empty())
        return WithTrailingSlash(home);
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no size, hence the fallback.
    std::string buffer(size > 0 ? static_cast<size_t>(size) : 16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry is not an error to getpwuid_r: it returns 0 and leaves found null,
    // so both are tested.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr || *found->pw_dir == '\0')
        return std::string();
    // pw_dir points into the local buffer, so it has to be copied into a string before returning.
    return WithTrailingSlash(found->pw_dir);
}

std::string GetUserDataHome()
{
    return UnderHome("XDG_DATA_HOME", ".local/share/");
}

std::string GetUserCacheHome()
{
    return UnderHome("XDG_CACHE_HOME", ".cache/");
}

std::string GetUserConfigHome()
{
    return UnderHome("XDG_CONFIG_HOME", ".config/");
}

std::string GetSystemTempFolder()
{
    const std::string folder = AbsoluteFromEnvironment("TMPDIR");
    return folder.empty() ? std::string("/tmp/") : folder;
}

bool PathExists(const std::string& path)
{
    struct stat info
    {
    };
    // stat follows symbolic links, so a link whose target is gone counts as not existing.
    return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

bool IsFolder(const std::string& path)
{
    struct stat info
    {
    };
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsRegularFile(const std::string& path)
{
    struct stat info
    {
    };
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool CreateFolderWithParents(const std::string& path)
{
    if (path.empty())
        return false;
    if (IsFolder(path))
        return true;
    // Walk down from the root so each missing level is made in turn; an existing level is fine.
    for (size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        // The search starts at 1 to pass over a leading slash. "/a/b" makes "/a", then, with no
        // slash left, the whole path.
        const std::string level = path.substr(0, end);
        if (!level.empty() && ::mkdir(level.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (end == std::string::npos)
            break;
    }
    // EEXIST also comes when a plain file has the name, so only this check tells whether the path
    // is really a folder.
    return IsFolder(path);
}

bool RestrictFolderToOwner(const std::string& path)
{
    return !path.empty() && ::chmod(path.c_str(), 0700) == 0;
}

bool CreatePrivateFile(const std::string& path)
{
    // O_NOFOLLOW makes this fail when the last component is a symbolic link, so the link's target
    // is not emptied.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0)
        return false;
    // The mode given to open applies only to a file it creates; this narrows one that was there
    // already.
    const bool restricted = ::fchmod(descriptor, 0600) == 0;
    // close stands first so that the descriptor is released even when the mode could not be set.
    return ::close(descriptor) == 0 && restricted;
}

std::vector<std::string> FindMatchingNames(const std::string& folderAndPattern)
{
    const size_t slash = folderAndPattern.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : folderAndPattern.substr(0, slash + 1);
    const std::string pattern = slash == std::string::npos ? folderAndPattern : folderAndPattern.substr(slash + 1);
    std::vector<std::string> names;
    const std::unique_ptr<DIR, FolderListingCloser> listing(::opendir(folder.c_str()));
    if (!listing)
        return names;
    while (const dirent* entry = ::readdir(listing.get())) {
        const std::string name = entry->d_name;
        if (name != "." && name != ".." && ::fnmatch(pattern.c_str(), name.c_str(), 0) == 0)
            names.push_back(name);
    }
    // readdir promises no order, so sorting makes the result the same on every run.
    std::sort(names.begin(), names.end());
    return names;
}
} // namespace platform
