/*
 * Turns what the rules of a level report into sound, picture and speech by passing each report to
 * the presenter that shows it. Score, counters and time go to the head-up display and time
 * picture, words to the professor, and board outcomes back to the screen through m_screen. The
 * view holds only references and its board events, so the game state is read from the screen at
 * the moment of each report. Effects that need deferred board scripts ask for them first, since
 * those pictures may still be pending when a move calls for them.
 */
#include "game/play/states/RegularPlayView.h"

#include <utility>

#include "game/boardview/BoardGeometry.h"
#include "game/boardview/BoardVisuals.h"
#include "game/boardview/DeferredBoardScripts.h"
#include "game/model/Board.h"
#include "game/model/ProfileState.h"
#include "game/play/effects/MishapPresenter.h"
#include "game/play/effects/OwlBurst.h"
#include "game/play/effects/RisingAmount.h"
#include "game/play/hud/HudCounters.h"
#include "game/play/hud/TimeDisplay.h"
#include "game/play/hud/ToolButtonsPresenter.h"
#include "game/play/professor/ProfessorPresenter.h"
#include "game/play/rules/LevelPlay.h"
#include "game/play/states/RegularPlayScreen.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

void TRegularPlayView::PlaySound(const std::string& name)
{
    PlayScreenSample(name);
}

void TRegularPlayView::ShowProfessorMessage(const std::string& text, bool closeButtons, bool professorButton)
{
    m_professor.Say(text, closeButtons, professorButton);
}

void TRegularPlayView::DismissProfessor(bool wait)
{
    m_professor.Dismiss(wait);
}

bool TRegularPlayView::IsProfessorUp() const
{
    return m_professor.IsUp();
}

void TRegularPlayView::ShowExplanation(int32_t /*kind*/, const std::string& text, TBoardField* field)
{
    m_professor.Show(text, true, true, field, false);
}

void TRegularPlayView::OfferHelp(int32_t firstKind, int32_t lastKind, int32_t owlTip)
{
    m_professor.OfferHelp(firstKind, lastKind, owlTip != 0);
}

void TRegularPlayView::ScoreChanged(int32_t amount, const TBoardField* field)
{
    TLevelPlay& play = m_screen.GetPlay();
    // The counter gets the total from the progress, not the amount, so the score must already be
    // booked when this is called.
    m_hud.CountScoreTo(play.GetProgress().score);
    GFX::TCompositeBlitter* screen = m_screen.ViewStage();
    // Only the rising number is skipped here; a change of 50 without a field still moves the
    // counter.
    if (field == nullptr || amount == 0 || screen == nullptr || play.GetOptions().tutorialRunning)
        return;
    NeedBoardScripts(m_screen.GetBoard(), {"bonusfonts.krc"});
    TRisingAmount::Show(*screen, m_screen.GetBoard(), amount, *field);
}

void TRegularPlayView::CountersChanged()
{
    if (const TProfileState* profile = m_screen.PlayerProfile())
        m_hud.ShowMistakesAndGuesses(profile->mistakeCounter, profile->guessCounter);
}

void TRegularPlayView::OwlsChanged(int32_t owlsLeft)
{
    m_hud.ShowOwls(owlsLeft);
}

void TRegularPlayView::GlueUsed(int32_t glueLeft)
{
    NeedBoardScripts(m_screen.GetBoard(), {"board-particles.krc"});
    m_mishaps.GlueUsed(glueLeft);
}

void TRegularPlayView::PointOutGluePots(int32_t glueLeft)
{
    // The glue count is copied because the callback may run after this call returns; the view
    // itself must still exist then.
    m_professor.WhenUp([this, glueLeft] { m_mishaps.PointOutGluePots(glueLeft); });
}

void TRegularPlayView::ToolChanged(int32_t tool, bool quiet)
{
    if (TBoardVisuals* visuals = m_screen.ViewBoardVisuals())
        visuals->SetTool(tool);
    // With the right button switching the tools the buttons play no part.
    const TProfileState* profile = m_screen.PlayerProfile();
    // The last argument is true without a profile or with option 0, and false for any other
    // option.
    TToolButtonsPresenter::Chosen(m_screen.ViewStage(), tool, quiet,
                                  profile == nullptr || profile->rightMouseButtonOption == 0);
}

bool TRegularPlayView::IsToolSliderShown() const
{
    return m_hud.IsToolSliderShown();
}

void TRegularPlayView::SetComboInfo(const std::string& text)
{
    m_hud.ShowComboInfo(text);
}

void TRegularPlayView::TimeChanged(int32_t secondsLeft, int32_t /*durationMs*/)
{
    m_time.ShowSeconds(secondsLeft);
}

void TRegularPlayView::TimeLapseMoved(int32_t seconds, int32_t durationMs)
{
    TLevelPlay& play = m_screen.GetPlay();
    // Only a lapse that goes down can end the warning, and only with time left strictly above the
    // threshold: at a threshold of 30, 31 seconds end it and 30 do not.
    if (seconds < 0 && play.GetProgress().secondsLeft > play.GetTimeWarningSeconds())
        m_time.EndWarning();
    m_time.MoveTimeLapse(seconds, durationMs);
}

void TRegularPlayView::TimeWarning(int32_t secondsLeft, int32_t warningSeconds)
{
    // The callback reads the time left afresh at each call, while secondsLeft stays at its value
    // when the warning began.
    m_time.Warn(secondsLeft, warningSeconds, [this] { return m_screen.GetPlay().GetProgress().secondsLeft; });
}

void TRegularPlayView::ShowGameOver(const std::string& text)
{
    m_screen.ShowGameOver(text);
}

void TRegularPlayView::TrapBroken(TBoardField& field)
{
    m_screen.TrapBroken(field);
}

void TRegularPlayView::TrapTriggered(TBoardField& field, int32_t penaltySeconds)
{
    NeedBoardScripts(m_screen.GetBoard(), {"board-particles.krc"});
    m_screen.TrapTriggered(field, penaltySeconds);
}

void TRegularPlayView::GemBroken(TBoardField& field, int32_t glueLeft)
{
    NeedBoardScripts(m_screen.GetBoard(), {"gem-fragments.krc", "board-particles.krc"});
    m_screen.GemBroken(field, glueLeft);
}

void TRegularPlayView::AfterMishap(std::function<void()> then)
{
    m_mishaps.WhenOver(std::move(then));
}

void TRegularPlayView::GemFound(TBoardField& field)
{
    // The gem flies to the pile in a trail of sparkles.
    NeedBoardScripts(m_screen.GetBoard(), {"gems.krc", "board-particles.krc"});
    m_screen.GemFound(field);
}

void TRegularPlayView::PulseHandButton()
{
    m_screen.PulseHandButton();
}

void TRegularPlayView::PulseHammerButton()
{
    m_screen.PulseHammerButton();
}

bool TRegularPlayView::TrapGlow(TBoardField& field)
{
    TBoardVisuals* visuals = m_screen.ViewBoardVisuals();
    // Before the board's looks exist the answer is false and no glow is started.
    return visuals != nullptr && visuals->AnimateTrapGlow(field);
}

void TRegularPlayView::WritePlayerLog(const std::string& line)
{
    if (m_screen.IsPlayTest())
        return;
    // The qualifier picks the free function; the bare name would find this method and call itself
    // without end.
    NoNo::WritePlayerLog(line);
}

void TRegularPlayView::OwlRevealed(TBoardField& field)
{
    NeedBoardScripts(m_screen.GetBoard(), {"board-particles.krc"});
    if (GFX::TCompositeBlitter* screen = m_screen.ViewStage())
        TOwlBurst::Start(*screen, FieldCentre(field), CellSizeOf(m_screen.GetBoard()), GetScreenScale());
}

TBoard& TRegularPlayView::ScreenBoard()
{
    // The board events fetch their board through here on each request, so they keep no board
    // reference of their own.
    return m_screen.GetBoard();
}

std::shared_ptr<TBoardField> TRegularPlayView::FieldAtPoint(const TBoard& board, int32_t x, int32_t y) const
{
    return FieldAt(board, x, y);
}

} // namespace NoNo
