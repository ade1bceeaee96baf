/*
 * Makes an 8-bit mask through the shared transformation: construction records the geometry, and
 * Load computes the pixels.
 */
#include "engine/resources/TransformedAlpha8DIBRes.h"

namespace GFX {

TTransformedAlpha8DIBRes::TTransformedAlpha8DIBRes(const std::string& sourceName, float scale, float rotation,
                                                   const std::string& flipMode)
    : TTransformedDIBRes(TTransformedSource::AlphaMask, rotation, sourceName, scale, flipMode)
{
    // Called here and not in the base constructor, where SetImageInfo and IsUnloaded are still
    // pure virtual.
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

void TTransformedAlpha8DIBRes::SetImageInfo(const TMyRect& rect, int depth)
{
    SetCachedGeometry(rect.width, rect.height, AlignedPitch(rect.width, depth), GetArchiveOffset(), depth);
}

} // namespace GFX
