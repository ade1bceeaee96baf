#include "engine/resources/SourceImageMemo.h"

#include <system_error>

#include "engine/render/MyFIPImage.h"

namespace GFX {

namespace fs = std::filesystem;

TSourceImageMemo::TSourceImageMemo(std::size_t maxBytes) : m_maxBytes(maxBytes) {}

TSourceImageMemo::~TSourceImageMemo() = default;

bool TSourceImageMemo::Load(const std::string& path, TMyFIPImage& image)
{
    if (Find(path, image))
        return true;
    if (!image.Load(path))
        return false;
    Remember(path, std::make_unique<TMyFIPImage>(image));
    return true;
}

bool TSourceImageMemo::Find(const std::string& path, TMyFIPImage& image)
{
    m_idleSteps = 0;
    for (auto entry = m_entries.begin(); entry != m_entries.end(); ++entry) {
        if (entry->path != path)
            continue;
        std::error_code error;
        const std::uintmax_t size = fs::file_size(path, error);
        const fs::file_time_type written = error ? fs::file_time_type() : fs::last_write_time(path, error);
        if (!error && entry->size == size && entry->written == written) {
            image = *entry->image;
            if (image.isValid()) {
                m_entries.splice(m_entries.begin(), m_entries, entry);
                ++m_hits;
                return true;
            }
        }
        m_bytes -= entry->bytes;
        m_entries.erase(entry);
        return false;
    }
    return false;
}

void TSourceImageMemo::Remember(const std::string& path, std::unique_ptr<TMyFIPImage> image)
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
    for (auto entry = m_entries.begin(); entry != m_entries.end(); ++entry)
        if (entry->path == path) {
            m_bytes -= entry->bytes;
            m_entries.erase(entry);
            break;
        }
    m_entries.push_front(TEntry{path, size, written, std::move(image), bytes});
    m_bytes += bytes;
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
    if (m_entries.empty() || ++m_idleSteps < kIdleStepsBeforeRelease)
        return 0;
    const std::size_t released = m_bytes;
    Clear();
    return released;
}

} // namespace GFX
