/*
 * Holds the table of gem colours and translates between states, letters and RGB values. The
 * lookups search this one table, so a colour added there is known to all of them. NearestGemState
 * maps any colour to a gem by comparing it with each entry through ColourDistance, which works in
 * L*a*b* instead of RGB.
 */
#include "tools/levelart/Palette.h"

#include <cmath>
#include <limits>

namespace LevelArt {

const std::array<GemColour, 15>& GemColours()
{
    // The states have gaps (7, 8 and 14 are absent), so a state is not an index into this table.
    static const std::array<GemColour, 15> colours = {{
        {0, 'g', "lgreen", 126, 200, 80},
        {1, 'r', "red", 206, 38, 38},
        {2, 'o', "orange", 240, 136, 28},
        {3, 'y', "yellow", 246, 214, 52},
        {4, 'b', "blue", 38, 78, 196},
        {5, 'w', "white", 242, 240, 232},
        {6, 'k', "black", 24, 24, 26},
        {9, 'c', "lblue", 110, 184, 236},
        {10, 'p', "purple", 128, 60, 168},
        {11, 'i', "pink", 240, 132, 184},
        {12, 'n', "brown", 128, 78, 38},
        {13, 'd', "dgreen", 30, 108, 44},
        {15, 'l', "lgrey", 186, 186, 186},
        {16, 'm', "dgrey", 112, 112, 112},
        {17, 'v', "vdgrey", 62, 62, 64},
    }};
    return colours;
}

bool IsGemState(int state)
{
    return ColourOfState(state).has_value();
}

std::optional<GemColour> ColourOfState(int state)
{
    for (const GemColour& colour : GemColours())
        if (colour.state == state)
            return colour;
    return std::nullopt;
}

std::optional<int> StateOfLetter(char letter)
{
    // The empty field has no entry in the table and is handled first; an unknown letter gives
    // nothing, which keeps the two apart.
    if (letter == '.')
        return kEmptyState;
    for (const GemColour& colour : GemColours())
        if (colour.letter == letter)
            return colour.state;
    return std::nullopt;
}

char LetterOfState(int state)
{
    const auto colour = ColourOfState(state);
    // A state without a colour also becomes '.', so reading the letter back gives the empty state.
    return colour ? colour->letter : '.';
}

namespace {

struct Lab
{
    float l, a, b;
};

float Linear(float channel)
{
    // Channels are expected from 0 to 255; this undoes the sRGB gamma, since the matrix in ToLab
    // needs linear light.
    const float c = channel / 255.0f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float LabCurve(float t)
{
    return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f;
}

// sRGB to CIE L*a*b* under D65.
Lab ToLab(float r, float g, float b)
{
    const float lr = Linear(r), lg = Linear(g), lb = Linear(b);
    // Dividing by the white point brings white to about 1 in x, y and z, so greys end up with a
    // and b near 0.
    const float x = (0.4124f * lr + 0.3576f * lg + 0.1805f * lb) / 0.95047f;
    const float y = 0.2126f * lr + 0.7152f * lg + 0.0722f * lb;
    const float z = (0.0193f * lr + 0.1192f * lg + 0.9505f * lb) / 1.08883f;
    const float fx = LabCurve(x), fy = LabCurve(y), fz = LabCurve(z);
    return {116.0f * fy - 16.0f, 500.0f * (fx - fy), 200.0f * (fy - fz)};
}

} // namespace

// Lightness counts half: a shaded part of a green leaf should stay green rather than turn grey.
float ColourDistance(float r1, float g1, float b1, float r2, float g2, float b2)
{
    const Lab p = ToLab(r1, g1, b1), q = ToLab(r2, g2, b2);
    // The result is a squared distance, so halved lightness weighs a quarter: a difference of 20
    // adds 100 in lightness but 400 in a or b.
    const float dl = (p.l - q.l) * 0.5f, da = p.a - q.a, db = p.b - q.b;
    return dl * dl + da * da + db * db;
}

int NearestGemState(float r, float g, float b)
{
    int best = GemColours()[0].state;
    float bestDistance = std::numeric_limits<float>::max();
    for (const GemColour& colour : GemColours()) {
        const float distance = ColourDistance(r, g, b, colour.r, colour.g, colour.b);
        // On a tie the earlier table entry stays, so the order of the table matters.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = colour.state;
        }
    }
    return best;
}

} // namespace LevelArt
