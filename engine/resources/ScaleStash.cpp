/*
 * Sets aside, brings back and lists whole cache folders by renaming them to siblings whose names
 * carry the scale text. No list is held in memory: each query looks at the disk, and a folder's
 * write time serves as its age. Stashing stamps that time, the listing sorts by it, and pruning
 * drops the front of the list. File system errors come back as false or are passed over, through
 * error codes.
 */
#include "engine/resources/ScaleStash.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

namespace GFX {

namespace {

namespace fs = std::filesystem;

struct TStashed
{
    std::string scaleText;
    fs::file_time_type stashed;
};

} // namespace

TScaleStash::TScaleStash(std::string cacheFolder, std::size_t kept) : m_base(std::move(cacheFolder)), m_kept(kept)
{
    // Without this, a base such as "cache/menu/" would have an empty last part, and IsUsable would
    // refuse it.
    while (!m_base.empty() && (m_base.back() == '/' || m_base.back() == '\\'))
        m_base.pop_back();
}

bool TScaleStash::IsUsable() const
{
    const std::string name = fs::path(m_base).filename().string();
    return !name.empty() && name.find('@') == std::string::npos && m_kept > 0;
}

std::string TScaleStash::FolderFor(const std::string& scaleText) const
{
    return m_base + "@" + scaleText + "/";
}

bool TScaleStash::Has(const std::string& scaleText) const
{
    std::error_code error;
    return IsUsable() && fs::is_directory(FolderFor(scaleText), error);
}

bool TScaleStash::StashCurrent(const std::string& scaleText)
{
    if (!IsUsable() || scaleText.empty() || scaleText.find_first_of("/\\") != std::string::npos)
        return false;
    std::error_code error;
    if (!fs::is_directory(m_base, error))
        return false;
    const fs::path stash = fs::path(FolderFor(scaleText)).parent_path();
    // A rename cannot replace a folder that has files in it, so the older stash goes first. The
    // rename then sets the error code anew.
    fs::remove_all(stash, error);
    fs::rename(m_base, stash, error);
    if (error)
        return false;
    // A rename keeps the folder's own time; the bound counts from when a scale was last set aside.
    fs::last_write_time(stash, fs::file_time_type::clock::now(), error);
    // The move has succeeded by now, so a time stamp that could not be written does not count as
    // failure.
    return true;
}

void TScaleStash::Prune()
{
    std::vector<std::string> stashed = GetStashedScales();
    // Adding on the left avoids an unsigned underflow when fewer than the bound are stashed. With
    // 10 stashed and 8 kept, indices 0 and 1 go.
    for (std::size_t i = 0; i + m_kept < stashed.size(); ++i)
        Discard(stashed[i]);
}

bool TScaleStash::Restore(const std::string& scaleText)
{
    if (!Has(scaleText))
        return false;
    std::error_code error;
    // Checked first because some platforms let a rename replace an empty folder.
    if (fs::exists(m_base, error))
        return false;
    fs::rename(fs::path(FolderFor(scaleText)).parent_path(), m_base, error);
    return !error;
}

void TScaleStash::Discard(const std::string& scaleText)
{
    if (!IsUsable() || scaleText.empty())
        return;
    std::error_code error;
    fs::remove_all(fs::path(FolderFor(scaleText)).parent_path(), error);
}

std::vector<std::string> TScaleStash::GetStashedScales() const
{
    std::vector<TStashed> found;
    if (!IsUsable())
        return {};
    const fs::path base(m_base);
    const std::string prefix = base.filename().string() + "@";
    std::error_code error;
    for (fs::directory_iterator entry(base.parent_path(), error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        std::error_code kindError;
        // A bare prefix with no scale text after it is no stash, nor is a plain file.
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
            !entry->is_directory(kindError))
            continue;
        std::error_code timeError;
        // A time that cannot be read comes back as the smallest value, so such a stash counts as
        // the oldest.
        found.push_back({name.substr(prefix.size()), fs::last_write_time(entry->path(), timeError)});
    }
    std::sort(found.begin(), found.end(), [](const TStashed& a, const TStashed& b) {
        // Equal times fall back to the scale text, which keeps the order the same from call to
        // call.
        return a.stashed != b.stashed ? a.stashed < b.stashed : a.scaleText < b.scaleText;
    });
    std::vector<std::string> texts;
    for (const TStashed& stash : found)
        texts.push_back(stash.scaleText);
    return texts;
}

} // namespace GFX
