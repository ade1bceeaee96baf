#pragma once

#include "engine/particles/AbstractParticle.h"
#include "engine/particles/DIBParticleFrames.h"

namespace GFX {

class TBlitSurface;

// A particle shown as a frame animation. The argument is a character constant with static storage
// holding resource names separated by commas; each name is one animation, picked at random when
// the particle restarts. Every kind built on the same constant shares one frame record.
template <const char* FrameList> class TDIBParticle : public TAbstractParticle
{
public:
    // The base restart, then a random animation.
    void Restart() override
    {
        TAbstractParticle::Restart();
        m_variant = Frames().PickVariant();
    }
    TDIBParticleFrames* GetFrameHandle() const override { return &Frames(); }

    static void LoadFrames(TBlitSurface& surface) { Frames().Load(surface); }
    static void Draw(const TAbstractParticle& particle, uint8_t* targetBuffer)
    {
        Frames().DrawParticle(particle, targetBuffer);
    }
    static TDIBParticleFrames& Frames()
    {
        static TDIBParticleFrames frames(FrameList);
        return frames;
    }
};

} // namespace GFX
