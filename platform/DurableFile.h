#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Files a player cares about are replaced, never rewritten in place: the new content goes to a
// temporary file beside the target, is flushed to the disk and renamed over the target, so a
// crash or a full disk at any moment leaves either the old or the new file, complete.
namespace platform {

// The steps of one durable write, in order.
enum class DurableWriteStep
{
    CreateTemporary,
    Write,
    Sync,
    Close,
    SetTime,
    Rename,
    SyncFolder
};

// Test seam: called before every step with the target path; a non-zero result fails that step
// with that error number, exactly as if the system call had failed. Empty means no faults.
using DurableWriteFault = std::function<int(DurableWriteStep step, const std::string& target)>;
void SetDurableWriteFault(DurableWriteFault fault);

// Test seam: the system calls that make a write durable, in the order they must come (the
// temporary file synced, renamed over the target, the folder synced). A test puts recording
// wrappers around the real calls here; empty members mean the real calls.
struct DurableFileCalls
{
    std::function<int(int descriptor)> fsync;
    std::function<int(const char* from, const char* to)> rename;
};
void SetDurableFileCalls(DurableFileCalls calls);

// Who may read a file written here. The player's own files (profiles, settings, a suspended game)
// stay the player's; data the game reads whoever starts it (level files, level lists) is readable by
// every user, whatever the writer's umask, as an install must be.
enum class FileReaders
{
    Owner,   // 0600
    Everyone // 0644
};

// Writes every byte to the descriptor, again after an interrupted call; false, errno telling why
// (ENOSPC when the device took nothing), when not all of them were written.
bool WriteAll(int descriptor, std::string_view bytes);

// Replaces the file at path by the bytes. The empty text on success, otherwise why it failed (and
// errno holds the failing call's error number); the old file is then unchanged and no temporary
// file is left behind.
std::string WriteFileDurably(const std::string& path, std::string_view bytes, FileReaders readers = FileReaders::Owner);

// Copies a file durably (the target replaced by rename). With keepModificationTime the copy gets
// the source's last-write time, so "which copy is newer" compares contents, not copy times.
std::string CopyFileDurably(const std::string& source, const std::string& target, bool keepModificationTime);

enum class ReadResult
{
    Read,
    Missing,
    Failed,
    TooLarge
};
// Reads a whole regular file of at most maxBytes bytes. Anything else at the path (a folder, a device, a
// pipe, or a link to one) fails at once without being read, errno EISDIR for a folder and EINVAL otherwise;
// errno is EFBIG when the file is too large.
ReadResult ReadFileLimited(const std::string& path, std::size_t maxBytes, std::string& bytes);

// Last-write time in nanoseconds since the epoch, or nothing (false) when the file is missing.
bool GetModificationTime(const std::string& path, int64_t& nanoseconds);

} // namespace platform
