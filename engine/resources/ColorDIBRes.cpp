#include "engine/resources/ColorDIBRes.h"

#include <typeinfo>

#include "engine/foundation/Exceptions.h"
#include "engine/render/BlitSurfaceFactory.h"
#include "engine/render/DIB32ToDIB32Imp.h"
#include "engine/resources/AlphaDIBRes.h"
#include "engine/resources/ResourceManagerLink.h"

namespace GFX {

namespace {

int SurfaceDepth()
{
    const TAbstractBlitSurfaceFactory* factory = TAbstractBlitSurfaceFactory::GetSingleton();
    return factory != nullptr ? factory->GetSurfaceDepth() : 32;
}

} // namespace

TColorDIBRes::TColorDIBRes(const std::string& name, TImageArchive* archive) : TDIBResource(name, archive)
{
    // The manager sets the same name again when it registers the resource.
    SetName(name);
}

bool TColorDIBRes::Load()
{
    UncountLoaded();
    if (!EnsureLoaded())
        throw TFatalException("Could not load the image of resource " + TVisResource::GetName());
    if (GetBitsPerPixel() != SurfaceDepth())
        throw TFatalException("invalid color depth!");
    CountAsLoaded();
    return true;
}

void TColorDIBRes::Unload()
{
    UncountLoaded();
    FreePixels();
}

std::shared_ptr<TBlitImp> TColorDIBRes::CreateBlitImp(TBlitSurface& surface, int32_t /*frameIndex*/)
{
    std::shared_ptr<TBlitImp>& cached = CachedBlitImp();
    if (cached) {
        const auto dib = std::dynamic_pointer_cast<TDIBBlitImp>(cached);
        if (!dib)
            throw std::bad_cast();
        if (&dib->GetSurface() == &surface)
            return cached;
    }
    if (IsUnloaded())
        Load();
    cached = MakeDIB32ToDIB32Imp(GetBlitMode(), surface, *this, FindAlphaSource());
    return cached;
}

TBlitSource* TColorDIBRes::FindAlphaSource()
{
    // Only a mask can serve as the alpha channel; a name that finds this image itself or another
    // colour image draws without one instead of reading colour bytes as weights.
    if (GetAlphaName().empty())
        return nullptr;
    TResourceManagerLink* link = TService<TResourceManagerLink>::Get();
    return link != nullptr ? dynamic_cast<TAlphaDIBRes*>(link->FindResource(GetAlphaName())) : nullptr;
}

void TColorDIBRes::SetImageSize(int width, int height, int depth)
{
    UncountLoaded();
    SetSize(width, height, depth);
    CountAsLoaded();
}

uint8_t* TColorDIBRes::GetDIB()
{
    if (IsUnloaded() || GetBits() == nullptr)
        throw TFatalException("GetDIB called on disposed resource");
    return GetBits();
}

} // namespace GFX
