#pragma once

// The frame loop the frame benchmarks share: a resource manager for the images a benchmark makes up,
// the fixed random table, a memory surface of the benchmark's size with its blit manager, and the
// frame tick (the frame clock a frame on, the tree advanced, redrawn and its dirty tiles presented).

#include "engine/foundation/MyTime.h"
#include "engine/foundation/Randomizer.h"
#include "engine/render/BlitManager.h"
#include "engine/render/BlitMode.h"
#include "engine/render/BlitSurface.h"
#include "engine/render/Blitter.h"
#include "engine/resources/ColorDIBRes.h"
#include "engine/resources/ResManager.h"

#include "bench/FrameBenchSupport.h"
#include "bench/FrameListResource.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace benchsupport {

constexpr int32_t kFrameMilliseconds = 16;

// A pixel of an image the benchmark makes up: the frame of its animation (0 for a still image)
// and the pixel's place.
using TPixelFunction = std::function<uint32_t(int32_t frame, int32_t x, int32_t y)>;

class TFrameScene
{
public:
    explicit TFrameScene(uint32_t startMs = 100000, int32_t width = kFrameWidth, int32_t height = kFrameHeight)
        : surface(width, height), root(&surface), now(startMs)
    {
        GFX::SetFrameClockFromTicks(now);
    }
    ~TFrameScene() { GFX::TBlitter::DeleteObsoleteBlitters(); }
    TFrameScene(const TFrameScene&) = delete;
    TFrameScene& operator=(const TFrameScene&) = delete;

    // One frame; whether it drew anything.
    bool Tick()
    {
        now += kFrameMilliseconds;
        GFX::SetFrameClockFromTicks(now);
        root.AdvanceTo(GFX::TMyTime::Now(), false);
        root.Reblit();
        const bool drew = surface.GetDirtyTileMap().IsAnyDirty();
        surface.PresentDirty(0, 0);
        return drew;
    }

    // A 32-bit image of the resource manager.
    void AddImage(const std::string& name, int32_t width, int32_t height, GFX::TBlitMode mode,
                  const TPixelFunction& pixel, int32_t frame = 0)
    {
        auto image = std::make_unique<GFX::TColorDIBRes>();
        image->SetImageSize(width, height, 32);
        image->SetBlitMode(mode);
        for (int32_t y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(image->GetDIB() + std::ptrdiff_t(y) * image->GetPitch());
            for (int32_t x = 0; x < width; ++x)
                row[x] = pixel(frame, x, y);
        }
        manager.InsertResource(name, std::move(image), true);
    }

    // A frame list of `frames` square images named "<name>#<frame>".
    void AddAnimation(const std::string& name, int32_t frames, int32_t size, GFX::TBlitMode mode,
                      const TPixelFunction& pixel)
    {
        manager.InsertResource(name, std::make_unique<TFrameAnimation>(frames), false);
        for (int32_t frame = 0; frame < frames; ++frame)
            AddImage(name + "#" + std::to_string(frame), size, size, mode, pixel, frame);
    }

protected:
    GFX::TResManager manager{uint64_t(1) << 30, uint64_t(1) << 29};
    GFX::TRandomizer randomizer{1};
    GFX::TMemoryBlitSurface surface;
    GFX::TBlitManager root;
    uint32_t now;
};

} // namespace benchsupport
