#pragma once

namespace GFX {
class TCompositeBlitter;
}

namespace NoNo {

// The developer's particle tests on the editor's screen (none without one): smoke along a straight way,
// and smoke and coloured particles along straight ways, an orbit and a spline.
void TestSmokeParticles(GFX::TCompositeBlitter* screen);
void TestParticlePath(GFX::TCompositeBlitter* screen);

} // namespace NoNo
