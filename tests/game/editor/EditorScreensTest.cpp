// The editor's two screens built from the game's screen script with the generated pictures at every
// screen scale: their tags are there, nothing lies off the screen, and a quest level sits in the board
// well with its hints. With MARROWDALE_SCREENSHOT_DIR set the screens are saved as PNG files there
// (tools/screenshots.sh).

#include <gtest/gtest.h>

// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <wx/init.h>

#include <FreeImage.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/menus/ScreenDepth.h"
#include "engine/render/BlitManager.h"
#include "engine/render/BlitSurface.h"
#include "engine/render/BlitSurfaceFactory.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/render/DIBBlitSurface.h"
#include "engine/resources/ResArchiveContainer.h"
#include "engine/resources/ResManager.h"
#include "engine/resources/ResourceBuilder.h"
#include "engine/screenscript/ScreenFactory.h"
#include "engine/widgets/EditBlitter.h"
#include "engine/widgets/FontBlitter.h"
#include "game/boardview/BoardSprites.h"
#include "game/editor/EditorBoardView.h"
#include "game/model/Board.h"
#include "tests/engine/menus/ScreenPictures.h"
#include "tests/engine/menus/ScriptedScreens.h"
#include "tests/engine/render/BlitterTestHelpers.h"
#include "tests/support/SharedGraphicsCache.h"
#include "tests/support/TempFolder.h"

namespace {

using menutest::Contains;
using menutest::SaveScreenshot;
using menutest::TScaledSurfaceFactory;

// The closing slash matters for the level path below: the first parent_path() only strips it, and
// the second goes up one folder, to where levels lies.
const std::string kDataFolder = MARROWDALE_GAME_DATA_DIR "/";
// The board's tiles are missing here on purpose of scale: LoadTiles brings them in later, once the
// size of a board has decided how large they are.
const char* const kResourceScripts[] = {"fonts.krc", "resources-processed.krc", "resources-frontend.krc",
                                        "leveleditor.krc", "editorfonts.krc"};
// Each entry is the middle of a script name, so "lgreen" loads board-lgreen-processed.krc.
const char* const kTileColours[] = {"lgreen", "red",  "orange", "yellow", "blue",  "white", "black", "lblue",
                                    "purple", "pink", "brown",  "dgreen", "lgrey", "dgrey", "vdgrey"};

// Runs its tests once per screen scale. SetUp loads the scripts at that scale, and a test then
// picks a separate tile scale for each board, loads the tiles and lets the view place them.
class EditorScreensAtScaleTest : public ::testing::TestWithParam<float>, protected menutest::TScriptedScreens
{
protected:
    void SetUp() override
    {
        scale = GetParam();
        LoadScripts(kDataFolder, std::vector<const char*>(std::begin(kResourceScripts), std::end(kResourceScripts)),
                    scale);
    }

    void TearDown() override
    {
        // The board and its sprites go before the base releases what LoadScripts set up.
        board.reset();
        Release();
    }

    // Has to run before the view places a board, and again for a board with another tile scale.
    void LoadTiles(float tileScale)
    {
        builder->LoadResourceScript("board-processed.krc", false, tileScale);
        builder->LoadResourceScript("board-empty-processed.krc", false, tileScale);
        for (const char* colour : kTileColours)
            builder->LoadResourceScript(std::string("board-") + colour + "-processed.krc", false, tileScale);
    }

    // The surface's size in the name keeps the pictures of the three scales from overwriting each
    // other.
    std::string Suffix() const
    {
        return std::to_string(surface->GetWidth()) + "x" + std::to_string(surface->GetHeight());
    }

    float scale = 1.0f;
    // Members are built in this order and destroyed in reverse: the folder has to exist before the
    // environment variable and the shared cache point into it, and it has to outlast both.
    testsupport::TempFolder folder{"editorscreens"};
    testsupport::ScopedEnvironment cacheEnvironment{"XDG_CACHE_HOME", folder.Path() + "cache"};
    testsupport::TSharedGraphicsCache sharedCache{folder.Path() + "cache"};
    std::unique_ptr<NoNo::TBoard> board;
};

TEST_P(EditorScreensAtScaleTest, TheEditorShowsALevelInTheWellAndTheNewBoardQuestionOverIt)
{
    GFX::TCompositeBlitter* editor = screens->CreateScreen("s32_leveleditor", *root, GFX::kInitialScreenDepth);
    ASSERT_NE(editor, nullptr);
    for (const char* tag :
         {"solve",  "tolerance",   "puzzleid",    "puzzlename", "rowsinpected", "assumptionsmade",  "new",
          "load",   "save",        "convert",     "invert",     "play",         "generate",         "options",
          "Sort",   "next_puzzle", "prev_puzzle", "reload",     "add_row_top",  "delete_row_right", "brush_1",
          "brush_7"})
        EXPECT_NE(editor->FindByTag(tag), nullptr) << tag;
    // The screen is advanced once before its children's rectangles are read.
    editor->AdvanceTo(GFX::TMyTime::Now(), false);
    const GFX::TMyRect screenRect(0, 0, surface->GetWidth(), surface->GetHeight());
    for (std::size_t i = 0; i < editor->GetChildCount(); ++i)
        EXPECT_TRUE(Contains(screenRect, editor->GetChild(i)->GetCurrentRect())) << editor->GetChild(i)->GetTag();

    // A quest level as the editor shows it after "next_puzzle", solved and with its statistics.
    board = std::make_unique<NoNo::TBoard>(std::filesystem::path(kDataFolder).parent_path().parent_path().string() +
                                           "/levels/level020.lv");
    // The well is given in unscaled units and the casts cut off fractions. At 0.625 it starts at
    // 3, 18 (from 3.125 and 18.75) and measures 500 by 375.
    const GFX::TMyRect area(int32_t(5 * scale), int32_t(30 * scale), int32_t(800 * scale), int32_t(600 * scale));
    NoNo::TEditorBoardView view;
    // The order is fixed: the view chooses a tile scale from board, well and screen scale, the
    // tiles are loaded at it, and only then can Place use them.
    LoadTiles(view.ChooseTileScale(*board, area, scale));
    view.Place(*board, *editor, area, scale);
    // The cast to a reference throws if the script gives this tag another kind of blitter, so a
    // wrong type fails the test here.
    dynamic_cast<GFX::TFontBlitter&>(*editor->FindByTag("puzzlename")).SetText("level020");
    dynamic_cast<GFX::TEditBlitter&>(*editor->FindByTag("puzzleid")).SetText("19");
    dynamic_cast<GFX::TFontBlitter&>(*editor->FindByTag("rowsinpected")).SetText("Rows Insp.: 41");
    dynamic_cast<GFX::TFontBlitter&>(*editor->FindByTag("assumptionsmade")).SetText("Assumptions: 1287");
    editor->FindByTag("tolerance")->Show(0);
    // With a board in the well, the editor hides the invitation to make one.
    editor->FindByTag("emptywell")->Hide(0);
    Frame();
    Frame();
    // Every tile and hint number stays inside the well.
    board->ForEachField([&](const std::shared_ptr<NoNo::TBoardField>& field) {
        // Inside the lambda this only leaves the current field's call; it guards the dereference
        // in the next check, and the remaining fields are still visited.
        ASSERT_NE(Sprite(*field).GetBlitter(), nullptr);
        EXPECT_TRUE(Contains(area, Sprite(*field).GetBlitter()->GetCurrentRect()));
    });
    // The view's hints are children of the editor's screen and are recognised by their tag alone.
    for (std::size_t i = 0; i < editor->GetChildCount(); ++i)
        if (editor->GetChild(i)->GetTag() == "editorhint") {
            EXPECT_TRUE(Contains(area, editor->GetChild(i)->GetCurrentRect()));
        }
    SaveScreenshot(*surface, "s32_leveleditor-" + Suffix());

    // The largest board the editor makes still fits the well with its hints.
    view.Remove(*board);
    // The view has let go of the old board just before, while that board still existed; assigning
    // first would destroy it under the view.
    board = std::make_unique<NoNo::TBoard>();
    board->Resize(32, 32);
    // A scattered pattern makes many short runs and so long hints: column 0 has gems where y % 5
    // is 0 or 2, which gives thirteen runs of one. The state number changes every eight columns:
    // 1, 2, 3, then 1 again.
    for (int32_t x = 0; x < 32; ++x)
        for (int32_t y = 0; y < 32; ++y)
            if ((x * 7 + y * 3) % 5 < 2 || x == y)
                board->GetField(x, y)->SetState(NoNo::FieldStateFromNumber((x / 8) % 3 + 1));
    // The hints have to match the new fields before the view measures and places them.
    board->RefreshAllLines();
    // The tile scale chosen for the quest level need not suit 32 by 32 fields, so it is chosen and
    // loaded anew.
    LoadTiles(view.ChooseTileScale(*board, area, scale));
    view.Place(*board, *editor, area, scale);
    Frame();
    Frame();
    board->ForEachField([&](const std::shared_ptr<NoNo::TBoardField>& field) {
        EXPECT_TRUE(Contains(area, Sprite(*field).GetBlitter()->GetCurrentRect()));
    });
    for (std::size_t i = 0; i < editor->GetChildCount(); ++i)
        if (editor->GetChild(i)->GetTag() == "editorhint") {
            EXPECT_TRUE(Contains(area, editor->GetChild(i)->GetCurrentRect()));
        }
    SaveScreenshot(*surface, "s32_leveleditor-32x32-" + Suffix());
    // Entering the question leaves the editor's screen without its board, as the editor does.
    view.Remove(*board);

    // A depth one below the editor's puts the question over it.
    GFX::TCompositeBlitter* question =
        screens->CreateScreen("s33_leveleditor_createnewscreen", *root, GFX::kInitialScreenDepth - 1, true);
    ASSERT_NE(question, nullptr);
    for (const char* tag : {"widthedit", "heightedit", "mr_ok", "mr_cancel"})
        EXPECT_NE(question->FindByTag(tag), nullptr) << tag;
    dynamic_cast<GFX::TEditBlitter&>(*question->FindByTag("widthedit")).SetText("15");
    dynamic_cast<GFX::TEditBlitter&>(*question->FindByTag("heightedit")).SetText("10");
    // As with the editor, the rectangle used for centring is read only after the screen has been
    // advanced.
    question->AdvanceTo(GFX::TMyTime::Now(), false);
    const GFX::TMyRect rect = question->GetCurrentRect();
    // The rectangle's own origin is taken off because the contents need not start at the screen's
    // position. With a width of 800 and a rectangle 300 wide starting at 20, the position is 400 -
    // 150 - 20 = 230, and the visible left edge lands at 250.
    question->SetPosition(GFX::TMyPoint(surface->GetWidth() / 2 - rect.width / 2 - rect.origin.x,
                                        surface->GetHeight() / 2 - rect.height / 2 - rect.origin.y));
    Frame();
    Frame();
    EXPECT_TRUE(Contains(screenRect, question->FindByTag("boxpanel")->GetCurrentRect()));
    SaveScreenshot(*surface, "s33_leveleditor_createnewscreen-" + Suffix());
}

// The scales are 1, 25/32 and 5/8, which a float holds exactly, so the well's width comes out as
// exactly 800, 625 and 500.
INSTANTIATE_TEST_SUITE_P(ThreeScales, EditorScreensAtScaleTest, ::testing::Values(1.0f, 0.78125f, 0.625f));

} // namespace
