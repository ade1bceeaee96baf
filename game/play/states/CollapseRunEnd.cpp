/*
 * Turns a finished collapse run into a final score, a high-score entry and the tallies that count
 * them out. Show does the scoring once, then PlayEndTallies opens the overlay, whose hooks call
 * back into this object and the screen. Button clicks arrive in OnTallyClick, which decides when
 * the run is left. m_tallied keeps a run from being scored twice, and m_leftTallies keeps it from
 * being left twice. If the tallies cannot be shown, Show goes straight on to LeaveAfterTallies.
 */
#include "game/play/states/CollapseRunEnd.h"

#include "engine/audio/SoundPlayer.h"
#include "engine/foundation/InputEvents.h"
#include "engine/menus/MenuStateBase.h"
#include "engine/render/Blitter.h"
#include "game/model/Board.h"
#include "game/model/GameProgress.h"
#include "game/model/GameRun.h"
#include "game/model/RankIndex.h"
#include "game/play/rules/CollapsePlay.h"
#include "game/play/rules/RunScores.h"
#include "game/play/states/CollapseRunEndScreen.h"
#include "game/play/states/S40_GameMain.h"
#include "game/play/tally/EndTallies.h"
#include "game/play/tally/EndTallyOverlay.h"
#include "game/screens/FlowScreens.h"
#include "game/screens/GemCounter.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

TCollapseRunEnd::TCollapseRunEnd(ICollapseRunEndScreen& screen, TCollapsePlay& play, TBoard& board, bool bonus)
    : m_screen(screen), m_play(play), m_board(board), m_bonus(bonus)
{
}

// Defined here because the header only forward-declares TEndTallies and TEndTallyOverlay, and
// unique_ptr needs the complete types to delete them.
TCollapseRunEnd::~TCollapseRunEnd() = default;

void TCollapseRunEnd::Detach()
{
    if (m_endTallies)
        m_endTallies->Detach();
}

void TCollapseRunEnd::Show(const std::string& text)
{
    // A second call must stop here, or a bonus run's score would be added to the profile again.
    // MarkTallied sets the same flag, so it also blocks a later Show.
    if (m_tallied)
        return;
    // Without a run end the call returns before m_tallied is set, so a later call can still count
    // the run.
    const auto& end = m_play.GetRunEnd();
    if (!end)
        return;
    m_tallied = true;
    TCollapsePlay& play = m_play;
    if (m_bonus) {
        const int32_t bonus =
            BonusTimeBonus(end->won, play.GetProgress().secondsLeft, m_board.GetSettings().TotalTime, end->levelScore);
        m_finalScore = BonusFinalScore(end->levelScore, bonus);
        // The score is the player's before the tallies show it: leaving them early loses nothing.
        if (TProfileState* profile = m_screen.RunProfile()) {
            TEndTallies::AddToTotalScore(*profile, m_finalScore);
            // An editor play test changes the profile in memory but does not write it to disk.
            if (TGameProgress* progress = GetProgress(); progress != nullptr && !IsEditorPlayTest())
                progress->SaveProfiles();
        }
    } else {
        m_finalScore = ArcadeFinalScore(end->levelScore, end->stage);
    }
    m_endText = text;
    TGameProgress* progress = GetProgress();
    m_highScoreEntry =
        THighScore(progress != nullptr ? progress->GetPlayerName() : std::string(), m_finalScore, play.GetStage());
    if (!PlayEndTallies(text, end->levelScore))
        m_screen.LeaveAfterTallies();
}

bool TCollapseRunEnd::PlayEndTallies(const std::string& text, int32_t levelScore)
{
    // Checked before anything is touched: without a screen the music, clock and input stay as they
    // are and Show leaves directly.
    if (m_screen.TallyState().GetScreen() == nullptr)
        return false;
    TCollapsePlay& play = m_play;
    play.PauseClock();
    TSoundPlayer* sound = TSoundPlayer::GetSingleton();
    if (sound != nullptr && sound->LoadMusic("win3.mo3", 4, false))
        sound->PlayMusic();
    // The overlay and the tallies get the same period, which is 0 when there is no sound player.
    const int32_t musicPeriod = sound != nullptr ? sound->GetMusicPeriod() : 0;
    // From here on only the tallies' buttons speak to the run.
    m_screen.StopRunInput();
    if (play.GetProgress().secondsLeft <= play.GetTimeWarningSeconds()) {
        if (GFX::TBlitter* clock = m_screen.RunClock())
            clock->SetAlpha(1.0f);
        if (sound != nullptr)
            sound->FadeOutSample("ticktock.ogg", 10);
    }
    SetGameCursor("gem");

    TEndTallyOverlay::THooks hooks;
    hooks.playSample = [this](const std::string& sample) { m_screen.PlayTallySound(sample); };
    hooks.flyGemsUp = [this](int32_t milliseconds) {
        if (TGemCounter* counter = m_screen.RunGemPile())
            counter->FlyUp(milliseconds, false, false);
    };
    // The seconds left are read when the tallies call the hook, so the whole of the remaining time
    // is run off in the given milliseconds.
    hooks.fastForwardTime = [this](int32_t milliseconds) {
        TCollapsePlay& run = m_play;
        run.FastForwardTime(run.GetProgress().secondsLeft, milliseconds);
    };
    hooks.onClick = [this](const GFX::TUserInteractionEvent& event, const std::string& command) {
        OnTallyClick(event, command);
    };
    m_tallyOverlay = TEndTallyOverlay::Open(m_screen.TallyState(), text, musicPeriod, !m_bonus, std::move(hooks));
    // The clock is paused and the run's input stopped by now; false makes Show leave the screen,
    // so the player is not held on a board that no longer answers.
    if (!m_tallyOverlay)
        return false;
    // The tallies work on the overlay. m_endTallies is declared after m_tallyOverlay and so is
    // destroyed first, while the overlay still exists.
    m_endTallies = std::make_unique<TEndTallies>(*m_tallyOverlay, musicPeriod);
    if (!m_bonus) {
        m_endTallies->StartArcade(levelScore, play.GetStage());
    } else {
        const TProfileState* profile = m_screen.RunProfile();
        const TProfileState none;
        const TRankIndex* ranks = RankIndex();
        const std::string highScore =
            TEndTallies::HighScoreText(profile != nullptr ? *profile : none, [ranks](int32_t rank) -> std::string {
                // Ranks run from 0 to GetRankCount() - 1; one outside that range, or no index at
                // all, gives an empty title.
                if (ranks == nullptr || rank < 0 || rank >= ranks->GetRankCount())
                    return std::string();
                return ranks->GetRank(rank)->title;
            });
        // The bonus is worked back from the final score, so the two counted parts add up to it: a
        // final 5000 with a level score of 4200 counts a bonus of 800. The last argument scales
        // with the screen, -60 at a scale of 0.5 and -240 at 2.
        m_endTallies->StartBonus(levelScore, m_finalScore - levelScore, highScore,
                                 profile != nullptr && profile->rank >= 0, -int32_t(120.0f * GetScreenScale()));
    }
    // Without a host no frames come: the tallies count to their end at once.
    if (GetScreenHost() == nullptr)
        m_endTallies->RunToEnd();
    return true;
}

void TCollapseRunEnd::OnTallyClick(const GFX::TUserInteractionEvent& event, const std::string& command)
{
    // Once the run is being left, further clicks are dropped, so no second change of state is
    // asked for.
    if (m_leftTallies || !m_endTallies)
        return;
    if (command == "additionabort" || command == "additionabort-menu") {
        const auto click = m_endTallies->OnAbortClick();
        if (!click)
            return;
        if (*click == TEndTallies::TClick::Leave) {
            m_leftTallies = true;
            m_screen.LeaveAfterTallies();
        }
        // An abort command ends here whatever the tallies answered; it must not reach the buttons
        // below.
        return;
    }
    // The buttons below only show once the tallies have finished.
    if (m_endTallies->GetPhase() != TEndTallies::kFinished)
        return;
    if (command == "showrank" && m_bonus) {
        // m_leftTallies is set only when both the ranking and the owner exist. Otherwise nothing
        // happens and the buttons go on working.
        if (auto ranking = MakeRanking(); ranking && m_screen.RunOwner() != nullptr) {
            m_leftTallies = true;
            m_screen.RunOwner()->ChangeState(ranking);
        }
    } else if (command == "backtomainmenu") {
        m_leftTallies = true;
        // An arcade run's place in the high-score table must not be lost on the way to the menu.
        if (m_bonus)
            m_screen.RunCommand(event, command);
        else
            m_screen.LeaveAfterTallies();
    }
}

} // namespace NoNo
