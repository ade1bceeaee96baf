// The temple map with its statue on the real game host (dummy video driver), with the generated data
// set, a recording sound seam, a fixed calendar and a frame clock the test moves.

#include <gtest/gtest.h>

// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <wx/init.h>

#include <FreeImage.h>
#include <SDL/SDL.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/foundation/MessageBox.h"
#include "engine/foundation/Service.h"
#include "engine/foundation/Settings.h"
#include "engine/foundation/StateManager.h"
#include "engine/host/SDLGameBase.h"
#include "engine/menus/S500_MessageBox.h"
#include "engine/menus/S503_ChoiceBox.h"
#include "engine/menus/ScreenDepth.h"
#include "engine/render/BlitSurface.h"
#include "engine/render/BlitSurfaceFactory.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/widgets/FontBlitter.h"
#include "game/model/GameProgress.h"
#include "game/model/GameRun.h"
#include "game/model/RankIndex.h"
#include "game/model/TempleIndex.h"
#include "game/screens/EngineTestScreen.h"
#include "game/screens/GameStateLauncher.h"
#include "game/screens/S5_TempleSelection.h"
#include "game/screens/ScreenServices.h"
#include "game/screens/StatueCalendar.h"
#include "game/screens/StatueController.h"
#include "game/screens/StatueExpressionBase.h"
#include "game/screens/StatueHappyState.h"
#include "game/screens/StatueMouseStareState.h"
#include "game/screens/StatueRules.h"
#include "game/screens/StatueSleepingState.h"
#include "game/screens/TempleAudio.h"
#include "game/screens/TempleScreenPlaces.h"
#include "tests/engine/menus/ScreenPictures.h"
#include "tests/support/FakeFrameClock.h"
#include "tests/support/HostOnFakeClockTest.h"
#include "tests/support/LeftClickEvents.h"
#include "tests/support/ScopedHooks.h"
#include "tests/support/TempFolder.h"

namespace {

using menutest::SaveScreenshot;

const std::string kDataFolder = MARROWDALE_GAME_DATA_DIR "/";
const char* const kResourceScripts[] = {"resources-loadingwindow.krc", "fonts.krc", "resources-processed.krc",
                                        "resources-frontend.krc", "resources-temple.krc"};

// Every sound call as a line of text; StartSample hands out channels 100, 101, …
class TAudioRecorder final : public NoNo::ITempleAudio
{
public:
    // The line gives name, frequency, volume and then the loop mark, so "start jungle3.ogg 100 0
    // loop" is a looping sample at frequency 100 and volume 0. The channel numbers handed out
    // reappear in the SlideChannel lines, which ties a slide to its sample: the first one started
    // owns channel 100, the second 101.
    Channel StartSample(const std::string& name, int frequency, int volume, bool loop) override
    {
        calls.push_back("start " + name + " " + std::to_string(frequency) + " " + std::to_string(volume) +
                        (loop ? " loop" : ""));
        return m_nextChannel++;
    }
    void PlaySample(const std::string& name, int, int, bool) override { calls.push_back("play " + name); }
    void ScheduleSample(const std::string& name, const GFX::TMyTime&, int, int, bool loop) override
    {
        calls.push_back("schedule " + name + (loop ? " loop" : ""));
    }
    void StopSample(const std::string& name) override { calls.push_back("stop " + name); }
    void FadeOutSample(const std::string& name, int32_t ms) override
    {
        calls.push_back("fadeout " + name + " " + std::to_string(ms));
    }
    void ClearScheduledSamples() override { calls.push_back("clear"); }
    // Volume comes before frequency here, the reverse of StartSample. "slide 100 45 -1 3000" is
    // channel 100 going to volume 45 in 3000 ms, with -1 passed as the frequency.
    void SlideChannel(Channel channel, int volume, int frequency, int32_t ms) override
    {
        calls.push_back("slide " + std::to_string(channel) + " " + std::to_string(volume) + " " +
                        std::to_string(frequency) + " " + std::to_string(ms));
    }
    void RaiseMusic(int volume, int32_t ms) override
    {
        calls.push_back("music " + std::to_string(volume) + " " + std::to_string(ms));
    }
    GFX::TMyTime GetMusicSyncTime() override { return GFX::TMyTime::Now(); }

    // Compares whole lines, so "schedule laugh.ogg" does not count an entry "schedule laugh.ogg
    // loop".
    std::size_t Count(const std::string& call) const
    {
        return std::size_t(std::count(calls.begin(), calls.end(), call));
    }
    bool Has(const std::string& call) const { return Count(call) > 0; }

    // Public so that tests can search it, compare positions in it and empty it halfway. Emptying
    // it leaves m_nextChannel alone, so channel numbers handed out before keep their meaning in
    // later lines.
    std::vector<std::string> calls;

private:
    Channel m_nextChannel = 100;
};

// The fixture hands its calendar to the map in Enter. A test that wants another date sets today
// before that call, because the greeting already stands in the bubble when Enter returns.
class TFixedCalendar final : public NoNo::IStatueCalendar
{
public:
    NoNo::TCalendarDate Today() override { return today; }
    NoNo::TCalendarDate today = NoNo::MakeCalendarDate(2025, 6, 3); // a Tuesday, no holiday
};

// Hands out a plain screen for every state above the screens and remembers what was asked for.
class TRecordingLauncher final : public testsupport::ScopedRegistration<NoNo::IGameStateLauncher>
{
public:
    // The request is written down before Make decides on a state, so asked holds "level" even when
    // available is false and the caller gets null.
    std::shared_ptr<TAbstractState> CreateQuestLevel(std::shared_ptr<NoNo::TLevel> level) override
    {
        asked.push_back("level");
        lastLevel = level;
        return Make();
    }
    std::shared_ptr<TAbstractState> CreateLevelFromFile(const std::string&, bool) override { return nullptr; }
    std::shared_ptr<TAbstractState> CreateTutorial() override { return nullptr; }
    std::shared_ptr<TAbstractState> CreateRealTutorial(int flag) override
    {
        asked.push_back("tutorial " + std::to_string(flag));
        return Make();
    }
    // Notes the key but makes no state. CreateLevelFromFile and CreateTutorial return null as
    // well, and they leave no line at all.
    std::shared_ptr<TAbstractState> CreateByKey(const std::string& key) override
    {
        asked.push_back("key " + key);
        return nullptr;
    }

    // Builds a new screen on each successful call and keeps it in made, so a test can compare it
    // with the manager's current state. With available false it returns null and made keeps its
    // former value.
    std::shared_ptr<TAbstractState> Make()
    {
        if (!available)
            return nullptr;
        made = std::make_shared<NoNo::TEngineTestScreen>();
        return made;
    }

    bool available = true;
    std::vector<std::string> asked;
    std::shared_ptr<NoNo::TLevel> lastLevel;
    std::shared_ptr<TAbstractState> made;
};

// A test usually calls SetProgress, then Enter, then runs frames or clicks. The audio and calendar
// objects go to the map as constructor arguments, while launcher is not passed to it: as a member
// it keeps its registration for the whole test.
class TempleScreenTest : public menutest::THostOnFakeClockTest
{
protected:
    TempleScreenTest() : THostOnFakeClockTest("templescreen-home") {}

    void SetUp() override
    {
        // The clock callback reads step anew whenever it is called, so a test changes the length
        // of the frames that follow just by assigning step, even in the middle of a run.
        StartHost("Software\\velmoor\\templescreentest",
                  std::vector<const char*>(std::begin(kResourceScripts), std::end(kResourceScripts)),
                  [this] { return uint32_t(step); });
        temples = std::make_unique<NoNo::TTempleIndex>(kDataFolder);
        ranks = std::make_unique<NoNo::TRankIndex>(kDataFolder);
        progress = std::make_unique<NoNo::TGameProgress>(
            nullptr, NoNo::TProfileStore(m_home.Path() + "save/", m_home.Path() + "common/"));
        progress->AddProfile("Ottilie");
        NoNo::StartNewGameRun();
    }

    void TearDown() override
    {
        // The states go first, while the host, the profile and the indexes still exist. Deferred
        // states are collected after that and once more after the host is gone, so that both steps
        // are covered before SDL_Quit.
        host->GetStateManager().ClearStates();
        GFX::CollectDeferredStates();
        progress.reset();
        ranks.reset();
        temples.reset();
        host.reset();
        GFX::CollectDeferredStates();
        SDL_Quit();
        m_toolkit.reset();
    }

    // Dereferences the current profile without a check; the profile added in SetUp makes this
    // valid. It gives the live profile, so a test that needs the old values must take a copy.
    NoNo::TProfileState& Profile() { return *progress->GetCurrentProfile(); }
    // Solved count and current level get the same number, because levels are counted from 0: with
    // 5 solved, the next one is level 5. Call it before Enter, so that the map finds these values
    // on entry.
    void SetProgress(int32_t solved, int32_t marker)
    {
        Profile().levelsSolved = solved;
        Profile().currentLevel = solved;
        Profile().templeReached = marker;
    }

    // The tests pass mode 0 for a visit, 2 after a completed temple, 3 after a lost level and 4
    // for a loss that offers the tutorial. One switch is applied, which makes the map current; a
    // box that the map opens on entry needs a second ApplySwitch in the test.
    std::shared_ptr<NoNo::S5_TempleSelection> Enter(int32_t mode)
    {
        auto map = std::make_shared<NoNo::S5_TempleSelection>(mode, audio, calendar);
        Manager().Start(map);
        ApplySwitch();
        return map;
    }

    // The temples as '.' hidden, 'C' current, 'R' renovated, temple 0 first.
    static std::string Picture(const NoNo::S5_TempleSelection& map)
    {
        std::string text;
        for (int32_t i = 0; i < NoNo::kTempleCount; ++i) {
            const int32_t state = map.GetTempleState(i);
            text += state == NoNo::kTempleCurrent ? 'C' : state == NoNo::kTempleRenovated ? 'R' : '.';
        }
        return text;
    }

    // Null has two causes: the map has no statue, or the statue's current state is not a T. The
    // raw pointer is good only while that state exists, so fetch it again after a frame that may
    // change the state.
    template <class T> T* Statue(const NoNo::S5_TempleSelection& map)
    {
        return map.GetStatue() != nullptr ? dynamic_cast<T*>(map.GetStatue()->GetCurrentState().get()) : nullptr;
    }

    // The spoken text without the line breaks of the bubble's wrapping.
    std::string StatueText(NoNo::S5_TempleSelection& map)
    {
        // Breaks are erased, not replaced by blanks, so the result equals the unwrapped text only
        // if the wrapping keeps the blank beside a break.
        std::string text = map.GetFontBlitter("statuetext")->GetText();
        std::erase(text, '\n');
        return text;
    }

    void ClickOn(GFX::TBlitter& blitter) { ClickWholeOn(blitter); }

    std::unique_ptr<NoNo::TTempleIndex> temples;
    std::unique_ptr<NoNo::TRankIndex> ranks;
    std::unique_ptr<NoNo::TGameProgress> progress;
    TAudioRecorder audio;
    TFixedCalendar calendar;
    TRecordingLauncher launcher;
    uint32_t step = 10;
};

// Checks the map right after entry, then the sounds it asked for, then the panel's text as time
// moves on. With marker 1, temple 0 stands renovated and temple 1 is current, which gives the
// picture RC followed by dots.
TEST_F(TempleScreenTest, AVisitShowsTheTemplesTheGlowThePanelAndTheFirstFlight)
{
    SetProgress(17, 1);
    Profile().totalScore = 12345;
    auto map = Enter(0);
    ASSERT_NE(map->GetScreen(), nullptr);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(Picture(*map), "RC.............");
    EXPECT_TRUE(map->IsTempleClickEnabled());
    EXPECT_EQ(map->GetSmallGlowCount(), 3);
    EXPECT_EQ(map->GetPanelCounter(), NoNo::kPanelStartCounter);
    EXPECT_EQ(map->GetElements().shownPanelLabel->GetText(), NoNo::ScreenText("Total score:") + "\n12,345");
    EXPECT_EQ(NoNo::S5_TempleSelection::GetFlyingObjectCounter(), 1);
    EXPECT_EQ(NoNo::S5_TempleSelection::GetBannerCaptionCounter(), 1);
    ASSERT_NE(map->GetStatue(), nullptr);
    EXPECT_NE(map->GetStatue()->GetCurrentState(), nullptr);
    EXPECT_TRUE(audio.Has("start jungle3.ogg 100 0 loop"));
    // The ambience was started at volume 0 and is slid up to 45 over three seconds.
    EXPECT_TRUE(audio.Has("slide 100 45 -1 3000"));
    EXPECT_TRUE(audio.Has("schedule temple glowing3.ogg loop"));
    EXPECT_TRUE(audio.Has("start plane.ogg 110 0 loop"));
    EXPECT_TRUE(audio.Has("stop ticktock.ogg"));

    // The panel: level after four seconds, then gems.
    step = 1000;
    std::string level;
    // Runs at most six frames of one second and ends early once the label holds " 14". The label
    // is fetched again after each frame, so one that has been exchanged is read too.
    for (int second = 0; second < 6 && level.find(" 14") == std::string::npos; ++second) {
        host->DoFrame(false, false, false);
        level = map->GetElements().shownPanelLabel->GetText();
    }
    // With 17 levels solved the 18th is next. The first temple takes up 14 of them, so this is the
    // fourth level here: 18 - 14 = 4.
    EXPECT_NE(level.find(NoNo::ScreenText("Level") + " 4 " + NoNo::ScreenText("of") + " 14"), std::string::npos)
        << level;
    host->DoFrame(true, false, false);
    SaveScreenshot(*host->GetScreenSurface(), "host-s5_templemap");
}

// Mode 2 celebrates the temple before the marker: with marker 2, temple 1 becomes renovated and
// temple 2 current. Clicks stay disabled until the celebration is over, so the test takes their
// return as its end.
TEST_F(TempleScreenTest, ACompletedTempleIsCelebratedInOrder)
{
    SetProgress(28, 2);
    step = 50;
    auto map = Enter(2);
    // The frames lead the celebration on: the entry only begins it.
    EXPECT_FALSE(map->IsTempleClickEnabled());
    // 400 frames of 50 ms allow 20 seconds. A celebration that did not end would still leave the
    // loop, and the click check below would then fail.
    for (int32_t frame = 0; frame < 400 && !map->IsTempleClickEnabled(); ++frame)
        host->DoFrame(false, false, false);
    // Sparkles need the board's particles, the rest is here.
    EXPECT_EQ(Picture(*map), "RRC............");
    EXPECT_TRUE(map->IsTempleClickEnabled());
    EXPECT_EQ(map->GetPanelCounter(), NoNo::kPanelStartCounter);
    auto* caption = dynamic_cast<GFX::TFontBlitter*>(map->GetBlitter("firstline", false, true));
    ASSERT_NE(caption, nullptr);
    // The line may stand in two rows beside the statue.
    std::string shown = caption->GetText();
    std::replace(shown.begin(), shown.end(), '\n', ' ');
    const std::string words = NoNo::ScreenText("Congratulations! You completed the ");
    // The looked-up text ends in a blank that the shown caption lacks, so it is cut after its last
    // non-blank character.
    EXPECT_EQ(shown, words.substr(0, words.find_last_not_of(' ') + 1));
    const auto played = std::find(audio.calls.begin(), audio.calls.end(), "play templesolved.ogg");
    const auto glow = std::find(audio.calls.begin(), audio.calls.end(), "schedule temple glowing3.ogg loop");
    // Both calls must be found before their positions are compared. A missing glow would be end(),
    // which lies behind any entry, and the order check would pass by mistake.
    ASSERT_NE(played, audio.calls.end());
    ASSERT_NE(glow, audio.calls.end());
    EXPECT_LT(played, glow);
    EXPECT_EQ(NoNo::S5_TempleSelection::GetFlyingObjectCounter(), 1);
    // Back from a box, the map is a plain visit.
    EXPECT_EQ(map->GetEntryMode(), NoNo::kTempleVisit);
}

// The two lines that celebrate a completed temple, faded in over the map while its sparkles turn, high
// on the map and clear of the statue: the first line, too wide for the map beside the statue, is broken
// in two and the temple's name stands below it.
TEST_F(TempleScreenTest, TheCelebrationsLinesStandHighOnTheMap)
{
    SetProgress(28, 2);
    step = 50;
    auto map = Enter(2);
    for (int32_t frame = 0; frame < 40; ++frame)
        host->DoFrame(false, false, false);
    GFX::TBlitter* first = map->GetBlitter("firstline", false, true);
    GFX::TBlitter* second = map->GetBlitter("secondline", false, true);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetAlpha(), 1.0f);
    const std::optional<NoNo::TTempleScreenPlaces> places = NoNo::TTempleScreenPlaces::Read(NoNo::GetScreenScale());
    ASSERT_TRUE(places.has_value());
    EXPECT_EQ(first->GetMotorPosition().y, places->upperCaption[0].y);
    // Only a lower bound: the first line takes two rows here, so the name may be pushed down from
    // its planned place.
    EXPECT_GE(second->GetMotorPosition().y, places->upperCaption[1].y);
    const GFX::TMyRect upper = first->GetCurrentRect();
    const GFX::TMyRect lower = second->GetCurrentRect();
    EXPECT_GE(lower.origin.y, upper.origin.y + upper.height) << "the name stands below the whole first line";
    for (const GFX::TMyRect& line : {upper, lower}) {
        EXPECT_GE(line.origin.x, places->captionLeft);
        EXPECT_LE(line.origin.x + line.width, places->captionRight) << "clear of the statue";
    }
    host->DoFrame(true, false, false);
    SaveScreenshot(*host->GetScreenSurface(), "host-s5_celebration");
}

// A caption line keeps to the map's room beside the statue: one that fits stands whole at its place, a
// wider one is broken in two where its rows come out most even, and moves only as far as it must.
TEST_F(TempleScreenTest, ACaptionLineTooWideForTheRoomIsBrokenInTwoEvenRows)
{
    SetProgress(28, 2);
    auto map = Enter(2);
    const std::optional<NoNo::TTempleScreenPlaces> places = NoNo::TTempleScreenPlaces::Read(NoNo::GetScreenScale());
    ASSERT_TRUE(places.has_value());
    GFX::TCompositeBlitter& screen = *map->GetScreen();
    const int32_t left = places->captionLeft;
    const int32_t right = places->captionRight;
    const GFX::TMyPoint at = places->upperCaption[0];
    // A null shown leaves the break point open and checks only the room. The "Gl\xfc" literal is
    // cut after its escape because a hex escape takes in the hex digits that follow, and the next
    // letter, c, is one.
    const struct
    {
        const char* text;
        const char* shown;
    } cases[] = {
        {"Well done", "Well done"},
        {"Congratulations! You completed the ", "Congratulations!\nYou completed the"},
        {"wood wood wood wood wood wood wood wood wood wood", "wood wood wood wood wood\nwood wood wood wood wood"},
        // The game's widest lines, in the game's Windows-1252 bytes: whole or broken, they keep to the room.
        {"Gl\xfc"
         "ckwunsch! Geschafft: ",
         nullptr},
        {"Gew\xf6"
         "lbe der Obsidianfledermaus",
         nullptr},
        {"Tempel des schlafenden Frosches", nullptr},
        {"Shrine of the Amber Scorpion", nullptr},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.text);
        GFX::TFontBlitter* line = NoNo::S5_TempleSelection::CreateCaptionLine(screen, test.text, at, left, right);
        ASSERT_NE(line, nullptr);
        // The expected breaks show what even means: 16 and 17 characters for the congratulation,
        // whose trailing blank is dropped, and five words against five for the row of ten.
        if (test.shown != nullptr) {
            EXPECT_EQ(line->GetText(), test.shown);
        }
        const GFX::TMyRect rect = line->GetCurrentRect();
        EXPECT_GE(rect.origin.x, left);
        EXPECT_LE(rect.origin.x + rect.width, right);
        EXPECT_EQ(line->GetMotorPosition().y, at.y);
        // Text that comes back unchanged marks a line that fits, here "Well done". The null check
        // must stand first, since a std::string cannot be compared with a null pointer.
        if (test.shown != nullptr && std::string(test.text) == test.shown) {
            EXPECT_EQ(line->GetMotorPosition(), at) << "a line that fits stands at its place";
        }
        line->MarkObsolete();
    }
}

TEST_F(TempleScreenTest, LeavingDuringTheCelebrationEndsIt)
{
    SetProgress(28, 2);
    step = 50;
    auto map = Enter(2);
    for (int32_t frame = 0; frame < 20; ++frame)
        host->DoFrame(false, false, false);
    // Taken one second in, after 20 frames of 50 ms. The test's own pointer keeps the map alive
    // after the play button leads away, so the picture can be compared again later.
    const std::string during = Picture(*map);
    ClickOn(*map->GetBlitter("play"));
    EXPECT_FALSE(launcher.asked.empty()) << "the play button leads on";
    // The rest of the celebration never comes: nothing waits on the map that is leaving.
    for (int32_t frame = 0; frame < 400; ++frame)
        host->DoFrame(false, false, false);
    EXPECT_EQ(Picture(*map), during);
    EXPECT_FALSE(map->IsTempleClickEnabled());
    // A celebration that runs to its end leaves this counter at 1. Zero shows that the first
    // flight was not reached.
    EXPECT_EQ(NoNo::S5_TempleSelection::GetFlyingObjectCounter(), 0);
}

// With marker -1 temple 0 is the current one and no temple lies before it, so mode 2 falls back to
// a plain visit.
TEST_F(TempleScreenTest, TheFirstTempleHasNothingToCelebrate)
{
    SetProgress(5, -1);
    auto map = Enter(2);
    EXPECT_EQ(map->GetEntryMode(), NoNo::kTempleVisit);
    EXPECT_EQ(Picture(*map), "C..............");
    EXPECT_FALSE(audio.Has("play templesolved.ogg"));
}

TEST_F(TempleScreenTest, ALostLevelOffersToTryAgain)
{
    SetProgress(5, 0);
    auto map = Enter(3);
    // Enter applied the switch to the map; this one brings in the box that the map asked for on
    // entry.
    ApplySwitch();
    auto* box = dynamic_cast<GFX::S503_ChoiceBox*>(Manager().GetCurrentState().get());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Picture(*map), "C..............");
    EXPECT_FALSE(map->IsTempleClickEnabled());
    EXPECT_NE(box->GetFontBlitter("message")->GetText().find("time"), std::string::npos);
    host->DoFrame(true, false, false);
    SaveScreenshot(*host->GetScreenSurface(), "host-s5_failuredialog");

    box->EndModal("mr_choice1");
    ApplySwitch();
    EXPECT_EQ(launcher.asked, std::vector<std::string>{"level"});
    ASSERT_NE(launcher.lastLevel, nullptr);
    // Compares pointers, so the launcher must have received the very level object that the index
    // holds.
    EXPECT_EQ(launcher.lastLevel, temples->GetLevel(5));
    EXPECT_EQ(Manager().GetCurrentState(), launcher.made);
}

TEST_F(TempleScreenTest, ALostLevelOffersTheTutorialAgain)
{
    SetProgress(5, 0);
    const std::size_t tallies = Profile().helpCounts.size();
    auto map = Enter(4);
    ApplySwitch();
    auto* box = dynamic_cast<GFX::S503_ChoiceBox*>(Manager().GetCurrentState().get());
    ASSERT_NE(box, nullptr);
    EXPECT_NE(box->GetFontBlitter("message")->GetText().find("glue"), std::string::npos);
    box->EndModal("mr_choice2");
    ApplySwitch();
    EXPECT_EQ(launcher.asked, std::vector<std::string>{"tutorial 0"});
    EXPECT_EQ(Manager().GetCurrentState(), launcher.made);
    EXPECT_EQ(Profile().tutorialReOffers, 1);
    // The tutorial choice adds 100 entries to whatever was there, which is why the size was taken
    // before entering.
    EXPECT_EQ(Profile().helpCounts.size(), tallies + 100);
    EXPECT_EQ(map->GetEntryMode(), NoNo::kTempleBackFromTutorial);
}

// Play cannot start yet: the player is told and stays on the map, and the profile is untouched.
TEST_F(TempleScreenTest, PlayWithoutAGameToStartShowsTheNotReadyMessage)
{
    launcher.available = false;
    SetProgress(17, 1);
    auto map = Enter(0);
    // A copy, since Profile() returns the live object and comparing that with itself would prove
    // nothing.
    const NoNo::TProfileState before = Profile();
    ClickOn(*map->GetBlitter("play"));
    ApplySwitch();
    EXPECT_NE(dynamic_cast<GFX::S500_MessageBox*>(Manager().GetCurrentState().get()), nullptr);
    EXPECT_EQ(Profile(), before);
}

TEST_F(TempleScreenTest, TheNoseProtestsTwentyTimes)
{
    SetProgress(17, 1);
    auto map = Enter(0);
    std::string frowns;
    // There are 20 clicks for 19 texts, so the last one, 19 % 19 = 0, must bring the first text
    // again.
    for (int click = 0; click < 20; ++click) {
        ClickOn(*map->GetBlitter("nose-button"));
        host->DoFrame(false, true, false);
        auto* stare = Statue<NoNo::TStatueMouseStareState>(*map);
        ASSERT_NE(stare, nullptr) << click;
        frowns += stare->IsFrowning() ? 'F' : 'g';
        EXPECT_EQ(StatueText(*map), NoNo::ScreenText(NoNo::NoseTexts()[std::size_t(click % 19)])) << click;
    }
    // Counted from 0, clicks 0 and 8 to 16 frown, while 1 to 7 and 17 to 19 do not.
    EXPECT_EQ(frowns, "FgggggggFFFFFFFFFggg");
    EXPECT_EQ(NoNo::TStatueExpressionBase::GetNoseClickCount(), 20);
    EXPECT_EQ(audio.Count("schedule laugh.ogg"), 1u);
    EXPECT_EQ(audio.Count("schedule noseclick.ogg"), 19u);
}

TEST_F(TempleScreenTest, TheStatueGreetsAndFallsAsleepAndSnores)
{
    SetProgress(17, 1);
    calendar.today = NoNo::MakeCalendarDate(2025, 12, 25);
    auto map = Enter(0);
    ASSERT_NE(Statue<NoNo::TStatueHappyState>(*map), nullptr);
    EXPECT_EQ(StatueText(*map), NoNo::ScreenText("Frohe Weihnachten, <PLAYERNAME>!"));
    EXPECT_EQ(host->GetSettings().Get(NoNo::TStatueController::kTimesShownSetting), "1");
    host->DoFrame(true, false, false);
    SaveScreenshot(*host->GetScreenSurface(), "host-s5_statuespeaking");

    // Awake for 500 seconds; the 501st puts the statue to sleep.
    step = 1000;
    int32_t lastTicks = 0;
    // 600 frames of one second are more than the 501 needed. The state is fetched anew before each
    // frame, because a frame may replace it; once the statue has left the happy state the cast
    // gives null and lastTicks keeps the last reading.
    for (int second = 0; second < 600; ++second) {
        auto* happy = Statue<NoNo::TStatueHappyState>(*map);
        if (happy == nullptr)
            break;
        lastTicks = happy->GetSecondsTicked();
        host->DoFrame(false, true, false);
    }
    EXPECT_EQ(lastTicks, 500);
    auto* sleeping = Statue<NoNo::TStatueSleepingState>(*map);
    ASSERT_NE(sleeping, nullptr);
    EXPECT_EQ(sleeping->GetSnoreCycleCount(), 0);
    EXPECT_EQ(sleeping->GetEyeStep(), 0u);

    // The snore starts 5.75 s after falling asleep (the tick that put it to sleep came a frame
    // before this frame time) and comes back every 14 s; frames of 250 ms.
    step = 250;
    const int64_t asleep = GFX::TMyTime::Now().ToMilliseconds();
    // Runs frames until the wanted number of snores has begun, or for 200 frames, which is 50
    // seconds, and returns the time reached. A snore that did not come would break the range
    // checks that follow.
    const auto runUntilSnores = [&](int32_t count) {
        for (int frame = 0; frame < 200 && sleeping->GetSnoreCycleCount() < count; ++frame)
            host->DoFrame(false, true, false);
        return GFX::TMyTime::Now().ToMilliseconds();
    };
    const int64_t first = runUntilSnores(1);
    // The lower bound allows for that one frame of 1000 ms: 5750 - 1000 = 4750.
    EXPECT_GE(first - asleep, 4750);
    EXPECT_LE(first - asleep, 5750);
    EXPECT_EQ(audio.Count("schedule snore.ogg"), 1u);
    EXPECT_EQ(sleeping->GetEyeStep(), 3u); // closed
    const int64_t second = runUntilSnores(2);
    // The extra 250 ms is one frame: a snore that falls due between two frames is noticed at the
    // next.
    EXPECT_GE(second - first, 14000);
    EXPECT_LE(second - first, 14250);
    EXPECT_EQ(audio.Count("schedule snore.ogg"), 2u);
    // Three sprites rise from the mouth, the first at once.
    host->DoFrame(false, true, false);
    host->DoFrame(true, false, false);
    SaveScreenshot(*host->GetScreenSurface(), "host-s5_statuesleeping");

    // Leaving: the ambience and the plane slide out, the loops fade, nothing stays scheduled.
    audio.calls.clear();
    map->ChangeState(std::make_shared<NoNo::TEngineTestScreen>());
    ApplySwitch();
    const std::vector<std::string> leaving = {
        "slide 100 0 -1 3000",    "slide 101 0 -1 3000",           "fadeout temple glowing3.ogg 1000",
        "fadeout snore.ogg 1000", "fadeout templesolved.ogg 1000", "clear"};
    std::vector<std::string> seen;
    for (const std::string& call : audio.calls)
        if (call.rfind("slide", 0) == 0 || call.rfind("fadeout", 0) == 0 || call == "clear")
            seen.push_back(call);
    // Guards the next line, where an iterator moves six places on and needs that many entries.
    // Only the first six are compared, so further calls may follow them.
    ASSERT_GE(seen.size(), leaving.size());
    EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + std::ptrdiff_t(leaving.size())), leaving);
    EXPECT_EQ(map->GetStatue(), nullptr);
}

} // namespace
