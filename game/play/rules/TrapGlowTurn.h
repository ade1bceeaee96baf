#pragma once

namespace NoNo {

struct TLevelState;

// The once-a-second turn of the trap glow shared by every running level: about every 8 seconds an
// uncovered cursed field among a few tried at random glows.
void AdvanceTrapGlowTurn(TLevelState& state);

} // namespace NoNo
