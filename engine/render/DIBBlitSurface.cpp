/*
 * Allocates zeroed pixel buffers and hands surfaces made of them to a presenter callback. The
 * plain surface draws straight into its DIB and passes on either the whole rectangle or just the
 * dirty ones. The double-buffer surface lets blitters draw into 32-bit images and converts the
 * rectangles about to be presented into the DIB first, so conversion has to come before the base
 * class's present. Both ways of presenting end by clearing the dirty tile map, which therefore has
 * to be read before that.
 */
#include "engine/render/DIBBlitSurface.h"

#include <cstdlib>
#include <cstring>

#include "engine/foundation/Exceptions.h"
#include "engine/foundation/MessageBox.h"
#include "engine/foundation/Service.h"
#include "engine/render/AbstractVectorCFuncsImpl.h"
#include "engine/render/RasterOpKind.h"

namespace GFX {

namespace {

// Wide enough for the widest vector loads of the pixel routines.
constexpr std::size_t kPixelAlignment = 32;

CreateDib::TAllocator& Allocator()
{
    // Being local to the function, it is constructed on first use, so it can be set or read during
    // static initialisation too.
    static CreateDib::TAllocator allocator;
    return allocator;
}

void* AllocatePixels(std::size_t bytes)
{
    if (Allocator())
        return Allocator()(bytes, kPixelAlignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = (bytes + kPixelAlignment - 1) / kPixelAlignment * kPixelAlignment;
    // For example, 100 bytes are rounded to 128.
    return std::aligned_alloc(kPixelAlignment, rounded);
}

} // namespace

void CreateDib::FreeDeleter::operator()(uint8_t* bits) const
{
    // The same deleter serves both allocation paths, so an allocator set for tests has to return
    // memory that std::free accepts.
    std::free(bits);
}

void CreateDib::SetAllocatorForTests(TAllocator allocator)
{
    Allocator() = std::move(allocator);
}

CreateDib::CreateDib(int32_t width, int32_t height, int32_t bitsPerPixel)
{
    if (!CreateHBitmap(width, height, bitsPerPixel))
        throw TFatalException("Could not allocate DIB Res in CreateDib::CreateDib");
}

bool CreateDib::CreateHBitmap(int32_t width, int32_t height, int32_t bitsPerPixel)
{
    if (height < 0) {
        ShowMessageBox("Negative height encountered in CreateDib::CreateHBitmap", "Fatal Error",
                       GFX::MessageBoxButtons::Ok | GFX::MessageBoxIcon::Warning);
        return false;
    }
    // The old pixels go before new ones are requested, so both never occupy memory at once.
    // Pointers obtained earlier from GetBits end here.
    m_bits.reset();
    m_pitch = m_width = m_height = m_bitsPerPixel = 0;
    m_redMask = m_greenMask = m_blueMask = 0;

    int32_t storedDepth = bitsPerPixel;
    // Both 15 and 16 bits are stored as 16-bit words and report a depth of 16; afterwards only the
    // masks tell 5-5-5 from 5-6-5.
    if (bitsPerPixel == 15) {
        storedDepth = 16;
        m_redMask = 0x7C00;
        m_greenMask = 0x03E0;
        m_blueMask = 0x001F;
    } else if (bitsPerPixel == 16) {
        m_redMask = 0xF800;
        m_greenMask = 0x07E0;
        m_blueMask = 0x001F;
    } else {
        // Rounds down to whole bytes: 12 becomes 8, while 7 becomes 0 and is refused. Of the
        // results above 24, only 32 is accepted.
        storedDepth = bitsPerPixel / 8 * 8;
        if (storedDepth <= 0 || (storedDepth != 32 && storedDepth > 24)) {
            m_redMask = m_greenMask = m_blueMask = 0;
            return false;
        }
    }
    if (width <= 0 || height <= 0) {
        m_redMask = m_greenMask = m_blueMask = 0;
        return false;
    }

    const std::size_t bytesPerPixel = std::size_t(storedDepth) / 8;
    // Five pixels of 24 bits take 15 bytes, padded to a pitch of 16.
    const std::size_t pitch = (std::size_t(width) * bytesPerPixel + 3) / 4 * 4;
    const std::size_t bytes = pitch * std::size_t(height);
    // The pitch is kept as an int32_t, so a longer row is refused before any memory is requested.
    if (pitch > std::size_t(INT32_MAX))
        return false;

    // The handler runs after each failed attempt to release memory for the next one; without a
    // handler the request is simply repeated.
    for (int32_t attempt = 0; attempt < kAllocationAttempts && !m_bits; ++attempt) {
        m_bits.reset(static_cast<uint8_t*>(AllocatePixels(bytes)));
        if (!m_bits) {
            if (ILowMemoryHandler* handler = TService<ILowMemoryHandler>::Get())
                handler->FreeMemory();
        }
    }
    if (!m_bits)
        throw TFatalException("CreateDib::CreateHBitmap failed while trying to create a DIBSection.");
    // The padding at the row ends is zeroed as well.
    std::memset(m_bits.get(), 0, bytes);
    m_pitch = int32_t(pitch);
    m_bitsPerPixel = storedDepth;
    m_width = width;
    m_height = height;
    return true;
}

TDIBSurface::TDIBSurface(int32_t depth, int32_t height, int32_t width, TDIBPresenter presenter, int32_t imageDepth)
    : TBlitSurface(width, height, depth, imageDepth), m_presenter(std::move(presenter)),
      m_drawDib(std::make_unique<CreateDib>(width, height, depth)),
      m_backDib(std::make_unique<CreateDib>(width, height, depth))
{
    // Both DIBs have the same width and depth and so the same pitch, which is why swapping them
    // needs no update here.
    SetPitch(m_drawDib->GetPitch());
}

TDIBSurface::~TDIBSurface() = default;

void TDIBSurface::Present(int32_t x, int32_t y)
{
    if (m_presenter)
        m_presenter(*m_drawDib, GetRect(), x, y);
    // The whole surface was handed over, so no tile is left to send, even when there is no
    // presenter.
    GetDirtyTileMap().Clear();
}

bool TDIBSurface::PresentDirty(int32_t x, int32_t y)
{
    TDirtyTileMap& tiles = GetDirtyTileMap();
    if (!tiles.IsAnyDirty())
        return false;
    const std::vector<TMyRect>& rects = tiles.CollectDirtyRects(GetRect());
    if (m_presenter) {
        // The target position moves with each rectangle: one at (64, 32) presented at (10, 10)
        // lands at (74, 42).
        for (const TMyRect& rect : rects)
            m_presenter(*m_drawDib, rect, x + rect.origin.x, y + rect.origin.y);
    }
    // A mark lying wholly outside the map also sets its dirty flag, so the result depends on the
    // rectangles actually collected.
    const bool any = !rects.empty();
    // The map is cleared here as every present does, so the same tiles are not sent again next frame.
    tiles.Clear();
    return any;
}

void TDIBSurface::Clear(uint8_t grey)
{
    std::memset(m_drawDib->GetBits(), grey, std::size_t(m_drawDib->GetHeight()) * std::size_t(m_drawDib->GetPitch()));
    Present(0, 0);
}

TDoubleBlitBufferSurface::TDoubleBlitBufferSurface(int32_t screenDepth, int32_t height, int32_t width,
                                                   TDIBPresenter presenter)
    : TDIBSurface(screenDepth, height, width, std::move(presenter), 32), m_drawImage(std::make_unique<TMyFIPImage>()),
      m_backImage(std::make_unique<TMyFIPImage>()), m_screenDepth(screenDepth)
{
    m_drawImage->SetSize(width, height, 32);
    m_backImage->SetSize(width, height, 32);
    // The base constructor set the depth and pitch of the screen-depth DIB. Blitters write to the
    // 32-bit image, so both are replaced with the image's values; the DIB keeps its own pitch.
    SetDepth(32);
    SetPitch(m_drawImage->GetPitch());
}

void TDoubleBlitBufferSurface::Present(int32_t x, int32_t y)
{
    // The presenter reads the DIB, not the image, so the pixels have to be converted first.
    ConvertRect(GetRect());
    TDIBSurface::Present(x, y);
}

bool TDoubleBlitBufferSurface::PresentDirty(int32_t x, int32_t y)
{
    TDirtyTileMap& tiles = GetDirtyTileMap();
    if (!tiles.IsAnyDirty())
        return false;
    // The collection is cached, so the DIB surface's present gets the same rectangles.
    for (const TMyRect& rect : tiles.CollectDirtyRects(GetRect()))
        ConvertRect(rect);
    return TDIBSurface::PresentDirty(x, y);
}

void TDoubleBlitBufferSurface::Clear(uint8_t grey)
{
    std::memset(m_drawImage->GetBits(), grey, std::size_t(GetHeight()) * std::size_t(GetPitch()));
    Present(0, 0);
}

void TDoubleBlitBufferSurface::ConvertRect(const TMyRect& area)
{
    // The row pointers below are computed from this rectangle, so it must lie inside both buffers.
    const TMyRect rect = IntersectRects(area, GetRect());
    if (IsRectEmpty(rect))
        return;
    const CreateDib& dib = GetDrawDib();
    const uint8_t* sourceRow = m_drawImage->GetBits() + std::ptrdiff_t(rect.origin.y) * GetPitch() + rect.origin.x * 4;
    // The horizontal offset is left out because the bytes per target pixel depend on the screen
    // depth; each case adds its own.
    uint8_t* targetRow = dib.GetBits() + std::ptrdiff_t(rect.origin.y) * dib.GetPitch();
    switch (m_screenDepth) {
    case 15:
    case 16: {
        AbstractVectorCFuncsImpl& convert = GetRasterOp(TRasterOpKind::ConvertTo16Bit);
        // Set once before the loop, since all rows have the same width.
        convert.SetPixelCount(rect.width);
        for (int32_t row = 0; row < rect.height; ++row) {
            auto* target = reinterpret_cast<uint16_t*>(targetRow) + rect.origin.x;
            if (m_screenDepth == 15)
                convert.ConvertTo555(sourceRow, target);
            else
                convert.ConvertTo565(sourceRow, target);
            sourceRow += GetPitch();
            targetRow += dib.GetPitch();
        }
        break;
    }
    case 24:
        for (int32_t row = 0; row < rect.height; ++row) {
            uint8_t* target = targetRow + std::ptrdiff_t(rect.origin.x) * 3;
            for (int32_t column = 0; column < rect.width; ++column) {
                // The first three bytes keep their order and the fourth is dropped, so image pixel
                // 2 at byte 8 goes to byte 6.
                target[column * 3] = sourceRow[column * 4];
                target[column * 3 + 1] = sourceRow[column * 4 + 1];
                target[column * 3 + 2] = sourceRow[column * 4 + 2];
            }
            sourceRow += GetPitch();
            targetRow += dib.GetPitch();
        }
        break;
    default:
        // Reached at the first conversion of a non-empty rectangle, not at construction.
        throw TFatalException("TDoubleBlitBufferSurface in 32 bit system encountered");
    }
}

} // namespace GFX
