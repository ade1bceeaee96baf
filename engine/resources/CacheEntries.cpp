/*
 * Keeps the graphics cache usable when an entry of the wrong kind stands in it. Such an entry is
 * renamed to a ".bad" neighbour and logged, which frees its name; creating folders and checking
 * existing entries share this step. Reading changes nothing on disk: it opens the file first and
 * judges the open descriptor.
 */
#include "engine/resources/CacheEntries.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "engine/foundation/LogFile.h"

namespace GFX {

namespace {
namespace fs = std::filesystem;

void LogLine(const std::string& line)
{
    if (TMainLogFile* log = TMainLogFile::GetSingleton()) {
        log->WriteLine(line);
        log->Flush();
    }
}

// Moves whatever stands at path aside; false when something is still there afterwards.
bool SetAside(const std::string& path, const char* found)
{
    const std::string aside = path + ".bad";
    std::error_code error;
    // An earlier one goes; a link among it is removed, never followed.
    fs::remove_all(aside, error);
    // The earlier ".bad" must be gone by now, because rename cannot replace a folder that still
    // has entries.
    fs::rename(path, aside, error);
    if (error) {
        LogLine("The graphics cache holds " + std::string(found) + " at " + path +
                ", which the game did not write there, and cannot set it aside: " + error.message());
        // Last resort: this removes a file, a link or an empty folder, but leaves a folder with
        // content, which the check below then reports as still there.
        fs::remove(path, error);
    } else {
        LogLine("The graphics cache held " + std::string(found) + " at " + path +
                ", which the game did not write there; it was set aside as " + aside + " and is rebuilt");
    }
    struct stat info
    {
    };
    return ::lstat(path.c_str(), &info) != 0;
}

// Expects info from lstat; stat follows links and would never report one.
const char* Kind(const struct stat& info)
{
    if (S_ISDIR(info.st_mode))
        return "a folder";
    if (S_ISLNK(info.st_mode))
        return "a link";
    if (S_ISREG(info.st_mode))
        return "a file";
    return "a device or pipe";
}
} // namespace

bool MakeCacheFolder(const std::string& top, const std::string& folder)
{
    if (folder.compare(0, top.size(), top) != 0)
        return false;
    std::string path = top;
    std::size_t start = top.size();
    // With top "/c/" and folder "/c/a/b/" the rounds handle "/c/a" and then "/c/a/b". The slash is
    // appended only after the checks, since with it lstat would follow a link instead of seeing
    // it.
    while (start < folder.size()) {
        std::size_t end = folder.find('/', start);
        if (end == std::string::npos)
            end = folder.size();
        path += folder.substr(start, end - start);
        start = end + 1;
        struct stat info
        {
        };
        if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            path += '/';
            continue;
        }
        if (::lstat(path.c_str(), &info) == 0 && !SetAside(path, Kind(info)))
            return false;
        // EEXIST is accepted because the folder may have appeared since the check; the final stat
        // decides whether it really is one.
        if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
        path += '/';
    }
    struct stat info
    {
    };
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool SetAsideUnlessFolder(const std::string& path)
{
    struct stat info
    {
    };
    if (::lstat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
        return true;
    return SetAside(path, Kind(info));
}

void SetAsideAllButPlainFiles(const std::string& folder, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        const std::string path = folder + name;
        struct stat info
        {
        };
        if (::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
            SetAside(path, Kind(info));
    }
}

std::optional<std::string> ReadSmallPlainFile(const std::string& path, std::size_t maxBytes)
{
    // O_NOFOLLOW makes the open fail on a link, and O_NONBLOCK keeps a pipe without a writer from
    // blocking it.
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (file < 0)
        return std::nullopt;
    struct stat info
    {
    };
    std::optional<std::string> text;
    if (::fstat(file, &info) == 0 && S_ISREG(info.st_mode) && uint64_t(info.st_size) <= maxBytes) {
        // The size may change while it is read: never more than the bound.
        std::string bytes(std::min<std::size_t>(std::size_t(info.st_size), maxBytes) + 1, '\0');
        std::size_t got = 0;
        // The buffer has one spare byte, so an unchanged file ends without growing it. With
        // maxBytes 100 and a file of 40, the buffer is 41; if the file grows meanwhile, it becomes
        // 82, then 101, and a 101st byte means too large, so nothing is returned.
        for (;;) {
            const ssize_t count = ::read(file, bytes.data() + got, bytes.size() - got);
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                break;
            got += std::size_t(count);
            if (got == bytes.size()) {
                if (got > maxBytes)
                    break;
                bytes.resize(std::min(bytes.size() * 2, maxBytes + 1));
            }
        }
        if (got <= maxBytes)
            text = bytes.substr(0, got);
    }
    ::close(file);
    return text;
}

} // namespace GFX
