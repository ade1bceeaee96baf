// The next board's pictures built ahead while another board is on the screen (the tally of a level):
// the board on show keeps its pictures, and the board that comes next, a level of a new size or a
// tutorial, enters without building anything. On the real game host with the generated data set.
#include <wx/init.h>
// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <FreeImage.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "engine/foundation/GameControl.h"
#include "engine/foundation/LogFile.h"
#include "engine/foundation/Service.h"
#include "engine/foundation/StringUtils.h"
#include "engine/host/SDLGameBase.h"
#include "engine/menus/MenuStateBase.h"
#include "engine/render/BlitManager.h"
#include "engine/resources/ResManager.h"
#include "engine/resources/ResourceBuilder.h"
#include "game/app/ProgramStateLauncher.h"
#include "game/boardview/BoardSprites.h"
#include "game/boardview/BoardView.h"
#include "game/boardview/DeferredBoardScripts.h"
#include "game/model/Board.h"
#include "game/model/BoardField.h"
#include "game/model/GameProgress.h"
#include "game/model/ProgressHost.h"
#include "game/model/TempleIndex.h"
#include "game/play/states/BoardAhead.h"
#include "game/play/states/S40_GameMain.h"
#include "game/play/states/S41_Regular.h"
#include "game/play/tutorial/S13_Tutorial.h"
#include "game/play/tutorial/S13_Tutorial_2_Interactive.h"
#include "game/play/tutorial/S14_RealTutorial.h"
#include "tests/game/play/tutorial/onhost/TutorialHostTest.h"
#include "tests/support/GameMainStarts.h"
#include "tests/support/HostOnFakeClockTest.h"
#include "tests/support/SharedGraphicsCache.h"

namespace {

class BoardAheadOnScreenTest : public tutorscreentest::TTutorialHostTest
{
protected:
    BoardAheadOnScreenTest() : TTutorialHostTest("boardahead-home", "Software\\velmoor\\boardaheadtest")
    {
        m_boardPicturesFromScratch = true;
    }

    // The pictures of the scales kept aside (those of the boards met before) let go.
    void ForgetKeptScales() { testsupport::ForgetKeptScales(m_home.Path() + "XDG_CACHE_HOME"); }

    // A level of the size with hints of many lengths, written into the test's home.
    std::string WriteLevel(int32_t size)
    {
        NoNo::TBoard board;
        board.Resize(uint32_t(size), uint32_t(size));
        for (int32_t x = 0; x < size; ++x)
            for (int32_t y = 0; y < size; ++y)
                board.GetField(x, y)->SetState((x + 2 * y) % 7 < 3 || (x * y) % 5 == 1 ? NoNo::TFieldState::Red
                                                                                       : NoNo::TFieldState::Blank);
        board.RefreshAllLines();
        board.GetSettings().TotalTime = 600;
        const std::string file = m_home.Path() + "level" + std::to_string(size) + ".lv";
        board.SaveLevelText(file, false);
        return file;
    }

    // The level entered and run until its board has come in.
    NoNo::TBoard& EnterLevel(const std::string& file)
    {
        auto level = std::make_shared<NoNo::TLevel>();
        level->path = file;
        level->index = 20;
        Enter(testsupport::MakeQuestLevel(level));
        return *main->GetBoard();
    }

    void Enter(std::shared_ptr<NoNo::S40_GameMain> state)
    {
        main = std::move(state);
        Manager().Start(main);
        ApplySwitch();
        host->RunFramesFor(2500, false);
    }

    // The screen of the level on show.
    GFX::TCompositeBlitter& Screen()
    {
        auto* play = dynamic_cast<GFX::TMenuStateBase*>(main->GetPlaySubState().get());
        EXPECT_NE(play, nullptr);
        EXPECT_NE(play->GetScreen(), nullptr);
        return *play->GetScreen();
    }

    // The main log's lines from the line number on that hold the text.
    static int LogLinesWith(const std::string& text, int from = 0)
    {
        TMainLogFile* log = TMainLogFile::GetSingleton();
        if (log == nullptr)
            return -1;
        log->Flush();
        std::ifstream in(log->GetPath());
        int count = 0;
        int number = 0;
        for (std::string line; std::getline(in, line); ++number)
            if (number >= from && line.find(text) != std::string::npos)
                ++count;
        return count;
    }

    // The stored pictures of each script the board shows, as its graphics cache holds them now.
    static std::map<std::string, std::string> StoredPictures(NoNo::TBoard& board)
    {
        std::map<std::string, std::string> pictures;
        for (const NoNo::TBoardScriptLoad& load :
             NoNo::TBoardView(board).VisualScripts(NoNo::TBoardView::SharedScales().board, 2)) {
            std::ifstream in(GFX::TResourceBuilder::GetCacheFolder(load.script) + "Resources", std::ios::binary);
            pictures[load.script].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return pictures;
    }

    static bool EveryFieldShown(const NoNo::TBoard& board)
    {
        for (int32_t x = 0; x < board.GetWidth(); ++x)
            for (int32_t y = 0; y < board.GetHeight(); ++y)
                if (Sprite(*board.GetField(x, y)).GetBlitter() == nullptr)
                    return false;
        return true;
    }
};

TEST_F(BoardAheadOnScreenTest, ALevelOfANewSizePreparedBesideTheBoardOnShowEntersWithoutBuilding)
{
    NoNo::TBoard& shown = EnterLevel(WriteLevel(5));
    ASSERT_TRUE(EveryFieldShown(shown));
    GFX::TResManager& manager = *GFX::TResManager::GetSingleton();
    const std::optional<float> shownScale = manager.GetScriptScale("board-processed.krc");
    ASSERT_TRUE(shownScale);
    GFX::TBlitter* const field = Sprite(*shown.GetField(0, 0)).GetBlitter();

    const std::string next = WriteLevel(25);
    NoNo::TBoardAhead ahead({next, NoNo::S41_Regular::QuestBoardArea(), false, 2, {}, {}}, true);
    const uint64_t built = Builder().GetBuiltScriptCount();
    int steps = 0;
    while (ahead.Step(Screen()))
        ++steps;
    ASSERT_TRUE(ahead.GetScale());
    EXPECT_NE(*ahead.GetScale(), *shownScale) << "a new size, a new scale";
    EXPECT_GT(steps, 0);
    EXPECT_GT(Builder().GetScaleAhead().GetScalesBuiltAhead(), 0u);
    EXPECT_EQ(Builder().GetBuiltScriptCount(), built) << "nothing registered is built again";
    EXPECT_EQ(manager.GetScriptScale("board-processed.krc"), shownScale) << "the board on show keeps its pictures";
    EXPECT_EQ(Sprite(*shown.GetField(0, 0)).GetBlitter(), field);
    host->RunFramesFor(100, false);

    NoNo::TBoard& entered = EnterLevel(next);
    EXPECT_TRUE(EveryFieldShown(entered));
    EXPECT_EQ(Builder().GetBuiltScriptCount(), built) << "the level takes the pictures built ahead";
    // The level fits its scale on the spot again, from the hint fonts' metrics: the scale found ahead,
    // to the last bit.
    const auto& fits = NoNo::TBoardView::SharedScales().earlierFits;
    ASSERT_FALSE(fits.empty());
    EXPECT_EQ(std::bit_cast<uint32_t>(fits.back().second), std::bit_cast<uint32_t>(*ahead.GetScale()))
        << FloatToString(fits.back().second, 9) << " against " << FloatToString(*ahead.GetScale(), 9);
    EXPECT_EQ(FloatToString(manager.GetScriptScale("board-processed.krc").value_or(0.0f), 7),
              FloatToString(*ahead.GetScale(), 7));
}

// A level of a new size entered with nothing made ahead: the fit tries scales the board is never
// drawn at with the hint fonts alone, so the board's own script is loaded once, at the scale chosen,
// and no picture is registered twice.
TEST_F(BoardAheadOnScreenTest, ALevelOfANewSizeLoadsTheBoardScriptOnceAndRegistersNoPictureTwice)
{
    EnterLevel(WriteLevel(5));
    for (const int32_t size : {15, 32}) {
        SCOPED_TRACE(size);
        const int from = LogLinesWith("");
        EXPECT_TRUE(EveryFieldShown(EnterLevel(WriteLevel(size))));
        EXPECT_EQ(LogLinesWith("building board-processed.krc", from), 1);
        EXPECT_EQ(LogLinesWith("Resource with already existing name", from), 0);
    }
}

// A new size's pictures built ahead beside the board on show are the very ones its level builds on the
// spot when nothing was made ahead.
TEST_F(BoardAheadOnScreenTest, PicturesBuiltAheadAreTheOnesBuiltOnTheSpot)
{
    EnterLevel(WriteLevel(5));
    const std::string next = WriteLevel(25);
    // The scripts a fresh board leaves for later, built at once: a slow machine may not have come to
    // them on the entry's frames.
    NoNo::TBoard& builtOnTheSpot = EnterLevel(next);
    NoNo::FinishDeferredScripts(builtOnTheSpot);
    const std::map<std::string, std::string> onTheSpot = StoredPictures(builtOnTheSpot);
    const std::string spotScale = FloatToString(NoNo::TBoardView::SharedScales().board, 7);
    ASSERT_FALSE(onTheSpot.empty());

    EnterLevel(WriteLevel(5));
    ForgetKeptScales();
    const uint64_t aheadBefore = Builder().GetScaleAhead().GetScalesBuiltAhead();
    NoNo::TBoardAhead ahead({next, NoNo::S41_Regular::QuestBoardArea(), false, 2, {}, {}}, true);
    while (ahead.Step(Screen())) {
    }
    ASSERT_TRUE(ahead.GetScale());
    EXPECT_EQ(FloatToString(*ahead.GetScale(), 7), spotScale);
    EXPECT_GT(Builder().GetScaleAhead().GetScalesBuiltAhead(), aheadBefore) << "built again, ahead";
    const uint64_t built = Builder().GetBuiltScriptCount();
    NoNo::TBoard& takenAhead = EnterLevel(next);
    NoNo::FinishDeferredScripts(takenAhead);
    const std::map<std::string, std::string> builtAhead = StoredPictures(takenAhead);
    EXPECT_EQ(Builder().GetBuiltScriptCount(), built) << "the level takes the pictures built ahead";
    for (const auto& [script, pictures] : onTheSpot) {
        SCOPED_TRACE(script);
        EXPECT_FALSE(pictures.empty());
        EXPECT_TRUE(builtAhead.at(script) == pictures) << "the same pixels, stored the same way";
    }
}

// The main menu prepares the quest's level from its file; a game put aside on it resumes from the
// suspended game's file instead, with gems found and traps smashed: the same board, the same pictures.
TEST_F(BoardAheadOnScreenTest, TheQuestsResumeFindsTheBoardBuiltAheadFromItsLevel)
{
    EnterLevel(WriteLevel(5));
    const std::string next = WriteLevel(25);
    NoNo::TBoard suspended;
    suspended.LoadLevelText(next, false);
    for (int32_t x = 0; x < suspended.GetWidth(); ++x) {
        const std::shared_ptr<NoNo::TBoardField> field = suspended.GetField(x, x);
        field->SetMark(field->IsGem() ? NoNo::TFieldMark::Gem : NoNo::TFieldMark::Empty);
    }
    ASSERT_TRUE(suspended.SaveLevelText(progress->GetSuspendedGamePath(), true));
    progress->GetCurrentProfile()->suspendedLevel = 20;

    NoNo::TBoardAhead ahead({next, NoNo::S41_Regular::QuestBoardArea(), false, 2, {}, {}}, true);
    while (ahead.Step(Screen())) {
    }
    ASSERT_TRUE(ahead.GetScale());
    const uint64_t built = Builder().GetBuiltScriptCount();
    NoNo::TBoard& resumed = EnterLevel(next);
    ASSERT_TRUE(main->WasResumed());
    EXPECT_TRUE(EveryFieldShown(resumed));
    EXPECT_EQ(Builder().GetBuiltScriptCount(), built) << "the resume takes the pictures built ahead";
    EXPECT_EQ(FloatToString(NoNo::TBoardView::SharedScales().board, 7), FloatToString(*ahead.GetScale(), 7));
}

// The main menu prepares the first board of a run: no board has a scale yet, so the hint fonts are
// loaded at the starting scale before the fit is told, and the board's own script once, at the scale found.
TEST_F(BoardAheadOnScreenTest, TheFirstBoardOfARunLoadsItsScriptOnceAndRegistersNoPictureTwice)
{
    ASSERT_LT(NoNo::TBoardView::SharedScales().board, 0.0f) << "no board yet in this run";
    const int from = LogLinesWith("");
    NoNo::TBoardAhead ahead({WriteLevel(10), NoNo::S41_Regular::QuestBoardArea(), false, 2, {}, {}}, false);
    int steps = 0;
    while (ahead.Step(*host->GetBlitManager()) && steps < 100)
        ++steps;
    EXPECT_GT(steps, 0);
    EXPECT_LE(LogLinesWith("building board-processed.krc", from), 1);
    EXPECT_EQ(LogLinesWith("Resource with already existing name", from), 0);
}

TEST_F(BoardAheadOnScreenTest, ATutorialPreparedFromTheScreenBeforeFindsItsBoardReady)
{
    struct Case
    {
        const char* what;
        NoNo::TUpcomingBoard board;
        int32_t levelsSolved;
        std::function<std::shared_ptr<NoNo::S40_GameMain>()> make;
    };
    const Case cases[] = {
        {"the two-part tutorial's second part, after the third level's tally", NoNo::TUpcomingBoard::TwoPartTutorial, 3,
         [] { return std::make_shared<NoNo::S14_RealTutorial>(0); }},
        {"the full tutorial from the main menu", NoNo::TUpcomingBoard::FullTutorial, 8,
         [] { return std::make_shared<NoNo::S13_Tutorial>(); }},
    };
    for (const Case& c : cases) {
        NoNo::TProfileState& profile = *progress->GetCurrentProfile();
        profile.levelsSolved = c.levelsSolved;
        profile.firstTutorialDone = 1;
        // A level of another size is on the screen, as at the tally.
        EnterLevel(WriteLevel(c.levelsSolved == 3 ? 12 : 30));
        NoNo::TProgramStateLauncher launcher;
        const uint64_t built = Builder().GetBuiltScriptCount();
        // How many steps it takes depends on what the graphics cache already holds: the pictures of the board
        // on show may be the tutorial's as well. What counts is that it ends, and that entering builds nothing.
        int steps = 0;
        while (launcher.PrepareBoardAhead(c.board, Screen(), true) && steps < 100)
            ++steps;
        EXPECT_LT(steps, 100) << c.what;
        EXPECT_FALSE(launcher.PrepareBoardAhead(c.board, Screen(), true)) << c.what << ": once ready, nothing more";

        Enter(c.make());
        auto& tutorial = dynamic_cast<NoNo::S13_Tutorial_2_Interactive&>(*main->GetPlaySubState());
        EXPECT_TRUE(EveryFieldShown(tutorial.GetBoard())) << c.what;
        EXPECT_EQ(Builder().GetBuiltScriptCount(), built) << c.what << ": its board builds nothing";
    }
}

} // namespace
