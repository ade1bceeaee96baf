#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace GFX {

// FreeImage's GIF reader trusts what a GIF file says: an image placed outside the picture's own area,
// or a code size beyond the format's, makes it read and write outside its buffers. A GIF reaches it
// only when its whole structure is sound:
// - the signature, the screen descriptor and the colour tables are all there;
// - every block lies inside the file, and the file ends with its trailer after at least one image;
// - every image has a width and a height and lies wholly inside the screen;
// - every image's compressed data uses a code size from 2 to 8 and only codes the decoder knows.
bool IsSoundGif(const uint8_t* bytes, std::size_t size);
// The same for a file; false when it cannot be read.
bool IsSoundGifFile(const std::string& path);

} // namespace GFX
