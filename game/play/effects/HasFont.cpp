/*
 * Answers whether a name leads to a font resource; another kind of resource, or no resource
 * manager, counts as no.
 */
#include "game/play/effects/HasFont.h"

#include "engine/resources/FontResource.h"
#include "engine/resources/ResManager.h"

namespace NoNo {

bool HasFont(const std::string& name)
{
    GFX::TResManager* resources = GFX::TResManager::GetSingleton();
    return resources != nullptr && dynamic_cast<GFX::TFontResource*>(resources->FindResource(name)) != nullptr;
}

} // namespace NoNo
