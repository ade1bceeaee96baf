#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/foundation/InputEvents.h"
#include "engine/foundation/Signal.h"
#include "engine/render/KeyboardListeners.h"

namespace GFX {

class TBlitter;

// A blitter's signals for mouse input, one per kind, made on first use. Each hangs on the parent's
// signal of its kind at 2 × the blitter's depth, so that input runs down the tree; the signals stay
// empty for the many blitters nobody listens to.
class TMouseSignalChain
{
public:
    bool Has(int32_t kind) const;
    // The owner's signal of the kind, hung on its parent's (made as needed) when it is made. A kind
    // outside 0 … 4 throws std::out_of_range.
    TInteractionSignal& GetOrCreate(TBlitter& owner, int32_t kind);
    // Hangs the existing signals on the owner's parent's (again), at 2 × depth.
    void Chain(TBlitter& owner);
    void Cut();
    // Emits the signal of the event's kind when the owner is visible, not obsolete, not stale and,
    // except for leaving the window, hit at the event's position. The event's source is the owner
    // while the signal runs.
    void Dispatch(TBlitter& owner, TUserInteractionEvent& event);
    // Lets go of the connections to the parent's signals, then of the signals.
    void Reset();

private:
    std::array<std::shared_ptr<TInteractionSignal>, kMouseEventKinds> m_signals;
    // The connections of the signals to the parent's; held to re-hang them on a move.
    std::array<std::shared_ptr<TConnection>, kMouseEventKinds> m_chainConnections;
};

} // namespace GFX
