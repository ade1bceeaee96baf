/*
 * Adds mouse following to the shared mood: on entry it sets the awake face, frowning or grinning,
 * and then hands mouse moves to the base class, which aims the pupils.
 */
#include "game/screens/StatueMouseStareState.h"

#include "engine/foundation/InputEvents.h"
#include "engine/host/GameBase.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

TStatueMouseStareState::TStatueMouseStareState(GFX::TMenuStateBase& host, ITempleAudio& audio,
                                               const TStatueElements& elements, const std::string& text, bool frown)
    : TStatueExpressionBase(host, audio, elements, text), m_frown(frown)
{
}

void TStatueMouseStareState::OnEnter()
{
    ShowAwakeFace(m_frown ? "frown" : "grin", false);
    // Connected after the awake face has put the pupils at rest.
    if (GFX::TGameBase* game = GetScreenHost())
        game->ConnectMouseListener(
            this, [this](GFX::TAbstractMouseEvent& event) { OnMouseMove(event.position.x, event.position.y); },
            GFX::MouseMove);
}

} // namespace NoNo
