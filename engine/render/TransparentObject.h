#pragma once

#include <memory>

#include "engine/animation/TimeIntervalFactorizer.h"
#include "engine/foundation/MyTime.h"

namespace GFX {

// The alpha part of the blitters that fade. The owning blitter implements its alpha slots on it and
// calls UpdateAlpha from its UpdateState.
class TTransparentObject
{
public:
    TTransparentObject() = default;
    TTransparentObject(const TTransparentObject&) = delete;
    TTransparentObject& operator=(const TTransparentObject&) = delete;
    ~TTransparentObject() = default;

    bool HasAlphaFader() const { return m_alphaFader != nullptr; }
    // A fader still plays (or waits for its delayed start).
    bool IsFading() const { return m_alphaFader != nullptr && m_alphaFader->IsRunning(TMyTime::Now()); }
    // Replaces (and deletes) the previous fader.
    void InstallAlphaFader(std::unique_ptr<TTimeIntervalFactorizer> fader) { m_alphaFader = std::move(fader); }
    // Drops the fader; the alpha settles on the target at the next update.
    void StoreTargetAlpha(float alpha)
    {
        m_alphaFader.reset();
        m_targetAlpha = alpha;
    }
    // The fader's factor at the time, or the target alpha without a fader, becomes the current
    // alpha; true when that changed it.
    bool UpdateAlpha(const TMyTime& time);

    float GetCurrentAlpha() const { return m_currentAlpha; }
    float GetTargetAlpha() const { return m_targetAlpha; }
    TTimeIntervalFactorizer* GetAlphaFader() const { return m_alphaFader.get(); }

private:
    std::unique_ptr<TTimeIntervalFactorizer> m_alphaFader;
    float m_targetAlpha = 1.0f;
    // -1 until the first update.
    float m_currentAlpha = -1.0f;
};

} // namespace GFX
