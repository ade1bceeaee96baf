#include "game/play/states/GrowingBoardState.h"

#include "engine/foundation/MyTime.h"
#include "engine/host/GameBase.h"
#include "engine/render/CompositeBlitter.h"
#include "game/boardview/BoardView.h"
#include "game/model/Board.h"
#include "game/model/LevelText.h"
#include "game/play/effects/GemFlight.h"
#include "game/play/hud/HudCounters.h"
#include "game/play/states/BoardAhead.h"
#include "game/screens/ScreenServices.h"
#include "game/screens/UpcomingBoard.h"

namespace NoNo {

namespace {

constexpr int kClockTimer = 0;

S41_Regular::TPlayMaker GrowingRulesMaker(bool breaksBoard)
{
    return [breaksBoard](std::shared_ptr<TBoard> board, TProfileState* profile, ILevelPlayView& view,
                         TLevelPlayOptions options) {
        return std::make_unique<TGrowingPlay>(std::move(board), profile, view, std::move(options), breaksBoard);
    };
}

} // namespace

TGrowingBoardState::TGrowingBoardState(S40_GameMain* owner, std::shared_ptr<TBoard> board, bool resumed,
                                       bool breaksBoard)
    // A resumed run goes on with the board it was left on.
    : S41_Regular(owner, resumed ? std::move(board) : GenerateModeBoard(std::move(board)), resumed,
                  GrowingRulesMaker(breaksBoard)),
      m_playerRest(kBoardAheadRestMs)
{
}

TGrowingBoardState::~TGrowingBoardState() = default;

void TGrowingBoardState::ConnectCallbacks()
{
    S41_Regular::ConnectCallbacks();
    m_playerRest.HoldUntil(GFX::TMyTime::Now());
    GFX::TGameBase* host = GetScreenHost();
    if (host == nullptr)
        return;
    AddTimer(kNextBoardTimer, GFX::TMyTime::FromMilliseconds(kBoardAheadPeriodMs), false);
    HoldRestOnTheMouse(m_playerRest);
}

void TGrowingBoardState::OnTimer(const GFX::TMyTime& time, int timerId)
{
    S41_Regular::OnTimer(time, timerId);
    if (timerId == kNextBoardTimer) {
        // A board playing out (the player waits on it to click on) or taking no input (on its way in,
        // changing) puts the pieces off as his hand does: the rest begins once he may act again.
        if (TBoardView(GetBoard()).IsPlaying() || GetGrowingPlay().IsGameOver())
            m_playerRest.HoldUntil(time);
        if (m_playerRest.HasRested(time))
            PrepareNextBoard();
        return;
    }
    if (timerId != kClockTimer)
        return;
    // Not inside frames that another handler runs (a board change already under way among them).
    if (IsHandlerRunning())
        return;
    TGrowingPlay& play = GetGrowingPlay();
    if (play.IsBoardDone())
        OnBoardSolved();
}

void TGrowingBoardState::OnKey(GFX::TKeyEvent& event)
{
    m_playerRest.HoldUntil(GFX::TMyTime::Now());
    S41_Regular::OnKey(event);
}

void TGrowingBoardState::GemFound(TBoardField& field)
{
    S41_Regular::GemFound(field);
    m_playerRest.HoldUntil(GFX::TMyTime::PlusMilliseconds(GFX::TMyTime::Now(), TGemFlight::kLandingMs));
}

bool TGrowingBoardState::PrepareNextBoard()
{
    TGrowingPlay& play = GetGrowingPlay();
    // Only while a board stands in play: a board done, changing or over takes no input, and the
    // change itself must not be slowed.
    if (GetScreen() == nullptr || IsHandlerRunning() || play.IsGameOver() || play.IsBoardDone() ||
        play.GetLevelEnd() != TLevelEnd::Running)
        return false;
    const TNextGrowingBoard* next = play.GetNextBoardAhead();
    if (next == nullptr) {
        // The puzzle in a tick of its own: a large one may take a long frame.
        play.MakeNextBoardAhead();
        m_nextPictures.reset();
        m_nextPicturesDone = false;
        return true;
    }
    if (m_nextPicturesDone)
        return false;
    if (!m_nextPictures)
        m_nextPictures = MakePicturesAhead(next->GetBoard());
    GFX::TCompositeBlitter* parent = TBoardView(GetBoard()).GetParentBlitter();
    m_nextPicturesDone = !m_nextPictures || parent == nullptr || !m_nextPictures->Step(*parent);
    return !m_nextPicturesDone;
}

bool TGrowingBoardState::IsNextBoardPrepared()
{
    return GetGrowingPlay().GetNextBoardAhead() != nullptr && m_nextPicturesDone;
}

std::unique_ptr<TBoardAhead> TGrowingBoardState::MakePicturesAhead(const TBoard& next)
{
    // A board that shares its layer keeps its scale, and the pictures it needs are there already. The
    // board goes over as a suspended game's text, which holds boards larger than a level file's.
    if (!HasBoardOwnLayer() || next.GetWidth() > kMaxSuspendedSide || next.GetHeight() > kMaxSuspendedSide)
        return nullptr;
    TBoardPlacement placement;
    placement.area = GetBoardArea();
    placement.colourSet = GetBoardKind();
    placement.levelText = BuildLevelText(next, true);
    return std::make_unique<TBoardAhead>(std::move(placement), true, TBoardAhead::TLevelTextKind::WithMarks);
}

bool TGrowingBoardState::HasBoardOwnLayer()
{
    GFX::TCompositeBlitter* jewels = GetScreenElements().jewels;
    return jewels != nullptr && jewels == TBoardView(GetBoard()).GetParentBlitter();
}

bool TGrowingBoardState::PlaceGrownBoard()
{
    TBoard& board = GetBoard();
    GFX::TCompositeBlitter* parent = TBoardView(board).GetParentBlitter();
    // What was made ahead has grown in, or no longer follows the board.
    m_nextPictures.reset();
    m_nextPicturesDone = false;
    if (parent == nullptr || GetScreen() == nullptr)
        return false;
    // The grown board is fitted into the board's area anew: at the old scale it would spill over
    // the panel beside it and off the screen after a few boards. A new scale repaints the board's
    // pictures, gems included, so whatever the last board left on its layer (the gems on the
    // counter, glitter, shards, falling pieces) goes first; where the board shares its layer with
    // the rest of the screen it keeps its scale.
    const bool ownLayer = HasBoardOwnLayer();
    if (ownLayer)
        ClearBoardLayer();
    TBoardView(board).Draw(GetBoardArea(), parent, {.colourSet = GetBoardKind(), .keepScale = !ownLayer});
    CreateGemCounter();
    GetHud().ShowBoardSize(board.GetWidth(), board.GetHeight());
    return true;
}

} // namespace NoNo
