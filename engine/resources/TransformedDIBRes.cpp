/*
 * Computes a result image from a source found by name, in two stages. UpdateFromSource checks the
 * source's kind and records the result's depth and size; Regenerate repeats that, makes the pixels
 * by a blit or a plain row copy, then runs the colour treatment and the flips. Allocation,
 * treatment and flips go through virtual methods that the concrete class supplies. The source
 * stays locked while its pixels are read.
 */
#include "engine/resources/TransformedDIBRes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/foundation/Exceptions.h"
#include "engine/render/BlitSource.h"
#include "engine/render/MyFIPImage.h"
#include "engine/resources/AlphaDIBRes.h"
#include "engine/resources/ColorDIBResInterface.h"
#include "engine/resources/ResManager.h"
#include "engine/resources/TransformBlit.h"

namespace GFX {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Gives back the one lock taken on a source, however the computation ends.
class TSourceLock
{
public:
    explicit TSourceLock(TVisResource& source) : m_source(source) { m_source.Lock(); }
    ~TSourceLock() { m_source.Unlock(); }
    TSourceLock(const TSourceLock&) = delete;
    TSourceLock& operator=(const TSourceLock&) = delete;

private:
    TVisResource& m_source;
};

} // namespace

TTransformedDIBRes::TTransformedDIBRes(TTransformedSource kind, float rotation, const std::string& sourceName,
                                       float scale, const std::string& flipMode)
    : m_kind(kind), m_sourceName(sourceName), m_scale(scale), m_rotation(rotation), m_flipMode(flipMode)
{
    const auto radians = static_cast<float>(double(rotation) * kTwoPi * (1.0 / 360.0));
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    // Maps source to result and serves to size the result; the blit works out its own inverse from
    // angle and scale. For 90 degrees and scale 2 it is about {0, −2, 2, 0}.
    m_matrix = TMatrix2x2{cosine * scale, -(scale * sine), sine * scale, cosine * scale};
}

TResManager& TTransformedDIBRes::Manager()
{
    TResManager* manager = TResManager::GetSingleton();
    if (manager == nullptr)
        throw TGeneralException("A transformed resource was used without a resource manager");
    return *manager;
}

int32_t TTransformedDIBRes::AlignedPitch(int32_t width, int depth)
{
    // Adding 3 before the whole-number division rounds up: 5 pixels at 8 bits give 8 / 4 * 4 = 8
    // bytes, and 4 pixels give 7 / 4 * 4 = 4.
    return (width * (depth / 8) + 3) / 4 * 4;
}

void TTransformedDIBRes::UpdateFromSource()
{
    if (!IsUnloaded())
        Unload();
    TVisResource& source = Manager().GetResource(m_sourceName, false);
    // Loading itself as its own source would never end.
    if (dynamic_cast<const TTransformedDIBRes*>(&source) == this)
        throw ParseException("The transformed resource " + GetName() + " names itself as its source");
    int32_t width = 0;
    int32_t height = 0;
    // A pointer cast gives null for another type, so a wrong kind ends in the ParseException below
    // and not in a std::bad_cast.
    const auto* colour = dynamic_cast<const TColorDIBResInterface*>(&source);
    const auto* alpha = dynamic_cast<const TAlphaDIBRes*>(&source);
    if (m_kind == TTransformedSource::ColourImage && colour != nullptr) {
        const auto* image = dynamic_cast<const TMyFIPImage*>(&source);
        m_depth = static_cast<int16_t>(image != nullptr ? image->GetBitsPerPixel() : 32);
        width = colour->GetWidth();
        height = colour->GetHeight();
    } else if (m_kind == TTransformedSource::AlphaMask && alpha != nullptr) {
        m_depth = 8;
        width = alpha->GetWidth();
        height = alpha->GetHeight();
    } else {
        // Said without this resource's name: the constructor asks before the name is given.
        throw ParseException("Transformation source " + m_sourceName + " is no " +
                             (m_kind == TTransformedSource::ColourImage ? "colour image" : "alpha channel") +
                             " and cannot be transformed");
    }
    // Centred on the origin, so that the matrix turns the image about its middle. Halving in whole
    // numbers makes both sides odd: a width of 10 or 11 gives a rectangle from −5 that is 11 wide.
    const TMyRect sourceRect(-(width / 2), -(height / 2), 2 * (width / 2) + 1, 2 * (height / 2) + 1);
    SetImageInfo(TransformRect(m_matrix, sourceRect), m_depth);
}

void TTransformedDIBRes::Regenerate()
{
    if (!IsUnloaded())
        Unload();
    // Done again at each computation, so that the recorded size follows a source whose size has
    // changed since construction.
    UpdateFromSource();

    TVisResource& source = Manager().GetResource(m_sourceName, false);
    // Checked here and not in the constructor, because the script name is set on a resource after
    // it is constructed.
    if (source.GetScriptName() != GetScriptName())
        throw ParseException(m_sourceName + " is from a different resource script (" + source.GetScriptName() +
                             ") than the transformed resource " + GetName() + " (" + GetScriptName() + ")");
    if (source.IsUnloaded())
        source.Load();
    // Held until the method returns: sourceBits points at the source's pixels, which must not be
    // unloaded before they are copied.
    const TSourceLock lock(source);

    // UpdateFromSource let only the expected kind through; colour images and masks are both blit sources.
    auto& image = dynamic_cast<TBlitSource&>(source);
    const bool colour = m_kind == TTransformedSource::ColourImage;
    const int32_t sourceWidth = image.GetWidth();
    const int32_t sourceHeight = image.GetHeight();
    const int32_t sourcePitch = image.GetPitch();
    const uint8_t* sourceBits = image.GetDIB();

    // An exact comparison: a rotation of 360 still takes the blit, and only 0 with scale 1 takes
    // the row copy.
    if (m_rotation != 0.0f || m_scale != 1.0f) {
        SetImageSize(GetWidth(), GetHeight(), m_depth);
        uint8_t* bits = GetBits();
        // The blit skips pixels that fall outside the source, so without this the corners of a
        // turned image would show whatever the memory held.
        std::memset(bits, 0, std::size_t(GetPitch()) * std::size_t(GetHeight()));
        const auto angle = static_cast<float>(double(m_rotation) * kTwoPi * double(1.0f / 360.0f));
        const auto transform = colour ? TransformBlitN : TransformBlit8;
        transform(GetHeight(), bits, GetWidth(), GetPitch(), sourceBits, sourceWidth, sourceHeight, sourcePitch,
                  0.5f * static_cast<float>(GetWidth()), 0.5f * static_cast<float>(GetHeight()),
                  0.5f * static_cast<float>(sourceWidth), 0.5f * static_cast<float>(sourceHeight), angle, m_scale);
    } else {
        // Uses the source's own size and not the recorded one, which comes from the odd-sided
        // rectangle.
        SetImageSize(sourceWidth, sourceHeight, m_depth);
        uint8_t* bits = GetBits();
        // The two pitches may differ, and the smaller one keeps the copy inside both rows.
        const std::size_t rowBytes = std::size_t(std::min(sourcePitch, GetPitch()));
        for (int32_t row = 0; row < sourceHeight; ++row)
            std::memcpy(bits + std::ptrdiff_t(row) * GetPitch(), sourceBits + std::ptrdiff_t(row) * sourcePitch,
                        rowBytes);
    }

    PostProcess();
    // The flips come after the rotation, so they mirror the finished image; mirroring before a
    // turn would give a different picture.
    if (m_flipMode == "x" || m_flipMode == "xy")
        FlipHorizontal();
    if (m_flipMode == "y" || m_flipMode == "xy")
        FlipVertical();
    m_sourceWidth = sourceWidth;
    m_sourceHeight = sourceHeight;
}

} // namespace GFX
