#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "game/model/LevelLoadError.h"
#include "platform/DurableFile.h"

namespace NoNo {

// A level file holds the level text behind a name line, compressed (zlib), then enciphered with
// the global cipher in its stored text form (Base64, Blowfish, Base64).

// Level texts never come near this; a file that uncompresses to more is refused.
constexpr std::size_t kMaxLevelPlainSize = std::size_t(1) << 20;
// Nor does a stored level file come near this.
constexpr std::size_t kMaxLevelFileSize = std::size_t(4) << 20;

// The name line's text: the file name without folder and extension, blanks replaced by "_".
std::string LevelNameOfPath(const std::string& path);

// The stored form of the text behind the name line.
std::string EncipherLevelText(const std::string& name, const std::string& text);
// The inverse: the lines after the name line, each ending with a line feed. The name line is not
// compared with anything (a file copied to another name reads the same). Raises TLevelLoadError.
std::string DecipherLevelText(std::string_view stored);

// Writes a level file (to a temporary name, flushed, then renamed over the old file) for its readers;
// false when that failed, with the reason in the main log.
bool SaveEncipheredText(const std::string& path, const std::string& text,
                        platform::FileReaders readers = platform::FileReaders::Everyone);
// Reads a level file and returns the text behind its name line. Only a plain file of at most
// kMaxLevelFileSize is read: a pipe, a device or a folder of its name is refused at once. Raises
// TLevelLoadError.
std::string LoadEncipheredText(const std::string& path);

} // namespace NoNo
