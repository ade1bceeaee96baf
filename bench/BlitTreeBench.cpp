// Redrawing a blitter tree into a 1024 x 768 memory surface: a full-screen opaque background under
// two overlapping layers of 128 x 128 images blended through soft alpha masks (every pixel is
// blended about twice). Three frame ticks are measured, each an advance, a reblit and a dirty
// present:
//   full    - the background changed, so the two-pass strategy redraws and presents everything;
//   forced  - a forced full redraw (the full strategy), then a whole present;
//   dirty   - an area of 225 x 175 pixels of the background (5 % of the screen, whole tiles)
//             changed, as an animated part of a picture does.
// The table at the end sets the dirty frame against the full one: with redraw and present
// proportional to the changed area, its time ratio stays close to its 5 % share of the pixels.

#include "engine/animation/StandingMotor.h"
#include "engine/foundation/MyTime.h"
#include "engine/render/AbstractVectorCFuncsImpl.h"
#include "engine/render/BlitManager.h"
#include "engine/render/BlitSurface.h"
#include "engine/render/Blitter.h"
#include "engine/render/RasterOpKind.h"
#include "engine/render/ReblitStrategy.h"

#include <benchmark/benchmark.h>

#include "bench/FrameBenchSupport.h"
#include "bench/FrameScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using benchsupport::FrameTiming;

constexpr int32_t kScreenWidth = 1024;
constexpr int32_t kScreenHeight = 768;
constexpr int32_t kImageSize = 128;
constexpr GFX::TMyRect kDirtyArea(200, 200, 225, 175);

// An image with an 8-bit alpha mask, blended into the surface (opaque images are copied).
class TImageBlitter : public GFX::TBlitter
{
public:
    TImageBlitter(GFX::TCompositeBlitter* parent, int32_t depth, const GFX::TMyPoint& position, int32_t width,
                  int32_t height, uint32_t seed, bool opaque)
        : TBlitter(parent, depth, std::make_unique<GFX::TStandingMotor>(position)), m_width(width), m_height(height),
          m_opaque(opaque), m_pixels(std::size_t(width) * std::size_t(height)),
          m_mask(std::size_t(width) * std::size_t(height))
    {
        const float radius = float(std::min(width, height)) / 2.0f;
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                const std::size_t index = std::size_t(y) * std::size_t(width) + std::size_t(x);
                m_pixels[index] = (seed * 2654435761u) ^ uint32_t(x * 7 + y * 13);
                const float distance = std::hypot(float(x) - radius, float(y) - radius) / radius;
                m_mask[index] = uint8_t(std::clamp(1.0f - distance, 0.0f, 1.0f) * 255.0f);
            }
        }
    }

    void UpdateState(bool /*fullRedraw*/) override {}
    void RecalcRect() override
    {
        SetCurrentRect(LocalToGlobalRect(GFX::TMyRect(GetPosition(), m_width, m_height), true));
    }
    void Draw(const GFX::TMyRect& clip) override
    {
        GFX::TBlitSurface* surface = GetSurface();
        const GFX::TMyRect rect = GetHitRect();
        const GFX::TMyRect area = GFX::IntersectRects(GFX::IntersectRects(clip, rect), surface->GetRect());
        if (GFX::IsRectEmpty(area))
            return;
        GFX::AbstractVectorCFuncsImpl& routine =
            GFX::GetRasterOp(m_opaque ? GFX::TRasterOpKind::Copy : GFX::TRasterOpKind::BlendMasked);
        routine.SetPixelCount(area.width);
        const int32_t left = area.origin.x - rect.origin.x;
        for (int32_t row = 0; row < area.height; ++row) {
            const std::size_t source =
                std::size_t(area.origin.y - rect.origin.y + row) * std::size_t(m_width) + std::size_t(left);
            uint8_t* destination = surface->GetBits() + std::ptrdiff_t(area.origin.y + row) * surface->GetPitch() +
                                   std::ptrdiff_t(area.origin.x) * 4;
            const auto* pixels = reinterpret_cast<const uint8_t*>(&m_pixels[source]);
            if (m_opaque)
                routine.Copy(pixels, destination);
            else
                routine.BlendMasked(pixels, destination, &m_mask[source]);
        }
        surface->GetDirtyTileMap().MarkRect(area);
    }
    bool IsTransparent() const override { return !m_opaque; }
    void SetSurface(GFX::TBlitSurface* /*surface*/) override {}
    const char* GetClassName() const override { return "TImageBlitter"; }

private:
    int32_t m_width;
    int32_t m_height;
    bool m_opaque;
    std::vector<uint32_t> m_pixels;
    std::vector<uint8_t> m_mask;
};

struct TScene : benchsupport::TFrameScene
{
    TScene() : TFrameScene(1000, kScreenWidth, kScreenHeight)
    {
        auto* screen = new GFX::TCompositeBlitter(&root, 10000, std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint()));
        background = new TImageBlitter(screen, 30000, GFX::TMyPoint(0, 0), kScreenWidth, kScreenHeight, 1, true);
        int32_t depth = 20000;
        uint32_t seed = 2;
        for (int32_t layer = 0; layer < 2; ++layer) {
            const int32_t offset = layer * kImageSize / 2;
            for (int32_t y = offset; y < kScreenHeight; y += kImageSize)
                for (int32_t x = offset; x < kScreenWidth; x += kImageSize)
                    new TImageBlitter(screen, depth--, GFX::TMyPoint(x, y), kImageSize, kImageSize, seed++, false);
        }
        Tick();
    }

    void ForcedFullTick()
    {
        now += benchsupport::kFrameMilliseconds;
        GFX::SetFrameClockFromTicks(now);
        root.AdvanceTo(GFX::TMyTime::Now(), true);
        GFX::FullReblit(root);
        surface.Present(0, 0);
    }

    TImageBlitter* background = nullptr;
};

void FullFrame(benchmark::State& state)
{
    TScene scene;
    for (auto _ : state) {
        scene.background->SetDirty();
        scene.Tick();
    }
    state.SetItemsProcessed(state.iterations() * kScreenWidth * kScreenHeight);
}

void ForcedFullFrame(benchmark::State& state)
{
    TScene scene;
    for (auto _ : state)
        scene.ForcedFullTick();
    state.SetItemsProcessed(state.iterations() * kScreenWidth * kScreenHeight);
}

void DirtyFrame(benchmark::State& state)
{
    TScene scene;
    for (auto _ : state) {
        scene.background->AddDirtyRect(kDirtyArea);
        scene.Tick();
    }
    state.SetItemsProcessed(state.iterations() * kDirtyArea.width * kDirtyArea.height);
}

} // namespace

BENCHMARK(FullFrame)->Apply(FrameTiming);
BENCHMARK(ForcedFullFrame)->Apply(FrameTiming);
BENCHMARK(DirtyFrame)->Apply(FrameTiming);

int main(int argc, char** argv)
{
    return benchsupport::RunFrameBenchmarks(argc, argv, [](const auto& bestSeconds, const char* set) {
        const double share = double(kDirtyArea.width) * kDirtyArea.height / (double(kScreenWidth) * kScreenHeight);
        std::printf("\nFrame tick, best of three (1024 x 768, %s):\n", set);
        benchsupport::PrintAgainstFullScreenCopy(bestSeconds, {"FullFrame", "ForcedFullFrame", "DirtyFrame"}, 16);
        const auto full = bestSeconds.find("FullFrame");
        const auto dirty = bestSeconds.find("DirtyFrame");
        if (full != bestSeconds.end() && dirty != bestSeconds.end() && full->second > 0.0) {
            const double ratio = dirty->second / full->second;
            std::printf("  dirty / full: %.3f of the time for %.3f of the pixels (%.2f x its share)\n", ratio, share,
                        ratio / share);
        }
    });
}
