#include "engine/host/PlayTransition.h"

#include <utility>

#include "engine/foundation/MyTime.h"
#include "engine/host/SDLGameBase.h"
#include "engine/render/BlitManager.h"
#include "engine/render/BlitSurface.h"
#include "engine/render/ReblitStrategy.h"

namespace GFX {

namespace {

std::shared_ptr<TAbstractTransition>& DefaultTransition()
{
    static std::shared_ptr<TAbstractTransition> transition;
    return transition;
}

// Brings the whole tree to the time and draws it whole into the draw buffer.
void RedrawTreeAt(TBlitter* root, const TMyTime& time)
{
    if (root == nullptr)
        return;
    root->AdvanceTo(time, true);
    FullReblit(*root);
}

// Mode 3 plays as two halves; the transition gets its mode and duration back however the play
// ends, and the exact duration even when it is odd (halving and doubling would lose a millisecond).
class TModeAndDurationRestorer
{
public:
    explicit TModeAndDurationRestorer(TAbstractTransition& transition)
        : m_transition(transition), m_mode(transition.GetMode()), m_duration(transition.GetDurationMilliseconds())
    {
    }
    TModeAndDurationRestorer(const TModeAndDurationRestorer&) = delete;
    TModeAndDurationRestorer& operator=(const TModeAndDurationRestorer&) = delete;
    ~TModeAndDurationRestorer()
    {
        m_transition.SetMode(m_mode);
        m_transition.SetDurationMilliseconds(m_duration);
    }

private:
    TAbstractTransition& m_transition;
    int32_t m_mode;
    int32_t m_duration;
};

} // namespace

void PlayTransition(TAbstractTransition& transition)
{
    TSDLGameBase* host = TSDLGameBase::GetSingleton();
    PlayTransition(transition, host != nullptr ? host->GetBlitManager() : nullptr);
}

void PlayTransition(const std::shared_ptr<TAbstractTransition>& transition)
{
    if (transition)
        PlayTransition(*transition);
}

void PlayTransition(TAbstractTransition& transition, TBlitter* root)
{
    if (transition.GetDurationMilliseconds() < 1)
        return;
    TBlitSurface* const surface = transition.GetSurface();
    if (surface == nullptr)
        return;

    if (transition.GetMode() != TAbstractTransition::kModeOutThenIn) {
        RedrawTreeAt(root, TMyTime::PlusMilliseconds(TMyTime::Now(), transition.GetDurationMilliseconds()));
        // The back buffer now holds the new screen and the draw buffer the old one.
        surface->SwapBuffers();
        transition.Run();
    } else {
        const TModeAndDurationRestorer restorer(transition);
        const int32_t half = transition.GetDurationMilliseconds() >> 1;
        transition.SetDurationMilliseconds(half);
        transition.SetMode(TAbstractTransition::kModeFadeOut);
        surface->SwapBuffers();
        transition.Run();

        transition.SetMode(TAbstractTransition::kModeFadeIn);
        transition.SetFrameClockFromTickSource();
        RedrawTreeAt(root, TMyTime::PlusMilliseconds(TMyTime::Now(), half));
        surface->SwapBuffers();
        transition.Run();
    }

    transition.SetFrameClockFromTickSource();
    RedrawTreeAt(root, TMyTime::Now());
}

std::shared_ptr<TAbstractTransition> GetDefaultTransition()
{
    return DefaultTransition();
}

void SetDefaultTransition(std::shared_ptr<TAbstractTransition> transition)
{
    DefaultTransition() = std::move(transition);
}

} // namespace GFX
