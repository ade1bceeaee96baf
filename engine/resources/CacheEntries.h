#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>

namespace GFX {

// The graphics cache holds only what the game wrote there: folders, and in them plain files. Deleting
// the cache is always safe, and so is damaging it: anything else found where the game keeps its
// folders or files (a file where a folder belongs; a folder, a device, a pipe or a link where a file
// belongs) is set aside as "<name>.bad", replacing an earlier one, and the cache is rebuilt.

// Makes folder (ending in "/") and the folders between top (the user's cache folder, not the game's
// own, ending in "/") and it. Whatever stands in the way of one of them is set aside first; a link to a
// folder counts as that folder. False when the folder still cannot be had.
bool MakeCacheFolder(const std::string& top, const std::string& folder);
// Sets aside whatever stands at path (no trailing "/") when it is not a folder; a link to a folder is
// set aside as well, as the game never makes one. True when nothing but a folder is there afterwards.
bool SetAsideUnlessFolder(const std::string& path);
// Sets aside each of the names in the folder (ending in "/") that is there but not a plain file.
void SetAsideAllButPlainFiles(const std::string& folder, std::initializer_list<const char*> names);
// The whole content of a plain file of at most maxBytes; nothing for anything else (missing, too
// large, a link, a device, a pipe, a folder), without waiting on it or following it.
std::optional<std::string> ReadSmallPlainFile(const std::string& path, std::size_t maxBytes);

} // namespace GFX
