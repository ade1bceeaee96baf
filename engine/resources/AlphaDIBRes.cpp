/*
 * Keeps the loaded-bytes count in step with the mask's pixels: the old pixels are uncounted before
 * anything changes, and the new ones are counted once they are there.
 */
#include "engine/resources/AlphaDIBRes.h"

#include "engine/foundation/Exceptions.h"

namespace GFX {

TAlphaDIBRes::TAlphaDIBRes(const std::string& name, TImageArchive* archive) : TDIBResource(name, archive)
{
    // The manager sets the same name again when it registers the resource.
    SetName(name);
}

bool TAlphaDIBRes::Load()
{
    // Uncounting first lets a repeated Load count the pixels once; when reading fails, the
    // exception leaves before anything is counted.
    UncountLoaded();
    if (!EnsureLoaded())
        throw TFatalException("Could not load the image of resource " + TVisResource::GetName());
    CountAsLoaded();
    return true;
}

void TAlphaDIBRes::Unload()
{
    UncountLoaded();
    FreePixels();
}

void TAlphaDIBRes::SetImageSize(int width, int height, int depth)
{
    UncountLoaded();
    SetSize(width, height, depth);
    CountAsLoaded();
}

uint8_t* TAlphaDIBRes::GetDIB()
{
    if (TVisResource::IsUnloaded() || GetBits() == nullptr)
        throw TFatalException("GetDIB called on disposed resource");
    return GetBits();
}

} // namespace GFX
