#pragma once

#include <memory>

#include "engine/foundation/State.h"
#include "engine/foundation/TrackableListener.h"

namespace NoNo
{

// The host's test screen: a temple at dusk, painted straight into the window, redrawn when the
// window comes back into view. It stands in until screens are built from the screen script.
class TTempleTestScreen : public TAbstractState, public GFX::TTrackableListener
{
public:
    ~TTempleTestScreen() override;

    // Paints the picture into a 32-bit surface of any size.
    static void Paint(void* pixels, int width, int height, int pitch);

protected:
    void OnEnter() override;
    void OnExit(const std::shared_ptr<TAbstractState>& next) override;

private:
    void Redraw();

    bool m_painted = false;
};

} // namespace NoNo
