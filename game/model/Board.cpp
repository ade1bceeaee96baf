#include "game/model/Board.h"

#include <algorithm>
#include <random>

#include "engine/foundation/Randomizer.h"
#include "game/model/BoardLooks.h"
#include "game/model/LevelFile.h"
#include "game/model/LevelText.h"
#include "game/model/RowHint.h"

namespace NoNo {

int32_t DrawRandomNumber()
{
    if (GFX::TRandomizer* randomizer = GFX::TRandomizer::GetSingleton())
        return randomizer->GetNext();
    // Tools without an engine: numbers of the same range from a private generator.
    static std::minstd_rand generator(1);
    return static_cast<int32_t>(generator() % 32768u);
}

TBoard::TBoard() = default;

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

void TBoard::Resize(uint32_t columns, uint32_t rows)
{
    if (m_looks)
        m_looks->GridReplacing(*this);
    m_grid.clear();
    m_rowLines.clear();
    m_columnLines.clear();
    m_hoveredField.reset();
    m_grid.resize(columns);
    for (auto& column : m_grid) {
        column.reserve(rows);
        for (uint32_t y = 0; y < rows; ++y)
            column.push_back(std::make_shared<TBoardField>());
    }
    RebuildLines();
}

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
    ForEachField([](const std::shared_ptr<TBoardField>& field) { field->UpdateLineIndices(); });
}

void TBoard::AddGridEdge(int32_t direction)
{
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    switch (direction) {
    case kDirectionUp:
    case kDirectionDown:
        if (height < kMaxEditorSide)
            for (auto& column : m_grid) {
                if (direction == kDirectionUp)
                    column.insert(column.begin(), std::make_shared<TBoardField>());
                else
                    column.push_back(std::make_shared<TBoardField>());
            }
        break;
    case kDirectionRight:
    case kDirectionLeft:
        if (width < kMaxEditorSide) {
            std::vector<std::shared_ptr<TBoardField>> column;
            for (int32_t y = 0; y < height; ++y)
                column.push_back(std::make_shared<TBoardField>());
            if (direction == kDirectionRight)
                m_grid.push_back(std::move(column));
            else
                m_grid.insert(m_grid.begin(), std::move(column));
        }
        break;
    default:
        break;
    }
    RebuildLines();
    if (m_looks)
        m_looks->GridReshaped(*this);
}

void TBoard::RemoveGridEdge(int32_t direction)
{
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    switch (direction) {
    case kDirectionUp:
    case kDirectionDown:
        if (height >= 2)
            for (auto& column : m_grid) {
                if (m_looks)
                    m_looks->FieldRemoved(*column.at(direction == kDirectionUp ? 0 : column.size() - 1));
                if (direction == kDirectionUp)
                    column.erase(column.begin());
                else
                    column.pop_back();
            }
        break;
    case kDirectionRight:
    case kDirectionLeft:
        if (width >= 2) {
            if (direction == kDirectionRight)
                m_grid.pop_back();
            else
                m_grid.erase(m_grid.begin());
        }
        break;
    default:
        break;
    }
    RebuildLines();
    if (m_looks)
        m_looks->GridReshaped(*this);
}

std::shared_ptr<TBoardRow>& TBoard::GetLine(int32_t index, bool rows)
{
    return rows ? m_rowLines[std::size_t(index)] : m_columnLines[std::size_t(index)];
}

std::shared_ptr<TBoardField>& TBoard::GetFieldByIndex(int32_t index)
{
    const int32_t height = GetHeight();
    return GetField(index / height, index % height);
}

int32_t TBoard::GetFieldIndex(const TBoardField& field) const
{
    const int32_t height = GetHeight();
    for (int32_t x = 0; x < GetWidth(); ++x)
        for (int32_t y = 0; y < height; ++y)
            if (GetField(x, y).get() == &field)
                return x * height + y;
    return 0;
}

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
    ForEachField(
        [&count](const std::shared_ptr<TBoardField>& field) { count += field->GetState() == kBlankState ? 1 : 0; });
    return count;
}

bool TBoard::HasMarkedFields() const
{
    bool marked = false;
    ForEachField([&marked](const std::shared_ptr<TBoardField>& field) { marked |= field->GetMark() != kMarkNone; });
    return marked;
}

bool TBoard::IsSolved() const
{
    if (GetWidth() == 0 || GetHeight() == 0)
        return false;
    const bool gemsOnly = m_settings.TrapAutosolveMode != taNoAutosolve;
    for (const std::shared_ptr<TBoardRow>& line : m_rowLines)
        if (!line->IsComplete(gemsOnly))
            return false;
    for (const std::shared_ptr<TBoardRow>& line : m_columnLines)
        if (!line->IsComplete(gemsOnly))
            return false;
    return true;
}

void TBoard::ReplaceFieldState(TFieldState from, TFieldState to)
{
    ForEachField([from, to](const std::shared_ptr<TBoardField>& field) {
        if (field->GetState() != from)
            return;
        field->SetState(to);
        field->SetDisplayMode(kDisplaySolution);
    });
    RefreshAllLines();
}

void TBoard::FlipAllFields(bool random)
{
    ForEachField([this, random](const std::shared_ptr<TBoardField>& field) {
        if (random)
            InvertField(*field);
        else
            ToggleFieldBlack(*field);
    });
}

void TBoard::InvertField(TBoardField& field)
{
    if (field.GetState() != kBlankState) {
        field.SetState(kBlankState);
        return;
    }
    int32_t state = DrawRandomNumber() % 19;
    // 18 names no state; it becomes black, as the states beyond the table always did.
    if (state >= kFieldStateCount)
        state = 6;
    field.SetState(state);
}

void TBoard::ToggleFieldBlack(TBoardField& field)
{
    field.SetState(field.GetState() == kBlankState ? 6 : kBlankState);
    for (int32_t which = 0; which <= 1; ++which)
        if (const std::shared_ptr<TBoardRow> line = field.GetLine(which))
            line->RebuildHintBlocks();
}

void TBoard::AutoMarkAllExceptOne()
{
    const TBoardField* spared = GetWidth() > 2 && GetHeight() > 3 ? GetField(2, 3).get() : nullptr;
    ForEachField([spared](const std::shared_ptr<TBoardField>& field) {
        if (field.get() != spared)
            field->SetMark(field->IsGem() ? kMarkGem : kMarkEmpty);
    });
}

std::shared_ptr<TBoardField> TBoard::MakeRefillField()
{
    auto field = std::make_shared<TBoardField>();
    field->SetFlag(kFlagRefilled, true);
    field->SetDisplayMode(kDisplayPlay);
    if (DrawRandomNumber() % 100 <= m_settings.MinFillRate) {
        // The last palette entry is never drawn.
        const int32_t choices = static_cast<int32_t>(m_palette.size()) - 1;
        field->SetState(m_palette[std::size_t(DrawRandomNumber() % choices)]);
    }
    return field;
}

void TBoard::CollapseLine(int32_t index, bool row)
{
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    const int32_t lineCount = row ? height : width;
    if (width < 2 || height < 2 || m_palette.size() < 2 || index < 0 || index >= lineCount)
        return;
    if (m_looks)
        m_looks->LineCollapsing(*this);
    const std::shared_ptr<TBoardRow> line = GetLine(index, row);
    for (const std::shared_ptr<TBoardField>& field : line->GetFields()) {
        if (!TBoardField::IsGemState(field->GetState()) || field->IsBroken())
            continue;
        field->SetBroken(true);
        if (m_looks) {
            m_looks->BreakTile(*field);
            m_looks->RunFramesFor(50);
        }
    }
    ForEachField([](const std::shared_ptr<TBoardField>& field) { field->SetFlag(kFlagRefilled, false); });

    if (index != 0 && index != lineCount - 1) {
        const int32_t r = DrawRandomNumber();
        if (m_looks)
            m_looks->LineCollapsed(r % 2);
    }

    const int32_t cell = m_cellSize;
    int32_t newEdgeLine = 0;
    if (row) {
        const bool lower = index >= height / 2;
        for (auto& column : m_grid) {
            if (m_looks)
                m_looks->FieldRemoved(*column[std::size_t(index)]);
            column.erase(column.begin() + index);
            if (lower)
                column.push_back(MakeRefillField());
            else
                column.insert(column.begin(), MakeRefillField());
        }
        RebuildLines();
        for (auto& column : m_grid) {
            const int32_t first = lower ? index : 0;
            const int32_t last = lower ? height - 1 : index;
            for (int32_t y = first; y <= last; ++y)
                column[std::size_t(y)]->MoveBy(0, lower ? -cell : cell);
        }
        newEdgeLine = lower ? height - 1 : 0;
    } else {
        if (m_looks)
            for (const std::shared_ptr<TBoardField>& field : m_grid[std::size_t(index)])
                m_looks->FieldRemoved(*field);
        m_grid.erase(m_grid.begin() + index);
        std::vector<std::shared_ptr<TBoardField>> column;
        for (int32_t y = 0; y < height; ++y)
            column.push_back(MakeRefillField());
        const bool leftmost = index < (width - 1) / 2;
        if (leftmost)
            m_grid.insert(m_grid.begin(), std::move(column));
        else
            m_grid.push_back(std::move(column));
        RebuildLines();
        const int32_t first = leftmost ? 0 : index;
        const int32_t last = leftmost ? index : width - 1;
        for (int32_t x = first; x <= last; ++x)
            for (const std::shared_ptr<TBoardField>& field : m_grid[std::size_t(x)])
                field->MoveBy(leftmost ? cell : -cell, 0);
        newEdgeLine = leftmost ? 0 : width - 1;
    }
    RefreshAllLines();
    // The solver starts from the player's marks, so its knowledge afterwards is what the marks and
    // the hints decide on the new board; the combos' deducible-field queries build on it.
    TNonoSolver solver(this);
    if (!solver.Solve({.noFrameTicks = true, .seedFromMarks = true, .stopAtFullyMarkedLine = true})) {
        // A board left unsolvable is not repaired: one number is drawn for a field of the new edge
        // line and not used, so the random table advances as it always did, and that line's hint
        // is rebuilt once more.
        DrawRandomNumber();
        GetLine(newEdgeLine, row)->RebuildHintBlocks();
    }
}

std::vector<TBoard::TPieceRecord> TBoard::CollectPieces(int32_t crackSize)
{
    std::vector<TPieceRecord> records;
    const int32_t total = GetCellCount();
    int32_t counted = crackSize;
    int32_t stamp = 2;
    for (int32_t x = 0; x < GetWidth(); ++x)
        for (int32_t y = 0; y < GetHeight(); ++y) {
            if (counted >= total)
                return records;
            TBoardField& field = *GetField(x, y);
            if (field.GetRegionStamp() != 0)
                continue;
            uint16_t edges = 0;
            const int32_t count = field.CountRegion(stamp, edges, true);
            records.push_back({count, stamp, x, y});
            counted += count;
            ++stamp;
        }
    return records;
}

void TBoard::DropFieldOfPiece(TBoardField& field)
{
    field.SetMark(field.IsGem() ? kMarkGem : kMarkEmpty);
    field.SetBroken(true);
    if (m_looks)
        m_looks->FieldBrokeOff(field);
}

void TBoard::BreakTheBoard(TBoardField& start)
{
    ForEachField([](const std::shared_ptr<TBoardField>& field) { field->SetRegionStamp(0); });
    uint16_t edges = 0;
    const int32_t crack = start.CountRegion(1, edges, false);
    if (crack >= GetCellCount())
        return;
    std::vector<TPieceRecord> pieces = CollectPieces(crack);
    if (pieces.size() >= 2) {
        std::stable_sort(pieces.begin(), pieces.end(),
                         [](const TPieceRecord& a, const TPieceRecord& b) { return a.count < b.count; });
        m_keptPiece = pieces.back().stamp;
        ForEachField([this](const std::shared_ptr<TBoardField>& field) {
            if (field->GetRegionStamp() > 1 && field->GetRegionStamp() != m_keptPiece && !field->IsBroken())
                DropFieldOfPiece(*field);
        });
    }
    RefreshAllLines();
}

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
        record.owlsLeft = currentLevel < 15 ? 2 : currentLevel < 1000 ? 4 : 0;
    } else {
        record.owlsLeft = 4;
    }
    record.glueLeft = GluePortionsAtStart(m_settings.GameMode, cycle);
    return record;
}

bool TBoard::SaveLevelText(const std::string& path, bool withMarks) const
{
    return SaveEncipheredText(path, BuildLevelText(*this, withMarks));
}

void TBoard::LoadLevelText(const std::string& path, bool withMarks)
{
    const std::size_t slash = path.find_last_of('/');
    m_levelFileName = slash == std::string::npos ? path : path.substr(slash + 1);
    ReadLevelText(*this, LoadEncipheredText(path), withMarks);
}

void TBoard::SetFieldsDisplayMode(int32_t mode)
{
    ForEachField([mode](const std::shared_ptr<TBoardField>& field) { field->SetDisplayMode(mode); });
}

} // namespace NoNo
