#pragma once

#include <cstddef>
#include <string>

// What an earlier run left at a path the game writes again at every start (its logs). Whatever stands
// there instead, a folder, a link to a device, a fifo, is looked at without being followed or waited on,
// and is never read past a bound.
namespace platform {

// What stands at a path; a link is not followed.
enum class PathKind
{
    Missing,
    RegularFile,
    Folder,
    Link,
    Other,
    // The path cannot be examined (errno says why): no permission, or a file where a folder of the path belongs.
    Unknown
};
PathKind GetPathKind(const std::string& path);

enum class TailResult
{
    Read,
    Missing,
    // A folder, a link (not followed), a fifo, a device: nothing is read from it.
    NotRegularFile,
    Failed
};

struct FileTail
{
    TailResult result = TailResult::Failed;
    // At most the bound's bytes from the end of the file.
    std::string bytes;
    // The bytes begin at the file's start (false: the file was longer than the bound).
    bool whole = true;
    // errno of the failing call, when the result is not Read.
    int error = 0;
};
// Reads the end of the regular file at path, at most maxBytes bytes, however large the file is or grows
// while it is read. Opening never blocks (a fifo is refused without waiting for a writer).
FileTail ReadFileTail(const std::string& path, std::size_t maxBytes);

// Renames whatever stands at path (a link as the link itself) to the first free path + ".bad", ".bad2",
// ".bad3"…; the new path, or empty with errno set when it cannot be moved.
std::string SetFileAside(const std::string& path);

} // namespace platform
