#pragma once

#include <cstdint>
#include <string>

#include "engine/resources/VisResource.h"

namespace benchsupport {

// A frame list of `frames` frames named "<name>#<index>", whose frames are inserted on their own.
class TFrameAnimation : public GFX::TVisResource
{
public:
    explicit TFrameAnimation(int32_t frames) : m_frames(frames) {}
    uint32_t MemorySize() const override { return 0; }
    int32_t GetFrameCount() const override { return m_frames; }
    std::string GetFrameName(int32_t index) const override { return GetName() + "#" + std::to_string(index); }

private:
    int32_t m_frames;
};

} // namespace benchsupport
