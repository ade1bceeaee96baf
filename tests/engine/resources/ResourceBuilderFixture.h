#pragma once

// Shared by the resource-builder and graphics-cache tests: images written with FreeImage into a
// private data folder, the cache redirected into the same temporary folder, and the services the
// builder needs (surface factory, resource manager, archive container, main log).

#include <gtest/gtest.h>

#include <FreeImage.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/LogFile.h"
#include "engine/foundation/StringUtils.h"
#include "engine/render/BlitSurfaceFactory.h"
#include "engine/resources/ResArchiveContainer.h"
#include "engine/resources/ResManager.h"
#include "engine/resources/ResourceBuilder.h"
#include "tests/support/TempFolder.h"

namespace buildertest {

// The colour (0xRRGGBB) of the picture's pixel at x, y counted from the top-left corner.
using PixelFunction = std::function<uint32_t(int x, int y)>;

inline uint32_t Pattern(int x, int y)
{
    return uint32_t((x * 16) & 0xFF) << 16 | uint32_t((y * 16) & 0xFF) << 8 | 0x40;
}

// A 24- or 32-bit colour image, or an 8-bit grey one (the grey level is the colour's low byte).
inline void WriteImage(const std::string& path, int width, int height, int bitsPerPixel,
                       const PixelFunction& pixel = Pattern, FREE_IMAGE_FORMAT format = FIF_PNG)
{
    FIBITMAP* dib = FreeImage_Allocate(width, height, bitsPerPixel);
    ASSERT_NE(dib, nullptr);
    for (int y = 0; y < height; ++y) {
        // FreeImage keeps rows bottom-up.
        BYTE* row = FreeImage_GetScanLine(dib, height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const uint32_t colour = pixel(x, y);
            if (bitsPerPixel == 8) {
                row[x] = BYTE(colour & 0xFF);
                continue;
            }
            BYTE* p = row + x * (bitsPerPixel / 8);
            p[FI_RGBA_BLUE] = BYTE(colour & 0xFF);
            p[FI_RGBA_GREEN] = BYTE((colour >> 8) & 0xFF);
            p[FI_RGBA_RED] = BYTE((colour >> 16) & 0xFF);
            if (bitsPerPixel == 32)
                p[FI_RGBA_ALPHA] = 0xFF;
        }
    }
    ASSERT_TRUE(FreeImage_Save(format, dib, path.c_str(), 0)) << path;
    FreeImage_Unload(dib);
}

// An animated GIF of `pages` pages of width × height, page i filled with a grey level of 20 × i.
inline void WriteGif(const std::string& path, int pages, int width, int height)
{
    FIMULTIBITMAP* gif = FreeImage_OpenMultiBitmap(FIF_GIF, path.c_str(), TRUE, FALSE, FALSE, 0);
    ASSERT_NE(gif, nullptr);
    for (int i = 0; i < pages; ++i) {
        FIBITMAP* page = FreeImage_Allocate(width, height, 8);
        for (int y = 0; y < height; ++y) {
            BYTE* row = FreeImage_GetScanLine(page, y);
            for (int x = 0; x < width; ++x)
                row[x] = BYTE(20 * i);
        }
        FreeImage_AppendPage(gif, page);
        FreeImage_Unload(page);
    }
    ASSERT_TRUE(FreeImage_CloseMultiBitmap(gif, 0));
}

class BuilderFixture : public ::testing::Test
{
protected:
    BuilderFixture()
    {
        std::filesystem::create_directories(dataFolder);
        std::filesystem::create_directories(logFolder);
        log = std::make_unique<TMainLogFile>(logFolder);
        Start();
    }
    ~BuilderFixture() override
    {
        Stop();
        log.reset();
    }

    // The services as the game base makes them; the archive container goes first.
    void Start()
    {
        manager = std::make_unique<GFX::TResManager>(uint64_t(4) << 30, uint64_t(2) << 30);
        container = std::make_unique<GFX::TResArchiveContainer>();
        builder = std::make_unique<GFX::TResourceBuilder>(dataFolder);
    }
    void Stop()
    {
        builder.reset();
        container.reset();
        manager.reset();
    }
    // As if the game ended and started again.
    void Restart()
    {
        Stop();
        Start();
    }

    void WriteScript(const std::string& name, const std::string& body)
    {
        std::ofstream(dataFolder + name, std::ios::binary) << "<kscript>\n" << body << "\n</kscript>\n";
    }
    std::string CacheFolder(const std::string& script) const
    {
        return cacheHome + "/marrowdaleextractedgfx/" + script + "/";
    }
    std::string LogText()
    {
        log->Flush();
        return LoadFileToString(logFolder + "mainlog.txt");
    }

    testsupport::TempFolder root{"builder"};
    const std::string dataFolder = root.Path() + "data/";
    const std::string cacheHome = root.Path() + "cache";
    const std::string logFolder = root.Path() + "log/";
    testsupport::ScopedEnvironment cacheEnvironment{"XDG_CACHE_HOME", cacheHome};
    GFX::TZandrelBlitSurfaceFactory factory;
    std::unique_ptr<TMainLogFile> log;
    std::unique_ptr<GFX::TResManager> manager;
    std::unique_ptr<GFX::TResArchiveContainer> container;
    std::unique_ptr<GFX::TResourceBuilder> builder;
};

} // namespace buildertest
