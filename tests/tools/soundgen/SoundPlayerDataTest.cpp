#include <gtest/gtest.h>

#include "engine/audio/SoundPlayer.h"
#include "engine/foundation/BlowFish.h"
#include "engine/foundation/LogFile.h"
#include "engine/foundation/Settings.h"
#include "game/model/SoundCatalog.h"
#include "platform/audio/AudioMixer.h"
#include "tests/support/SoundPlayerFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/tools/soundgen/SoundFiles.h"
#include "tools/soundgen/Loudness.h"
#include "tools/soundgen/LoudnessTable.h"

using namespace platform::audio;

namespace {

// The game's sound player on the built sound folder, mixing offline on a clock the test holds still.
class SoundPlayerOnTheData : public testsupport::TSoundPlayerFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartPlayer(m_folder.Path(), soundtest::kSoundFolder.string() + "/",
                                "Software\\velmoor\\sounddatatest", kNow, [] { return kNow; }));
    }

    static constexpr std::uint32_t kNow = 20000;
    testsupport::TempFolder m_folder{"sounddata"};
};

TEST_F(SoundPlayerOnTheData, HasEverySampleTheGameStarts)
{
    ASSERT_TRUE(m_player->IsInitialised());
    for (const auto& sample : NoNo::SoundCatalog::kSamples) {
        const std::string name(sample.file);
        EXPECT_TRUE(m_player->IsSampleLoaded(name)) << name;
        const auto channel = m_player->StartSample(name, 100, 100, sample.looping);
        EXPECT_NE(channel, TSoundPlayer::kNoChannel) << name;
    }
}

// Effects wait for the music's next beat: with the game's sync length a beat is four rows, and half a
// beat into a tune the next one is half a beat away.
TEST_F(SoundPlayerOnTheData, FindsTheNextBeatOfEveryTune)
{
    for (const auto& module : NoNo::SoundCatalog::kModules) {
        const std::string name(module);
        SCOPED_TRACE(name);
        ASSERT_TRUE(m_player->LoadMusic(name, NoNo::SoundCatalog::kSyncRows, true));
        ASSERT_TRUE(m_player->PlayMusic());
        const int tempo = m_mixer.GetMusicTempo(static_cast<Handle>(m_player->GetMusicChannel())).value_or(0);
        ASSERT_GT(tempo, 0);
        const double beatMs = 60000.0 / tempo;
        EXPECT_NEAR(double(m_player->GetMusicSyncTime().ToMilliseconds() - kNow), beatMs, 1.0);

        std::vector<std::int16_t> out(2 * 64);
        const std::size_t frames = std::size_t(1.5 * beatMs * kOutputRate / 1000.0);
        for (std::size_t mixed = 0; mixed < frames; mixed += 64)
            m_mixer.MixInto(out.data(), 64);
        EXPECT_NEAR(double(m_player->GetMusicSyncTime().ToMilliseconds() - kNow), 0.5 * beatMs, 3.0);
    }
}

// At the volumes a new player starts with, every tune sits a few LU under the sounds of the player's
// moves, the effect volume's own preview among them: the effects are heard over the music.
TEST_F(SoundPlayerOnTheData, AtTheDefaultVolumesTheMusicSitsUnderTheEffects)
{
    ASSERT_EQ(m_player->GetSfxVolume(), 100);
    ASSERT_EQ(m_player->GetMusicVolume(), 100);
    // Whatever the player mixes, from now until what was started has stopped, as the speakers get it.
    const auto listen = [&](auto stillPlaying) {
        soundgen::Sound heard;
        heard.rate = kOutputRate;
        std::vector<std::int16_t> out(2 * 4096);
        do {
            m_mixer.MixInto(out.data(), 4096);
            for (std::size_t i = 0; i < 4096; ++i) {
                heard.left.push_back(out[2 * i] / 32768.0f);
                heard.right.push_back(out[2 * i + 1] / 32768.0f);
            }
        } while (stillPlaying() && heard.Frames() < std::size_t(200 * kOutputRate));
        return soundgen::IntegratedLoudness(heard);
    };
    const TSoundPlayer::Channel preview = m_player->StartSample("ape.ogg", 100, 100, false);
    ASSERT_NE(preview, TSoundPlayer::kNoChannel);
    const double effect =
        listen([&] { return m_mixer.IsChannelActive(static_cast<Handle>(preview)) != ChannelState::Stopped; });
    EXPECT_NEAR(effect, soundgen::TierTarget(soundgen::Tier::Action), soundgen::kLoudnessTolerance);
    for (const auto& module : NoNo::SoundCatalog::kModules) {
        const std::string name(module);
        ASSERT_TRUE(m_player->LoadMusic(name, NoNo::SoundCatalog::kSyncRows, false));
        ASSERT_TRUE(m_player->PlayMusic());
        const double tune = listen([&] { return m_player->IsMusicActive(); });
        EXPECT_GE(effect - tune, soundgen::kMusicBelowActionLeast) << name << " at " << tune << " LUFS";
        EXPECT_LE(effect - tune, soundgen::kMusicBelowActionMost) << name << " at " << tune << " LUFS";
    }
}

} // namespace
