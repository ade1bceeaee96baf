/*
 * Plays a transition in a loop of its own that holds control until the last pass is done.
 * Depending on the mode, Run saves the old picture in the surface's image or blacks the screen,
 * then lets the subclass mark tiles with Step and hands them to RenderTilePass until a step marks
 * none. Each pass redraws its tiles frame by frame with a weight that follows the time function,
 * and RenderRun mixes the pixels. The draw buffer is the target throughout, while the back buffer
 * is only read.
 */
#include "engine/host/TiledTransition.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/animation/LinearTIF.h"
#include "engine/foundation/MyTime.h"
#include "engine/render/AbstractVectorCFuncsImpl.h"
#include "engine/render/BlitSurface.h"
#include "engine/render/DirtyTileMap.h"
#include "engine/render/RasterOpKind.h"

namespace GFX {

namespace {

constexpr int32_t kBytesPerPixel = 4;

// The blends take the routine object of the HSV kind, which nothing else draws with during a
// transition; they read none of its HSV parameters.
AbstractVectorCFuncsImpl& BlendRoutines()
{
    return GetRasterOp(TRasterOpKind::AdjustHSV);
}

AbstractVectorCFuncsImpl& CopyRoutines()
{
    return GetRasterOp(TRasterOpKind::Copy);
}

// The transition's old-picture store: the surface's own image, made 32 bits of the surface's size
// where it is not (a surface that never needed it keeps a smaller one).
TMyFIPImage& PrepareStore(TBlitSurface& surface)
{
    TMyFIPImage& image = surface.GetImage();
    if (image.GetBits() == nullptr || image.GetBitsPerPixel() != 32 || image.GetWidth() != surface.GetWidth() ||
        image.GetHeight() != surface.GetHeight())
        image.SetSize(surface.GetWidth(), surface.GetHeight(), 32);
    return image;
}

void CopyRows(const uint8_t* source, int32_t sourcePitch, uint8_t* target, int32_t targetPitch, int32_t width,
              int32_t height)
{
    AbstractVectorCFuncsImpl& copy = CopyRoutines();
    // Without padding in either buffer the picture is one unbroken run: at 640 x 480 both pitches
    // are 2560 and a single copy moves 307200 pixels. Otherwise the rows go one by one and the
    // padding is left alone.
    if (sourcePitch == targetPitch && sourcePitch == width * kBytesPerPixel) {
        copy.SetPixelCount(width * height);
        copy.Copy(source, target);
        return;
    }
    copy.SetPixelCount(width);
    for (int32_t row = 0; row < height; ++row)
        copy.Copy(source + std::ptrdiff_t(row) * sourcePitch, target + std::ptrdiff_t(row) * targetPitch);
}

} // namespace

TTiledTransition::TTiledTransition(TBlitSurface* surface, int32_t mode, int32_t durationMilliseconds)
    : TAbstractTransition(surface, mode, durationMilliseconds)
{
}

TTiledTransition::~TTiledTransition() = default;

void TTiledTransition::SetArea(const TMyRect& area)
{
    TAbstractTransition::SetArea(area);
    m_tileMap.reset();
}

void TTiledTransition::SetTileMap(std::unique_ptr<TDirtyTileMap> tiles)
{
    m_tileMap = std::move(tiles);
}

void TTiledTransition::Run()
{
    TBlitSurface* const surface = GetSurface();
    if (surface == nullptr)
        return;
    uint8_t* const drawBuffer = surface->GetBits();
    const uint8_t* const backBuffer = surface->GetBackBits();
    // An empty area has nothing to blend (its tile map would still hold one tile of a pixel).
    if (drawBuffer == nullptr || backBuffer == nullptr || IsRectEmpty(GetArea()))
        return;
    Prepare();
    if (!m_tileMap)
        return;

    TMyFIPImage& store = PrepareStore(*surface);
    const int32_t mode = GetMode();
    // The passes draw over the old picture, so these modes keep a copy first. A fade-in never
    // reads the old picture and starts from a black screen instead.
    if (mode == kModeCrossFade || mode == kModeFadeOut) {
        CopyRows(drawBuffer, surface->GetPitch(), store.GetBits(), store.GetPitch(), surface->GetWidth(),
                 surface->GetHeight());
    } else if (mode == kModeFadeIn) {
        std::memset(drawBuffer, 0, std::size_t(surface->GetPitch()) * std::size_t(surface->GetHeight()));
        surface->Present(0, 0);
    }

    const TMyTime now = TMyTime::Now();
    TLinearTIF function(now, TMyTime::PlusMilliseconds(now, GetDuration()), RepeatMode::PlayOnce, 0);
    // The loop tests the marks, so the first tiles must be marked before it.
    Step();
    while (m_tileMap->IsAnyDirty()) {
        RenderTilePass(drawBuffer, store.GetBits(), store.GetPitch(), backBuffer, *m_tileMap, function);
        Step();
    }
}

void TTiledTransition::RenderTilePass(uint8_t* drawBuffer, const uint8_t* store, int32_t storePitch,
                                      const uint8_t* backBuffer, TDirtyTileMap& tiles,
                                      TTimeIntervalFactorizer& function)
{
    TBlitSurface& surface = *GetSurface();
    const TMyRect surfaceRect = surface.GetRect();
    const int32_t pitch = surface.GetPitch();
    // Collected once, so every frame of the pass redraws the same tiles.
    const std::vector<TMyRect>& rects = tiles.CollectDirtyRects(surfaceRect);

    SetFrameClockFromTickSource();
    // The time starts here, not when Run made the function, so each pass gets its own start.
    function.SetStartTime(TMyTime::Now());
    while (function.IsRunning(TMyTime::Now())) {
        SetFrameClockFromTickSource();
        const auto passStart = uint32_t(TMyTime::Now().ToMilliseconds());
        const long double factor = function.GetFactor(TMyTime::Now());
        // The cast drops the fraction, so a factor of 0.5 gives 127. The clamp keeps a factor
        // outside 0 to 1 from wrapping round in eight bits.
        const auto alpha = static_cast<uint8_t>(std::clamp(static_cast<int32_t>(factor * 255.0L), 0, 255));
        for (const TMyRect& tileRect : rects) {
            // Kept inside the surface: an area reaching past its edges must not reach past the buffers.
            const TMyRect rect = IntersectRects(OffsetRectByPoint(tileRect, GetArea().origin), surfaceRect);
            if (IsRectEmpty(rect))
                continue;
            // The draw and back buffers share the surface's pitch, but the store has its own. With
            // a pitch of 2560, x 10 and y 2 give byte 5160.
            const std::ptrdiff_t offset = std::ptrdiff_t(rect.origin.y) * pitch + rect.origin.x * kBytesPerPixel;
            const std::ptrdiff_t storeOffset =
                std::ptrdiff_t(rect.origin.y) * storePitch + rect.origin.x * kBytesPerPixel;
            if (rect.origin.x == 0 && rect.width == surfaceRect.width && storePitch == pitch) {
                // Whole lines lie back to back: one run, padding included.
                RenderRun(drawBuffer + offset, store + storeOffset, backBuffer + offset,
                          rect.height * (pitch / kBytesPerPixel), alpha);
            } else {
                for (int32_t row = 0; row < rect.height; ++row)
                    RenderRun(drawBuffer + offset + std::ptrdiff_t(row) * pitch,
                              store + storeOffset + std::ptrdiff_t(row) * storePitch,
                              backBuffer + offset + std::ptrdiff_t(row) * pitch, rect.width, alpha);
            }
            // Marked in the surface's own map, not the transition's, so that PresentDirty shows
            // the part just drawn.
            surface.GetDirtyTileMap().MarkRect(rect);
        }
        surface.PresentDirty(0, 0);
        WaitForNextFrame(passStart);
    }
}

// Each frame mixes afresh from the unchanged pictures. The draw buffer still holds the previous
// frame's mix, and blending onto that would add the weights up, so the two modes that show the old
// picture copy it back first.
void TTiledTransition::RenderRun(uint8_t* draw, const uint8_t* store, const uint8_t* back, int32_t pixels,
                                 uint8_t alpha) const
{
    AbstractVectorCFuncsImpl& blend = BlendRoutines();
    switch (GetMode()) {
    case kModeCrossFade: {
        AbstractVectorCFuncsImpl& copy = CopyRoutines();
        copy.SetPixelCount(pixels);
        copy.Copy(store, draw);
        blend.SetPixelCount(pixels);
        blend.BlendConstant(back, draw, alpha);
        break;
    }
    case kModeFadeIn:
        blend.SetPixelCount(pixels);
        blend.BlendOverGrey(back, draw, alpha, 0);
        break;
    case kModeFadeOut: {
        AbstractVectorCFuncsImpl& copy = CopyRoutines();
        copy.SetPixelCount(pixels);
        copy.Copy(store, draw);
        blend.SetPixelCount(pixels);
        blend.BlendGreyInto(0, draw, alpha);
        break;
    }
    // Another mode changes no pixel here, though the pass still takes its full time.
    default:
        break;
    }
}

} // namespace GFX
