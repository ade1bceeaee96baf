// The clock's warning on the real game screen: once the time runs short the time display blinks and
// a tick starts, quiet at first, and grows louder until the time is out; time given back ends it.
#include <wx/init.h>
// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <FreeImage.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/TrackableListener.h"
#include "engine/render/BlitSurface.h"
#include "game/model/GameProgress.h"
#include "game/play/hud/TimeWarning.h"
#include "game/play/states/S40_GameMain.h"
#include "game/play/states/S41_Regular.h"
#include "tests/engine/menus/ScreenPictures.h"
#include "tests/game/play/onhost/GameHostTest.h"

namespace {

using menutest::SaveScreenshot;

// Every sound call of the warning as a line of text; a scheduled sample counts as started, on
// channel 100.
class TWarningSoundRecorder final : public NoNo::ITimeWarningSound
{
public:
    void StopSample(const std::string& name) override { calls.push_back("stop " + name); }
    void ScheduleSample(const std::string& name, const GFX::TMyTime&, int frequency, int volume, bool loop) override
    {
        calls.push_back("schedule " + name + " " + std::to_string(frequency) + " " + std::to_string(volume) +
                        (loop ? " loop" : ""));
        m_started = true;
    }
    void FadeOutSample(const std::string& name, int32_t ms) override
    {
        calls.push_back("fadeout " + name + " " + std::to_string(ms));
    }
    Channel GetSampleChannel(const std::string&) override { return m_started ? 100 : kNoChannel; }
    void SlideChannel(Channel channel, int volume, int frequency, int32_t ms) override
    {
        calls.push_back("slide " + std::to_string(channel) + " " + std::to_string(volume) + " " +
                        std::to_string(frequency) + " " + std::to_string(ms));
    }
    GFX::TMyTime GetMusicSyncTime() override { return GFX::TMyTime::Now(); }
    int32_t GetMusicPeriod() override { return 0; }

    std::vector<std::string> calls;

private:
    bool m_started = false;
};

class TimeWarningOnHostTest : public playscreentest::TQuestLevelOnHostTest
{
protected:
    void TearDown() override
    {
        m_main.reset();
        TGameHostTest::TearDown();
        m_progress.reset();
    }

    // A level of five minutes (a warning of 30 seconds) on the game screen.
    NoNo::S41_Regular& StartLevel()
    {
        return StartQuestLevel(
            {"#.#.#", ".###.", "#####", ".#.#.", "#...#"},
            {.index = 41, .player = [](NoNo::TProfileState& ada) { ada.levelsSolved = 41; }, .warningSound = &sound});
    }

    TWarningSoundRecorder sound;
};

} // namespace

TEST_F(TimeWarningOnHostTest, TheClockBlinksAndItsTickGrowsLouder)
{
    NoNo::S41_Regular& play = StartLevel();
    GFX::TBlitter* clock = play.GetBlitter("timelcd", false, true);
    ASSERT_NE(clock, nullptr);
    EXPECT_FALSE(NoNo::TTimeWarning::IsShowing(*clock));
    EXPECT_TRUE(sound.calls.empty());

    // The clock races on to 16 seconds left (the sky with it): the next second brings the warning,
    // half-way into its 30 seconds.
    play.GetPlay().FastForwardTime(play.GetPlay().GetProgress().secondsLeft - 15, 1000);
    ASSERT_EQ(play.GetPlay().GetProgress().secondsLeft, 16);
    float faintest = 1.0f;
    float brightest = 0.0f;
    GFX::TTrackableListener watch;
    host->ConnectFrameListener(&watch, [&] {
        if (NoNo::TTimeWarning::IsShowing(*clock)) {
            faintest = std::min(faintest, clock->GetAlpha());
            brightest = std::max(brightest, clock->GetAlpha());
        }
    });
    while (play.GetPlay().GetProgress().secondsLeft > 14)
        host->RunFramesFor(100, false);
    ASSERT_TRUE(NoNo::TTimeWarning::IsShowing(*clock));
    EXPECT_LT(faintest, 0.2f) << "the clock blinks out";
    EXPECT_GT(brightest, 0.8f) << "and in again";
    // The tick starts at half its loudest and rises to it by the time-out; every second keeps it rising.
    ASSERT_GE(sound.calls.size(), 3u);
    EXPECT_EQ(sound.calls[0], "stop ticktock.ogg");
    EXPECT_EQ(sound.calls[1], "schedule ticktock.ogg 100 40 loop");
    const auto risesToTheTimeOut = [&] {
        return sound.calls.back() ==
               "slide 100 80 -1 " + std::to_string(play.GetPlay().GetProgress().secondsLeft * 1000);
    };
    EXPECT_TRUE(risesToTheTimeOut()) << sound.calls.back();
    for (std::size_t i = 2; i < sound.calls.size(); ++i)
        EXPECT_EQ(sound.calls[i].rfind("slide 100 80 -1 ", 0), 0u) << sound.calls[i];
    sound.calls.clear();
    host->RunFramesFor(1000, false);
    ASSERT_FALSE(sound.calls.empty());
    EXPECT_TRUE(risesToTheTimeOut()) << sound.calls.back();
    SaveScreenshot(*host->GetScreenSurface(),
                   "s41_timewarning-" + std::to_string(host->GetScreenSurface()->GetWidth()));

    // Half a minute given back ends the warning.
    sound.calls.clear();
    play.GetPlay().RewindTime(2000, 30);
    EXPECT_FALSE(NoNo::TTimeWarning::IsShowing(*clock));
    EXPECT_EQ(sound.calls, std::vector<std::string>{"fadeout ticktock.ogg 10"});
    host->RunFramesFor(300, false);
    EXPECT_FLOAT_EQ(clock->GetAlpha(), 1.0f);
}

TEST(TimeWarningTest, TheTickStartsTheQuieterTheMoreTimeIsLeft)
{
    struct Case
    {
        int32_t secondsLeft;
        int32_t warningSeconds;
        int32_t volume;
    };
    const Case cases[] = {{30, 30, 0}, {29, 30, 2}, {15, 30, 40}, {1, 30, 77}, {1, 15, 74}, {40, 30, 0}, {5, 0, 80}};
    for (const Case& c : cases)
        EXPECT_EQ(NoNo::TTimeWarning::StartVolume(c.secondsLeft, c.warningSeconds), c.volume)
            << c.secondsLeft << " of " << c.warningSeconds;
}
