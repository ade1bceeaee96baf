// The developer keys on the real game screen: each does what it names once the hidden word has
// been typed, and none of them does anything for a player who has not typed it.
#include <wx/init.h>
// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <FreeImage.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/foundation/MessageBox.h"
#include "engine/foundation/TrackableListener.h"
#include "engine/host/TweakManager.h"
#include "engine/render/BlitManager.h"
#include "engine/resources/BlitAnimatorContainer.h"
#include "engine/resources/DIBBlitter.h"
#include "game/boardview/BoardSprites.h"
#include "game/model/BoardField.h"
#include "game/model/BoardRow.h"
#include "game/model/GameProgress.h"
#include "game/model/RowHint.h"
#include "game/play/rules/LineExplainer.h"
#include "game/play/states/DeveloperKeys.h"
#include "game/play/states/S40_GameMain.h"
#include "game/play/states/S41_Regular.h"
#include "game/screens/GemCounter.h"
#include "tests/game/model/BoardPictures.h"
#include "tests/game/play/onhost/GameHostTest.h"
#include "tests/support/GameMainStarts.h"
#include "tests/support/RecordedMessageBoxes.h"

namespace {

// The game screen's ambient timer, which "n" asks for one animation at once.
constexpr int kAmbientTimer = 5;

// The regular game screen, counting what its ambient timer is asked to play.
class TAmbientProbe : public NoNo::S41_Regular
{
public:
    using S41_Regular::S41_Regular;
    void OnTimer(const GFX::TMyTime& time, int timerId) override
    {
        if (timerId == kAmbientTimer)
            ++ambientPlays;
        S41_Regular::OnTimer(time, timerId);
    }
    int ambientPlays = 0;
};

class DeveloperKeysOnHostTest : public playscreentest::TGameHostTest
{
protected:
    void TearDown() override
    {
        main.reset();
        TGameHostTest::TearDown();
        progress.reset();
    }

    // A level of a player past the professor's idle help, on the game screen; with the developer
    // switch on when the hidden word was typed first.
    TAmbientProbe& StartLevel(bool developer)
    {
        // The game gives the host its word; this host is the test's own.
        host->SetHiddenWord("plumtreegold", "appear2.ogg");
        if (developer)
            for (const char letter : std::string("plumtreegold"))
                Press(letter);
        EXPECT_EQ(host->GetInput().GetHiddenWord().WasFound(), developer);
        progress = playscreentest::PlayerAda(m_home.Path());
        progress->GetCurrentProfile()->currentLevel = 41;
        progress->GetCurrentProfile()->levelsSolved = 41;
        std::shared_ptr<NoNo::TBoard> board = boardtest::MakeBoard({"#.#.#", ".###.", "#####", ".#.#.", "#...#"});
        board->GetSettings().TotalTime = 300;
        auto screen = std::make_shared<TAmbientProbe>(nullptr, board, false);
        main = testsupport::MakeAroundScreen(screen);
        StartOnHost(main);
        return *screen;
    }

    // How many of the counter's gems show their glow now.
    static int GlowingGems(const NoNo::TGemCounter& counter)
    {
        int glowing = 0;
        for (GFX::TBlitter* gem : counter.GetGems())
            if (auto* image = dynamic_cast<GFX::TDIBBlitter*>(gem))
                if (const GFX::TBlitAnimator* front = image->GetAnimatorContainer().GetFrontAnimator();
                    front != nullptr && front->GetName().rfind("gemglow-", 0) == 0)
                    ++glowing;
        return glowing;
    }

    static bool HintsGone(NoNo::TBoard& board)
    {
        bool gone = true;
        board.ForEachLine([&](const auto& line, int32_t) { gone &= Sprite(*line->GetHint()).GetBlitter() == nullptr; });
        return gone;
    }

    // The first kind of line hint the board offers now (-1 for none).
    static int32_t FirstHintKind(NoNo::TBoard& board)
    {
        for (int32_t kind = 0; kind < NoNo::TLineExplainer::kKindCount; ++kind)
            for (auto* lines : {&board.GetColumnLines(), &board.GetRowLines()})
                for (const auto& line : *lines)
                    if (NoNo::TLineExplainer::Explain(*line, kind, board.GetCurrentTool()))
                        return kind;
        return -1;
    }

    struct Case
    {
        int32_t key;
        const char* effect;
        // Frames run after the key, before its effect is looked for.
        int32_t framesMs;
        // Whether the effect is on the screen; called once before the key (false expected) and once after.
        std::function<bool()> seen;
    };

    // Every developer key whose effect the screen shows, in an order in which none hides the next.
    std::vector<Case> Cases(TAmbientProbe& play, const std::set<int32_t>& displayModes)
    {
        NoNo::TBoard& board = play.GetBoard();
        const int32_t filledBefore = play.GetGemCounter()->GetFilledCount();
        const char hintDigit = char('0' + FirstHintKind(board));
        GFX::TBlitter* const firstTile = Sprite(*board.GetField(0, 0)).GetBlitter();
        return {
            {'v', "ten gems fly from the top-left field onto the counter", 3000,
             [&play, filledBefore] { return play.GetGemCounter()->GetFilledCount() == filledBefore + 10; }},
            {'-', "gems of the counter glint", 100, [&play] { return GlowingGems(*play.GetGemCounter()) > 0; }},
            {'c', "the timed diagonal sweep, with its duration's slider", 0,
             [&board] {
                 GFX::TTweakManager* tweaks = GFX::TTweakManager::GetSingleton();
                 return board.GetLastChangeAnimation() == 19 && tweaks != nullptr &&
                        tweaks->FindTweakComposite() != nullptr;
             }},
            {'r', "sweep 11", 0, [&board] { return board.GetLastChangeAnimation() == 11; }},
            {'w', "sweep 12", 0, [&board] { return board.GetLastChangeAnimation() == 12; }},
            {'f', "sweep 10", 0, [&board] { return board.GetLastChangeAnimation() == 10; }},
            {'z', "sweep 13", 0, [&board] { return board.GetLastChangeAnimation() == 13; }},
            {'h', "sweep 14", 0, [&board] { return board.GetLastChangeAnimation() == 14; }},
            {'g', "the hints go, then sweep 0", 0,
             [&] { return HintsGone(board) && board.GetLastChangeAnimation() == 0; }},
            {'t', "the hints go, then sweep 1", 0,
             [&] { return HintsGone(board) && board.GetLastChangeAnimation() == 1; }},
            {'e', "the hints go, then sweep 2", 0,
             [&] { return HintsGone(board) && board.GetLastChangeAnimation() == 2; }},
            {'u', "the hints go, then sweep 3", 0,
             [&] { return HintsGone(board) && board.GetLastChangeAnimation() == 3; }},
            {'j', "the hints go, then sweep 4", 0,
             [&] { return HintsGone(board) && board.GetLastChangeAnimation() == 4; }},
            {'b', "the hints go, then sweep 6", 0,
             [&] { return HintsGone(board) && board.GetLastChangeAnimation() == 6; }},
            {'k', "the board is drawn again with its entry sweep", 0,
             [&board, firstTile] {
                 return board.GetLastChangeAnimation() == 5 && Sprite(*board.GetField(0, 0)).GetBlitter() != nullptr &&
                        Sprite(*board.GetField(0, 0)).GetBlitter() != firstTile;
             }},
            // The tiles hide first (after the board drawn again has come in), then the sweep comes.
            {'l', "the hint demonstration, sweep 15", 5000, [&board] { return board.GetLastChangeAnimation() == 15; }},
            {'y', "the solver's report over the solver's view, then the board back in its play view", 0,
             [this, &board, &displayModes] {
                 bool playView = true;
                 board.ForEachField(
                     [&](const auto& field) { playView &= field->GetDisplayMode() == NoNo::kDisplayPlay; });
                 const std::vector<testsupport::ShownMessageBox>& shown = boxes.Shown();
                 return playView && displayModes.count(NoNo::kDisplaySolver) == 1 && shown.size() == 1 &&
                        shown.front().text.rfind("Found Complete Solution.\n\n", 0) == 0;
             }},
            {'n', "one ambient animation at once", 0, [&play] { return play.ambientPlays == 1; }},
            {hintDigit, "the professor explains a line of the digit's kind", 500,
             [&play] { return play.IsProfessorUp(); }},
        };
    }

    // Each key in turn: its effect shows exactly when the switch is on.
    void PressEveryKey(bool developer)
    {
        TAmbientProbe& play = StartLevel(developer);
        boxes.Clear();
        std::set<int32_t> displayModes;
        GFX::TTrackableListener watch;
        host->ConnectFrameListener(&watch,
                                   [&] { displayModes.insert(play.GetBoard().GetField(0, 0)->GetDisplayMode()); });
        ASSERT_FALSE(play.IsProfessorUp());
        ASSERT_GE(FirstHintKind(play.GetBoard()), 0);
        for (const Case& c : Cases(play, displayModes)) {
            SCOPED_TRACE(std::string(1, char(c.key)) + ": " + c.effect);
            play.ambientPlays = 0;
            EXPECT_FALSE(c.seen());
            Press(c.key);
            host->RunFramesFor(c.framesMs, false);
            EXPECT_EQ(c.seen(), developer);
        }
    }

    std::unique_ptr<NoNo::TGameProgress> progress;
    std::shared_ptr<NoNo::S40_GameMain> main;
    testsupport::TRecordedMessageBoxes boxes;
};

} // namespace

TEST_F(DeveloperKeysOnHostTest, EachKeyDoesWhatItNamesOnceTheHiddenWordIsTyped)
{
    PressEveryKey(true);
}

TEST_F(DeveloperKeysOnHostTest, WithoutTheHiddenWordNoKeyDoesAnything)
{
    PressEveryKey(false);
}

TEST_F(DeveloperKeysOnHostTest, ADigitGivesNoHintWithLessThanHalfAMinuteLeft)
{
    TAmbientProbe& play = StartLevel(true);
    play.GetPlay().GetProgress().secondsLeft = 29;
    Press('0' + FirstHintKind(play.GetBoard()));
    host->RunFramesFor(500, false);
    EXPECT_FALSE(play.IsProfessorUp());
}

// The level jump's field holds the level being played, so the developer types from there.
TEST_F(DeveloperKeysOnHostTest, TheLevelJumpStartsAtTheLevelBeingPlayed)
{
    TAmbientProbe& play = StartLevel(true);
    EXPECT_EQ(play.GetHud().JumpToLevelText(), std::optional<std::string>("41"));
}

// The arithmetic behind the keys.
TEST(DeveloperKeysTest, TheTimedSweepLastsTheTweaksDuration)
{
    struct Case
    {
        int32_t duration;
        int32_t columns;
        int32_t rows;
        int32_t step;
    };
    const Case cases[] = {{800, 10, 5, 40},  {800, 5, 10, 40}, {3200, 20, 20, 80},
                          {801, 10, 10, 40}, {0, 5, 5, 0},     {800, 0, 0, 400}};
    for (const Case& c : cases)
        EXPECT_EQ(NoNo::TDeveloperKeys::SweepStep(c.duration, c.columns, c.rows), c.step)
            << c.duration << " ms over " << c.columns << " x " << c.rows;
}

TEST(DeveloperKeysTest, EverySecondGemOfTheCounterGlintsUpToFive)
{
    const std::pair<std::size_t, int32_t> cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {9, 4}, {10, 5}, {40, 5}};
    for (const auto& [gems, glints] : cases)
        EXPECT_EQ(NoNo::TDeveloperKeys::GlintCount(gems), glints) << gems << " gems";
}

TEST(DeveloperKeysTest, TheSolversReportNamesItsCounts)
{
    EXPECT_EQ(NoNo::TDeveloperKeys::SolverReportText(true, 12, 340),
              "Found Complete Solution.\n\nRows Inspected: 12 \nTotal Assumptions Made: 340");
    EXPECT_EQ(NoNo::TDeveloperKeys::SolverReportText(false, 3, 0),
              "No Solution Found.\n\nRows Inspected: 3 \nTotal Assumptions Made: 0");
}
