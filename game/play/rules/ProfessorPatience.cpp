/*
 * Runs two counters from one tick per second: the patience, which leads to a help offer, and the
 * countdown, which takes a message down. OnSecond drives both, but OfferIdleHelp lowers the
 * patience only for a profile in cycle 0.
 */
#include "game/play/rules/ProfessorPatience.h"

#include "game/play/rules/GuidedLine.h"
#include "game/play/rules/LevelState.h"
#include "game/play/rules/PlayRules.h"

namespace NoNo {

TProfessorPatience::TProfessorPatience(TLevelState& state, const TGuidedLine& guidedLine)
    : m_state(state), m_guidedLine(guidedLine)
{
    const TProfileState* profile = m_state.profile;
    const std::string& language = m_state.options.languageCode;
    // Without a profile the figures of a new player apply, which gives 15 seconds.
    m_refill = profile != nullptr
                   ? GetProfessorPatienceRefill(profile->failedRegularLevels, profile->levelsSolved, language)
                   : GetProfessorPatienceRefill(0, 0, language);
    m_patience = m_refill;
}

void TProfessorPatience::OnSecond()
{
    const int32_t levelIndex = m_state.profile != nullptr ? m_state.profile->currentLevel : 0;
    // While one of these conditions fails the patience stands still; it is not refilled.
    if (!m_state.explanationsSuppressed && !m_state.gameOver && !m_state.clockPaused && !m_state.view.IsProfessorUp() &&
        !m_guidedLine.Get() && levelIndex <= 40)
        OfferIdleHelp();
    if (m_countdown > 0 && --m_countdown == 0 && !m_guidedLine.Get())
        m_state.view.DismissProfessor(true);
}

void TProfessorPatience::OfferIdleHelp()
{
    const TProfileState* profile = m_state.profile;
    const int32_t levelIndex = profile != nullptr ? profile->currentLevel : 0;
    bool offered = false;
    if (profile != nullptr && profile->cycle == 0) {
        // Taken before the decrement, so waited is 0 on the first idle second and 9 on the tenth.
        // That early offer leaves the patience running, and with a refill of 15 the regular offer
        // follows on the fifteenth.
        const int32_t waited = m_refill - m_patience;
        --m_patience;
        // Level 0 counts as one level; 25 mistakes at level 9 make 2.5, enough for the early
        // offer.
        const double mistakesPerLevel = double(profile->mistakeCounter) / double(levelIndex + 1);
        if (waited == 9 && (levelIndex < 5 || (levelIndex <= 14 && mistakesPerLevel > 2.0))) {
            m_state.view.OfferHelp(0, 1, 0);
            offered = true;
        }
    }
    if (!offered && m_patience <= 0) {
        if (levelIndex >= m_state.options.helpTextLevel)
            m_state.view.OfferHelp(0, 8, 1);
        else
            m_state.view.OfferHelp(0, 7, 1);
        // The offer restarts the patience; without it the offer would repeat every second.
        m_patience = m_refill;
    }
}

} // namespace NoNo
