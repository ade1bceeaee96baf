/*
 * Checks that sound nobody hears still moves time forward. The first test drives two identical
 * scenes in step, one through MixInto and one through SkipFrames, and compares their state at
 * chosen frames. The second opens real outputs under different SDL drivers and counts what their
 * callback is asked for, expecting frames to be requested without a buffer to fill.
 */
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutput.h"
#include "tests/platform/audio/AudioTestFiles.h"
#include "tests/support/TempFolder.h"

using namespace platform::audio;
using audiotest::Bytes;

namespace {
// A sample at one and a half times its rate under a volume slide, and a song that does not loop.
struct Scene
{
    AudioMixer mixer;
    Handle channel = kNoHandle;
    Handle music = kNoHandle;

    Scene()
    {
        EXPECT_TRUE(mixer.Init({OutputMode::Offline}));
        // At 66150 Hz the 2205 frames last a thirtieth of a second, which is 1470 frames of output
        // at 44100 Hz.
        const Bytes wav = audiotest::ConstantStereoWav(44100, 2205, 1000, 1000);
        const Handle sample = mixer.LoadSampleFromMemory(wav.data(), wav.size(), 1, SampleOverride::None);
        channel = mixer.GetSampleChannel(sample);
        EXPECT_TRUE(mixer.SetChannelAttributes(channel, 66150, 100, 0));
        EXPECT_TRUE(mixer.SlideChannelAttributes(channel, -1, 0, -101, 30));
        EXPECT_TRUE(mixer.PlayChannel(channel, true));
        const Bytes module = audiotest::MakeModule();
        music = mixer.LoadMusicFromMemory(module.data(), module.size(), {});
        // With this scaler the row positions compared below are in hundredths of a row.
        EXPECT_TRUE(mixer.SetMusicPositionScaler(music, 100));
        EXPECT_TRUE(mixer.PlayChannel(music, true));
    }
};
} // namespace

TEST(UnheardOutput, SkippedFramesPassTimeAsMixedOnesDo)
{
    Scene mixed;
    Scene skipped;
    // Checkpoints in frames: within the sample, just before and after its end (frame 1470), within the song's
    // first and second order, its last row, and after its end (frame 38955, within a row after).
    const std::size_t checkpoints[] = {1000, 1469, 1471, 2646, 18522, 26827, 38755, 43565};
    std::vector<std::int16_t> out;
    std::size_t done = 0;
    for (const std::size_t at : checkpoints) {
        SCOPED_TRACE(at);
        // Odd pieces, as an output asks for them.
        while (done < at) {
            // The last piece is cut to land exactly on the checkpoint: 1000 frames go as 333, 333,
            // 333 and 1.
            const std::size_t piece = std::min<std::size_t>(333, at - done);
            out.resize(piece * 2);
            mixed.mixer.MixInto(out.data(), piece);
            skipped.mixer.SkipFrames(piece);
            done += piece;
        }
        EXPECT_EQ(skipped.mixer.GetMixedFrames(), mixed.mixer.GetMixedFrames());
        EXPECT_EQ(skipped.mixer.IsChannelActive(skipped.channel), mixed.mixer.IsChannelActive(mixed.channel));
        EXPECT_EQ(skipped.mixer.GetSamplePosition(skipped.channel), mixed.mixer.GetSamplePosition(mixed.channel));
        EXPECT_EQ(skipped.mixer.GetChannelAttributes(skipped.channel)->volume,
                  mixed.mixer.GetChannelAttributes(mixed.channel)->volume);
        EXPECT_EQ(skipped.mixer.IsChannelActive(skipped.music), mixed.mixer.IsChannelActive(mixed.music));
        const MusicPosition heard = *mixed.mixer.GetMusicPosition(mixed.music);
        const MusicPosition passed = *skipped.mixer.GetMusicPosition(skipped.music);
        EXPECT_EQ(passed.order, heard.order);
        // Skipping tells the row's part to within 8 ms, 7 hundredths of the shortest row here.
        EXPECT_NEAR(passed.scaledRow, heard.scaledRow, 8);
        EXPECT_EQ(*skipped.mixer.GetMusicTempo(skipped.music), *mixed.mixer.GetMusicTempo(mixed.music));
    }
    // The comparisons above would also hold if both songs were still playing, so this makes sure
    // the end was really reached.
    EXPECT_EQ(mixed.mixer.IsChannelActive(mixed.music), ChannelState::Stopped);
}

TEST(UnheardOutput, NoFramesAreMadeWhereNoOneCanHearThem)
{
    struct Case
    {
        const char* driver;
        OutputMode mode;
        OutputKind kind;
    };
    // The dummy driver opens as a device, Silent takes the clock even though that driver exists,
    // and an unknown driver name falls back to the clock.
    const Case cases[] = {
        {"dummy", OutputMode::Automatic, OutputKind::Device},
        {"dummy", OutputMode::Silent, OutputKind::SilentClock},
        {"no-such-driver", OutputMode::Automatic, OutputKind::SilentClock},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.driver) + " " + std::to_string(int(c.mode)));
        testsupport::ScopedEnvironment driver("SDL_AUDIODRIVER", c.driver);
        // The counters are atomic because the callback may run on another thread while this one
        // polls them. They are declared before the output, which holds references to them, so they
        // outlive it.
        std::atomic<std::size_t> asked{0};
        std::atomic<std::size_t> withBuffer{0};
        auto output = AudioOutput::Open(c.mode, [&](std::int16_t* interleaved, std::size_t frames) {
            asked += frames;
            if (interleaved != nullptr)
                ++withBuffer;
        });
        EXPECT_EQ(output->Kind(), c.kind);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The deadline turns an output that never asks for frames into a failed check below
        // instead of an endless wait.
        while (asked < 4096 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // The output is destroyed before the counters are checked and before the driver variable
        // goes out of scope.
        output.reset();
        EXPECT_GE(asked, 4096u);
        EXPECT_EQ(withBuffer, 0u);
    }
}
