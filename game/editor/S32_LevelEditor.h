#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/foundation/Rect.h"
#include "engine/menus/SimpleMenuState.h"
#include "game/editor/EditorBoardView.h"
#include "game/editor/EditorBrush.h"
#include "game/editor/EditorLevelFiles.h"
#include "game/editor/EditorPlayTest.h"
#include "game/editor/EditorPlayTestAhead.h"
#include "game/editor/LevelEditorElements.h"
#include "game/model/FieldState.h"

class TGameSettingsDialog;

namespace NoNo {

class TBoard;
class TBoardField;
class S33_LevelEditor_CreateNewScreen;
class IEditorPathChooser;
struct TSolverStatistics;

// The developer's level editor: a board to paint with the mouse (left the brush's field state,
// right back to blank, middle replaces every field of the clicked state), the grid grown and shrunk
// at each side, levels loaded, saved, walked through in quest order and play-tested in the real
// game screen, a picture turned into a board, the line solver and the generator run with their
// statistics, and the level settings edited in a dialog.
class S32_LevelEditor : public GFX::TSimpleMenuState
{
public:
    // Ticks while the board's play-test pictures are built ahead; stopped once they are ready.
    static constexpr int kPlayTestAheadTimer = 1;
    // How the settings dialog is run: the toolkit's modal loop by default; tests drive it.
    using TDialogRunner = std::function<int(TGameSettingsDialog& dialog)>;

    // The chooser answers the editor's file questions (ToolkitPathChooser in the game); it outlives the editor.
    explicit S32_LevelEditor(IEditorPathChooser& pathChooser);
    ~S32_LevelEditor() override;

    void OnCommand(const GFX::TUserInteractionEvent& event, const TMyAnsiString& command) override;
    void OnSliderChanged(const TMyAnsiString& tag, int value) override;
    void ConnectCallbacks() override;
    void BuildScreen() override;
    void OnScreenBuilt() override;
    void OnLeave(bool& keepScreen) override;
    // The typed letters: a solve, n new board, o and p particle tests, s paint view.
    void OnChar(GFX::TKeyEvent& event) override;
    // Escape leaves the editor for the main menu.
    void OnKeyDown(GFX::TKeyEvent& event) override;
    // The play test's pictures, a piece a tick while the board rests (kPlayTestAheadTimer).
    void OnTimer(const GFX::TMyTime& time, int timerId) override;
    // Whether the play test's pictures are still being built ahead (the editor does not rest yet).
    bool IsPreparingPlayTest() const { return m_ahead.IsPreparing(); }

    // Painting on every button press and every move with a button held.
    void OnFieldClicked(GFX::TAbstractMouseEvent& event);
    // The new-board question's answer: a valid size replaces the board, anything else keeps it.
    void OnNewBoardResult(const std::string& result, S33_LevelEditor_CreateNewScreen& screen);
    void OpenNewBoardScreen();

    // The tools.
    void ConvertImageToLevel();
    void SolveAndReport();
    void ShowSolverStatistics(const TSolverStatistics& statistics, bool solved);
    // i from 0 to the level count - 1, or -1 for a board that did not come from the quest.
    void SwitchPuzzle(int32_t index);
    // True when the settings were written into the board.
    bool EditGameSettings(const TDialogRunner& runner = {});
    void WriteSortedLevels();
    // Saves the board to the temporary level and starts it in the game screen; false (with a
    // message) when that cannot be done now.
    bool PlayTest();

    int32_t GetCurrentLevelIndex() const { return m_currentLevelIndex; }
    TFieldState GetBrush() const { return m_brush.GetState(); }
    const std::shared_ptr<TBoard>& GetBoard() const { return m_board; }
    // Where the board stands on the screen: (5, 30) and 800 × 600 design units.
    static GFX::TMyRect GetBoardArea();
    // The temporary level the play-test crosses through.
    static std::string GetPlayTestPath() { return EditorPlayTestPath(); }

    // The board being edited gives way to another (taken off the screen first).
    void ReplaceBoard(std::shared_ptr<TBoard> board);

private:
    void PlaceBoard();
    // The hints follow the board's fields; the play test's pictures follow the board.
    void RefreshHints();
    void RefreshFieldLines(TBoardField& field);
    void ResetDisplayMode(TBoardField& field);
    void ShowPaintView();
    void SetSolveCaption(const std::string& caption);
    void LoadLevel();
    bool RunBoardCommand(const GFX::TUserInteractionEvent& event, const std::string& command);
    void ChangeGrid(const std::function<void(TBoard&)>& change);

    TEditorLevelFiles m_files;
    int32_t m_currentLevelIndex = 0;
    TEditorBrush m_brush;
    std::shared_ptr<TBoard> m_board;
    TEditorBoardView m_view;
    TLevelEditorElements m_elements;
    TEditorPlayTestAhead m_ahead;
};

} // namespace NoNo
