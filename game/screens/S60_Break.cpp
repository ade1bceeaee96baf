/*
 * Ends the pause at the first key or mouse press. The two listeners, added once the base has
 * connected its own callbacks, both lead to End(), whose flag lets just the first one through to
 * EndModal.
 */
#include "game/screens/S60_Break.h"

#include "engine/foundation/InputEvents.h"
#include "engine/host/GameBase.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

S60_Break::S60_Break() : TModalSimpleMenuState("s60_break") {}

S60_Break::~S60_Break() = default;

void S60_Break::ConnectCallbacks()
{
    // Reset on connecting, so that a pause entered again can end again.
    m_ended = false;
    TModalSimpleMenuState::ConnectCallbacks();
    GFX::TGameBase* host = GetScreenHost();
    if (host == nullptr)
        return;
    // Tracked by the state: both go when the pause is left.
    host->ConnectKeyListener(
        this, [this](GFX::TKeyEvent&) { End(); }, GFX::KeyPressed);
    host->ConnectMouseListener(
        this, [this](GFX::TAbstractMouseEvent&) { End(); }, GFX::MouseDown);
}

void S60_Break::End()
{
    if (m_ended)
        return;
    m_ended = true;
    EndModal("");
}

} // namespace NoNo
