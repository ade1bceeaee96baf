#pragma once

#include <SDL/SDL.h>
#include <functional>
#include <string>

#include "engine/foundation/FatalErrorRoad.h"
#include "engine/foundation/MessageBox.h"
#include "engine/foundation/Singleton.h"
#include "engine/foundation/SystemHelpers.h"
#include "engine/host/GameBase.h"

namespace GFX {
class TSDLBlitSurface;
}

namespace GFX {

// The engine key code for an SDL key press, or -1 for keys that give no event.
int32_t MapSdlKey(SDLKey sym, uint16_t unicode);

// The game host in an SDL window: window icon and caption, the screen, the event pump and the
// main loop.
class TSDLGameBase : public Singleton<TSDLGameBase>,
                     public TGameBase,
                     private IWindowIconifier,
                     private IScreenColorDepthProvider,
                     private ISystemDialogScreen
{
public:
    static constexpr int kScreenWidth = 640;
    static constexpr int kScreenHeight = 480;

    explicit TSDLGameBase(const std::string& settingsKeyPath);
    ~TSDLGameBase() override;

    // Each pass: the event pump, a pending state switch, a frame tick, the software cursor; then
    // the rest of the frame period, or a longer rest while nothing moves (see TFramePacer), is spent
    // waiting for input.
    void RunMainLoop();
    void ProcessEvents() override;
    void WaitForInput(int64_t milliseconds) override;
    // Handles one SDL event as the pump does (tests feed events through it).
    void HandleEvent(const SDL_Event& event);

    // Called once per pass of the main loop and of every loop nested in it (see ServiceToolkit), so the
    // window toolkit can answer its own events (the single-instance link). Never called from within itself.
    void SetIdleHook(std::function<void()> hook) { m_idleHook = std::move(hook); }
    void ServiceToolkit() override;
    // How the main loop waits for input between passes (milliseconds); tests count the waits.
    void SetPassWaiter(std::function<void(int64_t)> waiter) { m_passWaiter = std::move(waiter); }

private:
    // The parts of HandleEvent for a pressed key and a pressed mouse button or turned wheel.
    void HandleKeyDown(const SDL_Event& event);
    void HandleMouseButtonDown(const SDL_Event& event);
    void SetWindowIconAndCaption();
    void OpenScreen();
    void RequestQuit();
    void IconifyWindow() override;
    void BeforeSystemDialog() override;
    void AfterSystemDialog() override;
    // The desktop's depth as SDL saw it before any mode was set.
    int ScreenColorDepth() const override { return m_desktopDepth; }
    TSDLBlitSurface* GetSdlScreen() const;

    bool IsScreenInMotion() const;

    std::function<void()> m_idleHook;
    bool m_inIdleHook = false;
    std::function<void(int64_t)> m_passWaiter;
    // Events the pump handled since the main loop last looked.
    int64_t m_eventsHandled = 0;
    // Passes in a row that drew nothing and took no input while the screen was in motion.
    int32_t m_quietPassesInMotion = 0;
    // The start of the last pass that handled input or switched screens.
    int64_t m_lastActivePassStart = 0;
    TMyTime m_lastWheelTime;
    int m_desktopDepth = 32;
    bool m_leftFullScreenForDialog = false;
};

} // namespace GFX
