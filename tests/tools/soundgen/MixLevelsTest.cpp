#include <gtest/gtest.h>
#include <map>

#include "game/model/SoundCatalog.h"
#include "tests/tools/soundgen/SoundFiles.h"
#include "tools/soundgen/Loudness.h"
#include "tools/soundgen/LoudnessTable.h"
#include "tools/soundgen/TuneRender.h"

using namespace soundtest;

namespace {

// Every tune rendered once through, as the game's audio code plays it, for all the tests.
class RenderedTunes : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        for (std::string_view module : NoNo::SoundCatalog::kModules) {
            const std::string name(module);
            s_tunes.emplace(name, soundgen::RenderTune(ReadBytes(kSoundFolder / name), name));
        }
    }
    static const soundgen::Sound& Tune(std::string_view name) { return s_tunes.at(std::string(name)); }

    static inline std::map<std::string, soundgen::Sound> s_tunes;
};

// The jungle of the menus and the other beds play beneath the music and must not cover it: every tune is
// louder than the ambience by a margin.
TEST_F(RenderedTunes, TheAmbienceSitsUnderEveryTune)
{
    double loudestAmbience = -200.0;
    for (const soundgen::LoudnessRow& row : soundgen::kLoudnessTable) {
        if (row.tier != soundgen::Tier::Ambience)
            continue;
        const std::string_view name = row.file;
        const auto bytes = ReadBytes(kSoundFolder / name);
        const auto decoded = platform::audio::DecodeSample(bytes.data(), bytes.size());
        ASSERT_TRUE(decoded.Ok()) << name;
        loudestAmbience = std::max(loudestAmbience, soundgen::IntegratedLoudness(ToSound(decoded.pcm)));
    }
    for (std::string_view module : NoNo::SoundCatalog::kModules) {
        const double tune = soundgen::IntegratedLoudness(Tune(module));
        EXPECT_GE(tune - loudestAmbience, soundgen::kAmbienceBelowMusic) << module << " at " << tune << " LUFS";
    }
}

// A level lasts up to five minutes: the tunes that play during levels run two to three minutes before
// they start again.
TEST_F(RenderedTunes, LevelTunesRunTwoToThreeMinutesBeforeTheyRepeat)
{
    for (std::string_view module : {"welcome.mo3", "Land Of Fantasy.mo3"}) {
        const soundgen::Sound& tune = Tune(module);
        const double seconds = double(tune.Frames()) / tune.rate;
        EXPECT_GE(seconds, 120.0) << module;
        EXPECT_LE(seconds, 180.0) << module;
    }
}

} // namespace
