#pragma once

#include <FreeImagePlus.h>
#include <string>

namespace GFX {

// Writes a FreeImage bitmap as a BMP file; true when FreeImage wrote it.
bool SaveImageAsBMP(fipImage& image, const std::string& fileName);

// Developer self-test of the masked blend: writes "testwhiteonblack.bmp" (white blended over black
// through a 0…255 ramp) and "test200on100.bmp" (grey 200 over grey 100 through the same ramp) into
// the folder, by default the temporary-data folder, for a person to look at. True when both
// pictures were written. Needs the per-kind pixel routines.
bool TestBlendRoutines();
bool TestBlendRoutines(const std::string& folder);

} // namespace GFX
