/*
 * Plays the end of a solved level as a queue of timed steps. Start() queues Begin, Watch,
 * Farewell, Tune and GoOn, with waits between them that poll the board's field animations or the
 * time left to watch. Watch() sets m_title, m_speaks and m_watchUntil; the wait after it reads the
 * last two and Farewell() uses up the title, so these steps depend on their order. The queued
 * functions capture this object, which therefore has to stay alive until the queue ends or is
 * stopped.
 */
#include "game/play/tally/LevelFinish.h"

#include <algorithm>

#include "engine/audio/SoundPlayer.h"
#include "engine/foundation/MyTime.h"
#include "engine/host/GameBase.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/widgets/IconButtonBlitter.h"
#include "engine/widgets/LCDBlitter.h"
#include "game/boardview/BoardView.h"
#include "game/model/LevelSettings.h"
#include "game/model/TempleIndex.h"
#include "game/play/layout/RegularScreenElements.h"
#include "game/play/rules/LevelPlay.h"
#include "game/play/rules/UsageReminders.h"
#include "game/screens/FlowScreens.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

int32_t TLevelFinish::SweepStepMs(int32_t columns, int32_t rows)
{
    // The longer side sets the pace, and the 1 keeps an empty board from dividing by zero. A 20 by
    // 15 board gives 840 / (2 * 20) = 21 ms.
    const uint32_t lines = uint32_t(std::max({columns, rows, 1}));
    return int32_t(uint32_t(kSweepMs) / (2u * lines));
}

int32_t TLevelFinish::CommentMs(const std::string& comment)
{
    // 80 ms a byte, with ten bytes added so that short remarks stay readable, then a fixed pause:
    // 40 bytes give 50 * 80 + 2900 = 6900 ms. Letters that take several bytes count several times.
    return (int32_t(comment.size()) + 10) * 80 + 2900;
}

void TLevelFinish::HighlightMenu(bool on)
{
    GFX::TCompositeBlitter* screen = m_screen.LevelEndStage();
    // The cast of a null pointer gives null, so a missing stage, a missing button or one of
    // another type is passed over.
    if (auto* menu = dynamic_cast<GFX::TIconButtonBlitter*>(screen != nullptr ? screen->FindByTag("menu") : nullptr)) {
        if (on)
            menu->ShowHoverState();
        else
            menu->ShowNormalState();
    }
}

int32_t TLevelFinish::WatchMsLeft() const
{
    const GFX::TMyTime now = GFX::TMyTime::Now();
    // Tested before subtracting, so the result is not negative once the time has passed.
    if (m_watchUntil <= now)
        return 0;
    return int32_t(GFX::TMyTime::Ratio(m_watchUntil - now, GFX::TMyTime::FromMilliseconds(1)));
}

bool TLevelFinish::BoardSweeps()
{
    return TBoardView(m_screen.GetBoard()).HasRunningFieldAnimations();
}

void TLevelFinish::Start()
{
    // Drops what an earlier start left queued, so that no step runs twice.
    m_steps.Clear();
    m_steps.Do([this] { Begin(); })
        .WaitWhile([this] { return BoardSweeps(); }, kSweepLimitMs)
        .Do([this] { Watch(); })
        // The covered cursed fields go meanwhile, whether or not the professor is closed.
        .WaitWhile([this] { return BoardSweeps(); }, kSweepLimitMs)
        // The title stands, or the professor reads the comment until the player closes him.
        .WaitWhile([this] { return !m_speaks || m_screen.IsProfessorUp(); }, [this] { return WatchMsLeft(); })
        .Do([this] { Farewell(); })
        .WaitWhile([this] { return BoardSweeps(); }, kSweepLimitMs)
        .Do([this] { Tune(); })
        .Do([this] { GoOn(); });
    m_steps.Start();
    // Without a host no frames come: the level goes on at once.
    if (GetScreenHost() == nullptr)
        m_steps.RunToEnd();
}

void TLevelFinish::Begin()
{
    // The sweep is started last in this step; the wait queued after it ends when BoardSweeps()
    // finds no animation running, or at the limit.
    TBoard& board = m_screen.GetBoard();
    TLevelPlay& play = m_screen.GetPlay();
    if (TProfileState* profile = play.GetProfile())
        profile->failedRegularLevels = 0;
    play.PauseClock();
    board.SetHoveredField(nullptr, false);
    if (GFX::TBlitter* hint = m_screen.LevelEndElements().owlButton)
        hint->Hide(300);
    TSoundPlayer* sound = GetScreenHost() != nullptr ? GetScreenHost()->GetSoundPlayer() : nullptr;
    // At or below the warning time the ticking may still sound and the display may be partly
    // transparent, so both are settled here.
    if (play.GetProgress().secondsLeft <= play.GetTimeWarningSeconds()) {
        if (sound != nullptr)
            sound->FadeOutSample("ticktock.ogg", 10);
        if (GFX::TBlitter* time = m_screen.LevelEndElements().time)
            time->SetAlpha(1.0f);
    }
    m_screen.PlaySound("levelover.ogg");
    TBoardView(board).ChangeFieldStatesAnimated(kSolvedLookAnimation, GFX::TMyTime::Now(),
                                                SweepStepMs(board.GetWidth(), board.GetHeight()));
}

void TLevelFinish::Watch()
{
    TBoard& board = m_screen.GetBoard();
    TLevelPlay& play = m_screen.GetPlay();
    if (TProfileState* profile = play.GetProfile())
        TUsageReminders::CountSolved(*profile, TUsageReminders::ReadLevels(),
                                     {.dragged = play.GetProgress().painted != 0,
                                      .toolSwitchedByMouse = play.IsToolSwitchedByMouse(),
                                      .hammerUsed = play.GetProgress().hammerUsed != 0});
    HighlightMenu(true);
    // From here on the player only watches (and may close the professor).
    m_screen.StopPlayerInput();
    play.SetGameOver(true);
    board.SetHoveredField(nullptr, false);

    m_title = m_screen.ShowSolutionTitle();
    // A comment's time replaces the title's rather than adding to it. Without a title or a comment
    // the time stays 0, and the wait that follows has nothing to last for.
    int32_t watchMs = m_title != nullptr ? kTitleMs : 0;
    const std::string comment = m_screen.LevelComment();
    m_speaks = !comment.empty();
    if (m_speaks) {
        m_screen.ReadLevelComment(comment);
        watchMs = CommentMs(comment);
    }
    HighlightMenu(true);
    // Cursed fields that solve themselves may still lie covered in the solved picture: they are swept away.
    if (board.GetSettings().TrapAutosolveMode != taNoAutosolve)
        TBoardView(board).ChangeFieldStatesAnimated(kTrapsSolvedAnimation, GFX::TMyTime::Now(), -1);
    // Taken after the professor has been called, so that time spent in that call does not shorten
    // the reading.
    m_watchUntil = GFX::TMyTime::PlusMilliseconds(GFX::TMyTime::Now(), watchMs);
}

void TLevelFinish::Farewell()
{
    m_screen.DismissProfessor(false);
    if (m_title != nullptr) {
        // The fade takes 300 ms and the disposal comes at 500, after it has ended. The pointer is
        // dropped at once because the title is now due to go by itself.
        m_title->FadeOutDelayed(300, 0);
        m_title->DisposeAfter(500);
        m_title = nullptr;
    }
    m_screen.FadeOutMusic(kMusicFadeMs);
    // The draw is made unsigned before the remainder, since a negative one would pick an animation
    // below the first. The result lies from 10 to 16; a draw of -1 becomes 4294967295, leaves 3
    // and picks 13.
    TBoardView(m_screen.GetBoard())
        .ChangeFieldStatesAnimated(kFirstFinishAnimation + int32_t(uint32_t(DrawRandomNumber()) % kFinishAnimations),
                                   GFX::TMyTime::Now(), -1);
}

void TLevelFinish::Tune()
{
    m_screen.PlayWinTune();
    HighlightMenu(false);
}

void TLevelFinish::GoOn()
{
    // A play-test from the editor has no tallies and leaves directly.
    if (IsEditorPlayTest())
        m_screen.LeaveForNextScreen();
    else
        m_screen.StartTallies();
}

} // namespace NoNo
