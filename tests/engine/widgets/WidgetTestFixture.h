#pragma once

// The blitter-tree fixture with a resource manager, for widgets that draw images and buffers.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/resources/ColorDIBRes.h"
#include "engine/resources/ResManager.h"
#include "tests/engine/render/BlitterTestHelpers.h"

namespace widgettest {

class WidgetTreeFixture : public blittertest::BlitterTreeFixture
{
protected:
    static constexpr uint64_t kMB = 1048576;

    // An opaque image of one colour.
    void AddImage(const std::string& name, int32_t width, int32_t height, uint32_t colour)
    {
        auto image = std::make_unique<GFX::TColorDIBRes>();
        image->SetImageSize(width, height, 32);
        for (int32_t y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(image->GetDIB() + std::ptrdiff_t(y) * image->GetPitch());
            for (int32_t x = 0; x < width; ++x)
                row[x] = colour;
        }
        manager.InsertResource(name, std::move(image), true);
    }

    uint32_t ScreenPixel(int32_t x, int32_t y) const { return surface->GetScreenPixel(x, y) & 0xFFFFFF; }

    GFX::TResManager manager{256 * kMB, 200 * kMB};
};

} // namespace widgettest
