#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace GFX {

// The graphics caches of one script built at scales other than its current one. The board loads its
// scripts at a scale that follows the board size, so going back to a size played before would
// rebuild every picture; instead the current cache folder is moved aside under its scale before a
// build at another scale, and moved back (a rename, no copying) when that scale is asked for again.
//
// A stash of script folder ".../<script>/" is the sibling ".../<script>@<scale>/", <scale> being the
// scale text of the build log. Only the `kept` most recently stashed scales stay; older ones are
// deleted. Folders are renamed whole, so a stash holds exactly what the cache folder held (its log,
// index and archive) and is judged by the same rules when it comes back.
class TScaleStash
{
public:
    static constexpr std::size_t kDefaultKept = 8;

    // cacheFolder: the script's cache folder, ending in "/".
    explicit TScaleStash(std::string cacheFolder, std::size_t kept = kDefaultKept);

    // A script name with '@' in its last part could be taken for another script's stash; such a
    // script keeps one scale only.
    bool IsUsable() const;
    // The stash folder of the scale text, ending in "/".
    std::string FolderFor(const std::string& scaleText) const;
    bool Has(const std::string& scaleText) const;
    // Moves the cache folder aside as the stash of the scale text, replacing an older stash of that
    // scale. False (the folder stays where it was) when it cannot be moved.
    bool StashCurrent(const std::string& scaleText);
    // Deletes the oldest stashes beyond the bound.
    void Prune();
    // Moves the stash of the scale text back as the cache folder, which must not exist. False when
    // there is no such stash or it cannot be moved.
    bool Restore(const std::string& scaleText);
    void Discard(const std::string& scaleText);
    // The scale texts stashed, oldest first.
    std::vector<std::string> GetStashedScales() const;

private:
    // The cache folder without its trailing separator.
    std::string m_base;
    std::size_t m_kept;
};

} // namespace GFX
