/*
 * Runs the level editor's screen around one board, m_board, which is null until one is made or
 * loaded. Mouse events reach the board through m_brush, button tags arrive in OnCommand, and
 * m_files asks for and handles files. Painting ends in RefreshHints and grid changes in
 * PlaceBoard; both also hand the board to m_ahead, which prepares the play test while the editor
 * rests. Whenever the board is replaced, its grid changes or the screen is left, it is first taken
 * out of m_view and loses its parent blitter.
 */
#include "game/editor/S32_LevelEditor.h"

#include <cstdlib>
#include <filesystem>

#include "engine/foundation/InputEvents.h"
#include "engine/foundation/MessageBox.h"
#include "engine/foundation/Rect.h"
#include "engine/foundation/Settings.h"
#include "engine/foundation/StateFactory.h"
#include "engine/foundation/SystemHelpers.h"
#include "engine/foundation/Translation.h"
#include "engine/host/GameBase.h"
#include "engine/menus/S500_MessageBox.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/resources/ResManager.h"
#include "engine/widgets/EditBlitter.h"
#include "engine/widgets/SliderBlitter.h"
#include "engine/widgets/TextAndIconButtonBlitter.h"
#include "game/boardview/BoardGeometry.h"
#include "game/boardview/BoardView.h"
#include "game/editor/EditorParticleTests.h"
#include "game/editor/NewBoardSize.h"
#include "game/editor/S33_LevelEditor_CreateNewScreen.h"
#include "game/editor/SortedLevelsWriter.h"
#include "game/model/Board.h"
#include "game/model/BoardField.h"
#include "game/model/BoardRow.h"
#include "game/model/GameRun.h"
#include "game/model/RowHint.h"
#include "game/model/TempleIndex.h"
#include "game/screens/FlowScreens.h"
#include "game/screens/LevelEditorFlag.h"
#include "game/screens/S3_MainMenu.h"
#include "game/screens/ScreenServices.h"
#include "game/screens/UpcomingBoard.h"

namespace NoNo {

namespace {

constexpr const char* kPanelImage = "s32-panelright.gif";
constexpr const char* kResourceScript = "leveleditor.krc";
constexpr const char* kFontScript = "editorfonts.krc";
// The same 0 … 1000 scale that PaintPictureOnBoard takes, where 500 becomes the threshold 500 *
// 255 / 1000 = 127.
constexpr int32_t kToleranceMaximum = 1000;

// A plain box of the system (the toolkit's dialog, or the log when headless), without a caption.
void ShowEditorMessage(const std::string& translated)
{
    ShowMessageBox(translated, "", GFX::MessageBoxButtons::Ok);
}

// Ties a button's tag to one edge of the grid and to adding or removing there. The tags say row
// for the left and right edges too, where the direction makes it a column.
struct TGridCommand
{
    const char* command;
    bool add;
    int32_t direction;
};

constexpr TGridCommand kGridCommands[] = {
    {"add_row_top", true, kDirectionUp},        {"add_row_bottom", true, kDirectionDown},
    {"add_row_left", true, kDirectionLeft},     {"add_row_right", true, kDirectionRight},
    {"delete_row_top", false, kDirectionUp},    {"delete_row_bottom", false, kDirectionDown},
    {"delete_row_left", false, kDirectionLeft}, {"delete_row_right", false, kDirectionRight},
};

} // namespace

// Registers the settings that the file dialogs and OnScreenBuilt read later. Both folder settings
// start as the install path, which the dialogs replace by the home folder because it names no
// file.
S32_LevelEditor::S32_LevelEditor(IEditorPathChooser& pathChooser)
    : TSimpleMenuState("s32_leveleditor"), m_files(pathChooser)
{
    if (GFX::TGameBase* host = GetScreenHost()) {
        host->GetSettings().Register("leveleditor_levelsdir", GetInstallPath());
        host->GetSettings().Register("leveleditor_imagesdir", GetInstallPath());
        host->GetSettings().Register("leveleditor_tolerance", "10");
    }
}

// The board is shared and can outlive the editor, so it must not keep pointing at a blitter of
// this screen. The parent is kept with the board, not in the temporary TBoardView, which is why a
// fresh view can clear it.
S32_LevelEditor::~S32_LevelEditor()
{
    if (m_board != nullptr)
        TBoardView(*m_board).SetParentBlitter(nullptr);
}

// Used both for placing the board and for telling m_ahead about the mouse, so the two agree on
// where the board lies.
GFX::TMyRect S32_LevelEditor::GetBoardArea()
{
    return GFX::TMyRect(Scaled(5), Scaled(30), Scaled(800), Scaled(600));
}

void S32_LevelEditor::BuildScreen()
{
    GFX::TGameBase* host = GetScreenHost();
    GFX::TResManager* resources = GFX::TResManager::GetSingleton();
    // The panel image stands for both scripts: once it is there, neither is built again on a later
    // visit. The resources come before the base class builds the screen.
    if (host != nullptr && (resources == nullptr || !resources->HasResource(kPanelImage))) {
        host->BuildResources(kResourceScript, false, GetScreenScale(), nullptr, true);
        host->BuildResources(kFontScript, false, GetScreenScale(), nullptr, true);
    }
    TSimpleMenuState::BuildScreen();
    SetLevelEditorFlag();
}

void S32_LevelEditor::OnScreenBuilt()
{
    TSimpleMenuState::OnScreenBuilt();
    // Back from a play-test (or never in one): the next level played is the player's own again.
    SetEditorPlayTest(false);
    if (GetScreen() == nullptr)
        return;
    // Must come before PlaceBoard, which shows or hides the empty well's text through these
    // pointers.
    m_elements = TLevelEditorElements::From(*GetScreen());
    PlaceBoard();
    GFX::TGameBase* host = GetScreenHost();
    // The setting is text: one without leading digits reads as 0, and 5000 is clamped to 1000.
    // Without a host the value is 10, as registered in the constructor.
    const int value = host != nullptr ? std::atoi(host->GetSettings().Get("leveleditor_tolerance").c_str()) : 10;
    m_elements.tolerance->SetValue(std::clamp(value, 0, kToleranceMaximum), false);
}

// The board stays in m_board and only loses its ties to the screen, so OnScreenBuilt can place the
// same one again on return.
void S32_LevelEditor::OnLeave(bool& keepScreen)
{
    TSimpleMenuState::OnLeave(keepScreen);
    // Its ticks are cut with the editor's other connections: it must not keep waking the frames meanwhile.
    m_ahead.Stop();
    if (m_board != nullptr) {
        m_view.Remove(*m_board);
        TBoardView(*m_board).SetParentBlitter(nullptr);
    }
}

void S32_LevelEditor::ConnectCallbacks()
{
    TSimpleMenuState::ConnectCallbacks();
    if (GFX::TGameBase* host = GetScreenHost()) {
        // Press and move share this handler, so a drag reaches the brush field after field. A
        // release changes no field and is only reported to m_ahead.
        const auto paint = [this](GFX::TAbstractMouseEvent& event) {
            m_ahead.NoticeInput(event, GetBoardArea());
            OnFieldClicked(event);
        };
        host->ConnectMouseListener(this, paint, GFX::MouseDown);
        host->ConnectMouseListener(this, paint, GFX::MouseMove);
        host->ConnectMouseListener(
            this, [this](GFX::TAbstractMouseEvent& event) { m_ahead.NoticeInput(event, GetBoardArea()); },
            GFX::MouseUp);
    }
    // Leaving the editor cut the ticks of the timer before: a new one, resting until the board changes
    // (a board back from its play test is looked at once more).
    m_ahead.Adopt(AddTimer(kPlayTestAheadTimer, GFX::TMyTime::FromMilliseconds(kBoardAheadRestMs), false));
    m_ahead.PrepareWhenIdle(m_board.get(), GetScreen());
}

// Only swaps the boards. The new one appears with the next PlaceBoard, called by the caller or by
// OnScreenBuilt when the screen is built again.
void S32_LevelEditor::ReplaceBoard(std::shared_ptr<TBoard> board)
{
    if (m_board != nullptr) {
        m_view.Remove(*m_board);
        TBoardView(*m_board).SetParentBlitter(nullptr);
    }
    m_board = std::move(board);
}

void S32_LevelEditor::PlaceBoard()
{
    if (GetScreen() == nullptr)
        return;
    // The well tells what to do while it is empty.
    if (GFX::TBlitter* invitation = m_elements.emptyWell) {
        if (m_board == nullptr)
            invitation->Show(0);
        else
            invitation->Hide(0);
    }
    if (m_board != nullptr)
        m_view.Place(*m_board, *GetScreen(), GetBoardArea(), GetScreenScale());
    // Reached without a board as well, so m_ahead may be given null here.
    m_ahead.PrepareWhenIdle(m_board.get(), GetScreen());
}

// Needs a board, since m_board is not tested here; the callers have done so.
void S32_LevelEditor::RefreshHints()
{
    m_view.RefreshHints(*m_board);
    m_ahead.PrepareWhenIdle(m_board.get(), GetScreen());
}

void S32_LevelEditor::OnTimer(const GFX::TMyTime& /*time*/, int timerId)
{
    if (timerId == kPlayTestAheadTimer)
        m_ahead.OnTick(m_board.get(), GetScreen());
}

// The caption doubles as the button's state: RunBoardCommand compares it with the ScreenText of
// Solve. Captions set here must therefore be the same untranslated words that are used there.
void S32_LevelEditor::SetSolveCaption(const std::string& caption)
{
    if (GetScreen() != nullptr)
        GetTextAndIconButtonBlitter("solve")->SetText(ScreenText(caption));
}

void S32_LevelEditor::ShowPaintView()
{
    if (m_board == nullptr)
        return;
    m_board->ForEachField([](const std::shared_ptr<TBoardField>& field) { field->SetDisplayMode(kDisplaySolution); });
    if (GFX::TGameBase* host = GetScreenHost())
        host->DoFrame(true, true, false);
}

// A painted field changes only the two lines that cross in it, so only their hints are rebuilt
// instead of the whole board's. This comes before RefreshHints, which puts the result on the
// screen. A missing line or hint is skipped.
void S32_LevelEditor::RefreshFieldLines(TBoardField& field)
{
    for (const int32_t which : {0, 1})
        if (const std::shared_ptr<TBoardRow> line = field.GetLine(which))
            if (line->GetHint() != nullptr)
                line->GetHint()->RebuildBlocks();
    RefreshHints();
}

// The painted field speaks for the whole board: when it already shows the solution, the walk over
// all fields is saved, which matters during a drag.
void S32_LevelEditor::ResetDisplayMode(TBoardField& field)
{
    if (field.GetDisplayMode() != kDisplaySolution)
        m_board->ForEachField([](const std::shared_ptr<TBoardField>& each) { each->SetDisplayMode(kDisplaySolution); });
}

void S32_LevelEditor::OnFieldClicked(GFX::TAbstractMouseEvent& event)
{
    // A board without a parent blitter is not on the screen, so a mouse position cannot be matched
    // to a field.
    if (m_board == nullptr || TBoardView(*m_board).GetParentBlitter() == nullptr)
        return;
    const std::shared_ptr<TBoardField> field = FieldAt(*m_board, event.position.x, event.position.y);
    if (field == nullptr)
        return;
    // The stroke tells how far the change went. After Board only the view's hints are refreshed
    // here; after Field the two lines are rebuilt first and the display mode is put back. Any
    // other result needs no refresh.
    const TBrushStroke stroke = m_brush.Paint(*m_board, *field, event);
    if (stroke == TBrushStroke::Board) {
        RefreshHints();
    } else if (stroke == TBrushStroke::Field) {
        RefreshFieldLines(*field);
        ResetDisplayMode(*field);
    }
}

void S32_LevelEditor::OpenNewBoardScreen()
{
    auto screen = std::make_shared<S33_LevelEditor_CreateNewScreen>();
    // The listener is handed to the screen itself, so it captures a plain pointer: a shared one
    // would let the screen own itself and never be freed.
    S33_LevelEditor_CreateNewScreen* raw = screen.get();
    ChangeState(screen);
    screen->ConnectResultListener(this,
                                  [this, raw](const TMyAnsiString& result, bool&) { OnNewBoardResult(result, *raw); });
}

void S32_LevelEditor::OnNewBoardResult(const std::string& result, S33_LevelEditor_CreateNewScreen& screen)
{
    if (result != "mr_ok")
        return;
    const std::string widthText = screen.GetWidthText();
    const std::string heightText = screen.GetHeightText();
    std::shared_ptr<TBoard> board = NewBoardOfTypedSize(widthText, heightText);
    // A size the board cannot take leaves the board being edited as it is: nothing unsaved is lost.
    if (board == nullptr)
        return;
    ReplaceBoard(board);
    if (GFX::TGameBase* host = GetScreenHost()) {
        // The texts are stored as typed, and only after the size was accepted: 12abc counts as 12
        // but is remembered as 12abc.
        host->GetSettings().Set("leveleditor_boardwidth", widthText);
        host->GetSettings().Set("leveleditor_boardheight", heightText);
    }
}

void S32_LevelEditor::LoadLevel()
{
    std::shared_ptr<TBoard> board = m_files.LoadChosen();
    if (board == nullptr)
        return;
    SetSolveCaption("Paint");
    ReplaceBoard(board);
    PlaceBoard();
    // Levels of the temple index count from 0, so -1 is none of them: this board came from a file.
    SwitchPuzzle(-1);
}

void S32_LevelEditor::ChangeGrid(const std::function<void(TBoard&)>& change)
{
    // The board is placed anew afterwards: keep the model from making tiles at the old places.
    m_view.Remove(*m_board);
    TBoardView(*m_board).SetParentBlitter(nullptr);
    change(*m_board);
    PlaceBoard();
}

// Needs a board, which OnCommand has tested. False means the command is not one of these, and
// OnCommand goes on to the puzzle navigation.
bool S32_LevelEditor::RunBoardCommand(const GFX::TUserInteractionEvent& event, const std::string& command)
{
    if (command == "save") {
        m_files.SaveChosen(*m_board);
    } else if (command == "convert") {
        if (m_elements.tolerance != nullptr)
            m_elements.tolerance->Show(0);
        GFX::TGameBase* host = GetScreenHost();
        // With Ctrl held, the picture path already in the settings is used again without a dialog,
        // unless it is empty.
        const bool reuse = event.ctrl && host != nullptr && !host->GetSettings().Get("leveleditor_imagesdir").empty();
        if (!reuse)
            m_files.ChoosePicture();
        ConvertImageToLevel();
    } else if (command == "invert") {
        m_board->FlipAllFields(false);
        // The flip changes the fields, so the lines' hints are made anew before RefreshHints shows
        // them.
        m_board->RefreshAllLines();
        RefreshHints();
    } else if (command == "solve") {
        // The caption names what the next click does: Solve runs the solver and changes to Paint,
        // and Paint returns to the solution view and changes back to Solve.
        if (GetTextAndIconButtonBlitter("solve")->GetText() == ScreenText("Solve")) {
            SetSolveCaption("Paint");
            SolveAndReport();
        } else {
            SetSolveCaption("Solve");
            ShowPaintView();
        }
    } else if (command == "generate") {
        TSolverStatistics statistics;
        // Frames between the generator's solver runs would only slow it down.
        const bool made = m_board->GenerateRandomPuzzle(statistics, true, 0);
        // The fields, hints and statistics are refreshed whether or not a puzzle was made, as the
        // attempt may have changed the board; made only goes into the report.
        m_board->ForEachField([](const std::shared_ptr<TBoardField>& field) { field->RefreshVisual(); });
        RefreshHints();
        ShowSolverStatistics(statistics, made);
    } else if (command == "options") {
        EditGameSettings();
    } else {
        for (const TGridCommand& grid : kGridCommands)
            if (command == grid.command) {
                // Capturing the table entry by reference is enough because ChangeGrid calls the
                // function before it returns.
                ChangeGrid([&grid](TBoard& board) {
                    if (grid.add)
                        board.AddGridEdge(grid.direction);
                    else
                        board.RemoveGridEdge(grid.direction);
                });
                return true;
            }
        return false;
    }
    return true;
}

// Commands that work without a board come first, then those that need one, then the puzzle
// navigation. Without a board, save or play falls through to the end and does nothing.
void S32_LevelEditor::OnCommand(const GFX::TUserInteractionEvent& event, const TMyAnsiString& tag)
{
    const std::string command = tag;
    if (command == "new") {
        OpenNewBoardScreen();
        return;
    }
    if (command == "Sort") {
        WriteSortedLevels();
        return;
    }
    // Ahead of the board test, so a brush can be chosen before there is a board.
    if (m_brush.Choose(command))
        return;
    if (command == "load") {
        LoadLevel();
        return;
    }
    if (m_board != nullptr) {
        if (command == "play") {
            PlayTest();
            return;
        }
        if (RunBoardCommand(event, command))
            return;
    }
    const TTempleIndex* index = TempleIndex();
    const int32_t levelCount = index != nullptr ? index->GetLevelCount() : 0;
    // With 10 levels, next works up to index 8, which leads to 9, and prev down to 1, which leads
    // to 0. Without a temple index the count is 0 and reload accepts no number.
    if (command == "next_puzzle" && m_currentLevelIndex < levelCount - 1)
        SwitchPuzzle(m_currentLevelIndex + 1);
    else if (command == "prev_puzzle" && m_currentLevelIndex > 0)
        SwitchPuzzle(m_currentLevelIndex - 1);
    else if (command == "reload" && GetScreen() != nullptr) {
        const std::string text = GetTypedBlitter<GFX::TEditBlitter>("puzzleid")->GetText();
        // Text without leading digits, an empty field included, reads as 0 and asks for the first
        // level.
        const int32_t n = std::atoi(text.c_str());
        if (n >= 0 && n < levelCount)
            SwitchPuzzle(n);
    }
}

void S32_LevelEditor::OnSliderChanged(const TMyAnsiString& /*tag*/, int /*value*/)
{
    ConvertImageToLevel();
}

void S32_LevelEditor::OnKeyDown(GFX::TKeyEvent& event)
{
    // Comes before the test for Escape, so other keys count as input for m_ahead too.
    m_ahead.NoticeInput();
    if (event.keyCode != GFX::KeyCode::Escape || GetScreen() == nullptr)
        return;
    // The main menu comes from the factory by its name when there is one, and is made directly
    // otherwise.
    if (GFX::TStateFactory* factory = GFX::TStateFactory::GetSingleton())
        ChangeState(factory->CreateState("s3_mainmenu"));
    else
        ChangeState(std::make_shared<S3_MainMenu>());
}

void S32_LevelEditor::OnChar(GFX::TKeyEvent& event)
{
    m_ahead.NoticeInput();
    switch (event.keyCode) {
    case 'a':
        // SolveAndReport is called only with a board, while ShowPaintView makes that test itself
        // and needs none under 's'.
        if (m_board != nullptr)
            SolveAndReport();
        break;
    case 'n':
        OpenNewBoardScreen();
        break;
    case 'o':
        TestSmokeParticles(GetScreen());
        break;
    case 'p':
        TestParticlePath(GetScreen());
        break;
    case 's':
        ShowPaintView();
        break;
    default:
        break;
    }
}

// False when there is no board or no game could be started from it; the editor then stays open.
// OnScreenBuilt ends the play test's special state on return.
bool S32_LevelEditor::PlayTest()
{
    if (m_board == nullptr)
        return false;
    std::shared_ptr<TAbstractState> game = StartEditorPlayTest(*m_board);
    if (game == nullptr)
        return false;
    ChangeState(game);
    return true;
}

void S32_LevelEditor::WriteSortedLevels()
{
    const TTempleIndex* index = TempleIndex();
    if (index == nullptr) {
        ShowEditorMessage(GFX::TranslateText("The levels cannot be sorted: no temple index is loaded."));
        return;
    }
    // The namespace must be written out: inside this method the plain name finds the method
    // itself, which takes no arguments.
    const TSortedLevelsResult result = NoNo::WriteSortedLevels(CollectSortedLevelsInput(*index), GetLevelsDirectory());
    // Anything not done is named in the box, and its title does not claim success.
    const std::string title = result.failures.empty() ? GFX::TranslateText("Sorting done!")
                                                      : GFX::TranslateText("Sorting failed for some files!");
    ChangeState(
        std::make_shared<GFX::S500_MessageBox>(title, DescribeSortedLevels(result), GFX::S500_MessageBox::kOk, true));
}

} // namespace NoNo
