#pragma once

#include <cstdint>

#include "engine/foundation/Point.h"
#include "engine/particles/ParticleEmission.h"

namespace GFX {

// Decides where a particle of a multi-emitter layer starts and which way it flies. Held by shared
// pointer by the layers that use it. Each emission changes the emitter's own state (its rotation,
// a grid's cursor), so one emitter serves one emission at a time.
class TAbstractParticleEmitter
{
public:
    TAbstractParticleEmitter() = default;
    TAbstractParticleEmitter(const TAbstractParticleEmitter&) = delete;
    TAbstractParticleEmitter& operator=(const TAbstractParticleEmitter&) = delete;
    virtual ~TAbstractParticleEmitter() = default;

    // Once per layer update with a screen position from the blitter's motor and the elapsed time.
    virtual void UpdatePosition(const TMyPoint& position, int32_t ms) = 0;
    // The base point is in thousandths of a pixel; so is the result's position.
    virtual TParticleEmission EmitPoint(const TMyPoint& base) = 0;

    const TMatrix2x2& GetRotation() const { return m_rotation; }

protected:
    void SetRotation(const TMatrix2x2& rotation) { m_rotation = rotation; }
    // The upward vector (0, −1000) turned by the current rotation, as floats.
    TMyFloatPoint TurnedUpward() const;

private:
    TMatrix2x2 m_rotation;
};

// The rotation by the angle in degrees (0 up, 90 right, 180 down, 270 left on the screen): cos, −sin,
// sin, cos of the angle in radians, taken as a float.
TMatrix2x2 ParticleRotation(double degrees);
// The same for an angle already in radians.
TMatrix2x2 ParticleRotationRadians(float radians);

} // namespace GFX
