/*
 * Writes a level as text, reads it back, and sets level settings by name. Two tables of member
 * pointers drive the settings: one maps names to members, the other fixes the order in the text,
 * and both the writer and the parser loop over the latter, so they stay in step. The text holds
 * the version, the size, the position, one byte per field, the settings and last the goal. A parse
 * either gives a complete level or nothing.
 */
#include "tools/levelart/LevelBoard.h"

#include <charconv>
#include <utility>

namespace LevelArt {
namespace {

using Member = std::int32_t LevelSettings::*;

// Set finds only members listed in kMembers, so a new setting cannot be named in a catalogue until
// it has an entry there. To be saved as well, it needs a place in kTextOrder, which changes the
// text format.
struct NamedMember
{
    std::string_view name;
    Member member;
};

// Every member by name, in the block's order.
constexpr NamedMember kMembers[] = {
    {"GameMode", &LevelSettings::GameMode},
    {"TotalTime", &LevelSettings::TotalTime},
    {"ScorePerGem", &LevelSettings::ScorePerGem},
    {"ScorePerTrap", &LevelSettings::ScorePerTrap},
    {"TimePenaltyBase", &LevelSettings::TimePenaltyBase},
    {"TimePenaltyMultiplicator", &LevelSettings::TimePenaltyMultiplicator},
    {"GemBrokenPenaltyBase", &LevelSettings::GemBrokenPenaltyBase},
    {"UnlistedValue", &LevelSettings::UnlistedValue},
    {"Goal", &LevelSettings::Goal},
    {"TimeCombosOn", &LevelSettings::TimeCombosOn},
    {"TimePerGemOrTrap", &LevelSettings::TimePerGemOrTrap},
    {"TimeComboMode", &LevelSettings::TimeComboMode},
    {"TimeComboBase", &LevelSettings::TimeComboBase},
    {"TimeComboMultiplicator", &LevelSettings::TimeComboMultiplicator},
    {"RowCombosOn", &LevelSettings::RowCombosOn},
    {"RowComboMode", &LevelSettings::RowComboMode},
    {"RowComboBase", &LevelSettings::RowComboBase},
    {"RowComboMultiplicator", &LevelSettings::RowComboMultiplicator},
    {"PaintCombosOn", &LevelSettings::PaintCombosOn},
    {"PaintComboMode", &LevelSettings::PaintComboMode},
    {"PaintMaxTime", &LevelSettings::PaintMaxTime},
    {"PaintComboBase", &LevelSettings::PaintComboBase},
    {"PaintComboMultiplicator", &LevelSettings::PaintComboMultiplicator},
    {"AllInfoCombosOn", &LevelSettings::AllInfoCombosOn},
    {"AllInfoComboMode", &LevelSettings::AllInfoComboMode},
    {"RowMode", &LevelSettings::RowMode},
    {"AllInfoComboBase", &LevelSettings::AllInfoComboBase},
    {"AllInfoComboMultiplicator", &LevelSettings::AllInfoComboMultiplicator},
    {"FullRowCompletionBonus", &LevelSettings::FullRowCompletionBonus},
    {"MinLineLength", &LevelSettings::MinLineLength},
    {"MaxLineLength", &LevelSettings::MaxLineLength},
    {"InversionProbability", &LevelSettings::InversionProbability},
    {"MinFillRate", &LevelSettings::MinFillRate},
    {"TrapAutosolveMode", &LevelSettings::TrapAutosolveMode},
};

// The settings items of the level text, in the text's order (which is not the block's).
constexpr Member kTextOrder[] = {
    &LevelSettings::TotalTime,
    &LevelSettings::ScorePerGem,
    &LevelSettings::ScorePerTrap,
    &LevelSettings::TimePenaltyBase,
    &LevelSettings::TimePenaltyMultiplicator,
    &LevelSettings::GemBrokenPenaltyBase,
    &LevelSettings::UnlistedValue,
    &LevelSettings::TimeCombosOn,
    &LevelSettings::TimePerGemOrTrap,
    &LevelSettings::TimeComboBase,
    &LevelSettings::TimeComboMultiplicator,
    &LevelSettings::TimeComboMode,
    &LevelSettings::RowCombosOn,
    &LevelSettings::RowComboBase,
    &LevelSettings::RowComboMultiplicator,
    &LevelSettings::RowComboMode,
    &LevelSettings::PaintMaxTime,
    &LevelSettings::PaintCombosOn,
    &LevelSettings::PaintComboBase,
    &LevelSettings::PaintComboMultiplicator,
    &LevelSettings::PaintComboMode,
    &LevelSettings::AllInfoCombosOn,
    &LevelSettings::AllInfoComboBase,
    &LevelSettings::AllInfoComboMultiplicator,
    &LevelSettings::AllInfoComboMode,
    &LevelSettings::RowMode,
    &LevelSettings::GameMode,
    &LevelSettings::MinLineLength,
    &LevelSettings::MaxLineLength,
    &LevelSettings::InversionProbability,
    &LevelSettings::MinFillRate,
    &LevelSettings::FullRowCompletionBonus,
    &LevelSettings::TrapAutosolveMode,
};

// A field's byte in the text: the state below 7, else the state plus 28 (7 is '#').
char CellByte(int state)
{
    // The shift keeps field bytes clear of white space: state 9 would be a tab, but is written as
    // 37, '%'. The lowest shifted byte is 35, above the space at 32.
    return char(state < 7 ? state : state + 28);
}

std::optional<int> StateOfCellByte(unsigned char byte)
{
    // Undoes CellByte: byte 35 gives 35 - 28 = 7 and byte 42 gives 14.
    const int state = byte < 7 ? int(byte) : int(byte) - 28;
    // 7, 8 and 14 are the three empty states; only level files tell them apart.
    if (state == kEmptyState || state == 8 || state == 14 || IsGemState(state))
        return state;
    return std::nullopt;
}

bool IsTextSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Reads items one after another from a view, which must outlive the reader. White space before an
// item is skipped, whatever its kind or length.
class TextReader
{
public:
    explicit TextReader(std::string_view text) : m_text(text) {}

    // Takes everything up to the next white space and accepts it only if all of it is a number, so
    // "12a" fails. The 64-bit result lets callers see values that are too large for 32 bits.
    std::optional<std::int64_t> Number()
    {
        SkipSpace();
        const std::size_t start = m_pos;
        while (m_pos < m_text.size() && !IsTextSpace(m_text[m_pos]))
            ++m_pos;
        std::int64_t value = 0;
        const char* first = m_text.data() + start;
        const char* last = m_text.data() + m_pos;
        const auto [end, error] = std::from_chars(first, last, value);
        if (start == m_pos || error != std::errc() || end != last)
            return std::nullopt;
        return value;
    }

    // Takes exactly one byte, so fields need no separator between them: "##" reads as two fields.
    std::optional<unsigned char> Byte()
    {
        SkipSpace();
        if (m_pos >= m_text.size())
            return std::nullopt;
        return static_cast<unsigned char>(m_text[m_pos++]);
    }

    bool AtEnd()
    {
        SkipSpace();
        return m_pos >= m_text.size();
    }

private:
    // Cell bytes 0x00..0x06 are not white space, so skipping never eats a field.
    void SkipSpace()
    {
        while (m_pos < m_text.size() && IsTextSpace(m_text[m_pos]))
            ++m_pos;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
};

// Returns the empty result so that a caller can report and leave in one statement. The message is
// dropped when the caller passed null, and on success the caller's string is left as it was.
std::optional<Level> Fail(std::string* error, std::string message)
{
    if (error)
        *error = std::move(message);
    return std::nullopt;
}

} // namespace

// Names must match exactly, including case. An unknown name changes nothing and returns false,
// which SettingsPatch::Parse uses to reject it.
bool LevelSettings::Set(std::string_view name, std::int32_t value)
{
    for (const NamedMember& entry : kMembers) {
        if (entry.name == name) {
            this->*entry.member = value;
            return true;
        }
    }
    return false;
}

// Neither side may be negative: the cast to std::size_t would turn it into a huge count. Casting
// before multiplying keeps the product out of int range limits.
LevelBoard::LevelBoard(int width, int height, int state)
    : m_width(width), m_height(height), m_states(std::size_t(width) * std::size_t(height), state)
{
}

int LevelBoard::CountGems() const
{
    int count = 0;
    for (int state : m_states)
        count += IsGemState(state) ? 1 : 0;
    return count;
}

std::string WriteLevelText(const Level& level)
{
    const LevelBoard& board = level.board;
    // The two zeros are the board position, which the format requires but a Level does not hold.
    std::string text = "4\n" + std::to_string(board.Width()) + "\n" + std::to_string(board.Height()) + "\n0\n0\n";
    // The parser fills column by column, from the top row down, so States() has to yield the
    // fields in that order. State 0 is written as a zero byte, so the text must be passed on with
    // its length, not as a C string.
    for (int state : board.States()) {
        text += CellByte(state);
        text += '\n';
    }
    for (Member member : kTextOrder)
        text += std::to_string(level.settings.*member) + "\n";
    // Goal is the one named member missing from kTextOrder; it is written by itself at the end,
    // with no line break after it.
    text += std::to_string(level.settings.Goal);
    return text;
}

std::optional<Level> ParseLevelText(std::string_view text, std::string* error)
{
    TextReader reader(text);
    const auto version = reader.Number();
    if (!version || *version != 4)
        return Fail(error, "the text does not start with format version 4");
    const auto width = reader.Number();
    const auto height = reader.Number();
    // Checked on the 64-bit values before the casts to int below; 4294967297 would otherwise
    // become a width of 1. The limit also bounds the memory a text can ask for to 64 * 64 fields.
    if (!width || !height || *width < 1 || *height < 1 || *width > 64 || *height > 64)
        return Fail(error, "the board size is missing or outside 1..64");
    // Both must be present as numbers to keep the reader in step, but their values are not kept.
    const auto x = reader.Number();
    const auto y = reader.Number();
    if (!x || !y)
        return Fail(error, "the board position is missing");

    Level level;
    level.board = LevelBoard(int(*width), int(*height));
    for (int column = 0; column < *width; ++column) {
        for (int row = 0; row < *height; ++row) {
            const auto byte = reader.Byte();
            const auto state = byte ? StateOfCellByte(*byte) : std::nullopt;
            if (!state)
                return Fail(error, "field (" + std::to_string(column) + ", " + std::to_string(row) +
                                       ") is missing or holds no field state");
            level.board.SetState(column, row, *state);
        }
    }
    // Items carry no names, so one that is missing shifts all that follow, and the shortage shows
    // only at the end of the text.
    for (Member member : kTextOrder) {
        const auto value = reader.Number();
        if (!value || *value < INT32_MIN || *value > INT32_MAX)
            return Fail(error, "a settings item is missing or not a 32-bit number");
        level.settings.*member = std::int32_t(*value);
    }
    const auto goal = reader.Number();
    if (!goal || *goal < INT32_MIN || *goal > INT32_MAX)
        return Fail(error, "the goal is missing");
    level.settings.Goal = std::int32_t(*goal);
    // White space after the goal is accepted, anything else is not; one settings item too many is
    // caught here.
    if (!reader.AtEnd())
        return Fail(error, "the text goes on after the goal");
    return level;
}

} // namespace LevelArt
