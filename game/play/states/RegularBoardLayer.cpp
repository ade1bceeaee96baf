/*
 * Puts the board and its gem counter on the screen's board layer, and takes them off again. The
 * board gets its looks once, before its first drawing, and comes in either with an entry animation
 * or placed again at its old scale. Gems already found are put back on the counter after that,
 * which needs a counter made by CreateGemCounter; without one the gem steps do nothing. The screen
 * supplies the layer, the board and the places, and the decorations add the glows.
 */
#include "game/play/states/RegularBoardLayer.h"

#include "engine/foundation/MyTime.h"
#include "engine/render/CompositeBlitter.h"
#include "game/boardview/BoardView.h"
#include "game/boardview/BoardVisuals.h"
#include "game/model/Board.h"
#include "game/play/effects/GemPile.h"
#include "game/play/effects/ScreenDecorations.h"
#include "game/play/layout/GameScreenPlaces.h"
#include "game/play/layout/RegularScreenElements.h"
#include "game/play/states/RegularBoardScreen.h"
#include "game/screens/GemCounter.h"
#include "game/screens/ScreenBoardVisuals.h"

namespace NoNo {

TRegularBoardLayer::TRegularBoardLayer(IRegularBoardScreen& screen, TScreenDecorations& decorations)
    : m_screen(screen), m_decorations(decorations)
{
}

TRegularBoardLayer::~TRegularBoardLayer() = default;

void TRegularBoardLayer::CreateBoard(std::optional<int32_t> entry)
{
    GFX::TCompositeBlitter* parent = m_screen.BoardLayer();
    if (parent == nullptr)
        return;
    EnsureBoardLooks();
    const GFX::TMyRect area = m_screen.GetBoardArea();
    TBoard& board = m_screen.GetBoard();
    // An entry given by the caller is used as it is; otherwise the remainder by 6 picks one, so a
    // draw of 15 gives animation 3.
    TBoardView(board).ShowOnScreen(area, parent, entry ? *entry : DrawRandomNumber() % 6,
                                   m_screen.GetBoardDrawOptions());
    // The pile of gems found before comes back once the board has come in.
    const std::weak_ptr<bool> alive = m_alive;
    // The playback may end after this object is gone, so the callback holds only a weak reference
    // to m_alive and checks it before touching any member.
    TBoardView(board).AfterPlayback([this, alive] {
        if (!alive.expired())
            RestoreFoundGems();
    });
}

void TRegularBoardLayer::PlaceBoardAgain(int32_t sweep)
{
    GFX::TCompositeBlitter* parent = m_screen.BoardLayer();
    TBoard& board = m_screen.GetBoard();
    if (parent == nullptr || board.GetWidth() <= 0 || board.GetHeight() <= 0)
        return;
    EnsureBoardLooks();
    TBoardDrawOptions options = m_screen.GetBoardDrawOptions();
    // The board returns at the scale it had before, instead of being fitted to the area anew.
    options.keepScale = true;
    TBoardView view(board);
    view.Draw(m_screen.GetBoardArea(), parent, options);
    // A sweep of 0 or more brings the fields in by animation. A negative one plays nothing, so the
    // hints are rebuilt directly.
    if (sweep >= 0)
        view.ChangeFieldStatesAnimated(sweep, GFX::TMyTime::Now(), -1);
    else
        view.RecreateHintVisuals();
    RestoreFoundGems();
}

void TRegularBoardLayer::EnsureBoardLooks()
{
    // Made on the first call and kept, so placing the board again reuses the same looks.
    if (m_visuals)
        return;
    m_visuals = MakeScreenBoardVisuals();
    m_visuals->SetTrapGlowDuration(2200);
    m_screen.GetBoard().SetLooks(m_visuals);
}

void TRegularBoardLayer::CreateGemCounter(bool withFound)
{
    GFX::TCompositeBlitter* parent = m_screen.BoardLayer();
    const TGameScreenPlaces* places = m_screen.Places();
    if (parent == nullptr || places == nullptr)
        return;
    // Sized by all the gems of the board, found or not. The new counter replaces the old one and
    // stays empty unless withFound is set.
    m_gemCounter = TGemPile::Make(*places, m_screen.GetBoard().CountGems());
    if (withFound)
        RestoreFoundGems();
}

void TRegularBoardLayer::ClearBoardLayer()
{
    // From here until CreateGemCounter runs again, RestoreFoundGems and PlayGemEffects return
    // early.
    m_gemCounter.reset();
    // The board's own pieces leave through its view, which forgets them; the rest of the layer goes with them.
    TBoardView(m_screen.GetBoard()).RemoveAllVisuals();
    GFX::TCompositeBlitter* jewels = m_screen.GetScreenElements().jewels;
    if (jewels == nullptr)
        return;
    jewels->RemoveAllChildren();
    jewels->DeleteObsoleteChildren();
}

void TRegularBoardLayer::RestoreFoundGems()
{
    GFX::TCompositeBlitter* parent = m_screen.BoardLayer();
    if (!m_gemCounter || parent == nullptr)
        return;
    // The glows start only when Restore reports true, unlike after a gem's flight, where they
    // start each time.
    if (TGemPile::Restore(*m_gemCounter, m_screen.GetBoard(), *parent))
        m_decorations.StartGemGlows();
}

void TRegularBoardLayer::PlayGemEffects(TBoardField& field)
{
    GFX::TCompositeBlitter* screen = m_screen.BoardStage();
    if (!m_gemCounter || screen == nullptr)
        return;
    TGemPile::Fly(*m_gemCounter, field, m_screen.GetBoard(), *screen, *m_screen.BoardLayer());
    m_decorations.StartGemGlows();
}

} // namespace NoNo
