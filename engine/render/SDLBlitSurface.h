#pragma once

#include <SDL/SDL.h>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/foundation/Point.h"
#include "engine/foundation/Rect.h"
#include "engine/render/BlitSurface.h"
#include "engine/render/DIBBlitSurface.h"
#include "engine/render/MyFIPImage.h"

class TMyAbstractSettings;

namespace GFX {

// The SDL calls of the screen surface. Each one left empty calls SDL itself; tests replace single
// ones to watch what reaches the screen or to steer the mouse and the clock.
struct TSDLVideoCalls
{
    std::function<SDL_Surface*(int width, int height, int bitsPerPixel, uint32_t flags)> setVideoMode;
    std::function<void(SDL_Surface* screen, int count, SDL_Rect* rects)> updateRects;
    std::function<int(SDL_Surface* screen)> flip;
    // Pumps the events and reads the mouse position.
    std::function<TMyPoint()> mousePosition;
    // SDL milliseconds.
    std::function<uint32_t()> ticks;
    std::function<bool(SDL_Surface* screen)> mustLock;
    std::function<int(SDL_Surface* screen)> lock;
    std::function<void(SDL_Surface* screen)> unlock;
};

// What the screen surface needs from the host that creates it.
struct TSDLScreenContext
{
    // Where "Fullscreen" is registered, read and written; none: the default applies and nothing is stored.
    TMyAbstractSettings* settings = nullptr;
    // The desktop as the host found it before any video mode was set.
    int32_t desktopWidth = 0;
    int32_t desktopHeight = 0;
    // Bits per pixel of the screen as the surface factory found it.
    int32_t videoDepth = 32;
    // One frame tick with a full redraw, run after the video mode was replaced.
    std::function<void()> fullRedraw;
    TSDLVideoCalls calls;
};

// Composes the software cursor: draws the cursor's picture over what the cursor surface holds (the
// screen pixels under the cursor). The surface is 32 bits, of the cursor's size.
using TCursorPainter = std::function<void(TBlitSurface& cursorSurface)>;

// The game's screen: an SDL video surface in a window or in full screen, with a 32-bit draw and back
// buffer and a software mouse cursor drawn over the screen pixels.
//
// The SDL surface stays locked (where it must be locked at all) between operations, so that pixels
// can be written at any time; it is unlocked only while SDL brings pixels to the display.
class TSDLBlitSurface : public TBlitSurface
{
public:
    static constexpr int32_t kCursorIntervalMs = 31;

    TSDLBlitSurface(int32_t width, int32_t height, TSDLScreenContext context);
    ~TSDLBlitSurface() override;

    void Present(int32_t x, int32_t y) override;
    bool PresentDirty(int32_t x, int32_t y) override;
    uint8_t* GetBits() override { return m_drawBuffer->GetBits(); }
    uint8_t* GetBackBits() override { return m_backBuffer->GetBits(); }
    void Clear(uint8_t grey) override;
    void SwapBuffers() override { m_drawBuffer.swap(m_backBuffer); }
    bool IsFullscreen() const override { return m_fullscreen; }
    void ToggleFullscreen() override;
    bool CanToggleFullscreen() const override;
    void UpdateCursor() override;

    // Shows the cursor that the painter draws, of the given size, with its hot point at the offset
    // inside it. Replaces a cursor already shown and hides the system cursor. A painter whose picture
    // changes by itself (a transition) gives how long it does; until then the cursor is redrawn even
    // where the pointer stands still, afterwards only when the pointer moves.
    void SetSoftwareCursor(TCursorPainter painter, const TMyPoint& cursorSize, const TMyPoint& hotspot,
                           int32_t changingForMs = 0);
    void RemoveSoftwareCursor();

    bool IsCursorOn() const { return m_cursorOn; }
    // The host has just taken SDL's events in, so the mouse state is fresh: the cursor reads it without
    // asking the display again for a cursor interval (every such question is a round of system calls).
    void NoteEventsPumped()
    {
        m_eventsPumpedAt = Ticks();
        m_eventsPumped = true;
    }
    // Top-left screen position of the drawn cursor.
    TMyPoint GetCursorPosition() const { return m_cursorPosition; }
    SDL_Surface* GetScreen() const { return m_screen; }
    bool IsScreenLocked() const { return m_screenLocked; }

    // Whether fullscreen is forced for a game screen of this size on this desktop.
    static bool MustRunFullscreen(int32_t width, int32_t height, int32_t desktopWidth, int32_t desktopHeight,
                                  int32_t videoDepth);

private:
    void CreateVideoMode();
    void LockScreen();
    void UnlockScreen();
    // Screen pixels of the rectangle (clipped to the screen) from the draw buffer.
    void CopyToScreen(const TMyRect& rect);
    TMyPoint ReadMouse();
    uint32_t Ticks();
    void UpdateScreenRects(std::vector<SDL_Rect>& rects);
    // The cursor's rectangle at a position, clipped to the screen.
    TMyRect CursorRectAt(const TMyPoint& position) const;
    void SaveBackground();
    void RestoreBackground();
    void DrawCursor();
    void CopyScreenArea(TMyFIPImage& image, bool toScreen);

    TSDLScreenContext m_context;
    SDL_Surface* m_screen = nullptr;
    std::unique_ptr<TMyFIPImage> m_drawBuffer;
    std::unique_ptr<TMyFIPImage> m_backBuffer;
    TCursorPainter m_cursorPainter;
    std::unique_ptr<TDIBSurface> m_cursorSurface;
    std::unique_ptr<TMyFIPImage> m_savedBackground;
    bool m_cursorOn = false;
    TMyPoint m_cursorPosition{-5000, -5000};
    TMyPoint m_cursorSize{1, 1};
    TMyRect m_refreshRect;
    int32_t m_modeWidth;
    int32_t m_modeHeight;
    bool m_mustLock = false;
    bool m_screenLocked = false;
    bool m_fullscreen = false;
    std::mutex m_lock;
    bool m_busy = false;
    uint32_t m_lastCursorTime = 0;
    uint32_t m_eventsPumpedAt = 0;
    bool m_eventsPumped = false;
    // The display shows the cursor as drawn at its position; UpdateCursor leaves a still pointer alone.
    bool m_cursorOnDisplay = false;
    // Until then (ticks) the painter's picture changes by itself.
    uint32_t m_cursorChangesUntil = 0;
    TMyPoint m_hotspot{0, 0};
    SDL_Cursor* m_emptySystemCursor = nullptr;
};

} // namespace GFX
