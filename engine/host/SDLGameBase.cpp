/*
 * Runs the game in an SDL 1.2 window, turning SDL's events into the engine's own and pacing the
 * main loop. Each pass empties the event queue, applies a waiting state switch and ticks a frame,
 * then picks a wait from what the pass did: handled events, switched, presented or stayed quiet.
 * The event counter links pump and loop, as the pump raises it and the loop clears it. The host
 * also registers itself as the service for iconifying, colour depth and system dialogs, and
 * withdraws when destroyed.
 */
#include "engine/host/SDLGameBase.h"

#include <utility>

#include "engine/foundation/Exceptions.h"
#include "engine/foundation/FatalErrorRoad.h"
#include "engine/foundation/GameControl.h"
#include "engine/foundation/InputEvents.h"
#include "engine/foundation/LogFile.h"
#include "engine/foundation/Settings.h"
#include "engine/foundation/StartupTimeline.h"
#include "engine/foundation/SystemHelpers.h"
#include "engine/host/FramePacer.h"
#include "engine/host/SdlEventWait.h"
#include "engine/render/BlitManager.h"
#include "engine/render/BlitSurfaceFactory.h"
#include "engine/render/SDLBlitSurface.h"

namespace GFX {

namespace {
constexpr int32_t kWheelRepeatMs = 400;

void LogLine(const std::string& line)
{
    if (TMainLogFile* log = TMainLogFile::GetSingleton())
        log->WriteLine(line);
}

// Reads the modifier state at the moment of handling, not from the SDL event. Each mask covers
// both the left and the right key.
template <class Event> void SetModifiers(Event& event)
{
    const SDLMod modifiers = SDL_GetModState();
    event.shift = (modifiers & KMOD_SHIFT) != 0;
    event.alt = (modifiers & KMOD_ALT) != 0;
    event.ctrl = (modifiers & KMOD_CTRL) != 0;
}
} // namespace

// Named keys are matched by symbol first, whatever character they carry; function keys go by their
// distance from F1, so F5 gives F1 + 4. What remains is known only by its Unicode character.
int32_t MapSdlKey(SDLKey sym, uint16_t unicode)
{
    switch (sym) {
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_RETURN:
        return KeyCode::Return;
    case SDLK_ESCAPE:
        return KeyCode::Escape;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_DELETE:
        return KeyCode::Delete;
    case SDLK_LEFT:
        return KeyCode::Left;
    case SDLK_UP:
        return KeyCode::Up;
    case SDLK_RIGHT:
        return KeyCode::Right;
    case SDLK_DOWN:
        return KeyCode::Down;
    case SDLK_PAUSE:
        return KeyCode::Pause;
    default:
        break;
    }
    if (sym >= SDLK_F1 && sym <= SDLK_F12)
        return KeyCode::F1 + (sym - SDLK_F1);
    // The codes of Backspace and Space come only from their own keys above; another key that
    // yields the same character gives -1.
    if (unicode != 0 && IsTypedCharacter(unicode) && unicode != KeyCode::Backspace && unicode != KeyCode::Space)
        return unicode;
    return -1;
}

TSDLGameBase::TSDLGameBase(const std::string& settingsKeyPath) : TGameBase(settingsKeyPath)
{
    SetWindowIconAndCaption();
    OpenScreen();
    // Needs the open screen for its size: at 640 by 480 the pointer goes to 426, 320.
    if (TBlitSurface* screen = GetScreenSurface())
        SDL_WarpMouse(static_cast<Uint16>(2 * screen->GetWidth() / 3),
                      static_cast<Uint16>(2 * screen->GetHeight() / 3));
    // Without this SDL leaves the Unicode field of key events at 0, and MapSdlKey would return -1
    // for letters and digits.
    SDL_EnableUNICODE(1);
    TService<IWindowIconifier>::Register(*this);
    TService<ISystemDialogScreen>::Register(*this);
    LogLine("Blit Manager Initialized");
    StartupTimeline::Mark("window");
}

TSDLGameBase::~TSDLGameBase()
{
    // The states that the base's shut-down leaves ask for the host; they must not find this one.
    Withdraw();
    TService<IWindowIconifier>::Withdraw(*this);
    TService<ISystemDialogScreen>::Withdraw(*this);
    TService<IScreenColorDepthProvider>::Withdraw(*this);
}

void TSDLGameBase::IconifyWindow()
{
    SDL_WM_IconifyWindow();
}

void TSDLGameBase::BeforeSystemDialog()
{
    SDL_Surface* screen = SDL_GetVideoSurface();
    // True only if the window was full screen and the toggle succeeded, so AfterSystemDialog never
    // switches a windowed game to full screen.
    m_leftFullScreenForDialog =
        screen != nullptr && (screen->flags & SDL_FULLSCREEN) != 0 && SDL_WM_ToggleFullScreen(screen) != 0;
    SDL_WM_GrabInput(SDL_GRAB_OFF);
}

void TSDLGameBase::AfterSystemDialog()
{
    // Clears the flag as it reads it, so a second call without a new dialog does nothing.
    if (!std::exchange(m_leftFullScreenForDialog, false))
        return;
    if (SDL_Surface* screen = SDL_GetVideoSurface())
        SDL_WM_ToggleFullScreen(screen);
    DoFrame(true, false, false);
}

void TSDLGameBase::SetWindowIconAndCaption()
{
    const std::string iconPath = GetDataPath() + "images/icon.bmp";
    if (SDL_Surface* icon = SDL_LoadBMP(iconPath.c_str())) {
        // Must come before the icon is set: with no mask given, SDL takes the transparent pixels
        // from the colour key, here pixel value 0.
        SDL_SetColorKey(icon, SDL_SRCCOLORKEY, 0);
        SDL_WM_SetIcon(icon, nullptr);
        SDL_FreeSurface(icon);
    }
    const std::string caption = GetTranslatedGameName() + " " + GetVersionString();
    SDL_WM_SetCaption(caption.c_str(), caption.c_str());
}

void TSDLGameBase::OpenScreen()
{
    // The desktop's colour depth as SDL saw it before any mode was set.
    if (const SDL_VideoInfo* info = SDL_GetVideoInfo()) {
        m_desktopDepth = GFX::ScreenColorDepthFromFormat(info->vfmt->BitsPerPixel, info->vfmt->Rmask);
        TService<IScreenColorDepthProvider>::Register(*this);
    }
    TSDLScreenContext context;
    context.settings = &GetSettings();
    context.desktopWidth = GetDesktopWidth();
    context.desktopHeight = GetDesktopHeight();
    // The callback holds a bare pointer to this host, so it must not be called after the host is
    // gone.
    context.fullRedraw = [this] { DoFrame(true, false, false); };
    auto factory = std::make_unique<TSDLBlitSurfaceFactory>(context);
    LogLine("BlitSurfaceFactory Initialized");
    std::unique_ptr<TBlitSurface> screen = factory->CreateSurface(0, 0);
    SetScreen(std::move(factory), std::move(screen));
}

// Null when there is no screen or when it is another kind of surface; callers must check.
TSDLBlitSurface* TSDLGameBase::GetSdlScreen() const
{
    return dynamic_cast<TSDLBlitSurface*>(GetScreenSurface());
}

// Leaves the decision to the game control if one is registered; otherwise the host quits directly.
void TSDLGameBase::RequestQuit()
{
    if (IGameControl* control = TService<IGameControl>::Get())
        control->RequestQuit();
    else
        Quit();
}

void TSDLGameBase::RunMainLoop()
{
    while (!IsQuitRequested()) {
        const int64_t passStart = SDL_GetTicks();
        // Cleared before the pump, so events taken by pumps nested in this pass's state switch or
        // frame tick count as well.
        m_eventsHandled = 0;
        ProcessEvents();
        // Read before the switch is applied, so that the pass which carries it out counts as
        // active.
        const bool switching = GetStateManager().HasPendingSwitch();
        ApplyPendingStateSwitch(GetStateManager());
        DoFrame(false, true, false);
        if (TBlitSurface* screen = GetScreenSurface())
            screen->UpdateCursor();
        ServiceToolkit();
        // Checked again here so that a quit asked for during the pass does not sit through another
        // wait.
        if (IsQuitRequested())
            break;

        if (m_eventsHandled != 0 || switching)
            m_lastActivePassStart = passStart;
        const bool acted = m_eventsHandled != 0 || switching || DidLastFramePresent();
        const bool quietInMotion = !acted && IsScreenInMotion();
        // One pass that acts, or a screen at rest, starts the count again from 0.
        m_quietPassesInMotion = quietInMotion ? m_quietPassesInMotion + 1 : 0;
        // Holds for passes that still present frames although the last input or switch is long
        // enough ago. A pass with input has just set the start time to its own, so its difference
        // is 0.
        const bool ambience =
            acted && IsAmbiencePace() && passStart - m_lastActivePassStart >= TFramePacer::kAmbienceAfterInputMs;
        std::optional<int64_t> requested;
        if (const std::optional<TMyTime> frame = TakeRequestedFrame())
            requested = frame->ToMilliseconds(); // the frame clock counts SDL's ticks
        const int64_t now = SDL_GetTicks();
        int64_t wait = 0;
        // The first two cases exclude each other, since a quiet pass has not acted and an ambience
        // pass has.
        if (quietInMotion)
            wait = TFramePacer::WaitAfterQuietPassInMotion(passStart, now, m_quietPassesInMotion, requested);
        else if (ambience)
            wait = TFramePacer::WaitAfterAmbiencePass(passStart, now, requested);
        else
            wait = TFramePacer::WaitAfterPass(passStart, now, acted, requested);
        if (m_passWaiter)
            m_passWaiter(wait);
        else
            WaitForInput(wait);
    }
}

void TSDLGameBase::ServiceToolkit()
{
    // A hook that runs a nested loop comes back here through that loop; the flag makes the inner
    // call return at once.
    if (!m_idleHook || m_inIdleHook)
        return;
    m_inIdleHook = true;
    struct Reset
    {
        bool& flag;
        // Clears the flag on every way out, even when the hook throws; otherwise the hook would
        // never run again.
        ~Reset() { flag = false; }
    } reset{m_inIdleHook};
    m_idleHook();
}

void TSDLGameBase::WaitForInput(int64_t milliseconds)
{
    WaitForSdlEvent(milliseconds);
}

// Without a blit manager the screen counts as still.
bool TSDLGameBase::IsScreenInMotion() const
{
    const TBlitManager* root = GetBlitManager();
    return root != nullptr && root->IsInMotion();
}

// Empties the whole queue before returning. The nesting scope covers the handlers too, so a loop
// started by one of them counts as deeper.
void TSDLGameBase::ProcessEvents()
{
    const TNestingDepth::Scope nesting = EnterNesting();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        ++m_eventsHandled;
        HandleEvent(event);
    }
    if (TSDLBlitSurface* screen = GetSdlScreen())
        screen->NoteEventsPumped();
    NoticeTermination();
}

void TSDLGameBase::HandleKeyDown(const SDL_Event& event)
{
    const int32_t code = MapSdlKey(event.key.keysym.sym, event.key.keysym.unicode);
    if (code < 0)
        return;
    TKeyEvent pressed(KeyPressed, code);
    SetModifiers(pressed);
    // A key that was stopped here gives no typed character and triggers neither of the Alt
    // shortcuts below.
    if (!ProcessKeyEvent(pressed))
        return;
    if (IsTypedCharacter(code)) {
        int32_t typed = code;
        // Turns a shifted small letter into its capital, 'a' (97) into 'A' (65); a code that is
        // already a capital lies outside the range and stays.
        if (pressed.shift && typed >= 'a' && typed <= 'z')
            typed -= 32;
        TKeyEvent character(CharacterTyped, typed);
        SetModifiers(character);
        ProcessKeyEvent(character);
    }
    if (code == KeyCode::Return && pressed.alt) {
        TBlitSurface* screen = GetScreenSurface();
        if (screen != nullptr && screen->CanToggleFullscreen())
            screen->ToggleFullscreen();
    }
    if (code == KeyCode::F4 && pressed.alt)
        RequestQuit();
}

void TSDLGameBase::HandleMouseButtonDown(const SDL_Event& event)
{
    const Uint8 button = event.button.button;
    if (button == SDL_BUTTON_WHEELUP || button == SDL_BUTTON_WHEELDOWN) {
        const TMyTime now = TMyTime::Now();
        // Dropped turns do not move the time, so steady turning still gets through now and then:
        // after a turn passed at 1000 ms, those at 1200 and 1400 are dropped and one at 1401
        // passes.
        if (TMyTime::Minus(now, m_lastWheelTime).ToMilliseconds() > kWheelRepeatMs) {
            m_lastWheelTime = now;
            TMouseWheelEvent wheel;
            wheel.position = {event.button.x, event.button.y};
            SetModifiers(wheel);
            ProcessUserInteraction(wheel);
        }
        return;
    }
    if (button < 1 || button > 3)
        return;
    // A click with Escape held down asks to quit; the click itself is still passed on below.
    if (SDL_GetKeyState(nullptr)[SDLK_ESCAPE] != 0)
        RequestQuit();
    TMouseDownEvent down;
    down.position = {event.button.x, event.button.y};
    down.left = button == SDL_BUTTON_LEFT;
    down.middle = button == SDL_BUTTON_MIDDLE;
    down.right = button == SDL_BUTTON_RIGHT;
    SetModifiers(down);
    ProcessUserInteraction(down);
}

void TSDLGameBase::HandleEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_ACTIVEEVENT: {
        const Uint8 focus = SDL_GetAppState();
        // The window counts as left only when it has neither the mouse nor the keyboard; either
        // one keeps the game active.
        if ((focus & (SDL_APPMOUSEFOCUS | SDL_APPINPUTFOCUS)) == 0) {
            SetActive(false);
            // Every pressed widget lets go.
            TMouseUpEvent release;
            // A position outside the window, as this release belongs to no real pointer place.
            release.position = {-1, -1};
            release.left = release.right = release.middle = true;
            ProcessUserInteraction(release);
        } else {
            SetActive(true);
            DoFrame(true, false, false);
        }
        break;
    }
    case SDL_KEYDOWN:
        HandleKeyDown(event);
        break;
    case SDL_MOUSEMOTION: {
        // Motion can also wake the game, without waiting for an activation event.
        if (!IsActive() && (SDL_GetAppState() & (SDL_APPMOUSEFOCUS | SDL_APPINPUTFOCUS)) != 0)
            SetActive(true);
        TMouseMoveEvent move;
        move.position = {event.motion.x, event.motion.y};
        // Motion events carry a bit mask of the held buttons (1, 2 and 4), whereas button events
        // carry a single button number.
        move.left = (event.motion.state & SDL_BUTTON(1)) != 0;
        move.middle = (event.motion.state & SDL_BUTTON(2)) != 0;
        move.right = (event.motion.state & SDL_BUTTON(3)) != 0;
        SetModifiers(move);
        ProcessUserInteraction(move);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
        HandleMouseButtonDown(event);
        break;
    case SDL_MOUSEBUTTONUP: {
        const Uint8 button = event.button.button;
        TMouseUpEvent up;
        up.position = {event.button.x, event.button.y};
        up.left = button == SDL_BUTTON_LEFT;
        up.middle = button == SDL_BUTTON_MIDDLE;
        up.right = button == SDL_BUTTON_RIGHT;
        SetModifiers(up);
        ProcessUserInteraction(up);
        break;
    }
    case SDL_QUIT:
        RequestQuit();
        break;
    case SDL_VIDEOEXPOSE:
        // Presents the surface directly, without running a frame tick.
        if (TBlitSurface* screen = GetScreenSurface())
            screen->Present(0, 0);
        break;
    default:
        break;
    }
}

} // namespace GFX
