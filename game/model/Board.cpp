// The board's grid and lines, the queries of play and the level text. The editor's operations are in
// BoardEditing.cpp, the game modes' in BoardGameModes.cpp, where the fields stand in BoardPlacement.cpp.

#include "game/model/Board.h"

#include <algorithm>
#include <random>

#include "engine/foundation/Randomizer.h"
#include "game/model/BoardLooks.h"
#include "game/model/LevelFile.h"
#include "game/model/LevelText.h"
#include "game/model/RowHint.h"

namespace NoNo {

// Draws from the engine's randomizer while one exists.
int32_t DrawRandomNumber()
{
    if (GFX::TRandomizer* randomizer = GFX::TRandomizer::GetSingleton())
        return randomizer->GetNext();
    // Tools without an engine: numbers of the same range from a private generator.
    static std::minstd_rand generator(1);
    // The result lies in 0 to 32767. The fixed seed makes the fallback numbers repeat from one
    // program run to the next.
    return static_cast<int32_t>(generator() % 32768u);
}

TBoard::TBoard() = default;

// Loads the level without its marks. An exception from the loading leaves the constructor, and
// then no board exists.
TBoard::TBoard(const std::string& levelFile)
{
    LoadLevelText(levelFile, false);
}

TBoard::~TBoard()
{
    // The view's slot takes what shows of the board away while the board is whole.
    m_screen.reset();
    m_hoveredField.reset();
    m_rowLines.clear();
    m_columnLines.clear();
    m_grid.clear();
}

// Replaces the whole grid with fresh fields; nothing of the old contents is carried over. The grid
// is stored by column, so the outer vector is x and the inner one y.
void TBoard::Resize(uint32_t columns, uint32_t rows)
{
    // The looks are told first, while the old fields are still in place.
    if (m_looks)
        m_looks->GridReplacing(*this);
    m_grid.clear();
    // The lines and the hovered field share ownership of the old fields, so clearing the grid
    // alone would keep those alive.
    m_rowLines.clear();
    m_columnLines.clear();
    m_hoveredField.reset();
    m_grid.resize(columns);
    for (auto& column : m_grid) {
        column.reserve(rows);
        for (uint32_t y = 0; y < rows; ++y)
            column.push_back(std::make_shared<TBoardField>());
    }
    // The new fields belong to no line until this call.
    RebuildLines();
}

// Builds one line for each row and each column from the fields now in the grid. The lines share
// the grid's field objects, so a change to a field is seen by both of its lines. It has to run
// again after the grid changes shape.
void TBoard::RebuildLines()
{
    m_rowLines.clear();
    m_columnLines.clear();
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    for (int32_t y = 0; y < height; ++y) {
        std::shared_ptr<TBoardRow> line = TBoardRow::Create(this, kRowLine);
        line->ReserveFields(static_cast<std::size_t>(width));
        m_rowLines.push_back(line);
        for (int32_t x = 0; x < width; ++x)
            line->AddField(GetField(x, y));
        // The hint blocks come from the line's fields, so they are built once the line is full.
        line->RebuildHintBlocks();
    }
    for (int32_t x = 0; x < width; ++x) {
        std::shared_ptr<TBoardRow> line = TBoardRow::Create(this, kColumnLine);
        line->ReserveFields(static_cast<std::size_t>(height));
        m_columnLines.push_back(line);
        for (int32_t y = 0; y < height; ++y)
            line->AddField(GetField(x, y));
        line->RebuildHintBlocks();
    }
    // Left to the end, when both the row and the column lines are complete.
    ForEachField([](const std::shared_ptr<TBoardField>& field) { field->UpdateLineIndices(); });
}

// The index is not checked; it must lie below the height for rows and below the width for columns.
std::shared_ptr<TBoardRow>& TBoard::GetLine(int32_t index, bool rows)
{
    return rows ? m_rowLines[std::size_t(index)] : m_columnLines[std::size_t(index)];
}

// Indices run down one column before moving to the next: with height 10, index 23 is column 2, row
// 3. The board must not be empty, since the height is the divisor.
std::shared_ptr<TBoardField>& TBoard::GetFieldByIndex(int32_t index)
{
    const int32_t height = GetHeight();
    return GetField(index / height, index % height);
}

// The reverse of GetFieldByIndex, found by searching the grid for the same object. Pass a field of
// this board, because 0 is also the answer when nothing matches.
int32_t TBoard::GetFieldIndex(const TBoardField& field) const
{
    const int32_t height = GetHeight();
    for (int32_t x = 0; x < GetWidth(); ++x)
        for (int32_t y = 0; y < height; ++y)
            if (GetField(x, y).get() == &field)
                return x * height + y;
    return 0;
}

// Visits the fields in index order, column by column. The callback must not resize the board,
// which would invalidate the running iteration.
void TBoard::ForEachField(const std::function<void(const std::shared_ptr<TBoardField>&)>& callback) const
{
    for (const auto& column : m_grid)
        for (const std::shared_ptr<TBoardField>& field : column)
            callback(field);
}

void TBoard::ForEachLine(const std::function<void(const std::shared_ptr<TBoardRow>&, int32_t)>& callback) const
{
    for (const std::shared_ptr<TBoardRow>& line : m_columnLines)
        callback(line, kColumnLine);
    for (const std::shared_ptr<TBoardRow>& line : m_rowLines)
        callback(line, kRowLine);
}

// Rebuilds the line's hint and flags the broken fields that reach in from either end, stopping at
// the first unbroken one. In a row of broken, broken, whole, broken, the first two get the left
// flag and the last the right one. A fully broken line gets both flags on each field. Flags are
// added here, not cleared.
void TBoard::RefreshLineHintAndEdges(const std::shared_ptr<TBoardRow>& line, int32_t orientation)
{
    line->RebuildHintBlocks();
    const auto& fields = line->GetFields();
    const uint16_t startFlag = orientation == kRowLine ? kEdgeLeft : kEdgeTop;
    const uint16_t endFlag = orientation == kRowLine ? kEdgeRight : kEdgeBottom;
    for (auto it = fields.begin(); it != fields.end() && (*it)->IsBroken(); ++it)
        (*it)->AddEdgeFlags(startFlag);
    for (auto it = fields.rbegin(); it != fields.rend() && (*it)->IsBroken(); ++it)
        (*it)->AddEdgeFlags(endFlag);
}

void TBoard::RefreshAllLines()
{
    ForEachLine([this](const std::shared_ptr<TBoardRow>& line, int32_t orientation) {
        RefreshLineHintAndEdges(line, orientation);
    });
}

int32_t TBoard::CountGems() const
{
    int32_t count = 0;
    ForEachField([&count](const std::shared_ptr<TBoardField>& field) { count += field->IsGem() ? 1 : 0; });
    return count;
}

int32_t TBoard::CountBlankFields() const
{
    int32_t count = 0;
    ForEachField([&count](const std::shared_ptr<TBoardField>& field) {
        count += field->GetState() == TFieldState::Blank ? 1 : 0;
    });
    return count;
}

bool TBoard::HasMarkedFields() const
{
    bool marked = false;
    ForEachField(
        [&marked](const std::shared_ptr<TBoardField>& field) { marked |= field->GetMark() != TFieldMark::Covered; });
    return marked;
}

bool TBoard::IsSolved() const
{
    // Without this test the loops below would find no incomplete line and call an empty board
    // solved.
    if (GetWidth() == 0 || GetHeight() == 0)
        return false;
    // With an autosolve mode for traps set, the lines are judged by their gems alone.
    const bool gemsOnly = m_settings.TrapAutosolveMode != taNoAutosolve;
    for (const std::shared_ptr<TBoardRow>& line : m_rowLines)
        if (!line->IsComplete(gemsOnly))
            return false;
    for (const std::shared_ptr<TBoardRow>& line : m_columnLines)
        if (!line->IsComplete(gemsOnly))
            return false;
    return true;
}

// Resets the caller's record, fills it with the start values from the level settings and returns
// that same record.
TBoard::TCurrentLevelProgress& TBoard::CreateLevelProgress(TCurrentLevelProgress& record, int32_t currentLevel,
                                                           int32_t cycle) const
{
    record = TCurrentLevelProgress();
    record.clean = 1;
    record.secondsLeft = m_settings.TotalTime;
    record.score = 0;
    record.gemBrokenPenalty = m_settings.GemBrokenPenaltyBase;
    record.timePenalty = m_settings.TimePenaltyBase;
    record.timeComboValue = m_settings.TimeComboBase;
    record.rowComboValue = m_settings.RowComboBase;
    record.paintComboValue = m_settings.PaintComboBase;
    if (m_settings.GameMode == gmS41_Regular) {
        // In the regular mode level 14 starts with 2 owls, level 15 with 4 and level 1000 with
        // none.
        record.owlsLeft = currentLevel < 15 ? 2 : currentLevel < 1000 ? 4 : 0;
    } else {
        record.owlsLeft = 4;
    }
    record.glueLeft = GluePortionsAtStart(m_settings.GameMode, cycle);
    return record;
}

bool TBoard::SaveLevelText(const std::string& path, bool withMarks, platform::FileReaders readers) const
{
    return SaveEncipheredText(path, BuildLevelText(*this, withMarks), readers);
}

void TBoard::LoadLevelText(const std::string& path, bool withMarks)
{
    const std::size_t slash = path.find_last_of('/');
    // Only the part after the last forward slash is kept, or the whole path if it has none. The
    // name is set before reading, so it changes even when the load throws.
    m_levelFileName = slash == std::string::npos ? path : path.substr(slash + 1);
    ReadLevelText(*this, LoadEncipheredText(path), withMarks);
}

void TBoard::SetFieldsDisplayMode(int32_t mode)
{
    ForEachField([mode](const std::shared_ptr<TBoardField>& field) { field->SetDisplayMode(mode); });
}

namespace {

// Redraws just the fields that pass these tests: enabled, shown in play mode and still covered.
// For the others the hover flag changes without a redraw.
void RefreshHoverLook(TBoardField& field)
{
    if (!field.IsDisabled() && field.GetDisplayMode() == kDisplayPlay && field.GetMark() == TFieldMark::Covered)
        field.RefreshVisual();
}

} // namespace

// Moves the hover from the old field to the new one; null just ends it. With force, the present
// field is switched off and on again, which redraws it although nothing moved.
void TBoard::SetHoveredField(const std::shared_ptr<TBoardField>& field, bool force)
{
    if (field == m_hoveredField && !force)
        return;
    // The old field is released first; when both are the same field, the test below then finds it
    // unhovered and sets it again.
    if (m_hoveredField != nullptr && m_hoveredField->IsHovered()) {
        m_hoveredField->SetHovered(false);
        RefreshHoverLook(*m_hoveredField);
    }
    if (field != nullptr && !field->IsHovered()) {
        field->SetHovered(true);
        RefreshHoverLook(*field);
    }
    m_hoveredField = field;
}

} // namespace NoNo
