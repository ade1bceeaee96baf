/*
 * Attaches an alpha channel to a colour image by name and compares the two sizes at that moment,
 * if the manager finds the named resource.
 */
#include "engine/resources/ColorDIBResInterface.h"

#include "engine/foundation/Exceptions.h"
#include "engine/render/BlitImp.h"
#include "engine/resources/ResourceManagerLink.h"

namespace GFX {

void TColorDIBResInterface::SetAlphaName(const std::string& name)
{
    // Name and flag are stored before the checks, so both stay set when the size comparison
    // throws.
    m_alphaName = name;
    m_hasAlpha = !name.empty();
    if (name.empty() || name == GetName())
        return;
    TResourceManagerLink* link = TService<TResourceManagerLink>::Get();
    const auto* alpha = dynamic_cast<const TBlitSource*>(link != nullptr ? link->FindResource(name) : nullptr);
    if (alpha != nullptr && (alpha->GetWidth() != GetWidth() || alpha->GetHeight() != GetHeight()))
        throw ParseException("Resource " + GetName() + " and it's alpha channel " + name +
                             " have differnt dimensions.");
}

} // namespace GFX
