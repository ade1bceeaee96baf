#pragma once

// Turns a picture into a board: the picture's subject (what is not background) is fitted into the
// board, each field takes the share of the subject that falls on it, fields covered at least up to
// the threshold become gems, and each gem takes the gem colour nearest to the subject's mean colour
// there. The most common colours are kept and the rest folded into them, so small boards stay
// readable.

#include <vector>

#include "tools/levelart/LevelBoard.h"
#include "tools/levelart/SourceImage.h"

namespace LevelArt {

// How the subject's fields are filled. A solid silhouette falls to line-by-line reasoning in a sweep
// or two at any size; thinner pictures (more blocks a line, fewer gems) make the reasoning go back and
// forth, so the later temples draw their pictures that way.
enum class PictureStyle
{
    Solid,   // every field of the subject
    Seams,   // as solid, but a field is left empty where its colour meets another colour to its right
             // or below: the colour areas stand apart like the pieces of a mosaic
    Outline, // only the fields at the subject's edge and where its colours meet
};

struct ReductionOptions
{
    int width = 10;
    int height = 10;
    float threshold = 0.5f; // share of a field the subject must cover to make it a gem
    int maxColours = 6;     // gem colours kept on the board
    PictureStyle style = PictureStyle::Solid;
    std::vector<int> tint; // gem states the picture is repainted in (see Tint); empty keeps its colours
};

LevelBoard ReducePicture(const SourceImage& image, const ReductionOptions& options);

// Keeps the maxColours most common gem colours of the board and gives every other gem the nearest
// kept colour.
void LimitColours(LevelBoard& board, int maxColours);

// Repaints the gems in the given states, keeping the picture's shading: its colours, darkest first,
// are split into as many groups as states are given, the darkest group taking the first state. So a
// green animal becomes a pale skeleton, a yellow bell bronze.
void Tint(LevelBoard& board, const std::vector<int>& states);

// Thins a solid board to the style (Solid leaves it as it is).
void ApplyStyle(LevelBoard& board, PictureStyle style);

} // namespace LevelArt
