#pragma once

#include <functional>
#include <memory>

#include "engine/foundation/MyTime.h"
#include "engine/foundation/Service.h"
#include "engine/foundation/Signal.h"
#include "engine/foundation/TrackableListener.h"

namespace GFX {

// What the widgets need of the game host, which stands above them: the per-frame signal (tooltip
// timing) and a frame tick run at once (a slider redraws as soon as its drag ends). The host
// implements it and registers the one instance as a TService<IWidgetHost>; without one, widgets that need it do
// without: tooltips never pop up and a finished drag waits for the next regular frame.
class IWidgetHost
{
public:
    virtual ~IWidgetHost() = default;

    // The handler runs once per frame tick, after the tree was advanced and drawn.
    virtual std::shared_ptr<TConnection> ConnectFrameListener(TTrackableListener* listener,
                                                              std::function<void()> handler) = 0;
    virtual void DoFrame(bool fullRedraw, bool collectObsolete, bool skipPresent) = 0;
    // A widget that acts on the frame clock alone (a hover delay) asks a resting host for a frame
    // tick no later than the time.
    virtual void RequestFrameBy(const TMyTime& /*time*/) {}
};

} // namespace GFX
