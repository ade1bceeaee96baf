#pragma once

#include <cstdint>

namespace GFX {
class TCompositeBlitter;
}

namespace NoNo {

class TBoardRow;
struct TLineExplanation;

// What the professor points at while he explains a line: the line's own highlight (with the frame
// around the one field of a neighbour deduction) and the outlines of the hint blocks he names. Every
// piece is tagged "rowhighlight", so dismissing the professor finds and removes them all.
class TExplanationHighlights
{
public:
    // The number of highlights shown; none for fields and hints that are not on screen.
    static int32_t Show(GFX::TCompositeBlitter* parent, const TBoardRow& line, const TLineExplanation& explanation);
    // Fades out and drops every highlight under the parent; the number removed.
    static int32_t Remove(GFX::TCompositeBlitter* parent);
};

} // namespace NoNo
