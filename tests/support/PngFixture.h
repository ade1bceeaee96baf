#pragma once

// Compares a small drawn picture with a PNG stored beside the tests, byte for byte.
// MARROWDALE_UPDATE_FIXTURES=1 stores the drawn picture anew instead of failing on a difference;
// look at it before committing it.

#include <gtest/gtest.h>

#include <FreeImage.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace testsupport {

// The colour (0x..RRGGBB) of the pixel at x, y counted from the top-left corner.
using PixelReader = std::function<uint32_t(int32_t x, int32_t y)>;

inline void ExpectMatchesPngFixture(const std::string& fixture, int32_t width, int32_t height, const PixelReader& pixel)
{
    using Bitmap = std::unique_ptr<FIBITMAP, decltype(&FreeImage_Unload)>;
    Bitmap drawn(FreeImage_Allocate(width, height, 24), &FreeImage_Unload);
    ASSERT_NE(drawn, nullptr);
    for (int32_t y = 0; y < height; ++y) {
        // FreeImage keeps rows bottom-up.
        BYTE* row = FreeImage_GetScanLine(drawn.get(), height - 1 - y);
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t colour = pixel(x, y);
            row[x * 3 + FI_RGBA_BLUE] = BYTE(colour);
            row[x * 3 + FI_RGBA_GREEN] = BYTE(colour >> 8);
            row[x * 3 + FI_RGBA_RED] = BYTE(colour >> 16);
        }
    }
    const char* update = std::getenv("MARROWDALE_UPDATE_FIXTURES");
    if (update != nullptr && std::string(update) == "1") {
        // A run that rewrites what it compares with proves nothing: never in CI.
        EXPECT_EQ(std::getenv("CI"), nullptr) << "MARROWDALE_UPDATE_FIXTURES is set in CI";
        EXPECT_TRUE(FreeImage_Save(FIF_PNG, drawn.get(), fixture.c_str(), PNG_DEFAULT)) << fixture;
    }

    Bitmap loaded(FreeImage_Load(FIF_PNG, fixture.c_str(), PNG_DEFAULT), &FreeImage_Unload);
    ASSERT_NE(loaded, nullptr) << fixture << " is missing; run with MARROWDALE_UPDATE_FIXTURES=1 to make it";
    Bitmap stored(FreeImage_ConvertTo24Bits(loaded.get()), &FreeImage_Unload);
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(FreeImage_GetWidth(stored.get()), unsigned(width)) << fixture;
    ASSERT_EQ(FreeImage_GetHeight(stored.get()), unsigned(height)) << fixture;
    int32_t differences = 0;
    for (int32_t y = 0; y < height; ++y) {
        const BYTE* want = FreeImage_GetScanLine(stored.get(), y);
        const BYTE* got = FreeImage_GetScanLine(drawn.get(), y);
        for (int32_t x = 0; x < width * 3; ++x) {
            if (want[x] != got[x] && differences++ < 5)
                ADD_FAILURE() << fixture << ": byte " << x % 3 << " of pixel " << x / 3 << ", " << height - 1 - y
                              << ": stored " << int(want[x]) << ", drawn " << int(got[x]);
        }
    }
    EXPECT_EQ(differences, 0) << fixture;
}

} // namespace testsupport
