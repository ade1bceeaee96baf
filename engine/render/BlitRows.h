#pragma once

#include <cstdint>

#include "engine/foundation/Point.h"
#include "engine/foundation/Rect.h"

namespace GFX {

// Copies the rows of `rect` (destination pixels, already clipped to both buffers) with the kind-1
// copy routine; the source row of destination row y starts at source pixel
// (rect.x − offset.x, y − offset.y). Pitches are in bytes.
void CopyRows32(const uint8_t* source, int32_t sourcePitch, uint8_t* destination, int32_t destinationPitch,
                const TMyRect& rect, const TMyPoint& offset);

// Copies a rectangle between two 32-bit buffers whose rows are width × 4 bytes. The rectangle is
// given in destination pixels and clipped to the destination and to the source placed at the offset,
// so nothing outside either buffer is read or written.
void CopyRect32(const uint8_t* source, uint8_t* destination, const TMyPoint& sourceSize,
                const TMyPoint& destinationSize, const TMyRect& rect, const TMyPoint& offset);

} // namespace GFX
