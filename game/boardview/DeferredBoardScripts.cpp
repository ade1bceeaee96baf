#include "game/boardview/DeferredBoardScripts.h"

#include <algorithm>
#include <utility>

#include "engine/resources/ResourceBuilder.h"
#include "game/boardview/BoardScreen.h"
#include "game/boardview/PieceStepTime.h"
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

// The board's scripts left for later; null while nothing was ever left for later on it.
TDeferredBoardScripts* DeferredOf(TBoard& board)
{
    return TBoardScreen::Find(board) != nullptr ? &TBoardScreen::Of(board).deferredScripts : nullptr;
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
    const TPieceStepTime stepTime;
    while (!m_pending.empty()) {
        StepFront(view);
        if (!stepTime.HasTimeLeft())
            break;
    }
    return !m_pending.empty();
}

void TDeferredBoardScripts::StepFront(TBoardView& view)
{
    const TBoardScriptLoad& load = m_pending.front();
    // Something else may have loaded it meanwhile (a developer key drawing the board again).
    if (!m_underWay && !m_built && view.HasLoaded(load)) {
        m_pending.erase(m_pending.begin());
        return;
    }
    if (m_built) {
        LoadFront(view);
        return;
    }
    const TAheadPiece piece = BuildPiece(load);
    m_underWay = piece == TAheadPiece::More;
    // Built ahead: loaded in a piece of its own. Nothing built (the scale was ready, or the cache
    // cannot keep another scale): loaded now, from the cache or built as it is loaded.
    m_built = piece == TAheadPiece::Built;
    if (piece == TAheadPiece::Nothing)
        LoadFront(view);
}

void TDeferredBoardScripts::Need(TBoardView& view, const std::string& script)
{
    const auto named = [&script](const TBoardScriptLoad& load) { return load.script == script; };
    // The front script under way goes on from its pieces made.
    while (!m_pending.empty() && named(m_pending.front()) && (m_underWay || m_built))
        StepFront(view);
    const auto found = std::find_if(m_pending.begin(), m_pending.end(), named);
    if (found == m_pending.end())
        return;
    const TBoardScriptLoad load = *found;
    m_pending.erase(found);
    if (!view.HasLoaded(load))
        view.LoadBoardScript(load.script, load.scale);
}

void TDeferredBoardScripts::Finish(TBoardView& view)
{
    // The pictures a script under way has made are used, not made again.
    while (!m_pending.empty() && (m_underWay || m_built))
        StepFront(view);
    while (!m_pending.empty()) {
        if (view.HasLoaded(m_pending.front()))
            m_pending.erase(m_pending.begin());
        else
            LoadFront(view);
    }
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
    TDeferredBoardScripts* deferred = DeferredOf(board);
    if (deferred == nullptr || deferred->IsEmpty())
        return false;
    TBoardView view(board);
    return deferred->Step(view);
}

void NeedBoardScripts(TBoard& board, std::initializer_list<const char*> scripts)
{
    TDeferredBoardScripts* deferred = DeferredOf(board);
    if (deferred == nullptr || deferred->IsEmpty())
        return;
    TBoardView view(board);
    for (const char* script : scripts)
        deferred->Need(view, script);
}

void NeedScriptsShownBy(const TBoardField& field)
{
    TBoard* board = field.GetBoard();
    const TDeferredBoardScripts* deferred = board != nullptr ? DeferredOf(*board) : nullptr;
    if (deferred == nullptr || deferred->IsEmpty())
        return;
    // Numbers past the colour table show black tiles.
    const TFieldState state = FieldStateNumber(field.GetState()) > 18 ? TFieldState::Black : field.GetState();
    const std::string colourTiles = "board-" + TBoardField::GetColourName(state) + "-processed.krc";
    NeedBoardScripts(*board, {colourTiles.c_str(), "board-empty-processed.krc"});
}

void FinishDeferredScripts(TBoard& board)
{
    TDeferredBoardScripts* deferred = DeferredOf(board);
    if (deferred == nullptr || deferred->IsEmpty())
        return;
    TBoardView view(board);
    deferred->Finish(view);
}

void DropDeferredScripts(TBoard& board)
{
    if (TDeferredBoardScripts* deferred = DeferredOf(board))
        deferred->Defer({});
}

std::vector<TBoardScriptLoad> GetDeferredScripts(TBoard& board)
{
    TDeferredBoardScripts* deferred = DeferredOf(board);
    if (deferred == nullptr)
        return {};
    const TBoardView view(board);
    std::vector<TBoardScriptLoad> pending = deferred->GetPending();
    std::erase_if(pending, [&view](const TBoardScriptLoad& load) { return view.HasLoaded(load); });
    return pending;
}

} // namespace NoNo
