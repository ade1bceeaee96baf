#pragma once

#include <cstdint>
#include <string>

#include "engine/foundation/Point.h"
#include "engine/foundation/Rect.h"
#include "engine/particles/ParticleEmission.h"

namespace GFX {

class TBlitSurface;
class TDirtyTileMap;
class TParticleBlitter;

// A fixed pool of particles of one kind, held by shared pointer by the particle blitter that owns
// it. Each frame the blitter updates it with the elapsed milliseconds and draws it. Main thread only.
class TAbstractParticleLayer
{
public:
    TAbstractParticleLayer() = default;
    TAbstractParticleLayer(const TAbstractParticleLayer&) = delete;
    TAbstractParticleLayer& operator=(const TAbstractParticleLayer&) = delete;

    // Loads the kind's frames for the surface.
    virtual void LoadFrames(TBlitSurface& surface) = 0;
    // Loads the frames again when the pictures they came from may be gone.
    virtual void RefreshFrames(TBlitSurface& /*surface*/) {}
    // Ages, moves, retires and starts particles; the changed screen rectangle in pixels.
    virtual TMyRect Update(int32_t ms) = 0;
    // Draws the living particles; a target buffer replaces the surface's pixels for additive
    // frames, and a dirty map, when given, gets the area around every particle marked. The origin
    // (the blitter's screen position) is not used by these layers.
    virtual void Draw(uint8_t* targetBuffer, const TMyPoint& origin, TDirtyTileMap* dirtyMap) = 0;
    // Draws the living particles onto the surface's pixels, only inside the clip rectangle: a
    // redraw of part of the layer's area must not blend the particles outside it once more.
    virtual void DrawInside(const TMyRect& /*clip*/, const TMyPoint& origin) { Draw(nullptr, origin, nullptr); }
    // The particles in use plus one.
    virtual int32_t GetParticleCount() const = 0;
    virtual int32_t GetCapacity() const = 0;
    virtual std::string GetName() const = 0;
    // After an update: the milliseconds in which no living particle can move a whole pixel or
    // change its frame, so nothing it draws can look different before then; 0 when that may
    // happen at the next frame.
    virtual int32_t GetStillMilliseconds() const { return 0; }
    virtual ~TAbstractParticleLayer() = default;
    // Where and in which direction the next particle starts.
    virtual TParticleEmission EmitPoint() = 0;

    // Set by the blitter that takes the layer, cleared when that blitter goes. Not owned.
    TParticleBlitter* GetOwner() const { return m_owner; }
    void SetOwner(TParticleBlitter* owner) { m_owner = owner; }

    // In thousandths of a pixel, screen coordinates: the owner's origin on the screen on its first
    // frame, afterwards a random point of the way it moved since the previous frame. (0, 0) without
    // an owner.
    TMyPoint GetEmitBasePoint() const;

private:
    TParticleBlitter* m_owner = nullptr;
};

} // namespace GFX
