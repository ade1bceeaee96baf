#include "game/editor/EditorPlayTestAhead.h"

#include "engine/foundation/InputEvents.h"
#include "engine/foundation/Service.h"
#include "engine/foundation/Timer.h"
#include "engine/render/CompositeBlitter.h"
#include "game/boardview/BoardView.h"
#include "game/model/Board.h"
#include "game/screens/GameStateLauncher.h"
#include "game/screens/UpcomingBoard.h"

namespace NoNo {

void TEditorPlayTestAhead::Adopt(std::shared_ptr<GFX::TTimer> timer)
{
    m_aheadTimer = std::move(timer);
    m_aheadTimer->DisconnectAll(false);
}

void TEditorPlayTestAhead::Stop()
{
    if (m_aheadTimer != nullptr)
        m_aheadTimer->DisconnectAll(false);
}

void TEditorPlayTestAhead::PrepareWhenIdle(const TBoard* board, const GFX::TCompositeBlitter* screen)
{
    if (board == nullptr || screen == nullptr || m_aheadTimer == nullptr)
        return;
    // Each change starts the wait anew: the pictures are built once the board has rested, never
    // between the strokes of a painting hand.
    WaitForRest();
}

void TEditorPlayTestAhead::WaitForRest()
{
    m_aheadTimer->SetPeriod(GFX::TMyTime::FromMilliseconds(kBoardAheadRestMs));
    m_aheadTimer->Start();
}

void TEditorPlayTestAhead::NoticeInput(const GFX::TAbstractMouseEvent& event, const GFX::TMyRect& boardArea)
{
    // A move beside the board (over the tools) is no hand at work on it.
    if (event.kind == GFX::MouseMove && !GFX::RectContainsPoint(boardArea, event.position))
        return;
    NoticeInput();
}

void TEditorPlayTestAhead::NoticeInput()
{
    // A piece takes a long frame: the run of them stops while the player works, until he rests again.
    if (IsPreparing())
        WaitForRest();
}

bool TEditorPlayTestAhead::IsPreparing() const
{
    return m_aheadTimer != nullptr && m_aheadTimer->IsStarted();
}

void TEditorPlayTestAhead::OnTick(TBoard* board, GFX::TCompositeBlitter* screen)
{
    IGameStateLauncher* launcher = GFX::TService<IGameStateLauncher>::Get();
    // Only while the board is on the editor's screen; once all is ready the editor rests.
    const bool shown = board != nullptr && screen != nullptr && TBoardView(*board).GetParentBlitter() != nullptr;
    if (shown && launcher != nullptr && launcher->PreparePlayTestAhead(*board, *screen)) {
        // Rested: the next piece follows shortly.
        m_aheadTimer->SetPeriod(GFX::TMyTime::FromMilliseconds(kBoardAheadPeriodMs));
        return;
    }
    if (m_aheadTimer != nullptr)
        m_aheadTimer->DisconnectAll(false);
}

} // namespace NoNo
