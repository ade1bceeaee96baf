// The board's puzzle generator: random segments of gem colours, then random changes of undecided
// fields until the line solver solves the board.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/foundation/BlowFish.h"
#include "engine/foundation/LogFile.h"
#include "game/model/Board.h"
#include "game/model/LevelText.h"
#include "game/model/NonoSolver.h"

namespace NoNo {

namespace {

// Whole boards drawn before the generator gives up, and repair rounds per board.
constexpr int32_t kMaxBoardAttempts = 200;
constexpr int32_t kRepairRoundsPerField = 4;

std::vector<TFieldState> ThemePalette(int32_t theme)
{
    switch (theme) {
    case 1:
        return {12, 9, 9};
    case 2:
        return {13, 12, 2};
    case 3:
        return {4, 10, 11};
    case 4:
        return {13, 0, 12};
    case 5:
        return {12, 2};
    case 6:
        return {1, 4, 3};
    case 7:
        return {4, 9};
    case 8:
        return {0, 3};
    case 9:
        return {1, 13};
    default:
        return {1, 3, 2};
    }
}

void LogRefusal(const std::string& reason)
{
    if (TMainLogFile* log = TMainLogFile::GetSingleton())
        log->Log("Puzzle generator: " + reason);
}

// Fisher–Yates on the project's own generator, so a seed gives the same order everywhere.
template <class T> void Shuffle(std::vector<T>& items, GFX::TMSVCRandomGenerator& generator)
{
    for (std::size_t i = items.size(); i > 1; --i) {
        // Two draws make 30 bits, enough for any board.
        const auto draw = (static_cast<uint32_t>(generator.Next()) << 15) | static_cast<uint32_t>(generator.Next());
        std::swap(items[i - 1], items[draw % i]);
    }
}

} // namespace

void TBoard::PlaceSegment(TFieldState state, int32_t& placed)
{
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    int32_t x = DrawRandomNumber() % width;
    int32_t y = DrawRandomNumber() % height;
    const int32_t length =
        m_settings.MinLineLength + DrawRandomNumber() % (m_settings.MaxLineLength - m_settings.MinLineLength + 1);
    int32_t dx = 0;
    int32_t dy = 0;
    if (std::abs(y - height / 2) >= std::abs(x - width / 2))
        dy = y < height / 2 ? 1 : -1;
    else
        dx = x < width / 2 ? 1 : -1;
    for (int32_t step = 0; step < length; ++step) {
        // A segment that reaches the edge keeps painting the edge field.
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        ++placed;
        GetField(x, y)->SetState(state);
        x += dx;
        y += dy;
    }
}

bool TBoard::GenerateRandomPuzzle(TSolverStatistics& statistics, bool noFrameTicks, int32_t theme)
{
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    const TLevelSettings& s = m_settings;
    std::string refusal;
    if (width < 1 || height < 1 || width * height < 2 || width > kMaxSuspendedSide || height > kMaxSuspendedSide)
        refusal = "a board of " + std::to_string(width) + " x " + std::to_string(height) + " fields";
    else if (s.MinLineLength < 0 || s.MaxLineLength < s.MinLineLength || s.MaxLineLength < 1)
        refusal = "segment lengths " + std::to_string(s.MinLineLength) + " to " + std::to_string(s.MaxLineLength);
    else if (s.MinFillRate <= 0 && s.InversionProbability <= 1)
        refusal = "a fill rate of " + std::to_string(s.MinFillRate) + " without inversion leaves every board blank";
    if (!refusal.empty()) {
        LogRefusal("refused " + refusal);
        return false;
    }

    TNonoSolver solver(this);
    GFX::TMSVCRandomGenerator shuffle(m_shuffleSeed);
    const int32_t target = (width * s.MinFillRate * height) / 100;
    for (int32_t attempt = 0; attempt < kMaxBoardAttempts; ++attempt) {
        ForEachField([](const std::shared_ptr<TBoardField>& field) {
            field->SetState(kBlankState);
            field->SetMark(kMarkNone);
        });
        m_palette = ThemePalette(theme);
        const auto paletteSize = static_cast<int32_t>(m_palette.size());
        int32_t placed = 0;
        int32_t coloured = 0;
        while (target > 0 && placed < target) {
            PlaceSegment(m_palette[std::size_t(DrawRandomNumber() % paletteSize)], placed);
            // Every fourth coloured segment is followed by an empty one.
            if (++coloured > 3) {
                PlaceSegment(kBlankState, placed);
                coloured = 0;
            }
        }
        if (DrawRandomNumber() % 100 + 1 < s.InversionProbability)
            ForEachField([this](const std::shared_ptr<TBoardField>& field) { InvertField(*field); });
        RefreshAllLines();

        bool solved = solver.Solve({.noFrameTicks = noFrameTicks, .stopAtFullyMarkedLine = true});
        for (int32_t round = 0; !solved && round < kRepairRoundsPerField * width * height; ++round) {
            std::vector<std::shared_ptr<TBoardField>> undecided;
            ForEachField([&undecided](const std::shared_ptr<TBoardField>& field) {
                if (field->CanBeEmpty() == field->CanBeGem())
                    undecided.push_back(field);
            });
            Shuffle(undecided, shuffle);
            for (std::size_t i = 0; i < undecided.size() / 2 + 1 && i < undecided.size(); ++i) {
                TBoardField& field = *undecided[i];
                field.SetState(field.GetState() == kBlankState
                                   ? m_palette[std::size_t(DrawRandomNumber() % paletteSize)]
                                   : kBlankState);
            }
            RefreshAllLines();
            solved = solver.Solve({.noFrameTicks = noFrameTicks, .stopAtFullyMarkedLine = true});
        }
        const int32_t blanks = CountBlankFields();
        if (solved && blanks > 0 && blanks < width * height) {
            ForEachField([](const std::shared_ptr<TBoardField>& field) { field->SetSolverMarkByte(0, 2); });
            solver.CopyStatistics(statistics);
            return true;
        }
    }
    LogRefusal("no board of " + std::to_string(width) + " x " + std::to_string(height) + " came together in " +
               std::to_string(kMaxBoardAttempts) + " attempts");
    return false;
}

} // namespace NoNo
