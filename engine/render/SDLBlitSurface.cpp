/*
 * Copies a memory buffer to the SDL video surface, either whole or by dirty rectangles, and lays a
 * software cursor over the result. The cursor exists only on the video surface: the pixels beneath
 * it are saved before it is drawn and put back before it moves, so the draw buffer never contains
 * it. Where SDL demands locking, the surface normally stays locked between calls, and it is
 * unlocked around flips, updates and fills. Operations that touch the screen also raise a busy
 * flag, which keeps the periodic cursor update out.
 */
#include "engine/render/SDLBlitSurface.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/foundation/Exceptions.h"
#include "engine/foundation/LogFile.h"
#include "engine/foundation/Settings.h"
#include "engine/render/AbstractVectorCFuncsImpl.h"
#include "engine/render/RasterOpKind.h"

namespace GFX {

namespace {

const char* const kFullscreenSetting = "Fullscreen";

void LogScreenLine(const std::string& text)
{
    if (TMainLogFile* log = TMainLogFile::GetSingleton())
        log->WriteLine(text);
}

// Sets the flag for as long as it lives; UpdateCursor stays away meanwhile.
class BusyScope
{
public:
    // The destructor sets the flag to false whatever it was before, so two scopes on the same flag
    // must not be nested: the inner one would end the protection early.
    explicit BusyScope(bool& busy) : m_busy(busy) { m_busy = true; }
    ~BusyScope() { m_busy = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& m_busy;
};

// Rows of 32-bit pixels from one buffer to another.
void CopyPixelRows(const uint8_t* source, int32_t sourcePitch, uint8_t* target, int32_t targetPitch, int32_t width,
                   int32_t height)
{
    if (width <= 0 || height <= 0)
        return;
    // The routine object is shared by all users of this kind, so the pixel count is set again for
    // each copy. Source and target may have different pitches because each row's address is
    // computed separately.
    AbstractVectorCFuncsImpl& copy = GetRasterOp(TRasterOpKind::Copy);
    copy.SetPixelCount(width);
    for (int32_t row = 0; row < height; ++row)
        copy.Copy(source + std::ptrdiff_t(row) * sourcePitch, target + std::ptrdiff_t(row) * targetPitch);
}

// SDL_Rect has 16-bit fields, with an unsigned width and height, so callers pass rectangles
// already clipped to the screen.
SDL_Rect ToSdlRect(const TMyRect& rect)
{
    SDL_Rect result;
    result.x = Sint16(rect.origin.x);
    result.y = Sint16(rect.origin.y);
    result.w = Uint16(rect.width);
    result.h = Uint16(rect.height);
    return result;
}

// The corner may lie off the screen: mouse (5, 5) with hotspot (8, 8) gives (-3, -3). Clipping
// happens later, in CursorRectAt.
TMyPoint HotPointToCorner(const TMyPoint& mouse, const TMyPoint& hotspot)
{
    return TMyPoint(mouse.x - hotspot.x, mouse.y - hotspot.y);
}

// The whole leading number of a settings value; anything else counts as 0.
long LeadingNumber(const std::string& text)
{
    return std::strtol(text.c_str(), nullptr, 10);
}

} // namespace

// Chooses between fullscreen and windowed mode, creates the video surface, and then allocates the
// memory buffers. Without settings it runs fullscreen.
TSDLBlitSurface::TSDLBlitSurface(int32_t width, int32_t height, TSDLScreenContext context)
    : TBlitSurface(width, height, 32, 32), m_context(std::move(context)), m_modeWidth(width), m_modeHeight(height)
{
    if (m_context.settings != nullptr) {
        m_context.settings->Register(kFullscreenSetting, "1");
        m_fullscreen = LeadingNumber(m_context.settings->Get(kFullscreenSetting)) != 0;
    } else {
        m_fullscreen = true;
    }
    // Overrides a stored choice of windowed mode without changing the stored value.
    if (MustRunFullscreen(width, height, m_context.desktopWidth, m_context.desktopHeight, m_context.videoDepth))
        m_fullscreen = true;

    LogScreenLine("Game screen res: " + std::to_string(width) + "*" + std::to_string(height) + ", " +
                  (m_fullscreen ? "Fullscreen" : "Windowed"));

    CreateVideoMode();
    SetPitch(4 * width);
    SetDepth(m_screen->format->BitsPerPixel);
    LockScreen();

    m_drawBuffer = std::make_unique<TMyFIPImage>();
    m_drawBuffer->SetSize(width, height, 32);
    m_backBuffer = std::make_unique<TMyFIPImage>();
    m_backBuffer->SetSize(width, height, 32);
    // Replaces the provisional pitch set above with the real row length of the draw buffer.
    SetPitch(m_drawBuffer->GetPitch());
    // A one-pixel placeholder; the first SetSoftwareCursor call replaces it, because no saved
    // background exists until then.
    m_cursorSurface = std::make_unique<TDIBSurface>(32, 1, 1);
    std::memset(m_drawBuffer->GetBits(), 0, std::size_t(m_drawBuffer->GetPitch()) * std::size_t(height));
}

TSDLBlitSurface::~TSDLBlitSurface()
{
    // This writes the saved pixels back to the video surface, so it has to come before the surface
    // is unlocked and released.
    RemoveSoftwareCursor();
    UnlockScreen();
    // Once SDL's video part has shut down, the surface and the cursors are already gone and must
    // not be released again.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        // The video surface itself belongs to SDL; this only drops our hold on it.
        SDL_FreeSurface(m_screen);
        if (m_emptySystemCursor != nullptr)
            SDL_FreeCursor(m_emptySystemCursor);
    }
}

bool TSDLBlitSurface::MustRunFullscreen(int32_t width, int32_t height, int32_t desktopWidth, int32_t desktopHeight,
                                        int32_t videoDepth)
{
    // A window needs a desktop larger in both directions. On a 1280*1024 desktop at 32 bits,
    // 1024*768 may be windowed, but 1280*720 may not because its width equals the desktop's.
    return width >= desktopWidth || height >= desktopHeight || videoDepth != 32;
}

bool TSDLBlitSurface::CanToggleFullscreen() const
{
    return !MustRunFullscreen(GetWidth(), GetHeight(), m_context.desktopWidth, m_context.desktopHeight,
                              m_context.videoDepth);
}

void TSDLBlitSurface::CreateVideoMode()
{
    uint32_t flags = 0;
    if (m_fullscreen) {
        flags = SDL_FULLSCREEN;
    } else {
        // SDL keeps the pointer, so the text must outlive the call.
        static char centred[] = "SDL_VIDEO_CENTERED=1";
        // Has to be set before the video mode is requested, since SDL reads it while creating the
        // window.
        SDL_putenv(centred);
    }
    // Without SDL_ANYFORMAT SDL hands out 32-bit pixels whatever the display has, converting on
    // update where it must; the pixel copies below rely on that.
    m_screen = m_context.calls.setVideoMode ? m_context.calls.setVideoMode(m_modeWidth, m_modeHeight, 32, flags)
                                            : SDL_SetVideoMode(m_modeWidth, m_modeHeight, 32, flags);
    if (m_screen == nullptr)
        throw TFatalException(std::string("Could not create SDL Surface: ") + SDL_GetError());
    // The row copies write four bytes a pixel across the full requested size, so a smaller or
    // narrower-pixel surface would be overrun. A larger one is accepted.
    if (m_screen->format->BytesPerPixel != 4 || m_screen->w < m_modeWidth || m_screen->h < m_modeHeight)
        throw TFatalException("Could not create SDL Surface: the video mode has " +
                              std::to_string(m_screen->format->BitsPerPixel) + " bits per pixel at " +
                              std::to_string(m_screen->w) + "*" + std::to_string(m_screen->h));
    // Whether locking is needed depends on the particular surface, so it is asked again after each
    // mode change. The new surface starts out unlocked.
    m_mustLock = m_context.calls.mustLock ? m_context.calls.mustLock(m_screen) : SDL_MUSTLOCK(m_screen);
    m_screenLocked = false;
}

void TSDLBlitSurface::LockScreen()
{
    // Repeated calls do nothing while the lock is held, so locks do not nest and a single
    // UnlockScreen releases the surface. Code that uses m_screen->pixels calls this first.
    if (!m_mustLock || m_screenLocked)
        return;
    const int result = m_context.calls.lock ? m_context.calls.lock(m_screen) : SDL_LockSurface(m_screen);
    if (result != 0)
        throw TFatalException(std::string("SDL Error: Could not lock Video surface ") + SDL_GetError());
    m_screenLocked = true;
}

void TSDLBlitSurface::UnlockScreen()
{
    if (!m_screenLocked)
        return;
    if (m_context.calls.unlock)
        m_context.calls.unlock(m_screen);
    else
        SDL_UnlockSurface(m_screen);
    m_screenLocked = false;
}

TMyPoint TSDLBlitSurface::ReadMouse()
{
    if (m_context.calls.mousePosition)
        return m_context.calls.mousePosition();
    // Loops that draw without taking events in (effects, loading) still move the pointer.
    if (!m_eventsPumped || Ticks() - m_eventsPumpedAt >= uint32_t(kCursorIntervalMs))
        SDL_PumpEvents();
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    return TMyPoint(x, y);
}

uint32_t TSDLBlitSurface::Ticks()
{
    return m_context.calls.ticks ? m_context.calls.ticks() : SDL_GetTicks();
}

void TSDLBlitSurface::UpdateScreenRects(std::vector<SDL_Rect>& rects)
{
    // The surface must be unlocked when this is called, as SDL requires for updates; both callers
    // release it just before.
    if (rects.empty())
        return;
    if (m_context.calls.updateRects)
        m_context.calls.updateRects(m_screen, int(rects.size()), rects.data());
    else
        SDL_UpdateRects(m_screen, int(rects.size()), rects.data());
}

// Row n of the draw buffer goes to row n of the screen without flipping, so row 0 of this buffer
// is the top line.
void TSDLBlitSurface::CopyToScreen(const TMyRect& area)
{
    const TMyRect rect = IntersectRects(area, GetRect());
    if (IsRectEmpty(rect))
        return;
    const uint8_t* source =
        m_drawBuffer->GetBits() + std::ptrdiff_t(rect.origin.y) * m_drawBuffer->GetPitch() + rect.origin.x * 4;
    uint8_t* target =
        static_cast<uint8_t*>(m_screen->pixels) + std::ptrdiff_t(rect.origin.y) * m_screen->pitch + rect.origin.x * 4;
    CopyPixelRows(source, m_drawBuffer->GetPitch(), target, m_screen->pitch, rect.width, rect.height);
}

// The visible part of the cursor at a position; empty when it lies wholly off the screen.
TMyRect TSDLBlitSurface::CursorRectAt(const TMyPoint& position) const
{
    return IntersectRects(TMyRect(position, m_cursorSize.x, m_cursorSize.y), GetRect());
}

// Moves the visible cursor area between the screen and an image of the cursor's size, in the
// direction given by toScreen. Both directions use the current m_cursorPosition, so that must not
// change between saving and restoring.
void TSDLBlitSurface::CopyScreenArea(TMyFIPImage& image, bool toScreen)
{
    const TMyRect visible = CursorRectAt(m_cursorPosition);
    if (IsRectEmpty(visible))
        return;
    uint8_t* screenPixels = static_cast<uint8_t*>(m_screen->pixels) +
                            std::ptrdiff_t(visible.origin.y) * m_screen->pitch + visible.origin.x * 4;
    // Skips the part of the image that is cut off at the left or top edge: with the cursor at x =
    // -3 the visible area starts at 0, so reading starts at image column 3.
    uint8_t* imagePixels = image.GetBits() + std::ptrdiff_t(visible.origin.y - m_cursorPosition.y) * image.GetPitch() +
                           std::ptrdiff_t(visible.origin.x - m_cursorPosition.x) * 4;
    if (toScreen)
        CopyPixelRows(imagePixels, image.GetPitch(), screenPixels, m_screen->pitch, visible.width, visible.height);
    else
        CopyPixelRows(screenPixels, m_screen->pitch, imagePixels, image.GetPitch(), visible.width, visible.height);
}

void TSDLBlitSurface::SaveBackground()
{
    // Parts of the cursor beyond the screen edges keep zero pixels.
    std::memset(m_savedBackground->GetBits(), 0,
                std::size_t(m_savedBackground->GetPitch()) * std::size_t(m_savedBackground->GetHeight()));
    CopyScreenArea(*m_savedBackground, false);
}

void TSDLBlitSurface::RestoreBackground()
{
    CopyScreenArea(*m_savedBackground, true);
}

// Saves the pixels under m_cursorPosition, composes the cursor over a copy of them, and puts the
// visible part on the screen. The caller must have locked the screen, set the position, and
// removed any older cursor image, or that image would be saved as background.
void TSDLBlitSurface::DrawCursor()
{
    m_lastCursorTime = Ticks();
    SaveBackground();
    // Starting from the fresh background each time lets the painter blend against the real screen
    // pixels and leaves no trace of its previous drawing.
    CopyPixelRows(m_savedBackground->GetBits(), m_savedBackground->GetPitch(), m_cursorSurface->GetBits(),
                  m_cursorSurface->GetPitch(), m_cursorSize.x, m_cursorSize.y);
    if (m_cursorPainter)
        m_cursorPainter(*m_cursorSurface);
    const TMyRect visible = CursorRectAt(m_cursorPosition);
    if (IsRectEmpty(visible))
        return;
    const uint8_t* source = m_cursorSurface->GetBits() +
                            std::ptrdiff_t(visible.origin.y - m_cursorPosition.y) * m_cursorSurface->GetPitch() +
                            std::ptrdiff_t(visible.origin.x - m_cursorPosition.x) * 4;
    uint8_t* target = static_cast<uint8_t*>(m_screen->pixels) + std::ptrdiff_t(visible.origin.y) * m_screen->pitch +
                      visible.origin.x * 4;
    CopyPixelRows(source, m_cursorSurface->GetPitch(), target, m_screen->pitch, visible.width, visible.height);
}

void TSDLBlitSurface::Present(int32_t, int32_t)
{
    const std::lock_guard<std::mutex> guard(m_lock);
    const BusyScope busy(m_busy);
    LockScreen();
    // The full copy also wipes out the old cursor, so no background needs restoring before the new
    // position is taken.
    CopyToScreen(GetRect());
    if (m_cursorOn) {
        m_cursorPosition = HotPointToCorner(ReadMouse(), m_hotspot);
        DrawCursor();
        m_cursorOnDisplay = true;
    }
    UnlockScreen();
    if (m_context.calls.flip)
        m_context.calls.flip(m_screen);
    else
        SDL_Flip(m_screen);
    // The whole screen is now up to date, so neither earlier dirty tiles nor the area of a removed
    // cursor need another pass.
    GetDirtyTileMap().Clear();
    m_refreshRect = TMyRect();
    LockScreen();
}

bool TSDLBlitSurface::PresentDirty(int32_t, int32_t)
{
    const std::lock_guard<std::mutex> guard(m_lock);
    const BusyScope busy(m_busy);
    TDirtyTileMap& tiles = GetDirtyTileMap();
    // The area of a removed cursor still shows it on the display until it is presented once more.
    if (!IsRectEmpty(m_refreshRect)) {
        tiles.MarkRect(m_refreshRect);
        m_refreshRect = TMyRect();
    }
    // Tested before the cursor areas are marked, so a moving mouse alone does not cause a present
    // here; UpdateCursor handles that case. False means that nothing was sent to the display.
    if (!tiles.IsAnyDirty())
        return false;

    TMyPoint newCursorPosition = m_cursorPosition;
    if (m_cursorOn) {
        newCursorPosition = HotPointToCorner(ReadMouse(), m_hotspot);
        // Both the old and the new cursor areas must be sent to the display, even if no drawing
        // touched them.
        tiles.MarkRect(CursorRectAt(m_cursorPosition));
        tiles.MarkRect(CursorRectAt(newCursorPosition));
    }
    const std::vector<TMyRect>& rects = tiles.CollectDirtyRects(GetRect());
    if (!rects.empty()) {
        LockScreen();
        std::vector<SDL_Rect> updated;
        updated.reserve(rects.size());
        // Restoring has to come before the copies. Done afterwards, it would put old saved pixels
        // over newly drawn ones.
        if (m_cursorOn)
            RestoreBackground();
        for (const TMyRect& rect : rects) {
            CopyToScreen(rect);
            updated.push_back(ToSdlRect(IntersectRects(rect, GetRect())));
        }
        if (m_cursorOn) {
            // Changed only now because RestoreBackground needed the old position, while DrawCursor
            // needs the new one.
            m_cursorPosition = newCursorPosition;
            DrawCursor();
            m_cursorOnDisplay = true;
        }
        UnlockScreen();
        UpdateScreenRects(updated);
        LockScreen();
    }
    tiles.Clear();
    return true;
}

// Fills the video surface only: the draw buffer keeps its contents, and no update is sent to the
// display from here.
void TSDLBlitSurface::Clear(uint8_t grey)
{
    const std::lock_guard<std::mutex> guard(m_lock);
    const BusyScope busy(m_busy);
    // SDL fills through its own lock (or the graphics card), so ours must not be held meanwhile.
    UnlockScreen();
    SDL_FillRect(m_screen, nullptr, SDL_MapRGB(m_screen->format, grey, grey, grey));
    LockScreen();
    // The saved pixels must become the grey ones, or the next restore would bring back a patch of
    // the earlier picture.
    if (m_cursorOn)
        SaveBackground();
    m_cursorOnDisplay = false;
}

void TSDLBlitSurface::ToggleFullscreen()
{
    if (!CanToggleFullscreen())
        return;
    {
        // The inner block releases the mutex before the redraw below. Present takes the same
        // mutex, so holding it there would deadlock.
        const std::lock_guard<std::mutex> guard(m_lock);
        m_fullscreen = !m_fullscreen;
        UnlockScreen();
        SDL_FreeSurface(m_screen);
        m_screen = nullptr;
        CreateVideoMode();
        m_cursorOnDisplay = false;
        LockScreen();
    }
    if (m_context.fullRedraw)
        m_context.fullRedraw();
    else
        Present(0, 0);
    // Stored last, so the setting stays unchanged if creating the new mode throws.
    if (m_context.settings != nullptr)
        m_context.settings->Set(kFullscreenSetting, m_fullscreen ? "1" : "0");
}

// Moves or animates the cursor between presents by touching only its old and new areas. It does
// nothing while another screen operation is running, which also covers a cursor painter that leads
// back here.
void TSDLBlitSurface::UpdateCursor()
{
    if (!m_cursorOn || m_busy)
        return;
    const uint32_t now = Ticks();
    // Unsigned subtraction stays correct when the tick counter wraps: a last time 5 ms before the
    // wrap and a current time 5 ms after it give 10.
    if (now - m_lastCursorTime < uint32_t(kCursorIntervalMs))
        return;
    const TMyPoint position = HotPointToCorner(ReadMouse(), m_hotspot);
    // Redrawing a still cursor over the same pixels shows nothing new, yet costs the display a copy.
    if (m_cursorOnDisplay && position == m_cursorPosition && int32_t(now - m_cursorChangesUntil) >= 0)
        return;
    const BusyScope busy(m_busy);
    LockScreen();
    RestoreBackground();
    // Taken before the position changes, because the display must also be told about the area the
    // cursor has left.
    const TMyRect oldRect = CursorRectAt(m_cursorPosition);
    m_cursorPosition = position;
    DrawCursor();
    m_cursorOnDisplay = true;
    const TMyRect newRect = CursorRectAt(m_cursorPosition);
    std::vector<SDL_Rect> updated;
    for (const TMyRect& rect : {oldRect, newRect}) {
        if (!IsRectEmpty(rect))
            updated.push_back(ToSdlRect(rect));
    }
    UnlockScreen();
    UpdateScreenRects(updated);
    LockScreen();
}

void TSDLBlitSurface::SetSoftwareCursor(TCursorPainter painter, const TMyPoint& cursorSize, const TMyPoint& hotspot,
                                        int32_t changingForMs)
{
    // Called before the mutex is taken, since it locks the same mutex itself.
    RemoveSoftwareCursor();
    if (m_emptySystemCursor == nullptr) {
        uint8_t data[8] = {};
        uint8_t mask[8] = {};
        // With data and mask bits all zero, SDL draws every pixel transparent, which hides the
        // system pointer. It is created once and kept for later cursors.
        m_emptySystemCursor = SDL_CreateCursor(data, mask, 8, 8, 0, 0);
        if (m_emptySystemCursor != nullptr)
            SDL_SetCursor(m_emptySystemCursor);
    }
    const std::lock_guard<std::mutex> guard(m_lock);
    const BusyScope busy(m_busy);
    // Raised to at least one pixel each way so that the buffers can be created.
    const TMyPoint size(std::max(cursorSize.x, 1), std::max(cursorSize.y, 1));
    if (!m_savedBackground)
        m_savedBackground = std::make_unique<TMyFIPImage>();
    if (m_savedBackground->GetBits() == nullptr || m_savedBackground->GetWidth() != size.x ||
        m_savedBackground->GetHeight() != size.y) {
        m_savedBackground->SetSize(size.x, size.y, 32);
        // Takes the height before the width. It is rebuilt together with the saved background, so
        // the two always match in size.
        m_cursorSurface = std::make_unique<TDIBSurface>(32, size.y, size.x);
    }
    m_cursorSize = size;
    m_cursorPainter = std::move(painter);
    m_cursorOn = true;
    // DrawCursor below changes the surface but sends no update to the display, so the cursor does
    // not count as shown yet.
    m_cursorOnDisplay = false;
    // Until this time UpdateCursor redraws even a still cursor, which lets an animated painter
    // run. The comparison there uses a signed difference, so it also works across a wrap of the
    // counter.
    m_cursorChangesUntil = Ticks() + uint32_t(std::max(changingForMs, 0));
    m_hotspot = hotspot;
    LockScreen();
    m_cursorPosition = HotPointToCorner(ReadMouse(), m_hotspot);
    DrawCursor();
}

void TSDLBlitSurface::RemoveSoftwareCursor()
{
    if (!m_cursorOn)
        return;
    const std::lock_guard<std::mutex> guard(m_lock);
    // Nothing is sent to the display here; PresentDirty marks this area as dirty the next time it
    // runs.
    m_refreshRect = CursorRectAt(m_cursorPosition);
    LockScreen();
    RestoreBackground();
    // Dropping the painter also releases whatever it had captured.
    m_cursorPainter = nullptr;
    m_cursorOn = false;
}

} // namespace GFX
