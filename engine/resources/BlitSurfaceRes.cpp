#include "engine/resources/BlitSurfaceRes.h"

#include "engine/render/BlitSurfaceFactory.h"
#include "engine/resources/ResourceManagerLink.h"

namespace GFX {

namespace {

int32_t SurfaceDepth()
{
    const TAbstractBlitSurfaceFactory* factory = TAbstractBlitSurfaceFactory::GetSingleton();
    return factory != nullptr ? factory->GetSurfaceDepth() : 32;
}

} // namespace

TBlitSurfaceRes::TBlitSurfaceRes(int32_t width, int32_t height)
    // The surface's own image is never drawn into (the resource's image is the draw buffer), so it
    // is made at the smallest depth.
    : TBlitSurface(width, height, SurfaceDepth(), 8)
{
    TResourceManagerLink* link = TService<TResourceManagerLink>::Get();
    SetName(link != nullptr ? link->MakeUniqueName("blitsurfaceres") : "blitsurfaceres");
    SetImageSize(width, height, SurfaceDepth());
    TBlitSurface::SetPitch(TColorDIBRes::GetPitch());
    SetPriority(kPriorityNeverEvicted);
    if (link != nullptr)
        link->RegisterResource(TVisResource::GetName(), *this);
}

TBlitSurfaceRes::~TBlitSurfaceRes()
{
    if (TResourceManagerLink* link = TService<TResourceManagerLink>::Get())
        link->UnregisterResource(TVisResource::GetName(), *this);
    Unload();
}

} // namespace GFX
