#include "engine/host/InputRouter.h"

#include <algorithm>
#include <utility>

#include "engine/foundation/Exceptions.h"
#include "engine/render/BlitManager.h"

namespace GFX {

TInputRouter::TInputRouter()
{
    for (auto& signal : m_keySignals)
        signal = std::make_shared<TSignal1<TKeyEvent&>>();
    for (auto& signal : m_mouseSignals)
        signal = std::make_shared<TSignal1<TAbstractMouseEvent&>>();
}

void TInputRouter::RouteMouse(TAbstractMouseEvent& event, TBlitManager* blitManager)
{
    m_lastInputTime = TMyTime::Now();
    if (m_suppressed)
        return;
    m_mousePosition = event.position;
    try {
        m_mouseSignals[std::clamp(event.kind, 0, kMouseEventKinds - 1)]->Emit(event);
        if (blitManager)
            blitManager->DispatchInteraction(event);
    } catch (const EventProcessingAbortException&) {
        // A widget took the event: nothing further back sees it.
    }
}

bool TInputRouter::RouteKey(TKeyEvent& event, TBlitManager* blitManager, TSoundPlayer* soundPlayer)
{
    m_lastInputTime = TMyTime::Now();
    // While an edit field holds the keyboard, what is typed is text for it alone: neither the
    // screen's key commands nor the hidden word see those keys. Return, Escape, the function and
    // arrow keys still reach the screen.
    const bool fieldHasKeyboard = blitManager && blitManager->IsKeyboardHeld();
    const bool typedForField = fieldHasKeyboard && (event.keyKind == CharacterTyped || IsTypedCharacter(event.keyCode));
    if (!typedForField && m_hiddenWord.NoticeKey(event, soundPlayer))
        return false;
    if (m_suppressed)
        return true;
    if (event.keyKind == CharacterTyped && blitManager)
        blitManager->EmitKeyEvent(event);
    if (typedForField)
        return true;
    m_keySignals[std::clamp(event.keyKind, 0, kKeyEventKinds - 1)]->Emit(event);
    return true;
}

std::shared_ptr<TConnection> TInputRouter::ConnectKeyListener(TTrackableListener* listener,
                                                              std::function<void(TKeyEvent&)> handler, int keyKind)
{
    return m_keySignals[std::clamp(keyKind, 0, kKeyEventKinds - 1)]->Connect(listener, std::move(handler));
}

std::shared_ptr<TConnection> TInputRouter::ConnectMouseListener(TTrackableListener* listener,
                                                                std::function<void(TAbstractMouseEvent&)> handler,
                                                                int mouseKind)
{
    return m_mouseSignals[std::clamp(mouseKind, 0, kMouseEventKinds - 1)]->Connect(listener, std::move(handler));
}

} // namespace GFX
