#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/animation/TIFUser.h"
#include "engine/foundation/MyTime.h"

namespace GFX {

class TVisResource;

// Decides which frame of an image resource a blitter shows. The resource is looked up by name in
// the resource manager once, at construction; an unknown name ends the program through the
// manager. Owned by a blitter's animator queue once handed over.
class TBlitAnimator : public TTIFUser
{
public:
    // Marks a position that no frame index ever takes, so the next refresh fetches the frame.
    static constexpr float kNoFramePosition = -10000.0f;

    explicit TBlitAnimator(const std::string& resourceName);

    // 0 at the first frame, 1 at the last.
    virtual float GetProgress() const = 0;
    virtual std::unique_ptr<TBlitAnimator> Clone() const = 0;
    virtual void Restart(const TMyTime& time);
    virtual TMyTime GetEndTime() const = 0;

    // The frame position: the whole part is the frame, the fraction the blend toward the next one.
    float GetFrameIndex() const;
    // The resource that shows the current frame: the animation itself when it has one frame only,
    // otherwise the resource the manager knows under that frame's name.
    TVisResource& GetFrameResource() const;

    TVisResource& GetResource() const { return *m_resource; }
    const std::string& GetName() const { return m_name; }
    int32_t GetFirstFrame() const { return m_firstFrame; }
    int32_t GetLastFrame() const { return m_lastFrame; }
    void SetFirstFrame(int32_t frame) { m_firstFrame = frame; }
    void SetLastFrame(int32_t frame) { m_lastFrame = frame; }
    bool IsSmooth() const { return m_smooth != 0; }
    float GetFrameStep() const { return m_frameStep; }
    float GetRememberedFramePosition() const { return m_rememberedFramePosition; }
    void SetRememberedFramePosition(float position) { m_rememberedFramePosition = position; }

private:
    float m_rememberedFramePosition = kNoFramePosition;
    int32_t m_firstFrame = 0;
    int32_t m_lastFrame = 0;
    uint8_t m_smooth = 0;
    // Not owned: the manager keeps every resource alive until it is cleared.
    TVisResource* m_resource = nullptr;
    std::string m_name;
    float m_frameStep = 0.0f;
};

} // namespace GFX
