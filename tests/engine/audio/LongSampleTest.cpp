#include "engine/audio/SoundPlayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/foundation/BlowFish.h"
#include "engine/foundation/LogFile.h"
#include "engine/foundation/Settings.h"
#include "platform/audio/AudioMixer.h"
#include "tests/platform/audio/AudioTestFiles.h"
#include "tests/support/SoundPlayerFixture.h"

using platform::audio::AudioMixer;
using platform::audio::ChannelState;

namespace {

// A sound folder with a short effect and a long loop (two seconds of stereo, above the size from which
// samples are decoded only while they play).
class LongSampleTest : public testsupport::TSoundPlayerFixture
{
protected:
    void SetUp() override
    {
        MakeHome("md-long-sample");
        WriteSound("click.wav", audiotest::ConstantStereoWav(22050, 2205, 1000, -1000));
        WriteSound("jungle.ogg", audiotest::ConstantStereoWav(44100, 2 * 44100, 3000, -3000));
        StartPlayer(m_root.string() + "/", (m_root / "sound").string() + "/", "Software\\velmoor\\longsampletest",
                    10000, [] { return uint32_t(10000); });
    }
    ChannelState StateOf(TSoundPlayer::Channel channel)
    {
        return m_mixer.IsChannelActive(static_cast<platform::audio::Handle>(channel));
    }
};

constexpr uint64_t kLoopBytes = 2 * 44100 * 2 * sizeof(int16_t);

} // namespace

// The long loop takes no memory until it plays and none after it stopped, and each start decodes it
// anew with all its frames: it plays exactly as a sample decoded at load would.
TEST_F(LongSampleTest, ALongSampleIsDecodedWhileItPlaysAndAgainAfterItStopped)
{
    ASSERT_TRUE(m_player->IsInitialised());
    EXPECT_TRUE(m_player->IsSampleLoaded("jungle.ogg"));
    const uint64_t effects = m_player->GetDecodedSampleBytes();
    EXPECT_EQ(effects, 2205u * 2 * sizeof(int16_t));

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const TSoundPlayer::Channel channel = m_player->StartSample("jungle.ogg", 100, 100, true);
        ASSERT_NE(channel, TSoundPlayer::kNoChannel);
        EXPECT_EQ(StateOf(channel), ChannelState::Playing);
        EXPECT_EQ(m_player->GetDecodedSampleBytes(), effects + kLoopBytes);
        const auto info = m_mixer.GetChannelInfo(static_cast<platform::audio::Handle>(channel));
        ASSERT_TRUE(info.has_value());

        m_player->StopSample("jungle.ogg");
        EXPECT_EQ(StateOf(channel), ChannelState::Stopped);
        EXPECT_EQ(m_player->GetSampleChannel("jungle.ogg"), TSoundPlayer::kNoChannel);
        EXPECT_EQ(m_player->GetDecodedSampleBytes(), effects);
    }
    // The short effect stays decoded through a stop.
    m_player->StartSample("click.wav", 100, 100, false);
    m_player->StopSample("click.wav");
    EXPECT_EQ(m_player->GetDecodedSampleBytes(), effects);
}
