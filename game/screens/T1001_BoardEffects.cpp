/*
 * Shows a looping gallery of board effects inside a simple menu screen. The gallery is created
 * once the screen is built, moves on through a frame listener at the host, and is stopped and
 * freed before the base class leaves the screen.
 */
#include "game/screens/T1001_BoardEffects.h"

#include "engine/foundation/InputEvents.h"
#include "engine/host/GameBase.h"
#include "engine/render/CompositeBlitter.h"
#include "game/screens/S3_MainMenu.h"
#include "game/screens/ScreenBoardVisuals.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

T1001_BoardEffects::T1001_BoardEffects() : TSimpleMenuState("t1001_boardeffects") {}

T1001_BoardEffects::~T1001_BoardEffects()
{
    m_gallery.reset();
}

void T1001_BoardEffects::OnScreenBuilt()
{
    TSimpleMenuState::OnScreenBuilt();
    GFX::TCompositeBlitter* stage = GetCompositeBlitter("gallery");
    // Without the stage no gallery is made, and m_gallery stays null; the frame listener and
    // OnLeave both test for that.
    if (stage == nullptr)
        return;
    m_gallery = std::make_unique<TBoardEffectsGallery>(MakeScreenBoardVisuals());
    m_gallery->Start(stage, GFX::TMyRect(0, 0, Scaled(1024), Scaled(768)));
}

void T1001_BoardEffects::ConnectCallbacks()
{
    TSimpleMenuState::ConnectCallbacks();
    if (GFX::TGameBase* host = GetScreenHost())
        host->ConnectFrameListener(this, [this]() {
            if (m_gallery)
                m_gallery->Update();
        });
}

void T1001_BoardEffects::OnLeave(bool& keepScreen)
{
    // The gallery's blitters live in the screen: they go before it does.
    if (m_gallery)
        m_gallery->Stop();
    m_gallery.reset();
    TSimpleMenuState::OnLeave(keepScreen);
}

void T1001_BoardEffects::OnKeyDown(GFX::TKeyEvent& event)
{
    // Escape ends here; other keys go on to the base class.
    if (event.keyCode == GFX::KeyCode::Escape) {
        ChangeState(std::make_shared<S3_MainMenu>());
        return;
    }
    TSimpleMenuState::OnKeyDown(event);
}

} // namespace NoNo
