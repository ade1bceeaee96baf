#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/VisResource.h"

namespace GFX {

// An animation: an ordered list of frame resources held by name in the resource manager. It owns no
// pixels; each frame is a resource of its own, loaded and counted by itself. A smooth-blend
// animation (subframes above 0) answers a fractional frame index with a cross-fade of the two
// neighbouring frames, which therefore must have one size and agree on having an alpha channel.
class TCompositeVisResource : public TVisResource
{
public:
    // Priority 1, unloaded, no frames, frame step 1. Negative subframes: ParseException.
    explicit TCompositeVisResource(int32_t subframes);

    // Appends a frame. In a smooth-blend animation every new frame is checked against the first one
    // (same size, both or neither with an alpha channel); a mismatch is a ParseException.
    void AddFrame(const std::string& frameName);

    // The frames are counted by their own resources.
    void Unload() override {}
    uint32_t MemorySize() const override { return 0; }
    bool Load() override { return true; }
    int32_t GetFrameCount() const override { return static_cast<int32_t>(m_frames.size()); }
    // Frame `index`; with a frame step above 1 the last frame at or before `index` that is a
    // multiple of the step. TGeneralException for an index outside the frames.
    std::string GetFrameName(int32_t index) const override;

    // The implementation of a whole frame: the frame resource's own.
    std::shared_ptr<TBlitImp> CreateBlitImp(TBlitSurface& surface, int32_t frameIndex) override;
    // A smooth-blend animation asked for a fractional index cross-fades floor(index) and
    // ceil(index), the later frame weighted by the fraction; every other index draws the frame
    // the truncated index names. Pass a float: a double argument is ambiguous between the two.
    std::shared_ptr<TBlitImp> CreateBlitImp(TBlitSurface& surface, float frameIndex);

    const std::vector<std::string>& GetFrames() const { return m_frames; }
    float GetDefaultDuration() const { return m_defaultDuration; }
    void SetDefaultDuration(float duration) { m_defaultDuration = duration; }
    int32_t GetPlayMode() const { return m_playMode; }
    void SetPlayMode(int32_t mode) { m_playMode = mode; }
    int32_t GetFrameStep() const { return m_frameStep; }
    // A step below 1 would divide by zero or walk backwards: ParseException.
    void SetFrameStep(int32_t step);
    // The last cross-fade made; empty before the first.
    const std::shared_ptr<TBlitImp>& GetBlendImp() const { return m_blendImp; }

private:
    std::vector<std::string> m_frames;
    float m_defaultDuration = 0.0f;
    int32_t m_playMode = 0;
    std::shared_ptr<TBlitImp> m_blendImp;
    int32_t m_frameStep = 1;
};

} // namespace GFX
