#pragma once

#include <functional>
#include <string>

namespace GFX {

// The developer self-tests of the engine, one after the other: state managers, cipher, compressor,
// settings store, dirty-tile map, blitter tree, blend routines, image archive and motors. A step
// fails only by raising an exception, which ends the run at that step. Before each step its name
// goes to the main log (when there is one) and to the observer, and "<name> passed" after it.
// Needs the cipher and the pixel routines that the game base creates; the blend pictures and the
// archive files go into the temporary-data folder, the settings under their own test key.
void RunEngineSelfTests(const std::function<void(const std::string&)>& observe = {});

} // namespace GFX
