#pragma once

#include <cstdint>

#include "engine/particles/AbstractParticleEmitter.h"

namespace GFX {

// Starts each particle at a random whole-pixel point of a width × height rectangle around the base
// point, flying mostly upward: angles 255 … 473 degrees, most often near straight up.
class TRandomRectParticleEmitter : public TAbstractParticleEmitter
{
public:
    // In pixels. A side of 0 puts every start on the base point's line along that side.
    TRandomRectParticleEmitter(int32_t width = 1, int32_t height = 1) : m_width(width), m_height(height) {}

    void UpdatePosition(const TMyPoint& /*position*/, int32_t /*ms*/) override {}
    // x offsets run from −⌈width/2⌉ to width − 1 − ⌈width/2⌉ pixels, likewise y.
    TParticleEmission EmitPoint(const TMyPoint& base) override;

    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    void SetSize(int32_t width, int32_t height)
    {
        m_width = width;
        m_height = height;
    }

private:
    int32_t m_width;
    int32_t m_height;
};

} // namespace GFX
