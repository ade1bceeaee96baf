#include "engine/render/MyFIPImage.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/foundation/Exceptions.h"
#include "engine/foundation/LogFile.h"
#include "engine/render/ColorDepth.h"
#include "engine/render/GifScreening.h"

namespace GFX {
namespace {
bool IsJpeg2000(FREE_IMAGE_FORMAT format)
{
    return format == FIF_J2K || format == FIF_JP2;
}

bool FileCanBeOpened(const std::string& fileName)
{
    std::FILE* file = std::fopen(fileName.c_str(), "rb");
    if (file == nullptr)
        return false;
    // A folder opens on Linux but cannot be read.
    const bool readable = std::fgetc(file) != EOF || std::feof(file);
    std::fclose(file);
    return readable;
}
// FreeImage 3.18 reads compressed Targa pixels through a cache of (bytes after the header) / rows
// bytes. With less than one pixel a row it reads past that cache, and with nothing left it frees the
// picture and still hands it back. A damaged file like that never reaches it.
bool IsDamagedRleTarga(const std::string& fileName)
{
    std::error_code error;
    const uintmax_t fileSize = std::filesystem::file_size(fileName, error);
    unsigned char header[18] = {};
    std::ifstream in(fileName, std::ios::binary);
    if (error || !in.read(reinterpret_cast<char*>(header), sizeof header))
        return true;
    const int imageType = header[2];
    if (imageType != 9 && imageType != 10 && imageType != 11)
        return false;
    const uintmax_t idLength = header[0];
    const bool hasColourMap = header[1] != 0;
    const uintmax_t colourMapLength = header[5] | header[6] << 8;
    const uintmax_t colourMapBits = header[7];
    const uintmax_t height = header[14] | header[15] << 8;
    const uintmax_t pixelBytes = std::max(1, (header[16] + 7) / 8);
    const uintmax_t pixelsStart =
        sizeof header + idLength + (hasColourMap ? (colourMapBits + 7) / 8 * colourMapLength : 0);
    return height == 0 || fileSize < pixelsStart || (fileSize - pixelsStart) / height < pixelBytes;
}
} // namespace

TMyFIPImage::TMyFIPImage() : fipImage(FIT_BITMAP, 0, 0, 0) {}

TMyFIPImage::TMyFIPImage(const TMyFIPImage& other)
    : fipImage(other), m_bits(nullptr), m_width(other.m_width), m_height(other.m_height), m_pitch(other.m_pitch),
      m_archiveOffset(other.m_archiveOffset), m_bitsPerPixel(other.m_bitsPerPixel)
{
    if (isValid())
        RefreshInfo();
}

TMyFIPImage& TMyFIPImage::operator=(const TMyFIPImage& other)
{
    if (this == &other)
        return *this;
    m_archiveOffset = other.m_archiveOffset;
    if (other._dib != nullptr) {
        fipImage::operator=(other);
        RefreshInfo();
    } else {
        // fipImage's assignment would keep our pixels.
        clear();
        m_bits = nullptr;
        m_width = other.m_width;
        m_height = other.m_height;
        m_pitch = other.m_pitch;
        m_bitsPerPixel = other.m_bitsPerPixel;
    }
    return *this;
}

TMyFIPImage::~TMyFIPImage()
{
    clear();
    m_bits = nullptr;
}

void TMyFIPImage::RefreshInfo()
{
    m_bits = FreeImage_GetBits(_dib);
    m_pitch = static_cast<int>(FreeImage_GetPitch(_dib));
    m_width = static_cast<int>(FreeImage_GetWidth(_dib));
    m_height = static_cast<int>(FreeImage_GetHeight(_dib));
    m_bitsPerPixel = static_cast<int>(FreeImage_GetBPP(_dib));
}

void TMyFIPImage::SetCachedGeometry(int width, int height, int pitch, int archiveOffset, int bitsPerPixel)
{
    m_width = width;
    m_height = height;
    m_pitch = pitch;
    m_archiveOffset = archiveOffset;
    m_bitsPerPixel = bitsPerPixel;
}

void TMyFIPImage::ReplaceBitmap(FIBITMAP* dib)
{
    // fipImage's assignment ignores a null bitmap.
    if (dib != nullptr)
        fipImage::operator=(dib);
    else
        clear();
    RefreshInfo();
}

bool TMyFIPImage::Load(const std::string& fileName)
{
    // The same format detection as fipImage::load, but into a separate bitmap, so that the format is
    // known afterwards.
    FREE_IMAGE_FORMAT format = FreeImage_GetFileType(fileName.c_str(), 0);
    if (format == FIF_UNKNOWN)
        format = FreeImage_GetFIFFromFilename(fileName.c_str());

    FIBITMAP* loaded = nullptr;
    if (format != FIF_UNKNOWN && FreeImage_FIFSupportsReading(format) &&
        !(format == FIF_TARGA && IsDamagedRleTarga(fileName)) && !(format == FIF_GIF && !IsSoundGifFile(fileName)))
        loaded = FreeImage_Load(format, fileName.c_str(), JPEG_ACCURATE);

    if (loaded != nullptr) {
        FIBITMAP* normalised = NormaliseLoadedBitmap(loaded, format);
        ReplaceBitmap(normalised);
        if (normalised != nullptr)
            _fif = format;
        return normalised != nullptr;
    }

    // FreeImage's JPEG 2000 reader has had its turn above; all that is left is to say why nothing
    // could be read.
    ReplaceBitmap(nullptr);
    LogJpeg2000Failure(fileName, format);
    return false;
}

FIBITMAP* TMyFIPImage::NormaliseLoadedBitmap(FIBITMAP* dib, FREE_IMAGE_FORMAT format)
{
    // Replaces dib by a converted copy; null ends the chain.
    const auto step = [&dib](FIBITMAP* converted) {
        FreeImage_Unload(dib);
        dib = converted;
        return dib != nullptr;
    };

    // 16-bit-per-channel and floating-point images: the pixel code knows only standard bitmaps.
    if (FreeImage_GetImageType(dib) != FIT_BITMAP && !step(FreeImage_ConvertToType(dib, FIT_BITMAP, TRUE)))
        return nullptr;

    switch (FreeImage_GetColorType(dib)) {
    case FIC_PALETTE:
        if (!step(FreeImage_ConvertTo32Bits(dib)))
            return nullptr;
        break;
    case FIC_MINISBLACK:
    case FIC_MINISWHITE:
        // Through 32 bits and back gives a plain grey ramp whatever the palette was.
        if (!step(FreeImage_ConvertTo32Bits(dib)) || !step(FreeImage_ConvertTo8Bits(dib)))
            return nullptr;
        break;
    default:
        break;
    }

    // JPEG 2000 colour images have always come out as 32 bits.
    if (IsJpeg2000(format) && FreeImage_GetBPP(dib) == 24 && !step(FreeImage_ConvertTo32Bits(dib)))
        return nullptr;
    return dib;
}

void TMyFIPImage::LogJpeg2000Failure(const std::string& fileName, FREE_IMAGE_FORMAT format)
{
    TMainLogFile* log = TMainLogFile::GetSingleton();
    if (log == nullptr)
        return;
    std::string reason;
    if (!FileCanBeOpened(fileName))
        reason = "file could not be opened";
    else if (IsJpeg2000(format))
        reason = "JPEG 2000 data could not be decoded";
    else
        reason = "not a JPEG 2000 file";
    log->Log("J2K-Codec error when loading " + fileName + ": " + reason);
}

void TMyFIPImage::SetSize(int width, int height, int bitsPerPixel)
{
    unsigned bpp = static_cast<unsigned>(bitsPerPixel);
    unsigned red = 0, green = 0, blue = 0;
    bool supported = true;
    switch (bitsPerPixel) {
    case 1:
    case 4:
    case 8:
    case 24:
    case 32:
        break;
    case 15:
        bpp = 16;
        red = FI16_555_RED_MASK;
        green = FI16_555_GREEN_MASK;
        blue = FI16_555_BLUE_MASK;
        break;
    case 16:
        red = FI16_565_RED_MASK;
        green = FI16_565_GREEN_MASK;
        blue = FI16_565_BLUE_MASK;
        break;
    default:
        // FreeImage would quietly make an 8-bit bitmap instead.
        supported = false;
        break;
    }
    // FreeImage takes the magnitude of a negative size, which no caller means.
    const bool made =
        supported && width > 0 && height > 0 &&
        setSize(FIT_BITMAP, static_cast<unsigned>(width), static_cast<unsigned>(height), bpp, red, green, blue);
    RefreshInfo();
    if (!made)
        throw TFatalException("unsuccessful call to fipImage::setSize");
}

bool TMyFIPImage::ConvertToColorDepth(int depth)
{
    if (_dib != nullptr ? ColorDepthOf(_dib) == depth : m_bitsPerPixel == depth)
        return true;
    const bool converted = replace(ConvertedToColorDepth(_dib, depth)) != FALSE;
    if (converted)
        RefreshInfo();
    return converted;
}

bool TMyFIPImage::ConvertTo8Bits()
{
    if (!convertTo8Bits())
        return false;
    RefreshInfo();
    return true;
}

bool TMyFIPImage::Rescale(int width, int height, FREE_IMAGE_FILTER filter)
{
    const unsigned newWidth = static_cast<unsigned>(std::max(width, 1));
    const unsigned newHeight = static_cast<unsigned>(std::max(height, 1));
    if (!rescale(newWidth, newHeight, filter))
        return false;
    RefreshInfo();
    return true;
}

bool TMyFIPImage::CopySubImage(TMyFIPImage& destination, int left, int top, int right, int bottom) const
{
    if (_dib == nullptr)
        return false;
    right = std::min(right, static_cast<int>(FreeImage_GetWidth(_dib)));
    bottom = std::min(bottom, static_cast<int>(FreeImage_GetHeight(_dib)));
    if (left < 0 || top < 0 || right < 0 || bottom < 0 || right < left || bottom < top)
        return false;
    // fipImage::copySubImage would empty the destination when the copy fails.
    FIBITMAP* piece = FreeImage_Copy(_dib, left, top, right, bottom);
    if (piece == nullptr)
        return false;
    destination.ReplaceBitmap(piece);
    return true;
}

TMyRect TMyFIPImage::GetContentRect() const
{
    if (m_bits == nullptr || m_width <= 0 || m_height <= 0)
        return TMyRect(0, 0, 0, 0);
    const int bytesPerPixel = m_bitsPerPixel / 8;
    int minX = m_width, maxX = -1, minRow = m_height, maxRow = -1;
    for (int row = m_height - 1; row >= 0; --row) {
        const BYTE* line = m_bits + static_cast<ptrdiff_t>(row) * m_pitch;
        for (int x = 0; x < m_width; ++x) {
            const BYTE* pixel = line + static_cast<ptrdiff_t>(x) * bytesPerPixel;
            if (std::any_of(pixel, pixel + bytesPerPixel, [](BYTE b) { return b != 0; })) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minRow = std::min(minRow, row);
                maxRow = std::max(maxRow, row);
            }
        }
    }
    if (maxX < 0)
        return TMyRect(0, 0, 0, 0);
    return TMyRect(minX, minRow, maxX - minX + 2, maxRow - minRow + 2);
}

bool TMyFIPImage::FlipVertical()
{
    if (!flipVertical())
        return false;
    RefreshInfo();
    return true;
}

bool TMyFIPImage::FlipHorizontal()
{
    if (!flipHorizontal())
        return false;
    RefreshInfo();
    return true;
}

} // namespace GFX
