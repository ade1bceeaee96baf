// The level editor's tools: the picture conversion, the solver with its statistics, the walk
// through the quest's levels and the settings dialog.

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/foundation/Settings.h"
#include "engine/foundation/Translation.h"
#include "engine/host/GameBase.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/resources/ResManager.h"
#include "engine/widgets/EditBlitter.h"
#include "engine/widgets/FontBlitter.h"
#include "engine/widgets/SliderBlitter.h"
#include "game/editor/EditorLevelFiles.h"
#include "game/editor/GameSettingsDialog.h"
#include "game/editor/LevelFileDialogs.h"
#include "game/editor/PictureToBoard.h"
#include "game/editor/S32_LevelEditor.h"
#include "game/model/Board.h"
#include "game/model/BoardField.h"
#include "game/model/GameRun.h"
#include "game/model/NonoSolver.h"
#include "game/model/TempleIndex.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

// The picture source is the leveleditor_imagesdir setting, and a missing host counts as an empty
// path, so the tool then does nothing. It paints onto the existing grid, which is why a board
// without columns is refused.
void S32_LevelEditor::ConvertImageToLevel()
{
    GFX::TGameBase* host = GetScreenHost();
    const std::string path = host != nullptr ? host->GetSettings().Get("leveleditor_imagesdir") : std::string();
    if (path.empty() || m_board == nullptr || m_board->GetWidth() == 0)
        return;
    // Without the slider on the screen the picture is converted with tolerance 0.
    const int32_t tolerance = m_elements.tolerance != nullptr ? m_elements.tolerance->GetValue() : 0;
    // The hints are rebuilt only when the picture was painted; otherwise the present ones stay.
    if (PaintPictureOnBoard(path, tolerance, *m_board))
        RefreshHints();
}

// Runs the solver on the board being edited, not on a copy, and shows the outcome in two steps:
// first the solver's own view with the statistics, then, for a solved board, the solution view. An
// unsolved board is left in the solver view.
void S32_LevelEditor::SolveAndReport()
{
    if (m_board == nullptr)
        return;
    TNonoSolver solver(m_board.get());
    m_board->ForEachField([](const std::shared_ptr<TBoardField>& field) { field->SetDisplayMode(kDisplaySolver); });
    const bool solved = solver.Solve({.stopAtFullyMarkedLine = true});
    GFX::TGameBase* host = GetScreenHost();
    // A frame is forced here because the method has not returned to the main loop yet; without it
    // the solver view would be replaced by the solution view below before being drawn.
    if (host != nullptr)
        host->DoFrame(true, true, false);
    TSolverStatistics statistics;
    solver.CopyStatistics(statistics);
    ShowSolverStatistics(statistics, solved);
    if (solved) {
        m_board->ForEachField(
            [](const std::shared_ptr<TBoardField>& field) { field->SetDisplayMode(kDisplaySolution); });
        if (host != nullptr)
            host->DoFrame(true, true, false);
    }
}

// A failed run puts its message where the inspected rows would stand, while the assumptions are
// shown in both cases.
void S32_LevelEditor::ShowSolverStatistics(const TSolverStatistics& statistics, bool solved)
{
    if (GetScreen() == nullptr)
        return;
    GetFontBlitter("rowsinpected", true)
        ->SetText(solved ? ScreenText("Rows Insp.: ") + std::to_string(statistics.LinesInspected)
                         : ScreenText("No Solution Found!"));
    GetFontBlitter("assumptionsmade", true)
        ->SetText(ScreenText("Assumptions: ") + std::to_string(statistics.Assumptions));
}

void S32_LevelEditor::SwitchPuzzle(int32_t index)
{
    // Stored before anything is loaded, so the index has changed even when one of the returns
    // below keeps the old board.
    m_currentLevelIndex = index;
    // A negative index marks a board from outside the quest: the captions are reset and the board
    // itself stays as it is.
    if (index < 0) {
        if (GetScreen() != nullptr) {
            GetTypedBlitter<GFX::TEditBlitter>("puzzleid")->SetText("");
            GetFontBlitter("puzzlename")->SetText(ScreenText("Switch Puzzle:"));
        }
        return;
    }
    const TTempleIndex* templeIndex = TempleIndex();
    if (templeIndex == nullptr)
        return;
    const std::string path = templeIndex->GetLevel(index)->path;
    if (GetScreen() != nullptr) {
        GetTypedBlitter<GFX::TEditBlitter>("puzzleid")->SetText(std::to_string(index));
        // The caption is the file name without folder and extension, so "levels/boat.lv" shows as
        // "boat".
        GetFontBlitter("puzzlename")->SetText(std::filesystem::path(path).stem().string());
    }
    std::shared_ptr<TBoard> board = TEditorLevelFiles::Load(path);
    if (board == nullptr)
        return;
    ReplaceBoard(board);
    PlaceBoard();
}

// A given runner takes the place of the modal loop and also skips the check for toolkit dialogs,
// which is needed only when the dialog is really shown.
bool S32_LevelEditor::EditGameSettings(const TDialogRunner& runner)
{
    if (m_board == nullptr || (!runner && !CanShowToolkitDialogs()))
        return false;
    // Made on the stack: the modal loop runs inside this call, and the dialog goes when it returns.
    TGameSettingsDialog dialog(nullptr, wxString::FromUTF8(GFX::TranslateText("Game Settings")), wxSize(400, 1000));
    dialog.FillFrom(m_board->GetSettings());
    const int result = runner ? runner(dialog) : dialog.ShowModal();
    const bool stored = result == TGameSettingsDialog::kOkResult;
    if (stored) {
        // Written straight into the board's own settings; with any other result they keep their
        // values.
        dialog.ReadInto(m_board->GetSettings());
        // The game mode decides whether its play test draws this board.
        m_ahead.PrepareWhenIdle(m_board.get(), GetScreen());
    }
    return stored;
}

} // namespace NoNo
