#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/Point.h"
#include "game/model/BoardField.h"
#include "game/model/BoardRow.h"
#include "game/model/CurrentLevelProgress.h"
#include "game/model/LevelSettings.h"
#include "game/model/NonoSolver.h"
#include "game/model/ViewSlot.h"
#include "platform/DurableFile.h"

namespace NoNo {

class TBoardLooks;

// Direction and edge codes.
constexpr int32_t kDirectionUp = 0;
constexpr int32_t kDirectionRight = 2;
constexpr int32_t kDirectionDown = 4;
constexpr int32_t kDirectionLeft = 6;

// The editor keeps boards between 1 × 1 and this many rows and columns.
constexpr int32_t kMaxEditorSide = 32;

// The puzzle of one level: a grid of W columns and H rows of fields, one line per row and per
// column, each with its hint, and the level's settings. Field (x, y) is column x (0 at the left)
// and row y (0 at the top); the linear index of a field is x × H + y (column by column). The
// walks go column by column and columns before rows: animation order and the piece kept by
// BreakTheBoard depend on it.
//
// The board runs every rule without a screen; its looks (TBoardLooks) are handed in by the game and
// hear what happens to it. Its drawing is the view's (game/boardview: TBoardView).
class TBoard
{
public:
    using TCurrentLevelProgress = NoNo::TCurrentLevelProgress;
    using TGrid = std::vector<std::vector<std::shared_ptr<TBoardField>>>;
    using TLines = std::deque<std::shared_ptr<TBoardRow>>;

    TBoard();
    // An empty board, then the level file read without marks. A file that cannot be read raises
    // TLevelLoadError.
    explicit TBoard(const std::string& levelFile);
    ~TBoard();
    TBoard(const TBoard&) = delete;
    TBoard& operator=(const TBoard&) = delete;

    // The looks the fields and hints show themselves with (null: none).
    void SetLooks(std::shared_ptr<TBoardLooks> looks) { m_looks = std::move(looks); }
    TBoardLooks* GetLooks() const { return m_looks.get(); }

    // Grid and lines.
    // Replaces the grid by columns × rows new fields.
    void Resize(uint32_t columns, uint32_t rows);
    // The editor's edge operations: 0 top, 2 right, 4 bottom, 6 left; nothing past 1 … 32.
    void AddGridEdge(int32_t direction);
    void RemoveGridEdge(int32_t direction);
    void RebuildLines();
    int32_t GetWidth() const { return static_cast<int32_t>(m_grid.size()); }
    // The size of the first column (0 without columns).
    int32_t GetHeight() const { return m_grid.empty() ? 0 : static_cast<int32_t>(m_grid.front().size()); }
    int32_t GetCellCount() const { return GetWidth() * GetHeight(); }
    int32_t GetLineCount(bool rows) const { return rows ? GetHeight() : GetWidth(); }
    // The index must be in range.
    std::shared_ptr<TBoardRow>& GetLine(int32_t index, bool rows);
    const std::shared_ptr<TBoardRow>& GetLine(int32_t index, bool rows) const
    {
        return rows ? m_rowLines[std::size_t(index)] : m_columnLines[std::size_t(index)];
    }
    std::shared_ptr<TBoardField>& GetFieldByIndex(int32_t index);
    std::shared_ptr<TBoardField>& GetField(int32_t x, int32_t y) { return m_grid[std::size_t(x)][std::size_t(y)]; }
    const std::shared_ptr<TBoardField>& GetField(int32_t x, int32_t y) const
    {
        return m_grid[std::size_t(x)][std::size_t(y)];
    }
    // x × H + y; 0 for a field that is not on the board.
    int32_t GetFieldIndex(const TBoardField& field) const;
    void ForEachField(const std::function<void(const std::shared_ptr<TBoardField>&)>& callback) const;
    // Columns (orientation 0) first, then rows (orientation 1).
    void ForEachLine(const std::function<void(const std::shared_ptr<TBoardRow>&, int32_t)>& callback) const;
    const TGrid& GetGrid() const { return m_grid; }
    int32_t GetGameMode() const { return m_settings.GameMode; }
    // Rebuilds the hint and marks broken fields at the line's ends as edge fields.
    void RefreshLineHintAndEdges(const std::shared_ptr<TBoardRow>& line, int32_t orientation);
    void RefreshAllLines();

    // Queries of play.
    int32_t CountGems() const;
    // Fields whose state is exactly 7.
    int32_t CountBlankFields() const;
    bool HasMarkedFields() const;
    // Every row, then every column complete; unmarked cursed fields count as done once the trap
    // autosolve mode is not 0. False without columns or rows.
    bool IsSolved() const;

    // Editing.
    void ReplaceFieldState(TFieldState from, TFieldState to);
    void FlipAllFields(bool random);
    // A blank field gets a random state, any other field becomes blank.
    void InvertField(TBoardField& field);
    // Blank becomes black (6), anything else blank; the field's two hints are rebuilt.
    void ToggleFieldBlack(TBoardField& field);
    // Every field but (2, 3) gets its right mark.
    void AutoMarkAllExceptOne();

    // Game-mode operations.
    // Breaks the gems of a row (row true) or column and closes the gap with a new random line at the
    // nearer edge; the other lines slide over by one cell. Then the line solver runs over the new
    // board from the player's marks and leaves its knowledge in the fields. Needs at least 2 × 2
    // fields and a palette of at least two states; otherwise nothing happens.
    void CollapseLine(int32_t index, bool row);
    // The fields connected to the given one that share its rightness crack the board; every piece
    // but the largest (the one found last among equals) falls off.
    void BreakTheBoard(TBoardField& field);
    // Fills the board with a random puzzle that the line solver solves, from straight segments of the
    // theme's gem colours (theme 1 … 9, anything else the default palette). The statistics are those
    // of the last, successful solve. Settings that cannot give a board with both a blank field and a
    // gem, and boards outside 2 … 128 fields a side, are refused (false, logged); so is a board that
    // does not come together within a bounded number of attempts.
    bool GenerateRandomPuzzle(TSolverStatistics& statistics, bool noFrameTicks, int32_t theme);
    // Paints one random segment from a random field toward the centre; placed counts its steps.
    void PlaceSegment(TFieldState state, int32_t& placed);
    // The seed of the generator's own shuffle (the project's generator, not the C library's).
    void SetShuffleSeed(uint32_t seed) { m_shuffleSeed = seed; }

    // The progress record at level start; the player's current level and cycle come from the profile.
    TCurrentLevelProgress& CreateLevelProgress(TCurrentLevelProgress& record, int32_t currentLevel,
                                               int32_t cycle) const;

    // Level text and files. Saving returns (and logs) whether the file was written; loading raises
    // TLevelLoadError and leaves the board as it was, except for the level file name. A level file is
    // game data every user reads; a player's own file (the suspended game) is written for its owner.
    bool SaveLevelText(const std::string& path, bool withMarks,
                       platform::FileReaders readers = platform::FileReaders::Everyone) const;
    void LoadLevelText(const std::string& path, bool withMarks);

    // Every field whose mode differs takes the mode and shows its new look.
    void SetFieldsDisplayMode(int32_t mode);

    int32_t GetCurrentTool() const { return m_currentTool; }
    void SetCurrentTool(int32_t tool) { m_currentTool = tool; }
    TLines& GetRowLines() { return m_rowLines; }
    TLines& GetColumnLines() { return m_columnLines; }
    // The screen position level files record for the board: where the view last placed it (game/boardview:
    // PlaceFields). The rules never use it.
    const GFX::TMyPoint& GetRecordedPosition() const { return m_recordedPosition; }
    void SetRecordedPosition(const GFX::TMyPoint& position) { m_recordedPosition = position; }
    const std::string& GetLevelFileName() const { return m_levelFileName; }
    std::vector<TFieldState>& GetPalette() { return m_palette; }
    bool GetFadeCompletedHints() const { return m_fadeCompletedHints; }
    void SetFadeCompletedHints(bool fade) { m_fadeCompletedHints = fade; }
    int32_t GetKeptPiece() const { return m_keptPiece; }
    std::shared_ptr<TBoardField>& GetHoveredField() { return m_hoveredField; }
    TLevelSettings& GetSettings() { return m_settings; }
    const TLevelSettings& GetSettings() const { return m_settings; }
    // The animation type of the last sweep over the fields (-1: none yet).
    int32_t GetLastChangeAnimation() const { return m_lastChangeAnimation; }
    void SetLastChangeAnimation(int32_t type) { m_lastChangeAnimation = type; }
    // Moves the hover (null: none); each field whose hover changed refreshes its covered look.
    void SetHoveredField(const std::shared_ptr<TBoardField>& field, bool force);
    // What the view keeps on the board (game/boardview); it goes first when the board goes.
    std::unique_ptr<TViewSlot>& ScreenSlot() { return m_screen; }
    const TViewSlot* GetScreenSlot() const { return m_screen.get(); }

private:
    // The game modes take lines out of the grid and put new ones in, and record the piece kept.
    friend class TBoardGameModes;

    int32_t m_currentTool = 1;
    TGrid m_grid;
    TLines m_rowLines;
    TLines m_columnLines;
    GFX::TMyPoint m_recordedPosition;
    std::string m_levelFileName;
    std::vector<TFieldState> m_palette;
    bool m_fadeCompletedHints = false;
    int32_t m_keptPiece = 0;
    std::shared_ptr<TBoardField> m_hoveredField;
    TLevelSettings m_settings;
    int32_t m_lastChangeAnimation = -1;
    uint32_t m_shuffleSeed = 1;
    std::shared_ptr<TBoardLooks> m_looks;
    std::unique_ptr<TViewSlot> m_screen;
};

// Draws the next number (0 … 32767) of the engine's shared random table; tools without an engine
// draw from a private generator instead.
int32_t DrawRandomNumber();

} // namespace NoNo
