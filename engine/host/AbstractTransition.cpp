/*
 * Gives a transition's frame loop its time and its pace: ReadTicks supplies the tick count for the
 * frame clock, and WaitForNextFrame sleeps out the rest of a pass.
 */
#include "engine/host/AbstractTransition.h"

#include <SDL/SDL.h>
#include <utility>

#include "engine/foundation/MyTime.h"
#include "engine/host/FramePacer.h"
#include "engine/render/BlitSurface.h"

namespace GFX {

TAbstractTransition::TAbstractTransition(TBlitSurface* surface, int32_t mode, int32_t durationMilliseconds)
    : m_mode(mode), m_duration(durationMilliseconds), m_surface(surface),
      m_area(surface != nullptr ? surface->GetRect() : TMyRect())
{
}

TAbstractTransition::~TAbstractTransition() = default;

void TAbstractTransition::SetArea(const TMyRect& area)
{
    m_area.origin = area.origin;
    m_area.width = area.width;
    m_area.height = area.height;
}

void TAbstractTransition::SetTickSource(TTransitionTickSource source)
{
    m_ticks = std::move(source);
}

uint32_t TAbstractTransition::ReadTicks() const
{
    return m_ticks ? m_ticks() : SDL_GetTicks();
}

void TAbstractTransition::SetFrameClockFromTickSource() const
{
    SetFrameClockFromTicks(ReadTicks());
}

void TAbstractTransition::WaitForNextFrame(uint32_t passStart) const
{
    // A replaced source steps its own time, so a real sleep would only slow the run.
    if (m_ticks)
        return;
    // Counted as a busy pass: begun at 1000 and done at 1005, it sleeps 12 ms; one of 17 ms or
    // longer does not sleep.
    const int64_t wait = TFramePacer::WaitAfterPass(passStart, SDL_GetTicks(), true, std::nullopt);
    if (wait > 0)
        SDL_Delay(uint32_t(wait));
}

} // namespace GFX
