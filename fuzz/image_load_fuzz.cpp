// Image files reach the engine from the data folder and from the level editor's file dialog: any
// content must be refused or read without a crash, and a read image must hold what its fields say.
// The first input byte picks the file-name extension, since FreeImage falls back on it for formats
// without a signature.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/render/MyFIPImage.h"
#include "fuzz/ScratchFolder.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void CheckGeometry(const GFX::TMyFIPImage& image)
{
    const int bpp = image.GetBitsPerPixel();
    Check(image.GetBits() != nullptr && image.GetWidth() > 0 && image.GetHeight() > 0);
    Check(bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32);
    Check(static_cast<int64_t>(image.GetPitch()) * 8 >= static_cast<int64_t>(image.GetWidth()) * bpp);
    // The last byte of the last row must be addressable.
    const size_t last = static_cast<size_t>(image.GetHeight() - 1) * static_cast<size_t>(image.GetPitch()) +
                        static_cast<size_t>(image.GetWidth()) * static_cast<size_t>(bpp / 8) - 1;
    volatile BYTE byte = image.GetBits()[last];
    (void)byte;
}
} // namespace

// Headers that promise gigantic pictures make FreeImage ask for that much memory. The system's
// allocator refuses what it cannot give and the load fails; the sanitizer does the same here, at a
// size that keeps the runs fast.
extern "C" const char* __asan_default_options()
{
    return "allocator_may_return_null=1:max_allocation_size_mb=32";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzzsupport::ScratchFolder scratch("image_load_fuzz");
    const std::string& folder = scratch.Path();
    static const char* const extensions[] = {"", ".png", ".bmp", ".jpg", ".gif", ".tga", ".j2k", ".jp2"};
    if (size == 0)
        return 0;
    const std::string path = folder + "input" + extensions[data[0] % 8];
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        std::abort();
    std::fwrite(data + 1, 1, size - 1, file);
    std::fclose(file);

    GFX::TMyFIPImage image;
    const bool loaded = image.Load(path);
    std::remove(path.c_str());
    if (!loaded) {
        Check(image.GetBits() == nullptr && !image.isValid());
        return 0;
    }
    CheckGeometry(image);

    const GFX::TMyRect content = image.GetContentRect();
    Check(content.origin.x >= 0 && content.origin.y >= 0 && content.origin.x + content.width <= image.GetWidth() + 1 &&
          content.origin.y + content.height <= image.GetHeight() + 1);

    // The builder's work on a loaded picture, on pictures small enough to keep the run fast.
    if (static_cast<int64_t>(image.GetWidth()) * image.GetHeight() > (1 << 20))
        return 0;
    GFX::TMyFIPImage piece;
    if (image.CopySubImage(piece, 1, 1, image.GetWidth() / 2 + 1, image.GetHeight() / 2 + 1))
        CheckGeometry(piece);
    Check(image.FlipVertical());
    if (image.ConvertToColorDepth(32))
        CheckGeometry(image);
    if (image.Rescale(image.GetWidth() / 3, image.GetHeight() / 3, FILTER_BILINEAR))
        CheckGeometry(image);
    if (image.ConvertTo8Bits())
        CheckGeometry(image);
    return 0;
}
