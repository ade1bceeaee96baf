#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "game/play/rules/GameKeys.h"

namespace NoNo {

class S41_Regular;
class TGemCounter;

// The developer keys that replay the game screen's effects and the board's animations, offer the
// professor's line hints by kind and report what the line solver makes of the board. They reach
// the screen only while the developer switch is on: ClassifyGameKey hands none of them out before.
class TDeveloperKeys
{
public:
    // The tweak that times the diagonal sweep of "c", in milliseconds.
    static constexpr const char* kEffectDurationTweak = "effectduration";
    static constexpr int32_t kEffectDurationDefault = 800;
    static constexpr int32_t kEffectDurationRange = 3200;
    static constexpr int32_t kTimedSweepCode = 19;
    static constexpr int32_t kMostGlints = 5;
    static constexpr int32_t kGlintSpacingMs = 220;
    static constexpr int32_t kGlintMs = 1200;
    // The regular board's rectangle and entry sweep when "k" shows it again.
    static constexpr int32_t kShowAgainSweep = 5;

    // Plays the key's effect on the screen; false for a key this class does not answer.
    static bool Play(S41_Regular& screen, const TGameKey& key);

    // The delay between the diagonals of a sweep that lasts about the duration over the board.
    static int32_t SweepStep(int32_t durationMs, int32_t columns, int32_t rows);
    // How many gems of a counter holding that many glint: every second one, at most five.
    static int32_t GlintCount(std::size_t gems);
    static std::string SolverReportText(bool solved, int32_t linesInspected, int32_t assumptions);

private:
    static void PlayTimedSweep(S41_Regular& screen);
    static void PlayGlints(TGemCounter& counter);
    static void ShowBoardAgain(S41_Regular& screen);
    static void ReportSolver(S41_Regular& screen);
};

} // namespace NoNo
