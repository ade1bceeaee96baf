/*
 * Turns float canvases and masks into 8-bit bitmaps and saves them through FreeImage. Colour and
 * coverage go to separate files: WriteWithAlpha calls both writers with one base name, and
 * WriteAlphaImage hands the canvas's alpha to the grey writer. The colour and grey writers take
 * the same path, with Allocate for the bitmap, ToByte for the values and Save for the file. A
 * failure in Allocate or Save leaves as std::runtime_error.
 */
#include "tools/imagegen/ImageFile.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include <FreeImage.h>

#include "tools/imagegen/Effects.h"

namespace ImageGen {
namespace {

// Frees the bitmap on every way out, also when Save throws.
struct BitmapDeleter
{
    void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
};
using Bitmap = std::unique_ptr<FIBITMAP, BitmapDeleter>;

// Clamps before scaling, because a value above 1 would not fit the byte; 0.5 gives 127.5, which
// rounds to 128.
BYTE ToByte(float v)
{
    return BYTE(std::lround(Clamp01(v) * 255.0f));
}

bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

void Save(const Bitmap& bitmap, const std::string& path)
{
    // The match is case-sensitive, and a name with neither ending is saved as PNG.
    const bool jpeg = EndsWith(path, ".jpg") || EndsWith(path, ".jpeg");
    const FREE_IMAGE_FORMAT format = jpeg ? FIF_JPEG : FIF_PNG;
    const int flags = jpeg ? (92 | JPEG_SUBSAMPLING_444) : PNG_Z_BEST_SPEED;
    if (!FreeImage_Save(format, bitmap.get(), path.c_str(), flags))
        throw std::runtime_error("cannot write image " + path);
}

Bitmap Allocate(int width, int height, int bitsPerPixel)
{
    Bitmap bitmap(FreeImage_Allocate(width, height, bitsPerPixel));
    if (!bitmap)
        throw std::runtime_error("out of memory for a " + std::to_string(width) + "x" + std::to_string(height) +
                                 " image");
    // An 8-bit bitmap holds palette indices, so this ramp makes index 128 stand for grey 128.
    if (bitsPerPixel == 8) {
        RGBQUAD* palette = FreeImage_GetPalette(bitmap.get());
        for (int i = 0; i < 256; ++i)
            palette[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
    }
    return bitmap;
}

} // namespace

void WriteColourImage(const Canvas& canvas, const std::string& path)
{
    const int w = canvas.Width(), h = canvas.Height();
    // The premultiplied colour spread outwards, for the pixels that have no colour of their own.
    Mask red(w, h), green(w, h), blue(w, h), alpha(w, h);
    bool anyTransparent = false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Pixel& p = canvas.At(x, y);
            red.At(x, y) = p.r;
            green.At(x, y) = p.g;
            blue.At(x, y) = p.b;
            alpha.At(x, y) = p.a;
            // Below half a step of 255 ToByte rounds alpha to 0, so this finds the pixels that the
            // alpha file shows as fully transparent.
            anyTransparent = anyTransparent || p.a < 0.5f / 255.0f;
        }
    if (anyTransparent) {
        // Colour and alpha get the same blur, so dividing one by the other below gives the
        // neighbours' colour weighted by their coverage.
        red = Blur(red, 8.0f);
        green = Blur(green, 8.0f);
        blue = Blur(blue, 8.0f);
        alpha = Blur(alpha, 8.0f);
    }
    Bitmap bitmap = Allocate(w, h, 24);
    for (int y = 0; y < h; ++y) {
        BYTE* row = FreeImage_GetScanLine(bitmap.get(), h - 1 - y); // FreeImage keeps rows bottom-up
        for (int x = 0; x < w; ++x) {
            const Pixel& p = canvas.At(x, y);
            // This brown stays only where a transparent pixel has next to no blurred coverage
            // nearby; dividing there would blow up rounding noise or divide by zero.
            Rgb c{0.5f, 0.4f, 0.3f};
            if (p.a >= 0.5f / 255.0f)
                c = {p.r / p.a, p.g / p.a, p.b / p.a};
            else if (alpha.At(x, y) > 1e-4f)
                c = {red.At(x, y) / alpha.At(x, y), green.At(x, y) / alpha.At(x, y), blue.At(x, y) / alpha.At(x, y)};
            row[x * 3 + FI_RGBA_RED] = ToByte(c.r);
            row[x * 3 + FI_RGBA_GREEN] = ToByte(c.g);
            row[x * 3 + FI_RGBA_BLUE] = ToByte(c.b);
        }
    }
    Save(bitmap, path);
}

void WriteAlphaImage(const Canvas& canvas, const std::string& path)
{
    WriteGreyImage(canvas.Alpha(), path);
}

void WriteWithAlpha(const Canvas& canvas, const std::string& folder, const std::string& name)
{
    WriteColourImage(canvas, folder + name + ".png");
    WriteAlphaImage(canvas, folder + name + "-alpha.png");
}

void WriteGreyImage(const Mask& mask, const std::string& path)
{
    Bitmap bitmap = Allocate(mask.Width(), mask.Height(), 8);
    for (int y = 0; y < mask.Height(); ++y) {
        BYTE* row = FreeImage_GetScanLine(bitmap.get(), mask.Height() - 1 - y);
        for (int x = 0; x < mask.Width(); ++x)
            row[x] = ToByte(mask.At(x, y));
    }
    Save(bitmap, path);
}

} // namespace ImageGen
