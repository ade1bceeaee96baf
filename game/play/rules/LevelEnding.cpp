/*
 * Moves a level from running to lost or solved and books the result. A loss stops play, shows the
 * banner and then calls the mode's rules, which may come back to the counting methods here; a
 * solved level is tallied and, given a profile, logged and added to its totals. All of it works on
 * the shared level state, whose end value decides what may still happen.
 */
#include "game/play/rules/LevelEnding.h"

#include "engine/foundation/Translation.h"
#include "game/model/GameProgress.h"
#include "game/play/rules/LevelModeRules.h"
#include "game/play/rules/PlayRules.h"

namespace NoNo {

void TLevelEnding::LoseLevel(TLevelEnd end)
{
    // The first loss wins. The end is set before the view and the rules are called, so a further
    // call from there returns at once.
    if (m_state.end != TLevelEnd::Running)
        return;
    m_state.end = end;
    // A lost level is played again from its start, never resumed.
    if (m_state.profile != nullptr)
        m_state.profile->suspendedLevel = -1;
    m_state.gameOver = true;
    m_state.clockPaused = true;
    ILevelPlayView& view = m_state.view;
    if (view.IsProfessorUp())
        view.DismissProfessor(true);
    if (end == TLevelEnd::TimeOut) {
        // The clock leaves -1 when a penalty exceeds the time left, such as 20 seconds taken from
        // 12; a count that simply ran down stops at 0.
        view.ShowGameOver(m_state.progress.secondsLeft == -1
                              ? GFX::TranslateText("Zu viele verfluchte\nFelder ausgel\xF6st!")
                              : GFX::TranslateText("Zeit abgelaufen!"));
        m_rules.OnTimeUp();
    } else {
        view.ShowGameOver(GFX::TranslateText("Kleber aufgebraucht!"));
        m_rules.OnGlueDepleted();
    }
}

void TLevelEnding::CountFailure(const char* prefix)
{
    TProfileState& profile = *m_state.profile;
    const int32_t level = profile.currentLevel;
    if (m_state.board->GetGameMode() == gmS41_Regular)
        ++profile.failedRegularLevels;
    ++profile.failedLevels;
    profile.lastFailedLevel = level;
    // The time played is the total less what is left: 600 with 150 left logs 450.
    m_state.view.WritePlayerLog(FormatLostLevelLine(
        prefix, level, m_state.board->GetSettings().TotalTime - m_state.progress.secondsLeft, profile.playTime));
}

void TLevelEnding::CountTimeOut()
{
    if (m_state.profile != nullptr)
        CountFailure("TO:");
}

void TLevelEnding::CountGlueUsedUp()
{
    if (m_state.profile == nullptr)
        return;
    CountFailure("GO:");
    TProfileState& profile = *m_state.profile;
    const int32_t failures = profile.failedLevels;
    // CountFailure has already raised the count. The third failure offers the tutorial if no offer
    // was made yet (0 < 3), the sixth if at most one was (3 < 6).
    if (profile.currentLevel <= 15 && failures != 0 && failures % 3 == 0 && 3 * profile.tutorialReOffers < failures) {
        ++profile.tutorialReOffers;
        m_offerTutorialAgain = true;
    }
}

TLevelTallies TLevelEnding::CompleteLevel(TGameProgress* progress, int32_t gemsShown)
{
    m_state.end = TLevelEnd::Solved;
    m_state.clockPaused = true;
    m_state.gameOver = true;
    TProfileState* profile = m_state.profile;
    TLevelResult result;
    result.score = m_state.progress.score;
    result.secondsLeft = m_state.progress.secondsLeft;
    result.totalTime = m_state.board->GetSettings().TotalTime;
    result.glueLeft = m_state.progress.glueLeft;
    result.gameMode = m_state.board->GetGameMode();
    result.cycle = profile != nullptr ? profile->cycle : 0;
    result.perfect = m_state.progress.clean != 0;
    const TLevelTallies tallies = ComputeLevelTallies(result);
    if (profile == nullptr)
        return tallies;
    const int32_t levelIndex = m_state.options.levelIndex;
    // Without a level index the log names the profile's current level, while the records further
    // down are skipped.
    const int32_t level = levelIndex >= 0 ? levelIndex : profile->currentLevel;
    // Written before the totals grow, so the logged score does not yet include this level.
    m_state.view.WritePlayerLog(
        FormatSolvedLevelLine(level, result.totalTime - result.secondsLeft, profile->playTime, profile->totalScore));
    // Cleared ahead of the progress test, so a solved level is not resumed even when no records
    // are kept.
    profile->suspendedLevel = -1;
    if (progress != nullptr && levelIndex >= 0) {
        progress->AdvanceLevel(levelIndex, *profile);
        profile->totalScore = AddToScore(profile->totalScore, tallies.finalScore);
        profile->totalGems = AddToScore(profile->totalGems, gemsShown);
        progress->StoreLevelScore(levelIndex, tallies.finalScore);
    }
    return tallies;
}

bool TLevelEnding::HasGameToSuspend() const
{
    return m_state.end == TLevelEnd::Running && !m_state.board->IsSolved() && m_state.board->HasMarkedFields();
}

void TLevelEnding::NoteSolvedBoard()
{
    // Only a running level can become solved here; a loss already noted stays a loss.
    if (m_state.end == TLevelEnd::Running && m_state.board->IsSolved())
        m_state.end = TLevelEnd::Solved;
}

} // namespace NoNo
