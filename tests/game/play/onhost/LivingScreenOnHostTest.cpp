// The game screen of a regular level on the real game host, while it lives and as it finishes: the
// wall's ambient animations and their timer, the glows over the gem counter, the tool slider, the
// temple's carving, and the finish of a solved level (the solved-look sweep, the professor reading
// the level's comment, the music fading into the level-complete tune).
#include <wx/init.h>
// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <FreeImage.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/MyTime.h"
#include "engine/foundation/Timer.h"
#include "engine/render/BlitSurface.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/render/VectorCFuncsFactory.h"
#include "engine/resources/BlitAnimator.h"
#include "engine/resources/DIBBlitter.h"
#include "engine/widgets/FontBlitter.h"
#include "game/boardview/BoardGeometry.h"
#include "game/model/BoardField.h"
#include "game/model/GameProgress.h"
#include "game/play/effects/AmbientAnimations.h"
#include "game/play/effects/GemCounterGlows.h"
#include "game/play/hud/ToolSlider.h"
#include "game/play/states/S40_GameMain.h"
#include "game/play/states/S41_Regular.h"
#include "game/play/tally/CarvingPlacement.h"
#include "game/play/tally/LevelFinish.h"
#include "game/play/tally/LevelTallySequence.h"
#include "game/play/tally/TempleCarving.h"
#include "game/screens/GemCounter.h"
#include "tests/engine/menus/ScreenPictures.h"
#include "tests/game/play/onhost/GameHostTest.h"
#include "tests/game/play/onhost/RegularPlayProbe.h"
#include "tests/support/GameMainStarts.h"
#include "tests/support/RecordingGameMusic.h"

namespace {

using menutest::SaveScreenshot;

constexpr int32_t kAmbientTimer = 5;
constexpr int32_t kGlowTimer = 4;
// A timer ticks on the first frame after its time.
constexpr int64_t kTickSlackMs = 200;
const char* const kAmbientTags[] = {"zunge",          "schmetterling3",          "kiefer",
                                    "zaehne",         "augengluehen-zaehnemann", "augengluehen-wasserspeier",
                                    "schmetterling1", "schmetterling2",          "blitze"};

// Wrapped into lines, a text keeps its words.
std::string WithoutSpaces(std::string text)
{
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\n'; }), text.end());
    return text;
}

class LivingScreenOnHostTest : public playscreentest::TGameHostTest
{
protected:
    // A level of the quest entered on the game screen; the profile stands in the temple given.
    // The screen's music goes to the sound player, or to the music given.
    NoNo::S41_Regular& EnterLevel(const std::string& comment = "", int32_t levelsSolved = 3,
                                  NoNo::IGameMusicOutput* music = nullptr)
    {
        progress = playscreentest::PlayerAda(m_home.Path());
        progress->GetCurrentProfile()->currentLevel = levelsSolved;
        progress->GetCurrentProfile()->levelsSolved = levelsSolved;
        auto level = SaveQuestLevel({"#.#.#", ".###.", "#####", ".#.#.", "#...#"}, levelsSolved);
        level->solution = "Lantern";
        level->comment = comment;
        main = testsupport::MakeQuestLevel(level);
        if (music != nullptr)
            dynamic_cast<NoNo::S41_Regular&>(*main->GetPlaySubState()).SetMusic(*music);
        // The screen's timers start somewhere between these two.
        m_entering = GFX::TMyTime::Now();
        host->GetStateManager().Start(main);
        ApplySwitch();
        m_entered = GFX::TMyTime::Now();
        host->RunFramesFor(3000, false);
        return dynamic_cast<NoNo::S41_Regular&>(*main->GetPlaySubState());
    }

    std::string Size() const { return std::to_string(host->GetScreenSurface()->GetWidth()); }

    // The elements of the wall whose animation is running now.
    std::vector<std::string> Animating(NoNo::S41_Regular& play)
    {
        std::vector<std::string> running;
        for (const char* tag : kAmbientTags)
            if (auto* element = dynamic_cast<GFX::TDIBBlitter*>(play.GetBlitter(tag, false, true)))
                if (element->GetAnimatorContainer().GetFront().IsRunning())
                    running.push_back(tag);
        return running;
    }

    void TearDown() override
    {
        main.reset();
        TGameHostTest::TearDown();
        progress.reset();
    }

    std::unique_ptr<NoNo::TGameProgress> progress;
    std::shared_ptr<NoNo::S40_GameMain> main;
    GFX::TMyTime m_entering;
    GFX::TMyTime m_entered;
};

} // namespace

TEST_F(LivingScreenOnHostTest, TheAmbientTimerPlaysOneAnimationOfTheWallAtATimeAndComesBackSooner)
{
    NoNo::S41_Regular& play = EnterLevel();
    std::shared_ptr<GFX::TTimer> timer = play.FindTimer(kAmbientTimer);
    // The host measures the machine it runs on; a slow one (a loaded test machine among them) keeps the
    // wall still.
    if (host->GetPerformanceLevel() == GFX::TPerformanceLevel::Slow) {
        EXPECT_EQ(timer, nullptr) << "a slow machine keeps the wall still";
        return;
    }
    ASSERT_NE(timer, nullptr);
    std::vector<GFX::TMyTime> starts;
    std::size_t mostAtOnce = 0;
    bool lightning = false;
    bool wasRunning = false;
    GFX::TTrackableListener watcher;
    host->ConnectFrameListener(&watcher, [&] {
        const std::vector<std::string> running = Animating(play);
        if (!running.empty() && !wasRunning)
            starts.push_back(GFX::TMyTime::Now());
        wasRunning = !running.empty();
        mostAtOnce = std::max(mostAtOnce, running.size());
        lightning = lightning || std::count(running.begin(), running.end(), std::string("blitze")) != 0;
    });
    host->RunFramesFor(45000, false);
    watcher.DisconnectAll(false);

    // The first wait is the long one, 9 to 15 s from the start; then one every 4 to 7 s, each played
    // out before the next (the wall rests between them: nothing keeps the screen drawing).
    ASSERT_GE(starts.size(), 5u);
    EXPECT_GE((starts.front() - m_entering).ToMilliseconds(), 9000);
    EXPECT_LE((starts.front() - m_entered).ToMilliseconds(), 15000 + kTickSlackMs);
    for (std::size_t i = 1; i < starts.size(); ++i) {
        const int64_t gap = (starts[i] - starts[i - 1]).ToMilliseconds();
        EXPECT_GE(gap, NoNo::TAmbientAnimations::kWaitMs) << i;
        EXPECT_LE(gap, NoNo::TAmbientAnimations::kWaitMs + NoNo::TAmbientAnimations::kWaitSpreadMs + kTickSlackMs) << i;
    }
    EXPECT_LE(mostAtOnce, 2u) << "one entry at a time (the teeth bring their eyes)";
    EXPECT_FALSE(lightning) << "the lightning only comes with a sprung trap";

    // The butterflies caught with their wings half closed.
    play.DismissProfessor(true);
    GFX::TCompositeBlitter& screen = *play.GetScreen();
    for (int32_t butterfly : {1, 5, 6})
        NoNo::TAmbientAnimations::PlayEntry(screen, butterfly);
    auto* butterfly = dynamic_cast<GFX::TDIBBlitter*>(play.GetBlitter("schmetterling1", false, true));
    ASSERT_NE(butterfly, nullptr);
    for (int step = 0; step < 60; ++step) {
        host->RunFramesFor(10, false);
        const auto* wings = dynamic_cast<GFX::TBlitAnimator*>(&butterfly->GetAnimatorContainer().GetFront());
        const float progress = wings != nullptr ? wings->GetProgress() : 0.0f;
        if (progress > 0.4f && progress < 0.8f)
            break;
    }
    SaveScreenshot(*host->GetScreenSurface(), "s41_ambient_butterflies-" + Size());
}

TEST_F(LivingScreenOnHostTest, GlowsRiseOverTheGemCounterOnlyWhenItHoldsGems)
{
    NoNo::S41_Regular& play = EnterLevel();
    EXPECT_EQ(play.FindTimer(kGlowTimer), nullptr) << "an empty counter does not wake the screen";
    auto* jewels = dynamic_cast<GFX::TCompositeBlitter*>(play.GetBlitter("jewels", false, true));
    ASSERT_NE(jewels, nullptr);
    NoNo::TGemCounter* counter = play.GetGemCounter();
    ASSERT_NE(counter, nullptr);
    const auto glows = [&] {
        std::size_t count = 0;
        for (std::size_t i = 0; i < jewels->GetChildCount(); ++i)
            if (jewels->GetChild(i)->GetDepth() == NoNo::TGemCounterGlows::kDepth && !jewels->GetChild(i)->IsObsolete())
                ++count;
        return count;
    };

    host->RunFramesFor(2000, false);
    EXPECT_EQ(glows(), 0u) << "an empty counter";

    // A gem found starts the glows' timer.
    const GFX::TMyPoint field = LayoutOf(play.GetBoard()).GetFieldCentre(0, 0);
    play.GetPlay().OnMouseDown({field.x, field.y, true, false});
    play.GetPlay().OnMouseUp();
    ASSERT_EQ(counter->GetCount(), 1u);
    ASSERT_NE(play.FindTimer(kGlowTimer), nullptr);
    EXPECT_EQ(play.FindTimer(kGlowTimer)->GetPeriod().ToMilliseconds(), NoNo::TGemCounterGlows::kTickMs);

    // A full counter: every tick of the timer lights an orange glow with a blue or a turquoise one,
    // or both.
    counter->Fill(uint32_t(counter->GetSlots().size()), *jewels);
    // The gems drop in one after another over two seconds, each for most of a second; a gem still
    // dropping gets no glow.
    host->RunFramesFor(3500, false);
    ASSERT_GE(counter->GetCount(), counter->GetSlots().size());
    // Counted apart from the glows already there, some of which may end during the tick.
    for (std::size_t i = 0; i < jewels->GetChildCount(); ++i)
        if (jewels->GetChild(i)->GetDepth() == NoNo::TGemCounterGlows::kDepth)
            jewels->GetChild(i)->SetTag("earlierglow");
    play.OnTimer(GFX::TMyTime::Now(), kGlowTimer);
    std::size_t lit = 0;
    for (std::size_t i = 0; i < jewels->GetChildCount(); ++i)
        if (jewels->GetChild(i)->GetDepth() == NoNo::TGemCounterGlows::kDepth &&
            jewels->GetChild(i)->GetTag() != "earlierglow" && !jewels->GetChild(i)->IsObsolete())
            ++lit;
    // The host measures the machine it runs on; a slow one (a loaded test machine among them) lights none.
    if (host->GetPerformanceLevel() == GFX::TPerformanceLevel::Slow) {
        EXPECT_EQ(lit, 0u) << "a slow machine lights no glows";
        return;
    }
    EXPECT_GE(lit, 2u);
    EXPECT_LE(lit, 3u);
    SaveScreenshot(*host->GetScreenSurface(), "s41_gemglows-" + Size());
    // Each one goes once it has faded in and out again.
    for (std::size_t i = 0; i < jewels->GetChildCount(); ++i)
        if (jewels->GetChild(i)->GetDepth() == NoNo::TGemCounterGlows::kDepth)
            jewels->GetChild(i)->SetTag("earlierglow");
    host->RunFramesFor(5000, false);
    GFX::TBlitter::DeleteObsoleteBlitters();
    EXPECT_EQ(jewels->FindByTag("earlierglow"), nullptr);
    EXPECT_GT(glows(), 0u) << "while new ones rise";
}

TEST_F(LivingScreenOnHostTest, TheToolSliderSlidesUnderTheChosenToolAndFadesForTheOwl)
{
    NoNo::S41_Regular& play = EnterLevel();
    GFX::TBlitter* slider = play.GetBlitter(NoNo::TToolSlider::kTag, false, true);
    GFX::TBlitter* hand = play.GetBlitter("hand", false, true);
    GFX::TBlitter* hammer = play.GetBlitter("hammer", false, true);
    ASSERT_TRUE(slider != nullptr && hand != nullptr && hammer != nullptr);
    EXPECT_EQ(slider->GetMotorPosition(), hand->GetMotorPosition());

    play.GetPlay().SelectTool(NoNo::kToolHammer, false);
    host->RunFramesFor(150, false);
    const GFX::TMyPoint halfway = slider->GetMotorPosition();
    EXPECT_GT(halfway.x, hand->GetMotorPosition().x) << "it slides";
    EXPECT_LT(halfway.x, hammer->GetMotorPosition().x);
    host->RunFramesFor(300, false);
    EXPECT_EQ(slider->GetMotorPosition(), hammer->GetMotorPosition());

    play.GetPlay().SelectTool(NoNo::kToolOwl, false);
    host->RunFramesFor(400, false);
    EXPECT_FALSE(slider->IsShown()) << "faded away under the owl";
    play.DismissProfessor(true);

    play.GetPlay().SelectTool(NoNo::kToolHand, false);
    host->RunFramesFor(400, false);
    EXPECT_TRUE(slider->IsShown());
    EXPECT_EQ(slider->GetMotorPosition(), hand->GetMotorPosition());
}

TEST_F(LivingScreenOnHostTest, ASolvedLevelSweepsTheBoardThenTheProfessorReadsTheCommentAndTheWinTunePlays)
{
    testsupport::TRecordingGameMusic music;
    const std::string comment = "Lanterns like this one lit the way through the temple's halls.";
    // Temple 2: its carving waits hidden until the level is solved.
    NoNo::S41_Regular& play = EnterLevel(comment, 2 * 14 + 3, &music);
    auto* carving = dynamic_cast<GFX::TDIBBlitter*>(play.GetBlitter(NoNo::TTempleCarving::kTag, false, true));
    ASSERT_NE(carving, nullptr);
    EXPECT_FALSE(carving->IsShown());
    EXPECT_EQ(dynamic_cast<GFX::TBlitAnimator&>(carving->GetAnimatorContainer().GetFront()).GetName(),
              "hintergrund-zierde-2.bmp");
    // The level started with a game tune.
    EXPECT_EQ(music.calls, (std::vector<std::string>{"load Land Of Fantasy.mo3 4 loop", "play"}));
    music.calls.clear();

    NoNo::TBoard& board = play.GetBoard();
    struct TSeen
    {
        bool sweep = false;
        bool finishAnimation = false;
        bool commentRead = false;
        bool commentBeforeMusicFades = false;
        bool sweepShot = false;
        bool commentShot = false;
        GFX::TMyTime sweepStart;
        GFX::TMyTime commentStart;
        GFX::TMyTime carvingStart;
        bool carvingShot = false;
    } seen;
    GFX::TTrackableListener watcher;
    host->ConnectFrameListener(&watcher, [&] {
        const GFX::TMyTime now = GFX::TMyTime::Now();
        const int32_t animation = board.GetLastChangeAnimation();
        if (animation == NoNo::TLevelFinish::kSolvedLookAnimation && !seen.sweep) {
            seen.sweep = true;
            seen.sweepStart = now;
        }
        if (seen.sweep && !seen.sweepShot && now - seen.sweepStart > GFX::TMyTime::FromMilliseconds(250)) {
            seen.sweepShot = true;
            SaveScreenshot(*host->GetScreenSurface(), "s41_finish_sweep-" + Size());
        }
        if (animation >= NoNo::TLevelFinish::kFirstFinishAnimation &&
            animation < NoNo::TLevelFinish::kFirstFinishAnimation + NoNo::TLevelFinish::kFinishAnimations)
            seen.finishAnimation = true;
        // The bubble that fits the words shows them whole.
        if (auto* professor = dynamic_cast<GFX::TCompositeBlitter*>(play.GetBlitter("FullyAppeared", true, true)))
            for (const char* tag : {"professormessage0", "professormessage1", "professormessage2"}) {
                auto* words = dynamic_cast<GFX::TFontBlitter*>(professor->FindByTag(tag));
                if (words != nullptr && words->IsShown() && WithoutSpaces(words->GetText()) == WithoutSpaces(comment) &&
                    !seen.commentRead) {
                    seen.commentRead = true;
                    seen.commentStart = now;
                    seen.commentBeforeMusicFades = music.calls.empty();
                }
            }
        if (carving->IsShown() && seen.carvingStart == GFX::TMyTime())
            seen.carvingStart = now;
        if (seen.carvingStart != GFX::TMyTime() && !seen.carvingShot &&
            now - seen.carvingStart > GFX::TMyTime::FromMilliseconds(450)) {
            seen.carvingShot = true;
            SaveScreenshot(*host->GetScreenSurface(), "s41_finish_carving-" + Size());
        }
        if (seen.commentRead && !seen.commentShot && now - seen.commentStart > GFX::TMyTime::FromMilliseconds(700)) {
            seen.commentShot = true;
            SaveScreenshot(*host->GetScreenSurface(), "s41_finish_comment-" + Size());
        }
    });

    board.ForEachField(
        [](const auto& field) { field->SetMark(field->IsGem() ? NoNo::TFieldMark::Gem : NoNo::TFieldMark::Empty); });
    host->RunFramesFor(25000, false);
    watcher.DisconnectAll(false);

    EXPECT_TRUE(seen.sweep) << "the board turns to its solved look";
    EXPECT_TRUE(seen.commentRead) << "the professor reads the level's comment";
    EXPECT_TRUE(seen.commentBeforeMusicFades);
    EXPECT_TRUE(seen.finishAnimation) << "a finishing animation after his words";
    EXPECT_EQ(music.calls, (std::vector<std::string>{"slide 0 1200", "load win3.mo3 4", "play"}));
    EXPECT_EQ(NoNo::TRegularPlayProbe::TallyPhase(play), NoNo::TLevelTallyPhase::Done) << "on to the tallies";
    EXPECT_TRUE(carving->IsShown()) << "the temple's carving comes out for the tally";
    // Centred under the board's fields, not under the fields and their hints together.
    const GFX::TMyRect carvingRect = carving->GetCurrentRect();
    const GFX::TMyPoint fieldsCentre = NoNo::BoardFieldsCentre(LayoutOf(board));
    EXPECT_NEAR(carvingRect.origin.x + carvingRect.width / 2, fieldsCentre.x, 1);
    EXPECT_NEAR(carvingRect.origin.y + carvingRect.height / 2, fieldsCentre.y, 1);
}

TEST_F(LivingScreenOnHostTest, TheProfessorsCommentEndsWhenThePlayerClosesHim)
{
    testsupport::TRecordingGameMusic music;
    const std::string comment(200, 'a');
    NoNo::S41_Regular& play = EnterLevel(comment, 3, &music);
    music.calls.clear();
    GFX::TMyTime closedAt;
    GFX::TTrackableListener watcher;
    host->ConnectFrameListener(&watcher, [&] {
        if (closedAt == GFX::TMyTime() && play.IsProfessorUp() &&
            play.GetBlitter("FullyAppeared", true, true) != nullptr) {
            closedAt = GFX::TMyTime::Now();
            play.OnCommand(GFX::TUserInteractionEvent{}, "hintclose0");
        }
    });
    play.GetBoard().ForEachField(
        [](const auto& field) { field->SetMark(field->IsGem() ? NoNo::TFieldMark::Gem : NoNo::TFieldMark::Empty); });
    host->RunFramesFor(9000, false);
    watcher.DisconnectAll(false);
    ASSERT_NE(closedAt, GFX::TMyTime());
    // Read in full, 200 characters would keep him 19.7 s; closed, the finish goes on at once.
    ASSERT_FALSE(music.calls.empty());
    EXPECT_EQ(music.calls.front(), "slide 0 1200");
    EXPECT_EQ(NoNo::TLevelFinish::CommentMs(comment), 19700);
}

TEST(LevelFinishTest, TheSweepStepFollowsTheLongerSideOfTheBoard)
{
    struct Case
    {
        int32_t columns, rows, step;
    };
    const Case cases[] = {{10, 15, 28}, {15, 10, 28}, {5, 5, 84}, {32, 32, 13}, {0, 0, 420}};
    for (const Case& c : cases)
        EXPECT_EQ(NoNo::TLevelFinish::SweepStepMs(c.columns, c.rows), c.step) << c.columns << " x " << c.rows;
}
