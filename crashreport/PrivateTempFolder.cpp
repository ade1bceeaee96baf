#include "crashreport/PrivateTempFolder.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

namespace crashreport {

namespace {
[[noreturn]] void ThrowSystemError(const std::string& what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

// The live folders and the files written into them, in fixed storage, for the signal handler. A slot is
// free (0), being changed (1) or live (2); the handler only touches live slots, and a file's path is complete
// before the count that makes it visible grows.
constexpr int kSlotCount = 4;
constexpr int kFilesPerSlot = 8;
constexpr std::size_t kPathCapacity = 1024;

struct Slot
{
    std::atomic<int> state{0};
    char folder[kPathCapacity] = {};
    std::atomic<int> fileCount{0};
    char files[kFilesPerSlot][kPathCapacity] = {};
};

Slot g_slots[kSlotCount];

bool CopyPath(char (&target)[kPathCapacity], const std::string& path)
{
    if (path.size() >= kPathCapacity)
        return false;
    std::memcpy(target, path.c_str(), path.size() + 1);
    return true;
}

// Claims a slot and stores the folder's name pattern in it; mkdtemp then fills the name in place, so the
// handler knows the folder before it exists (removing a name that does not exist yet does no harm).
int ClaimSlot(const std::string& pattern)
{
    for (int index = 0; index < kSlotCount; ++index) {
        int free = 0;
        if (!g_slots[index].state.compare_exchange_strong(free, 1))
            continue;
        if (!CopyPath(g_slots[index].folder, pattern)) {
            g_slots[index].state = 0;
            return -1;
        }
        g_slots[index].fileCount = 0;
        g_slots[index].state = 2;
        return index;
    }
    return -1;
}

void RecordFile(int slot, const std::string& path)
{
    if (slot < 0)
        return;
    Slot& entry = g_slots[slot];
    const int count = entry.fileCount.load();
    if (count < kFilesPerSlot && CopyPath(entry.files[count], path))
        entry.fileCount = count + 1;
}

} // namespace

std::filesystem::path PrivateTempFolder::TemporaryBase()
{
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error)
        base = "/tmp";
    return base;
}

PrivateTempFolder::PrivateTempFolder()
{
    const std::filesystem::path base = TemporaryBase();
    const std::string pattern = (base / "kestrany-XXXXXX").string();
    slot_ = ClaimSlot(pattern);
    std::vector<char> ownBuffer;
    char* name = nullptr;
    if (slot_ >= 0) {
        name = g_slots[slot_].folder;
    } else {
        ownBuffer.assign(pattern.begin(), pattern.end());
        ownBuffer.push_back('\0');
        name = ownBuffer.data();
    }
    // mkdtemp makes the folder 0700 and never reuses an existing name.
    if (!::mkdtemp(name)) {
        const int error = errno;
        if (slot_ >= 0)
            g_slots[slot_].state = 0;
        errno = error;
        ThrowSystemError("cannot create a private folder in " + base.string());
    }
    path_ = name;
    // Held until the folder goes or the process ends, however it ends.
    lock_ = UniqueDescriptor(::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (lock_.IsOpen())
        ::flock(lock_.Get(), LOCK_EX | LOCK_NB);
}

PrivateTempFolder::~PrivateTempFolder()
{
    Remove();
}

UniqueDescriptor PrivateTempFolder::CreateFile(const std::string& name) const
{
    const std::filesystem::path path = path_ / name;
    // Known to the handler before it exists: a signal right after the file is created still removes it.
    RecordFile(slot_, path.string());
    UniqueDescriptor file(::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file.IsOpen())
        ThrowSystemError("cannot create " + path.string());
    return file;
}

std::filesystem::path PrivateTempFolder::WriteFile(const std::string& name, std::string_view bytes) const
{
    const std::filesystem::path path = path_ / name;
    UniqueDescriptor file = CreateFile(name);
    if (!WriteAll(file.Get(), bytes)) {
        const int writeError = errno;
        file.Close();
        ::unlink(path.c_str());
        errno = writeError;
        ThrowSystemError("cannot write " + path.string());
    }
    if (!file.Close()) {
        const int closeError = errno;
        ::unlink(path.c_str());
        errno = closeError;
        ThrowSystemError("cannot write " + path.string());
    }
    return path;
}

void PrivateTempFolder::Remove()
{
    if (path_.empty())
        return;
    // The slot stays live while the files go: a signal in the middle removes the rest.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
    path_.clear();
    lock_.Close();
    if (slot_ >= 0)
        g_slots[slot_].state = 0;
    slot_ = -1;
}

void PrivateTempFolder::RemoveAllFromSignalHandler()
{
    for (Slot& slot : g_slots) {
        if (slot.state.load() != 2)
            continue;
        const int count = slot.fileCount.load();
        for (int index = 0; index < count && index < kFilesPerSlot; ++index)
            ::unlink(slot.files[index]);
        ::rmdir(slot.folder);
    }
}

} // namespace crashreport
