#pragma once

#include <cstdint>
#include <string>

#include "engine/foundation/Rect.h"
#include "game/model/FieldState.h"

namespace GFX {
class TBlitter;
class TCompositeBlitter;
} // namespace GFX

namespace NoNo {

// What the player sees of a gem the hammer broke: the broken gem rising out of its field as it
// falls apart, with its shards, and, while glue is left, three streams of magic glue flying from
// the last pot to mend it.
class TSmashedGem
{
public:
    // In front of the penalty that rises from the same field.
    static constexpr int32_t kDepth = 8;
    static constexpr const char* kBrokenGemTag = "brokengem";
    static constexpr const char* kShardsTag = "gemshards";
    static constexpr const char* kGlueStreamTag = "gluestream";
    static constexpr int32_t kStreamCount = 3;
    // The longest stream's flight.
    static constexpr int32_t kLongestStreamMs = 1300;

    // The broken gem rises 90 design points over 350 ms and plays its breaking over 1400 ms, then
    // goes; the shards burst at the field. field is the field's screen point, fieldState what it hid.
    static void Break(GFX::TCompositeBlitter& screen, const GFX::TMyPoint& field, TFieldState fieldState,
                      int32_t cellSize, float scale);
    // The breaking of the gem a field hides: its content picks one of the six cut gems, so a field
    // always breaks as the same stone and the random draws of boards and flights stay as they were.
    static std::string BrokenGemAnimation(TFieldState fieldState);
    // Streams of glue from the pot's top to the field, each on a wider arc than the one before.
    static void StreamGlue(GFX::TCompositeBlitter& screen, const GFX::TMyPoint& pot, const GFX::TMyPoint& field,
                           float scale);
    // How far above the straight line the stream's arc reaches: more for longer flights and
    // for the later streams.
    static int32_t StreamBulge(int32_t stream, const GFX::TMyPoint& pot, const GFX::TMyPoint& field, float scale);
};

} // namespace NoNo
