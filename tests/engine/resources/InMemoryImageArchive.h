#pragma once

// An image archive held in memory, for resource tests that need images to load, unload and load
// again.

#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>

#include "engine/render/MyFIPImage.h"
#include "engine/resources/ImageArchive.h"

namespace resourcetest {

class TInMemoryImageArchive : public GFX::TImageArchive
{
public:
    // An image whose pixel bytes are all `fill`.
    GFX::TMyFIPImage& Add(const std::string& name, int width, int height, int depth, uint8_t fill)
    {
        GFX::TMyFIPImage& image = images[name];
        image.SetSize(width, height, depth);
        std::memset(image.GetBits(), fill, std::size_t(image.GetPitch()) * std::size_t(height));
        return image;
    }
    std::optional<GFX::TArchivedImageInfo> FindImageInfo(const std::string& name) const override
    {
        const auto found = images.find(name);
        if (found == images.end())
            return std::nullopt;
        const GFX::TMyFIPImage& image = found->second;
        return GFX::TArchivedImageInfo{image.GetWidth(), image.GetHeight(), image.GetPitch(), 0,
                                       image.GetBitsPerPixel()};
    }
    bool LoadImage(const std::string& name, GFX::TMyFIPImage& image) override
    {
        ++reads;
        const auto found = images.find(name);
        if (found == images.end())
            return false;
        image = found->second;
        return true;
    }

    std::map<std::string, GFX::TMyFIPImage> images;
    int reads = 0;
};

} // namespace resourcetest
