#pragma once

#include <string>

#include "tools/imagegen/Recipes.h"

namespace ImageGen {
// The temple map's giant stone head, into the folder: its pedestal, eyes (open, sleepy, closed), pupil,
// mouths, nose (normal and pressed), speech bubble and the four sleep sprites.
void PaintMapStatue(const RecipeFonts& fonts, const std::string& folder);
} // namespace ImageGen
