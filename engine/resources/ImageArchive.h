#pragma once

#include <optional>
#include <string>

namespace GFX {

class TMyFIPImage;

// Where an archived image lies and what shape it has, as the graphics cache's index records it.
struct TArchivedImageInfo
{
    int width = 0;
    int height = 0;
    int pitch = 0;
    int offset = -1;
    int bitsPerPixel = 0;
};

// The image archive of a graphics cache as image resources see it: the index tells an image's size
// without reading it, and an image is read into a resource on demand.
class TImageArchive
{
public:
    virtual ~TImageArchive() = default;

    virtual std::optional<TArchivedImageInfo> FindImageInfo(const std::string& name) const = 0;
    // Fills the image with the archived pixels, top row first, and returns true. A name the archive
    // does not hold, or stored bytes that do not read back as the indexed image, raise ParseException
    // ("Resource not found in Archive: <name>", "Could not load ressource from archive: <name>"); the
    // image then keeps what it held.
    virtual bool LoadImage(const std::string& name, TMyFIPImage& image) = 0;
};

} // namespace GFX
