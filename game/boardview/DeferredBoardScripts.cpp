#include "game/boardview/DeferredBoardScripts.h"

#include <algorithm>
#include <utility>

#include "engine/foundation/MyTime.h"
#include "engine/resources/ResManager.h"
#include "engine/resources/ResourceBuilder.h"
#include "game/boardview/BoardScreen.h"
#include "game/boardview/PieceStepTime.h"
#include "game/model/Board.h"
#include "game/model/BoardField.h"

namespace NoNo {

namespace {

using TAheadPiece = GFX::TScaleAhead::TAheadPiece;

// After the board's tiles have landed the player's first click comes: no piece runs so soon after.
constexpr int32_t kQuietAfterLandingMs = 400;
// Nor does one start so shortly before they land, however short the pieces seen so far: the next may be
// a large picture's decode, which takes hundreds of milliseconds on a slow machine.
constexpr int64_t kQuietBeforeLandingMs = 500;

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

TDeferredBoardScripts::~TDeferredBoardScripts()
{
    if (GFX::TResManager* manager = GFX::TResManager::GetSingleton())
        manager->ForgetLateScripts(*this);
}

void TDeferredBoardScripts::Defer(std::vector<TBoardScriptLoad> loads)
{
    m_pending = std::move(loads);
    m_underWay = false;
    m_built = false;
    Publish();
}

bool TDeferredBoardScripts::Step(bool boardTakesInput)
{
    const TPieceStepTime stepTime;
    while (s_stalled == 0 && !m_pending.empty() && MayStartPiece(stepTime.ElapsedMilliseconds(), boardTakesInput)) {
        const int64_t before = stepTime.ElapsedMilliseconds();
        StepFront();
        m_longestPieceMs = std::max(m_longestPieceMs, stepTime.ElapsedMilliseconds() - before);
    }
    Publish();
    return !m_pending.empty();
}

bool TDeferredBoardScripts::MayStartPiece(int64_t stepElapsedMs, bool boardTakesInput) const
{
    if (stepElapsedMs + m_longestPieceMs > TPieceStepTime::kStepMilliseconds && stepElapsedMs > 0)
        return false;
    const TBoardScreen* screen = TBoardScreen::Find(m_board);
    if (screen == nullptr)
        return boardTakesInput;
    // The frame clock stands still within the frame: the step's own time comes on top of it.
    const GFX::TMyTime now = GFX::TMyTime::PlusMilliseconds(GFX::TMyTime::Now(), static_cast<int32_t>(stepElapsedMs));
    const int64_t quietBeforeMs = std::max(m_longestPieceMs, kQuietBeforeLandingMs);
    const GFX::TMyTime quietFrom =
        GFX::TMyTime::PlusMilliseconds(screen->tilesLandAt, -static_cast<int32_t>(quietBeforeMs));
    const GFX::TMyTime quietUntil = GFX::TMyTime::PlusMilliseconds(screen->tilesLandAt, kQuietAfterLandingMs);
    if (now < quietFrom)
        return true;
    return !(now < quietUntil) && boardTakesInput;
}

void TDeferredBoardScripts::StepFront()
{
    const TBoardView view(m_board);
    const TBoardScriptLoad& load = m_pending.front();
    // Something else may have loaded it meanwhile (a developer key drawing the board again).
    if (!m_underWay && !m_built && view.HasLoaded(load)) {
        m_pending.erase(m_pending.begin());
        return;
    }
    if (m_built) {
        LoadFront();
        return;
    }
    const TAheadPiece piece = BuildPiece(load);
    m_underWay = piece == TAheadPiece::More;
    // Built ahead: loaded in a piece of its own. Nothing built (the scale was ready, or the cache
    // cannot keep another scale): loaded now, from the cache or built as it is loaded.
    m_built = piece == TAheadPiece::Built;
    if (piece == TAheadPiece::Nothing)
        LoadFront();
}

void TDeferredBoardScripts::Need(const std::string& script)
{
    const auto named = [&script](const TBoardScriptLoad& load) { return load.script == script; };
    // The front script under way goes on from its pieces made.
    while (!m_pending.empty() && named(m_pending.front()) && (m_underWay || m_built))
        StepFront();
    const auto found = std::find_if(m_pending.begin(), m_pending.end(), named);
    if (found != m_pending.end()) {
        const TBoardScriptLoad load = *found;
        m_pending.erase(found);
        TBoardView view(m_board);
        if (!view.HasLoaded(load))
            view.LoadBoardScript(load.script, load.scale);
    }
    Publish();
}

void TDeferredBoardScripts::Finish()
{
    // The pictures a script under way has made are used, not made again.
    while (!m_pending.empty() && (m_underWay || m_built))
        StepFront();
    while (!m_pending.empty()) {
        if (TBoardView(m_board).HasLoaded(m_pending.front()))
            m_pending.erase(m_pending.begin());
        else
            LoadFront();
    }
    Publish();
}

bool TDeferredBoardScripts::IsLate(const std::string& scriptName) const
{
    return std::any_of(m_pending.begin(), m_pending.end(),
                       [&scriptName](const TBoardScriptLoad& load) { return load.script == scriptName; });
}

bool TDeferredBoardScripts::BringNext()
{
    if (m_pending.empty())
        return false;
    // A copy: the name must outlive the script's place in the list.
    const std::string script = m_pending.front().script;
    Need(script);
    return true;
}

void TDeferredBoardScripts::LoadFront()
{
    const TBoardScriptLoad load = m_pending.front();
    m_pending.erase(m_pending.begin());
    m_underWay = false;
    m_built = false;
    TBoardView(m_board).LoadBoardScript(load.script, load.scale);
}

void TDeferredBoardScripts::Publish()
{
    GFX::TResManager* manager = GFX::TResManager::GetSingleton();
    if (manager == nullptr)
        return;
    if (m_pending.empty())
        manager->ForgetLateScripts(*this);
    else
        manager->SetLateScripts(this);
}

void DeferUnseenScripts(TBoard& board, bool defer)
{
    TBoardScreen::Of(board).deferUnseenScripts = defer;
}

bool StepDeferredScripts(TBoard& board, bool boardTakesInput)
{
    TDeferredBoardScripts* deferred = DeferredOf(board);
    return deferred != nullptr && !deferred->IsEmpty() && deferred->Step(boardTakesInput);
}

void NeedBoardScripts(TBoard& board, std::initializer_list<const char*> scripts)
{
    TDeferredBoardScripts* deferred = DeferredOf(board);
    if (deferred == nullptr || deferred->IsEmpty())
        return;
    for (const char* script : scripts)
        deferred->Need(script);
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
    if (TDeferredBoardScripts* deferred = DeferredOf(board))
        deferred->Finish();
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
