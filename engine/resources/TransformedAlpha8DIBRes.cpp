#include "engine/resources/TransformedAlpha8DIBRes.h"

namespace GFX {

TTransformedAlpha8DIBRes::TTransformedAlpha8DIBRes(const std::string& sourceName, float scale, float rotation,
                                                   const std::string& flipMode)
    : TTransformedDIBRes(TTransformedSource::AlphaMask, rotation, sourceName, scale, flipMode)
{
    UpdateFromSource();
}

TTransformedAlpha8DIBRes::~TTransformedAlpha8DIBRes()
{
    TAlpha8DIBRes::Unload();
}

bool TTransformedAlpha8DIBRes::Load()
{
    Regenerate();
    return true;
}

bool TTransformedAlpha8DIBRes::EnsureLoaded()
{
    if (!isValid())
        Load();
    return isValid();
}

bool TTransformedAlpha8DIBRes::Rotate(double degrees)
{
    if (!isValid())
        return false;
    UncountLoaded();
    const bool rotated = rotate(degrees);
    RefreshInfo();
    if (isValid())
        CountAsLoaded();
    return rotated;
}

bool TTransformedAlpha8DIBRes::Rescale(int width, int height, FREE_IMAGE_FILTER filter)
{
    if (!isValid())
        return false;
    UncountLoaded();
    const bool rescaled = TAlpha8DIBRes::Rescale(width, height, filter);
    CountAsLoaded();
    return rescaled;
}

void TTransformedAlpha8DIBRes::SetImageInfo(const TMyRect& rect, int depth)
{
    SetCachedGeometry(rect.width, rect.height, AlignedPitch(rect.width, depth), GetArchiveOffset(), depth);
}

} // namespace GFX
