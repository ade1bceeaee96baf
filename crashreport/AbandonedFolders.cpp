/*
 * Deletes leftover private folders found directly inside a base folder. The base is opened once
 * and its entries are reached relative to that descriptor, so the checks and the removal stay in
 * the same base even if its path is renamed meanwhile. Name, type, owner, lock and age are tested
 * in that order; an entry that fails one is skipped without a message.
 */
#include "crashreport/AbandonedFolders.h"

#include "crashreport/PrivateTempFolder.h"
#include "crashreport/UniqueDescriptor.h"

#include <cctype>
#include <ctime>
#include <memory>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace crashreport {

namespace {
struct DirectoryDeleter
{
    void operator()(DIR* directory) const { ::closedir(directory); }
};

// The names in an open folder (read through a copy of its descriptor, so the caller's stays usable).
template <typename Visit> void ForEachName(int folder, Visit visit)
{
    // The duplicate shares its read position with the original, hence the rewind below.
    const int copy = ::dup(folder);
    if (copy < 0)
        return;
    std::unique_ptr<DIR, DirectoryDeleter> directory(::fdopendir(copy));
    // fdopendir takes over the descriptor only when it succeeds, so a failure leaves it to be
    // closed here.
    if (!directory) {
        ::close(copy);
        return;
    }
    ::rewinddir(directory.get());
    while (const dirent* entry = ::readdir(directory.get())) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            visit(name);
    }
}

// Removes the folder when it is this user's, unlocked and old enough; it stays locked while it is emptied, so a
// copy that starts meanwhile leaves it alone.
bool RemoveIfAbandoned(int base, const std::string& name, std::chrono::seconds minimumAge)
{
    struct stat status
    {
    };
    if (::fstatat(base, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(status.st_mode))
        return false;
    const UniqueDescriptor folder(::openat(base, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    // Looked up again on the opened folder, as the name may have come to mean another one since
    // fstatat.
    if (!folder.IsOpen() || ::fstat(folder.Get(), &status) != 0 || status.st_uid != ::geteuid())
        return false;
    // Does not wait: a held lock means the folder is in use.
    if (::flock(folder.Get(), LOCK_EX | LOCK_NB) != 0)
        return false;
    if (std::time(nullptr) - status.st_mtime < minimumAge.count())
        return false;
    // Flag 0 removes no subfolders, so a folder holding one is not empty afterwards, stays in
    // place and is not counted.
    ForEachName(folder.Get(), [&](const std::string& file) { ::unlinkat(folder.Get(), file.c_str(), 0); });
    return ::unlinkat(base, name.c_str(), AT_REMOVEDIR) == 0;
}
} // namespace

bool IsPrivateFolderName(const std::string& name)
{
    const std::string prefix = "kestrany-";
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        // Without the cast, a byte above 0x7F could reach isalnum as a negative value, which is
        // undefined.
        if (!std::isalnum(static_cast<unsigned char>(name[i])))
            return false;
    }
    return true;
}

int RemoveAbandonedPrivateFolders(const std::filesystem::path& base, std::chrono::seconds minimumAge)
{
    const UniqueDescriptor folder(::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.IsOpen())
        return 0;
    int removed = 0;
    ForEachName(folder.Get(), [&](const std::string& name) {
        if (IsPrivateFolderName(name) && RemoveIfAbandoned(folder.Get(), name, minimumAge))
            ++removed;
    });
    return removed;
}

int RemoveAbandonedPrivateFolders()
{
    return RemoveAbandonedPrivateFolders(PrivateTempFolder::TemporaryBase(), std::chrono::minutes(1));
}

} // namespace crashreport
