/*
 * Blends two pairs of flat colours through one ramp of mask values and saves each result as a
 * bitmap. A single row of 256 pixels is enough, because every column meets a different mask value.
 * The second picture reuses the images of the first, so the destination goes to 24 bits for saving
 * and back to 32 before it is filled again.
 */
#include "engine/selftests/BlendSelfTest.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/foundation/SystemHelpers.h"
#include "engine/render/AbstractVectorCFuncsImpl.h"
#include "engine/render/MyFIPImage.h"
#include "engine/render/RasterOpKind.h"

namespace GFX {

namespace {

constexpr int kRampWidth = 256;

void BlendThroughRamp(TMyFIPImage& source, TMyFIPImage& destination, TMyFIPImage& ramp)
{
    // BlendMasked takes no length, so the count is set first; all three images must be at least
    // this many pixels wide.
    AbstractVectorCFuncsImpl& routine = GetRasterOp(TRasterOpKind::BlendMasked);
    routine.SetPixelCount(kRampWidth);
    routine.BlendMasked(source.GetBits(), destination.GetBits(), ramp.GetBits());
}

} // namespace

bool SaveImageAsBMP(fipImage& image, const std::string& fileName)
{
    return image.save(FIF_BMP, fileName.c_str(), 0) != FALSE;
}

bool TestBlendRoutines()
{
    return TestBlendRoutines(GFX::GetCurrentTempDataPath());
}

bool TestBlendRoutines(const std::string& folder)
{
    // With an error code a failure here does not throw; an unusable folder shows up as a failed
    // save.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::string whiteOnBlack = (std::filesystem::path(folder) / "testwhiteonblack.bmp").string();
    const std::string greyOnGrey = (std::filesystem::path(folder) / "test200on100.bmp").string();

    TMyFIPImage ramp;
    ramp.SetSize(kRampWidth, 1, 8);
    for (int i = 0; i < kRampWidth; ++i)
        ramp.GetBits()[i] = static_cast<uint8_t>(i);
    TMyFIPImage source;
    source.SetSize(kRampWidth, 1, 32);
    TMyFIPImage destination;
    destination.SetSize(kRampWidth, 1, 32);
    std::memset(source.GetBits(), 255, kRampWidth * 4);
    std::memset(destination.GetBits(), 0, kRampWidth * 4);

    // The blended picture overwrites this one under the same name, but a failure here still makes
    // the result false.
    bool saved = SaveImageAsBMP(destination, whiteOnBlack);
    BlendThroughRamp(source, destination, ramp);
    // The conversion stands before the && so that it runs even when the first save failed.
    saved = destination.ConvertToColorDepth(24) && saved;
    saved = SaveImageAsBMP(destination, whiteOnBlack) && saved;

    if (!destination.ConvertToColorDepth(32))
        return false;
    std::memset(source.GetBits(), 200, kRampWidth * 4);
    std::memset(destination.GetBits(), 100, std::size_t(destination.GetPitch()));
    BlendThroughRamp(source, destination, ramp);
    saved = SaveImageAsBMP(destination, greyOnGrey) && saved;
    return saved;
}

} // namespace GFX
