#pragma once

// A level as the level tools see it: the field states of the board, column by column (field (x, y)
// at x * height + y, as the game indexes its fields), and the settings block the level text carries.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/levelart/Palette.h"

namespace LevelArt {

// The level settings with the game's defaults, members in the game's order.
struct LevelSettings
{
    std::int32_t GameMode = 0;
    std::int32_t TotalTime = 1200;
    std::int32_t ScorePerGem = 50;
    std::int32_t ScorePerTrap = 25;
    std::int32_t TimePenaltyBase = 60;
    std::int32_t TimePenaltyMultiplicator = 2000;
    std::int32_t GemBrokenPenaltyBase = 200;
    std::int32_t UnlistedValue = 2000;
    std::int32_t Goal = 10;
    std::int32_t TimeCombosOn = 0;
    std::int32_t TimePerGemOrTrap = 5000;
    std::int32_t TimeComboMode = 0;
    std::int32_t TimeComboBase = 10;
    std::int32_t TimeComboMultiplicator = 2000;
    std::int32_t RowCombosOn = 0;
    std::int32_t RowComboMode = 0;
    std::int32_t RowComboBase = 10;
    std::int32_t RowComboMultiplicator = 2000;
    std::int32_t PaintCombosOn = 0;
    std::int32_t PaintComboMode = 0;
    std::int32_t PaintMaxTime = 1000;
    std::int32_t PaintComboBase = 10;
    std::int32_t PaintComboMultiplicator = 2000;
    std::int32_t AllInfoCombosOn = 0;
    std::int32_t AllInfoComboMode = 0;
    std::int32_t RowMode = 1;
    std::int32_t AllInfoComboBase = 50;
    std::int32_t AllInfoComboMultiplicator = 2000;
    std::int32_t FullRowCompletionBonus = 0;
    std::int32_t MinLineLength = 3;
    std::int32_t MaxLineLength = 5;
    std::int32_t InversionProbability = 0;
    std::int32_t MinFillRate = 70;
    std::int32_t TrapAutosolveMode = 0;

    bool operator==(const LevelSettings&) const = default;

    // Sets a member by its name; false for a name the block does not have.
    bool Set(std::string_view name, std::int32_t value);
};

class LevelBoard
{
public:
    LevelBoard() = default;
    LevelBoard(int width, int height, int state = kEmptyState);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int State(int x, int y) const { return m_states[Index(x, y)]; }
    void SetState(int x, int y, int state) { m_states[Index(x, y)] = state; }
    bool IsGem(int x, int y) const { return IsGemState(State(x, y)); }
    int CountGems() const;
    const std::vector<int>& States() const { return m_states; }

    bool operator==(const LevelBoard&) const = default;

private:
    std::size_t Index(int x, int y) const { return std::size_t(x) * std::size_t(m_height) + std::size_t(y); }

    int m_width = 0;
    int m_height = 0;
    std::vector<int> m_states;
};

struct Level
{
    LevelBoard board;
    LevelSettings settings;
};

// The plain level text (format 4, without marks) as the game's level writer builds it before the
// level file wraps it: items separated by line feeds, one raw byte per field.
std::string WriteLevelText(const Level& level);

// Reads a plain level text back. Stricter than the game's reader: any malformed, truncated or
// out-of-range item gives nothing and an explanation in *error.
std::optional<Level> ParseLevelText(std::string_view text, std::string* error = nullptr);

} // namespace LevelArt
