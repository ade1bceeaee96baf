/*
 * Replays a level's effects and board animations on request and reports what the line solver
 * finds. Play picks the effect by key action: short ones call the board view or the screen
 * directly, longer ones go to the private helpers. SweepStep, GlintCount and SolverReportText work
 * from their arguments alone. The class keeps no state of its own, so whatever changes belongs to
 * the screen passed in.
 */
#include "game/play/states/DeveloperKeys.h"

#include <algorithm>

#include "engine/animation/EaseInOutTIF.h"
#include "engine/foundation/LogFile.h"
#include "engine/foundation/MessageBox.h"
#include "engine/host/GameBase.h"
#include "engine/host/TweakManager.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/resources/DummyBlitAnimator.h"
#include "engine/resources/DynamicBlitAnimator.h"
#include "game/boardview/BoardView.h"
#include "game/model/BoardField.h"
#include "game/model/NonoSolver.h"
#include "game/play/states/S41_Regular.h"
#include "game/screens/GemCounter.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

namespace {

// Passed as the step where no delay between diagonals is worked out; PlayTimedSweep passes a
// computed one instead.
constexpr int32_t kDefaultStep = -1;
constexpr unsigned kPlainOkBox = 0;

} // namespace

bool TDeveloperKeys::Play(S41_Regular& screen, const TGameKey& key)
{
    TBoard& board = screen.GetBoard();
    switch (key.action) {
    case TGameKeyAction::LineHint:
        // The professor's hint of that one kind, without the advice to use an owl.
        screen.GetPlay().GetView().OfferHelp(key.value, key.value, 0);
        return true;
    case TGameKeyAction::GemEffects:
        // The first field is dereferenced, so an empty board has to be passed over. The effects
        // all play at that one field, key.value times.
        if (board.GetWidth() > 0 && board.GetHeight() > 0)
            for (int32_t i = 0; i < key.value; ++i)
                screen.PlayGemEffects(*board.GetField(0, 0));
        return true;
    case TGameKeyAction::TimedSweep:
        PlayTimedSweep(screen);
        return true;
    case TGameKeyAction::GemGlints:
        if (TGemCounter* counter = screen.GetGemCounter())
            PlayGlints(*counter);
        return true;
    case TGameKeyAction::FieldAnimation:
        TBoardView(board).ChangeFieldStatesAnimated(key.value, GFX::TMyTime::Now(), kDefaultStep);
        return true;
    case TGameKeyAction::HintsAndAnimation:
        // This is all that sets the action apart from FieldAnimation: the hint visuals are taken
        // off before the sweep begins.
        TBoardView(board).RemoveHintVisuals();
        TBoardView(board).ChangeFieldStatesAnimated(key.value, GFX::TMyTime::Now(), kDefaultStep);
        return true;
    case TGameKeyAction::ShowBoardAgain:
        ShowBoardAgain(screen);
        return true;
    case TGameKeyAction::HintDemo:
        TBoardView(board).PlayChangeSequence(key.value, true, true);
        return true;
    case TGameKeyAction::SolverReport:
        ReportSolver(screen);
        return true;
    default:
        return false;
    }
}

int32_t TDeveloperKeys::SweepStep(int32_t durationMs, int32_t columns, int32_t rows)
{
    // The 1 keeps the divisor above zero on a board without fields.
    const uint32_t lines = uint32_t(std::max({columns, rows, 1}));
    // A board has columns + rows - 1 diagonals, which is always less than 2 * lines, so the last
    // one starts within the duration. With 800 ms on 15 by 15 fields the step is 800 / 30 = 26 ms,
    // and the 29th diagonal starts after 728 ms. A negative duration counts as 0.
    return int32_t(uint32_t(std::max(durationMs, 0)) / (2 * lines));
}

int32_t TDeveloperKeys::GlintCount(std::size_t gems)
{
    // Seven gems give 3 glints, forty are held to 5, and one or none gives 0. The limit is applied
    // before the cast, so a large count cannot overflow int32_t.
    return int32_t(std::min<std::size_t>(gems / 2, kMostGlints));
}

std::string TDeveloperKeys::SolverReportText(bool solved, int32_t linesInspected, int32_t assumptions)
{
    return std::string(solved ? "Found Complete Solution." : "No Solution Found.") +
           "\n\nRows Inspected: " + std::to_string(linesInspected) +
           " \nTotal Assumptions Made: " + std::to_string(assumptions);
}

void TDeveloperKeys::PlayTimedSweep(S41_Regular& screen)
{
    int32_t duration = kEffectDurationDefault;
    // Without a tweak manager the default duration stands.
    if (GFX::TTweakManager* tweaks = GFX::TTweakManager::GetSingleton())
        duration = tweaks->GetValue(kEffectDurationDefault, kEffectDurationTweak, kEffectDurationRange);
    TBoard& board = screen.GetBoard();
    TBoardView(board).ChangeFieldStatesAnimated(kTimedSweepCode, GFX::TMyTime::Now(),
                                                SweepStep(duration, board.GetWidth(), board.GetHeight()));
}

void TDeveloperKeys::PlayGlints(TGemCounter& counter)
{
    const GFX::TMyTime now = GFX::TMyTime::Now();
    for (int32_t i = 0; i < GlintCount(counter.GetCount()); ++i) {
        GFX::TBlitter* gem = counter.PickRandom();
        // A null pick ends the whole round, not just this glint.
        if (gem == nullptr)
            return;
        // The counter's gems carry their colour as their tag.
        const std::string colour = gem->GetTag();
        // The starts are reckoned from one common now: five gems begin at 0, 220, 440, 660 and 880
        // ms. Each glow lasts 1200 ms, so they overlap and the last ends at 2080 ms.
        const GFX::TMyTime start = GFX::TMyTime::PlusMilliseconds(now, kGlintSpacingMs * i);
        // Caught inside the loop, so one gem's failure does not keep the others from glinting.
        try {
            // The order of queueing matters: the gem's ordinary picture goes in first with the
            // start time, and the glow beginning at that time comes behind it.
            gem->QueueAnimator(std::make_unique<GFX::TDummyBlitAnimator>(TGemCounter::GetImageName(colour), start));
            // Played backwards: the glow flares at once and dies away.
            gem->QueueAnimator(std::make_unique<GFX::TDynamicBlitAnimator>(
                "gemglow-" + colour, std::make_unique<GFX::TEaseInOutTIF>(
                                         start, GFX::TMyTime::PlusMilliseconds(start, kGlintMs),
                                         GFX::TEaseInOutTIF::kEaseOut, GFX::RepeatMode::PlayOnceBackwards, 0)));
        } catch (const std::exception& error) {
            // A colour without its glow frames keeps its still picture.
            if (TMainLogFile* log = TMainLogFile::GetSingleton())
                log->WriteLine("The " + colour + " gem glints without its glow: " + error.what());
        }
    }
}

void TDeveloperKeys::ShowBoardAgain(S41_Regular& screen)
{
    // Without a layer to put the board on the key has no effect, though Play still answers true.
    GFX::TCompositeBlitter* parent = screen.BoardLayer();
    if (parent == nullptr)
        return;
    TBoardView(screen.GetBoard())
        .ShowOnScreen(screen.GetBoardArea(), parent, kShowAgainSweep, {.colourSet = screen.GetBoardKind()});
}

void TDeveloperKeys::ReportSolver(S41_Regular& screen)
{
    TBoard& board = screen.GetBoard();
    TNonoSolver solver(&board);
    // The solver's display mode has to be on before Solve runs, and it stays on until the message
    // box has been closed.
    board.SetFieldsDisplayMode(kDisplaySolver);
    // Drawn line by line, so the solving can be watched.
    const bool solved = solver.Solve({.stopAtFullyMarkedLine = true});
    // Draws the board once more before the box opens, so the solver's final marks are on screen
    // behind the report. Without a host this is skipped and the report still comes.
    if (GFX::TGameBase* host = GetScreenHost())
        host->DoFrame(true, true, false);
    ShowMessageBox(SolverReportText(solved, solver.GetLinesInspected(), solver.GetAssumptions()), "", kPlainOkBox);
    board.SetFieldsDisplayMode(kDisplayPlay);
}

} // namespace NoNo
