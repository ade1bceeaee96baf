#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <spawn.h>
#include <sys/wait.h>

#include "game/model/SoundCatalog.h"
#include "tests/support/TempFolder.h"
#include "tests/tools/soundgen/SoundFiles.h"
#include "tools/soundgen/Loudness.h"
#include "tools/soundgen/LoudnessTable.h"
#include "tools/soundgen/Timbre.h"

extern char** environ;

using namespace soundtest;
using NoNo::SoundCatalog::kModules;
using NoNo::SoundCatalog::kSamples;

namespace {

// A step this small (dB full scale) is below the noise of the encoder and inaudible at any volume.
constexpr double kLargestStep = -54.0;
// A one-shot's last 50 ms lie this far (dB) below its peak.
constexpr double kQuietTail = -45.0;
// Octave profiles this far apart (dB, root mean square over the bands) are heard as different sounds.
constexpr double kDistinct = 4.0;

// Every sample of the catalog, decoded once for all the tests.
class BuiltSamples : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        for (const auto& sample : kSamples) {
            const auto bytes = ReadBytes(kSoundFolder / sample.file);
            auto decoded = platform::audio::DecodeSample(bytes.data(), bytes.size());
            s_sounds.emplace(std::string(sample.file), decoded.Ok() ? ToSound(decoded.pcm) : soundgen::Sound{});
        }
    }
    static const soundgen::Sound& Sound(std::string_view name) { return s_sounds.at(std::string(name)); }

    static inline std::map<std::string, soundgen::Sound> s_sounds;
};

TEST_F(BuiltSamples, EverySampleTheGamePlaysIsThereAndDecodes)
{
    for (const auto& sample : kSamples) {
        SCOPED_TRACE(sample.file);
        const auto bytes = ReadBytes(kSoundFolder / sample.file);
        ASSERT_FALSE(bytes.empty()) << "missing from " << kSoundFolder;
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 4, "OggS")) << "not an Ogg file";
        const auto decoded = platform::audio::DecodeSample(bytes.data(), bytes.size());
        ASSERT_TRUE(decoded.Ok()) << decoded.message;
        EXPECT_EQ(decoded.pcm.frequency, 44100);
        EXPECT_GT(decoded.pcm.Frames(), 44100u / 20) << "shorter than 50 ms";
    }
}

TEST_F(BuiltSamples, TheSoundFolderHoldsNothingTheGameDoesNotPlay)
{
    std::set<std::string> known;
    for (const auto& sample : kSamples)
        known.emplace(sample.file);
    for (const auto& module : kModules)
        known.emplace(module);
    EXPECT_EQ(known.size(), kSamples.size() + kModules.size()) << "a name is listed twice";
    for (const auto& entry : std::filesystem::directory_iterator(kSoundFolder))
        EXPECT_TRUE(known.contains(entry.path().filename().string())) << entry.path().filename() << " is unused";
}

TEST_F(BuiltSamples, EverySampleIsAsLoudAsItsRowCentredAndNeverClips)
{
    for (const auto& sample : kSamples) {
        SCOPED_TRACE(sample.file);
        const soundgen::Sound& sound = Sound(sample.file);
        ASSERT_GT(sound.Frames(), 0u);
        EXPECT_LT(soundgen::Peak(sound), 0.97) << "too close to full scale";
        const soundgen::LoudnessRow* row = soundgen::LoudnessOf(sample.file);
        ASSERT_NE(row, nullptr) << "no row in the loudness table";
        EXPECT_NEAR(soundgen::IntegratedLoudness(sound), row->target, soundgen::kLoudnessTolerance);
        // No offset from zero: it would click wherever the sample starts and stops.
        for (const soundgen::Signal* channel : {&sound.left, &sound.right}) {
            double sum = 0.0;
            for (float x : *channel)
                sum += x;
            if (!channel->empty()) {
                EXPECT_LT(std::fabs(sum / double(channel->size())), 0.005);
            }
        }
    }
}

// Nothing in a sample stops with a click: every note dies away or is released, and a one-shot fades out
// to silence before the player's channel stops.
TEST_F(BuiltSamples, NoNoteEndsWithAStepAndOneShotsDieAway)
{
    for (const auto& sample : kSamples) {
        SCOPED_TRACE(sample.file);
        const soundgen::Sound& sound = Sound(sample.file);
        if (!sample.looping) {
            EXPECT_LT(soundgen::TailLevel(sound), kQuietTail) << "still sounding when it stops";
        }
        const soundgen::EndStep step = soundgen::LargestEndStep(sound, sample.looping);
        EXPECT_LT(step.level, kLargestStep) << "a step at " << step.seconds << " s";
    }
}

// Where a sample ends, its next playback starts: a looping sample's last frame must run into its first as
// smoothly as any two neighbours inside it, and a one-shot must end in silence.
TEST_F(BuiltSamples, LoopsJoinWithoutAStepAndOneShotsEndInSilence)
{
    for (const auto& sample : kSamples) {
        SCOPED_TRACE(sample.file);
        const soundgen::Sound& sound = Sound(sample.file);
        ASSERT_GT(sound.Frames(), 2u);
        for (const soundgen::Signal* channel : {&sound.left, &sound.right}) {
            if (channel->empty())
                continue;
            const float last = channel->back();
            if (!sample.looping) {
                EXPECT_LT(std::fabs(last), 0.01f);
                continue;
            }
            std::vector<float> steps;
            for (std::size_t i = 1; i < channel->size(); ++i)
                steps.push_back(std::fabs((*channel)[i] - (*channel)[i - 1]));
            std::nth_element(steps.begin(), steps.begin() + std::ptrdiff_t(steps.size() * 999 / 1000), steps.end());
            const float usual = steps[steps.size() * 999 / 1000];
            EXPECT_LE(std::fabs(channel->front() - last), usual + 0.005f);
            // Nor does the level of a steady sound jump: where neither end is near silence, the last and
            // first 50 ms are within 6 dB of each other.
            const std::size_t window = std::size_t(sound.rate / 20);
            auto rms = [&](std::size_t from) {
                double sum = 0.0;
                for (std::size_t i = from; i < from + window; ++i)
                    sum += double((*channel)[i]) * (*channel)[i];
                return std::sqrt(sum / double(window));
            };
            const double head = rms(0), tail = rms(channel->size() - window);
            if (std::min(head, tail) > 0.01) {
                EXPECT_LT(std::fabs(20.0 * std::log10((head + 1e-6) / (tail + 1e-6))), 6.0);
            }
        }
    }
}

// Sounds that stand for different things, or the random variants of one event, are heard as different:
// their octave profiles lie apart.
TEST_F(BuiltSamples, SoundsOfOneFamilyDifferInColour)
{
    struct Case
    {
        std::vector<std::string_view> family;
    };
    const Case cases[] = {
        {{"wind2.ogg", "wind3.ogg", "whoosh2.ogg"}},
        {{"rock1.ogg", "rock2.ogg"}},
        {{"collapse3.ogg", "collapse4.ogg"}},
        {{"gemparticles21.ogg", "gemparticles22.ogg", "gemparticles23.ogg"}},
        {{"countscore final.ogg", "countscore final turbo.ogg"}},
        {{"levelover.ogg", "stageup.ogg", "gameover.ogg", "templesolved.ogg"}},
    };
    for (const Case& c : cases) {
        for (std::size_t i = 0; i < c.family.size(); ++i) {
            for (std::size_t j = i + 1; j < c.family.size(); ++j) {
                EXPECT_GE(soundgen::TimbreDistance(Sound(c.family[i]), Sound(c.family[j])), kDistinct)
                    << c.family[i] << " and " << c.family[j] << " sound alike";
            }
        }
    }
}

// The generator is deterministic: made again, a sample comes out byte for byte the same.
TEST(SoundGenerator, MakesTheSameFilesEveryTime)
{
    testsupport::TempFolder folder("soundgen");
    const std::vector<std::string> names = {"ticktock.ogg", "laugh.ogg", "temple glowing3.ogg", "snore.ogg",
                                            "gemparticles22.ogg"};
    std::vector<std::string> args = {MARROWDALE_SOUNDGEN, folder.Path()};
    args.insert(args.end(), names.begin(), names.end());
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (const std::string& name : names)
        EXPECT_EQ(ReadBytes(folder.Path() + name), ReadBytes(kSoundFolder / name)) << name;
}

} // namespace
