// The level tally's overlay laid over the real game screen, opened on its own: every row waits hidden
// for its turn and a row left out leaves no gap, the title says the level is solved in the player's
// language, the temple's meter stands where the temple was before this level, the record line and the
// rank button wait, and the time display fades; the record to beat as the table has it.
#include <wx/init.h>
// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <FreeImage.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/BlitSurface.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/resources/ProgressBar.h"
#include "engine/screenscript/ScreenFactory.h"
#include "engine/widgets/FontBlitter.h"
#include "engine/widgets/LCDBlitter.h"
#include "game/boardview/BoardGeometry.h"
#include "game/model/BoardField.h"
#include "game/model/CurrentLevelProgress.h"
#include "game/model/GameProgress.h"
#include "game/play/states/S40_GameMain.h"
#include "game/play/states/S41_Regular.h"
#include "game/play/tally/LevelTallyOverlay.h"
#include "game/play/tally/LevelTallySequence.h"
#include "game/play/tally/TempleProgressMeter.h"
#include "game/screens/ScreenServices.h"
#include "tests/engine/menus/ScreenPictures.h"
#include "tests/game/play/onhost/GameHostTest.h"
#include "tests/game/play/onhost/RegularPlayProbe.h"
#include "tests/game/play/rules/CatalogTranslator.h"
#include "tests/support/SampleRecorder.h"
#include "tests/support/ScopedHooks.h"

namespace {

using NoNo::TLevelTallyOverlay;

using testsupport::TSampleRecorder;

// The tally's rows top to bottom, label and counter.
const char* const kRows[][2] = {{"tilessolvedlabel", "tilessolvedlcd"},
                                {"timeleftlabel", "timeleftlcd"},
                                {"glueleftlabel", "glueleftlcd"},
                                {"perfectgamelabel", "perfectgamelcd"},
                                {"finalscorelabel", "finalscorelcd"}};

// Compares the overlay with a reference taken from the same screen script: ScriptPlaces measures
// an untouched copy, and the tests then expect each row at its script place, raised by one step
// for each row left out above it. The tests either open the overlay directly with made-up numbers
// from Solved, or solve the level and let the play open it.
class LevelTallyOverlayOnHostTest : public playscreentest::TQuestLevelOnHostTest
{
protected:
    void TearDown() override
    {
        // The game state goes while the host still stands, and the progress goes last, so that
        // nothing torn down before it can be left pointing at a progress already gone.
        m_main.reset();
        TGameHostTest::TearDown();
        m_progress.reset();
    }

    NoNo::S41_Regular& StartLevel()
    {
        NoNo::S41_Regular& play = StartQuestLevel({"#.#.#", ".###.", "#####", ".#.#.", "#...#"}, 3);
        // The professor may be up when a level starts; he is sent away so that each test begins
        // with the bare game screen.
        if (play.IsProfessorUp())
            play.DismissProfessor(true);
        return play;
    }

    // The level's numbers as a solved level hands them to the tally.
    static TLevelTallyOverlay::TLevel Solved(const NoNo::TCurrentLevelProgress& progress,
                                             std::optional<int32_t> levelsSolved)
    {
        TLevelTallyOverlay::TLevel level;
        // Only the address is kept, so the caller's progress must outlive the level's numbers.
        // Handing in a temporary would leave the pointer dangling.
        level.progress = &progress;
        // The final score is a figure of its own and not the sum of the bonuses, which make 4300
        // together.
        level.tallies = {.timeBonus = 1200, .perfectBonus = 2500, .glueBonus = 600, .finalScore = 8300};
        level.levelsSolved = levelsSolved;
        return level;
    }

    // Where the row elements stand on an overlay as the script lays it out, before any row is left out.
    std::vector<GFX::TMyPoint> ScriptPlaces(GFX::TCompositeBlitter& screen)
    {
        // A second copy of the tally's screen, made straight from the script without going through
        // Open, so no row has been moved up or left out in it.
        GFX::TCompositeBlitter* fresh =
            GFX::TScreenFactory::GetSingleton()->CreateScreen(TLevelTallyOverlay::kScreenName, screen, 1);
        // The places are read only after some frames have run, as the tests do with the opened
        // overlay too, so both are compared in the same state.
        host->RunFramesFor(50, false);
        std::vector<GFX::TMyPoint> places;
        // The places are stored label first, then counter, row by row. A part is therefore found
        // at row * 2 + part: the final score's counter is at 4 * 2 + 1 = 9.
        for (const auto& row : kRows)
            for (const char* tag : row)
                places.push_back(fresh->FindByTag(tag)->GetMotorPosition());
        // The copy carries the same tags as the real overlay, so it must be off the screen before
        // anything is looked up there by tag.
        screen.RemoveChild(fresh);
        return places;
    }
};

TEST_F(LevelTallyOverlayOnHostTest, EveryRowWaitsHiddenAndARowLeftOutLeavesNoGap)
{
    NoNo::S41_Regular& play = StartLevel();
    GFX::TCompositeBlitter& screen = *play.GetScreen();
    const std::vector<GFX::TMyPoint> script = ScriptPlaces(screen);
    // One row's height, scaled first and multiplied by the number of rows afterwards, so two rows
    // left out count as twice the scaled step.
    const int32_t step = NoNo::Scaled(54);
    struct Case
    {
        const char* name;
        int32_t glueLeft;
        bool perfect;
        // How many rows above each row were left out.
        int32_t shifts[5];
    };
    // A row left out does not count towards its own shift, only towards the rows below it. With
    // neither glue nor a perfect game, the perfect game's row moves up by one for the glue, and
    // the final score by two.
    const Case cases[] = {
        {"glue left, perfect", 2, true, {0, 0, 0, 0, 0}},
        {"no glue left", 0, true, {0, 0, 0, 1, 1}},
        {"a mistake made", 2, false, {0, 0, 0, 0, 1}},
        {"neither", 0, false, {0, 0, 0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, so the numbers set for one case reach neither the running play nor the next
        // case.
        NoNo::TCurrentLevelProgress progress = play.GetPlay().GetProgress();
        // With the bonuses 1200, 2500 and 600 this score would add up to 8500. The 8300 expected
        // in the last row thus shows that the tally's own final score is taken and nothing is
        // added up again.
        progress.score = 4200;
        progress.glueLeft = c.glueLeft;
        progress.clean = c.perfect ? 1 : 0;
        const auto setup = TLevelTallyOverlay::Open(screen, Solved(progress, 16), nullptr);
        ASSERT_TRUE(setup.has_value());
        ASSERT_NE(setup->overlay, nullptr);
        // Where the rows stand once the overlay is drawn.
        host->RunFramesFor(50, false);
        EXPECT_EQ(setup->overlay->GetParent(), &screen);
        EXPECT_EQ(setup->overlay->GetDepth(), TLevelTallyOverlay::kDepth);
        // The setup's rows come in the order of kRows: 2 is the glue, 3 the perfect game, 4 the
        // final score.
        EXPECT_EQ(setup->rows[2].runs, c.glueLeft > 0);
        EXPECT_EQ(setup->rows[3].runs, c.perfect);
        EXPECT_EQ(setup->rows[4].value, 8300) << "the final score counts to the tally's";
        for (std::size_t row = 0; row < 5; ++row)
            for (std::size_t part = 0; part < 2; ++part) {
                GFX::TBlitter* element = setup->overlay->FindByTag(kRows[row][part]);
                ASSERT_NE(element, nullptr) << kRows[row][part];
                // This holds for the rows that will run as well as for those left out; only the
                // runs flag tells them apart at this point.
                EXPECT_FALSE(element->IsShown()) << kRows[row][part] << " waits for its turn";
                const GFX::TMyPoint at = script[row * 2 + part];
                EXPECT_EQ(element->GetMotorPosition(), (GFX::TMyPoint{at.x, at.y - c.shifts[row] * step}))
                    << kRows[row][part];
            }
        // The next case opens its own overlay on the same screen, so this one has to go first.
        screen.RemoveChild(setup->overlay);
    }
}

TEST_F(LevelTallyOverlayOnHostTest, ALevelSolvedAfterAMistakeCountsItsRowsClosedUp)
{
    NoNo::S41_Regular& play = StartLevel();
    const std::vector<GFX::TMyPoint> script = ScriptPlaces(*play.GetScreen());
    // A gem smashed and glued: no perfect game, glue still left.
    play.GetPlay().SelectTool(NoNo::kToolHammer, true);
    // The pattern has a gem in its top left corner, so the hammer's blow there is a mistake.
    const GFX::TMyPoint gem = LayoutOf(play.GetBoard()).GetFieldCentre(0, 0);
    play.GetPlay().OnMouseDown({gem.x, gem.y, true, false});
    play.GetPlay().OnMouseUp();
    // Without glue left, its row would drop out as well and the final score would move up by two
    // steps instead of the one expected below.
    ASSERT_GT(play.GetPlay().GetProgress().glueLeft, 0);
    // Puts the right mark on each field directly, without a click or a tool, which solves the
    // level. The finish and the tally then follow by themselves as the frames run.
    play.GetBoard().ForEachField(
        [](const auto& field) { field->SetMark(field->IsGem() ? NoNo::TFieldMark::Gem : NoNo::TFieldMark::Empty); });
    // At most 60 rounds of 500 ms, or 30 seconds, so a tally that never gets done fails the check
    // below instead of hanging the test.
    for (int32_t i = 0; i < 60 && NoNo::TRegularPlayProbe::TallyPhase(play) != NoNo::TLevelTallyPhase::Done; ++i)
        host->RunFramesFor(500, false);
    ASSERT_EQ(NoNo::TRegularPlayProbe::TallyPhase(play), NoNo::TLevelTallyPhase::Done) << "the tally has counted";
    if (play.IsProfessorUp())
        play.DismissProfessor(true);
    host->RunFramesFor(500, false);
    // The play opened this overlay itself and there is no setup to ask, so it is reached as the
    // parent of its tablet.
    auto* overlay = dynamic_cast<GFX::TCompositeBlitter*>(play.GetBlitter("tallypanel", false, true)->GetParent());
    ASSERT_NE(overlay, nullptr);
    for (const char* tag : {"perfectgamelabel", "perfectgamelcd"})
        EXPECT_FALSE(overlay->FindByTag(tag)->IsShown()) << tag << " is left out";
    // The final score stands where the perfect game would have stood, on the tablet.
    for (std::size_t part = 0; part < 2; ++part) {
        GFX::TBlitter* final = overlay->FindByTag(kRows[4][part]);
        EXPECT_TRUE(final->IsShown()) << kRows[4][part];
        const GFX::TMyPoint at = script[4 * 2 + part];
        EXPECT_EQ(final->GetMotorPosition(), (GFX::TMyPoint{at.x, at.y - NoNo::Scaled(54)})) << kRows[4][part];
    }
    // The screen's width in the name keeps the pictures of different screen sizes apart.
    menutest::SaveScreenshot(*host->GetScreenSurface(),
                             "s62_tally_after_mistake-" + std::to_string(host->GetScreenSurface()->GetWidth()));
}

TEST_F(LevelTallyOverlayOnHostTest, TheTitleTheMeterAndTheWaitingLinesAsTheTallyOpens)
{
    NoNo::S41_Regular& play = StartLevel();
    GFX::TCompositeBlitter& screen = *play.GetScreen();
    GFX::TBlitter* time = play.GetScreenElements().time;
    ASSERT_NE(time, nullptr);
    // Must hold at the start, or the checks further down that the display stays or fades would
    // prove nothing.
    ASSERT_TRUE(time->IsShown());
    struct Case
    {
        const char* language;
        std::optional<int32_t> levelsSolved;
        // Compared byte by byte in the game's single-byte text, where F6 is the o with two dots.
        // The escape ends before the s, which is no hex digit.
        const char* title;
        int32_t meter;
    };
    // The meter shows the temple before this level: 16 solved are the second of the second temple.
    const Case cases[] = {
        {"en", 16, "Level Solved!", NoNo::TTempleProgressMeter::ValueBefore(16)},
        {"de", 7, "Level gel\xF6st!", NoNo::TTempleProgressMeter::ValueBefore(7)},
        // Without a player nothing was solved before.
        {"en", std::nullopt, "Level Solved!", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        std::unique_ptr<playtest::TCatalogTranslator> german;
        // Has to stand before the overlay opens, since the title is checked right after that. It
        // lasts for one round only: the last case expects English again.
        if (std::string(c.language) == "de")
            german = std::make_unique<playtest::TCatalogTranslator>("de");
        // Listens from before the opening, because the meter's sound is expected as soon as Open
        // returns, before a frame has run.
        TSampleRecorder sounds;
        const NoNo::TCurrentLevelProgress progress = play.GetPlay().GetProgress();
        const auto setup = TLevelTallyOverlay::Open(screen, Solved(progress, c.levelsSolved), nullptr);
        ASSERT_TRUE(setup.has_value());
        GFX::TCompositeBlitter& overlay = *setup->overlay;
        auto* title = dynamic_cast<GFX::TFontBlitter*>(overlay.FindByTag("levelcompletelabel"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->GetText(), c.title);
        auto* bar = dynamic_cast<GFX::TProgressBar*>(overlay.FindByTag("templeprogress"));
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->GetValue(), c.meter);
        EXPECT_TRUE(sounds.Heard("progressmeter.ogg")) << "the meter is heard as it slides in";
        host->RunFramesFor(50, false);
        // The mark is judged by its alpha and not by IsShown: it is kept fully transparent.
        EXPECT_FLOAT_EQ(overlay.FindByTag("templeprogress-bonuslevel")->GetAlpha(), 0.0f)
            << "the bonus levels' mark is not a temple's";
        EXPECT_FALSE(overlay.FindByTag("tallypanel-arcade")->IsShown()) << "the arcade's tablet stays away";
        EXPECT_TRUE(overlay.FindByTag("tallypanel")->IsShown());
        ASSERT_EQ(setup->recordText, overlay.FindByTag("highscore"));
        EXPECT_FALSE(setup->recordText->IsShown()) << "the record line waits for the count's end";
        ASSERT_EQ(setup->rankButton, overlay.FindByTag("showrank"));
        EXPECT_FALSE(setup->rankButton->IsShown()) << "the rank button waits too";
        EXPECT_TRUE(overlay.FindByTag("additionabort")->IsShown()) << "the way on is there at once";
        // Longer than the 1000 ms in which the display is gone at the end of this test, so a fade
        // started by mistake would be over by now.
        host->RunFramesFor(1200, false);
        EXPECT_TRUE(time->IsShown()) << "the time display stays when the tally is not given it";
        screen.RemoveChild(setup->overlay);
    }

    // Given the time display, the tally fades it out.
    const NoNo::TCurrentLevelProgress progress = play.GetPlay().GetProgress();
    // Comes after the cases because the display is hidden afterwards, while they need it shown.
    // Right after Open it still shows, as the fade needs frames to run.
    const auto setup = TLevelTallyOverlay::Open(screen, Solved(progress, 16), time);
    ASSERT_TRUE(setup.has_value());
    EXPECT_TRUE(time->IsShown());
    host->RunFramesFor(1000, false);
    EXPECT_FALSE(time->IsShown()) << "the time display has faded";
}

TEST_F(LevelTallyOverlayOnHostTest, TheRecordToBeatIsTheBestOfTheLevelWithItsHolder)
{
    // The play itself is not used here; the progress is, and it is read only once the level has
    // started.
    StartLevel();
    NoNo::TGameProgress& progress = *m_progress;
    ASSERT_TRUE(progress.StoreLevelScore(3, 5000));
    struct Case
    {
        const char* name;
        NoNo::TGameProgress* progress;
        int32_t level;
        int32_t best;
        const char* holder;
        const char* player;
    };
    // Without a record the best is 0 and the holder empty, but the player's name is still given.
    // Only without a progress is that empty too. Level -1 must be accepted and give no record,
    // even though Ada has one on level 3.
    const Case cases[] = {
        {"a level with a record", &progress, 3, 5000, "Ada", "Ada"},
        {"a level nobody has solved", &progress, 4, 0, "", "Ada"},
        {"a level from a file", &progress, -1, 0, "", "Ada"},
        {"a play-test (no table)", nullptr, 3, 0, "", ""},
    };
    for (const Case& c : cases) {
        const NoNo::TTallyRecordFacts record = TLevelTallyOverlay::ReadRecord(c.progress, c.level);
        EXPECT_EQ(record.previousBest, c.best) << c.name;
        EXPECT_EQ(record.previousHolder, c.holder) << c.name;
        EXPECT_EQ(record.playerName, c.player) << c.name;
    }
}

} // namespace
