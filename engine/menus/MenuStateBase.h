#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/foundation/InputEvents.h"
#include "engine/foundation/MyTime.h"
#include "engine/foundation/StringUtils.h"
#include "engine/foundation/Timer.h"
#include "engine/foundation/TrackableListener.h"
#include "engine/screenscript/TypedBlitterLookup.h"

namespace GFX {

class TBlitter;
class TCheckBoxBlitter;
class TCompositeBlitter;
class TDIBBlitter;
class TFontBlitter;
class TGameBase;
class TIconButtonBlitter;
class TLCDBlitter;
class TMenuStateManager;
class TSliderBlitter;
class TTextAndIconButtonBlitter;

// What every game screen is: when entered it builds its screen from the screen script under the
// game host's blitter tree, connects the screen's widgets and the host's keys to its handlers,
// and when left it removes its screen again, unless the next state is a modal box shown on top of
// it: then the screen stays, one layer back, and is built anew when the box closes.
//
// Not a state itself; the concrete bases add the state part. Main thread only.
class TMenuStateBase : public TTrackableListener
{
public:
    static constexpr int32_t kModalFadeMilliseconds = 300;

    explicit TMenuStateBase(std::string screenName);
    ~TMenuStateBase() override;

    // The clicks of the screen's icon buttons; the button's tag is the command.
    virtual void OnCommand(const TUserInteractionEvent& event, const TMyAnsiString& tag);
    virtual void OnCheckBoxToggled(bool state, const TMyAnsiString& tag);
    virtual void OnSliderChanged(const TMyAnsiString& tag, int value);
    virtual void OnKeyDown(TKeyEvent& event);
    virtual void OnKeyUp(TKeyEvent& event);
    virtual void OnChar(TKeyEvent& event);
    // Hook for connecting further signals each time the state's handlers are connected.
    virtual void ConnectCallbacks();
    // The owning manager when it is the game's top manager, else null.
    virtual TMenuStateManager* GetMenuStateManager() const = 0;
    // A state that adds timers must handle them: the base raises TFatalException.
    virtual void OnTimer(const TMyTime& time, int timerId);
    virtual bool FadesOutOnExit() const;

    // Builds the screen anew from the screen script (during shut-down an existing screen is left
    // alone), centres a modal screen and prepares the screen transition.
    virtual void BuildScreen();
    virtual void OnScreenBuilt();
    // First step of leaving; may change whether the screen stays on display.
    virtual void OnLeave(bool& keepScreen);
    // Builds and shows the screen (a modal one fades in), drops the input that arrived meanwhile
    // and connects the handlers.
    virtual void OnEnter();
    // Removes the screen (a box fades out first) or, when the next state is modal, moves it one
    // layer back; then cuts every connection that is not persistent.
    virtual void OnExit(TMenuStateBase* next);
    // The game host asks for this when the game quits; game-play screens store the running game.
    virtual void SaveSuspendedGame();
    virtual void OnEntered();

    // The first blitter with the tag in the screen (in the whole blitter tree with searchWholeTree);
    // null when the state has no screen. A missing blitter that is not optional shows the box
    // "could not find blitter with tag '<tag>' in screen <name>" and raises TFatalException.
    TBlitter* GetBlitter(const std::string& tag, bool searchWholeTree = false, bool optional = false);

    // The blitter of the tag as the class T; null when the state has no screen. A blitter of
    // another class takes the road of a missing one: treating it as a T would corrupt memory.
    template <class T> T* GetTypedBlitter(const std::string& tag, bool searchWholeTree = false)
    {
        TBlitter* found = GetBlitter(tag, searchWholeTree, false);
        if (found == nullptr)
            return nullptr;
        if (T* typed = dynamic_cast<T*>(found))
            return typed;
        ReportMissingBlitter(tag, m_screenName, found, typeid(T).name());
    }
    TFontBlitter* GetFontBlitter(const std::string& tag, bool searchWholeTree = false);
    TLCDBlitter* GetLCDBlitter(const std::string& tag, bool searchWholeTree = false);
    TDIBBlitter* GetDIBBlitter(const std::string& tag, bool searchWholeTree = false);
    TIconButtonBlitter* GetIconButtonBlitter(const std::string& tag, bool searchWholeTree = false);
    TTextAndIconButtonBlitter* GetTextAndIconButtonBlitter(const std::string& tag, bool searchWholeTree = false);
    TSliderBlitter* GetSliderBlitter(const std::string& tag, bool searchWholeTree = false);
    TCheckBoxBlitter* GetCheckBoxBlitter(const std::string& tag, bool searchWholeTree = false);
    TCompositeBlitter* GetCompositeBlitter(const std::string& tag, bool searchWholeTree = false);

    // A timer that starts at once and calls OnTimer with its id; the state keeps it until it dies.
    // Its tick reaches the state only until the state is left.
    std::shared_ptr<TTimer> AddTimer(int timerId, const TMyTime& period, bool catchUp);
    // The first timer with the id, or null.
    std::shared_ptr<TTimer> FindTimer(int timerId) const;

    const std::string& GetScreenName() const { return m_screenName; }
    TCompositeBlitter* GetScreen() const { return m_screen; }
    TCompositeBlitter* GetScreenParent() const { return m_screenParent; }
    bool IsModal() const { return m_modal; }
    bool IsConnecting() const { return m_connecting; }
    bool IsTransitionShown() const { return m_transitionShown; }
    int32_t GetTransitionMode() const { return m_transitionMode; }
    void SetTransitionMode(int32_t mode) { m_transitionMode = mode; }

protected:
    void SetModal(bool modal) { m_modal = modal; }
    // Connects the widgets, the callbacks and the host's keys.
    void ConnectEvents();
    // Connects every icon button, slider and check box of the screen tree to the state's handlers.
    void ConnectWidgets();
    // Keeps the picture on display for the screen transition: the transition's surface swaps its
    // buffers (and in mode 1 restores the draw buffer from the back buffer).
    void PrepareTransition();

private:
    void ShowScreenFirstTime();
    void ConnectWidgetsOf(TCompositeBlitter& composite);
    void RemoveScreen();
    // Cuts every connection but the persistent ones.
    void LeaveConnections();

    std::string m_screenName;
    TCompositeBlitter* m_screenParent = nullptr;
    bool m_connecting = true;
    int32_t m_transitionMode = 0;
    std::vector<std::shared_ptr<TTimer>> m_timers;
    bool m_transitionShown = false;
    // Owned by the blitter tree.
    TCompositeBlitter* m_screen = nullptr;
    bool m_modal = false;
};

// The game host the menu states draw on and take input from; null when none runs.
TGameBase* GetMenuHost();
// The screen of the host's current state. A current state that is no menu state (or none) raises
// TFatalException.
TCompositeBlitter* GetCurrentScreen(TGameBase& host);
// Asks the host's current state, when it is a menu state, to store a running game.
void SaveSuspendedGameOfCurrentState(TGameBase& host);

} // namespace GFX
