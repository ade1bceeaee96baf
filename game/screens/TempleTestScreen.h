#pragma once

#include <memory>

#include "engine/foundation/State.h"

namespace GFX
{
class TBlitter;
}

namespace NoNo
{

// The host's test screen: a temple at dusk, one blitter in the tree that covers the whole screen.
// It stands in until screens are built from the screen script.
class TTempleTestScreen : public TAbstractState
{
public:
    // Paints the picture into 32-bit pixels of any size.
    static void Paint(void* pixels, int width, int height, int pitch);

protected:
    void OnEnter() override;
    void OnExit(const std::shared_ptr<TAbstractState>& next) override;

private:
    // Owned by the blitter tree; marked obsolete when the screen is left.
    GFX::TBlitter* m_picture = nullptr;
};

} // namespace NoNo
