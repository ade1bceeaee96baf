#include "engine/particles/PreserveColorParticleBlitter.h"

#include <utility>
#include <vector>

#include "engine/particles/AbstractParticleLayer.h"
#include "engine/render/AbstractVectorCFuncsImpl.h"
#include "engine/render/BlitSurface.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/render/DirtyTileMap.h"
#include "engine/render/RasterOpKind.h"

namespace GFX {

namespace {

struct TSharedState
{
    int32_t instances = 0;
    std::unique_ptr<TDirtyTileMap> tileMap;
    // Rows `pitch` bytes apart, as the surface's draw buffer, so that frames drawn for the surface
    // address it the same way.
    std::vector<uint32_t> scratch;
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;
    std::set<const TPreserveColorParticleBlitter*> active;
    // The active blitters that have drawn in the frame being drawn; the draw count is its size.
    std::set<const TPreserveColorParticleBlitter*> drawn;
    TMyTime drawFrame;
    uint64_t passes = 0;
};

TSharedState& Shared()
{
    // Never destroyed: blitters owned by other statics may still go during exit.
    static auto* const state = new TSharedState();
    return *state;
}

void BuildShared(const TBlitSurface& surface)
{
    TSharedState& state = Shared();
    state.tileMap = std::make_unique<TDirtyTileMap>(
        TMyPoint(TPreserveColorParticleBlitter::kSharedTileSize, TPreserveColorParticleBlitter::kSharedTileSize),
        TMyPoint(surface.GetWidth(), surface.GetHeight()));
    state.width = surface.GetWidth();
    state.height = surface.GetHeight();
    state.pitch = surface.GetPitch();
    state.scratch.assign(std::size_t(state.pitch / 4) * std::size_t(state.height), 0);
    state.drawn.clear();
}

// Built again when the surface differs in size from the one the buffer was made for, so no frame
// can write past its end.
void EnsureShared(const TBlitSurface& surface)
{
    const TSharedState& state = Shared();
    if (!state.tileMap || state.width != surface.GetWidth() || state.height != surface.GetHeight() ||
        state.pitch != surface.GetPitch())
        BuildShared(surface);
}

void FreeShared()
{
    TSharedState& state = Shared();
    state.tileMap.reset();
    std::vector<uint32_t>().swap(state.scratch);
    state.width = state.height = state.pitch = 0;
    state.active.clear();
    state.drawn.clear();
}

uint8_t* ScratchBits()
{
    return reinterpret_cast<uint8_t*>(Shared().scratch.data());
}

void ClearScratch()
{
    TSharedState& state = Shared();
    AbstractVectorCFuncsImpl& fill = GetRasterOp(TRasterOpKind::Fill);
    // The whole buffer, padding included: rows wider than the surface must not keep old light.
    fill.SetPixelCount(static_cast<int32_t>(state.scratch.size()));
    fill.Fill(0, ScratchBits());
}

void RunSharedPass(TBlitSurface& surface)
{
    TSharedState& state = Shared();
    ++state.passes;
    AbstractVectorCFuncsImpl& light = GetRasterOp(TRasterOpKind::AddLight);
    uint8_t* const scratch = ScratchBits();
    uint8_t* const bits = surface.GetBits();
    for (const TMyRect& rect : state.tileMap->CollectDirtyRects(surface.GetRect())) {
        surface.GetDirtyTileMap().MarkRect(rect);
        light.SetPixelCount(rect.width);
        for (int32_t y = rect.origin.y; y < rect.origin.y + rect.height; ++y) {
            const std::ptrdiff_t offset = std::ptrdiff_t(y) * state.pitch + std::ptrdiff_t(rect.origin.x) * 4;
            light.AddLight(scratch + offset, bits + offset);
        }
    }
    state.tileMap->Clear();
    state.active.clear();
    state.drawn.clear();
}

} // namespace

TPreserveColorParticleBlitter::TPreserveColorParticleBlitter(TCompositeBlitter* parent,
                                                             std::unique_ptr<TBlitMotor> initialMotor)
    : TParticleBlitter(parent, kDepth, std::move(initialMotor))
{
    TSharedState& state = Shared();
    ++state.instances;
    if (!state.tileMap && GetTargetSurface() != nullptr)
        BuildShared(*GetTargetSurface());
}

TPreserveColorParticleBlitter::~TPreserveColorParticleBlitter()
{
    Leave();
    TSharedState& state = Shared();
    // The buffer is as large as the screen; it goes with the last blitter that needs it.
    if (--state.instances <= 0) {
        state.instances = 0;
        FreeShared();
    }
}

void TPreserveColorParticleBlitter::RecalcRect()
{
    TParticleBlitter::RecalcRect();
    TBlitSurface* surface = GetTargetSurface();
    if (surface == nullptr) {
        Leave();
        return;
    }
    EnsureShared(*surface);
    const TMyRect rect = Shared().tileMap->AlignRect(GetHitRect());
    SetCurrentRect(rect);
    TMyRect visible = IntersectRects(rect, surface->GetRect());
    // A parent with a fixed rectangle clips its children to it: a blitter left with nothing would
    // never draw, and the pass would wait for it forever.
    if (GetParent() != nullptr && GetParent()->HasFixedRect())
        visible = IntersectRects(visible, GetParent()->GetHitRect());
    if (IsShown() && IsCurrent() && !IsRectEmpty(visible))
        Shared().active.insert(this);
    else
        Leave();
}

void TPreserveColorParticleBlitter::Draw(const TMyRect& /*clip*/)
{
    TBlitSurface* surface = EnsureTargetSurface();
    if (surface == nullptr)
        return;
    TSharedState& state = Shared();
    // Outside the set it would raise the draw count past the set and the pass would never run.
    if (!state.active.contains(this))
        return;
    EnsureShared(*surface);
    // A frame whose pass never ran (a blitter of the set did not draw) leaves nothing behind.
    if (!state.drawn.empty() && state.drawFrame != GetFrameTime()) {
        state.drawn.clear();
        state.tileMap->Clear();
    }
    // A second draw in one frame would add its light twice.
    if (state.drawn.contains(this))
        return;
    if (state.drawn.empty()) {
        ClearScratch();
        state.drawFrame = GetFrameTime();
    }
    const TMyPoint origin = LocalToGlobalPoint(TMyPoint(0, 0), false);
    for (const std::shared_ptr<TAbstractParticleLayer>& layer : GetLayers()) {
        layer->RefreshFrames(*surface);
        layer->Draw(ScratchBits(), origin, state.tileMap.get());
    }
    state.drawn.insert(this);
    if (state.drawn.size() >= state.active.size())
        RunSharedPass(*surface);
    surface->AfterDrawBufferCopy();
}

void TPreserveColorParticleBlitter::MarkObsolete()
{
    TParticleBlitter::MarkObsolete();
    Leave();
}

void TPreserveColorParticleBlitter::SetSurface(TBlitSurface* surface)
{
    TParticleBlitter::SetSurface(surface);
    if (surface != nullptr)
        BuildShared(*surface);
}

bool TPreserveColorParticleBlitter::IsActive() const
{
    return Shared().active.contains(this);
}

void TPreserveColorParticleBlitter::Leave()
{
    TSharedState& state = Shared();
    state.active.erase(this);
    state.drawn.erase(this);
}

int32_t TPreserveColorParticleBlitter::GetInstanceCount()
{
    return Shared().instances;
}

std::size_t TPreserveColorParticleBlitter::GetActiveCount()
{
    return Shared().active.size();
}

std::size_t TPreserveColorParticleBlitter::GetDrawCount()
{
    return Shared().drawn.size();
}

const TDirtyTileMap* TPreserveColorParticleBlitter::GetSharedTileMap()
{
    return Shared().tileMap.get();
}

uint64_t TPreserveColorParticleBlitter::GetSharedPassCount()
{
    return Shared().passes;
}

} // namespace GFX
