#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/Rect.h"

namespace GFX {

class TAbstractParticle;
class TBlitSurface;
class TDIBBlitImp;

// The frames of one particle frame list, shared by every particle and layer of every kind built on
// that list. One animation per name of the list, in list order; each holds one blit implementation
// per frame of that resource. The largest frame size seen only ever grows: the layers' changed
// rectangles keep covering what a previous surface drew.
class TDIBParticleFrames
{
public:
    // The list is resource names separated by commas; the text must outlive the record.
    explicit TDIBParticleFrames(const char* frameList) : m_frameList(frameList) {}
    TDIBParticleFrames(const TDIBParticleFrames&) = delete;
    TDIBParticleFrames& operator=(const TDIBParticleFrames&) = delete;

    // Rebuilds the animations for the surface from the resource manager. The new set replaces the
    // old one only when every frame was found: a name of no image, a resource without frames or a
    // frame that is no image raises TGeneralException and leaves the previous frames in place. An
    // unknown name ends the program as the resource manager does.
    void Load(TBlitSurface& surface);
    // Loads again when resources were deleted since the last load, so no frame draws from a picture
    // that is gone (a script rebuilt at another scale while particles fly). While a name of the list
    // is missing the kind draws nothing, and it looks again at every call until all are back.
    void Refresh(TBlitSurface& surface);
    // The next random number, taken as unsigned, modulo the number of animations; 0 while there
    // are none.
    int32_t PickVariant() const;
    // Draws the frame that matches the particle's age, centred on its position. The target buffer,
    // when given, takes the additive and hard-light frames instead of the surface's pixels.
    void DrawParticle(const TAbstractParticle& particle, uint8_t* targetBuffer) const;
    // The same, drawn only inside the clip rectangle.
    void DrawParticle(const TAbstractParticle& particle, uint8_t* targetBuffer, const TMyRect& clip) const;

    // trunc(age / lifetime × frames) in floating point, held at the last frame (which also covers
    // age = lifetime). A lifetime of 0 or less shows the last frame.
    static int32_t FrameIndex(int32_t age, int32_t lifetime, int32_t frameCount);

    // The frames of the variant's animation; 0 for a variant it does not have.
    int32_t GetFrameCount(int32_t variant) const
    {
        return variant >= 0 && std::size_t(variant) < m_animations.size()
                   ? static_cast<int32_t>(m_animations[std::size_t(variant)].size())
                   : 0;
    }
    const char* GetFrameList() const { return m_frameList; }
    int32_t GetMaxWidth() const { return m_maxWidth; }
    int32_t GetMaxHeight() const { return m_maxHeight; }
    const std::vector<std::vector<std::shared_ptr<TDIBBlitImp>>>& GetAnimations() const { return m_animations; }
    // How often Load completed; for tests and diagnostics.
    int32_t GetLoadCount() const { return m_loadCount; }

private:
    // The frame of the particle's animation that matches its age; null when it has none.
    TDIBBlitImp* FrameOf(const TAbstractParticle& particle) const;

    const char* m_frameList;
    int32_t m_maxWidth = 0;
    int32_t m_maxHeight = 0;
    std::vector<std::vector<std::shared_ptr<TDIBBlitImp>>> m_animations;
    int32_t m_loadCount = 0;
    uint64_t m_deletionsAtLoad = 0;
    bool m_waitingForNames = false;
};

} // namespace GFX
