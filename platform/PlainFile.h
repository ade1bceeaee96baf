#pragma once

#include <cstddef>
#include <string>

// Reading back a file the game wrote itself, in a folder anyone may have put anything into. Only a plain
// file is read (a link to one is followed): a pipe is not waited on, a device not read from, a folder not
// taken for the file. And never more than the caller expects the file to hold.
namespace platform {

enum class PlainFileRead
{
    Read,
    Missing,
    NotAFile, // something else has the file's name: a folder, a pipe, a device, a socket
    TooLarge,
    Failed // errno tells why
};

// Reads the whole file into bytes when it is a plain file of at most maxBytes; bytes is empty otherwise.
PlainFileRead ReadPlainFile(const std::string& path, std::size_t maxBytes, std::string& bytes);

// Whether a new file can be written at path (the game's own scratch name in a folder): whatever has the
// name that is not a folder (a stale probe, a link, a pipe) is removed, a new file is created there (never
// through a link, never opening a pipe or a device), written with the bytes and removed again.
bool ProbeNewFile(const std::string& path, const std::string& bytes);

// Something other than a folder at path (a file, a pipe, a link to a device or to nothing) where the
// game's own folder belongs is renamed to path + ".bad" (or ".bad2", ".bad3"… when that is taken) so
// the folder can be made. The new name; empty when path is a folder, is missing or cannot be renamed.
std::string MoveAsideUnlessFolder(const std::string& path);

} // namespace platform
