/*
 * Gives a blitter tree its surface: a manager with a parent passes the question up, so the pointer
 * held at the root is the one that answers.
 */
#include "engine/render/BlitManager.h"

#include <utility>

#include "engine/animation/StandingMotor.h"

namespace GFX {

TBlitManager::TBlitManager(TBlitSurface* surface)
    : TBlitManager(nullptr, 1, std::make_unique<TStandingMotor>(TMyPoint(0, 0)), surface)
{
}

TBlitManager::TBlitManager(TCompositeBlitter* parent, int32_t depth, std::unique_ptr<TBlitMotor> initialMotor,
                           TBlitSurface* surface)
    : TCompositeBlitter(parent, depth, std::move(initialMotor)), m_surface(surface)
{
}

TBlitSurface* TBlitManager::GetSurface() const
{
    if (GetParent() != nullptr)
        return GetParent()->GetSurface();
    return m_surface;
}

void TBlitManager::SetSurface(TBlitSurface* surface)
{
    // A manager that holds no surface stays without one here.
    if (m_surface != nullptr)
        m_surface = surface;
    TCompositeBlitter::SetSurface(surface);
}

} // namespace GFX
