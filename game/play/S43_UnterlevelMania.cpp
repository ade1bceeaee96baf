#include "game/play/S43_UnterlevelMania.h"

#include "engine/audio/SoundPlayer.h"
#include "engine/foundation/MyTime.h"
#include "game/model/Board.h"

namespace NoNo {

namespace {

// The board change runs frames while its animations play, and those frames can deliver the next
// clock tick: one change at a time, whichever state asks.
bool g_boardChangeRunning = false;

// Sweep codes: 10 + k covers the board, k uncovers it again the same way.
constexpr int32_t kFirstCoverAnimation = 10;
constexpr int32_t kCoverAnimationKinds = 7;

class TBoardChangeGuard
{
public:
    TBoardChangeGuard() { g_boardChangeRunning = true; }
    ~TBoardChangeGuard() { g_boardChangeRunning = false; }
    TBoardChangeGuard(const TBoardChangeGuard&) = delete;
    TBoardChangeGuard& operator=(const TBoardChangeGuard&) = delete;
};

} // namespace

S43_UnterlevelMania::S43_UnterlevelMania(S40_GameMain* owner, std::shared_ptr<TBoard> board, bool resumed)
    : TGrowingBoardState(owner, std::move(board), resumed, false)
{
}

void S43_UnterlevelMania::OnBoardSolved()
{
    if (TSoundPlayer* sound = TSoundPlayer::GetSingleton())
        sound->FadeOutSample("ticktock.ogg", 10);
    if (g_boardChangeRunning)
        return;
    const TBoardChangeGuard guard;
    TGrowingPlay& play = GetGrowingPlay();
    TBoard& board = GetBoard();
    // The professor's words and focus belong to the board that goes.
    DismissProfessor(false);
    play.SetGameOver(true);
    board.SetHoveredField(nullptr, false);
    board.ChangeFieldStatesAnimated(kFirstCoverAnimation + DrawRandomNumber() % kCoverAnimationKinds,
                                    GFX::TMyTime::Now(), -1);
    board.WaitForFieldAnimations();
    const int32_t cover = board.GetLastChangeAnimation();
    play.GrowBoard();
    // No input until the new board has come in.
    play.SetGameOver(true);
    if (PlaceGrownBoard()) {
        board.ChangeFieldStatesAnimated(cover - kFirstCoverAnimation, GFX::TMyTime::Now(), -1);
        board.WaitForFieldAnimations();
    }
    play.RefillProfessorPatience();
    play.SetGameOver(false);
}

} // namespace NoNo
