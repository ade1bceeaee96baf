/*
 * Keeps the current keyboard holder in one shared signal, which Grab replaces outright instead of
 * disconnecting listeners singly.
 */
#include "engine/render/KeyboardListeners.h"

#include <utility>

namespace GFX {

namespace {

constexpr int32_t kKeyboardGrabPriority = 10;

} // namespace

std::shared_ptr<TConnection> TKeyboardListeners::Grab(TBlitter* source, bool visible, TTrackableListener* listener,
                                                      TInteractionHandler handler)
{
    if (!m_signal)
        m_signal = std::make_shared<TInteractionSignal>();
    TKeyEvent taken(KeyPressed, KeyCode::KeyboardTaken);
    taken.position = TMyPointTemplate<int>(-1, -1);
    // Must come before the signal is replaced, or the old listeners would never hear of it.
    if (visible)
        Emit(source, taken);
    // A fresh signal drops every present listener; an emission still running keeps the old one alive.
    m_signal = std::make_shared<TInteractionSignal>();
    return m_signal->Connect(listener, std::move(handler), kKeyboardGrabPriority);
}

void TKeyboardListeners::Emit(TBlitter* source, const TKeyEvent& event)
{
    if (!m_signal)
        return;
    // A handler may call Grab or Reset while this runs; the local pointer keeps the signal alive
    // until Emit returns.
    const std::shared_ptr<TInteractionSignal> signal = m_signal;
    // Handlers change the copy, not the caller's event.
    TKeyEvent copy(event);
    copy.source = source;
    signal->Emit(copy);
}

} // namespace GFX
