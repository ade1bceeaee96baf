/*
 * Keeps the cast out of the template header, where TMenuStateManager is only declared.
 */
#include "engine/menus/MenuStateOn.h"

#include "engine/host/GameBase.h"

namespace GFX {

TMenuStateManager* AsMenuStateManager(TAbstractStateManager* manager)
{
    return dynamic_cast<TMenuStateManager*>(manager);
}

} // namespace GFX
