/*
 * Connects a bitmap with its place in an archive, so that pixels can come and go while the cached
 * geometry stays usable.
 */
#include "engine/resources/DIBResource.h"

#include "engine/resources/ImageArchive.h"

namespace GFX {

TDIBResource::TDIBResource(const std::string& name, TImageArchive* archive) : m_archive(archive), m_archiveName(name)
{
    const auto info = archive != nullptr ? archive->FindImageInfo(name) : std::nullopt;
    if (info)
        SetCachedGeometry(info->width, info->height, info->pitch, info->offset, info->bitsPerPixel);
    else
        SetCachedGeometry(0, 0, 0, -1, 0);
}

bool TDIBResource::EnsureLoaded()
{
    // Pixels already in memory are not read again. Success is judged by the bitmap itself, not by
    // what LoadImage returns.
    if (!isValid() && m_archive != nullptr)
        m_archive->LoadImage(m_archiveName, *this);
    return isValid();
}

uint32_t TDIBResource::ImageBytes() const
{
    if (GetHeight() <= 0 || GetPitch() <= 0)
        return 0;
    return uint32_t(GetHeight()) * uint32_t(GetPitch());
}

void TDIBResource::FreePixels()
{
    // The values are copied before clear() and written back after RefreshInfo(), so neither step
    // can lose them.
    const int width = GetWidth();
    const int height = GetHeight();
    const int pitch = GetPitch();
    const int offset = GetArchiveOffset();
    const int depth = GetBitsPerPixel();
    clear();
    RefreshInfo();
    SetCachedGeometry(width, height, pitch, offset, depth);
}

} // namespace GFX
