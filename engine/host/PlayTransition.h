#pragma once

#include <memory>

#include "engine/host/AbstractTransition.h"

namespace GFX {

class TBlitter;

// Plays the transition between the old screen, which the surface's back buffer holds, and the
// blitter tree of the game base's blit manager. The tree is drawn as it will look at the end of the
// transition, and afterwards once more as it looks at the frame clock. A duration below 1 plays
// nothing; mode 3 plays a fade-out and a fade-in of half the duration each and keeps its mode and
// duration. The frame loop does not run meanwhile: no events, no frame ticks.
void PlayTransition(TAbstractTransition& transition);
// Does nothing without a transition.
void PlayTransition(const std::shared_ptr<TAbstractTransition>& transition);
// The same with the tree's root given (null: only the buffers play, no tree is redrawn).
void PlayTransition(TAbstractTransition& transition, TBlitter* root);

// The engine's one default transition, played when a screen has been built. It lives until it is
// replaced or the program ends; null until the loading screen made it.
std::shared_ptr<TAbstractTransition> GetDefaultTransition();
void SetDefaultTransition(std::shared_ptr<TAbstractTransition> transition);

} // namespace GFX
