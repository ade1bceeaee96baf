#pragma once

#include <cstdint>
#include <memory>
#include <set>

#include "engine/particles/ParticleBlitter.h"

namespace GFX {

class TDirtyTileMap;

// A particle blitter whose particles are painted into a scratch buffer shared by all blitters of
// this kind and then added to the screen as light, in one pass per frame: the first of the frame's
// active blitters to draw clears the buffer, the last one adds the marked parts of it to the draw
// buffer. The shared state (instance count, 10 × 10 tile map over the surface, scratch buffer,
// active set, who has drawn) is process-wide; main thread only. All blitters of this kind draw on
// one surface at a time.
class TPreserveColorParticleBlitter : public TParticleBlitter
{
public:
    static constexpr int32_t kDepth = 15;
    static constexpr int32_t kSharedTileSize = 10;

    TPreserveColorParticleBlitter(TCompositeBlitter* parent, std::unique_ptr<TBlitMotor> initialMotor);
    ~TPreserveColorParticleBlitter() override;

    // The base's rectangle, clipped to the surface and widened to whole shared tiles; then the
    // blitter joins the active set when it is shown, current and its rectangle lies on the surface
    // (and inside its parent's fixed rectangle, if any), otherwise it leaves it.
    void RecalcRect() override;
    // Blitters outside the active set draw nothing. The others paint into the scratch buffer; the
    // last one of the frame runs the shared pass.
    void Draw(const TMyRect& clip) override;
    void MarkObsolete() override;
    // The base's, then the shared tile map and buffer are built again for the surface.
    void SetSurface(TBlitSurface* surface) override;
    const char* GetClassName() const override { return "TPreserveColorParticleBlitter"; }

    bool IsActive() const;

    // Shared state, for tests and diagnostics.
    static int32_t GetInstanceCount();
    static std::size_t GetActiveCount();
    static std::size_t GetDrawCount();
    static const TDirtyTileMap* GetSharedTileMap();
    // Shared passes run since the program started.
    static uint64_t GetSharedPassCount();

private:
    void Leave();
};

} // namespace GFX
