#pragma once

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/BlitSurfaceFactory.h"

// What the tests that draw the game's screens share: the surface factory at a screen scale, the
// containment check of screen items and the pictures written for tools/screenshots.sh.
namespace menutest {

// The game's surface factory at one of its scales of the 1024 x 768 design.
class TScaledSurfaceFactory : public GFX::TZandrelBlitSurfaceFactory
{
public:
    explicit TScaledSurfaceFactory(float scale) { SetScreenMode(int32_t(1024 * scale), int32_t(768 * scale), scale); }
};

inline bool Contains(const GFX::TMyRect& outer, const GFX::TMyRect& inner)
{
    return inner.origin.x >= outer.origin.x && inner.origin.y >= outer.origin.y &&
           inner.origin.x + inner.width <= outer.origin.x + outer.width &&
           inner.origin.y + inner.height <= outer.origin.y + outer.height;
}

// Writes the surface's draw buffer as a PNG into the screenshot folder, when one is set.
inline void SaveScreenshot(GFX::TBlitSurface& surface, const std::string& name)
{
    const char* folder = std::getenv("MARROWDALE_SCREENSHOT_DIR");
    if (folder == nullptr || *folder == '\0')
        return;
    std::filesystem::create_directories(folder);
    FIBITMAP* raw =
        FreeImage_ConvertFromRawBits(surface.GetBits(), surface.GetWidth(), surface.GetHeight(), surface.GetPitch(), 32,
                                     FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, TRUE);
    ASSERT_NE(raw, nullptr);
    // The screen's fourth byte is no alpha; the picture is stored opaque.
    FIBITMAP* opaque = FreeImage_ConvertTo24Bits(raw);
    FreeImage_Unload(raw);
    ASSERT_NE(opaque, nullptr);
    const std::string path = std::string(folder) + "/" + name + ".png";
    EXPECT_TRUE(FreeImage_Save(FIF_PNG, opaque, path.c_str(), 0)) << path;
    FreeImage_Unload(opaque);
}

} // namespace menutest
