/*
 * Keeps decoded pictures in a list ordered by use, the latest in front, with m_bytes as the sum of
 * the entries' sizes. Read asks Lend first and, on a miss, decodes the file and hands the result
 * to Remember. No lock guards the list, so calls must not overlap between threads.
 */
#include "engine/resources/SourceImageMemo.h"

#include <system_error>

#include "engine/render/MyFIPImage.h"

namespace GFX {

namespace fs = std::filesystem;

TSourceImageMemo::TSourceImageMemo(std::size_t maxBytes) : m_maxBytes(maxBytes) {}

TSourceImageMemo::~TSourceImageMemo() = default;

std::shared_ptr<const TMyFIPImage> TSourceImageMemo::Read(const std::string& path)
{
    if (std::shared_ptr<const TMyFIPImage> held = Lend(path))
        return held;
    auto decoded = std::make_shared<TMyFIPImage>();
    if (!decoded->Load(path))
        return nullptr;
    Remember(path, decoded);
    return decoded;
}

bool TSourceImageMemo::Load(const std::string& path, TMyFIPImage& image)
{
    const std::shared_ptr<const TMyFIPImage> read = Read(path);
    if (!read) {
        // As TMyFIPImage::Load leaves an image that does not load: without pixels.
        image = TMyFIPImage();
        return false;
    }
    // A copy, so the caller may change its image without touching the held one.
    image = *read;
    return true;
}

std::shared_ptr<const TMyFIPImage> TSourceImageMemo::Lend(const std::string& path)
{
    m_idleSteps = 0;
    for (auto entry = m_entries.begin(); entry != m_entries.end(); ++entry) {
        if (entry->path != path)
            continue;
        std::error_code error;
        const std::uintmax_t size = fs::file_size(path, error);
        const fs::file_time_type written = error ? fs::file_time_type() : fs::last_write_time(path, error);
        if (!error && entry->size == size && entry->written == written) {
            // Splicing relinks the node without copying it, so the iterator stays valid for the
            // lines below.
            m_entries.splice(m_entries.begin(), m_entries, entry);
            ++m_hits;
            return entry->image;
        }
        // The file has changed or can't be queried: the entry is dropped and its bytes are given
        // back first.
        m_bytes -= entry->bytes;
        m_entries.erase(entry);
        return nullptr;
    }
    return nullptr;
}

void TSourceImageMemo::Remember(const std::string& path, std::shared_ptr<const TMyFIPImage> image)
{
    m_idleSteps = 0;
    if (!image || !image->isValid())
        return;
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    const fs::file_time_type written = error ? fs::file_time_type() : fs::last_write_time(path, error);
    const std::size_t bytes = std::size_t(image->GetPitch() > 0 ? image->GetPitch() : 0) *
                              std::size_t(image->GetHeight() > 0 ? image->GetHeight() : 0);
    if (error || bytes == 0 || bytes > m_maxBytes)
        return;
    // Removes an older entry of the same path, since Lend stops at the first match.
    for (auto entry = m_entries.begin(); entry != m_entries.end(); ++entry)
        if (entry->path == path) {
            m_bytes -= entry->bytes;
            m_entries.erase(entry);
            break;
        }
    m_entries.push_front(TEntry{path, size, written, std::move(image), bytes});
    m_bytes += bytes;
    // Drops pictures from the least recently used end. The new one survives, as it fits the bound
    // alone.
    while (m_bytes > m_maxBytes && !m_entries.empty()) {
        m_bytes -= m_entries.back().bytes;
        m_entries.pop_back();
    }
}

void TSourceImageMemo::Clear()
{
    m_entries.clear();
    m_bytes = 0;
}

std::size_t TSourceImageMemo::ReleaseIfIdle()
{
    // Lend and Remember reset the count, so the third step in a row without either releases
    // everything.
    if (m_entries.empty() || ++m_idleSteps < kIdleStepsBeforeRelease)
        return 0;
    const std::size_t released = m_bytes;
    Clear();
    return released;
}

} // namespace GFX
