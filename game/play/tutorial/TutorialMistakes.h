#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace NoNo {

class TBoard;
class TBoardField;
class TBoardRow;

enum class TTutorialKind
{
    Full,    // the whole course in one go
    TwoPart, // the tutorial that leads a new player into the quest
};

// What finishes the task of a tutorial step.
enum TTutorialTask : int32_t
{
    ttUncoverGems = 0,
    ttSmashTraps = 1,
    ttSolveLine = 2,
    ttTakeHammer = 3,
};

// How the tutorials answer the player's moves in words: the action line after a correct move, the
// explanation popup after a wrong one.
class TTutorialMistakes
{
public:
    enum class TAfter
    {
        Nothing,
        HighlightHandButton,
        HighlightHammerButton,
    };
    struct TAnswer
    {
        std::string text;
        TAfter after = TAfter::Nothing;
    };

    // The page text with its action part rewritten; nothing when there is nothing to say.
    static std::optional<std::string> UpdateActionLine(const std::string& pageText, int32_t taskKind,
                                                       const TBoardRow& taskLine);
    // A gem smashed with the hammer; nothing at steps without an explanation.
    static std::optional<TAnswer> GemSmashed(TTutorialKind kind, int32_t step, const TBoardField& field,
                                             const TBoard& board);
    // A cursed field uncovered with the hand.
    static std::optional<TAnswer> TrapTriggered(TTutorialKind kind, int32_t step, const TBoardField& field,
                                                const TBoard& board);
    static std::string SolvedFieldClicked(const TBoardField& field);
    // The field's index counted column by column.
    static int32_t LinearIndex(const TBoardField& field, const TBoard& board);
};

} // namespace NoNo
