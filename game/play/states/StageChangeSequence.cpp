/*
 * Carries a collapse run from one stage's board to the next as a small state machine, with m_step
 * naming the piece of work that comes next. Start puts up the words and sets the clock; after that
 * each Advance runs the steps that are due, builds a piece of the coming board's pictures and asks
 * the host for another frame. A step that has to wait returns with m_step unchanged and is tried
 * again on a later frame. RunToEnd takes the same steps without waiting. The text pointers stay
 * null without a screen, so the steps check them before use.
 */
#include "game/play/states/StageChangeSequence.h"

#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "engine/animation/EaseInOutTIF.h"
#include "engine/animation/LinearTIF.h"
#include "engine/animation/StandingMotor.h"
#include "engine/foundation/DeveloperLog.h"
#include "engine/foundation/LogFile.h"
#include "engine/foundation/ReentryGuard.h"
#include "engine/host/GameBase.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/widgets/FontBlitter.h"
#include "engine/widgets/LCDBlitter.h"
#include "game/boardview/BoardView.h"
#include "game/model/Board.h"
#include "game/model/BoardField.h"
#include "game/play/hud/HudCounters.h"
#include "game/play/states/S44_Collapse.h"
#include "game/screens/GemCounter.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

TStageChangeSequence::TStageChangeSequence(S44_Collapse& screen, TCollapseRules::TStageEnd plan, uint32_t randomValue)
    : m_screen(screen), m_plan(std::move(plan)), m_randomValue(randomValue)
{
}

void TStageChangeSequence::Start()
{
    GFX::TCompositeBlitter* screen = m_screen.GetScreen();
    const float scale = GetScreenScale();
    // Positions are written for scale 1 and cut to whole pixels: at scale 1.5, (433, 200) becomes
    // (649, 300).
    const auto at = [scale](int32_t x, int32_t y) {
        return std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint{int32_t(x * scale), int32_t(y * scale)});
    };
    if (screen != nullptr) {
        m_texts = new GFX::TCompositeBlitter(screen, 14, std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint()));
        m_texts->SetTag(S44_Collapse::kStageTextsTag);
        m_next = new GFX::TCompositeBlitter(screen, 14, std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint()));
        m_next->SetTag(S44_Collapse::kNextStageTag);
        try {
            new GFX::TFontBlitter(m_texts, 1, "bigrio", m_plan.completedText, at(433, 200), GFX::THotspot::TopMiddle);
            new GFX::TFontBlitter(m_texts, 1, "bigrio", m_plan.extraTimeText, at(550, 334), GFX::THotspot::RightMiddle);
            m_extra = new GFX::TLCDBlitter(m_plan.extraSeconds, GFX::TLCDDisplayMode::NecessaryOnly, 1, "bigrio",
                                           m_texts, 1, at(580, 334), GFX::THotspot::LeftMiddle);
            new GFX::TFontBlitter(m_next, 1, "bigrio", m_plan.nextStageText, at(433, 200), GFX::THotspot::TopMiddle);
        } catch (const std::exception& error) {
            // Without the font the stage still changes; only its words are missing.
            if (TMainLogFile* log = TMainLogFile::GetSingleton())
                log->WriteLine(std::string("The stage change shows no words: ") + error.what());
        }
        // The next stage's name waits unseen until the completed stage's words have gone.
        m_next->Hide(0);
        m_texts->SetAlphaFader(std::make_unique<GFX::TLinearTIF>(200, 0, 0));
    }
    m_step = TStep::PourTime;
    m_clock.Restart();
    m_clock.WaitFor(200);
}

bool TStageChangeSequence::Advance()
{
    // A step may draw a frame (the board's frame tick), whose frame call comes back here.
    const GFX::TReentryGuard guard(m_advancing);
    // A nested call returns false, so only the outer call can report the end.
    if (!guard.Entered() || m_step == TStep::Finished)
        return false;
    // One call may run several steps when their time has already come. A step that leaves m_step
    // as it was is waiting for an animation or for pictures, and trying it again within this frame
    // would only spin.
    while (m_step != TStep::Finished && m_clock.IsDue()) {
        const TStep before = m_step;
        RunStep(true);
        if (m_step == before)
            break;
    }
    PreparePictures();
    // While pieces are left, every frame takes one.
    const bool piecesDue = m_picturesLeft && m_step <= TStep::NewBoard;
    if (GFX::TGameBase* host = GetScreenHost(); host != nullptr && m_step != TStep::Finished)
        host->RequestFrameBy(piecesDue ? GFX::TMyTime::Now() : m_clock.Due());
    // Later calls stop at the check above, so the end is reported once. A Detach during a step
    // also sets Finished, and m_detached keeps that from counting as a completed change.
    return m_step == TStep::Finished && !m_detached;
}

void TStageChangeSequence::RunToEnd()
{
    const GFX::TReentryGuard guard(m_advancing);
    if (!guard.Entered())
        return;
    // Without waiting, each step moves m_step forward, so this ends after five steps at most.
    // Called from inside a running Advance, the method does nothing.
    while (m_step != TStep::Finished)
        RunStep(false);
}

void TStageChangeSequence::Detach()
{
    m_texts = nullptr;
    m_next = nullptr;
    m_extra = nullptr;
    m_step = TStep::Finished;
    m_detached = true;
}

void TStageChangeSequence::RunStep(bool onFrames)
{
    switch (m_step) {
    case TStep::PourTime:
        PourTime();
        break;
    case TStep::SweepAway:
        SweepAway(onFrames);
        break;
    case TStep::NextStageName:
        ShowNextStageName();
        break;
    case TStep::NewBoard:
        PlaceNewBoard(onFrames);
        break;
    case TStep::NewBoardShown:
        NewBoardShown(onFrames);
        break;
    case TStep::Finished:
        break;
    }
}

void TStageChangeSequence::PourTime()
{
    m_screen.PlaySound("stageup.ogg");
    // The extra time pours into the clock while its number runs down to nothing.
    if (m_extra != nullptr)
        m_extra->AnimateTo(0, std::make_unique<GFX::TEaseInOutTIF>(3000, 2, 0, 0));
    // The old board sweeps away; the new one is made while nothing of it shows.
    TBoard& board = m_screen.GetBoard();
    TBoardView(board).ChangeFieldStatesAnimated(m_plan.boardStyle, GFX::TMyTime::Now(), -1);
    TBoardView(board).PlayHintsGoing();
    // The clock is not set again here: what holds up the next step is the board's own animation,
    // with this limit as its bound.
    m_sweepLimit = GFX::TMyTime::PlusMilliseconds(GFX::TMyTime::Now(), kSweepLimitMs);
    m_step = TStep::SweepAway;
}

bool TStageChangeSequence::SweepAway(bool waitForSweep)
{
    TBoard& board = m_screen.GetBoard();
    // The sweep's limit counts from the moment the last hints have gone.
    if (waitForSweep && TBoardView(board).IsPlaying()) {
        m_sweepLimit = GFX::TMyTime::PlusMilliseconds(GFX::TMyTime::Now(), kSweepLimitMs);
        return false;
    }
    // If the last hints are seen playing at 900 ms, the sweep can hold the change until about 2900
    // ms; then the visuals are removed even in mid-animation.
    if (waitForSweep && GFX::TMyTime::Now() < m_sweepLimit && TBoardView(board).HasRunningFieldAnimations())
        return false;
    TBoardView(board).RemoveAllVisuals();
    TCollapsePlay& play = m_screen.GetCollapsePlay();
    // The old board's visuals must be gone before this call. The local board reference is not used
    // after it, and later steps ask the screen for its board again.
    play.EndStage(m_randomValue);
    // With no next board the change ends here and skips the remaining steps; whoever sees the end
    // has to check HasBoard to tell the two outcomes apart.
    if (!play.HasBoard()) {
        if (m_texts != nullptr) {
            m_texts->MarkObsolete();
            m_next->MarkObsolete();
        }
        m_step = TStep::Finished;
        return true;
    }
    int32_t countOut = 0;
    if (TGemCounter* counter = m_screen.GetGemCounter())
        countOut = counter->FlyUp(1100, false, true);
    m_step = TStep::NextStageName;
    m_clock.Restart();
    // The flight's length is added to a fixed pause: a result of 600 waits 1400, and with no gem
    // counter the wait is just 800.
    m_clock.WaitFor(countOut + 800);
    return true;
}

void TStageChangeSequence::ShowNextStageName()
{
    if (m_texts != nullptr) {
        m_texts->FadeOutDelayed(200, 0);
        m_next->Show(200);
    }
    m_step = TStep::NewBoard;
    m_clock.WaitFor(1200);
}

void TStageChangeSequence::PreparePictures()
{
    // The player's input is off: no rest to wait for. Once the board is placed, it has what it needs.
    if (m_picturesLeft && m_step <= TStep::NewBoard)
        m_picturesLeft = m_screen.PrepareStage(m_plan.newStage);
}

bool TStageChangeSequence::PlaceNewBoard(bool waitForPictures)
{
    if (waitForPictures && m_picturesLeft) {
        const GFX::TMyTime now = GFX::TMyTime::Now();
        // Set only on the first attempt, so repeated frames do not push it back: a board due at
        // 5000 ms waits until 8000 ms at the latest.
        if (!m_picturesLimit)
            m_picturesLimit = GFX::TMyTime::PlusMilliseconds(now, kPicturesLimitMs);
        if (now < *m_picturesLimit)
            return false;
        GFX::WriteMainLogLine("The next stage's board builds the rest of its pictures at once");
    }
    TBoard& board = m_screen.GetBoard();
    if (m_next != nullptr)
        m_next->FadeOutDelayed(200, 0);
    m_screen.GetHud().ShowBoardSize(board.GetWidth(), board.GetHeight());
    // From the stage of small fields on, the tiles are painted once more at their smaller size;
    // nothing under the board's element may still draw from the larger pictures.
    if (m_plan.switchToSmallFields) {
        m_screen.ClearBoardLayer();
        // The visuals are made at the new stage's field scale before the board is shown, and
        // keepScale below holds the board to it.
        TBoardView(board).CreateVisuals(TCollapseRules::FieldScale(m_plan.newStage) * GetScreenScale(),
                                        m_screen.GetBoardKind());
    }
    m_screen.CreateGemCounter();
    board.SetFieldsDisplayMode(kDisplayPlay);
    // Without a board layer nothing is drawn, but the step still completes, so a run without a
    // screen gets through.
    if (GFX::TCompositeBlitter* parent = m_screen.BoardLayer())
        TBoardView(board).ShowOnScreen(
            m_screen.GetBoardArea(), parent, m_plan.boardStyle - 10,
            {.colourSet = m_screen.GetBoardKind(), .sample = true, .gaps = false, .keepScale = true});
    m_step = TStep::NewBoardShown;
    return true;
}

bool TStageChangeSequence::NewBoardShown(bool waitForSweep)
{
    TBoard& board = m_screen.GetBoard();
    if (waitForSweep && TBoardView(board).IsPlaying())
        return false;
    if (m_texts != nullptr) {
        m_texts->MarkObsolete();
        m_next->DisposeAfter(200);
    }
    // Events that gathered during the change are taken off the queue undelivered, so they do not
    // act on the new board.
    if (GFX::TGameBase* host = GetScreenHost())
        host->PumpEventsWithoutDispatch();
    // Play starts with no field hovered, whatever the pointer was over before.
    board.SetHoveredField(nullptr, false);
    m_step = TStep::Finished;
    return true;
}

} // namespace NoNo
