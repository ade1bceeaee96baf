#include "game/play/rules/LevelPlay.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/foundation/Translation.h"
#include "game/boardview/BoardView.h"
#include "game/model/GameProgress.h"
#include "game/model/GameRun.h"
#include "game/model/NonoSolver.h"
#include "game/play/rules/ComboRules.h"
#include "game/play/rules/PlayRules.h"

namespace NoNo {

namespace {

constexpr int32_t kComboInfoSeconds = 3;
constexpr int32_t kProfessorNoOwlSeconds = 10;
// The random fields tried for a trap glow each time its turn comes.
constexpr int32_t kTrapGlowTries = 5;

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

TLevelPlay::TLevelPlay(std::shared_ptr<TBoard> board, TProfileState* profile, ILevelPlayView& view,
                       TLevelPlayOptions options)
    : m_board(std::move(board)), m_profile(profile), m_view(view), m_options(std::move(options)),
      m_lastRelease(GFX::TMyTime::Now())
{
    const int32_t cycle = m_profile != nullptr ? m_profile->cycle : 0;
    m_professorPatienceRefill = m_profile != nullptr
                                    ? NoNo::GetProfessorPatienceRefill(m_profile->failedRegularLevels,
                                                                       m_profile->levelsSolved, m_options.languageCode)
                                    : NoNo::GetProfessorPatienceRefill(0, 0, m_options.languageCode);
    m_professorPatience = m_professorPatienceRefill;

    TLevelSettings& settings = m_board->GetSettings();
    if (settings.AllInfoCombosOn != 0 && settings.ScorePerTrap == 0) {
        settings.AllInfoCombosOn = 0;
        m_allInfoSwitchedOff = true;
    }
    m_board->ForEachField([](const std::shared_ptr<TBoardField>& field) { field->SetDisplayMode(kDisplayPlay); });
    m_board->SetFadeCompletedHints(true);

    if (m_options.resumed && m_profile != nullptr)
        m_progress = m_profile->levelProgress;
    else
        m_board->CreateLevelProgress(m_progress, m_profile != nullptr ? m_profile->currentLevel : 0, cycle);
    m_startGlue = GetGluePortions(m_board->GetGameMode(), cycle);
    ReserveClickMemory();
}

void TLevelPlay::ReserveClickMemory()
{
    // Every field is recorded at most once, and the solver's search of one line meets about a dozen
    // positions a cell. Both are written now: a click that first touched memory would wait for the
    // system to provide it, which on a loaded machine can take longer than the whole click.
    m_history.Reserve(static_cast<std::size_t>(std::max(m_board->GetCellCount(), 0)));
    constexpr std::size_t kPositionsPerCell = 16;
    m_placementMemo.Reserve(kPositionsPerCell *
                            static_cast<std::size_t>(std::max({m_board->GetWidth(), m_board->GetHeight(), 1})));
}

TLevelPlay::~TLevelPlay() = default;

bool TLevelPlay::UsesRightButton() const
{
    return m_profile != nullptr && m_profile->rightMouseButtonOption != 0;
}

void TLevelPlay::SayProfessor(const std::string& translated)
{
    m_view.ShowProfessorMessage(translated, false, true);
}

// Input --------------------------------------------------------------------------------------------

void TLevelPlay::UpdateHover(const TPointerEvent& event)
{
    std::shared_ptr<TBoardField> field = m_board->GetFieldAt(event.x, event.y);
    if (field && m_guidedLine && field->GetLine(0) != m_guidedLine && field->GetLine(1) != m_guidedLine)
        field = nullptr;
    if (field && (field->GetMark() != kMarkNone || field->IsDisabled()))
        field = nullptr;
    if (field != m_board->GetHoveredField())
        m_board->SetHoveredField(field, false);
}

void TLevelPlay::OnMouseMove(const TPointerEvent& event)
{
    if (m_gameOver)
        return;
    bool acted = false;
    if (UsesRightButton()) {
        if (m_progress.secondsLeft >= 0 && (event.left || event.right))
            acted = OnFieldMouseEvent(event);
        else
            UpdateHover(event);
    } else if (!event.left || m_owlUsedInPress) {
        UpdateHover(event);
    } else if (m_progress.secondsLeft >= 0) {
        acted = OnFieldMouseEvent(event);
    }
    if (acted && ++m_dragChangeCount > 1)
        m_progress.painted = 1;
}

void TLevelPlay::OnMouseDown(const TPointerEvent& event)
{
    m_dragStopped = false;
    if (UsesRightButton()) {
        m_anchorX = m_anchorY = -1;
        if (m_progress.secondsLeft >= 0)
            OnFieldMouseEvent(event);
        return;
    }
    if (event.right && m_view.IsToolSliderShown()) {
        m_toolSwitchedByMouse = true;
        const int32_t tool = m_board->GetCurrentTool();
        if (tool == kToolHammer || tool == kToolOwl)
            SelectTool(kToolHand, false);
        else if (tool == kToolHand)
            SelectTool(kToolHammer, false);
        return;
    }
    if (!event.left)
        return;
    if (!m_gameOver)
        m_anchorX = m_anchorY = -1;
    if (m_progress.secondsLeft >= 0)
        OnFieldMouseEvent(event);
}

void TLevelPlay::OnMouseUp()
{
    m_lastRelease = GFX::TMyTime::Now();
    m_dragStopped = false;
    m_lastHandledField.reset();
    m_owlUsedInPress = false;
    m_anchorX = m_anchorY = -1;
    m_dragChangeCount = 0;
}

void TLevelPlay::OnMouseWheel()
{
    m_toolSwitchedByMouse = true;
    if (UsesRightButton())
        return;
    if (m_board->GetCurrentTool() == kToolHammer)
        SelectTool(kToolHand, false);
    else if (m_board->GetCurrentTool() == kToolHand)
        SelectTool(kToolHammer, false);
}

void TLevelPlay::OnToolCommand(const std::string& command)
{
    if (command == "hintbutton") {
        if (m_progress.owlsLeft > 0)
            SelectTool(kToolOwl, false);
    } else if (command == "hammer") {
        SelectTool(kToolHammer, false);
    } else if (command == "hand") {
        SelectTool(kToolHand, false);
    }
}

void TLevelPlay::SelectTool(int32_t tool, bool quiet)
{
    const bool professorLeaves =
        m_view.IsProfessorUp() && m_board->GetCurrentTool() == kToolOwl && m_professorCountdown <= 0;
    if (tool == kToolOwl) {
        if (m_board->GetCurrentTool() == kToolOwl) {
            SelectTool(kToolHand, false);
            return;
        }
        if (m_view.IsProfessorUp() && m_professorCountdown <= 0)
            return;
        if (m_progress.owlsLeft <= 0) {
            // No owl is chosen without an owl to spend: the previous tool stays.
            SayProfessor(GFX::TranslateText("Du hast leider keine Tipptaler mehr \xFC"
                                            "brig!"));
            m_professorCountdown = kProfessorNoOwlSeconds;
            return;
        }
        const int32_t n = m_progress.owlsLeft;
        std::string text = n == 1 ? GFX::TranslateText("Du hast noch einen magischen Tipptaler \xFC"
                                                       "brig.")
                                  : GFX::TranslateText("Du hast noch <NUMHINTSLEFT> magische Tipptaler \xFC"
                                                       "brig.");
        text = ReplaceAll(text, "<NUMHINTSLEFT>", std::to_string(n));
        text += GFX::TranslateText("\nWelches Feld m\xF6"
                                   "chtest Du automatisch l\xF6sen lassen?");
        m_view.ShowProfessorMessage(text, false, true);
    } else if (professorLeaves) {
        m_view.DismissProfessor(true);
    }
    m_board->SetCurrentTool(tool);
    m_view.ToolChanged(tool, quiet);
    if (std::shared_ptr<TBoardField> hovered = m_board->GetHoveredField())
        m_board->SetHoveredField(hovered, true);
}

bool TLevelPlay::OnFieldMouseEvent(const TPointerEvent& event)
{
    if (m_gameOver || m_dragStopped)
        return false;
    if (UsesRightButton()) {
        if (event.left && m_board->GetCurrentTool() == kToolHammer)
            SelectTool(kToolHand, false);
        else if (event.right && m_board->GetCurrentTool() == kToolHand)
            SelectTool(kToolHammer, false);
    }
    const std::shared_ptr<TBoardField> field = FieldToActOn(event);
    if (!field)
        return false;
    if (m_professorCountdown > 0)
        m_professorCountdown = 1;
    m_view.SetComboInfo(GFX::TranslateText("Combos:"));
    m_comboInfoCountdown = kComboInfoSeconds;

    const bool guess = !TNonoSolver(m_board.get(), &m_placementMemo).InspectFieldLines(*field);

    if (m_developerAutoTool) {
        if (m_board->GetCurrentTool() == kToolHand && !field->IsGem())
            SelectTool(kToolHammer, false);
        if (m_board->GetCurrentTool() == kToolHammer && field->IsGem())
            SelectTool(kToolHand, false);
    }
    const std::optional<TToolUse> use = UseTool(m_board->GetCurrentTool(), *field);
    if (!use)
        return false;
    FinishToolUse(field, *use, guess);
    return true;
}

std::shared_ptr<TBoardField> TLevelPlay::FieldToActOn(const TPointerEvent& event)
{
    int32_t x = event.x;
    int32_t y = event.y;
    if (m_anchorX != -1 || m_anchorY != -1) {
        if (std::abs(x - m_anchorX) < std::abs(y - m_anchorY))
            x = m_anchorX;
        else
            y = m_anchorY;
    }
    std::shared_ptr<TBoardField> field = m_board->GetFieldAt(x, y);
    if (!field || field->IsDisabled() || m_gameOver)
        return nullptr;
    if (m_guidedLine) {
        const bool inLine = field->GetLine(0) == m_guidedLine || field->GetLine(1) == m_guidedLine;
        if (!inLine || (field->GetFlags() & 1u) == 0)
            return nullptr;
    }
    if (m_anchorX == -1 && m_anchorY == -1 && field->GetMark() == kMarkNone) {
        m_anchorX = event.x;
        m_anchorY = event.y;
    }
    if (field == m_lastHandledField)
        return nullptr;
    m_lastHandledField = field;
    if (field->GetMark() == kMarkEmpty || field->GetMark() == kMarkGem) {
        OnSolvedFieldClicked(*field);
        return nullptr;
    }
    return field;
}

void TLevelPlay::FinishToolUse(const std::shared_ptr<TBoardField>& used, const TToolUse& use, bool guess)
{
    TBoardField& field = *used;
    m_board->SetHoveredField(nullptr, false);

    if (m_board->GetGameMode() == gmS41_Regular && !m_options.tutorialRunning && m_profile != nullptr) {
        if (use.outcome == TFieldOutcome::TrapTriggered || use.outcome == TFieldOutcome::GemSmashed) {
            ++m_profile->mistakeCounter;
            m_view.CountersChanged();
        }
        if (guess) {
            ++m_profile->guessCounter;
            m_view.CountersChanged();
        }
    }

    const bool recorded = static_cast<int32_t>(use.outcome) <= 3;
    if (recorded) {
        m_history.push_front({used, GFX::TMyTime::Now(), use.correct});
        TComboRules combos(*m_board, m_history, m_progress, m_lastRelease, &m_placementMemo);
        for (int32_t amount : combos.EvaluateAll())
            AddScore(amount, nullptr);
    }

    switch (use.outcome) {
    case TFieldOutcome::GemUncovered:
        OnGemUncovered(field);
        break;
    case TFieldOutcome::TrapTriggered:
        OnTrapTriggered(field);
        m_progress.clean = 0;
        break;
    case TFieldOutcome::GemSmashed:
        OnGemSmashed(field);
        m_progress.clean = 0;
        break;
    case TFieldOutcome::TrapSmashed:
        OnTrapSmashed(field);
        break;
    default:
        break;
    }
    if (recorded && use.correct && use.uncoverCallback)
        OnFieldUncovered(m_board->GetFieldIndex(field));

    if (recorded && m_guidedLine && IsGuidedLineDone())
        m_view.DismissProfessor(true);
    if (m_end == TLevelEnd::Running && m_board->IsSolved())
        m_end = TLevelEnd::Solved;
}

void TLevelPlay::SetGuidedLine(std::shared_ptr<TBoardRow> line)
{
    if (line)
        m_board->SetHoveredField(nullptr, false);
    if (line == m_guidedLine)
        return;
    if (m_guidedLine)
        TBoardView(*m_board).PlayHintsVisible(false, nullptr, nullptr);
    m_guidedLine = std::move(line);
    if (m_guidedLine)
        TBoardView(*m_board).PlayHintsVisible(true, m_guidedLine.get(), nullptr);
}

void TLevelPlay::ForgetBoardMoves()
{
    SetGuidedLine(nullptr);
    m_history.clear();
    m_pendingAutoSolves.clear();
    m_lastHandledField.reset();
    m_anchorX = m_anchorY = -1;
    m_dragChangeCount = 0;
    ReserveClickMemory();
}

bool TLevelPlay::IsGuidedLineDone() const
{
    if (!m_guidedLine)
        return true;
    for (const auto& field : m_guidedLine->GetFields())
        if (field->GetMark() == kMarkNone && (field->GetFlags() & 1u) != 0)
            return false;
    return true;
}

// Outcomes -----------------------------------------------------------------------------------------

void TLevelPlay::AddScore(int64_t amount, const TBoardField* field)
{
    m_progress.score = AddToScore(m_progress.score, amount);
    m_view.ScoreChanged(static_cast<int32_t>(std::clamp<int64_t>(amount, INT32_MIN, INT32_MAX)), field);
}

int32_t TLevelPlay::GetMistakePenalty() const
{
    return GetMistakePenaltyFor(m_board->GetWidth(), m_board->GetHeight());
}

int32_t TLevelPlay::GetTimeWarningSeconds() const
{
    return GetTimeWarningSecondsFor(m_board->GetSettings().TotalTime);
}

int32_t TLevelPlay::GetGemGoal() const
{
    return m_board->CountGems();
}

void TLevelPlay::OnGemUncovered(TBoardField& field)
{
    AddScore(GetGemScore(m_progress.finds), &field);
    ++m_progress.finds;
    m_view.GemFound(field);
}

void TLevelPlay::OnTrapSmashed(TBoardField& field)
{
    if (m_board->GetSettings().ScorePerTrap != 0) {
        AddScore(GetTrapScore(m_progress.finds), &field);
        ++m_progress.finds;
    }
    m_view.TrapBroken(field);
}

void TLevelPlay::OnSolvedFieldClicked(TBoardField&) {}

bool TLevelPlay::ShowExplanationOnce(int32_t kind, const std::string& text, TBoardField* field)
{
    if (kind < 0 || kind >= TCurrentLevelProgress::kHelpTextCount)
        return false;
    if (m_profile != nullptr) {
        if (m_profile->helpCounts.size() <= std::size_t(kind))
            m_profile->helpCounts.resize(std::size_t(kind) + 1, 0);
        if (m_profile->helpCounts[std::size_t(kind)] >= 1)
            return false;
    }
    if (m_progress.helpShown[std::size_t(kind)] != 0 || m_explanationsSuppressed)
        return false;
    m_progress.helpShown[std::size_t(kind)] = 1;
    if (m_profile != nullptr)
        ++m_profile->helpCounts[std::size_t(kind)];
    m_view.ShowExplanation(kind, text, field);
    m_gameOver = true;
    return true;
}

// Clock --------------------------------------------------------------------------------------------

void TLevelPlay::OnSecond(bool processingInput)
{
    const int32_t levelIndex = m_profile != nullptr ? m_profile->currentLevel : 0;
    if (!m_explanationsSuppressed && !m_gameOver && !m_clockPaused && !m_view.IsProfessorUp() && !m_guidedLine &&
        levelIndex <= 40) {
        bool offered = false;
        if (m_profile != nullptr && m_profile->cycle == 0) {
            const int32_t waited = m_professorPatienceRefill - m_professorPatience;
            --m_professorPatience;
            const double mistakesPerLevel = double(m_profile->mistakeCounter) / double(levelIndex + 1);
            if (waited == 9 && (levelIndex < 5 || (levelIndex <= 14 && mistakesPerLevel > 2.0))) {
                m_view.OfferHelp(0, 1, 0);
                offered = true;
            }
        }
        if (!offered && m_professorPatience <= 0) {
            if (levelIndex >= m_options.helpTextLevel)
                m_view.OfferHelp(0, 8, 1);
            else
                m_view.OfferHelp(0, 7, 1);
            // The offer restarts the patience; without it the offer would repeat every second.
            m_professorPatience = m_professorPatienceRefill;
        }
    }
    if (m_professorCountdown > 0 && --m_professorCountdown == 0 && !m_guidedLine)
        m_view.DismissProfessor(true);

    int32_t& glow = CurrentGameRun().framesToTrapGlow;
    if (--glow == 1) {
        // A few random fields are tried: the first uncovered cursed one among them glows.
        if (!m_view.IsProfessorUp() && !m_options.tutorialRunning && m_board->GetWidth() > 0 &&
            m_board->GetHeight() > 0)
            for (int32_t attempt = 0; attempt < kTrapGlowTries; ++attempt) {
                const int32_t row = DrawRandomNumber() % m_board->GetHeight();
                const int32_t column = DrawRandomNumber() % m_board->GetWidth();
                if (m_view.TrapGlow(*m_board->GetField(column, row)))
                    break;
            }
    } else if (glow <= 0) {
        glow = kTrapGlowPeriod;
    }

    if (m_clockPaused || m_end != TLevelEnd::Running)
        return;
    // The count stops at 0: -1 is left to a penalty that took more than the time there was, and a
    // clock that ran out while frames ran inside another handler ends the level at the next second.
    if (m_progress.secondsLeft > 0)
        --m_progress.secondsLeft;
    m_view.TimeChanged(std::max(m_progress.secondsLeft, 0), 0);
    const int32_t warning = GetTimeWarningSeconds();
    if (m_progress.secondsLeft >= 1 && m_progress.secondsLeft <= warning)
        m_view.TimeWarning(m_progress.secondsLeft, warning);
    if (m_comboInfoCountdown > 0 && --m_comboInfoCountdown == 0)
        m_view.SetComboInfo("");
    if (m_progress.secondsLeft <= 0 && processingInput)
        LoseLevel(TLevelEnd::TimeOut);
}

void TLevelPlay::FastForwardTime(int32_t seconds, int32_t durationMs)
{
    seconds = std::max(seconds, 0);
    // A clock that has run out stays where it stopped: the loss is the time-out's, not a penalty's.
    if (m_progress.secondsLeft > 0) {
        if (seconds > m_progress.secondsLeft)
            m_progress.secondsLeft = -1;
        else
            m_progress.secondsLeft = m_progress.secondsLeft - seconds + std::max(durationMs, 0) / 1000;
    }
    m_view.TimeChanged(std::max(m_progress.secondsLeft, 0), durationMs);
    m_view.TimeLapseMoved(seconds, durationMs);
}

void TLevelPlay::RewindTime(int32_t durationMs, int32_t seconds)
{
    seconds = std::max(seconds, 0);
    m_progress.secondsLeft = AddToScore(m_progress.secondsLeft, int64_t(seconds) - std::max(durationMs, 0) / 1000);
    m_view.TimeChanged(m_progress.secondsLeft, durationMs);
    m_view.TimeLapseMoved(-seconds, durationMs);
}

bool TLevelPlay::HasGameToSuspend() const
{
    return m_end == TLevelEnd::Running && !m_board->IsSolved() && m_board->HasMarkedFields();
}

void TLevelPlay::LoseLevel(TLevelEnd end)
{
    if (m_end != TLevelEnd::Running)
        return;
    m_end = end;
    // A lost level is played again from its start, never resumed.
    if (m_profile != nullptr)
        m_profile->suspendedLevel = -1;
    m_gameOver = true;
    m_clockPaused = true;
    if (m_view.IsProfessorUp())
        m_view.DismissProfessor(true);
    if (end == TLevelEnd::TimeOut) {
        m_view.ShowGameOver(m_progress.secondsLeft == -1
                                ? GFX::TranslateText("Zu viele verfluchte\nFelder ausgel\xF6st!")
                                : GFX::TranslateText("Zeit abgelaufen!"));
        OnTimeUp();
    } else {
        m_view.ShowGameOver(GFX::TranslateText("Kleber aufgebraucht!"));
        OnGlueDepleted();
    }
}

namespace {

void CountFailure(TProfileState& profile, int32_t gameMode, int32_t levelIndex)
{
    if (gameMode == gmS41_Regular)
        ++profile.failedRegularLevels;
    ++profile.failedLevels;
    profile.lastFailedLevel = levelIndex;
}

} // namespace

void TLevelPlay::OnTimeUp()
{
    if (m_profile == nullptr)
        return;
    const int32_t level = m_profile->currentLevel;
    CountFailure(*m_profile, m_board->GetGameMode(), level);
    m_view.WritePlayerLog(FormatLostLevelLine("TO:", level, m_board->GetSettings().TotalTime - m_progress.secondsLeft,
                                              m_profile->playTime));
}

void TLevelPlay::OnGlueDepleted()
{
    if (m_profile == nullptr)
        return;
    const int32_t level = m_profile->currentLevel;
    CountFailure(*m_profile, m_board->GetGameMode(), level);
    m_view.WritePlayerLog(FormatLostLevelLine("GO:", level, m_board->GetSettings().TotalTime - m_progress.secondsLeft,
                                              m_profile->playTime));
    const int32_t failures = m_profile->failedLevels;
    if (level <= 15 && failures != 0 && failures % 3 == 0 && 3 * m_profile->tutorialReOffers < failures) {
        ++m_profile->tutorialReOffers;
        m_offerTutorialAgain = true;
    }
}

TLevelTallies TLevelPlay::CompleteLevel(TGameProgress* progress, int32_t gemsShown)
{
    m_end = TLevelEnd::Solved;
    m_clockPaused = true;
    m_gameOver = true;
    TLevelResult result;
    result.score = m_progress.score;
    result.secondsLeft = m_progress.secondsLeft;
    result.totalTime = m_board->GetSettings().TotalTime;
    result.glueLeft = m_progress.glueLeft;
    result.gameMode = m_board->GetGameMode();
    result.cycle = m_profile != nullptr ? m_profile->cycle : 0;
    result.perfect = m_progress.clean != 0;
    const TLevelTallies tallies = ComputeLevelTallies(result);
    if (m_profile == nullptr)
        return tallies;
    const int32_t level = m_options.levelIndex >= 0 ? m_options.levelIndex : m_profile->currentLevel;
    m_view.WritePlayerLog(FormatSolvedLevelLine(level, result.totalTime - result.secondsLeft, m_profile->playTime,
                                                m_profile->totalScore));
    m_profile->suspendedLevel = -1;
    if (progress != nullptr && m_options.levelIndex >= 0) {
        progress->AdvanceLevel(m_options.levelIndex, *m_profile);
        m_profile->totalScore = AddToScore(m_profile->totalScore, tallies.finalScore);
        m_profile->totalGems = AddToScore(m_profile->totalGems, gemsShown);
        progress->StoreLevelScore(m_options.levelIndex, tallies.finalScore);
    }
    return tallies;
}

} // namespace NoNo
