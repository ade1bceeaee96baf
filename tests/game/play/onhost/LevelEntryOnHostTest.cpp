// A level entered on the real game host: when the board is drawn and when it begins to take clicks, a
// resumed game's uncovered fields shown again row by row, and the professor's reminders of dragging and
// of the right mouse button.
#include <wx/init.h>
// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <FreeImage.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/SampleListener.h"
#include "engine/foundation/MyTime.h"
#include "engine/render/BlitSurface.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/resources/ResourceBuilder.h"
#include "engine/widgets/FontBlitter.h"
#include "game/boardview/BoardGeometry.h"
#include "game/boardview/BoardSprites.h"
#include "game/boardview/BoardView.h"
#include "game/model/BoardField.h"
#include "game/model/GameProgress.h"
#include "game/model/TempleIndex.h"
#include "game/play/rules/UsageReminders.h"
#include "game/play/states/S40_GameMain.h"
#include "game/play/states/S41_Regular.h"
#include "game/screens/S75_MainGameMenu.h"
#include "tests/engine/menus/ScreenPictures.h"
#include "tests/game/model/BoardPictures.h"
#include "tests/game/play/onhost/GameHostTest.h"
#include "tests/game/play/rules/CatalogTranslator.h"
#include "tests/support/FramesWhile.h"
#include "tests/support/GameMainStarts.h"
#include "tests/support/LeftClickEvents.h"
#include "tests/support/SampleRecorder.h"
#include "tests/support/ScopedHooks.h"

namespace {

int64_t NowMs()
{
    return GFX::TMyTime::Ratio(GFX::TMyTime::Now(), GFX::TMyTime::FromMilliseconds(1));
}

class LevelEntryOnHostTest : public playscreentest::TGameHostTest
{
protected:
    // The state lets go of its board's pictures while the screen that holds them still stands.
    void TearDown() override
    {
        main.reset();
        TGameHostTest::TearDown();
        progress.reset();
    }

    // A player who has come as far as quest level 40.
    void StartPlayerAtLevel40()
    {
        progress = playscreentest::PlayerAda(m_home.Path());
        progress->GetCurrentProfile()->currentLevel = 40;
        progress->GetCurrentProfile()->levelsSolved = 40;
    }

    // The level's opening plays on the frames the main loop runs after the entry, with the player's
    // input.
    void RunOpening()
    {
        auto* play = main ? dynamic_cast<NoNo::S41_Regular*>(main->GetPlaySubState().get()) : nullptr;
        if (play != nullptr)
            testsupport::RunFramesWhile(
                *host, [play] { return NoNo::TBoardView(play->GetBoard()).IsPlaying(); }, true);
    }

    std::unique_ptr<NoNo::TGameProgress> progress;
    std::shared_ptr<NoNo::S40_GameMain> main;
    GFX::TTrackableListener m_watch;
};

// Starts without the board pictures earlier tests built, so what a level entry builds can be counted.
class LevelEntryWithoutBoardPicturesTest : public LevelEntryOnHostTest
{
protected:
    LevelEntryWithoutBoardPicturesTest() { m_boardPicturesFromScratch = true; }
};

} // namespace

// The board sweeps in and takes no clicks while it does (a click made then is dropped); it takes
// them as soon as its last tile has landed, not a wait longer.
TEST_F(LevelEntryOnHostTest, TheBoardTakesClicksOnceItsOpeningSweepHasLanded)
{
    StartPlayerAtLevel40();
    const std::vector<std::string> picture = {"#.#.#.#.#.", ".########.", "##########", "#.#.#.#.#.", "#........#",
                                              "#.#.#.#.#.", ".########.", "##########", "#.#.#.#.#.", "#........#"};
    main = testsupport::MakeQuestLevel(SaveQuestLevel(picture, 40));
    auto* play = dynamic_cast<NoNo::S41_Regular*>(main->GetPlaySubState().get());
    ASSERT_NE(play, nullptr);

    struct TFrame
    {
        int64_t ms = 0;
        bool held = false;
        bool sweeping = false;
    };
    std::vector<TFrame> frames;
    std::optional<int64_t> shown;
    bool clicked = false;
    host->ConnectFrameListener(&m_watch, [&] {
        NoNo::TBoard& shownBoard = play->GetBoard();
        if (shownBoard.GetWidth() == 0 || Sprite(*shownBoard.GetField(0, 0)).GetBlitter() == nullptr)
            return;
        if (!shown)
            shown = NowMs();
        bool sweeping = false;
        shownBoard.ForEachField(
            [&sweeping](const auto& field) { sweeping = sweeping || Sprite(*field).IsAnimating(); });
        frames.push_back({NowMs(), play->GetPlay().IsGameOver(), sweeping});
        if (sweeping && !clicked) {
            clicked = true;
            const GFX::TMyPoint centre = LayoutOf(shownBoard).GetFieldCentre(0, 0);
            for (SDL_Event& click : testsupport::LeftClickEvents(centre.x, centre.y))
                SDL_PushEvent(&click);
        }
    });
    host->GetStateManager().Start(main);
    ApplySwitch();
    RunOpening();
    const int64_t accepted = NowMs();

    EXPECT_FALSE(play->GetPlay().IsGameOver()) << "the board takes clicks once it is entered";
    ASSERT_TRUE(shown.has_value());
    ASSERT_TRUE(clicked);
    EXPECT_FALSE(play->GetBoard().HasMarkedFields()) << "a click made during the sweep is dropped";
    int64_t lastSweeping = *shown;
    for (const TFrame& frame : frames)
        if (frame.sweeping) {
            EXPECT_TRUE(frame.held) << "a click at " << frame.ms - *shown << " ms would land on a sweeping board";
            lastSweeping = frame.ms;
        }
    // 10 x 10: 20 diagonals 60 ms apart, the last tile's 350 ms on top.
    EXPECT_GE(lastSweeping - *shown, 19 * 60);
    // One wait step (50 ms) and a frame or two after the last tile landed, never the board's 2 s limit.
    EXPECT_LE(accepted - lastSweeping, 120);
}

// A level of a board size played before, but not last, draws its board from the pictures the
// graphics cache kept for that size's scale: nothing is built again.
TEST_F(LevelEntryWithoutBoardPicturesTest, ABoardSizePlayedBeforeBuildsNoPictures)
{
    StartPlayerAtLevel40();
    const std::vector<std::string> small = {"#.#.#", ".###.", "#####", "#.#.#", "#...#"};
    std::vector<std::string> large;
    for (int y = 0; y < 15; ++y) {
        std::string row;
        for (int x = 0; x < 15; ++x)
            row += (x + 2 * y) % 7 < 3 ? '#' : '.';
        large.push_back(row);
    }
    GFX::TResourceBuilder* builder = GFX::TResourceBuilder::GetSingleton();
    ASSERT_NE(builder, nullptr);
    // Enters the level, lets it become playable and leaves it again; the board scale it was drawn at.
    const auto enter = [this](const std::vector<std::string>& picture) {
        main = testsupport::MakeQuestLevel(SaveQuestLevel(picture, 40));
        host->GetStateManager().Start(main);
        ApplySwitch();
        RunOpening();
        auto* play = dynamic_cast<NoNo::S41_Regular*>(main->GetPlaySubState().get());
        EXPECT_TRUE(play != nullptr && !play->GetPlay().IsGameOver());
        const float scale = NoNo::TBoardView::SharedScales().board;
        host->GetStateManager().Stop();
        host->GetStateManager().ReleasePendingAndPrevious();
        main.reset();
        return scale;
    };
    const float smallScale = enter(small);
    const uint64_t afterSmall = builder->GetBuiltScriptCount();
    const float largeScale = enter(large);
    ASSERT_NE(smallScale, largeScale);
    EXPECT_GT(builder->GetBuiltScriptCount(), afterSmall) << "the larger board's scale is built once";
    const uint64_t built = builder->GetBuiltScriptCount();
    EXPECT_EQ(enter(small), smallScale);
    EXPECT_EQ(builder->GetBuiltScriptCount(), built);
}

namespace {

// When each sample is asked for, by name.
class TTimedSamples final : public testsupport::TSampleListening
{
public:
    void SampleScheduled(const std::string& name, int, int, bool) override
    {
        heard.push_back({name, NowMs(), play != nullptr && play->GetPlay().IsGameOver()});
    }
    std::vector<int64_t> TimesOf(const std::string& name) const
    {
        std::vector<int64_t> times;
        for (const THeard& each : heard)
            if (each.name == name)
                times.push_back(each.ms);
        return times;
    }
    struct THeard
    {
        std::string name;
        int64_t ms = 0;
        // Whether the board held its clicks back then.
        bool held = false;
    };
    std::vector<THeard> heard;
    NoNo::S41_Regular* play = nullptr;
};

// The words of the professor standing on the game screen; empty while he is away.
std::string ProfessorWords(NoNo::S41_Regular& play)
{
    auto* professor = dynamic_cast<GFX::TCompositeBlitter*>(
        play.GetBlitter(NoNo::TProfessorPresenter::kFullyAppearedTag, true, true));
    if (professor == nullptr)
        return {};
    for (const char* tag : {"professormessage0", "professormessage1", "professormessage2"})
        if (auto* words = dynamic_cast<GFX::TFontBlitter*>(professor->FindByTag(tag));
            words && !words->GetText().empty())
            return words->GetText();
    return {};
}

// Wrapped into lines, a text keeps its words.
std::string WithoutBreaks(std::string text)
{
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\n'; }), text.end());
    return text;
}

} // namespace

// A resumed game shows its uncovered fields again, row by row and before the board takes clicks: the
// gems of rows 0, 1 and 3 turn over one row's time apart (a 5-row board gives each row 175 ms).
TEST_F(LevelEntryOnHostTest, AResumedBoardUncoversItsFoundGemsAgainRowByRow)
{
    StartPlayerAtLevel40();
    std::shared_ptr<NoNo::TBoard> board = boardtest::MakeBoard({"#.#.#", ".###.", "#####", ".#.#.", "#...#"});
    board->GetSettings().TotalTime = 300;
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{1, 3}})
        board->GetField(x, y)->SetMark(NoNo::TFieldMark::Gem);
    board->GetField(1, 0)->SetMark(NoNo::TFieldMark::Empty);
    auto screen = std::make_shared<NoNo::S41_Regular>(nullptr, board, true);
    main = testsupport::MakeAroundScreen(screen);
    TTimedSamples samples;
    samples.play = screen.get();
    host->GetStateManager().Start(main);
    ApplySwitch();
    RunOpening();

    const std::vector<int64_t> turns = samples.TimesOf("whoosh2.ogg");
    ASSERT_EQ(turns.size(), 3u) << "each found gem turns over once more";
    // Each turn is heard in the first frame at or after its time: a frame's length either way.
    constexpr int64_t kFrameMs = 10;
    EXPECT_GE(turns[1] - turns[0], 175 - kFrameMs);
    EXPECT_LE(turns[1] - turns[0], 175 + 100);
    EXPECT_GE(turns[2] - turns[1], 2 * 175 - kFrameMs) << "row 2 has no gem found: its time passes all the same";
    EXPECT_LE(turns[2] - turns[1], 2 * 175 + 100);
    for (const TTimedSamples::THeard& each : samples.heard)
        EXPECT_TRUE(each.name != "whoosh2.ogg" || each.held)
            << "the board takes no clicks while it shows what was found";
    EXPECT_FALSE(screen->GetPlay().IsGameOver());
    EXPECT_TRUE(board->GetField(1, 0)->IsTrapRevealed()) << "the smashed cursed field shatters again";
}

// A fresh board has nothing to show again.
TEST_F(LevelEntryOnHostTest, AFreshBoardTurnsNoGemOverAtEntry)
{
    StartPlayerAtLevel40();
    TTimedSamples samples;
    main = testsupport::MakeQuestLevel(SaveQuestLevel({"#.#.#", ".###.", "#####", ".#.#.", "#...#"}, 40));
    host->GetStateManager().Start(main);
    ApplySwitch();
    RunOpening();
    EXPECT_TRUE(samples.TimesOf("whoosh2.ogg").empty());
}

// Every fifth level solved without dragging (or without switching the tools with the mouse), counted
// from the tally's restart at 1, the professor reminds the player as a level is entered: the
// right-button reminder first, only for a player whose mouse buttons are not the tools, each only
// past its level ("s83_hint" 1, "s84_hint" 8). He holds the board until he is closed; the tally
// starts again at 1.
TEST_F(LevelEntryOnHostTest, TheProfessorRemindsOfDraggingAndOfTheRightButtonEveryFifthLevel)
{
    enum TSaid
    {
        Nothing,
        Drag,
        RightButton
    };
    struct Case
    {
        const char* name;
        int32_t level;
        int32_t withoutDragging;
        int32_t withoutRightButton;
        uint8_t mouseButtonsAreTools;
        TSaid said;
        int32_t withoutDraggingAfter;
        int32_t withoutRightButtonAfter;
    };
    const Case cases[] = {
        {"drag due", 40, 2, 0, 0, Drag, 1, 0},
        {"right button due", 40, 0, 7, 0, RightButton, 0, 1},
        {"both due: the right button's first", 40, 12, 2, 0, RightButton, 12, 1},
        {"neither due", 40, 3, 4, 0, Nothing, 3, 4},
        {"a right-button player is reminded of dragging", 40, 2, 2, 1, Drag, 1, 2},
        {"on the drag level itself", 1, 2, 0, 0, Nothing, 2, 0},
        {"on the right-button level itself", 8, 0, 2, 0, Nothing, 0, 2},
        {"past the right-button level", 9, 0, 2, 0, RightButton, 0, 1},
    };
    progress = playscreentest::PlayerAda(m_home.Path());
    NoNo::TProfileState& player = *progress->GetCurrentProfile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player.currentLevel = c.level;
        player.levelsSolved = c.level;
        player.solvedWithoutDragging = c.withoutDragging;
        player.solvedWithoutRightButton = c.withoutRightButton;
        player.rightMouseButtonOption = c.mouseButtonsAreTools;
        player.helpCounts.assign(16, 0);
        main = testsupport::MakeQuestLevel(SaveQuestLevel({"#.#.#", ".###.", "#####", ".#.#.", "#...#"}, c.level));
        host->GetStateManager().Start(main);
        ApplySwitch();
        RunOpening();
        host->RunFramesFor(1000, false);
        auto& play = dynamic_cast<NoNo::S41_Regular&>(*main->GetPlaySubState());

        const std::string expected = c.said == Drag          ? NoNo::TUsageReminders::DragText()
                                     : c.said == RightButton ? NoNo::TUsageReminders::RightButtonText()
                                                             : std::string();
        EXPECT_EQ(WithoutBreaks(ProfessorWords(play)), WithoutBreaks(expected));
        EXPECT_EQ(player.solvedWithoutDragging, c.withoutDraggingAfter);
        EXPECT_EQ(player.solvedWithoutRightButton, c.withoutRightButtonAfter);
        EXPECT_EQ(player.helpCounts[NoNo::TUsageReminders::kDragExplanation], c.said == Drag ? 1 : 0);
        EXPECT_EQ(player.helpCounts[NoNo::TUsageReminders::kRightButtonExplanation], c.said == RightButton ? 1 : 0);
        EXPECT_EQ(play.GetPlay().IsGameOver(), c.said != Nothing) << "he holds the board while he reminds";
        if (c.said != Nothing) {
            play.DismissProfessor(true);
            EXPECT_TRUE(play.GetPlay().IsGameOver()) << "he holds it while he leaves";
            host->RunFramesFor(playscreentest::kBoardFocusMs + playscreentest::kProfessorGoneMs, false);
            EXPECT_FALSE(play.GetPlay().IsGameOver()) << "closed, he gives the board back";
        }
        host->GetStateManager().Stop();
        host->GetStateManager().ReleasePendingAndPrevious();
        main.reset();
    }
}

// A reminder shows once per player: the tally comes round again, the professor stays away.
TEST_F(LevelEntryOnHostTest, AReminderShowsOncePerPlayer)
{
    StartPlayerAtLevel40();
    NoNo::TProfileState& player = *progress->GetCurrentProfile();
    player.solvedWithoutDragging = 2;
    player.helpCounts.assign(16, 0);
    player.helpCounts[NoNo::TUsageReminders::kDragExplanation] = 1;
    main = testsupport::MakeQuestLevel(SaveQuestLevel({"#.#.#", ".###.", "#####", ".#.#.", "#...#"}, 40));
    host->GetStateManager().Start(main);
    ApplySwitch();
    RunOpening();
    auto& play = dynamic_cast<NoNo::S41_Regular&>(*main->GetPlaySubState());
    EXPECT_FALSE(play.IsProfessorUp());
    EXPECT_FALSE(play.GetPlay().IsGameOver());
    EXPECT_EQ(player.solvedWithoutDragging, 1);
}

// Pictures of both reminders in English and in German, to see that the words fit the bubble.
TEST_F(LevelEntryOnHostTest, PictureOfTheRemindersInEnglishAndGerman)
{
    if (std::getenv("MARROWDALE_SCREENSHOT_DIR") == nullptr)
        GTEST_SKIP() << "a picture only";
    progress = playscreentest::PlayerAda(m_home.Path());
    NoNo::TProfileState& player = *progress->GetCurrentProfile();
    const std::string size = std::to_string(host->GetScreenSurface()->GetWidth());
    for (const char* language : {"en", "de"})
        for (const bool drag : {true, false}) {
            const playtest::TCatalogTranslator catalog(language);
            player.currentLevel = 40;
            player.levelsSolved = 40;
            player.solvedWithoutDragging = drag ? 2 : 0;
            player.solvedWithoutRightButton = drag ? 0 : 2;
            player.helpCounts.assign(16, 0);
            main = testsupport::MakeQuestLevel(SaveQuestLevel(
                {"##..##.#", "#.#..#..", "..###...", "#...#.##", ".##..#..", "#..#..##", "##.#.#..", ".#..##.#"}, 40));
            host->GetStateManager().Start(main);
            ApplySwitch();
            RunOpening();
            host->RunFramesFor(1000, false);
            menutest::SaveScreenshot(*host->GetScreenSurface(), std::string("s41_reminder_") +
                                                                    (drag ? "drag_" : "rightbutton_") + language + "-" +
                                                                    size);
            host->GetStateManager().Stop();
            host->GetStateManager().ReleasePendingAndPrevious();
            main.reset();
        }
}

// The host enters a screen outside its frames: the frames a resumed board's showing runs are the only
// ones, and the menu asked for in them comes as at any other time.
TEST_F(LevelEntryOnHostTest, TheMenuAskedForWhileAResumedBoardUncoversComes)
{
    StartPlayerAtLevel40();
    std::shared_ptr<NoNo::TBoard> board = boardtest::MakeBoard({"#.#.#", ".###.", "#####", ".#.#.", "#...#"});
    board->GetSettings().TotalTime = 300;
    board->GetField(0, 0)->SetMark(NoNo::TFieldMark::Gem);
    auto screen = std::make_shared<NoNo::S41_Regular>(nullptr, board, true);
    main = testsupport::MakeAroundScreen(screen);
    bool asked = false;
    GFX::TTrackableListener press;
    host->ConnectFrameListener(&press, [&] {
        if (!asked && board->GetWidth() > 0 && NoNo::TBoardView(*board).IsPlaying()) {
            asked = true;
            screen->OnCommand(GFX::TUserInteractionEvent{}, "menu");
        }
    });
    host->GetStateManager().Start(main);
    ApplySwitch();
    for (int32_t ms = 0; ms < 3000 && !asked; ms += 10)
        host->RunFramesFor(10, false);
    press.DisconnectAll(false);
    ASSERT_TRUE(asked) << "the board showed again what was found, on frames";
    for (int32_t ms = 0; ms < 6000 && main->GetSubStateManager().GetCurrentState() == screen; ms += 10)
        host->RunFramesFor(10, false);
    EXPECT_NE(std::dynamic_pointer_cast<NoNo::S75_MainGameMenu>(main->GetSubStateManager().GetCurrentState()), nullptr)
        << "the menu came";
}
