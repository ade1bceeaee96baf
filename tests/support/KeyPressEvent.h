#pragma once

// The key press SDL hands the main loop for one typed character; a carriage return is the Return key.
#include <SDL/SDL.h>

namespace testsupport {

inline SDL_Event KeyPressOf(char c)
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = c == '\r' ? SDLK_RETURN : SDLKey(c);
    event.key.keysym.unicode = Uint16(static_cast<unsigned char>(c));
    return event;
}

} // namespace testsupport
