#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/render/BlitSurface.h"
#include "engine/render/LowMemoryHandler.h"
#include "engine/render/MyFIPImage.h"

namespace GFX {

// A device-independent pixel buffer: rows run top-down, each row padded to a multiple of 4 bytes,
// the whole buffer aligned for the vector pixel routines. 15-bit pixels are 5-5-5 words, 16-bit
// ones 5-6-5 words, 24-bit ones blue, green, red.
class CreateDib
{
public:
    // Raises TFatalException "Could not allocate DIB Res in CreateDib::CreateDib" when the size or
    // depth cannot be made, and "CreateDib::CreateHBitmap failed while trying to create a
    // DIBSection." when memory cannot be had even after the low-memory handler ran.
    CreateDib(int32_t width, int32_t height, int32_t bitsPerPixel);
    CreateDib(const CreateDib&) = delete;
    CreateDib& operator=(const CreateDib&) = delete;

    // False when the size or depth cannot be made (then nothing is held). A negative height is
    // also shown as a "Fatal Error" box.
    bool CreateHBitmap(int32_t width, int32_t height, int32_t bitsPerPixel);

    uint8_t* GetBits() const { return m_bits.get(); }
    int32_t GetPitch() const { return m_pitch; }
    int32_t GetBitsPerPixel() const { return m_bitsPerPixel; }
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    // Channel masks of 15- and 16-bit pixels; zero for other depths.
    uint32_t GetRedMask() const { return m_redMask; }
    uint32_t GetGreenMask() const { return m_greenMask; }
    uint32_t GetBlueMask() const { return m_blueMask; }

    // Test seam: how pixel memory is obtained (bytes, alignment); null restores the default.
    using TAllocator = std::function<void*(std::size_t bytes, std::size_t alignment)>;
    static void SetAllocatorForTests(TAllocator allocator);

    static constexpr int32_t kAllocationAttempts = 10;

private:
    struct FreeDeleter
    {
        void operator()(uint8_t* bits) const;
    };

    std::unique_ptr<uint8_t, FreeDeleter> m_bits;
    int32_t m_pitch = 0;
    int32_t m_bitsPerPixel = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    uint32_t m_redMask = 0;
    uint32_t m_greenMask = 0;
    uint32_t m_blueMask = 0;
};

// Receives what a DIB surface presents: the buffer, the rectangle of it, and where on the target the
// rectangle's top-left corner goes. A surface without one (the cursor's) presents nowhere.
using TDIBPresenter = std::function<void(const CreateDib& dib, const TMyRect& rect, int32_t x, int32_t y)>;

// A surface of two DIBs, the draw and the back buffer, at the screen depth.
class TDIBSurface : public TBlitSurface
{
public:
    TDIBSurface(int32_t depth, int32_t height, int32_t width, TDIBPresenter presenter = {}, int32_t imageDepth = -1);
    ~TDIBSurface() override;

    void Present(int32_t x, int32_t y) override;
    bool PresentDirty(int32_t x, int32_t y) override;
    uint8_t* GetBits() override { return m_drawDib->GetBits(); }
    uint8_t* GetBackBits() override { return m_backDib->GetBits(); }
    // Every byte of the draw buffer becomes the grey value, then everything is presented.
    void Clear(uint8_t grey) override;
    void SwapBuffers() override { m_drawDib.swap(m_backDib); }

    const CreateDib& GetDrawDib() const { return *m_drawDib; }
    const CreateDib& GetBackDib() const { return *m_backDib; }

private:
    TDIBPresenter m_presenter;
    std::unique_ptr<CreateDib> m_drawDib;
    std::unique_ptr<CreateDib> m_backDib;
};

// For 15-, 16- and 24-bit screens: blitters draw into 32-bit images, and presenting converts the
// presented rectangles into the DIB at the screen depth.
class TDoubleBlitBufferSurface : public TDIBSurface
{
public:
    TDoubleBlitBufferSurface(int32_t screenDepth, int32_t height, int32_t width, TDIBPresenter presenter = {});

    void Present(int32_t x, int32_t y) override;
    bool PresentDirty(int32_t x, int32_t y) override;
    uint8_t* GetBits() override { return m_drawImage->GetBits(); }
    uint8_t* GetBackBits() override { return m_backImage->GetBits(); }
    // Fills the 32-bit draw image, so the grey survives the conversion of the present.
    void Clear(uint8_t grey) override;
    void SwapBuffers() override { m_drawImage.swap(m_backImage); }

    int32_t GetScreenDepth() const { return m_screenDepth; }

private:
    void ConvertRect(const TMyRect& rect);

    std::unique_ptr<TMyFIPImage> m_drawImage;
    std::unique_ptr<TMyFIPImage> m_backImage;
    int32_t m_screenDepth;
};

} // namespace GFX
