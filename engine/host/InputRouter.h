#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/foundation/InputEvents.h"
#include "engine/foundation/MyTime.h"
#include "engine/foundation/Point.h"
#include "engine/foundation/Signal.h"
#include "engine/host/HiddenWord.h"

class TSoundPlayer;

namespace GFX {

class TBlitManager;

// Carries the player's input from the host's event pump to the screens: the mouse to its listeners
// and the blitter tree, keys to their listeners, the edit field holding the keyboard and the hidden
// word. While input is suppressed (a pump that only empties the queue) it is noted, not dispatched.
class TInputRouter
{
public:
    TInputRouter();

    void RouteMouse(TAbstractMouseEvent& event, TBlitManager* blitManager);
    // False when the key completed the hidden word: then it goes no further, not even as a typed
    // character.
    bool RouteKey(TKeyEvent& event, TBlitManager* blitManager, TSoundPlayer* soundPlayer);

    std::shared_ptr<TConnection> ConnectKeyListener(TTrackableListener* listener,
                                                    std::function<void(TKeyEvent&)> handler, int keyKind);
    std::shared_ptr<TConnection> ConnectMouseListener(TTrackableListener* listener,
                                                      std::function<void(TAbstractMouseEvent&)> handler, int mouseKind);

    THiddenWord& GetHiddenWord() { return m_hiddenWord; }
    const THiddenWord& GetHiddenWord() const { return m_hiddenWord; }
    bool IsSuppressed() const { return m_suppressed; }
    void SetSuppressed(bool suppressed) { m_suppressed = suppressed; }
    // The time of the last input is the frame clock's when it arrived.
    void NoteInputTime() { m_lastInputTime = TMyTime::Now(); }
    TMyTime GetLastInputTime() const { return m_lastInputTime; }
    TMyPointTemplate<int> GetMousePosition() const { return m_mousePosition; }

private:
    std::shared_ptr<TSignal1<TKeyEvent&>> m_keySignals[kKeyEventKinds];
    std::shared_ptr<TSignal1<TAbstractMouseEvent&>> m_mouseSignals[kMouseEventKinds];
    THiddenWord m_hiddenWord;
    TMyPointTemplate<int> m_mousePosition{0, 0};
    TMyTime m_lastInputTime;
    bool m_suppressed = false;
};

} // namespace GFX
