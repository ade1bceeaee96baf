#pragma once

#include <memory>

#include "engine/render/Blitter.h"
#include "engine/render/TransparentObject.h"
#include "engine/resources/BlitAnimator.h"
#include "engine/resources/BlitAnimatorContainer.h"

namespace GFX {

// Shows an image or an animation: a queue of animators picks the frame, the hotspot anchors it on
// the position, and the frame resource's blit implementation draws it, faded by the alpha.
class TDIBBlitter : public TBlitter, public TTransparentObject
{
public:
    // The animators draw on the parent's surface (none without a parent). A null animator throws
    // std::invalid_argument.
    TDIBBlitter(TCompositeBlitter* parent, int32_t depth, std::unique_ptr<TBlitMotor> initialMotor,
                std::unique_ptr<TBlitAnimator> animator, THotspot hotspot);
    ~TDIBBlitter() override;

    void UpdateState(bool fullRedraw) override;
    void RecalcRect() override;
    void Draw(const TMyRect& clip) override;
    void ClearDirty() override;
    bool IsAlphaFixed() const override { return !HasAlphaFader(); }
    bool IsTransparent() const override;
    void QueueAnimator(std::unique_ptr<TTIFUser> animator) override;
    void AddTIFUser(std::unique_ptr<TTIFUser> user) override;
    void SetSurface(TBlitSurface* surface) override;
    void SetAlphaFader(std::unique_ptr<TTimeIntervalFactorizer> fader) override;
    void SetAlpha(float alpha) override;
    float GetAlpha() const override { return GetCurrentAlpha(); }
    const char* GetClassName() const override { return "TDIBBlitter"; }
    // Also while an animation plays or the alpha fades (a delayed fade too).
    bool IsInMotion() const override;
    bool MayRest() const override;

    const TBlitAnimatorContainer& GetAnimatorContainer() const { return *m_animators; }
    // For queueing animators: the blitter is advanced again from the next frame on.
    TBlitAnimatorContainer& GetAnimatorContainer()
    {
        Wake();
        return *m_animators;
    }
    THotspot GetHotspot() const { return m_hotspot; }
    bool HasAlphaChanged() const { return m_alphaChanged; }

private:
    // The front animator's frame index, or the no-frame mark when the front is no animator.
    float GetFrontFrameIndex() const;
    // Whether the frame held differs from the one last drawn.
    bool HasFrameChanged() const;
    void RecordDrawnFrame();

    bool m_alphaChanged = false;
    std::unique_ptr<TBlitAnimatorContainer> m_animators;
    THotspot m_hotspot;
    float m_lastDrawnFrame = TBlitAnimator::kNoFramePosition;
    // The implementation that drew it: an animator that takes over holding the same picture
    // (a finished animation's follow-up) changes the index but not the picture.
    std::shared_ptr<TBlitImp> m_lastDrawnSurface;
};

} // namespace GFX
