#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/foundation/InputEvents.h"
#include "engine/foundation/Signal.h"
#include "engine/foundation/TrackableListener.h"

namespace GFX {

class TBlitter;

using TInteractionSignal = TSignal1<TUserInteractionEvent&>;
using TInteractionHandler = std::function<void(TUserInteractionEvent&)>;

// The listeners of the keys a blitter passes on. One at a time holds the keyboard (the edit field
// being typed into): a new listener takes it from the others.
class TKeyboardListeners
{
public:
    // Tells the present listeners that they lose the keyboard (key code 319) when the source is
    // visible, drops them, and connects the new listener.
    std::shared_ptr<TConnection> Grab(TBlitter* source, bool visible, TTrackableListener* listener,
                                      TInteractionHandler handler);
    // Emits a copy of the event, with the source as its source, to the listeners.
    void Emit(TBlitter* source, const TKeyEvent& event);
    bool IsHeld() const { return m_signal && m_signal->GetSlotCount() > 0; }
    void Reset() { m_signal.reset(); }

private:
    std::shared_ptr<TInteractionSignal> m_signal;
};

} // namespace GFX
