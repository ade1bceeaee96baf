#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/animation/TIFUser.h"
#include "engine/foundation/Signal.h"
#include "engine/foundation/TrackableListener.h"

namespace GFX {

// An event binding handed along with a motor or an animator: which listener hears which event of
// it, at which signal priority. The code that receives the binding connects it to the user it
// queues (TTIFUser::ConnectEvent) and then drops it.
struct TTIFEventListenerStruct
{
    // Tracks the connection: it ends when the listener is destroyed or disconnects.
    TTrackableListener* listener = nullptr;
    // The listener's handler, already bound to it.
    std::function<void(const TTIFEvent&)> handler;
    // kTIFEventFinished, kTIFEventStarted or kTIFEventRemoved.
    int32_t eventIndex = kTIFEventFinished;
    int32_t priority = kDefaultSignalPriority;
};

// A binding of a member function of the listener (a TTrackableListener) taking const TTIFEvent&.
template <class Listener>
std::unique_ptr<TTIFEventListenerStruct>
MakeTIFEventBinding(Listener* listener, void (Listener::*method)(const TTIFEvent&), int32_t eventIndex,
                    int32_t priority = kDefaultSignalPriority)
{
    static_assert(std::is_base_of_v<TTrackableListener, Listener>, "the listener must track its connections");
    auto binding = std::make_unique<TTIFEventListenerStruct>();
    binding->listener = listener;
    binding->handler = [listener, method](const TTIFEvent& event) { (listener->*method)(event); };
    binding->eventIndex = eventIndex;
    binding->priority = priority;
    return binding;
}

} // namespace GFX
