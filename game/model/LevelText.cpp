/*
 * Writes a board as level text and reads such a text back. BuildLevelText appends the items in a
 * fixed order; ReadLevelText takes them in the same order through TLevelTextReader, whose position
 * moves forward over the text. Both go through the one table of SettingItems, which keeps the
 * order of those settings the same on both sides. Reading collects everything in local variables
 * first and changes the board only after the end of the text has been checked.
 */
#include "game/model/LevelText.h"

#include <array>
#include <charconv>
#include <vector>

#include "game/model/Board.h"

namespace NoNo {

namespace {

// Unlike std::isspace, this does not depend on the locale and can take negative char values.
bool IsItemSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Reads the items of a level text in order; any whitespace may stand between items. A cell code is
// one byte, and some codes older files hold are whitespace bytes themselves (the tab, the line feed,
// the carriage return …): a cell that stands alone on its line, as every writer puts it, is taken by
// its position, whatever byte it is; elsewhere the cell is the next byte that is not whitespace.
class TLevelTextReader
{
public:
    explicit TLevelTextReader(std::string_view text) : m_text(text) {}

    int32_t ReadNumber(const char* what)
    {
        // from_chars skips no whitespace itself. It takes a leading minus but no plus, and stops
        // at the first byte that is no digit, so the line end after a number stays unread, which
        // ReadCellByte counts on for the first cell.
        SkipSpace();
        const char* begin = m_text.data() + m_pos;
        const char* end = m_text.data() + m_text.size();
        // Parsing into 64 bits lets 3000000000 be read and then refused as out of range; numbers
        // too big even for that come back as result_out_of_range.
        int64_t value = 0;
        const auto [stop, error] = std::from_chars(begin, end, value);
        if (error == std::errc::result_out_of_range ||
            (error == std::errc() && (value < INT32_MIN || value > INT32_MAX)))
            throw TLevelLoadError(std::string("level text: ") + what + " is out of range");
        if (error != std::errc())
            throw TLevelLoadError(std::string("level text: ") + what +
                                  (m_pos >= m_text.size() ? " is missing" : " is not a number"));
        m_pos += static_cast<std::size_t>(stop - begin);
        return static_cast<int32_t>(value);
    }

    int32_t ReadInRange(const char* what, int32_t low, int32_t high)
    {
        const int32_t value = ReadNumber(what);
        if (value < low || value > high)
            throw TLevelLoadError(std::string("level text: ") + what + " " + std::to_string(value) + " is not within " +
                                  std::to_string(low) + " … " + std::to_string(high));
        return value;
    }

    int8_t ReadCellByte()
    {
        const std::size_t lineEnd = LineEndLength(m_pos);
        // With "\n\t\n" ahead, the line end is stepped over and the tab is the cell, since another
        // line end follows it. Skipping whitespace instead would swallow the tab and take a later
        // byte. The cell's own line end stays unread, ready for the next call.
        if (lineEnd > 0 && m_pos + lineEnd < m_text.size() && LineEndLength(m_pos + lineEnd + 1) > 0) {
            m_pos += lineEnd;
        } else {
            SkipSpace();
            if (m_pos >= m_text.size())
                throw TLevelLoadError("level text: the cells end early");
        }
        // Going through unsigned char keeps the bit pattern whether char is signed or not: byte
        // 200 becomes -56.
        const auto code = static_cast<int8_t>(static_cast<unsigned char>(m_text[m_pos]));
        ++m_pos;
        return code;
    }

    // Trailing whitespace is allowed, such as the line feed DecipherLevelText adds. A version 4
    // text with marks that is read without them fails here at the latest: its first mark is taken
    // for the goal and the rest is left over.
    void ExpectEnd()
    {
        SkipSpace();
        if (m_pos != m_text.size())
            throw TLevelLoadError(
                "level text: unexpected data after the last item (written with marks, read without?)");
    }

private:
    void SkipSpace()
    {
        while (m_pos < m_text.size() && IsItemSpace(m_text[m_pos]))
            ++m_pos;
    }

    // The length of the line end at the position: 1 for "\n", 2 for "\r\n" (as editors on other
    // systems leave it), 0 for anything else.
    std::size_t LineEndLength(std::size_t at) const
    {
        if (at < m_text.size() && m_text[at] == '\n')
            return 1;
        if (at + 1 < m_text.size() && m_text[at] == '\r' && m_text[at + 1] == '\n')
            return 2;
        return 0;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
};

// The settings in the order of the level text (items 7 to 38); switches are bytes.
struct TSettingItem
{
    const char* name;
    // One of the two member pointers is set and the other null; the loops test number and use
    // switchValue when it is null.
    int32_t TLevelSettings::*number;
    uint8_t TLevelSettings::*switchValue;
};

const std::array<TSettingItem, 32>& SettingItems()
{
    using S = TLevelSettings;
    // The order is the file format: moving or inserting an entry shifts the meaning of the values
    // after it in existing files. The trap autosolve mode and the goal are handled apart, because
    // older versions lack them.
    static const std::array<TSettingItem, 32> items = {{
        {"TotalTime", &S::TotalTime, nullptr},
        {"ScorePerGem", &S::ScorePerGem, nullptr},
        {"ScorePerTrap", &S::ScorePerTrap, nullptr},
        {"TimePenaltyBase", &S::TimePenaltyBase, nullptr},
        {"TimePenaltyMultiplicator", &S::TimePenaltyMultiplicator, nullptr},
        {"GemBrokenPenaltyBase", &S::GemBrokenPenaltyBase, nullptr},
        {"UnlistedValue", &S::UnlistedValue, nullptr},
        {"TimeCombosOn", nullptr, &S::TimeCombosOn},
        {"TimePerGemOrTrap", &S::TimePerGemOrTrap, nullptr},
        {"TimeComboBase", &S::TimeComboBase, nullptr},
        {"TimeComboMultiplicator", &S::TimeComboMultiplicator, nullptr},
        {"TimeComboMode", &S::TimeComboMode, nullptr},
        {"RowCombosOn", nullptr, &S::RowCombosOn},
        {"RowComboBase", &S::RowComboBase, nullptr},
        {"RowComboMultiplicator", &S::RowComboMultiplicator, nullptr},
        {"RowComboMode", &S::RowComboMode, nullptr},
        {"PaintMaxTime", &S::PaintMaxTime, nullptr},
        {"PaintCombosOn", nullptr, &S::PaintCombosOn},
        {"PaintComboBase", &S::PaintComboBase, nullptr},
        {"PaintComboMultiplicator", &S::PaintComboMultiplicator, nullptr},
        {"PaintComboMode", &S::PaintComboMode, nullptr},
        {"AllInfoCombosOn", nullptr, &S::AllInfoCombosOn},
        {"AllInfoComboBase", &S::AllInfoComboBase, nullptr},
        {"AllInfoComboMultiplicator", &S::AllInfoComboMultiplicator, nullptr},
        {"AllInfoComboMode", &S::AllInfoComboMode, nullptr},
        {"RowMode", &S::RowMode, nullptr},
        {"GameMode", &S::GameMode, nullptr},
        {"MinLineLength", &S::MinLineLength, nullptr},
        {"MaxLineLength", &S::MaxLineLength, nullptr},
        {"InversionProbability", &S::InversionProbability, nullptr},
        {"MinFillRate", &S::MinFillRate, nullptr},
        {"FullRowCompletionBonus", &S::FullRowCompletionBonus, nullptr},
    }};
    return items;
}

void AppendItem(std::string& text, int64_t value)
{
    text += std::to_string(value);
    text += '\n';
}

} // namespace

std::string BuildLevelText(const TBoard& board, bool withMarks)
{
    const int32_t width = board.GetWidth();
    const int32_t height = board.GetHeight();
    std::string text;
    AppendItem(text, kLevelTextVersion);
    AppendItem(text, width);
    AppendItem(text, height);
    AppendItem(text, board.GetRecordedPosition().x);
    AppendItem(text, board.GetRecordedPosition().y);
    // Column by column: a board of 2 columns and 3 rows gives (0,0), (0,1), (0,2), (1,0), (1,1),
    // (1,2). Each code is a raw byte, not a number in digits.
    for (int32_t x = 0; x < width; ++x)
        for (int32_t y = 0; y < height; ++y) {
            text += static_cast<char>(board.GetField(x, y)->GetStateFileCode());
            text += '\n';
        }
    const TLevelSettings& settings = board.GetSettings();
    // Any switch value but 0 is written as 1, because the reader refuses other numbers.
    for (const TSettingItem& item : SettingItems())
        AppendItem(text, item.number != nullptr ? settings.*item.number : (settings.*item.switchValue != 0 ? 1 : 0));
    AppendItem(text, settings.TrapAutosolveMode);
    if (withMarks)
        for (int32_t x = 0; x < width; ++x)
            for (int32_t y = 0; y < height; ++y)
                AppendItem(text, FieldMarkNumber(board.GetField(x, y)->GetMark()));
    text += std::to_string(settings.Goal);
    return text;
}

void ReadLevelText(TBoard& board, std::string_view text, bool withMarks)
{
    TLevelTextReader reader(text);
    const int32_t version = reader.ReadInRange("the format version", 1, kLevelTextVersion);
    const int32_t maxSide = withMarks ? kMaxSuspendedSide : kMaxLevelSide;
    const int32_t width = reader.ReadInRange("the number of columns", 1, maxSide);
    const int32_t height = reader.ReadInRange("the number of rows", 1, maxSide);
    const int32_t positionX = reader.ReadNumber("the board position x");
    const int32_t positionY = reader.ReadNumber("the board position y");

    // At most 128 × 128 = 16384 cells, as both sides are checked above.
    const std::size_t cellCount = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<TFieldState> states(cellCount);
    for (std::size_t i = 0; i < cellCount; ++i) {
        const int8_t code = reader.ReadCellByte();
        const TFieldState state = TBoardField::DecodeStateFileCode(code);
        if (!IsKnownFieldState(state))
            throw TLevelLoadError("level text: cell " + std::to_string(i) + " has the code " +
                                  std::to_string(static_cast<unsigned char>(code)) + ", which names no field state");
        states[i] = state;
    }

    // Starting from a copy of the board's settings lets an item that the version lacks keep its
    // value.
    TLevelSettings settings = board.GetSettings();
    for (const TSettingItem& item : SettingItems()) {
        if (item.number != nullptr)
            settings.*item.number = reader.ReadNumber(item.name);
        else
            settings.*item.switchValue = static_cast<uint8_t>(reader.ReadInRange(item.name, 0, 1));
    }
    if (settings.GameMode < 0 || settings.GameMode >= kGameModeCount)
        throw TLevelLoadError("level text: the game mode " + std::to_string(settings.GameMode) + " does not exist");
    if (version > 1)
        settings.TrapAutosolveMode = reader.ReadNumber("TrapAutosolveMode");

    std::vector<TFieldMark> marks;
    if (withMarks) {
        marks.resize(cellCount);
        for (std::size_t i = 0; i < cellCount; ++i)
            marks[i] = FieldMarkFromNumber(reader.ReadInRange("a mark", FieldMarkNumber(TFieldMark::Covered),
                                                              FieldMarkNumber(TFieldMark::Warning)));
    }
    // The marks stand between the autosolve mode and the goal, so the order of these steps is
    // fixed.
    if (version > 3)
        settings.Goal = reader.ReadNumber("Goal");
    // The last check: an error raised up to here leaves the board as it was.
    reader.ExpectEnd();

    // The size comes first, since the cells are then reached by their index in the resized board.
    board.Resize(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    board.SetRecordedPosition(GFX::TMyPoint(positionX, positionY));
    for (std::size_t i = 0; i < cellCount; ++i)
        board.GetFieldByIndex(static_cast<int32_t>(i))->SetState(states[i]);
    board.GetSettings() = settings;
    // Without marks the vector is empty and this loop does nothing.
    for (std::size_t i = 0; i < marks.size(); ++i)
        board.GetFieldByIndex(static_cast<int32_t>(i))->SetMark(marks[i]);
    board.RefreshAllLines();
}

} // namespace NoNo
