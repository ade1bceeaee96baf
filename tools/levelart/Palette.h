#pragma once

// The field states of a level and the colours the level tools paint them with. States and colour
// names are those of the game's board fields; the RGB values are what the picture reduction
// matches against and what the contact sheets show.

#include <array>
#include <optional>
#include <string>

namespace LevelArt {

// The state every empty field is written with.
constexpr int kEmptyState = 7;

struct GemColour
{
    int state;
    char letter; // the letter that draws it in a text picture
    const char* name;
    unsigned char r, g, b;
};

// The fifteen gem colours, in state order.
const std::array<GemColour, 15>& GemColours();

bool IsGemState(int state);
// The colour of a gem state; nothing for an empty or unknown state.
std::optional<GemColour> ColourOfState(int state);
// The state a text picture's letter stands for: a gem state, kEmptyState for '.', nothing otherwise.
std::optional<int> StateOfLetter(char letter);
char LetterOfState(int state);

// The gem state whose colour is nearest to the given one, measured in CIE L*a*b*.
int NearestGemState(float r, float g, float b);
float ColourDistance(float r1, float g1, float b1, float r2, float g2, float b2);

} // namespace LevelArt
