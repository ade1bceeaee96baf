/*
 * Turns toolkit events into engine calls and decides when the game may draw and advance. Input
 * handlers translate an event, pass it to the host and bring the next pass forward. Frames run
 * from idle events: OnIdle calls RunPass once its time has come, RunPass arms the pace timer, and
 * the timer's tick wakes the idle handler again. Painting has two steps: DrawPresented outside a
 * paint just marks an area, and OnPaint later presents the screen with m_paintContext set, so that
 * DrawPresented draws. The host can go before the frame, so each handler that needs it looks it up
 * anew.
 */
#include "engine/host/WxGameFrame.h"

#include <SDL/SDL.h>
#include <algorithm>
#include <optional>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/window.h>

#include "engine/host/FramePacer.h"
#include "engine/host/WxGameBase.h"
#include "engine/render/BlitManager.h"
#include "engine/render/BlitSurface.h"
#include "engine/render/DIBBlitSurface.h"

namespace GFX {

namespace {

// Expands a channel of `bits` bits (1 to 8) to 8 bits.
uint8_t ExpandChannel(uint32_t value, int bits)
{
    // Scales so that the largest value reaches 255: with 5 bits, 31 gives 255 and 16 gives 16 *
    // 255 / 31 = 131. Zero bits would divide by zero, so the caller clamps the count to at least
    // 1.
    return static_cast<uint8_t>(value * 255u / ((1u << bits) - 1u));
}

int CountBits(uint32_t mask)
{
    int count = 0;
    // Shifts the mask out bit by bit: 0x07E0 gives 6, an empty mask gives 0.
    for (; mask != 0; mask >>= 1)
        count += int(mask & 1);
    return count;
}

int LowestBit(uint32_t mask)
{
    int shift = 0;
    // The test for zero ends the loop for an empty mask, which gives 0. 0x07E0 gives 5.
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// The rectangle of the DIB as an RGB picture the toolkit can draw.
wxImage ConvertDibRect(const CreateDib& dib, const TMyRect& rect)
{
    // The picture's memory is left uncleared because the loops below write every pixel of it.
    wxImage image(rect.width, rect.height, false);
    unsigned char* out = image.GetData();
    const int depth = dib.GetBitsPerPixel();
    const uint32_t masks[3] = {dib.GetRedMask(), dib.GetGreenMask(), dib.GetBlueMask()};
    for (int32_t row = 0; row < rect.height; ++row) {
        // Rows are found by the pitch, not by width times pixel size, since a row may carry
        // padding.
        const uint8_t* in = dib.GetBits() + std::ptrdiff_t(rect.origin.y + row) * dib.GetPitch();
        for (int32_t column = 0; column < rect.width; ++column, out += 3) {
            const int32_t x = rect.origin.x + column;
            if (depth == 32 || depth == 24) {
                const uint8_t* pixel = in + std::ptrdiff_t(x) * (depth / 8);
                // These depths store blue first, while the toolkit's picture wants red first. The
                // masks are not consulted here.
                out[0] = pixel[2];
                out[1] = pixel[1];
                out[2] = pixel[0];
            } else {
                // Any other depth is read as 16-bit words, low byte first. With a red mask of
                // 0xF800, the word 0xF800 shifts down by 11 to 31 and expands to 255. An empty
                // mask yields value 0 with a bit count clamped to 1, so the channel is 0.
                const uint32_t word = uint32_t(in[2 * x]) | (uint32_t(in[2 * x + 1]) << 8);
                for (int channel = 0; channel < 3; ++channel)
                    out[channel] = ExpandChannel((word & masks[channel]) >> LowestBit(masks[channel]),
                                                 std::clamp(CountBits(masks[channel]), 1, 8));
            }
        }
    }
    return image;
}

// Fills the fields that the press, release, move and wheel events share. With buttonsHeld the
// flags tell which buttons are down at the moment, as a move or wheel event needs.
template <class Event> void CopyModifiers(const wxMouseEvent& from, Event& to, bool buttonsHeld)
{
    to.position = {from.GetX(), from.GetY()};
    to.shift = from.ShiftDown();
    to.alt = from.AltDown();
    to.ctrl = from.ControlDown();
    if (buttonsHeld) {
        to.left = from.LeftIsDown();
        to.right = from.RightIsDown();
        to.middle = from.MiddleIsDown();
    } else {
        // A press or release names the button it concerns, as every engine mouse event does.
        to.left = from.Button(wxMOUSE_BTN_LEFT);
        to.right = from.Button(wxMOUSE_BTN_RIGHT);
        to.middle = from.Button(wxMOUSE_BTN_MIDDLE);
    }
}

int32_t ToolkitKeyCode(const wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    if (code != WXK_NONE)
        return code;
    // Latin-1 letters (ä, ß …) come only as their character.
    const wxChar character = event.GetUnicodeKey();
    // Characters above 255 and events without a character both end as -1.
    return character != WXK_NONE && character <= 255 ? int32_t(character) : -1;
}

} // namespace

TWxGameFrame::TWxGameFrame(const wxString& title, const wxPoint& position, const wxSize& size)
    : wxFrame(nullptr, wxID_ANY, title, position, size)
{
    // Tab and Return belong to the game, not to the toolkit's dialog navigation.
    m_canvas = new wxWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE);
    // Every pixel is painted by the screen surface; erasing first would only flicker.
    m_canvas->SetBackgroundStyle(wxBG_STYLE_PAINT);

    // Sends the timer's ticks to this frame, where RouteEvents binds OnPaceTimer to them.
    m_paceTimer.SetOwner(this);
    // Must follow the creation of the canvas, because the routes are bound on it.
    RouteEvents(true);
}

void TWxGameFrame::RouteEvents(bool connect)
{
    // One list serves both directions: Unbind removes a handler only when type, method and object
    // match those given to Bind, so a route added here is also taken off in the destructor.
    const auto route = [this, connect](wxEvtHandler& source, const auto& type, auto handler) {
        if (connect)
            source.Bind(type, handler, this);
        else
            source.Unbind(type, handler, this);
    };
    route(*m_canvas, wxEVT_PAINT, &TWxGameFrame::OnPaint);
    route(*m_canvas, wxEVT_SET_FOCUS, &TWxGameFrame::OnFocus);
    route(*m_canvas, wxEVT_KILL_FOCUS, &TWxGameFrame::OnFocus);
    route(*m_canvas, wxEVT_KEY_DOWN, &TWxGameFrame::OnKeyDown);
    route(*m_canvas, wxEVT_CHAR, &TWxGameFrame::OnChar);
    route(*m_canvas, wxEVT_KEY_UP, &TWxGameFrame::OnKeyUp);
    // All these types share OnMouse, which tells them apart by the event type.
    for (const wxEventTypeTag<wxMouseEvent>& type : {wxEVT_LEFT_DOWN, wxEVT_RIGHT_DOWN, wxEVT_LEFT_UP, wxEVT_RIGHT_UP,
                                                     wxEVT_MOTION, wxEVT_LEAVE_WINDOW, wxEVT_MOUSEWHEEL})
        route(*m_canvas, type, &TWxGameFrame::OnMouse);
    route(*this, wxEVT_CLOSE_WINDOW, &TWxGameFrame::OnClose);
    route(*this, wxEVT_MENU, &TWxGameFrame::OnCommand);
    route(*this, wxEVT_MAXIMIZE, &TWxGameFrame::OnMaximize);
    route(*this, wxEVT_MOVE, &TWxGameFrame::OnMove);
    route(*this, wxEVT_SIZE, &TWxGameFrame::OnSize);
    route(*this, wxEVT_IDLE, &TWxGameFrame::OnIdle);
    route(*this, wxEVT_TIMER, &TWxGameFrame::OnPaceTimer);
}

TWxGameFrame::~TWxGameFrame()
{
    m_paceTimer.Stop();
    // The toolkit destroys the canvas (and sends it a last focus-out) after this part of the frame
    // is gone: nothing may reach these handlers then.
    RouteEvents(false);
    // The host may already be gone, released together with the game control in OnIdle. If the
    // control is still held, it is destroyed after this body, when the host no longer points to
    // this frame.
    if (TWxGameBase* host = TWxGameBase::GetSingleton(); host != nullptr && host->GetWindow() == this)
        host->ForgetWindow();
}

bool TWxGameFrame::IsHostWindow() const
{
    const TWxGameBase* host = TWxGameBase::GetSingleton();
    return host != nullptr && host->GetWindow() == this;
}

void TWxGameFrame::DrawPresented(const CreateDib& dib, const TMyRect& rect, int32_t x, int32_t y)
{
    if (IsRectEmpty(rect))
        return;
    const TMyRect target(x, y, rect.width, rect.height);
    // Outside a paint nothing is drawn: the area is marked, without erasing, and the toolkit
    // answers with a paint event that leads to OnPaint.
    if (m_paintContext == nullptr) {
        m_canvas->RefreshRect(wxRect(target.origin.x, target.origin.y, target.width, target.height), false);
        return;
    }
    // Only what this paint may change is converted.
    const TMyRect drawn = IntersectRects(target, m_paintArea);
    if (IsRectEmpty(drawn))
        return;
    // Moves the clipped area back into the DIB's coordinates. A 100 × 100 rect with origin (0, 0)
    // shown at (10, 20) and a paint area of 20 × 20 at (50, 50) give a source of 20 × 20 at (40,
    // 30).
    const TMyRect source(rect.origin.x + drawn.origin.x - x, rect.origin.y + drawn.origin.y - y, drawn.width,
                         drawn.height);
    m_paintContext->DrawBitmap(wxBitmap(ConvertDibRect(dib, source)), drawn.origin.x, drawn.origin.y, false);
}

void TWxGameFrame::OnPaint(wxPaintEvent&)
{
    // A paint handler must create this context even when it draws nothing; otherwise the area can
    // stay marked as damaged and paint events keep coming.
    wxPaintDC context(m_canvas);
    if (!IsHostWindow())
        return;
    TBlitSurface* screen = TWxGameBase::GetSingleton()->GetScreenSurface();
    if (screen == nullptr)
        return;
    // The bounding box of the damaged region, which may be larger than the region itself.
    const wxRect area = m_canvas->GetUpdateRegion().GetBox();
    m_paintArea = TMyRect(area.x, area.y, area.width, area.height);
    struct PaintScope
    {
        wxDC*& slot;
        // Clears the pointer on every way out, also by an exception. The scope is declared after
        // the context and so ends before it: the pointer does not outlive what it points to.
        ~PaintScope() { slot = nullptr; }
    } scope{m_paintContext};
    m_paintContext = &context;
    screen->Present(0, 0);
}

void TWxGameFrame::OnFocus(wxFocusEvent& event)
{
    // The toolkit needs to see focus events too, for its own handling.
    event.Skip();
    WakeForInput();
    if (IsHostWindow())
        TWxGameBase::GetSingleton()->SetActive(event.GetEventType() == wxEVT_SET_FOCUS);
}

void TWxGameFrame::OnClose(wxCloseEvent& event)
{
    TWxGameBase* host = IsHostWindow() ? TWxGameBase::GetSingleton() : nullptr;
    // Closing takes two rounds. The first is vetoed and asks the host to quit; OnIdle then deletes
    // the control and calls Close again, and with no control left this test fails and the frame is
    // destroyed. A close that cannot be vetoed goes straight to the end.
    if (host != nullptr && m_gameControl && event.CanVeto()) {
        // The game saves and shuts down first; the next idle event closes the frame.
        event.Veto();
        host->Quit();
        return;
    }
    // Destroy deletes a top-level frame later, not at once, so idle events that still arrive must
    // find the frame stopped.
    m_running = false;
    Destroy();
}

void TWxGameFrame::OnCommand(wxCommandEvent&)
{
    // The command's id is not looked at: any menu command that arrives here asks to quit.
    if (IsHostWindow())
        TWxGameBase::GetSingleton()->Quit();
}

void TWxGameFrame::OnMaximize(wxMaximizeEvent& event)
{
    event.Skip();
    if (IsHostWindow())
        TWxGameBase::GetSingleton()->RememberMaximized();
}

void TWxGameFrame::OnMove(wxMoveEvent& event)
{
    event.Skip();
    if (IsHostWindow())
        TWxGameBase::GetSingleton()->RememberWindowPlace();
}

void TWxGameFrame::OnSize(wxSizeEvent& event)
{
    // The frame's own handler still lays the canvas out.
    event.Skip();
    if (IsHostWindow())
        TWxGameBase::GetSingleton()->RememberWindowPlace();
}

void TWxGameFrame::OnKeyDown(wxKeyEvent& event)
{
    WakeForInput();
    // Stays true when the frame has no host, so the toolkit goes on with the key as usual.
    bool goOn = true;
    if (IsHostWindow())
        goOn = TWxGameBase::GetSingleton()->PassKey(ToolkitKeyCode(event), KeyPressed, {event.GetX(), event.GetY()},
                                                    event.ShiftDown(), event.AltDown(), event.ControlDown());
    // The toolkit makes the character event from this one.
    if (goOn)
        event.Skip();
}

void TWxGameFrame::OnChar(wxKeyEvent& event)
{
    // The event is not skipped: the character ends here, and PassKey's result has nothing left to
    // hold back.
    WakeForInput();
    if (IsHostWindow())
        TWxGameBase::GetSingleton()->PassKey(ToolkitKeyCode(event), CharacterTyped, {event.GetX(), event.GetY()},
                                             event.ShiftDown(), event.AltDown(), event.ControlDown());
}

void TWxGameFrame::OnKeyUp(wxKeyEvent& event)
{
    WakeForInput();
    if (IsHostWindow())
        TWxGameBase::GetSingleton()->PassKey(ToolkitKeyCode(event), KeyReleased, {event.GetX(), event.GetY()},
                                             event.ShiftDown(), event.AltDown(), event.ControlDown());
}

void TWxGameFrame::OnMouse(wxMouseEvent& event)
{
    event.Skip();
    WakeForInput();
    if (!IsHostWindow())
        return;
    TWxGameBase* host = TWxGameBase::GetSingleton();
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_LEFT_DOWN || type == wxEVT_RIGHT_DOWN) {
        // The keyboard handlers are bound to the canvas, so a click has to give it the focus
        // before keys can arrive.
        if (!m_canvas->HasFocus())
            m_canvas->SetFocus();
        TMouseDownEvent down;
        CopyModifiers(event, down, false);
        host->PassMouseEvent(down);
    } else if (type == wxEVT_LEFT_UP || type == wxEVT_RIGHT_UP) {
        TMouseUpEvent up;
        CopyModifiers(event, up, false);
        host->PassMouseEvent(up);
    } else if (type == wxEVT_MOTION) {
        TMouseMoveEvent move;
        CopyModifiers(event, move, true);
        host->PassMouseEvent(move);
    } else if (type == wxEVT_MOUSEWHEEL) {
        TMouseWheelEvent wheel;
        CopyModifiers(event, wheel, true);
        host->PassMouseEvent(wheel);
    } else if (type == wxEVT_LEAVE_WINDOW) {
        // Leaving carries just the position, without buttons or modifiers.
        TMouseLeaveWindowEvent leave;
        leave.position = {event.GetX(), event.GetY()};
        host->PassMouseEvent(leave);
    }
}

void TWxGameFrame::OnIdle(wxIdleEvent&)
{
    if (!m_running)
        return;
    TWxGameBase* host = IsHostWindow() ? TWxGameBase::GetSingleton() : nullptr;
    // Checked before the nesting test and before any pass, so no further frame runs once the game
    // has asked to quit.
    if (m_gameControl && host != nullptr && host->IsQuitRequested()) {
        // Deleting the control saves and releases the game (and with it the host).
        m_gameControl.reset();
        // The host pointer may be dangling from here on, hence the return right after. Close leads
        // to OnClose, which now finds no control.
        Close();
        return;
    }
    // An event pump or frame tick is running further up (a wait inside a handler): frames and
    // state switches happen only between the handlers of the main loop.
    if (host == nullptr || host->GetNesting().Get() > 0)
        return;
    // The first screens get an idle event of their own. A next pass time of 0 makes the first pass
    // due at once, and the timer brings the idle event for it.
    if (!m_firstScreensStarted) {
        if (m_gameControl)
            m_gameControl->StartFirstScreens();
        m_firstScreensStarted = true;
        m_nextPassAt = 0;
        m_paceTimer.StartOnce(1);
        return;
    }
    const int64_t now = SDL_GetTicks();
    // Too early: the timer covers the rest of the wait. With the pass due at 1016 and the clock at
    // 1010 it is started for 6 ms, unless it is running already.
    if (now < m_nextPassAt) {
        if (!m_paceTimer.IsRunning())
            m_paceTimer.StartOnce(static_cast<int>(m_nextPassAt - now));
        return;
    }
    RunPass(*host);
}

void TWxGameFrame::RunPass(TWxGameBase& host)
{
    // Taken before the work, so the time a pass uses up counts towards the frame period.
    m_lastPassStart = SDL_GetTicks();
    // Asked before the switch is applied, so that a pass that changes the state counts as busy
    // even if its frame presents nothing.
    const bool switching = host.GetStateManager().HasPendingSwitch();
    host.ApplyPendingStateSwitch(host.GetStateManager());
    host.DoFrame(false, true, false);
    const TBlitManager* root = host.GetBlitManager();
    const bool busy = switching || host.DidLastFramePresent() || (root != nullptr && root->IsInMotion());
    // Stays empty when nobody asked for a frame by a certain time.
    std::optional<int64_t> requested;
    if (const std::optional<TMyTime> frame = host.TakeRequestedFrame())
        requested = frame->ToMilliseconds(); // the frame clock counts SDL's ticks
    const int64_t now = SDL_GetTicks();
    const int64_t wait = TFramePacer::WaitAfterPass(m_lastPassStart, now, busy, requested);
    m_nextPassAt = now + wait;
    // The timer gets at least 1 ms, while m_nextPassAt keeps the true time, even when the wait is
    // 0.
    m_paceTimer.StartOnce(static_cast<int>(std::max<int64_t>(wait, 1)));
}

void TWxGameFrame::WakeForInput()
{
    // The minimum means that input can bring a pass forward but not delay it. With a last start of
    // 1000 and a period of, say, 16 ms, a pass due at 1500 moves to 1016, and one due at 1005
    // stays.
    m_nextPassAt = std::min(m_nextPassAt, m_lastPassStart + TFramePacer::FramePeriodMs());
}

void TWxGameFrame::OnPaceTimer(wxTimerEvent&)
{
    // Runs no frame itself: the pass has to start in OnIdle, behind its checks for quitting and
    // nesting.
    wxWakeUpIdle();
}

} // namespace GFX
