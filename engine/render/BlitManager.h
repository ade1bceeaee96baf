#pragma once

#include <memory>

#include "engine/render/CompositeBlitter.h"

namespace GFX {

class TBlitSurface;

// The root of a blitter tree: it holds the surface that the tree draws on. The game host owns one
// over the screen surface; the screen surface owns a small one for the software cursor.
class TBlitManager : public TCompositeBlitter
{
public:
    // A root: no parent, depth 1, standing at (0, 0). The surface is not owned.
    explicit TBlitManager(TBlitSurface* surface);
    TBlitManager(TCompositeBlitter* parent, int32_t depth, std::unique_ptr<TBlitMotor> initialMotor,
                 TBlitSurface* surface);

    // The parent's surface when there is a parent, else its own.
    TBlitSurface* GetSurface() const override;
    // Replaces the held surface, if any, then hands the surface to every child.
    void SetSurface(TBlitSurface* surface) override;
    const char* GetClassName() const override { return "TBlitManager"; }

private:
    TBlitSurface* m_surface;
};

} // namespace GFX
