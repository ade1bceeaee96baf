/*
 * Keeps a draw buffer, a back buffer and a map of dirty tiles together, and moves pixels between
 * them and the screen. In the memory surface a full and a dirty present both go through
 * CopyToScreen, which shifts, clips and records each rectangle, and both end by clearing the tile
 * map.
 */
#include "engine/render/BlitSurface.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/render/AbstractVectorCFuncsImpl.h"
#include "engine/render/RasterOpKind.h"

namespace GFX {

// Bits are rounded up to whole bytes per pixel: depth 15 gives 2 bytes, so a width of 100 has a
// pitch of 200.
TBlitSurface::TBlitSurface(int32_t width, int32_t height, int32_t depth, int32_t imageDepth)
    : m_dirtyTileMap(std::make_unique<TDirtyTileMap>(
          TMyPoint(TDirtyTileMap::kSurfaceTileSize, TDirtyTileMap::kSurfaceTileSize), TMyPoint(width, height))),
      m_imageDepth(imageDepth == -1 ? depth : imageDepth), m_width(width), m_height(height),
      m_pitch(width * ((depth + 7) / 8)), m_depth(depth)
{
}

TMyFIPImage& TBlitSurface::GetImage()
{
    // Made once: a user that sized it otherwise keeps its own size.
    if (!std::exchange(m_imageMade, true))
        m_image.SetSize(m_width, m_height, m_imageDepth);
    return m_image;
}

TBlitSurface::~TBlitSurface() = default;

void TBlitSurface::RestoreFromBackBuffer()
{
    AbstractVectorCFuncsImpl& copy = GetRasterOp(TRasterOpKind::Copy);
    const uint8_t* source = GetBackBits();
    uint8_t* destination = GetBits();
    const int32_t rowBytes = m_width * 4;
    // Rows without padding form one unbroken run, so a single call copies them all. Otherwise each
    // row is copied alone and the bytes between rows stay untouched; both buffers are stepped with
    // the same pitch.
    if (m_pitch == rowBytes) {
        copy.SetPixelCount(m_width * m_height);
        copy.Copy(source, destination);
    } else {
        copy.SetPixelCount(m_width);
        for (int32_t row = 0; row < m_height; ++row)
            copy.Copy(source + std::ptrdiff_t(row) * m_pitch, destination + std::ptrdiff_t(row) * m_pitch);
    }
    AfterDrawBufferCopy();
    AfterBufferCopy();
}

TMemoryBlitSurface::TMemoryBlitSurface(int32_t width, int32_t height)
    : TBlitSurface(width, height, 32, 32), m_draw(std::size_t(width) * std::size_t(height), 0),
      m_back(m_draw.size(), 0), m_screen(m_draw.size(), 0)
{
    SetPitch(width * 4);
}

void TMemoryBlitSurface::Present(int32_t x, int32_t y)
{
    CopyToScreen(GetRect(), x, y);
    GetDirtyTileMap().Clear();
}

bool TMemoryBlitSurface::PresentDirty(int32_t x, int32_t y)
{
    TDirtyTileMap& tiles = GetDirtyTileMap();
    if (!tiles.IsAnyDirty())
        return false;
    // The rectangles come from the map, so it is cleared only after they are copied.
    for (const TMyRect& rect : tiles.CollectDirtyRects(GetRect()))
        CopyToScreen(rect, x, y);
    tiles.Clear();
    return true;
}

void TMemoryBlitSurface::Clear(uint8_t grey)
{
    // The product repeats the grey in the three colour bytes and leaves the top byte 0: 0x80
    // becomes 0x00808080.
    Fill(0x010101u * grey);
    Present(0, 0);
}

void TMemoryBlitSurface::Fill(uint32_t value)
{
    std::fill(m_draw.begin(), m_draw.end(), value);
}

void TMemoryBlitSurface::CopyToScreen(const TMyRect& rect, int32_t x, int32_t y)
{
    const TMyRect target = IntersectRects(OffsetRectBy(rect, x, y), GetRect());
    if (IsRectEmpty(target))
        return;
    m_presented.push_back(target);
    const std::size_t width = std::size_t(GetWidth());
    for (int32_t row = 0; row < target.height; ++row) {
        const std::size_t screenRow = std::size_t(target.origin.y + row) * width;
        // Undoes the shift to find the source: with x = -10, a rectangle starting at column 0 is
        // clipped to screen column 0 and read from draw column 10.
        const std::size_t drawRow = std::size_t(target.origin.y - y + row) * width;
        std::memcpy(&m_screen[screenRow + std::size_t(target.origin.x)],
                    &m_draw[drawRow + std::size_t(target.origin.x - x)], std::size_t(target.width) * 4);
    }
}

} // namespace GFX
