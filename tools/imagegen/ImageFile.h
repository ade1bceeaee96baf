#pragma once

// Writing painted images with FreeImage: the colour as a 24-bit PNG or JPEG (chosen by the file
// name's extension) and the alpha channel as a separate 8-bit greyscale PNG, the two files an
// image resource with an alpha channel is built from.

#include <string>

#include "tools/imagegen/Raster.h"

namespace ImageGen {

// Colours are stored unpremultiplied. Fully transparent pixels take the colour of their
// surroundings, so that scaling colour and alpha apart never pulls a dark fringe into an edge.
// Raises std::runtime_error when the file cannot be written.
void WriteColourImage(const Canvas& canvas, const std::string& path);
void WriteAlphaImage(const Canvas& canvas, const std::string& path);
// The picture as "<folder><name>.png" and its coverage beside it as "<folder><name>-alpha.png", the pair
// a resource script names in "dibres" and "alphares".
void WriteWithAlpha(const Canvas& canvas, const std::string& folder, const std::string& name);
void WriteGreyImage(const Mask& mask, const std::string& path);

} // namespace ImageGen
