#pragma once

#include <SDL/SDL.h>
#include <functional>
#include <string>

#include "engine/foundation/Singleton.h"
#include "engine/host/GameBase.h"

namespace GFX {
class TSDLBlitSurface;
}

namespace GFX {

// The engine key code for an SDL key press, or -1 for keys that give no event.
int32_t MapSdlKey(SDLKey sym, uint16_t unicode);

// The game host in an SDL window: window icon and caption, the screen, the event pump and the
// main loop.
class TSDLGameBase : public Singleton<TSDLGameBase>, public TGameBase
{
public:
    static constexpr int kScreenWidth = 640;
    static constexpr int kScreenHeight = 480;

    explicit TSDLGameBase(const std::string& settingsKeyPath);
    ~TSDLGameBase() override;

    void RunMainLoop();
    void ProcessEvents() override;
    // Handles one SDL event as the pump does (tests feed events through it).
    void HandleEvent(const SDL_Event& event);

    // Called once per pass of the main loop, so the window toolkit can answer its own events (the
    // single-instance link).
    void SetIdleHook(std::function<void()> hook) { m_idleHook = std::move(hook); }

private:
    void SetWindowIconAndCaption();
    void OpenScreen();
    void RequestQuit();
    TSDLBlitSurface* GetSdlScreen() const;

    std::function<void()> m_idleHook;
    TMyTime m_lastWheelTime;
};

} // namespace GFX
