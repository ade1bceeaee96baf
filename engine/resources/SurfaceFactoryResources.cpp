// The image-resource operations of the surface factory. They are declared with the factory in
// engine/render but defined here, next to the classes they make: the render library sits below the
// resource pipeline and may not depend on it.

#include "engine/render/BlitSurfaceFactory.h"

#include <memory>

#include "engine/foundation/Exceptions.h"
#include "engine/resources/Alpha8DIBRes.h"
#include "engine/resources/ColorDIBRes.h"
#include "engine/resources/ResManager.h"
#include "engine/resources/TransformedColorDIBRes.h"

namespace GFX {

std::unique_ptr<TColorDIBRes> TAbstractBlitSurfaceFactory::CreateColorRes(const std::string& name,
                                                                          TImageArchive* archive) const
{
    return std::make_unique<TColorDIBRes>(name, archive);
}

TAlpha8DIBRes& TAbstractBlitSurfaceFactory::CreateAlphaRes(const std::string& name, int32_t priority,
                                                           const std::string& scriptName, TImageArchive* archive) const
{
    TResManager* manager = TResManager::GetSingleton();
    if (manager == nullptr)
        throw TGeneralException("The alpha channel " + name + " was made without a resource manager");
    auto alpha = std::make_unique<TAlpha8DIBRes>(name, archive);
    alpha->SetPriority(priority);
    alpha->SetScriptName(scriptName);
    TAlpha8DIBRes& registered = *alpha;
    // Under the whole name: colour images look their alpha channel up by exactly this name, and a
    // name cut to its last path component would neither be found nor stay apart from another
    // folder's file of the same name.
    manager->InsertResource(name, std::move(alpha), true);
    return registered;
}

std::unique_ptr<TTransformedColorDIBRes> TAbstractBlitSurfaceFactory::CreateTransformedRes(
    float rotation, const std::string& sourceName, float scale, float saturationShift, float hueShift, float valueShift,
    int32_t redShift, int32_t greenShift, int32_t blueShift, const std::string& flipMode, int32_t finalValue) const
{
    // The constructor records the result's size from the source already.
    auto resource = std::make_unique<TTransformedColorDIBRes>(rotation, sourceName, scale, saturationShift, hueShift,
                                                              valueShift, redShift, greenShift, blueShift, flipMode);
    resource->SetFinalValue(finalValue);
    return resource;
}

} // namespace GFX
