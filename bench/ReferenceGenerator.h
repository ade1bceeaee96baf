/*
 * Builds a random puzzle by laying coloured segments on an empty board, then recolouring or
 * blanking undecided fields until the solver can finish it. Both the fill and the repair write to
 * the board itself, so hints are refreshed before each solve. Segment colours and repair colours
 * come from the shared DrawRandomNumber, the order of repairs from a generator of its own, so a
 * repeatable board needs both sources in the same state. A board that stays unsolved is dropped
 * and a new attempt starts from blank fields.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/foundation/BlowFish.h"
#include "game/model/Board.h"
#include "game/model/NonoSolver.h"

// The puzzle generator as it was before it repaired boards on a grid of its own: every repair
// round changes the fields themselves, rebuilds every hint and solves the whole board again with
// the board's solver. Kept for the benchmark, which times it beside the game's generator on the
// same random sources and checks that both make the same boards.
namespace benchref {

// Draws pick an index evenly, so a colour listed twice comes up twice as often: theme 1 gives
// LightBlue in two of three draws. No list is empty, which the modulo by palette size relies on.
inline std::vector<NoNo::TFieldState> ThemePalette(int32_t theme)
{
    using enum NoNo::TFieldState;
    switch (theme) {
    case 1:
        return {Brown, LightBlue, LightBlue};
    case 2:
        return {DarkGreen, Brown, Orange};
    case 3:
        return {Blue, Purple, Pink};
    case 4:
        return {DarkGreen, LightGreen, Brown};
    case 5:
        return {Brown, Orange};
    case 6:
        return {Red, Blue, Yellow};
    case 7:
        return {Blue, LightBlue};
    case 8:
        return {LightGreen, Yellow};
    case 9:
        return {Red, DarkGreen};
    default:
        return {Red, Yellow, Orange};
    }
}

template <class T> void Shuffle(std::vector<T>& items, GFX::TMSVCRandomGenerator& generator)
{
    // Swaps from the back; lists of zero or one item consume no draws.
    for (std::size_t i = items.size(); i > 1; --i) {
        const auto draw = (static_cast<uint32_t>(generator.Next()) << 15) | static_cast<uint32_t>(generator.Next());
        std::swap(items[i - 1], items[draw % i]);
    }
}

// The board must already have passed the game generator's checks of its size and settings.
inline bool GenerateOnFields(NoNo::TBoard& board, NoNo::TSolverStatistics& statistics, int32_t theme,
                             uint32_t shuffleSeed)
{
    using namespace NoNo;
    constexpr int32_t kMaxBoardAttempts = 200;
    constexpr int32_t kRepairRoundsPerField = 4;
    const int32_t width = board.GetWidth();
    const int32_t height = board.GetHeight();
    const TLevelSettings& s = board.GetSettings();
    TNonoSolver solver(&board);
    GFX::TMSVCRandomGenerator shuffle(shuffleSeed);
    // Rounds down: 15 x 15 at a rate of 50 gives 11250 / 100 = 112. A target of zero skips the
    // filling loop.
    const int32_t target = (width * s.MinFillRate * height) / 100;
    for (int32_t attempt = 0; attempt < kMaxBoardAttempts; ++attempt) {
        board.ForEachField([](const std::shared_ptr<TBoardField>& field) {
            field->SetState(TFieldState::Blank);
            field->SetMark(TFieldMark::Covered);
        });
        std::vector<TFieldState>& palette = board.GetPalette();
        palette = ThemePalette(theme);
        const auto paletteSize = static_cast<int32_t>(palette.size());
        int32_t placed = 0;
        int32_t coloured = 0;
        while (target > 0 && placed < target) {
            board.PlaceSegment(palette[std::size_t(DrawRandomNumber() % paletteSize)], placed);
            // Every fourth coloured segment is followed by a blank one.
            if (++coloured > 3) {
                board.PlaceSegment(TFieldState::Blank, placed);
                coloured = 0;
            }
        }
        if (DrawRandomNumber() % 100 + 1 < s.InversionProbability)
            board.ForEachField([&board](const std::shared_ptr<TBoardField>& field) { board.InvertField(*field); });
        board.RefreshAllLines();

        bool solved = solver.Solve({.noFrameTicks = true, .stopAtFullyMarkedLine = true});
        for (int32_t round = 0; !solved && round < kRepairRoundsPerField * width * height; ++round) {
            std::vector<std::shared_ptr<TBoardField>> undecided;
            board.ForEachField([&undecided](const std::shared_ptr<TBoardField>& field) {
                // Equal answers mean the solver has not settled the field on one side.
                if (field->CanBeEmpty() == field->CanBeGem())
                    undecided.push_back(field);
            });
            Shuffle(undecided, shuffle);
            // Changes half of them plus one: 3 of 5, 1 of 1. The second bound covers an empty
            // list, where the first would still allow one.
            for (std::size_t i = 0; i < undecided.size() / 2 + 1 && i < undecided.size(); ++i) {
                TBoardField& field = *undecided[i];
                field.SetState(field.GetState() == TFieldState::Blank
                                   ? palette[std::size_t(DrawRandomNumber() % paletteSize)]
                                   : TFieldState::Blank);
            }
            board.RefreshAllLines();
            solved = solver.Solve({.noFrameTicks = true, .stopAtFullyMarkedLine = true});
        }
        const int32_t blanks = board.CountBlankFields();
        // Solved boards that are all blank or all gems are rejected too.
        if (solved && blanks > 0 && blanks < width * height) {
            board.ForEachField([](const std::shared_ptr<TBoardField>& field) { field->SetSolverMarkByte(0, 2); });
            solver.CopyStatistics(statistics);
            return true;
        }
    }
    // The board keeps the last failed attempt, and statistics were not written.
    return false;
}

} // namespace benchref
