#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/foundation/Point.h"

class TiXmlElement;

namespace NoNo {

// Where the temple map puts the two lines that celebrate a completed temple: each line's top middle,
// high on the map, or lower down for the temples those lines would cover. The screen script keeps them
// as empty tagged groups ("place-caption-…", ScreenPlaceReader.h).
struct TTempleScreenPlaces
{
    static constexpr const char* kScreenId = "s5_tempelauswahlscreen";

    // The first line, then the second.
    std::array<GFX::TMyPoint, 2> upperCaption{};
    std::array<GFX::TMyPoint, 2> lowerCaption{};
    // The lines stay between these two x positions: clear of the map's edge and of the statue.
    int32_t captionLeft = 0;
    int32_t captionRight = 0;

    // The places of the screen script's screen at the scale; none while no screen factory holds that
    // screen.
    static std::optional<TTempleScreenPlaces> Read(float scale, const std::string& screenId = kScreenId);
    // The places of the script's element of the screen.
    static TTempleScreenPlaces From(const TiXmlElement& screen, const std::string& screenId, float scale);
};

} // namespace NoNo
