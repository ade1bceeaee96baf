/*
 * Sorts key codes into typed and untyped by a fixed list; Backspace counts as typed though it
 * prints nothing, while Tab, Return and Delete do not.
 */
#include "engine/foundation/InputEvents.h"

namespace GFX {

bool IsTypedCharacter(int32_t code)
{
    if ((code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9'))
        return true;
    switch (code) {
    case KeyCode::Hyphen:
    case KeyCode::Apostrophe:
    case KeyCode::Backspace:
    case KeyCode::Space:
    case 196: // Ä
    case 214: // Ö
    case 220: // Ü
    case 223: // ß
    case 228: // ä
    case 246: // ö
    case 252: // ü
        return true;
    default:
        return false;
    }
}

} // namespace GFX
