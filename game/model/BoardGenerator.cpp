// The board's puzzle generator: random segments of gem colours, then random changes of undecided
// fields until the line solver solves the board.
#include "game/model/BoardGenerator.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/foundation/BlowFish.h"
#include "engine/foundation/LogFile.h"
#include "game/model/Board.h"
#include "game/model/BoardGeneratorGrid.h"
#include "game/model/LevelText.h"
#include "game/model/NonoSolver.h"
#include "game/model/RowHint.h"

namespace NoNo {

namespace {

// Whole boards drawn before the generator gives up, and repair rounds per board.
constexpr int32_t kMaxBoardAttempts = 200;
constexpr int32_t kRepairRoundsPerField = 4;

std::vector<TFieldState> ThemePalette(int32_t theme)
{
    using enum TFieldState;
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

// What a repair does to a field: a blank field takes a colour of the palette, any other turns blank.
TFieldState ToggledState(TFieldState state, const std::vector<TFieldState>& palette)
{
    if (state != TFieldState::Blank)
        return TFieldState::Blank;
    return palette[std::size_t(DrawRandomNumber() % static_cast<int32_t>(palette.size()))];
}

// A fresh attempt: every field blank and unmarked, the theme's palette, then random segments until
// the target of painted steps is reached.
void PaintRandomSegments(TBoard& board, int32_t theme, int32_t target)
{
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
        // Every fourth coloured segment is followed by an empty one.
        if (++coloured > 3) {
            board.PlaceSegment(TFieldState::Blank, placed);
            coloured = 0;
        }
    }
}

// A hint works out its slack the first time a solve scores its line and keeps that figure through
// every later change of the line; the solver's order of lines, and with it its statistics, follow
// it. A solve scores every line, except that on a board of all gems or no gems at all it scores
// only the rows. The repair on the grid scores no line, so the board's hints are made to work
// out their slack at the moments a repair that solved on the fields would have had them do it.
class TSlackKeeper
{
public:
    // Before the first solve of an attempt, with the board's hints built.
    void BeforeFirstSolve(TBoard& board)
    {
        for (const std::shared_ptr<TBoardRow>& row : board.GetRowLines())
            row->GetHint()->GetSlack();
        if (m_columnsPending && board.CountGems() > 0 && board.CountGems() < board.GetCellCount())
            SettleColumns(board);
    }
    // Before a solve of the grid after a repair round.
    void BeforeSolve(TBoard& board, const TBoardGeneratorGrid& grid, const std::vector<TFieldState>& states)
    {
        if (!m_columnsPending || grid.IsUniform())
            return;
        WriteStates(board, states);
        board.RefreshAllLines();
        SettleColumns(board);
    }
    static void WriteStates(TBoard& board, const std::vector<TFieldState>& states)
    {
        std::size_t next = 0;
        board.ForEachField([&](const std::shared_ptr<TBoardField>& field) { field->SetState(states[next++]); });
    }

private:
    void SettleColumns(TBoard& board)
    {
        for (const std::shared_ptr<TBoardRow>& column : board.GetColumnLines())
            column->GetHint()->GetSlack();
        m_columnsPending = false;
    }

    bool m_columnsPending = true;
};

// Changes random undecided fields until the board solves by lines or the rounds run out, on the
// grid, then writes the fields' states back to the board (its hints are not rebuilt). The changes
// and the random numbers they draw are those of a repair on the fields themselves, round by
// round. Returns the rounds spent.
int32_t RepairOnGrid(TBoard& board, TBoardGeneratorGrid& grid, TSlackKeeper& slacks, GFX::TMSVCRandomGenerator& shuffle,
                     int32_t maxRounds)
{
    std::vector<TFieldState> states;
    std::vector<uint8_t> broken;
    board.ForEachField([&](const std::shared_ptr<TBoardField>& field) {
        grid.SetGem(states.size(), field->IsGem());
        states.push_back(field->GetState());
        broken.push_back(field->IsBroken() ? 1 : 0);
    });
    std::vector<std::size_t> undecided;
    bool solved = grid.Solve(undecided);
    int32_t rounds = 0;
    for (; !solved && rounds < maxRounds; ++rounds) {
        Shuffle(undecided, shuffle);
        for (std::size_t i = 0; i < undecided.size() / 2 + 1 && i < undecided.size(); ++i) {
            const std::size_t field = undecided[i];
            states[field] = ToggledState(states[field], board.GetPalette());
            grid.SetGem(field, broken[field] == 0 && TBoardField::IsGemState(states[field]));
        }
        slacks.BeforeSolve(board, grid, states);
        solved = grid.Solve(undecided);
    }
    TSlackKeeper::WriteStates(board, states);
    return rounds;
}

} // namespace

TBoardGenerator::TBoardGenerator(TBoard& board, uint32_t shuffleSeed) : m_board(board), m_shuffleSeed(shuffleSeed) {}

void TBoardGenerator::PlaceSegment(TFieldState state, int32_t& placed)
{
    const int32_t width = m_board.GetWidth();
    const int32_t height = m_board.GetHeight();
    int32_t x = DrawRandomNumber() % width;
    int32_t y = DrawRandomNumber() % height;
    const TLevelSettings& settings = m_board.GetSettings();
    const int32_t length =
        settings.MinLineLength + DrawRandomNumber() % (settings.MaxLineLength - settings.MinLineLength + 1);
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
        m_board.GetField(x, y)->SetState(state);
        x += dx;
        y += dy;
    }
}

bool TBoardGenerator::GenerateRandomPuzzle(TSolverStatistics& statistics, bool noFrameTicks, int32_t theme)
{
    const int32_t width = m_board.GetWidth();
    const int32_t height = m_board.GetHeight();
    const TLevelSettings& s = m_board.GetSettings();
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

    TNonoSolver solver(&m_board);
    solver.SearchWithPositionTable();
    GFX::TMSVCRandomGenerator shuffle(m_shuffleSeed);
    TBoardGeneratorGrid grid(width, height);
    TSlackKeeper slacks;
    const int32_t target = (width * s.MinFillRate * height) / 100;
    const int32_t maxRounds = kRepairRoundsPerField * width * height;
    for (int32_t attempt = 0; attempt < kMaxBoardAttempts; ++attempt) {
        PaintRandomSegments(m_board, theme, target);
        if (DrawRandomNumber() % 100 + 1 < s.InversionProbability)
            m_board.ForEachField([this](const std::shared_ptr<TBoardField>& field) { m_board.InvertField(*field); });
        m_board.RefreshAllLines();
        slacks.BeforeFirstSolve(m_board);
        const int32_t rounds = RepairOnGrid(m_board, grid, slacks, shuffle, maxRounds);
        m_board.RefreshAllLines();
        // The grid has found the board that solves; the fields' own solve gives its knowledge and
        // its statistics. Should the two ever disagree, the repair goes on here on the fields.
        bool solved = solver.Solve({.noFrameTicks = noFrameTicks, .stopAtFullyMarkedLine = true});
        for (int32_t round = rounds; !solved && round < maxRounds; ++round) {
            std::vector<std::shared_ptr<TBoardField>> undecided;
            m_board.ForEachField([&undecided](const std::shared_ptr<TBoardField>& field) {
                if (field->CanBeEmpty() == field->CanBeGem())
                    undecided.push_back(field);
            });
            Shuffle(undecided, shuffle);
            for (std::size_t i = 0; i < undecided.size() / 2 + 1 && i < undecided.size(); ++i) {
                TBoardField& field = *undecided[i];
                field.SetState(ToggledState(field.GetState(), m_board.GetPalette()));
            }
            m_board.RefreshAllLines();
            solved = solver.Solve({.noFrameTicks = noFrameTicks, .stopAtFullyMarkedLine = true});
        }
        const int32_t blanks = m_board.CountBlankFields();
        if (solved && blanks > 0 && blanks < width * height) {
            m_board.ForEachField([](const std::shared_ptr<TBoardField>& field) { field->SetSolverMarkByte(0, 2); });
            solver.CopyStatistics(statistics);
            return true;
        }
    }
    LogRefusal("no board of " + std::to_string(width) + " x " + std::to_string(height) + " came together in " +
               std::to_string(kMaxBoardAttempts) + " attempts");
    return false;
}

void TBoard::PlaceSegment(TFieldState state, int32_t& placed)
{
    TBoardGenerator(*this, m_shuffleSeed).PlaceSegment(state, placed);
}

bool TBoard::GenerateRandomPuzzle(TSolverStatistics& statistics, bool noFrameTicks, int32_t theme)
{
    return TBoardGenerator(*this, m_shuffleSeed).GenerateRandomPuzzle(statistics, noFrameTicks, theme);
}

} // namespace NoNo
