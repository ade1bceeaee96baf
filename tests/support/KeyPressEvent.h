#pragma once

// The input events SDL hands the main loop, made as a player's hand makes them.
#include <SDL/SDL.h>

#include <cstdint>

namespace testsupport {

// The key press for one typed character; a carriage return is the Return key.
inline SDL_Event KeyPressOf(char c)
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = c == '\r' ? SDLK_RETURN : SDLKey(c);
    event.key.keysym.unicode = Uint16(static_cast<unsigned char>(c));
    return event;
}

// The pointer moved to (x, y) of the window.
inline SDL_Event MouseMotionTo(uint16_t x, uint16_t y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

} // namespace testsupport
