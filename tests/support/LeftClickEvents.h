#pragma once

// The two events of a click at a screen point, press first, as SDL hands them to the main loop.
#include <SDL/SDL.h>

#include <array>
#include <cstdint>

#include "engine/foundation/Rect.h"

namespace testsupport {

inline std::array<SDL_Event, 2> ClickEvents(int32_t x, int32_t y, Uint8 button)
{
    std::array<SDL_Event, 2> events{};
    for (std::size_t i = 0; i < events.size(); ++i) {
        SDL_Event& event = events[i];
        event.type = i == 0 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = button;
        event.button.state = i == 0 ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = Uint16(x);
        event.button.y = Uint16(y);
    }
    return events;
}

inline std::array<SDL_Event, 2> LeftClickEvents(int32_t x, int32_t y)
{
    return ClickEvents(x, y, SDL_BUTTON_LEFT);
}

// The press alone, at the middle of the rectangle: what the screens' buttons act on.
inline SDL_Event LeftPressAtMiddle(const GFX::TMyRect& rect)
{
    return LeftClickEvents(rect.origin.x + rect.width / 2, rect.origin.y + rect.height / 2)[0];
}

} // namespace testsupport
