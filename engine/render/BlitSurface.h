#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/Rect.h"
#include "engine/render/DirtyTileMap.h"
#include "engine/render/MyFIPImage.h"

namespace GFX {

// A pixel buffer that blitters draw into and that brings its changed parts to the screen.
//
// Drawing always goes to the draw buffer: row y of the surface starts at GetBits() + y × GetPitch()
// (top-down, whatever the buffer's own storage order), 32-bit pixels blue, green, red and a fourth
// byte that carries nothing. Every drawing operation marks what it touched in the dirty tile map
// (25 × 25 pixel tiles); presenting copies the marked areas to the screen and clears the map.
class TBlitSurface
{
public:
    // An image depth of -1 means the same as the depth. The surface's own image is sized
    // width × height at the image depth when it is first asked for: a screen surface is made before
    // its window shows, and clearing an image nobody has drawn in yet only holds the window back.
    TBlitSurface(int32_t width, int32_t height, int32_t depth, int32_t imageDepth = -1);
    TBlitSurface(const TBlitSurface&) = delete;
    TBlitSurface& operator=(const TBlitSurface&) = delete;
    virtual ~TBlitSurface();

    // Copies the whole draw buffer to the screen at (x, y), then clears the tile map.
    virtual void Present(int32_t x, int32_t y) = 0;
    // Copies only the dirty areas; true when there were any.
    virtual bool PresentDirty(int32_t x, int32_t y) = 0;
    virtual uint8_t* GetBits() = 0;
    // Called after pixels were copied into the draw buffer from elsewhere.
    virtual void AfterDrawBufferCopy() {}
    virtual uint8_t* GetBackBits() = 0;
    // Called after any copy between the two buffers.
    virtual void AfterBufferCopy() {}
    // Fills the draw buffer with one grey level and presents.
    virtual void Clear(uint8_t grey) = 0;
    virtual void SwapBuffers() = 0;
    virtual bool IsFullscreen() const { return false; }
    virtual void ToggleFullscreen() {}
    virtual bool CanToggleFullscreen() const { return false; }
    virtual void UpdateCursor() {}

    // (0, 0, width, height).
    TMyRect GetRect() const { return TMyRect(0, 0, m_width, m_height); }
    // Copies width × height pixels from the back buffer over the draw buffer with the copy routine
    // of the per-kind pixel routines, then calls both copy hooks.
    void RestoreFromBackBuffer();

    TDirtyTileMap& GetDirtyTileMap() { return *m_dirtyTileMap; }
    const TDirtyTileMap& GetDirtyTileMap() const { return *m_dirtyTileMap; }
    TMyFIPImage& GetImage();
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    // Bytes per row of the draw buffer.
    int32_t GetPitch() const { return m_pitch; }
    // Bits per pixel of the draw buffer.
    int32_t GetDepth() const { return m_depth; }

protected:
    void SetPitch(int32_t pitch) { m_pitch = pitch; }
    void SetDepth(int32_t depth) { m_depth = depth; }

private:
    std::unique_ptr<TDirtyTileMap> m_dirtyTileMap;
    TMyFIPImage m_image;
    int32_t m_imageDepth;
    bool m_imageMade = false;
    int32_t m_width;
    int32_t m_height;
    int32_t m_pitch;
    int32_t m_depth;
};

// A 32-bit surface in plain memory whose "screen" is a third buffer of the same size: what a
// present copies can be read back pixel by pixel, and every presented rectangle is recorded.
// For tests, tools and benchmarks; nothing here touches a display.
class TMemoryBlitSurface : public TBlitSurface
{
public:
    TMemoryBlitSurface(int32_t width, int32_t height);

    void Present(int32_t x, int32_t y) override;
    bool PresentDirty(int32_t x, int32_t y) override;
    uint8_t* GetBits() override { return reinterpret_cast<uint8_t*>(m_draw.data()); }
    uint8_t* GetBackBits() override { return reinterpret_cast<uint8_t*>(m_back.data()); }
    void Clear(uint8_t grey) override;
    void SwapBuffers() override { m_draw.swap(m_back); }

    // Pixels as 0xXXRRGGBB words (blue is the lowest byte).
    uint32_t GetPixel(int32_t x, int32_t y) const { return m_draw[std::size_t(y) * std::size_t(GetWidth()) + x]; }
    void SetPixel(int32_t x, int32_t y, uint32_t value)
    {
        m_draw[std::size_t(y) * std::size_t(GetWidth()) + x] = value;
    }
    void Fill(uint32_t value);
    uint32_t GetScreenPixel(int32_t x, int32_t y) const
    {
        return m_screen[std::size_t(y) * std::size_t(GetWidth()) + x];
    }
    // Every rectangle that reached the screen, in screen coordinates, oldest first.
    const std::vector<TMyRect>& GetPresentedRects() const { return m_presented; }
    void ForgetPresentedRects() { m_presented.clear(); }

private:
    // Copies the rectangle of the draw buffer to the screen, moved by (x, y) and clipped to it.
    void CopyToScreen(const TMyRect& rect, int32_t x, int32_t y);

    std::vector<uint32_t> m_draw;
    std::vector<uint32_t> m_back;
    std::vector<uint32_t> m_screen;
    std::vector<TMyRect> m_presented;
};

} // namespace GFX
