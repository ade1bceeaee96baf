#pragma once

#include <string>

namespace GFX {

// Hears every sample the sound player is asked to play, whether or not the sound system runs (the
// game's tests listen here to what a screen plays). Handed to the player (SetSampleListener).
class ISampleListener
{
public:
    virtual ~ISampleListener() = default;
    virtual void SampleScheduled(const std::string& name, int frequencyPercent, int volume, bool loop) = 0;
};

} // namespace GFX
