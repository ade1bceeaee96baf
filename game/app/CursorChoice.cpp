/*
 * Decides which picture, size and hotspot a mouse cursor gets, and whether the change to it is
 * animated. ChooseCursor works only from its two arguments and keeps no state, so the caller has
 * to remember the current type between calls. The name functions search one shared table in
 * opposite directions.
 */
#include "game/app/CursorChoice.h"

namespace NoNo {

TCursorChoice ChooseCursor(TCursorType current, TCursorType requested)
{
    constexpr int kTransitionMs = 250;
    TCursorChoice choice;
    choice.type = requested;
    choice.width = 46;
    choice.height = 51;
    choice.hotspotX = 3;
    choice.hotspotY = 4;
    switch (requested) {
    case TCursorType::Hand:
        choice.resource = "hand.bmp";
        // Both directions share one animation and differ in the repeat mode. Asking for the hand
        // while it already shows gives the still image, so the transition is not replayed.
        if (current == TCursorType::Hammer) {
            choice.resource = "hammer-hand-transition";
            choice.transition = true;
            choice.repeatMode = 0;
            choice.durationMs = kTransitionMs;
        }
        break;
    case TCursorType::Hammer:
        choice.hotspotX = 4;
        choice.resource = "hammer-enlarged.bmp";
        if (current == TCursorType::Hand) {
            choice.resource = "hammer-hand-transition";
            choice.transition = true;
            choice.repeatMode = 1;
            choice.durationMs = kTransitionMs;
        }
        break;
    case TCursorType::Hourglass:
        choice.resource = "hourglass.bmp";
        break;
    case TCursorType::Gem:
        choice.resource = "gem.bmp";
        break;
    case TCursorType::Owl:
        choice.resource = "eule.bmp";
        choice.hotspotY = 3;
        choice.width = 51;
        choice.height = 43;
        break;
    }
    return choice;
}

namespace {

// A new type needs a row here and a case in ChooseCursor, which otherwise leaves its resource
// empty.
const struct
{
    const char* name;
    TCursorType type;
} kCursorNames[] = {{"hand", TCursorType::Hand},
                    {"hammer", TCursorType::Hammer},
                    {"hourglass", TCursorType::Hourglass},
                    {"gem", TCursorType::Gem},
                    {"owl", TCursorType::Owl}};

} // namespace

bool CursorTypeFromName(const std::string& name, TCursorType& type)
{
    for (const auto& entry : kCursorNames)
        if (name == entry.name) {
            type = entry.type;
            return true;
        }
    // type is left untouched, so a caller must not read it after false.
    return false;
}

std::string CursorNameOf(TCursorType type)
{
    for (const auto& entry : kCursorNames)
        if (entry.type == type)
            return entry.name;
    return {};
}

} // namespace NoNo
