#pragma once

#include <cstdint>
#include <memory>
#include <wx/frame.h>
#include <wx/timer.h>

#include "engine/foundation/GameControl.h"
#include "engine/foundation/Rect.h"

class wxDC;

namespace GFX {

class CreateDib;
class TWxGameBase;

// The toolkit frame the window host draws into. Its handlers do nothing unless the window host
// exists and this is its window. A canvas fills the frame: it paints the screen and receives the
// keyboard and the mouse.
class TWxGameFrame : public wxFrame
{
public:
    TWxGameFrame(const wxString& title, const wxPoint& position, const wxSize& size);
    ~TWxGameFrame() override;

    wxWindow* GetCanvas() const { return m_canvas; }

    // The game control: started on the first idle event, deleted (which saves and releases the
    // game) on the first idle event after the game asked to quit.
    void SetGameControl(std::unique_ptr<IGameControl> control) { m_gameControl = std::move(control); }
    IGameControl* GetGameControl() const { return m_gameControl.get(); }
    // Idle events run frames only while the frame runs.
    void SetRunning(bool running) { m_running = running; }
    bool IsRunning() const { return m_running; }
    bool HaveFirstScreensStarted() const { return m_firstScreensStarted; }

    // What the screen surface presents: drawn at once while the canvas paints, otherwise the area
    // is marked for the next paint (which presents the whole surface).
    void DrawPresented(const CreateDib& dib, const TMyRect& rect, int32_t x, int32_t y);

private:
    bool IsHostWindow() const;
    // Binds (or unbinds) every handler of the frame and its canvas.
    void RouteEvents(bool connect);
    // Input brings the next frame forward to the end of the current frame period.
    void WakeForInput();
    // One pass: a pending state switch and a frame tick; then the time of the next pass is set and
    // the pace timer wakes the idle handler for it.
    void RunPass(TWxGameBase& host);

    void OnPaint(wxPaintEvent& event);
    void OnFocus(wxFocusEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnCommand(wxCommandEvent& event);
    void OnMaximize(wxMaximizeEvent& event);
    void OnMove(wxMoveEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnPaceTimer(wxTimerEvent& event);

    wxWindow* m_canvas = nullptr;
    std::unique_ptr<IGameControl> m_gameControl;
    bool m_running = false;
    bool m_firstScreensStarted = false;
    // Idle events run a pass only once its time has come (SDL's milliseconds, like the frame clock),
    // so an idle toolkit does not spin; the timer brings the next idle event.
    wxTimer m_paceTimer;
    int64_t m_lastPassStart = 0;
    int64_t m_nextPassAt = 0;
    // Set only while the canvas paints.
    wxDC* m_paintContext = nullptr;
    TMyRect m_paintArea;
};

} // namespace GFX
