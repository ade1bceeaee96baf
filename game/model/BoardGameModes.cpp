// The rules of the game modes that change the board in play: a line that collapses and is
// refilled, pieces that break off.

#include "game/model/BoardGameModes.h"

#include <algorithm>

#include "game/model/BoardLooks.h"
#include "game/model/RowHint.h"

namespace NoNo {

// Works on the board's own grid and palette by reference, so changes take effect there at once and
// the object must not outlive the board.
TBoardGameModes::TBoardGameModes(TBoard& board)
    : m_board(board), m_grid(board.m_grid), m_palette(board.GetPalette()), m_settings(board.GetSettings()),
      m_looks(board.GetLooks())
{
}

std::shared_ptr<TBoardField> TBoardGameModes::MakeRefillField()
{
    auto field = std::make_shared<TBoardField>();
    field->SetFlag(kFlagRefilled, true);
    field->SetDisplayMode(kDisplayPlay);
    // The draw runs from 0 to 99 and the rate itself is included: a rate of 40 colours the field
    // for 41 of the 100 values.
    if (DrawRandomNumber() % 100 <= m_settings.MinFillRate) {
        // The last palette entry is never drawn.
        const int32_t choices = static_cast<int32_t>(m_palette.size()) - 1;
        // Needs at least two palette entries, or the divisor would be 0; CollapseLine checks this
        // before it makes any field.
        field->SetState(m_palette[std::size_t(DrawRandomNumber() % choices)]);
    }
    return field;
}

void TBoardGameModes::CollapseLine(int32_t index, bool row)
{
    const int32_t width = m_board.GetWidth();
    const int32_t height = m_board.GetHeight();
    const int32_t lineCount = row ? height : width;
    if (width < 2 || height < 2 || m_palette.size() < 2 || index < 0 || index >= lineCount)
        return;
    if (m_looks)
        m_looks->LineCollapsing(m_board);
    const std::shared_ptr<TBoardRow> line = m_board.GetLine(index, row);
    for (const std::shared_ptr<TBoardField>& field : line->GetFields()) {
        // Blank and already broken fields are passed over, so each gem is reported as broken once.
        if (!TBoardField::IsGemState(field->GetState()) || field->IsBroken())
            continue;
        field->SetBroken(true);
        if (m_looks)
            m_looks->CollapsingGemBroke(*field);
    }
    // Cleared before the new fields are made, so that only those of this collapse carry the flag.
    m_board.ForEachField([](const std::shared_ptr<TBoardField>& field) { field->SetFlag(kFlagRefilled, false); });

    if (index != 0 && index != lineCount - 1) {
        // Drawn even without looks, so the sequence of random numbers does not depend on whether
        // anything is displayed.
        const int32_t r = DrawRandomNumber();
        if (m_looks)
            m_looks->LineCollapsed(r % 2);
    }

    int32_t newEdgeLine = 0;
    if (row) {
        // The gap closes from the nearer edge and the refill enters there. With height 5, rows 0
        // and 1 refill at the top, rows 2 to 4 at the bottom.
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
        m_board.RebuildLines();
        for (auto& column : m_grid) {
            // The fields between the gap and the refilled edge moved by one, the new one included.
            // With height 5 and index 3, rows 3 and 4 are reported as shifted up.
            const int32_t first = lower ? index : 0;
            const int32_t last = lower ? height - 1 : index;
            for (int32_t y = first; y <= last; ++y)
                if (m_looks)
                    m_looks->FieldShifted(*column[std::size_t(y)], 0, lower ? -1 : 1);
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
        // The split differs from that of the rows when the side is even: with 6 columns, column 2
        // refills at the right, while with 6 rows, row 2 refills at the top.
        const bool leftmost = index < (width - 1) / 2;
        if (leftmost)
            m_grid.insert(m_grid.begin(), std::move(column));
        else
            m_grid.push_back(std::move(column));
        m_board.RebuildLines();
        const int32_t first = leftmost ? 0 : index;
        const int32_t last = leftmost ? index : width - 1;
        for (int32_t x = first; x <= last; ++x)
            for (const std::shared_ptr<TBoardField>& field : m_grid[std::size_t(x)])
                if (m_looks)
                    m_looks->FieldShifted(*field, leftmost ? 1 : -1, 0);
        newEdgeLine = leftmost ? 0 : width - 1;
    }
    // The hints must describe the refilled lines before the solver below reads them.
    m_board.RefreshAllLines();
    // The solver starts from the player's marks, so its knowledge afterwards is what the marks and
    // the hints decide on the new board; the combos' deducible-field queries build on it.
    TNonoSolver solver(&m_board);
    if (!solver.Solve({.noFrameTicks = true, .seedFromMarks = true, .stopAtFullyMarkedLine = true})) {
        // A board left unsolvable is not repaired: one number is drawn for a field of the new edge
        // line and not used, so the random table advances as it always did, and that line's hint
        // is rebuilt once more.
        DrawRandomNumber();
        m_board.GetLine(newEdgeLine, row)->RebuildHintBlocks();
    }
}

std::vector<TBoardGameModes::TPieceRecord> TBoardGameModes::CollectPieces(int32_t crackSize)
{
    std::vector<TPieceRecord> records;
    const int32_t total = m_board.GetCellCount();
    int32_t counted = crackSize;
    // Stamp 1 belongs to the crack, so pieces are numbered from 2.
    int32_t stamp = 2;
    for (int32_t x = 0; x < m_board.GetWidth(); ++x)
        for (int32_t y = 0; y < m_board.GetHeight(); ++y) {
            // Once the crack and the pieces cover the board, the rest of the scan could find
            // nothing new.
            if (counted >= total)
                return records;
            TBoardField& field = *m_board.GetField(x, y);
            if (field.GetRegionStamp() != 0)
                continue;
            uint16_t edges = 0;
            // Takes every connected field the crack left over, right or wrong. A broken field
            // gives a record with count 0, whose stamp no field carries.
            const int32_t count = field.CountRegion(stamp, edges, true);
            records.push_back({count, stamp, x, y});
            counted += count;
            ++stamp;
        }
    return records;
}

void TBoardGameModes::DropFieldOfPiece(TBoardField& field)
{
    // Marked before it is broken, because a broken gem no longer counts as a gem and would get the
    // empty mark.
    field.SetMark(field.IsGem() ? TFieldMark::Gem : TFieldMark::Empty);
    field.SetBroken(true);
    if (m_looks)
        m_looks->FieldBrokeOff(field);
}

void TBoardGameModes::BreakTheBoard(TBoardField& start)
{
    m_board.ForEachField([](const std::shared_ptr<TBoardField>& field) { field->SetRegionStamp(0); });
    uint16_t edges = 0;
    // The crack is the connected region around the start whose fields are all right or all wrong,
    // as the start is.
    const int32_t crack = start.CountRegion(1, edges, false);
    if (crack >= m_board.GetCellCount())
        return;
    std::vector<TPieceRecord> pieces = CollectPieces(crack);
    // A single piece means the crack did not divide the board, so nothing falls off.
    if (pieces.size() >= 2) {
        std::stable_sort(pieces.begin(), pieces.end(),
                         [](const TPieceRecord& a, const TPieceRecord& b) { return a.count < b.count; });
        // The largest piece stays; among equals it is the one found last. Counts of 4, 9 and 9
        // with stamps 2, 3 and 4 keep stamp 4.
        m_board.m_keptPiece = pieces.back().stamp;
        m_board.ForEachField([this](const std::shared_ptr<TBoardField>& field) {
            // Stamps above 1 leave out the crack itself and the fields that were broken before,
            // which still have stamp 0.
            if (field->GetRegionStamp() > 1 && field->GetRegionStamp() != m_board.m_keptPiece && !field->IsBroken())
                DropFieldOfPiece(*field);
        });
    }
    m_board.RefreshAllLines();
}

void TBoard::CollapseLine(int32_t index, bool row)
{
    // The helper is made anew for each call, so it uses the looks the board has at that moment.
    TBoardGameModes(*this).CollapseLine(index, row);
}

void TBoard::BreakTheBoard(TBoardField& field)
{
    TBoardGameModes(*this).BreakTheBoard(field);
}

} // namespace NoNo
