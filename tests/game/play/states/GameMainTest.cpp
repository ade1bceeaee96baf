#include "game/boardview/BoardGeometry.h"
#include "game/play/states/S40_GameMain.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>

#include "engine/foundation/DataFolders.h"
#include "engine/foundation/MessageBox.h"
#include "engine/foundation/StateManager.h"
#include "game/model/GameProgress.h"
#include "game/model/GameRun.h"
#include "game/model/TempleIndex.h"
#include "game/play/rules/SuspendedGame.h"
#include "game/play/states/S41_Regular.h"
#include "game/screens/FlowScreens.h"
#include "game/screens/NoNoStateFactory.h"
#include "game/screens/S3_MainMenu.h"
#include "tests/game/play/rules/PlayTestSupport.h"
#include "tests/game/play/rules/QuestLevelFixture.h"
#include "tests/support/GameMainStarts.h"
#include "tests/support/RecordedMessageBoxes.h"
#include "tests/support/RecordingGameMusic.h"
#include "tests/support/TempFolder.h"

using namespace NoNo;
using namespace playtest;

namespace {

// A '#' is a gem and a '.' a trap, read as row y and column x. So (0, 0) holds a gem and (1, 0)
// and (0, 1) hold traps, which the clicks below rely on.
const std::vector<std::string> kPicture = {"#.#", ".#.", "#.#"};

class GameMainTest : public TQuestLevelFixture
{
protected:
    GameMainTest() : TQuestLevelFixture(kPicture, "garden.lv") {}

    // Returns a reference into the shared progress, so what a test writes here is what the level
    // screen reads when it is made.
    TProfileState& Profile() { return *progress->GetCurrentProfile(); }
    // The sub-state, its board placed as in PlacedBoard so that pointer events find the fields.
    static S41_Regular& Play(S40_GameMain& main)
    {
        // The geometry has to be set before PlaceFields, which lays the fields out from it. Tests
        // call this helper repeatedly on one screen, and each call sets the same numbers again.
        TBoard& board = *main.GetBoard();
        GeometryOf(board).cell = 20;
        GeometryOf(board).position = {110, 110};
        PlaceFields(board);
        // The cast to a reference throws if the level got another kind of sub-state, so a test
        // stops here and does not go on with a wrong one.
        return dynamic_cast<S41_Regular&>(*main.GetPlaySubState());
    }
    // Turns the board into one string per row with a character per field, counted up from '1' by
    // the mark's number. Two boards compare equal when their marks do, whatever the fields look
    // like, and a failure prints readable rows.
    static std::vector<std::string> Marks(const TBoard& board)
    {
        std::vector<std::string> rows;
        for (int32_t y = 0; y < board.GetHeight(); ++y) {
            std::string row;
            for (int32_t x = 0; x < board.GetWidth(); ++x)
                row += char('1' + FieldMarkNumber(board.GetField(x, y)->GetMark()));
            rows.push_back(row);
        }
        return rows;
    }
};

} // namespace

TEST_F(GameMainTest, AFreshLevelStartsWithTheLevelsOwnCounters)
{
    S40_GameMain main(level);
    EXPECT_FALSE(main.WasResumed());
    EXPECT_EQ(main.GetBoard()->GetWidth(), 3);
    EXPECT_FALSE(main.GetBoard()->HasMarkedFields());
    // These three numbers come from the fixture's level. The resume test sets the time to 150 so
    // that it cannot be mistaken for this starting 200.
    const TCurrentLevelProgress& started = Play(main).GetPlay().GetProgress();
    EXPECT_EQ(started.secondsLeft, 200);
    EXPECT_EQ(started.glueLeft, 4);
    EXPECT_EQ(started.owlsLeft, 2);
    EXPECT_EQ(Profile().suspendedLevel, -1);
}

TEST_F(GameMainTest, ALevelLeftHalfWayResumesWithTheSameMarks)
{
    std::vector<std::string> marks;
    TCurrentLevelProgress left;
    {
        // The inner block destroys this screen before the second one is made, so nothing but the
        // profile and the file can carry the game over.
        S40_GameMain main(level);
        S41_Regular& play = Play(main);
        play.GetPlay().SelectTool(kToolHand, true);
        play.GetPlay().OnFieldMouseEvent(At(*main.GetBoard(), 0, 0));
        // The button is released before the tool changes, so the hammer's click on the next field
        // counts as a press of its own.
        play.GetPlay().OnMouseUp();
        play.GetPlay().SelectTool(kToolHammer, true);
        play.GetPlay().OnFieldMouseEvent(At(*main.GetBoard(), 1, 0));
        // Differs from the level's own 200 seconds, so equal progress after resuming proves the
        // time was restored and not started anew.
        play.GetPlay().GetProgress().secondsLeft = 150;
        marks = Marks(*main.GetBoard());
        left = play.GetPlay().GetProgress();
        play.SaveSuspendedGame();
    }
    EXPECT_EQ(Profile().suspendedLevel, 3);
    // A fatal check, as resuming needs the file as well as the level number, and the comparisons
    // below would mean nothing without it.
    ASSERT_TRUE(std::filesystem::exists(progress->GetSuspendedGamePath()));

    S40_GameMain resumed(level);
    EXPECT_TRUE(resumed.WasResumed());
    EXPECT_EQ(Marks(*resumed.GetBoard()), marks);
    // The file holds the marks, not the looks they left: a smashed trap shows as a trap again.
    EXPECT_TRUE(resumed.GetBoard()->GetField(1, 0)->IsTrapRevealed());
    EXPECT_FALSE(resumed.GetBoard()->GetField(0, 0)->IsTrapRevealed()) << "a gem dug out";
    EXPECT_FALSE(resumed.GetBoard()->GetField(0, 1)->IsTrapRevealed()) << "a trap not yet found";
    EXPECT_EQ(Play(resumed).GetPlay().GetProgress(), left);
    // One gem dug out and one trap smashed give 80 points together, and resuming neither loses
    // them nor counts them twice.
    EXPECT_EQ(Play(resumed).GetPlay().GetProgress().score, 50 + 30);
    EXPECT_FALSE(std::filesystem::exists(progress->GetSuspendedGamePath())) << "a resumed game's file is used up";
}

TEST_F(GameMainTest, NothingIsStoredForAnUntouchedOrSolvedBoard)
{
    Profile().suspendedLevel = -1;
    S40_GameMain main(level);
    // No field is marked yet, so there is no game worth keeping and the profile's number stays -1.
    Play(main).SaveSuspendedGame();
    EXPECT_EQ(Profile().suspendedLevel, -1);
    // Marks each field with what it holds, straight on the board and past the play rules. That
    // makes the board solved without the sub-state being told, so the next save has to notice it
    // from the board.
    main.GetBoard()->ForEachField(
        [](const auto& field) { field->SetMark(field->IsGem() ? TFieldMark::Gem : TFieldMark::Empty); });
    ASSERT_TRUE(main.GetBoard()->IsSolved());
    Play(main).SaveSuspendedGame();
    EXPECT_EQ(Profile().suspendedLevel, -1);
    EXPECT_FALSE(std::filesystem::exists(progress->GetSuspendedGamePath()));
}

TEST_F(GameMainTest, ASuspensionOfAnotherLevelOrADamagedFileIsDiscarded)
{
    struct Case
    {
        const char* name;
        int32_t suspendedLevel;
        // Used both as content and as a switch, which is why the third case holds a single zero
        // byte: an empty string would select the real board.
        std::string fileContent; // empty: a real suspended board
        bool fileOnly;
        bool fileRemains;
    };
    // The first case differs from level 3 in its number, the next two match it but cannot be read
    // as a level. The last has a matching number and a good file, yet starts the level from its
    // own file and so must not resume.
    const Case cases[] = {
        {"another level", 5, "", false, true},
        {"damaged file", 3, "not a level at all", false, true},
        {"empty file", 3, std::string(1, '\0'), false, true},
        {"arcade start", 3, "", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = progress->GetSuspendedGamePath();
        if (c.fileContent.empty()) {
            // One marked gem makes this a game in progress. If the screen loaded it by mistake,
            // HasMarkedFields would show it.
            auto marked = boardtest::MakeBoard(kPicture);
            marked->GetField(0, 0)->SetMark(TFieldMark::Gem);
            ASSERT_TRUE(marked->SaveLevelText(path, true));
        } else {
            // Opening the stream empties what the case before left at this path, and binary mode
            // writes the bytes unchanged.
            std::ofstream(path, std::ios::binary) << c.fileContent;
        }
        Profile().suspendedLevel = c.suspendedLevel;
        std::shared_ptr<S40_GameMain> main =
            c.fileOnly ? testsupport::MakeLevelFromFile(levelFile) : testsupport::MakeQuestLevel(level);
        EXPECT_FALSE(main->WasResumed());
        EXPECT_FALSE(main->GetBoard()->HasMarkedFields());
        // The number is cleared although the file stays, so a later start of level 3 finds no
        // suspension to resume.
        EXPECT_EQ(Profile().suspendedLevel, -1);
        EXPECT_EQ(std::filesystem::exists(path), c.fileRemains);
    }
}

// Something else than a file where the suspended game belongs (a folder, a pipe nobody writes, a link to an
// endless device) is neither waited on nor read: the level starts fresh and says so, a folder is kept under
// another name with what it held, and the next game left unfinished is stored in its place.
TEST_F(GameMainTest, ASuspensionThatIsNoFileIsNotReadAndTheNextOneIsStored)
{
    struct Case
    {
        const char* name;
        // Returns nothing because a fatal check such as the pipe's ASSERT_EQ needs a void
        // function. Such a failure leaves this function, not the whole test.
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {
        {"a folder",
         [](const std::string& path) {
             std::filesystem::create_directories(path);
             std::ofstream(path + "/kept.txt") << "kept";
         }},
        {"a named pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        {"a link to /dev/zero", [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = progress->GetSuspendedGamePath();
        c.make(path);
        // The number matches the level, so what lies at the path is the sole reason left for
        // starting fresh.
        Profile().suspendedLevel = 3;
        {
            S40_GameMain main(level);
            EXPECT_FALSE(main.WasResumed());
            EXPECT_TRUE(main.TakeUnreadableSuspensionNotice());
            EXPECT_EQ(Profile().suspendedLevel, -1);
            S41_Regular& play = Play(main);
            play.GetPlay().SelectTool(kToolHand, true);
            play.GetPlay().OnFieldMouseEvent(At(*main.GetBoard(), 0, 0));
            play.SaveSuspendedGame();
        }
        EXPECT_EQ(Profile().suspendedLevel, 3);
        // symlink_status looks at the link itself and does not follow it, so a link left in place
        // would fail here.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path))) << "stored in its place";
        S40_GameMain resumed(level);
        EXPECT_TRUE(resumed.WasResumed());
        if (std::string(c.name) == "a folder") {
            std::ifstream kept(path + ".bad/kept.txt");
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");
        }
        // Clears the path for the next case. remove_all accepts a path that does not exist, as
        // with the pipe and the link if nothing was set aside for them.
        std::filesystem::remove_all(path + ".bad");
        std::filesystem::remove_all(path);
    }
}

TEST_F(GameMainTest, TheGameMenuResults)
{
    struct Case
    {
        const char* result;
        bool stored;
        bool resume;
    };
    // Both ways of quitting keep the game, while aborting and collapsing drop it. Resuming stores
    // nothing either, as play simply goes on.
    const Case cases[] = {
        {"mr_quit_mainmenu", true, false},  {"mr_quit", true, false},   {"mr_abort", false, false},
        {"mr_quit_collapse", false, false}, {"mr_resume", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        // A storing case leaves 3 behind, which would make the next screen look for a suspension
        // and hide whether its own result stored anything.
        Profile().suspendedLevel = -1;
        S40_GameMain main(level);
        S41_Regular& play = Play(main);
        play.GetPlay().SelectTool(kToolHand, true);
        play.GetPlay().OnFieldMouseEvent(At(*main.GetBoard(), 0, 0));
        // Starts as true so that a false afterwards shows the handler cleared it.
        bool resume = true;
        play.OnGameMenuResult(c.result, resume);
        EXPECT_EQ(resume, c.resume);
        EXPECT_EQ(Profile().suspendedLevel, c.stored ? 3 : -1);
        std::filesystem::remove(progress->GetSuspendedGamePath());
    }
}

TEST_F(GameMainTest, TheGameMenusMainMenuIsMadeByTheProgramsOwnStateFactory)
{
    // The running program's game control owns the one state factory; a second one is a fatal clash.
    const TNoNoStateFactory programFactory;
    // Has to exist before the menu result is handled, so that a box raised by a clash is recorded
    // and can be checked below.
    testsupport::TRecordedMessageBoxes boxes;
    S40_GameMain main(level);
    S41_Regular& play = Play(main);
    play.GetPlay().SelectTool(kToolHand, true);
    play.GetPlay().OnFieldMouseEvent(At(*main.GetBoard(), 0, 0));
    bool resume = true;
    play.OnGameMenuResult("mr_quit_mainmenu", resume);
    EXPECT_FALSE(resume);
    for (const testsupport::ShownMessageBox& box : boxes.Shown())
        EXPECT_NE(box.caption, "Fatal Error") << box.text;
    EXPECT_EQ(Profile().suspendedLevel, 3) << "the level is kept to be resumed";
    std::filesystem::remove(progress->GetSuspendedGamePath());
}

// A level left for the main menu is put aside in this run: the resume box does not tell the player
// that the game was closed.
TEST_F(GameMainTest, ALevelLeftForTheMainMenuIsPutAsideInThisRun)
{
    // Begins a run in which no level has been put aside, whatever earlier tests did, so the first
    // question is the one about a closed game.
    StartNewGameRun();
    const std::string closed = S3_MainMenu::ResumeQuestion();
    // Searching backwards from position 0 can match at the very start alone, so this tests for a
    // prefix and leaves the rest of the text open.
    EXPECT_EQ(closed.rfind("The game was closed while you were solving a puzzle.", 0), 0u) << closed;
    S40_GameMain main(level);
    S41_Regular& play = Play(main);
    play.GetPlay().SelectTool(kToolHand, true);
    play.GetPlay().OnFieldMouseEvent(At(*main.GetBoard(), 0, 0));
    bool resume = true;
    play.OnGameMenuResult("mr_quit_mainmenu", resume);
    ASSERT_EQ(Profile().suspendedLevel, 3);
    EXPECT_EQ(S3_MainMenu::ResumeQuestion(),
              "You left a puzzle unfinished. Would you like to resume that puzzle or start fresh?");
    std::filesystem::remove(progress->GetSuspendedGamePath());
    StartNewGameRun();
}

// The tally's "Rank" button leads to the rank screen in place of the level.
TEST_F(GameMainTest, TheTallysRankButtonOpensTheRankScreen)
{
    // The makers are shared by the whole program and the new one captures a local by reference, so
    // the copy has to be put back before this test returns.
    const TFlowScreenMakers keptMakers = FlowScreenMakers();
    auto rankScreen = std::make_shared<TAbstractState>();
    FlowScreenMakers().ranking = [&] { return rankScreen; };
    THistoryStateManager history;
    history.Start(std::make_shared<TAbstractState>());
    auto main = testsupport::MakeQuestLevel(level);
    // Stands where the level would be, above the first state. The level gets the history through
    // SetManager without being entered itself.
    history.EnterState(std::make_shared<TAbstractState>());
    main->SetManager(&history);
    testsupport::TRecordingGameMusic music;
    music.module = kWinTune;
    music.state = IGameMusicOutput::kPlaying;
    music.active = true;
    Play(*main).SetMusic(music);
    Play(*main).OnCommand(GFX::TUserInteractionEvent{}, "showrank");
    EXPECT_EQ(history.GetCurrentState(), rankScreen);
    // The win tune gives way to the game music.
    EXPECT_EQ(music.calls, (std::vector<std::string>{"slide 0 400", "load Land Of Fantasy.mo3 4 loop", "play"}));
    history.Stop();
    FlowScreenMakers() = keptMakers;
}

TEST_F(GameMainTest, AGameModeOutsideTheKnownOnesIsRefused)
{
    auto board = boardtest::MakeBoard(kPicture);
    // The board is otherwise an ordinary one and saves without trouble, so the throw from the
    // constructor comes down to this number.
    board->GetSettings().GameMode = 9;
    ASSERT_TRUE(board->SaveLevelText(levelFile, false));
    EXPECT_ANY_THROW(S40_GameMain(levelFile, true));
}

TEST_F(GameMainTest, APlayTestGoesBackToTheEditorAndLeavesTheProfileAlone)
{
    struct Case
    {
        const char* name;
        bool playTest;
    };
    const Case cases[] = {
        {"solved in a play-test", true}, {"solved in the quest", false}, {"abandoned in a play-test", true}};
    // The screens a quest level leads to, as stand-ins: which one the flow chose is not this test's.
    auto followingScreen = std::make_shared<TAbstractState>();
    const TFlowScreenMakers keptMakers = FlowScreenMakers();
    FlowScreenMakers().templeSelection = [&](uint32_t) { return followingScreen; };
    FlowScreenMakers().pages = [&](const std::string&) { return followingScreen; };
    FlowScreenMakers().ranking = [&] { return followingScreen; };
    FlowScreenMakers().credits = [&] { return followingScreen; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool solve = std::string(c.name).starts_with("solved");
        // Reset for each case, since the quest case raises the solved count from 3 to 4 and the
        // abandoned play-test comes after it.
        Profile().currentLevel = 3;
        Profile().levelsSolved = 3;
        // Copied after the reset and before the level is made, so comparing whole profiles catches
        // a change to any compared field.
        const TProfileState before = Profile();
        SetEditorPlayTest(c.playTest);
        THistoryStateManager history;
        auto editor = std::make_shared<TAbstractState>();
        history.Start(editor);
        auto main = c.playTest ? testsupport::MakeLevelFromFile(levelFile, {.fileOnly = false})
                               : testsupport::MakeQuestLevel(level);
        // The level's place in the history, held by a stand-in: entering the level needs a game host.
        history.EnterState(std::make_shared<TAbstractState>());
        main->SetManager(&history);
        S41_Regular& play = Play(*main);
        play.GetPlay().SelectTool(kToolHand, true);
        // The dug gem matters to the abandoned play-test: in the quest the same board and menu
        // result would store a suspension.
        play.GetPlay().OnFieldMouseEvent(At(*main->GetBoard(), 0, 0));
        play.GetPlay().OnMouseUp();
        if (solve) {
            main->GetBoard()->ForEachField(
                [](const auto& field) { field->SetMark(field->IsGem() ? TFieldMark::Gem : TFieldMark::Empty); });
            // Marks set directly do not pass through the play rules, so the solved board has to be
            // reported by hand.
            play.OnBoardSolved();
        } else {
            bool resume = true;
            play.OnGameMenuResult("mr_quit_mainmenu", resume);
            EXPECT_FALSE(resume);
        }
        if (c.playTest) {
            EXPECT_EQ(history.GetCurrentState(), editor) << "the level went back in the history";
            EXPECT_EQ(Profile(), before);
            EXPECT_FALSE(std::filesystem::exists(progress->GetSuspendedGamePath()));
        } else {
            EXPECT_EQ(Profile().levelsSolved, 4) << "the quest records the solved level";
            EXPECT_EQ(history.GetCurrentState(), followingScreen) << "the quest leads on through the flow";
            EXPECT_EQ(Profile().suspendedLevel, -1);
        }
        // The flag is shared, so it is cleared in each round. The checks above do not end the test
        // when they fail, so this line is still reached.
        SetEditorPlayTest(false);
        history.Stop();
    }
    FlowScreenMakers() = keptMakers;
}
