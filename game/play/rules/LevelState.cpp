#include "game/play/rules/LevelState.h"

#include <algorithm>

#include "game/play/rules/PlayRules.h"

namespace NoNo {

TLevelState::TLevelState(std::shared_ptr<TBoard> board_, TProfileState* profile_, ILevelPlayView& view_,
                         TLevelPlayOptions options_)
    : board(std::move(board_)), profile(profile_), view(view_), options(std::move(options_))
{
    const int32_t cycle = profile != nullptr ? profile->cycle : 0;
    TLevelSettings& settings = board->GetSettings();
    if (settings.AllInfoCombosOn != 0 && settings.ScorePerTrap == 0) {
        settings.AllInfoCombosOn = 0;
        allInfoSwitchedOff = true;
    }
    board->ForEachField([](const std::shared_ptr<TBoardField>& field) { field->SetDisplayMode(kDisplayPlay); });
    board->SetFadeCompletedHints(true);

    if (options.resumed && profile != nullptr)
        progress = profile->levelProgress;
    else
        board->CreateLevelProgress(progress, profile != nullptr ? profile->currentLevel : 0, cycle);
    startGlue = GetGluePortions(board->GetGameMode(), cycle);
    ReserveClickMemory();
}

void TLevelState::AddScore(int64_t amount, const TBoardField* field)
{
    progress.score = AddToScore(progress.score, amount);
    view.ScoreChanged(static_cast<int32_t>(std::clamp<int64_t>(amount, INT32_MIN, INT32_MAX)), field);
}

void TLevelState::SayProfessor(const std::string& translated)
{
    view.ShowProfessorMessage(translated, false, true);
}

void TLevelState::ReserveClickMemory()
{
    // Every field is recorded at most once, and the solver's search of one line meets about a dozen
    // positions a cell. Both are written now: a click that first touched memory would wait for the
    // system to provide it, which on a loaded machine can take longer than the whole click.
    history.Reserve(static_cast<std::size_t>(std::max(board->GetCellCount(), 0)));
    constexpr std::size_t kPositionsPerCell = 16;
    placementMemo.Reserve(kPositionsPerCell *
                          static_cast<std::size_t>(std::max({board->GetWidth(), board->GetHeight(), 1})));
}

} // namespace NoNo
