#pragma once

#include <string>

#include "engine/render/MyFIPImage.h"

namespace GFX {

class TImageArchive;

// The image part of an image resource: a FreeImage bitmap that may come from a graphics-cache
// archive. An archived image knows its size from the archive's index before its pixels are read,
// and keeps that size after its pixels are freed, so the manager can count it without loading it.
class TDIBResource : public TMyFIPImage
{
public:
    // An image that owns its pixels and has no archive.
    TDIBResource() = default;
    // An archived image: the index's size, no pixels yet. A name the index does not know gives an
    // image of size 0 that cannot be loaded.
    TDIBResource(const std::string& name, TImageArchive* archive);

    using TMyFIPImage::Load;
    // Reads the pixels from the archive when the image has none; false when it still has none.
    virtual bool EnsureLoaded();

    const std::string& GetArchiveName() const { return m_archiveName; }
    TImageArchive* GetArchive() const { return m_archive; }

protected:
    // Bytes the pixels take: height × pitch (0 while the size is unknown).
    uint32_t ImageBytes() const;
    // Frees the bitmap but keeps width, height, pitch, depth and archive offset.
    void FreePixels();

private:
    TImageArchive* m_archive = nullptr;
    std::string m_archiveName;
};

} // namespace GFX
