/*
 * Plays out a lost level and tells the screen flow why it was lost. Both endings first cut off
 * input, then run their waits and fades one after another, and hand over through LoseLevelScreens
 * as their last act. They share the banner fade and the fall of the board.
 */
#include "game/play/LostLevelEnding.h"

#include <memory>

#include "engine/animation/EaseInOutTIF.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/host/GameBase.h"
#include "engine/particles/ParticleBlitter.h"
#include "engine/render/CompositeBlitter.h"
#include "game/boardview/BoardView.h"
#include "game/play/LevelPlay.h"
#include "game/play/S41_Regular.h"
#include "game/play/SolutionReveal.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

namespace {

constexpr int32_t kEaseOut = 2;
constexpr int32_t kOnceBackwards = 1;

// Looks the banner parts up by tag and skips those that are not there, so a screen without a
// banner or without a root is no error.
void FadeOutBanner(S41_Regular& screen)
{
    GFX::TCompositeBlitter* root = screen.GetScreen();
    for (const char* tag : {"gameoverblitter", "gameoverplate"})
        if (GFX::TBlitter* banner = root != nullptr ? root->FindByTag(tag) : nullptr)
            banner->SetAlphaFader(
                std::make_unique<GFX::TEaseInOutTIF>(TLostLevelEnding::kBannerFadeMs, kEaseOut, kOnceBackwards, 0));
}

} // namespace

// Used-up glue is tested first, so the seconds matter only for the other endings: -1 means a
// curse, another value means the time ran out.
TLevelLoss TLostLevelEnding::LossOf(const TLevelPlay& play)
{
    if (play.GetLevelEnd() == TLevelEnd::GlueUsedUp)
        return TLevelLoss::GlueUsedUp;
    // A cursed field's penalty took more than the time that was left.
    return play.GetProgress().secondsLeft == -1 ? TLevelLoss::CursedTiles : TLevelLoss::TimeOut;
}

void TLostLevelEnding::AfterTimeOut(S41_Regular& screen)
{
    TBoard& board = screen.GetBoard();
    // Nothing the player does reaches the level any more.
    screen.DisconnectAll(false);
    // Field animations still running get to finish before the doors close and the solution is
    // shown.
    TBoardView(board).WaitForFieldAnimations();
    if (GFX::TBlitter* clock = screen.Find("timelcd"))
        clock->SetAlpha(0.0f);
    if (TSoundPlayer* sound = TSoundPlayer::GetSingleton())
        sound->FadeOutSample("ticktock.ogg", 10);
    if (auto* smoke = dynamic_cast<GFX::TParticleBlitter*>(screen.Find("hoveringsmokeblitter")))
        smoke->Stop();
    screen.CloseTimeDoors();
    // The banner stood while the doors closed; the solution needs the whole board.
    FadeOutBanner(screen);
    RevealSolution(board);
    // The board stands still with its solution for 2500 ms before it falls.
    screen.RunFrames(kSolutionShownMs, false);
    LetBoardFallAway(board);
    screen.LoseLevelScreens();
}

void TLostLevelEnding::AfterGlueUsedUp(S41_Regular& screen)
{
    TBoard& board = screen.GetBoard();
    screen.DisconnectAll(false);
    screen.RunFrames(kGlueBannerMs, false);
    FadeOutBanner(screen);
    // No wait separates this from the banner fade, which is still under way when the fall begins.
    LetBoardFallAway(board);
    if (GFX::TGameBase* host = GetScreenHost())
        host->DoFrame(false, true, false);
    screen.LoseLevelScreens();
}

} // namespace NoNo
