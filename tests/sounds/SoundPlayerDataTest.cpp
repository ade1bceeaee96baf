#include <gtest/gtest.h>

#include "engine/audio/SoundPlayer.h"
#include "engine/foundation/BlowFish.h"
#include "engine/foundation/LogFile.h"
#include "engine/foundation/Settings.h"
#include "game/model/SoundCatalog.h"
#include "platform/audio/AudioMixer.h"
#include "tests/sounds/SoundFiles.h"
#include "tests/support/SoundPlayerFixture.h"
#include "tests/support/TempFolder.h"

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

} // namespace
