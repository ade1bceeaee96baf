#pragma once

#include <cstdint>
#include <string>

#include "engine/foundation/MyTime.h"
#include "game/model/BoardField.h"
#include "game/model/WhooshSpeed.h"

namespace NoNo {

// The resource a field's still look shows. An animated look (a hovered covered field) plays its
// resource back and forth; none (an empty name) keeps the look the field shows.
struct TFieldLook
{
    std::string resource;
    bool animated = false;

    friend bool operator==(const TFieldLook& a, const TFieldLook& b) = default;
};

// The still tile of a state; states above 18 draw as 6.
std::string TileStillName(TFieldState state, bool disabled, bool tutorial);
// The look of the field in its display mode; tool is the board's current tool (0 hammer, 2 hint).
TFieldLook FieldLookFor(const TBoardField& field, bool tutorial, int32_t tool);

// The two resources of a tile's Out animation: the still it holds until its start, then the
// animation; backwards for the third variant's unmarked tile.
struct TTileOutLook
{
    std::string still;
    std::string animation;
    int32_t easing = 1;
    bool backwards = false;
};
TTileOutLook TileOutLookFor(const TBoardField& field, int32_t variant);
// "platte-appear", "platte-appear2", "platte-appear3".
std::string TileInName(int32_t variant);
std::string RotateName(const TBoardField& field, bool horizontal);
std::string UncoverName(const TBoardField& field);

// The particle setup of a shattering tile: fragments cover the tile's square, dust a grid of
// points over it.
struct TShatterSetup
{
    int32_t fragmentRate = 0;
    int32_t dustRate = 0;
    int32_t gridCount = 0;
    int32_t gridSpacing = 0;
    int32_t gridCentre = 0;
};
TShatterSetup ShatterSetupFor(int32_t cellSize, float surfaceScale);
// "rock1.ogg" or "rock2.ogg" by the next random number.
std::string ShatterSoundFor(int32_t randomNumber);

} // namespace NoNo
