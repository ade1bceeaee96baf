// The finish of a solved regular level on the real game host: the cursed fields still covered on a
// board whose cursed fields solve themselves are swept away while the picture's title and the
// professor's comment show, and the tallies of levels solved without dragging and without switching
// the tools by mouse count only from their levels on.
#include <wx/init.h>
// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <FreeImage.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/TrackableListener.h"
#include "engine/render/BlitSurface.h"
#include "engine/resources/BlitAnimatorContainer.h"
#include "engine/resources/DIBBlitter.h"
#include "game/boardview/BoardSprites.h"
#include "game/model/BoardField.h"
#include "game/model/GameProgress.h"
#include "game/model/LevelSettings.h"
#include "game/play/states/S40_GameMain.h"
#include "game/play/states/S41_Regular.h"
#include "game/play/tally/LevelFinish.h"
#include "game/play/tally/LevelSolutionCaption.h"
#include "tests/engine/menus/ScreenPictures.h"
#include "tests/game/model/BoardPictures.h"
#include "tests/game/play/onhost/GameHostTest.h"
#include "tests/game/play/onhost/RegularPlayProbe.h"
#include "tests/support/GameMainStarts.h"

namespace {

const std::vector<std::string> kPicture = {"#.#.#", ".###.", "#####", ".#.#.", "#...#"};

class LevelFinishOnHostTest : public playscreentest::TGameHostTest
{
protected:
    void TearDown() override
    {
        main.reset();
        TGameHostTest::TearDown();
        progress.reset();
    }

    NoNo::TProfileState& Player() { return *progress->GetCurrentProfile(); }

    // The quest level of the index entered on the game screen, past its opening.
    NoNo::S41_Regular& Enter(int32_t index, int32_t trapAutosolveMode, const std::string& title = "",
                             const std::string& comment = "")
    {
        if (!progress)
            progress = playscreentest::PlayerAda(m_home.Path());
        Player().currentLevel = index;
        Player().levelsSolved = index;
        Player().helpCounts.assign(16, 1);
        auto level = testsupport::WriteQuestLevel(
            m_home.Path() + "level.lv", index, kPicture,
            {NoNo::gmS41_Regular, 300,
             [trapAutosolveMode](NoNo::TLevelSettings& settings) { settings.TrapAutosolveMode = trapAutosolveMode; }});
        level->solution = title;
        level->comment = comment;
        main = testsupport::MakeQuestLevel(level);
        EnterOnHost(main);
        auto& play = dynamic_cast<NoNo::S41_Regular&>(*main->GetPlaySubState());
        if (play.IsProfessorUp())
            play.DismissProfessor(true);
        return play;
    }

    void Leave()
    {
        host->GetStateManager().Stop();
        host->GetStateManager().ReleasePendingAndPrevious();
        main.reset();
    }

    static std::string Look(const NoNo::TBoardField& field)
    {
        auto* tile = dynamic_cast<GFX::TDIBBlitter*>(Sprite(field).GetBlitter());
        const GFX::TBlitAnimator* front = tile != nullptr ? tile->GetAnimatorContainer().GetFrontAnimator() : nullptr;
        return front != nullptr ? front->GetName() : std::string();
    }

    std::unique_ptr<NoNo::TGameProgress> progress;
    std::shared_ptr<NoNo::S40_GameMain> main;
};

} // namespace

// On a board whose cursed fields solve themselves the level is solved with its gems found; the cursed
// fields still covered then go in a sweep of their own while the title stands and the professor reads
// the comment. A board without that leaves no field covered and plays no such sweep.
TEST_F(LevelFinishOnHostTest, TheCoveredCursedFieldsAreSweptAwayWhileTheTitleAndCommentShow)
{
    for (const int32_t mode : {int32_t(NoNo::taAutosolveFinishedPuzzle), int32_t(NoNo::taNoAutosolve)}) {
        SCOPED_TRACE(mode);
        NoNo::S41_Regular& play = Enter(12, mode, "Lantern", "Lanterns lit the way through the halls.");
        NoNo::TBoard& board = play.GetBoard();
        std::vector<std::shared_ptr<NoNo::TBoardField>> covered;
        board.ForEachField([&](const auto& field) {
            if (field->IsGem() || mode == NoNo::taNoAutosolve)
                field->SetMark(field->IsGem() ? NoNo::TFieldMark::Gem : NoNo::TFieldMark::Empty);
            else
                covered.push_back(field);
        });
        ASSERT_TRUE(board.IsSolved());
        bool swept = false;
        bool sweptWhileWatched = true;
        bool allGoneWhileWatched = false;
        bool shot = false;
        GFX::TTrackableListener watcher;
        host->ConnectFrameListener(&watcher, [&] {
            if (board.GetLastChangeAnimation() != NoNo::TLevelFinish::kTrapsSolvedAnimation)
                return;
            const bool watched =
                play.GetBlitter(NoNo::TLevelSolutionCaption::kTag, true, true) != nullptr && play.IsProfessorUp();
            swept = true;
            sweptWhileWatched = sweptWhileWatched && watched;
            bool allGone = !covered.empty();
            // Each tile holds the last frame of its vanishing.
            for (const auto& field : covered)
                allGone = allGone && Look(*field).rfind("platte-empty-disappear_", 0) == 0;
            if (allGone && watched && !shot) {
                shot = true;
                menutest::SaveScreenshot(*host->GetScreenSurface(),
                                         "s41_finish_traps_swept-" +
                                             std::to_string(host->GetScreenSurface()->GetWidth()));
            }
            allGoneWhileWatched = allGoneWhileWatched || (allGone && watched);
        });
        host->RunFramesFor(5000, false);
        watcher.DisconnectAll(false);
        EXPECT_TRUE(NoNo::TRegularPlayProbe::IsFinishing(play));
        EXPECT_EQ(swept, mode != NoNo::taNoAutosolve);
        EXPECT_TRUE(sweptWhileWatched) << "the title and the professor stand while the fields go";
        EXPECT_EQ(allGoneWhileWatched, mode != NoNo::taNoAutosolve) << "every covered cursed field is gone";
        Leave();
    }
}

// A solved level counts towards the reminders only from their levels on ("s83_hint" 1 for dragging,
// "s84_hint" 8 for the right button); the right button's tally needs the hammer used and the tools
// never switched by mouse.
TEST_F(LevelFinishOnHostTest, TheSolvedWithoutDragAndRightButtonTalliesCountFromTheirLevels)
{
    struct Case
    {
        const char* name;
        int32_t level;
        bool dragged;
        bool hammerUsed;
        bool switchedByMouse;
        int32_t withoutDraggingAfter;
        int32_t withoutRightButtonAfter;
    };
    const Case cases[] = {
        {"before both levels", 0, false, true, false, 0, 0},
        {"on the drag level", 1, false, true, false, 1, 0},
        {"before the right-button level", 7, false, true, false, 1, 0},
        {"on the right-button level", 8, false, true, false, 1, 1},
        {"dragged", 40, true, true, false, 0, 1},
        {"without the hammer", 40, false, false, false, 1, 0},
        {"tools switched by the wheel", 40, false, true, true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NoNo::S41_Regular& play = Enter(c.level, NoNo::taNoAutosolve);
        Player().solvedWithoutDragging = 0;
        Player().solvedWithoutRightButton = 0;
        play.GetPlay().GetProgress().painted = c.dragged ? 1 : 0;
        play.GetPlay().GetProgress().hammerUsed = c.hammerUsed ? 1 : 0;
        if (c.switchedByMouse) {
            play.GetPlay().OnMouseWheel();
            play.GetPlay().OnMouseWheel();
        }
        bool finishing = false;
        GFX::TTrackableListener watcher;
        host->ConnectFrameListener(&watcher,
                                   [&] { finishing = finishing || NoNo::TRegularPlayProbe::IsFinishing(play); });
        play.GetBoard().ForEachField([](const auto& field) {
            field->SetMark(field->IsGem() ? NoNo::TFieldMark::Gem : NoNo::TFieldMark::Empty);
        });
        host->RunFramesFor(4000, false);
        watcher.DisconnectAll(false);
        ASSERT_TRUE(finishing);
        EXPECT_EQ(Player().solvedWithoutDragging, c.withoutDraggingAfter);
        EXPECT_EQ(Player().solvedWithoutRightButton, c.withoutRightButtonAfter);
        Leave();
    }
}
