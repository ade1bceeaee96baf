#pragma once

#include <cstdint>

namespace NoNo {

// The content of a field: a gem colour, or one of the three blank (cursed) states, which behave
// alike and differ only in the byte a level file keeps them as ('#', '$' and '*'). The numbers are
// those of level files, themes' palettes and the editor's brushes.
enum class TFieldState : int32_t
{
    Unset = -1, // only ever handed in: stored as Blank
    LightGreen = 0,
    Red = 1,
    Orange = 2,
    Yellow = 3,
    Blue = 4,
    White = 5,
    Black = 6,
    Blank = 7, // the state of a new field
    BlankDollar = 8,
    LightBlue = 9,
    Purple = 10,
    Pink = 11,
    Brown = 12,
    DarkGreen = 13,
    BlankStar = 14,
    LightGrey = 15,
    DarkGrey = 16,
    VeryDarkGrey = 17,
};
constexpr int32_t kFieldStateCount = 18;
// The state a number of a level file, a palette or a brush stands for, and back.
constexpr TFieldState FieldStateFromNumber(int32_t number)
{
    return static_cast<TFieldState>(number);
}
constexpr int32_t FieldStateNumber(TFieldState state)
{
    return static_cast<int32_t>(state);
}
// Whether the state is one of the table's (Unset and numbers past it are not).
constexpr bool IsKnownFieldState(TFieldState state)
{
    return FieldStateNumber(state) >= 0 && FieldStateNumber(state) < kFieldStateCount;
}

// The player's mark on a field; suspended games keep the number.
enum class TFieldMark : int32_t
{
    Covered = -1, // not marked yet
    Empty = 0,    // smashed as a cursed field
    Gem = 1,      // uncovered as a gem
    Warning = 2,  // the player's reminder that the field is cursed
};
constexpr TFieldMark FieldMarkFromNumber(int32_t number)
{
    return static_cast<TFieldMark>(number);
}
constexpr int32_t FieldMarkNumber(TFieldMark mark)
{
    return static_cast<int32_t>(mark);
}

} // namespace NoNo
