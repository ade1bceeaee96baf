#include "game/play/tally/LostLevelEnding.h"

#include <memory>

#include "engine/animation/EaseInOutTIF.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/host/GameBase.h"
#include "engine/particles/ParticleBlitter.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/widgets/LCDBlitter.h"
#include "game/boardview/BoardView.h"
#include "game/play/effects/BoardViewEvents.h"
#include "game/play/effects/CursedSmoke.h"
#include "game/play/layout/RegularScreenElements.h"
#include "game/play/professor/ProfessorPresenter.h"
#include "game/play/rules/LevelPlay.h"
#include "game/play/rules/SolutionReveal.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

namespace {

constexpr int32_t kEaseOut = 2;
constexpr int32_t kOnceBackwards = 1;

// The board of the screen as its view plays the rules' reports.
TBoardViewEvents BoardEventsOf(ILostLevelScreen& screen)
{
    return TBoardViewEvents([&screen]() -> TBoard& { return screen.GetBoard(); });
}

void FadeOutBanner(ILostLevelScreen& screen)
{
    GFX::TCompositeBlitter* root = screen.LevelEndStage();
    for (const char* tag : {"gameoverblitter", "gameoverplate"})
        if (GFX::TBlitter* banner = root != nullptr ? root->FindByTag(tag) : nullptr)
            banner->SetAlphaFader(
                std::make_unique<GFX::TEaseInOutTIF>(TLostLevelEnding::kBannerFadeMs, kEaseOut, kOnceBackwards, 0));
}

} // namespace

TLevelLoss TLostLevelEnding::LossOf(const TLevelPlay& play)
{
    if (play.GetLevelEnd() == TLevelEnd::GlueUsedUp)
        return TLevelLoss::GlueUsedUp;
    // A cursed field's penalty took more than the time that was left.
    return play.GetProgress().secondsLeft == -1 ? TLevelLoss::CursedTiles : TLevelLoss::TimeOut;
}

void TLostLevelEnding::WaitForBoard()
{
    m_steps.WaitWhile([this] { return TBoardView(m_screen.GetBoard()).HasRunningFieldAnimations(); }, kSweepLimitMs);
}

void TLostLevelEnding::FallAway()
{
    WaitForBoard();
    m_steps.Do([this] {
        TBoardViewEvents events = BoardEventsOf(m_screen);
        StartFallingAway(events);
    });
    // The hints go line by line first.
    m_steps.WaitWhile([this] { return TBoardView(m_screen.GetBoard()).IsPlaying(); }, kSweepLimitMs);
    WaitForBoard();
}

void TLostLevelEnding::Run()
{
    m_steps.Start();
    // Without a host no frames come: the level is left at once.
    if (GetScreenHost() == nullptr)
        m_steps.RunToEnd();
}

std::unique_ptr<TLostLevelEnding> TLostLevelEnding::AfterTimeOut(ILostLevelScreen& screen)
{
    auto ending = std::make_unique<TLostLevelEnding>(screen);
    TTimedSteps& steps = ending->m_steps;
    // Nothing the player does reaches the level any more.
    screen.StopPlayerInput();
    // The professor, up when the time ran out, leaves before the banner is taken down.
    steps.WaitWhile([&screen] { return screen.IsProfessorGoing(); }, 2 * TProfessorPresenter::kLeavingMs);
    ending->WaitForBoard();
    steps.Do([&screen] {
        if (GFX::TBlitter* clock = screen.LevelEndElements().time)
            clock->SetAlpha(0.0f);
        if (TSoundPlayer* sound = TSoundPlayer::GetSingleton())
            sound->FadeOutSample("ticktock.ogg", 10);
        GFX::TCompositeBlitter* root = screen.LevelEndStage();
        if (auto* smoke = dynamic_cast<GFX::TParticleBlitter*>(
                root != nullptr ? root->FindByTag(TCursedSmoke::kHoveringTag) : nullptr))
            smoke->Stop();
        screen.CloseDoorsOverTime();
    });
    steps.Wait(kDoorsMs);
    steps.Do([&screen] {
        // The banner stood while the doors closed; the solution needs the whole board.
        FadeOutBanner(screen);
    });
    ending->WaitForBoard();
    steps.Do([&screen] {
        TBoardViewEvents events = BoardEventsOf(screen);
        StartRevealingSolution(events);
    });
    ending->WaitForBoard();
    steps.Do([&screen] { ShowSolution(screen.GetBoard()); });
    steps.Wait(kSolutionShownMs);
    ending->FallAway();
    steps.Do([&screen] { screen.LeaveAfterLoss(); });
    ending->Run();
    return ending;
}

std::unique_ptr<TLostLevelEnding> TLostLevelEnding::AfterGlueUsedUp(ILostLevelScreen& screen)
{
    auto ending = std::make_unique<TLostLevelEnding>(screen);
    TTimedSteps& steps = ending->m_steps;
    screen.StopPlayerInput();
    steps.Wait(kGlueBannerMs);
    steps.Do([&screen] { FadeOutBanner(screen); });
    ending->FallAway();
    // One frame shows the empty board before the screen goes.
    steps.Wait(1);
    steps.Do([&screen] { screen.LeaveAfterLoss(); });
    ending->Run();
    return ending;
}

} // namespace NoNo
