#pragma once

#include <string>

namespace NoNo {

enum class TCursorType
{
    Hand = 0,
    Hammer = 1,
    Hourglass = 2,
    Gem = 3,
    Owl = 4
};

// How a mouse cursor is shown: either a still image, or the hand-hammer transition played once
// (forwards into the hand, backwards into the hammer) over an ease-in-out function.
struct TCursorChoice
{
    TCursorType type = TCursorType::Hand;
    // The image resource of a still cursor, or the transition animation.
    std::string resource;
    bool transition = false;
    // Repeat mode of the transition: 0 forwards, 1 backwards.
    int repeatMode = 0;
    int durationMs = 0;
    int hotspotX = 0;
    int hotspotY = 0;
    int width = 0;
    int height = 0;
};

// The cursor to show for a type, given the cursor shown now: switching between hand and hammer
// plays the transition; every other change shows the still image at once.
TCursorChoice ChooseCursor(TCursorType current, TCursorType requested);

// The type of a cursor name ("hand", "hammer", "hourglass", "gem", "owl"); false for any other.
bool CursorTypeFromName(const std::string& name, TCursorType& type);
// The name CursorTypeFromName reads for the type.
std::string CursorNameOf(TCursorType type);

} // namespace NoNo
