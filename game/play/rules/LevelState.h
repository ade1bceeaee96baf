#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/model/Board.h"
#include "game/model/PlacementMemo.h"
#include "game/model/ProfileState.h"
#include "game/play/rules/LevelPlayView.h"
#include "game/play/rules/MoveRecord.h"

namespace NoNo {

// How a level ended, as far as the rules are concerned.
enum class TLevelEnd
{
    Running,
    Solved,
    TimeOut,
    GlueUsedUp,
};

struct TLevelPlayOptions
{
    // The level's index in the quest (the profile's current level); -1 for a level from a file.
    int32_t levelIndex = -1;
    std::string languageCode = "en";
    bool tutorialRunning = false;
    // The level progress comes from the profile's suspended game.
    bool resumed = false;
    // From this level index on, the idle help offers the second text (the resource "s80_hint").
    int32_t helpTextLevel = 1000;
};

// What a running level is at, shared by the parts of its rules: the board, the player, the view that
// shows it, the progress with its moves, and the few switches every part reads.
struct TLevelState
{
    // The profile may be null (a level without a player: counters and records stay untouched).
    TLevelState(std::shared_ptr<TBoard> board, TProfileState* profile, ILevelPlayView& view, TLevelPlayOptions options);

    bool UsesRightButton() const { return profile != nullptr && profile->rightMouseButtonOption != 0; }
    // The score moves by the amount; with a field the amount floats up from it.
    void AddScore(int64_t amount, const TBoardField* field);
    // The professor's bubble with an already translated text.
    void SayProfessor(const std::string& translated);
    // Room for the moves and the solver's search of the board at hand, made before its first click.
    void ReserveClickMemory();

    std::shared_ptr<TBoard> board;
    TProfileState* profile;
    ILevelPlayView& view;
    TLevelPlayOptions options;
    TCurrentLevelProgress progress;
    TMoveHistory history;
    // The line solver's memory for the guess test and the combos, kept for the whole level.
    TPlacementMemo placementMemo;
    int32_t startGlue = 0;
    TLevelEnd end = TLevelEnd::Running;
    // The board takes no input: an explanation is up, a mishap plays, or the level is over.
    bool gameOver = false;
    bool clockPaused = true;
    bool explanationsSuppressed = false;
    bool allInfoSwitchedOff = false;
};

} // namespace NoNo
