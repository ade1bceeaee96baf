#include "game/boardview/DeferredBoardScripts.h"

#include <utility>

#include "engine/resources/ResourceBuilder.h"
#include "game/boardview/BoardScreen.h"
#include "game/model/Board.h"
#include "game/model/BoardField.h"

namespace NoNo {

namespace {

using TAheadPiece = GFX::TScaleAhead::TAheadPiece;

TAheadPiece BuildPiece(const TBoardScriptLoad& load)
{
    GFX::TResourceBuilder* builder = GFX::TResourceBuilder::GetSingleton();
    return builder != nullptr ? builder->GetScaleAhead().BuildScaleAheadPiece(load.script, load.scale)
                              : TAheadPiece::Nothing;
}

} // namespace

void TDeferredBoardScripts::Defer(std::vector<TBoardScriptLoad> loads)
{
    m_pending = std::move(loads);
    m_underWay = false;
    m_built = false;
}

bool TDeferredBoardScripts::Step(TBoardView& view)
{
    while (!m_pending.empty()) {
        const TBoardScriptLoad& load = m_pending.front();
        // Something else may have loaded it meanwhile (a developer key drawing the board again).
        if (!m_underWay && !m_built && view.HasLoaded(load)) {
            m_pending.erase(m_pending.begin());
            continue;
        }
        if (m_built) {
            LoadFront(view);
            return true;
        }
        const TAheadPiece piece = BuildPiece(load);
        m_underWay = piece == TAheadPiece::More;
        // Built ahead: loaded in a piece of its own. Nothing built (the scale was ready, or the
        // cache cannot keep another scale): loaded now, from the cache or built as it is loaded.
        m_built = piece == TAheadPiece::Built;
        if (piece == TAheadPiece::Nothing)
            LoadFront(view);
        return true;
    }
    return false;
}

void TDeferredBoardScripts::Finish(TBoardView& view)
{
    // The pictures a script under way has made are used, not made again.
    while (m_underWay && !m_pending.empty())
        m_underWay = BuildPiece(m_pending.front()) == TAheadPiece::More;
    while (!m_pending.empty()) {
        if (view.HasLoaded(m_pending.front()))
            m_pending.erase(m_pending.begin());
        else
            LoadFront(view);
    }
    m_built = false;
}

void TDeferredBoardScripts::LoadFront(TBoardView& view)
{
    const TBoardScriptLoad load = m_pending.front();
    m_pending.erase(m_pending.begin());
    m_underWay = false;
    m_built = false;
    view.LoadBoardScript(load.script, load.scale);
}

void DeferUnseenScripts(TBoard& board, bool defer)
{
    TBoardScreen::Of(board).deferUnseenScripts = defer;
}

bool StepDeferredScripts(TBoard& board)
{
    if (TBoardScreen::Find(board) == nullptr)
        return false;
    TBoardView view(board);
    return TBoardScreen::Of(board).deferredScripts.Step(view);
}

void FinishDeferredScripts(TBoard& board)
{
    if (TBoardScreen::Find(board) == nullptr)
        return;
    TBoardView view(board);
    TBoardScreen::Of(board).deferredScripts.Finish(view);
}

std::vector<TBoardScriptLoad> GetDeferredScripts(TBoard& board)
{
    const TBoardScreen* screen = TBoardScreen::Find(board);
    if (screen == nullptr)
        return {};
    const TBoardView view(board);
    std::vector<TBoardScriptLoad> pending = screen->deferredScripts.GetPending();
    std::erase_if(pending, [&view](const TBoardScriptLoad& load) { return view.HasLoaded(load); });
    return pending;
}

void FinishDeferredScriptsFor(const TBoardField& field)
{
    if (TBoard* board = field.GetBoard())
        FinishDeferredScripts(*board);
}

} // namespace NoNo
