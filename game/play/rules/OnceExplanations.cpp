/*
 * Gates an explanation behind a counter in the profile and a flag in the level, both indexed by
 * the same kind, and records it in both before showing it.
 */
#include "game/play/rules/OnceExplanations.h"

#include "game/play/rules/LevelState.h"

namespace NoNo {

bool TOnceExplanations::Show(int32_t kind, const std::string& text, TBoardField* field)
{
    if (kind < 0 || kind >= TCurrentLevelProgress::kHelpTextCount)
        return false;
    const auto at = std::size_t(kind);
    TProfileState* profile = m_state.profile;
    if (profile != nullptr) {
        // For kind 7 a list of 3 entries grows to 8, the new ones at 0.
        if (profile->helpCounts.size() <= at)
            profile->helpCounts.resize(at + 1, 0);
        if (profile->helpCounts[at] >= 1)
            return false;
    }
    if (m_state.progress.helpShown[at] != 0 || m_state.explanationsSuppressed)
        return false;
    m_state.progress.helpShown[at] = 1;
    if (profile != nullptr)
        ++profile->helpCounts[at];
    m_state.view.ShowExplanation(kind, text, field);
    // This flag makes TPointerInput ignore moves and return no field.
    m_state.gameOver = true;
    return true;
}

} // namespace NoNo
