// The level editor on the real game host (dummy video driver) with the generated data set: a new
// board, painting with the three buttons, the grid's edges, saving and loading, a picture turned
// into a board, inverting, generating, solving with its statistics, the walk through the quest's
// levels, the play-test, the particle keys and the blitter test screen. Files are chosen by a
// test chooser in place of the toolkit's dialogs.

#include <gtest/gtest.h>

// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <wx/init.h>

#include <FreeImage.h>
#include <SDL/SDL.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/GameControl.h"
#include "engine/foundation/MessageBox.h"
#include "engine/foundation/Settings.h"
#include "engine/foundation/State.h"
#include "engine/foundation/StateFactory.h"
#include "engine/host/SDLGameBase.h"
#include "engine/menus/ScreenDepth.h"
#include "engine/render/BlitSurfaceFactory.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/widgets/EditBlitter.h"
#include "engine/widgets/FontBlitter.h"
#include "engine/widgets/SliderBlitter.h"
#include "engine/widgets/TextAndIconButtonBlitter.h"
#include "game/app/ProgramStateLauncher.h"
#include "game/boardview/BoardGeometry.h"
#include "game/boardview/BoardSprites.h"
#include "game/editor/EditorBoardView.h"
#include "game/editor/LevelFileDialogs.h"
#include "game/editor/S32_LevelEditor.h"
#include "game/editor/S33_LevelEditor_CreateNewScreen.h"
#include "game/editor/T1000_Blittertest.h"
#include "game/model/Board.h"
#include "game/model/BoardField.h"
#include "game/model/GameProgress.h"
#include "game/model/TempleIndex.h"
#include "game/screens/EngineTestScreen.h"
#include "game/screens/FlowScreens.h"
#include "game/screens/GameStateLauncher.h"
#include "game/screens/LevelEditorFlag.h"
#include "tests/game/editor/LevelEditorOnHost.h"
#include "tests/support/FakeFrameClock.h"
#include "tests/support/HostOnFakeClockTest.h"
#include "tests/support/ScopedHooks.h"
#include "tests/support/TempFolder.h"

namespace {

using editortest::LevelEditorOnHostTest;
using editortest::TestGameControl;

// The game screen is somebody else's: this one hands out a stand-in state and remembers the call.
class TestLauncher final : public testsupport::ScopedRegistration<NoNo::IGameStateLauncher>
{
public:
    std::shared_ptr<TAbstractState> CreateQuestLevel(std::shared_ptr<NoNo::TLevel>) override { return nullptr; }
    std::shared_ptr<TAbstractState> CreateLevelFromFile(const std::string& path, bool arcade) override
    {
        calls.emplace_back(path, arcade);
        // Sampled during the call: read after the command has returned, the flag could not tell
        // whether it was raised before or after the level was made.
        playTestWhenMade = NoNo::IsEditorPlayTest();
        // Kept as a member so that the test can compare the manager's current state with this very
        // object.
        game = std::make_shared<NoNo::TEngineTestScreen>();
        return game;
    }
    std::shared_ptr<TAbstractState> CreateTutorial() override { return nullptr; }
    std::shared_ptr<TAbstractState> CreateRealTutorial(int) override { return nullptr; }
    std::shared_ptr<TAbstractState> CreateByKey(const std::string&) override { return nullptr; }

    // One entry for each call: the path of the level file and the arcade flag.
    std::vector<std::pair<std::string, bool>> calls;
    std::shared_ptr<TAbstractState> game;
    bool playTestWhenMade = false;
};

TEST_F(LevelEditorOnHostTest, ANewBoardNeedsASizeFromOneToThirtyTwoAndABadSizeKeepsTheBoard)
{
    TestGameControl control;
    StartEditor();
    EXPECT_TRUE(control.flag);
    struct Case
    {
        const char* width;
        const char* height;
        int32_t columns; // 0: refused
        int32_t rows;
    };
    // The order matters. 12 x 8 comes first, so the refused sizes have a board to keep; 33 is one
    // past the limit, and an empty or negative text is refused like 0. 32 x 32 comes last, because
    // the question opened afterwards must offer the last size that was accepted.
    const Case cases[] = {{"12", "8", 12, 8}, {"0", "5", 0, 0},  {"5", "33", 0, 0},
                          {"", "5", 0, 0},    {"-3", "5", 0, 0}, {"32", "32", 32, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.width) + " x " + c.height);
        // Holding the old board also keeps its address from being used again, so equal pointers
        // below really mean the same board.
        const std::shared_ptr<NoNo::TBoard> before = editor->GetBoard();
        // Emptied for each case, so that the count of messages belongs to this size alone.
        boxes.Clear();
        MakeBoard(c.width, c.height);
        if (c.columns == 0) {
            EXPECT_EQ(editor->GetBoard(), before);
            ASSERT_EQ(boxes.Shown().size(), 1u);
            EXPECT_EQ(boxes.Shown()[0].text, "Invalid Board Dimensions");
        } else {
            ASSERT_NE(editor->GetBoard(), nullptr);
            EXPECT_EQ(editor->GetBoard()->GetWidth(), c.columns);
            EXPECT_EQ(editor->GetBoard()->GetHeight(), c.rows);
            EXPECT_NE(Sprite(*editor->GetBoard()->GetField(0, 0)).GetBlitter(), nullptr);
            // The setting keeps the size as the text that was typed, so it is compared with the
            // text and not with the number.
            EXPECT_EQ(host->GetSettings().Get("leveleditor_boardwidth"), c.width);
            EXPECT_TRUE(boxes.Shown().empty());
        }
    }
    // The question offers the last size made.
    Command("new");
    // The question is looked up as the manager's current state, so the switch that "new" asked for
    // has to be applied first.
    ApplySwitch();
    auto* question = dynamic_cast<NoNo::S33_LevelEditor_CreateNewScreen*>(Manager().GetCurrentState().get());
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->GetWidthText(), "32");
    host->DoFrame(true, false, false);
    // Leaving by cancel makes no board: the 32 columns from the last case must still be there
    // after the switch back.
    question->OnCommand(GFX::TUserInteractionEvent(), "mr_cancel");
    ApplySwitch();
    EXPECT_EQ(editor->GetBoard()->GetWidth(), 32);
}

TEST_F(LevelEditorOnHostTest, TheThreeButtonsPaintClearAndRepaintAndOnlyFieldStatesAreBrushes)
{
    StartEditor();
    MakeBoard("6", "4");
    // The number after "brush_" selects the field state: 3 is Yellow here, and 12 is Brown further
    // down.
    Command("brush_3");
    EXPECT_EQ(editor->GetBrush(), NoNo::TFieldState::Yellow);
    // A number beyond the field states, a negative one and a missing one: each must leave Yellow
    // in hand rather than fall back to some first brush.
    for (const char* ignored : {"brush_99", "brush_-1", "brush_"}) {
        Command(ignored);
        EXPECT_EQ(editor->GetBrush(), NoNo::TFieldState::Yellow) << ignored;
    }
    // Two fields in row 1 with a gap between them, and a third in row 3 below the second. Row 1
    // then reads "1 1", and column 4 holds two single fields until one is cleared.
    Click(2, 1, SDL_BUTTON_LEFT);
    Click(4, 1, SDL_BUTTON_LEFT);
    Click(4, 3, SDL_BUTTON_LEFT);
    EXPECT_EQ(State(2, 1), NoNo::TFieldState::Yellow);
    EXPECT_EQ(State(4, 3), NoNo::TFieldState::Yellow);
    // With true the index names a row, with false a column.
    EXPECT_EQ(NoNo::TEditorBoardView::HintText(*editor->GetBoard(), 1, true), "1 1");
    Click(4, 3, SDL_BUTTON_RIGHT);
    EXPECT_EQ(State(4, 3), NoNo::TFieldState::Blank);
    // Column 4 was painted in rows 1 and 3; with row 3 cleared only the field in row 1 is left,
    // which also shows that the hints follow each click.
    EXPECT_EQ(NoNo::TEditorBoardView::HintText(*editor->GetBoard(), 4, false), "1");
    Command("brush_12");
    // The middle button repaints by colour, not by neighbourhood: the click is on (2, 1), yet (4,
    // 1) turns Brown too although (3, 1) between them is blank. Blank fields such as (0, 0) have
    // another state and stay as they are.
    Click(2, 1, SDL_BUTTON_MIDDLE);
    EXPECT_EQ(State(2, 1), NoNo::TFieldState::Brown);
    EXPECT_EQ(State(4, 1), NoNo::TFieldState::Brown);
    EXPECT_EQ(State(0, 0), NoNo::TFieldState::Blank);
    host->DoFrame(true, false, false);
}

TEST_F(LevelEditorOnHostTest, PaintClicksThatRefitTheBoardAtNewTileSizesWithNoFrameBetweenAreDrawnAfterwards)
{
    StartEditor();
    MakeBoard("32", "32");
    // One frame is drawn at the first tile size, so the refits below replace tiles that have
    // already been on the screen.
    host->DoFrame(true, false, false);
    // A fast drag: each click lengthens the first row's hint past its room, and the board is fitted
    // anew at ever smaller tiles before the next frame comes.
    Command("brush_1");
    // The list starts with the size before any click, so three entries mean two changes.
    std::vector<int32_t> cellSizes = {CellSizeOf(*editor->GetBoard())};
    // Every other column, so that each click starts a new group instead of lengthening the last
    // one: x runs 0, 2, ... 30, which makes sixteen separate ones in the hint.
    for (int32_t x = 0; x < 32; x += 2) {
        // No frame is run inside this loop; that is the point of the test, since tiles made for
        // one size are replaced by the next refit before they were ever drawn.
        Click(x, 0, SDL_BUTTON_LEFT);
        if (CellSizeOf(*editor->GetBoard()) != cellSizes.back())
            cellSizes.push_back(CellSizeOf(*editor->GetBoard()));
    }
    ASSERT_GE(cellSizes.size(), 3u) << "two refits at new tile sizes";
    // The first frames after all the refits: whatever the clicks left behind is drawn here.
    host->DoFrame(true, false, false);
    host->DoFrame(true, false, false);
    EXPECT_EQ(NoNo::TEditorBoardView::HintText(*editor->GetBoard(), 0, true), "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1");
    const int32_t cell = CellSizeOf(*editor->GetBoard());
    // The assertion inside the lambda leaves only that call, so a field without a tile is reported
    // and the walk goes on to the next field.
    editor->GetBoard()->ForEachField([cell](const std::shared_ptr<NoNo::TBoardField>& field) {
        GFX::TBlitter* tile = NoNo::Sprite(*field).GetBlitter();
        ASSERT_NE(tile, nullptr);
        // A tile left over from an earlier refit would show itself as obsolete, or as wider than
        // the cells of the final fit.
        EXPECT_FALSE(tile->IsObsolete());
        EXPECT_LE(tile->GetCurrentRect().width, cell);
    });
}

TEST_F(LevelEditorOnHostTest, TheGridGrowsAndShrinksAtEachSideAndKeepsThePicture)
{
    StartEditor();
    MakeBoard("3", "2");
    // One blue field in the corner serves as the mark: where it is afterwards tells at which side
    // a row or column was added or taken away.
    editor->GetBoard()->GetField(0, 0)->SetState(NoNo::TFieldState::Blue);
    struct Case
    {
        const char* command;
        int32_t columns;
        int32_t rows;
        int32_t markX; // where the painted field (first at 0, 0) is afterwards
        int32_t markY;
    };
    // The cases build on each other, each starting from the board the one before left. From 3 x 2,
    // a row on top moves the mark to (0, 1) and a column on the left to (1, 1); the bottom and the
    // right leave it there. The deletions undo this one by one, until the board is 3 x 2 again
    // with the mark at (0, 0).
    const Case cases[] = {
        {"add_row_top", 3, 3, 0, 1},       {"add_row_left", 4, 3, 1, 1},     {"add_row_bottom", 4, 4, 1, 1},
        {"add_row_right", 5, 4, 1, 1},     {"delete_row_top", 5, 3, 1, 0},   {"delete_row_left", 4, 3, 0, 0},
        {"delete_row_bottom", 4, 2, 0, 0}, {"delete_row_right", 3, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Command(c.command);
        EXPECT_EQ(editor->GetBoard()->GetWidth(), c.columns);
        EXPECT_EQ(editor->GetBoard()->GetHeight(), c.rows);
        EXPECT_EQ(State(c.markX, c.markY), NoNo::TFieldState::Blue);
        // The fields of a new row need their tiles as well, so the whole board is checked and not
        // just the mark.
        editor->GetBoard()->ForEachField(
            [](const std::shared_ptr<NoNo::TBoardField>& field) { EXPECT_NE(Sprite(*field).GetBlitter(), nullptr); });
    }
    // One row is the least.
    Command("delete_row_top");
    // The board had two rows: the first deletion leaves one, and this second one must be refused.
    Command("delete_row_top");
    EXPECT_EQ(editor->GetBoard()->GetHeight(), 1);
    host->DoFrame(true, false, false);
}

TEST_F(LevelEditorOnHostTest, ALevelSavedAndLoadedAgainIsTheSameAndABrokenFileChangesNothing)
{
    StartEditor();
    MakeBoard("5", "4");
    Command("brush_6");
    Click(1, 1, SDL_BUTTON_LEFT);
    Click(3, 2, SDL_BUTTON_LEFT);
    // A value of the level's settings, to show that the file carries them along with the picture.
    editor->GetBoard()->GetSettings().TotalTime = 321;
    // A copy of the states, since the board itself is about to be replaced.
    const std::vector<NoNo::TFieldState> painted = States(*editor->GetBoard());
    const std::string path = m_home.Path() + "mine.lv";
    chooser.answers = {path};
    Command("save");
    ASSERT_TRUE(std::filesystem::exists(path));
    // The setting remembers the whole path of the file, not only its folder.
    EXPECT_EQ(host->GetSettings().Get("leveleditor_levelsdir"), path);

    // A board of another size in between: what matches afterwards can only have come from the
    // file.
    MakeBoard("7", "7");
    chooser.answers = {path};
    Command("load");
    ASSERT_EQ(editor->GetBoard()->GetWidth(), 5);
    EXPECT_EQ(States(*editor->GetBoard()), painted);
    EXPECT_EQ(editor->GetBoard()->GetSettings().TotalTime, 321);
    // A level from a file has no place in the quest: its index is -1, the number box is empty and
    // the name gives way to the caption.
    EXPECT_EQ(editor->GetCurrentLevelIndex(), -1);
    EXPECT_EQ(editor->GetTypedBlitter<GFX::TEditBlitter>("puzzleid")->GetText(), "");
    EXPECT_EQ(Text("puzzlename"), "Switch Puzzle:");
    EXPECT_EQ(editor->GetTextAndIconButtonBlitter("solve")->GetText(), "Paint");

    const std::string broken = m_home.Path() + "broken.lv";
    // The temporary stream closes at the end of this statement, so the text is on the disk before
    // the editor reads it.
    std::ofstream(broken) << "no level here";
    const std::shared_ptr<NoNo::TBoard> kept = editor->GetBoard();
    boxes.Clear();
    chooser.answers = {broken};
    Command("load");
    // The same object, not an equal copy: a failed load must not touch the board being edited.
    EXPECT_EQ(editor->GetBoard(), kept);
    EXPECT_EQ(boxes.Shown().size(), 1u);
    // A cancelled choice does nothing.
    Command("load");
    // The chooser's one answer went to the broken file, so the load above and this save both get
    // no path.
    Command("save");
    EXPECT_EQ(editor->GetBoard(), kept);
}

TEST_F(LevelEditorOnHostTest, APictureBecomesTheBoardAtTheSlidersThreshold)
{
    StartEditor();
    MakeBoard("4", "3");
    // A picture of the board's size: the top row grey, below it white on the left and black on the right.
    const std::string picture = m_home.Path() + "flower.png";
    // The same 4 x 3 as the board, so one pixel stands for one field; at 24 bits a pixel takes
    // three bytes.
    FIBITMAP* image = FreeImage_Allocate(4, 3, 24);
    ASSERT_NE(image, nullptr);
    for (int y = 0; y < 3; ++y) {
        BYTE* line = FreeImage_GetScanLine(image, 2 - y);
        for (int x = 0; x < 4; ++x) {
            const BYTE value = y == 0 ? 120 : (x < 2 ? 255 : 0);
            // All three channels get the same value, which makes a grey and leaves the order of
            // the channels without effect.
            line[x * 3] = line[x * 3 + 1] = line[x * 3 + 2] = value;
        }
    }
    ASSERT_TRUE(FreeImage_Save(FIF_PNG, image, picture.c_str(), 0));
    // The image belongs to the test and is freed once the file is written.
    FreeImage_Unload(image);

    editor->GetSliderBlitter("tolerance")->SetValue(700, false);
    chooser.answers = {picture};
    Command("convert");
    EXPECT_TRUE(editor->GetBlitter("tolerance")->IsVisible());
    // The converted picture is written beside the original, with its ending added to the full
    // name: "flower.pngconverted.bmp".
    EXPECT_TRUE(std::filesystem::exists(picture + "converted.bmp"));
    // Bright pixels become the gems: white turns Black, while black and, at 700, the grey of 120
    // stay Blank.
    EXPECT_EQ(State(0, 2), NoNo::TFieldState::Black);
    EXPECT_EQ(State(3, 2), NoNo::TFieldState::Blank);
    EXPECT_EQ(State(0, 0), NoNo::TFieldState::Blank);
    // The bottom row is white in columns 0 and 1, which gives one group of two.
    EXPECT_EQ(NoNo::TEditorBoardView::HintText(*editor->GetBoard(), 2, true), "2");

    // The slider redraws at once; at 0 every field is black. With control held the picture is reused.
    editor->OnSliderChanged("tolerance", 0);
    EXPECT_EQ(State(0, 0), NoNo::TFieldState::Blank); // the slider itself still stands at 700
    // The conversion takes its threshold from the slider and not from the argument, so the slider
    // has to be moved before the call for the 0 to count.
    editor->GetSliderBlitter("tolerance")->SetValue(0, false);
    editor->OnSliderChanged("tolerance", 0);
    EXPECT_EQ(State(3, 2), NoNo::TFieldState::Black);
    EXPECT_EQ(State(0, 0), NoNo::TFieldState::Black);
    Command("convert", true);
    // Still the one question from the first conversion: with control held the picture already
    // chosen is used again.
    EXPECT_EQ(chooser.asked.size(), 1u);
    host->DoFrame(true, false, false);
}

TEST_F(LevelEditorOnHostTest, InvertGenerateAndSolveShowTheirResults)
{
    StartEditor();
    MakeBoard("2", "2");
    editor->GetBoard()->GetField(0, 0)->SetState(NoNo::TFieldState::Black);
    editor->GetBoard()->GetField(1, 1)->SetState(NoNo::TFieldState::Black);
    // The states were set on the fields directly and not by clicks, so the lines are refreshed by
    // hand before the solver works from them.
    editor->GetBoard()->RefreshAllLines();
    // Two gems on a diagonal: the lines alone cannot tell which diagonal.
    Command("solve");
    EXPECT_EQ(editor->GetTextAndIconButtonBlitter("solve")->GetText(), "Paint");
    // Each row and column reads "1", which fits both diagonals. The label that otherwise shows the
    // count of inspected rows then carries this message.
    EXPECT_EQ(Text("rowsinpected"), "No Solution Found!");
    // Searching backwards from position 0 can only match at the start, so this asks whether the
    // text begins with the label; the number after it is left open.
    EXPECT_EQ(Text("assumptionsmade").rfind("Assumptions: ", 0), 0u);
    // Solving turns the fields to the solver's view, and the button now names the way back.
    EXPECT_EQ(editor->GetBoard()->GetField(0, 0)->GetDisplayMode(), NoNo::kDisplaySolver);
    // The same command switches back to the solution and does not solve again.
    Command("solve");
    EXPECT_EQ(editor->GetTextAndIconButtonBlitter("solve")->GetText(), "Solve");
    EXPECT_EQ(editor->GetBoard()->GetField(0, 0)->GetDisplayMode(), NoNo::kDisplaySolution);

    // Without a display the settings dialog cannot be answered: nothing opens, nothing changes.
    EXPECT_FALSE(editor->EditGameSettings());
    Command("options");

    // Every field changes sides, so the gems move to the other diagonal.
    Command("invert");
    EXPECT_EQ(State(0, 0), NoNo::TFieldState::Blank);
    EXPECT_EQ(State(1, 0), NoNo::TFieldState::Black);
    EXPECT_EQ(State(0, 1), NoNo::TFieldState::Black);

    MakeBoard("10", "10");
    Command("generate");
    // The picture is generated, so its counts are not known beforehand; only the label before the
    // number is compared.
    EXPECT_EQ(Text("rowsinpected").rfind("Rows Insp.: ", 0), 0u) << Text("rowsinpected");
    EXPECT_GT(editor->GetBoard()->CountGems(), 0);
    Type('a');
    EXPECT_EQ(Text("rowsinpected").rfind("Rows Insp.: ", 0), 0u);
    EXPECT_EQ(editor->GetBoard()->GetField(0, 0)->GetDisplayMode(), NoNo::kDisplaySolution);
    host->DoFrame(true, false, false);
}

TEST_F(LevelEditorOnHostTest, TheQuestIsWalkedLevelByLevelDownToTheFirst)
{
    StartEditor();
    const int32_t count = templeIndex->GetLevelCount();
    ASSERT_GT(count, 2);
    // Nothing is loaded yet, and a step back from there must not load a level.
    Command("prev_puzzle");
    EXPECT_EQ(editor->GetBoard(), nullptr);
    // The walk starts as if it stood on index 0, so the first step forward loads index 1. The
    // number box shows that index, while the level names count from one: index 1 is "level002".
    Command("next_puzzle");
    EXPECT_EQ(editor->GetCurrentLevelIndex(), 1);
    ASSERT_NE(editor->GetBoard(), nullptr);
    EXPECT_EQ(Text("puzzlename"), "level002");
    EXPECT_EQ(editor->GetTypedBlitter<GFX::TEditBlitter>("puzzleid")->GetText(), "1");
    Command("prev_puzzle");
    EXPECT_EQ(editor->GetCurrentLevelIndex(), 0);
    EXPECT_EQ(Text("puzzlename"), "level001");
    // The first level read straight from its own file, as the measure for what the editor loaded.
    NoNo::TBoard first(templeIndex->GetLevel(0)->path);
    EXPECT_EQ(States(*editor->GetBoard()), States(first));
    Command("prev_puzzle");
    EXPECT_EQ(editor->GetCurrentLevelIndex(), 0);

    struct Case
    {
        const char* typed;
        int32_t index; // afterwards
    };
    // The text counts by its leading digits, as typed numbers do everywhere in the game.
    const Case cases[] = {{"5", 5}, {"-1", 5}, {"99999", 5}, {"abc", 0}, {"7th", 7}, {"", 0}};
    // Each case starts where the last one ended. After "5" the two numbers outside the quest keep
    // 5, which a fall back to the first level would not. "abc" and the empty text have no leading
    // digits and count as 0, and "7th" counts as 7.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        editor->GetTypedBlitter<GFX::TEditBlitter>("puzzleid")->SetText(c.typed);
        Command("reload");
        EXPECT_EQ(editor->GetCurrentLevelIndex(), c.index);
    }
    // Straight to the last level, where the step forward below must stay instead of running past
    // the end.
    editor->GetTypedBlitter<GFX::TEditBlitter>("puzzleid")->SetText(std::to_string(count - 1));
    Command("reload");
    Command("next_puzzle");
    EXPECT_EQ(editor->GetCurrentLevelIndex(), count - 1);
    Command("solve");
    EXPECT_EQ(Text("rowsinpected").rfind("Rows Insp.: ", 0), 0u) << Text("rowsinpected");
    host->DoFrame(true, false, false);
}

TEST_F(LevelEditorOnHostTest, PlayTestingSavesTheTemporaryLevelAndLeavesTheProfileAlone)
{
    NoNo::TGameProgress progress(nullptr, NoNo::TProfileStore(m_home.Path() + "save/", m_home.Path() + "common/"));
    progress.AddProfile("Ada");
    // A mark in the profile: a play-test that was taken for a real game could change it.
    progress.GetCurrentProfile()->suspendedLevel = 4;
    StartEditor();
    MakeBoard("5", "5");
    Command("brush_2");
    Click(2, 2, SDL_BUTTON_LEFT);

    // Without a game screen the editor says so and stays.
    boxes.Clear();
    // No launcher exists yet at this point, so there is nobody to make the game screen.
    EXPECT_FALSE(editor->PlayTest());
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_FALSE(NoNo::IsEditorPlayTest()) << "no test runs";
    // Applying the switch matters even though none is expected: one asked for by mistake would
    // show only now.
    ApplySwitch();
    EXPECT_EQ(Manager().GetCurrentState(), editor);

    // From here until the end of the test there is a launcher, so the same play-test can go
    // through.
    TestLauncher launcher;
    Command("play");
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].first, NoNo::S32_LevelEditor::GetPlayTestPath());
    EXPECT_FALSE(launcher.calls[0].second);
    EXPECT_TRUE(launcher.playTestWhenMade) << "the level is made knowing it is a play-test";
    EXPECT_NE(launcher.calls[0].first.find("leveleditortemp.lvl"), std::string::npos);
    // Read back from the file, because the file is all that the game gets of the board.
    NoNo::TBoard saved(launcher.calls[0].first);
    EXPECT_EQ(States(saved), States(*editor->GetBoard()));
    ApplySwitch();
    EXPECT_EQ(Manager().GetCurrentState(), launcher.game);
    EXPECT_EQ(progress.GetCurrentProfile()->suspendedLevel, 4);
    // No profile file may appear either, so nothing was saved on the way into the test.
    EXPECT_FALSE(std::filesystem::exists(m_home.Path() + "save/profilesv2"));
    // Leaving for the game releases the tiles; the fields and their states remain, and the tiles
    // are made anew on the return.
    EXPECT_EQ(Sprite(*editor->GetBoard()->GetField(2, 2)).GetBlitter(), nullptr);

    // The level ends and the game goes back in its history: the editor shows its board again.
    Manager().PopState();
    ApplySwitch();
    ASSERT_EQ(Manager().GetCurrentState(), editor);
    EXPECT_FALSE(NoNo::IsEditorPlayTest()) << "the test is over";
    // The painted field is still there: the editor comes back with its own board, not with a new
    // one.
    EXPECT_EQ(State(2, 2), NoNo::TFieldState::Orange);
    EXPECT_NE(Sprite(*editor->GetBoard()->GetField(2, 2)).GetBlitter(), nullptr);
    host->DoFrame(true, false, false);
}

// Escape is the way out of the editor: the program's state factory makes the main menu.
TEST_F(LevelEditorOnHostTest, EscapeLeavesTheEditorForTheMainMenu)
{
    class RecordingFactory final : public GFX::TStateFactory
    {
    public:
        std::shared_ptr<TAbstractState> CreateState(const std::string& name) override
        {
            asked.push_back(name);
            // A plain state is enough, since the test only compares which object became the
            // current one.
            made = std::make_shared<TAbstractState>();
            return made;
        }
        std::vector<std::string> asked;
        std::shared_ptr<TAbstractState> made;
    };
    RecordingFactory factory;
    StartEditor();
    // 27 is the character code of the Escape key.
    Type(27);
    ApplySwitch();
    // Comparing the whole list also shows that the factory was asked exactly once.
    EXPECT_EQ(factory.asked, std::vector<std::string>{"s3_mainmenu"});
    EXPECT_EQ(Manager().GetCurrentState(), factory.made);
}

TEST_F(LevelEditorOnHostTest, TheParticleKeysAddTheirElements)
{
    StartEditor();
    Type('o');
    Type('o');
    EXPECT_EQ(CountTagged("particleblitter1"), 2);
    EXPECT_NE(editor->GetScreen()->FindByTag("particleblitter1"), nullptr);
    // Counted after the two presses of "o", so that the difference belongs to "p" alone: six new
    // elements, two of which carry the same tag as those from "o" and raise its count from 2 to 4.
    const std::size_t before = editor->GetScreen()->GetChildCount();
    Type('p');
    EXPECT_EQ(editor->GetScreen()->GetChildCount(), before + 6);
    EXPECT_EQ(CountTagged("particleblitter1"), 4);
    // The elements are kept running for a while, so that moving and drawing them is tried as well
    // as adding them.
    host->RunFramesFor(300, false);
}

TEST_F(LevelEditorOnHostTest, TheBlitterTestShowsSixteenMovingProfessors)
{
    auto test = std::make_shared<NoNo::T1000_Blittertest>();
    // This screen does not need the editor, so it is started on the manager directly.
    Manager().Start(test);
    ApplySwitch();
    ASSERT_NE(test->GetScreen(), nullptr);
    EXPECT_EQ(test->GetScreen()->GetChildCount(), 16u);
    EXPECT_NE(test->GetScreen()->FindByTag("professor1"), nullptr);
    host->RunFramesFor(500, false);
}

TEST(LevelEditorKeysTest, TheProgramMakesTheEditorAndTheBlitterTestByKey)
{
    NoNo::TProgramStateLauncher launcher;
    // The state made here lives until the end of the statement, long enough for the cast pointer
    // to be compared.
    EXPECT_NE(dynamic_cast<NoNo::S32_LevelEditor*>(launcher.CreateByKey("s32_leveleditor").get()), nullptr);
    EXPECT_NE(dynamic_cast<NoNo::T1000_Blittertest*>(launcher.CreateByKey("T1000_Blittertest").get()), nullptr);
    // Capitals count in the keys: this one differs from the editor's key only in its first letter
    // and makes nothing.
    EXPECT_EQ(launcher.CreateByKey("S32_leveleditor"), nullptr);
}

} // namespace
