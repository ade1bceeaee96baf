#include "engine/audio/SoundPlayer.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/SampleListener.h"
#include "engine/foundation/BlowFish.h"
#include "engine/foundation/LogFile.h"
#include "engine/foundation/Settings.h"
#include "platform/audio/AudioMixer.h"
#include "tests/platform/audio/AudioTestFiles.h"
#include "tests/support/SoundPlayerFixture.h"

using platform::audio::AudioMixer;
using platform::audio::ChannelState;
using platform::audio::VolumeGroup;

namespace {
class SoundPlayerTest : public testsupport::TSoundPlayerFixture
{
protected:
    void SetUp() override
    {
        MakeHome("md-sound-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Ogg or not, every name holds a WAV here; the name is only the key.
        for (const char* name : {"ticktock.ogg", "gem.wav", "click.wav"})
            WriteSound(name, audiotest::ConstantStereoWav(22050, 22050, 1000, -1000));
        std::ofstream(m_root / "sound" / "broken.wav") << "not a wave file";
        WriteSound("theme.mod", audiotest::MakeModule());

        m_ticks = 10000;
        StartPlayer(m_root.string() + "/", (m_root / "sound").string() + "/", "Software\\velmoor\\soundtest", 10000,
                    [this] { return m_ticks.load(); });
    }

    std::string LogText()
    {
        m_log->Flush();
        std::ifstream in(m_root / "mainlog.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    ChannelState StateOf(TSoundPlayer::Channel channel)
    {
        return m_mixer.IsChannelActive(static_cast<platform::audio::Handle>(channel));
    }

    // Lets the offline mixer play on for the time.
    void Mix(int milliseconds)
    {
        std::vector<int16_t> out(std::size_t(platform::audio::kOutputRate) * milliseconds / 1000 * 2);
        m_mixer.MixInto(out.data(), out.size() / 2);
    }

    std::atomic<uint32_t> m_ticks{0};
};
} // namespace

TEST_F(SoundPlayerTest, LoadsEverySampleOfTheFolderAndLogsBrokenOnes)
{
    EXPECT_TRUE(m_player->IsInitialised());
    EXPECT_NE(LogText().find("Sound system: init complete: "), std::string::npos);
    for (const char* name : {"ticktock.ogg", "gem.wav", "click.wav"})
        EXPECT_TRUE(m_player->IsSampleLoaded(name)) << name;
    EXPECT_FALSE(m_player->IsSampleLoaded("broken.wav"));
    EXPECT_NE(LogText().find("Soundplayer error: could not load broken.wav: Errorcode "), std::string::npos);
}

// A player made with its device deferred (the game's, so the first screen comes sooner) opens
// nothing and decodes nothing until it is told, or until music is loaded; then it plays at the
// volumes the settings hold.
TEST_F(SoundPlayerTest, ADeferredDeviceOpensWhenToldOrForTheFirstMusic)
{
    struct Case
    {
        const char* opener;
        std::function<void(TSoundPlayer&)> open;
    };
    const Case cases[] = {
        {"OpenDevice", [](TSoundPlayer& player) { player.OpenDevice(); }},
        {"LoadMusic", [](TSoundPlayer& player) { EXPECT_TRUE(player.LoadMusic("theme.mod", 4, true)); }},
    };
    m_settings->Set("sfxvol", "40");
    m_settings->Set("musicvol", "70");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opener);
        m_player.reset();
        m_mixer.SetGlobalVolume(VolumeGroup::Samples, 100);
        m_mixer.SetGlobalVolume(VolumeGroup::Music, 100);
        const std::size_t logBefore = LogText().size();
        m_player =
            std::make_unique<TSoundPlayer>((m_root / "sound").string() + "/", *m_settings, &m_mixer,
                                           [this] { return m_ticks.load(); }, TSoundPlayer::DeviceOpening::Deferred);
        EXPECT_FALSE(m_player->IsInitialised());
        EXPECT_FALSE(m_player->IsSampleLoaded("gem.wav"));
        EXPECT_EQ(LogText().find("Sound system: init", logBefore), std::string::npos);
        c.open(*m_player);
        EXPECT_TRUE(m_player->IsInitialised());
        EXPECT_TRUE(m_player->IsSampleLoaded("gem.wav"));
        EXPECT_EQ(m_mixer.GetGlobalVolume(VolumeGroup::Samples), 40);
        EXPECT_EQ(m_mixer.GetGlobalVolume(VolumeGroup::Music), 70);
        m_player->SetWindowActive(false);
        EXPECT_EQ(m_mixer.GetGlobalVolume(VolumeGroup::Music), 0);
        m_player->SetWindowActive(true);
        // Told again, an open device stays as it is.
        m_player->OpenDevice();
        EXPECT_EQ(LogText().find("Sound system: init", LogText().find("Sound system: init", logBefore) + 1),
                  std::string::npos);
    }
}

// What the player does before a deferred device opens holds once it is open: a window made inactive
// keeps it silent, and a volume set to nothing is kept in the settings.
TEST_F(SoundPlayerTest, WhatIsSetBeforeADeferredDeviceOpensHoldsAfterwards)
{
    m_settings->Set("musicvol", "70");
    m_player.reset();
    m_player = std::make_unique<TSoundPlayer>((m_root / "sound").string() + "/", *m_settings, &m_mixer,
                                              [this] { return m_ticks.load(); }, TSoundPlayer::DeviceOpening::Deferred);
    m_player->SetWindowActive(false);
    m_player->OpenDevice();
    EXPECT_EQ(m_mixer.GetGlobalVolume(VolumeGroup::Music), 0);
    m_player->SetWindowActive(true);
    EXPECT_EQ(m_mixer.GetGlobalVolume(VolumeGroup::Music), 70);

    m_player.reset();
    m_player = std::make_unique<TSoundPlayer>((m_root / "sound").string() + "/", *m_settings, &m_mixer,
                                              [this] { return m_ticks.load(); }, TSoundPlayer::DeviceOpening::Deferred);
    m_player->SetSfxVolume(0);
    EXPECT_EQ(m_settings->Get("sfxvol"), "0");
}

TEST_F(SoundPlayerTest, QueuingRules)
{
    const GFX::TMyTime at(3, 10, 500);
    struct Case
    {
        int volume;
        size_t queuedAfter;
    };
    // The same sound twice for the same moment plays once; another volume makes it a second sound.
    const Case cases[] = {{100, 1}, {100, 1}, {80, 2}};
    for (const Case& c : cases) {
        m_player->ScheduleSample("ticktock.ogg", at, 100, c.volume, false);
        EXPECT_EQ(m_player->GetScheduledCount(), c.queuedAfter);
    }
    m_player->ScheduleSample("", at, 100, 100, false);
    EXPECT_EQ(m_player->GetScheduledCount(), 2u);

    m_player->ScheduleStop("ticktock.ogg", 1000);
    m_player->ClearScheduledSamples();
    EXPECT_EQ(m_player->GetScheduledCount(), 0u);
    EXPECT_EQ(m_player->GetScheduledStopCount(), 1u);
}

TEST_F(SoundPlayerTest, StartsQueuedSamplesWhenTheirTimeHasCome)
{
    m_player->ScheduleSample("gem.wav", GFX::TMyTime(3, 10, 500), 100, 100, false);
    m_player->ScheduleSample("click.wav", GFX::TMyTime(3, 10, 500), 100, 100, false);
    m_ticks = 10499;
    m_player->RunWorkerCycle();
    EXPECT_EQ(m_player->GetSampleChannel("gem.wav"), TSoundPlayer::kNoChannel);
    m_ticks = 10500;
    m_player->RunWorkerCycle();
    const auto gem = m_player->GetSampleChannel("gem.wav");
    const auto click = m_player->GetSampleChannel("click.wav");
    ASSERT_NE(gem, TSoundPlayer::kNoChannel);
    ASSERT_NE(click, TSoundPlayer::kNoChannel);
    EXPECT_LT(gem, click); // queued first, started first
    EXPECT_EQ(StateOf(gem), ChannelState::Playing);

    // A stop 0 ms after the start happens in the next cycle.
    m_player->ScheduleStop("gem.wav", 0);
    m_player->RunWorkerCycle();
    EXPECT_EQ(StateOf(gem), ChannelState::Stopped);
    EXPECT_EQ(StateOf(click), ChannelState::Playing);
}

// Game code tells times on the frame clock, the worker goes by its tick source: a sample queued half a
// second ahead plays half a second of ticks later, and a stop 300 ms after, wherever the frame clock
// stands against the ticks (held behind them through a long frame, or stepped ahead by a test).
TEST_F(SoundPlayerTest, QueuedSamplesAndStopsKeepTheirDelaysWhereverTheFrameClockStands)
{
    struct Case
    {
        const char* frameClock;
        uint32_t frameTicks;
    };
    const Case cases[] = {{"held behind", 4000}, {"the same", 10000}, {"stepped ahead", 50000}};
    const auto channelAt = [this](uint32_t ticks) {
        m_ticks = ticks;
        m_player->RunWorkerCycle();
        return m_player->GetSampleChannel("gem.wav");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameClock);
        m_ticks = 10000;
        GFX::SetFrameClockFromTicks(c.frameTicks);
        m_player->ScheduleSample("gem.wav", GFX::TMyTime::PlusMilliseconds(GFX::TMyTime::Now(), 500), 100, 100, true);
        EXPECT_EQ(channelAt(10499), TSoundPlayer::kNoChannel);
        const auto channel = channelAt(10500);
        ASSERT_NE(channel, TSoundPlayer::kNoChannel);
        m_player->ScheduleStop("gem.wav", 300);
        channelAt(10799);
        EXPECT_EQ(StateOf(channel), ChannelState::Playing);
        channelAt(10800);
        EXPECT_EQ(StateOf(channel), ChannelState::Stopped);
        EXPECT_EQ(m_player->GetScheduledStopCount(), 0u);
    }
}

// The music's next beat is told on the frame clock, which the game's animations go by, and an effect
// queued for it plays on the beat.
TEST_F(SoundPlayerTest, AnEffectQueuedForTheNextBeatPlaysOnIt)
{
    GFX::SetFrameClockFromTicks(50000);
    ASSERT_TRUE(m_player->LoadMusic("theme.mod", 4, true));
    ASSERT_TRUE(m_player->PlayMusic());
    const GFX::TMyTime beat = m_player->GetMusicSyncTime();
    // 4 sync rows of 60000 / (4 × 125) ms ahead.
    EXPECT_EQ((beat - GFX::TMyTime::Now()).ToMilliseconds(), 480);
    m_player->ScheduleSample("gem.wav", beat, 100, 100, false);
    m_ticks = 10479;
    m_player->RunWorkerCycle();
    EXPECT_EQ(m_player->GetSampleChannel("gem.wav"), TSoundPlayer::kNoChannel);
    m_ticks = 10480;
    m_player->RunWorkerCycle();
    EXPECT_NE(m_player->GetSampleChannel("gem.wav"), TSoundPlayer::kNoChannel);
}

TEST_F(SoundPlayerTest, FrequencyPercentages)
{
    struct Case
    {
        int percent;
        int expectedRate;
    };
    const Case cases[] = {{100, 22050}, {50, 11025}, {200, 44100}};
    for (const Case& c : cases) {
        const auto channel = m_player->StartSample("gem.wav", c.percent, 100, false);
        ASSERT_NE(channel, TSoundPlayer::kNoChannel);
        const auto attributes = m_mixer.GetChannelAttributes(static_cast<platform::audio::Handle>(channel));
        ASSERT_TRUE(attributes);
        EXPECT_EQ(attributes->frequency, c.expectedRate) << c.percent;
    }
}

TEST_F(SoundPlayerTest, AMissingSampleLogsAndPlaysNothing)
{
    EXPECT_EQ(m_player->StartSample("nothing.ogg", 100, 100, false), TSoundPlayer::kNoChannel);
    EXPECT_NE(LogText().find("Sample playback failed - File not found: nothing.ogg"), std::string::npos);
}

TEST_F(SoundPlayerTest, FadeOutSlidesToSilenceAndQueuesTheStop)
{
    EXPECT_FALSE(m_player->FadeOutSample("gem.wav", 300)); // never started
    const auto channel = m_player->StartSample("gem.wav", 100, 100, true);
    EXPECT_TRUE(m_player->FadeOutSample("gem.wav", 300));
    EXPECT_TRUE(m_mixer.IsChannelSliding(static_cast<platform::audio::Handle>(channel)));
    EXPECT_EQ(m_player->GetScheduledStopCount(), 1u);
    // A volume-only slide keeps the rate.
    EXPECT_TRUE(m_player->SlideChannel(channel, 0, -1, 100));
    EXPECT_EQ(m_mixer.GetChannelAttributes(static_cast<platform::audio::Handle>(channel))->frequency, 22050);
}

// A sample that has played to its end has no channel any more: a fade or a stop meant for it must not
// reach whatever that channel plays later. A loop plays on until it is stopped.
TEST_F(SoundPlayerTest, ASampleHasAChannelOnlyWhileItPlays)
{
    struct Case
    {
        const char* what;
        bool loop;
        int playedMs;
        bool stopped;
        bool playing;
    };
    // gem.wav plays for one second.
    const Case cases[] = {
        {"half way through", false, 500, false, true},
        {"past its end", false, 1100, false, false},
        {"a loop past the end of its sound", true, 1100, false, true},
        {"stopped", true, 100, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto started = m_player->StartSample("gem.wav", 100, 100, c.loop);
        ASSERT_NE(started, TSoundPlayer::kNoChannel);
        Mix(c.playedMs);
        if (c.stopped)
            m_player->StopSample("gem.wav");
        EXPECT_EQ(StateOf(started), c.playing ? ChannelState::Playing : ChannelState::Stopped);
        EXPECT_EQ(m_player->GetSampleChannel("gem.wav"), c.playing ? started : TSoundPlayer::kNoChannel);
        const size_t stopsBefore = m_player->GetScheduledStopCount();
        EXPECT_EQ(m_player->FadeOutSample("gem.wav", 300), c.playing);
        EXPECT_EQ(m_player->GetScheduledStopCount(), stopsBefore + (c.playing ? 1 : 0));
        m_player->StopSample("gem.wav");
    }
}

TEST_F(SoundPlayerTest, InactiveWindowMutesAndActivationRestoresTheSettings)
{
    m_player->SetSfxVolume(40);
    m_player->SetMusicVolume(70);
    EXPECT_EQ(m_settings->Get("sfxvol"), "40");
    m_player->SetWindowActive(false);
    EXPECT_EQ(m_mixer.GetGlobalVolume(VolumeGroup::Samples), 0);
    EXPECT_EQ(m_mixer.GetGlobalVolume(VolumeGroup::Music), 0);
    m_player->SetWindowActive(true);
    EXPECT_EQ(m_mixer.GetGlobalVolume(VolumeGroup::Samples), 40);
    EXPECT_EQ(m_mixer.GetGlobalVolume(VolumeGroup::Music), 70);
}

TEST_F(SoundPlayerTest, MusicLoadsPlaysAndReportsTheNextBeat)
{
    EXPECT_EQ(m_player->GetMusicSyncTime(), GFX::TMyTime::Now()); // nothing playing
    EXPECT_FALSE(m_player->LoadMusic("missing.mo3", 4, true));
    EXPECT_NE(LogText().find("Sound system: Loading missing.mo3 failed. Error Code: "), std::string::npos);

    ASSERT_TRUE(m_player->LoadMusic("theme.mod", 4, true));
    EXPECT_NE(LogText().find("Sound system: Loaded theme.mod successfully"), std::string::npos);
    ASSERT_TRUE(m_player->PlayMusic());
    // At the very start the next beat is one whole beat away: 4 sync rows of 60000 / (4 × 125) ms,
    // counted in hundredths of a row.
    const GFX::TMyTime beat = m_player->GetMusicSyncTime();
    EXPECT_EQ(beat.ToMilliseconds() - 10000, 400 * 120 / 100);
}

// The next tune comes in while the last one fades out: the last is heard to the end of its fade and
// only then freed; one that was not fading gives way at once.
TEST_F(SoundPlayerTest, AModuleFadingOutWhenTheNextIsLoadedPlaysItsFadeToTheEnd)
{
    ASSERT_TRUE(m_player->LoadMusic("theme.mod", 4, true));
    ASSERT_TRUE(m_player->PlayMusic());
    const TSoundPlayer::Channel fading = m_player->GetMusicChannel();
    ASSERT_TRUE(m_player->SlideChannel(fading, 0, -1, 400));
    ASSERT_TRUE(m_player->LoadMusic("theme.mod", 4, false));
    ASSERT_TRUE(m_player->PlayMusic());
    EXPECT_NE(m_player->GetMusicChannel(), fading);
    EXPECT_EQ(StateOf(fading), ChannelState::Playing) << "the fade goes on beside the next tune";
    Mix(200);
    m_player->RunWorkerCycle();
    EXPECT_EQ(m_player->GetFadingModuleCount(), 1u);
    EXPECT_EQ(StateOf(fading), ChannelState::Playing);
    Mix(250);
    m_player->RunWorkerCycle();
    EXPECT_EQ(m_player->GetFadingModuleCount(), 0u);
    EXPECT_FALSE(m_mixer.GetChannelInfo(static_cast<platform::audio::Handle>(fading))) << "freed";

    // Sliding to another volume is no fade out: the module goes as the next one comes.
    const TSoundPlayer::Channel playing = m_player->GetMusicChannel();
    ASSERT_TRUE(m_player->SlideChannel(playing, 50, -1, 400));
    ASSERT_TRUE(m_player->LoadMusic("theme.mod", 4, true));
    EXPECT_EQ(m_player->GetFadingModuleCount(), 0u);
    EXPECT_FALSE(m_mixer.GetChannelInfo(static_cast<platform::audio::Handle>(playing)));
}

namespace {
// A clock that goes back (another start of the timer, a test clock) must not put the worker to sleep
// for the length of the jump: shutting the player down joins the worker.
TEST_F(SoundPlayerTest, AClockThatJumpsBackNeverStallsTheWorker)
{
    m_ticks = 5000000;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    m_ticks = 10;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const auto start = std::chrono::steady_clock::now();
    m_player.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}
} // namespace

namespace {
// Every sample asked for, with its speed, volume and looping; an empty name is no sample.
class TSampleLog final : public GFX::ISampleListener
{
public:
    void SampleScheduled(const std::string& name, int frequencyPercent, int volume, bool loop) override
    {
        lines.push_back(name + " " + std::to_string(frequencyPercent) + " " + std::to_string(volume) +
                        (loop ? " loop" : ""));
    }
    std::vector<std::string> lines;
};

TEST_F(SoundPlayerTest, AListenerHearsEverySampleAskedFor)
{
    TSampleLog heard;
    m_player->SetSampleListener(&heard);
    m_player->PlaySample("gem.wav", 103, 100, false);
    m_player->ScheduleSample("ticktock.ogg", GFX::TMyTime::PlusMilliseconds(GFX::TMyTime::Now(), 500), 100, 40, true);
    m_player->PlaySample("", 100, 100, false);
    m_player->PlaySample("missing.ogg", 100, 100, false);
    EXPECT_EQ(heard.lines,
              (std::vector<std::string>{"gem.wav 103 100", "ticktock.ogg 100 40 loop", "missing.ogg 100 100"}));
    m_player->SetSampleListener(nullptr);
    m_player->PlaySample("gem.wav", 100, 100, false);
    EXPECT_EQ(heard.lines.size(), 3u) << "a listener taken off hears no more";
}
} // namespace
