#pragma once

#include <FreeImagePlus.h>
#include <string>

#include "engine/foundation/Rect.h"

namespace GFX {

// The image type of every surface buffer and image resource. The pixel pointer and the geometry of
// the current bitmap are kept in plain fields so that blit code reads them without calling into
// FreeImage; every operation here that changes the bitmap refreshes them. Code that changes the
// bitmap through the inherited fipImage interface calls RefreshInfo itself.
//
// Pixels: rows run bottom-up as FreeImage keeps them (row 0 of GetBits is the picture's last row);
// 32-bit pixels are blue, green, red and a fourth byte.
class TMyFIPImage : public fipImage
{
public:
    TMyFIPImage();
    // Copies clone the pixels. An image without pixels keeps the copied geometry, so that a
    // resource whose size is known before its pixels are loaded copies that size.
    TMyFIPImage(const TMyFIPImage& other);
    TMyFIPImage& operator=(const TMyFIPImage& other);
    ~TMyFIPImage() override;

    // Reads any image file FreeImage knows, JPEG 2000 included. Palette colour images come out as
    // 32 bits, grey images as plain 8-bit grey ramps, JPEG 2000 colour images as 32 bits, and images
    // of 16 bits a channel or floating point as standard 8-bit-a-channel bitmaps. False when the
    // file cannot be read; the image then holds no pixels.
    virtual bool Load(const std::string& fileName);

    void RefreshInfo();

    // A standard bitmap of the size. 15 and 16 bits are 5-5-5 and 5-6-5 pixels. Raises
    // TFatalException "unsuccessful call to fipImage::setSize" when it cannot be made.
    void SetSize(int width, int height, int bitsPerPixel);
    // 15, 16, 24 or 32 bits; any other depth that the image does not already have raises
    // TFatalException. False when FreeImage could not convert (the image stays as it was).
    bool ConvertToColorDepth(int depth);
    // To 8 bits; colour becomes grey levels. Used to make alpha masks.
    bool ConvertTo8Bits();
    // Width and height are raised to at least 1.
    bool Rescale(int width, int height, FREE_IMAGE_FILTER filter);
    // Copies the area [left, right) × [top, bottom), counted from the picture's top-left corner,
    // into the destination. Right and bottom are lowered to the image's size. On failure the
    // destination keeps what it held.
    bool CopySubImage(TMyFIPImage& destination, int left, int top, int right, int bottom) const;
    // The bounding box of the pixels that have any non-zero byte, in bitmap row order; its width
    // and height are one larger than the covered extent, which the line blitter's trimming expects.
    // (0, 0, 0, 0) when every pixel is zero.
    TMyRect GetContentRect() const;
    bool FlipVertical();
    bool FlipHorizontal();

    BYTE* GetBits() const { return m_bits; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetPitch() const { return m_pitch; }
    int GetBitsPerPixel() const { return m_bitsPerPixel; }
    // Where the image lies in its graphics-cache archive; -1 when it is not archived.
    int GetArchiveOffset() const { return m_archiveOffset; }
    void SetArchiveOffset(int offset) { m_archiveOffset = offset; }

protected:
    // For images whose geometry is known before their pixels are loaded (archived resources).
    void SetCachedGeometry(int width, int height, int pitch, int archiveOffset, int bitsPerPixel);

private:
    // Takes ownership of a freshly loaded bitmap and brings it to the shapes Load promises.
    // Null when it cannot be brought there.
    static FIBITMAP* NormaliseLoadedBitmap(FIBITMAP* dib, FREE_IMAGE_FORMAT format);
    static void LogJpeg2000Failure(const std::string& fileName, FREE_IMAGE_FORMAT format);
    void ReplaceBitmap(FIBITMAP* dib);

    BYTE* m_bits = nullptr;
    int m_width = -1;
    int m_height = -1;
    int m_pitch = -1;
    int m_archiveOffset = -1;
    int m_bitsPerPixel = 0;
};

} // namespace GFX
