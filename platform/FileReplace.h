#pragma once

#include <string>
#include <string_view>

// Whole-file reads and replacements for files a player cares about (level saves, suspended games).
namespace platform {
// Writes the bytes beside the file under a temporary name, flushes them to the disk and renames
// the result over the file, so the old content survives any failure (no temporary is left
// behind). The folder must exist. On failure returns false with the reason in `error`.
bool ReplaceFileContents(const std::string& path, std::string_view bytes, std::string& error);

enum class ReadResult
{
    Read,
    Missing,
    Unreadable,
    // Larger than the limit; nothing is read.
    TooLarge,
};
// Reads the whole file as bytes, up to maxSize bytes.
ReadResult ReadFileContents(const std::string& path, std::size_t maxSize, std::string& bytes);
} // namespace platform
